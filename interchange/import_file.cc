#include "interchange/import_file.h"

#include "interchange/import_parts.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>

#include "interchange/comma_text.h"
#include "interchange/decimal_prefix.h"
#include "interchange/exchange_text.h"
#include "interchange/format_recognition.h"
#include "interchange/format_table.h"
#include "interchange/formats/field_limited.h"
#include "interchange/formats/instrument.h"
#include "interchange/split_file_lines.h"
#include "store/cp936.h"

namespace raf {
namespace importing {

ImportReading Failure(ImportStatus status, ReadReason reason) {
  ImportReading reading;
  reading.status = status;
  reading.reason = std::move(reason);
  return reading;
}

ImportReading Failure(ImportStatus status, ReadFault fault, int line) {
  ReadReason reason;
  reason.fault = fault;
  reason.line = line;
  return Failure(status, std::move(reason));
}

// Rows of a format's reader, one a file line (SCS2002: one a block).
std::vector<ImportRow> RowsOf(std::vector<PointRow> points, bool numbered) {
  std::vector<ImportRow> rows;
  rows.reserve(points.size());
  int line = 0;
  for (PointRow& row : points) rows.push_back({std::move(row), numbered ? ++line : 0, {}, {}});
  return rows;
}

namespace {

// The point lines past the rows among lines, the first of them numbered
// first (from 0), counted into the report.
void CountLeftOutOf(FileLines& lines, size_t first, ImportReport& report) {
  size_t i = first;
  for (std::string_view line; lines.Next(line); ++i) {
    if (i < static_cast<size_t>(kMaxRows) || TrimView(line).empty()) continue;
    if (report.left_out++ == 0) report.first_left_out = static_cast<int>(i) + 1;
  }
}

}  // namespace

// The point lines past the rows, counted from the text, whose lines past
// the rows are never listed.
void CountLeftOut(std::string_view text, ImportReport& report) {
  FileLines lines(text);
  CountLeftOutOf(lines, 0, report);
}

namespace {

// The same count where listed holds the text's first lines as
// SplitFileLineViews gave them, at most kMaxRows (views into text). Fewer
// mean the text has no line past the rows; else the count goes on from the
// end of the last line listed, so the lines before it are not cut again.
// The rest starts with that line's end, read as one blank line: it keeps
// the last listed line's number and is not counted.
void CountLeftOutAfter(std::string_view text, const std::vector<std::string_view>& listed,
                       ImportReport& report) {
  constexpr size_t kRows = static_cast<size_t>(kMaxRows);
  if (listed.size() < kRows) return;
  const std::string_view last = listed[kRows - 1];
  FileLines lines(text.substr(static_cast<size_t>(last.data() - text.data()) + last.size()));
  CountLeftOutOf(lines, kRows - 1, report);
}

}  // namespace

ImportCandidate DelimitedCandidate(const std::vector<std::string_view>& lines,
                                   const DelimitedLayout& layout, int head_line, Fit reason) {
  DelimitedRead read = ReadDelimited(lines, layout, head_line);
  ImportCandidate candidate;
  candidate.layout = layout;
  candidate.reason = reason;
  candidate.rows = std::move(read.rows);
  candidate.report = std::move(read.report);
  return candidate;
}

ImportReading Read(ImportCandidate candidate) {
  ImportReading reading;
  reading.read = std::move(candidate);
  return reading;
}

}  // namespace importing

namespace {

using namespace importing;

// The line (from 1) on which a NUL byte ends the text, 0 when none does.
int NulLine(std::string_view text) {
  const size_t nul = text.find('\0');
  if (nul == std::string_view::npos) return 0;
  int before = 0;
  FileLines lines(text.substr(0, nul));
  for (std::string_view line; lines.Next(line);) ++before;
  const bool line_ended = nul > 0 && (text[nul - 1] == '\n' || text[nul - 1] == '\r');
  return before + (line_ended || before == 0 ? 1 : 0);
}

// What a field-limited reader did to a row, from the texts it took: a name
// or code cut to its width, a coordinate past the bounds made 0, a last
// field too long for its width left at its default. Said only: the row
// stays as the reader made it.
void NoteFieldLimitedRow(const FieldTexts& texts, const FieldLayout& layout, int line,
                         ImportReport& report) {
  for (size_t k = 0; k < texts.count; ++k) {
    const unsigned bit = 1u << k;
    if (layout.fields[k] == PointField::kName && (texts.cut & bit) != 0) {
      report.names_cut.push_back(line);
    } else if (layout.fields[k] == PointField::kCode && (texts.cut & bit) != 0) {
      ++report.shortened_codes;
    }
  }
  if (texts.zeroed != 0) report.zeroed.push_back(line);
  if (texts.unfilled != 0) report.unfilled.push_back(line);
}

// The rows of a whole-file format are named by the first line of their
// block, the name's; a name of 9 bytes, which its reader takes and the
// point line cuts, is said.
void NumberBlockRows(const WholeFileFormat& whole, const std::vector<std::string_view>& lines,
                     std::vector<ImportRow>& rows, ImportReport& report) {
  for (size_t b = 0; b < rows.size(); ++b) {
    const size_t name_line = whole.head_lines + whole.block_lines * b;
    if (name_line >= lines.size()) break;
    rows[b].line = static_cast<int>(name_line) + 1;
    if (TrimView(lines[name_line]).size() > 8) report.names_cut.push_back(rows[b].line);
  }
}

// A first row that is complete but whose N or E is no number looks like a
// head line; its reader reads it as a point all the same.
void NoteHeadStored(const std::vector<ImportRow>& rows, ImportReport& report) {
  if (rows.empty()) return;
  const PointRow& first = rows.front().point;
  if (TrimView(first.name).empty() || TrimView(first.n).empty() || TrimView(first.e).empty()) {
    return;
  }
  if (!IsNumberText(first.n) || !IsNumberText(first.e)) report.head_stored = rows.front().line;
}

// Every row that the reading did not refuse gets its one check here
// (CheckRow, by the candidate's RowCheck), unless its reader made it (a
// delimited list's), which an import then stores without checking again.
// Under the name rule, a row the store would refuse for its name (a
// complete row whose name breaks the name rule, as a format's reader may
// take a blank or a sign inside a name) is refused by the reading as well,
// so that --skip-bad skips it and the refusal names its line. Rows without
// a line number (a tie's readings, a recognised SCS2002 file) keep the
// check's refusal for the store, which refuses them all the same; so do
// rows whose coordinate cannot be stored as it stands.
void CheckRows(ImportCandidate& candidate) {
  bool any = false;
  for (ImportRow& row : candidate.rows) {
    // A delimited list's reading checked its rows as it stored their values.
    if (row.refused() || row.check.complete) continue;
    row.check = CheckRow(row.point, candidate.check);
    const std::shared_ptr<const RowRefused>& refused = row.check.refused;
    if (row.line == 0 || !refused || refused->field != RowField::kName) continue;
    row.refusal = NameProblem(refused->value);
    any = true;
  }
  if (!any) return;
  candidate.report.refused_lines.clear();
  for (const ImportRow& row : candidate.rows) {
    if (row.refused()) candidate.report.refused_lines.push_back(row.line);
  }
}

// Names that two or more rows to be stored share, as their records keep
// them (the first 8 bytes): stored as the file has them, and said, since
// two points of one name in a stake-out list are a mistake to hear of.
void NoteSameNames(ImportCandidate& candidate) {
  ImportReport& report = candidate.report;
  report.same_names.clear();
  report.same_names_by_row = false;
  const std::vector<ImportRow>& rows = candidate.rows;
  for (const ImportRow& row : rows) {
    if (row.line == 0) report.same_names_by_row = true;
  }
  const auto stored = [](const ImportRow& row) {
    return !row.refused() && row.check.complete && !row.check.refused;
  };
  const auto name_of = [](const ImportRow& row) {
    return std::string_view(row.check.point.name).substr(0, 8);
  };
  // The names counted in a table of their own (open addressing, a name at
  // most 8 bytes), so that a name costs no allocation: a slot names the
  // first row that had its name.
  struct Slot {
    uint32_t first = 0;  // that row + 1; 0: an empty slot
    uint32_t count = 0;  // rows of the name
    int32_t entry = -1;  // its place in same_names once it has one
  };
  int bits = 4;
  while ((size_t{1} << bits) < rows.size() + rows.size() / 2) ++bits;
  std::vector<Slot> table(size_t{1} << bits);
  const auto slot_of = [&](size_t i) -> Slot& {
    const std::string_view name = name_of(rows[i]);
    uint64_t word = 0;
    std::memcpy(&word, name.data(), name.size());
    const uint64_t hash = (word ^ (uint64_t{name.size()} << 56) ^ name.size()) *
                          0x9E3779B97F4A7C15ull;
    const size_t mask = table.size() - 1;
    for (size_t at = hash >> (64 - bits);; at = (at + 1) & mask) {
      Slot& slot = table[at];
      if (slot.first == 0) {
        slot.first = static_cast<uint32_t>(i + 1);
        return slot;
      }
      if (name_of(rows[slot.first - 1]) == name) return slot;
    }
  };
  bool shared = false;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (stored(rows[i]) && ++slot_of(i).count == 2) shared = true;
  }
  if (!shared) return;
  // In row order, so the names come in the order their first rows do and
  // each name's places in file order.
  for (size_t i = 0; i < rows.size(); ++i) {
    if (!stored(rows[i])) continue;
    Slot& slot = slot_of(i);
    if (slot.count < 2) continue;
    if (slot.entry < 0) {
      slot.entry = static_cast<int32_t>(report.same_names.size());
      report.same_names.push_back({std::string(name_of(rows[i])), {}});
      report.same_names.back().lines.reserve(slot.count);
    }
    const int place = report.same_names_by_row ? static_cast<int>(i) + 1 : rows[i].line;
    report.same_names[slot.entry].lines.push_back(place);
  }
}

// An explicit format, as its reader reads it: every row as the reader
// made it, nothing refused here; the report says what the reader cut or
// replaced (a CSV name of 9 bytes, which its reader takes, is cut to 8 by
// the point line; longer ones fail the reader itself). Only the lines the
// rows come from are listed (SCS2002 reads its blocks one at a time), so
// the memory a reading takes does not grow with the file's count of lines.
ImportReading ReadFormat(std::string_view text, ExchangeFormat format) {
  const WholeFileFormat* whole = FindFormat(format)->whole_file;
  const std::vector<std::string_view> lines = SplitFileLineViews(
      text, whole != nullptr ? whole->block_lines * kMaxRows + whole->head_lines : kMaxRows);
  ImportReading reading;
  std::vector<ImportRow>& rows = reading.read.rows;
  ImportReport& report = reading.read.report;
  const bool numbered = whole == nullptr;
  const FieldLayout* layout = FindFormat(format)->field_layout;
  rows.reserve(std::min(lines.size(), static_cast<size_t>(kMaxRows)));
  const ReadResult read = ReadCoordinateValues(
      text, lines, format,
      [&]() -> PointRow& {
        ImportRow& row = rows.emplace_back();
        row.line = numbered ? static_cast<int>(rows.size()) : 0;
        return row.point;
      },
      [&](std::string&) { report.names_cut.push_back(rows.back().line); },
      layout == nullptr ? std::function<void(const FieldTexts&)>()
                        : [&](const FieldTexts& texts) {
                            NoteFieldLimitedRow(texts, *layout, rows.back().line, report);
                          });
  if (read.status == ReadStatus::kLayoutMismatch) {
    return Failure(ImportStatus::kLayoutMismatch, read.reason);
  }
  if (read.status != ReadStatus::kRead) return Failure(ImportStatus::kImportError, read.reason);
  reading.read.format = format;
  if (whole != nullptr) NumberBlockRows(*whole, lines, rows, report);
  if (numbered) CountLeftOutAfter(text, lines, report);
  NoteHeadStored(rows, report);
  reading.read.check = RowCheck::kAsRead;  // how CheckRows checks the rows
  return reading;
}

// The text read as the request asks: recognised (auto), by a headed
// format's delimiter with the columns given, or by a format's reader.
ImportReading ReadTextAs(std::string_view text, const std::vector<std::string_view>& lines,
                         const ImportRequest& request) {
  if (request.format && !FindFormat(*request.format)->takes_columns && request.columns) {
    return Failure(ImportStatus::kImportError, ReadFault::kColumnsWithFormat);
  }
  if (!request.format) {
    ImportReading reading = Recognise(text, lines, request.columns);
    reading.recognised = true;
    return reading;
  }
  if (!IsReadable(*request.format)) {
    return Failure(ImportStatus::kImportError, ReadFault::kDxfNotRead);
  }
  if (!request.columns) return ReadFormat(text, *request.format);
  // A format that takes columns is a headed one: its delimiter, the
  // columns given.
  const DelimitedLayout layout{FindFormat(*request.format)->headed->layout->delimiter,
                               *request.columns};
  if (std::optional<ImportReading> geographic =
          RefuseGeographicColumns(lines, layout.delimiter, layout.columns)) {
    return std::move(*geographic);
  }
  ImportReading reading =
      Read(DelimitedCandidate(lines, layout, 0, {FitReason::kColumnsGiven, *request.format, 0}));
  reading.read.format = request.format;
  return reading;
}

}  // namespace

using namespace importing;

ImportReading ReadImportText(std::string_view bytes, const ImportRequest& request) {
  try {
    // An instrument file is read from its bytes, before any text conversion.
    if (std::optional<ImportReading> instrument = ReadInstrumentBytes(bytes, request)) {
      instrument->read.report.nul_line = NulLine(bytes);
      CheckRows(instrument->read);
      return std::move(*instrument);
    }
    DecodedText decoded;
    std::string_view text = bytes;
    // ASCII is the same text in every encoding an exchange file is read
    // in: its bytes are read where they are, not converted into a copy.
    const std::optional<bool> ascii_as_utf8 = AsciiReading(request.decode);
    if (ascii_as_utf8 && IsAsciiText(bytes)) {
      decoded.utf8 = *ascii_as_utf8;
    } else if (request.decode) {
      decoded = request.decode(bytes);
      if (!decoded.ok) {
        return Failure(ImportStatus::kText, ReadFault::kNotInEncoding, decoded.failed_line);
      }
      text = decoded.cp936;
    }
    // The lines are views into the text, which outlives the reading. A
    // format given by name lists only the lines its rows come from.
    const bool given = request.format && !request.columns;
    const std::vector<std::string_view> lines =
        given ? std::vector<std::string_view>() : SplitFileLineViews(text, kMaxRecognisedLines);
    ImportReading reading = ReadTextAs(text, lines, request);
    reading.utf8 = decoded.utf8;
    if (lines.size() == kMaxRecognisedLines && reading.read.report.left_out == 0) {
      // The lines past those a recognition looks at are left out, counted.
      CountLeftOut(text, reading.read.report);
    }
    const int nul = NulLine(text);
    reading.read.report.nul_line = nul;
    CheckRows(reading.read);
    NoteSameNames(reading.read);
    for (ImportCandidate& c : reading.candidates) {
      c.report.nul_line = nul;
      CheckRows(c);
      NoteSameNames(c);
    }
    return reading;
  } catch (const std::bad_alloc&) {
    return Failure(ImportStatus::kImportError, ReadFault::kNoMemory);
  }
}

// Copies the points and leaves the rows as they are. Positions in the result no longer match those
// in rows once a row was refused.
std::vector<PointRow> AcceptedRows(const std::vector<ImportRow>& rows) {
  std::vector<PointRow> accepted;
  accepted.reserve(rows.size());
  for (const ImportRow& row : rows) {
    if (!row.refused()) accepted.push_back(row.point);
  }
  return accepted;
}

std::vector<const CheckedRow*> AcceptedPoints(const std::vector<ImportRow>& rows) {
  std::vector<const CheckedRow*> accepted;
  accepted.reserve(rows.size());
  for (const ImportRow& row : rows) {
    if (!row.refused()) accepted.push_back(&row.check);
  }
  return accepted;
}

bool AnyCode(const std::vector<ImportRow>& rows) {
  // A code on a refused row does not count, nor one of blanks, so the answer describes the rows
  // AcceptedRows would give.
  for (const ImportRow& row : rows) {
    if (!row.refused() && !TrimText(row.point.code).empty()) return true;
  }
  return false;
}

StorableCount CountStorable(const std::vector<ImportRow>& rows) {
  StorableCount count;
  for (const ImportRow& row : rows) {
    if (row.refused() || row.check.complete) ++count.rows;
    if (!row.refused() && row.check.complete) ++count.stored;
  }
  return count;
}

RefusedRows FirstRefusedRows(const std::vector<ImportRow>& rows, size_t most) {
  RefusedRows refused;
  for (const ImportRow& row : rows) {
    if (!row.refused()) continue;
    if (most == 0 || refused.shown.size() < most) {
      refused.shown.push_back(&row);
    } else {
      ++refused.more;
    }
  }
  return refused;
}

}  // namespace raf
