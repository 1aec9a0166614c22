#include "cli/exchange_files.h"

#include "interchange/format_recognition.h"
#include "platform/atomic_file.h"
#include "platform/exchange_output.h"
#include "platform/session_ports.h"

namespace rafcli {
namespace {

constexpr const char* kFormatList = "bdt, pts, scs2002, sv300, cass, csv, dxf or 1 to 7";

bool IsAuto(const std::string& text) {
  return text.size() == 4 && (text[0] | 0x20) == 'a' && (text[1] | 0x20) == 'u' &&
         (text[2] | 0x20) == 't' && (text[3] | 0x20) == 'o';
}

Outcome ReadFailure(const std::string& path, const raf::ReadResult& read) {
  if (read.status == raf::ReadStatus::kLayoutMismatch) {
    return Refused(path + ": " + raf::kLayoutMismatchMessage);
  }
  const std::string message = path + ": " + raf::kImportErrorMessage + " " + read.detail;
  return read.io_failure ? IoFailure(message) : Refused(message);
}

}  // namespace

Outcome ParseReadFormat(const std::string& text, ReadFormat& format) {
  if (IsAuto(text)) {
    format.format.reset();
    return Done();
  }
  format.format = raf::ParseFormatName(text);
  if (!format.format) {
    return Usage("unknown format " + text + "; formats: auto, " + kFormatList);
  }
  if (!raf::IsReadable(*format.format)) {
    return Usage("format " + text + ": dxf files can be written but not read");
  }
  return Done();
}

Outcome ParseWriteFormat(const std::string& text, raf::ExchangeFormat& format) {
  const std::optional<raf::ExchangeFormat> parsed = raf::ParseFormatName(text);
  if (!parsed) return Usage("unknown format " + text + "; formats: " + kFormatList);
  format = *parsed;
  return Done();
}

Outcome ParseEncoding(const std::string& text, raf::TextEncoding& encoding) {
  if (text.empty()) {
    encoding = raf::TextEncoding::kRecognise;
    return Done();
  }
  const std::optional<raf::TextEncoding> parsed = raf::ParseEncodingName(text);
  if (!parsed) return Usage("unknown encoding " + text + "; encodings: cp936, utf-8");
  encoding = *parsed;
  return Done();
}

Outcome ReadExchangeFile(const std::string& path, const ReadFormat& format,
                         raf::TextEncoding encoding, std::vector<raf::PointRow>& rows,
                         std::string& said) {
  said.clear();
  std::string bytes;
  if (raf::ReadResult read = raf::ReadFileBytes(path, bytes);
      read.status != raf::ReadStatus::kRead) {
    return ReadFailure(path, read);
  }
  const raf::ExchangeText text = raf::ExchangeTextToCp936(bytes, encoding);
  if (!text.ok()) {
    // Nothing is read, so nothing is stored.
    return Refused(path + ": " + raf::ExchangeTextFailureMessage(text));
  }
  const bool utf8 = text.found == raf::TextEncoding::kUtf8;
  if (format.format) {
    if (utf8 && encoding == raf::TextEncoding::kRecognise) said = path + ": read as UTF-8";
    const raf::ReadResult read = raf::ReadCoordinateText(text.cp936, *format.format);
    if (read.status != raf::ReadStatus::kRead) return ReadFailure(path, read);
    rows = raf::RowsFromLines(read.lines);
    return Done();
  }
  const raf::Recognition recognition = raf::RecogniseFormat(text.cp936);
  if (!recognition.chosen) {
    return Refused(path + ": cannot tell its format: " + raf::CandidatesText(recognition) +
                   "; give the format (" + kFormatList + ")");
  }
  const raf::FormatCandidate& taken = recognition.candidates.front();
  said = path + ": read as " + raf::FormatName(taken.format) + (utf8 ? ", UTF-8" : "") + " (" +
         taken.reason + ")";
  rows = raf::RowsFromLines(taken.lines);
  return Done();
}

Outcome CheckWriteChoice(const WriteChoice& choice) {
  if (!choice.dxf_header) return Done();
  if (choice.format != raf::ExchangeFormat::kDxf) {
    return Usage("--dxf-header goes with the dxf format only");
  }
  if (choice.encoding == raf::TextEncoding::kUtf8) {
    return Usage("--dxf-header names code page 936; it cannot go with --encoding utf-8");
  }
  return Done();
}

Outcome WriteExchangeFile(const std::vector<raf::PointRow>& rows, const WriteChoice& choice,
                          const std::string& path, std::ostream& out) {
  const raf::BuildResult built = raf::BuildPointList(rows);
  if (built.failed_row >= 0) {
    return Refused(path + ": row " + std::to_string(built.failed_row + 1) +
                   " has a name or feature code longer than 9 characters; nothing written");
  }
  return WriteExchangeLines(built.lines, choice, path, out);
}

Outcome WriteExchangeLines(const std::vector<raf::PointLine>& lines, const WriteChoice& choice,
                           const std::string& path, std::ostream& out) {
  return WriteOutputFile(
      path, raf::ExchangeFileBytes(lines, {choice.format, choice.encoding, choice.dxf_header}),
      out);
}

Outcome WriteOutputFile(const std::string& path, std::string_view bytes, std::ostream& out) {
  if (path == kStandardOutput) {
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return Done();
  }
  if (raf::IsThereButNoFile(path)) {
    return Refused(path + ": is not a regular file (a device, a FIFO or a folder); nothing written");
  }
  const raf::ReplaceResult replaced = raf::ReplaceFileAtomically(path, bytes);
  if (!replaced.ok) return IoFailure(replaced.message);
  return Done();
}

Outcome RefuseCardAsOutput(const std::string& command, const std::string& image_path,
                           const std::string& out_path) {
  if (out_path != kStandardOutput && raf::SameFile(image_path, out_path)) {
    return Refused("raf " + command + ": " + out_path +
                   " is the record area itself; nothing written");
  }
  return Done();
}

}  // namespace rafcli
