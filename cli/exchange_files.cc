#include "cli/exchange_files.h"

#include "interchange/format_recognition.h"
#include "platform/atomic_file.h"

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
  const raf::ExchangeText text = raf::ExchangeTextToCp936(std::move(bytes), encoding);
  if (!text.ok()) {
    // Nothing is read, so nothing is stored.
    return Refused(path + ": " + raf::ExchangeTextFailureMessage(text));
  }
  const bool utf8 = text.found == raf::TextEncoding::kUtf8;
  if (format.format) {
    if (utf8 && encoding == raf::TextEncoding::kRecognise) said = path + ": read as UTF-8";
    const raf::ReadResult read = raf::ReadCoordinateRows(text.cp936, *format.format, rows);
    if (read.status != raf::ReadStatus::kRead) return ReadFailure(path, read);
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
                          const std::string& path) {
  const raf::BuildResult built = raf::BuildPointList(rows);
  if (built.failed_row >= 0) {
    return Refused(path + ": row " + std::to_string(built.failed_row + 1) +
                   " has a name or feature code longer than 9 characters; nothing written");
  }
  return WriteExchangeLines(built.lines, choice, path);
}

Outcome WriteExchangeLines(const std::vector<raf::PointLine>& lines, const WriteChoice& choice,
                           const std::string& path) {
  const std::string text = choice.dxf_header ? raf::WriteDxfWithHeader(lines)
                                             : raf::WriteCoordinateText(lines, choice.format);
  // Spreadsheets take a CSV for UTF-8 only when it starts with the mark.
  const bool bom = choice.format == raf::ExchangeFormat::kCsv;
  // The code page 936 text is written as it is, not copied.
  const raf::ReplaceResult replaced =
      choice.encoding == raf::TextEncoding::kUtf8
          ? raf::ReplaceFileAtomically(path, raf::ExchangeTextFromCp936(text, choice.encoding, bom))
          : raf::ReplaceFileAtomically(path, text);
  if (!replaced.ok) return IoFailure(replaced.message);
  return Done();
}

}  // namespace rafcli
