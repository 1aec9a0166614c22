#include "interchange/row_check.h"

#include <array>
#include <cmath>
#include <utility>

#include "interchange/comma_text.h"
#include "interchange/decimal_prefix.h"
#include "interchange/delimited_points.h"
#include "records/job_record.h"
#include "store/fixed_value.h"

namespace raf {
namespace {

// ParseFixed reads the whole part from at most seven characters before the
// point and knows no exponent, so a number text can be stored as another
// number than it says: 00000012.5 as 1.250, 1e3 as 1.000. Such a text is
// refused: one whose stored value is more than the dropped thousandth away
// from the value it reads as, where it is a number text as a whole or has
// more than seven characters before the point. Other texts keep ParseFixed's
// reading (a head line's "Northing" is 0, 1.2.3 is 1.230).
bool ParsesFaithfully(std::string_view text, double value, FixedValue fixed) {
  const double stored = fixed.whole + fixed.thousandths / 1000.0;
  if (std::fabs(stored - value) < 0.0015) return true;
  const size_t point = text.find('.');
  const bool long_whole = (point == std::string_view::npos ? text.size() : point) > 7;
  return !long_whole && DecimalPrefixLength(text) != text.size();
}

// The value a coordinate text is stored as, in fixed; false when the text
// lies outside the range or would be stored as another number. An empty
// text is 0 and passes.
bool StorableValue(std::string_view text, FixedValue& fixed) {
  // A plain decimal always fits: at most seven characters before the point
  // keep it within -999999.999..9999999.999, and ParseFixed reads all of it.
  if (const std::optional<FixedValue> plain = ParsePlainFixed(text)) {
    fixed = *plain;
    return true;
  }
  fixed = ParseFixed(text);
  if (text.empty()) return true;
  const double v = DecimalPrefix(text);
  return CoordinateInRange(v) && ParsesFaithfully(text, v, fixed);
}

// A row's trimmed texts, as views into the row.
struct TrimmedRow {
  std::string_view name, n, e, z;
  bool Complete() const { return !name.empty() && !n.empty() && !e.empty(); }
};

TrimmedRow Trimmed(const PointRow& row) {
  return {TrimView(row.name), TrimView(row.n), TrimView(row.e), TrimView(row.z)};
}

// N, E and Z of a complete row as they are stored; false with the first
// text that cannot be stored and its field in refused.
bool RowValues(const TrimmedRow& row, FixedValue (&values)[3], RangeCheck& refused) {
  const std::string_view texts[3] = {row.n, row.e, row.z};
  constexpr RowField kFields[3] = {RowField::kN, RowField::kE, RowField::kZ};
  for (int k = 0; k < 3; ++k) {
    if (!StorableValue(texts[k], values[k])) {
      refused.value = std::string(texts[k]);
      refused.field = kFields[k];
      return false;
    }
  }
  return true;
}

// Whether a complete row's trimmed name cannot be stored as it stands. The
// rule is the one the readers refuse a file's names by, so that a row the
// reader refused stays refused until its name is corrected.
bool NameRefused(std::string_view name) { return !NameProblem(name).ok(); }

}  // namespace

CheckedRow CheckRow(const PointRow& row, RowCheck check) {
  CheckedRow checked;
  const TrimmedRow trimmed = Trimmed(row);
  if (!trimmed.Complete()) return checked;
  checked.complete = true;
  if (check == RowCheck::kNameRule && NameRefused(trimmed.name)) {
    checked.refused = std::make_shared<const RowRefused>(RowRefused{
        std::string(trimmed.name), FaultOf(RowField::kName, trimmed.name), RowField::kName});
    return checked;
  }
  FixedValue values[3];
  RangeCheck refused;
  if (RowValues(trimmed, values, refused)) {
    Point& point = checked.point;
    point.name.assign(trimmed.name);
    point.code.assign(TrimView(row.code));
    point.n = values[0];
    point.e = values[1];
    point.z = values[2];
    return checked;
  }
  checked.refused = std::make_shared<const RowRefused>(
      RowRefused{refused.value, FaultOf(refused.field, refused.value), refused.field});
  return checked;
}

bool OutOfRange(const RangeCheck& check) {
  return check.row >= 0 && check.field != RowField::kName &&
         !CoordinateInRange(DecimalPrefix(check.value));
}

std::optional<RowRefused> RowRefusal(const PointRow& row, RowCheck check) {
  const CheckedRow checked = CheckRow(row, check);
  if (!checked.refused) return std::nullopt;
  return *checked.refused;
}

std::vector<CheckedRow> CheckRowList(const std::vector<PointRow>& rows, RowCheck check) {
  std::vector<CheckedRow> checked;
  checked.reserve(rows.size());
  for (const PointRow& row : rows) {
    checked.push_back(CheckRow(row, check));
    if (checked.back().refused) break;
  }
  return checked;
}

namespace {

std::vector<const CheckedRow*> Pointers(const std::vector<CheckedRow>& rows) {
  std::vector<const CheckedRow*> pointers;
  pointers.reserve(rows.size());
  for (const CheckedRow& row : rows) pointers.push_back(&row);
  return pointers;
}

}  // namespace

RangeCheck RefusalOf(const std::vector<const CheckedRow*>& rows) {
  for (size_t i = 0; i < rows.size(); ++i) {
    if (const std::shared_ptr<const RowRefused>& refused = rows[i]->refused) {
      return {static_cast<int>(i), refused->value, refused->field};
    }
  }
  return {};
}

RangeCheck RefusalOf(const std::vector<CheckedRow>& rows) { return RefusalOf(Pointers(rows)); }

RangeCheck CheckRowRanges(const std::vector<PointRow>& rows) { return RefusalOf(CheckRowList(rows)); }

RowFault FaultOf(RowField field, std::string_view value) {
  if (field == RowField::kName) {
    return value.size() > 8 ? RowFault::kNameTooLong : RowFault::kNameCharacter;
  }
  return CoordinateInRange(DecimalPrefix(value)) ? RowFault::kNotAsWritten : RowFault::kOutOfRange;
}

StoreRowsResult StoreRows(RecordArea& area, FileNo file, const std::vector<PointRow>& rows) {
  return StorePoints(area, file, CheckRowList(rows));
}

StoreRowsResult StorePoints(RecordArea& area, FileNo file, const std::vector<CheckedRow>& rows) {
  return StorePoints(area, file, Pointers(rows));
}

StoreRowsResult StorePoints(RecordArea& area, FileNo file,
                            const std::vector<const CheckedRow*>& rows) {
  StoreRowsResult result;
  if (RangeCheck refused = RefusalOf(rows); refused.row >= 0) {
    result.failed_row = refused.row;
    result.failure = kRefused;
    result.range = std::move(refused);
    return result;
  }
  // The complete rows' records go to the store a run at a time, each run
  // appended in one call (the same writes as one append a record).
  constexpr size_t kRun = 64;
  std::array<JobRecord, kRun> records;
  std::array<size_t, kRun> row_of;
  for (size_t i = 0; i < rows.size();) {
    size_t n = 0;
    for (; i < rows.size() && n < kRun; ++i) {
      if (!rows[i]->complete) continue;
      records[n] = PointRecord(rows[i]->point);
      row_of[n++] = i;
    }
    size_t stored = 0;
    const StoreResult r = area.AppendRecords(file, records.data(), n, stored);
    result.stored += static_cast<int>(stored);
    if (r != kDone) {
      result.failed_row = static_cast<int>(row_of[stored]);
      result.failure = r;
      return result;
    }
  }
  return result;
}

}  // namespace raf
