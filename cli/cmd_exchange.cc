// Coordinate files: export, import, convert. The same flows as the point
// output and coordinate edit windows (interchange/coordinate_file.h), with
// the file replaced atomically.
#include <optional>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/job_reference.h"
#include "interchange/coordinate_file.h"
#include "interchange/exchange_format.h"
#include "platform/atomic_file.h"
#include "platform/cp936.h"

namespace rafcli {
namespace {

Outcome ParseFormat(const std::string& text, bool for_reading,
                    std::optional<raf::ExchangeFormat>& format) {
  format = raf::ParseFormatName(text);
  if (!format) {
    return Usage("unknown format " + text +
                 "; formats: bdt, pts, scs2002, sv300, cass, csv, dxf or 1 to 7");
  }
  if (for_reading && !raf::IsReadable(*format)) {
    return Usage("format " + text + ": dxf files can be written but not read");
  }
  return Done();
}

// Reads the file as the coordinate import does.
Outcome ReadFile(const std::string& path, raf::ExchangeFormat format,
                 std::vector<raf::PointRow>& rows) {
  const raf::ReadResult read = raf::ReadCoordinateFile(path, format);
  switch (read.status) {
    case raf::ReadStatus::kRead:
      rows = raf::RowsFromLines(read.lines);
      return Done();
    case raf::ReadStatus::kLayoutMismatch:
      return Refused(path + ": " + raf::kLayoutMismatchMessage);
    case raf::ReadStatus::kImportError:
      break;
  }
  const std::string message = path + ": " + raf::kImportErrorMessage + " " + read.detail;
  return read.io_failure ? IoFailure(message) : Refused(message);
}

// Builds the point list from the rows and replaces the file with its text.
Outcome WriteFile(const std::vector<raf::PointRow>& rows, raf::ExchangeFormat format,
                  const std::string& path) {
  const raf::BuildResult built = raf::BuildPointList(rows);
  if (built.failed_row >= 0) {
    return Refused(path + ": row " + std::to_string(built.failed_row + 1) +
                   " has a name or feature code longer than 9 characters; nothing written");
  }
  const raf::ReplaceResult replaced =
      raf::ReplaceFileAtomically(path, raf::WriteCoordinateText(built.lines, format));
  if (!replaced.ok) return IoFailure(replaced.message);
  return Done();
}

}  // namespace

Outcome CmdExport(Invocation& inv) {
  if (inv.args.size() != 4) return inv.UsageFailure();
  std::optional<raf::ExchangeFormat> format;
  if (Outcome o = ParseFormat(inv.args[2], false, format); o.code != kExitDone) return o;
  if (Outcome o = inv.image.Open(inv.args[0], Access::kRead); o.code != kExitDone) return o;
  JobTarget target;
  if (Outcome o = ResolveJob(inv.image.area(), inv.args[1], target); o.code != kExitDone) return o;
  const raf::JobPoints points = raf::ReadJobPoints(inv.image.area(), target.file);
  // Nothing is written from points that may be incomplete.
  if (points.result == raf::kTransferFailed) return inv.image.TransferFailure();
  if (Outcome o = WriteFile(raf::RowsFromLines(points.lines), *format, inv.args[3]);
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
  std::optional<raf::ExchangeFormat> format;
  if (Outcome o = ParseFormat(format_text, true, format); o.code != kExitDone) return o;
  if (Outcome o = inv.image.Open(inv.args[0], Access::kChange); o.code != kExitDone) return o;
  raf::RecordArea& area = inv.image.area();
  JobTarget target = KnownTarget();
  if (!inv.known) {
    if (Outcome o = ResolveJob(area, inv.args[1], target); o.code != kExitDone) return o;
  }
  if (Outcome o = RefuseFullTarget(area, target); o.code != kExitDone) return o;

  std::vector<raf::PointRow> rows;
  if (Outcome o = ReadFile(in_path, *format, rows); o.code != kExitDone) return o;
  if (raf::RangeCheck check = raf::CheckRowRanges(rows); check.row >= 0) {
    check.value = raf::ShowCp936(check.value);
    return Refused(in_path + ": " + raf::RangeCheckMessage(check));
  }
  const raf::StoreRowsResult stored = raf::StoreRows(area, target.file, rows);
  inv.out << stored.stored << '\n';
  inv.image.SetActionWords("import " + Counted(stored.stored, "point") + " into " +
                           (inv.known ? std::string("the known points") : inv.args[1]));
  if (stored.failed_row < 0) return Done();
  Outcome o = AppendOutcome(inv.image, stored.failure);
  o.message += " (" + std::to_string(stored.stored) + " points stored, stopped at row " +
               std::to_string(stored.failed_row + 1) + ")";
  return o;
}

Outcome CmdConvert(Invocation& inv) {
  if (inv.args.size() != 4) return inv.UsageFailure();
  std::optional<raf::ExchangeFormat> in_format, out_format;
  if (Outcome o = ParseFormat(inv.args[0], true, in_format); o.code != kExitDone) return o;
  if (Outcome o = ParseFormat(inv.args[2], false, out_format); o.code != kExitDone) return o;
  std::vector<raf::PointRow> rows;
  if (Outcome o = ReadFile(inv.args[1], *in_format, rows); o.code != kExitDone) return o;
  return WriteFile(rows, *out_format, inv.args[3]);
}

}  // namespace rafcli
