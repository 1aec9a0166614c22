// Coordinate files: export, import, convert. The same flows as the point
// output and coordinate edit windows (interchange/coordinate_file.h), with
// the file replaced atomically.
#include <optional>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/exchange_files.h"
#include "cli/job_reference.h"
#include "interchange/coordinate_file.h"
#include "interchange/exchange_text_writer.h"
#include "interchange/exchange_format.h"
#include "platform/cp936.h"

namespace rafcli {
namespace {

// --encoding as given: for reading, unset means recognised; for writing,
// code page 936.
Outcome WriteEncoding(const Invocation& inv, raf::TextEncoding& encoding) {
  if (Outcome o = ParseEncoding(inv.encoding, encoding); o.code != kExitDone) return o;
  if (encoding == raf::TextEncoding::kRecognise) encoding = raf::TextEncoding::kCp936;
  return Done();
}

// The outcome with what was recognised said first.
Outcome Saying(const std::string& said, Outcome o) {
  if (said.empty()) return o;
  o.message = o.message.empty() ? said : said + "; " + o.message;
  return o;
}

}  // namespace

Outcome CmdExport(Invocation& inv) {
  if (inv.args.size() != 4) return inv.UsageFailure();
  WriteChoice choice;
  choice.dxf_header = inv.dxf_header;
  if (Outcome o = ParseWriteFormat(inv.args[2], choice.format); o.code != kExitDone) return o;
  if (Outcome o = WriteEncoding(inv, choice.encoding); o.code != kExitDone) return o;
  if (Outcome o = CheckWriteChoice(choice); o.code != kExitDone) return o;
  if (Outcome o = RefuseCardAsOutput("export", inv.args[0], inv.args[3]); o.code != kExitDone) {
    return o;
  }
  if (Outcome o = inv.image.Open(inv.args[0], Access::kRead); o.code != kExitDone) return o;
  JobTarget target;
  if (Outcome o = ResolveJob(inv.image.area(), inv.args[1], target); o.code != kExitDone) return o;
  raf::JobPoints points = raf::ReadJobPoints(inv.image.area(), target.file);
  // Nothing is written from points that may be incomplete.
  if (points.result == raf::kTransferFailed) return inv.image.TransferFailure();
  if (Outcome o = WriteExchangeLines(raf::ExportPointList(std::move(points.lines)), choice,
                                     inv.args[3]);
      o.code != kExitDone) {
    return o;
  }
  if (points.skipped > 0) {
    return Note(std::to_string(points.skipped) + " records of " + target.shown +
                " left out: their coordinates do not fit a point line");
  }
  return Done();
}

Outcome CmdImport(Invocation& inv) {
  if (inv.args.size() != (inv.known ? 3u : 4u)) return inv.UsageFailure();
  const std::string& format_text = inv.args[inv.args.size() - 2];
  const std::string& in_path = inv.args.back();
  ReadFormat format;
  raf::TextEncoding encoding;
  if (Outcome o = ParseReadFormat(format_text, format); o.code != kExitDone) return o;
  if (Outcome o = ParseEncoding(inv.encoding, encoding); o.code != kExitDone) return o;
  if (Outcome o = inv.image.Open(inv.args[0], Access::kChange); o.code != kExitDone) return o;
  raf::RecordArea& area = inv.image.area();
  JobTarget target = KnownTarget();
  if (!inv.known) {
    if (Outcome o = ResolveJob(area, inv.args[1], target); o.code != kExitDone) return o;
  }
  if (Outcome o = RefuseFullTarget(area, target); o.code != kExitDone) return o;

  std::vector<raf::PointRow> rows;
  std::string said;
  if (Outcome o = ReadExchangeFile(in_path, format, encoding, rows, said); o.code != kExitDone) {
    return o;
  }
  // The rows are checked before anything is stored, once, by StoreRows.
  const raf::StoreRowsResult stored = raf::StoreRows(area, target.file, rows);
  if (raf::RangeCheck check = stored.range; check.row >= 0) {
    check.value = raf::ShowCp936(check.value);
    return Saying(said, Refused(in_path + ": " + raf::RangeCheckMessage(check)));
  }
  inv.out << stored.stored << '\n';
  inv.image.SetActionWords("import " + Counted(stored.stored, "point") + " into " +
                           (inv.known ? std::string("the known points") : inv.args[1]));
  if (stored.failed_row < 0) return Saying(said, Done());
  Outcome o = AppendOutcome(inv.image, stored.failure);
  o.message += " (" + std::to_string(stored.stored) + " points stored, stopped at row " +
               std::to_string(stored.failed_row + 1) + ")";
  return Saying(said, o);
}

// --encoding on convert is the encoding of both files; without it the file
// read is recognised and the file written is code page 936.
Outcome CmdConvert(Invocation& inv) {
  if (inv.args.size() != 4) return inv.UsageFailure();
  ReadFormat in_format;
  WriteChoice choice;
  choice.dxf_header = inv.dxf_header;
  raf::TextEncoding in_encoding;
  if (Outcome o = ParseReadFormat(inv.args[0], in_format); o.code != kExitDone) return o;
  if (Outcome o = ParseWriteFormat(inv.args[2], choice.format); o.code != kExitDone) return o;
  if (Outcome o = ParseEncoding(inv.encoding, in_encoding); o.code != kExitDone) return o;
  if (Outcome o = WriteEncoding(inv, choice.encoding); o.code != kExitDone) return o;
  if (Outcome o = CheckWriteChoice(choice); o.code != kExitDone) return o;
  std::vector<raf::PointRow> rows;
  std::string said;
  if (Outcome o = ReadExchangeFile(inv.args[1], in_format, in_encoding, rows, said);
      o.code != kExitDone) {
    return o;
  }
  return Saying(said, WriteExchangeFile(rows, choice, inv.args[3]));
}

}  // namespace rafcli
