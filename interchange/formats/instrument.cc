#include "interchange/formats/instrument.h"

#include <algorithm>
#include <array>

#include "interchange/decimal_prefix.h"
#include "interchange/exchange_text.h"
#include "interchange/delimited_points.h"
#include "interchange/format_recognition.h"
#include "interchange/format_table.h"
#include "interchange/split_file_lines.h"
#include "records/point_line.h"
#include "store/cp936.h"
#include "store/fixed_value.h"

namespace raf {

extern const InstrumentFormat kGsiInstrument;
extern const InstrumentFormat kSdrInstrument;
extern const InstrumentFormat kRw5Instrument;
extern const InstrumentFormat kJobXmlInstrument;
extern const InstrumentFormat kGts7Instrument;
extern const InstrumentFormat kNikonInstrument;
extern const InstrumentFormat kNtsInstrument;
extern const InstrumentFormat kM5Instrument;

namespace {

// In the order auto tries their signatures; no two signatures hold for one file.
const std::array<const InstrumentFormat*, kInstrumentFormatCount> kInstruments = {
    &kGsiInstrument,  &kSdrInstrument,   &kRw5Instrument, &kJobXmlInstrument,
    &kGts7Instrument, &kNikonInstrument, &kNtsInstrument, &kM5Instrument,
};

ImportReading InstrumentFailure(ReadFault fault, ExchangeFormat format, const InstrumentScan& scan,
                                int line) {
  ReadReason reason;
  reason.fault = fault;
  reason.format = format;
  reason.file = scan.file;
  reason.line = line;
  if (fault == ReadFault::kObservationsOnly) {
    reason.record = scan.observation_record;
    reason.observation = scan.observation;
  }
  ImportReading reading;
  reading.status = ImportStatus::kImportError;
  reading.reason = std::move(reason);
  return reading;
}

// The row's check where the reading's values make it plainly: a name the
// name rule takes and plain decimals for N and E (Z one or empty), which
// CheckRow would take as they are, so the import does not parse them again.
// Any other row is left for CheckRow.
void CheckStored(ImportRow& row, const std::optional<FixedValue> (&parsed)[3]) {
  const PointRow& point = row.point;
  if (!parsed[0] || !parsed[1] || point.n.empty() || point.e.empty()) return;
  if (!parsed[2] && !point.z.empty()) return;
  if (!NameProblem(point.name).ok()) return;
  row.check.complete = true;
  Point& checked = row.check.point;
  checked.name = point.name;
  checked.code.assign(TrimView(point.code));
  checked.n = *parsed[0];
  checked.e = *parsed[1];
  checked.z = parsed[2] ? *parsed[2] : ParseFixed(point.z);
}

// A point's coordinates into its row (its name there already), each as
// StoredCoordinate stores it; the row refused with the first problem (a
// coordinate record without a name is refused, never passed over), else
// checked where its values make the check plainly.
void StoreCoordinates(InstrumentPoint& point, ImportRow& row, ImportReport& report) {
  Problem problem;
  if (row.point.name.empty()) problem.fault = ValueFault::kNoName;
  const std::pair<std::string*, std::string*> axes[] = {
      {&row.point.n, &point.n}, {&row.point.e, &point.e}, {&row.point.z, &point.z}};
  const std::optional<FixedValue>* const values[] = {&point.n_value, &point.e_value,
                                                     &point.z_value};
  const char* const names[] = {"N", "E", "Z"};
  std::optional<FixedValue> parsed[3];
  for (size_t k = 0; k < 3; ++k) {
    // A text the reader made plain and read is stored as it stands.
    if (*values[k]) {
      parsed[k] = *values[k];
      *axes[k].first = std::move(*axes[k].second);
      continue;
    }
    // A plain decimal (the most of them) is stored as StoredCoordinate
    // stores it, the scan's text moved into the row.
    if ((parsed[k] = PlainCoordinate(*axes[k].second))) {
      *axes[k].first = std::move(*axes[k].second);
      KeepPlainCoordinate(*axes[k].first);
      continue;
    }
    CoordinateValue value = StoredCoordinate(*axes[k].second, names[k]);
    if (!value.problem.ok()) {
      if (problem.ok()) problem = std::move(value.problem);
      *axes[k].first = TrimText(*axes[k].second);
      continue;
    }
    if (value.shortened) ++report.shortened_values;
    *axes[k].first = std::move(value.text);
    parsed[k] = value.fixed;
  }
  if (!problem.ok()) {
    row.refusal = std::move(problem);
  } else {
    CheckStored(row, parsed);
  }
}

// A point as its row: the name's bytes as code page 936, by the request's
// decoder (an ASCII one as the decoder gives it, AsciiReading, without a
// call), then its coordinates.
void AddRow(InstrumentPoint& point, const ImportRequest& request, std::optional<bool> ascii_utf8,
            ImportReading& reading) {
  ImportCandidate& read = reading.read;
  ImportRow& row = read.rows.emplace_back();
  row.line = point.line;
  std::string& name = row.point.name;
  if (!request.decode || (ascii_utf8 && IsAsciiText(point.name))) {
    if (request.decode) reading.utf8 |= *ascii_utf8;
    name = std::move(point.name);
  } else {
    DecodedText decoded = request.decode(point.name);
    if (!decoded.ok) {
      name = point.name;
      row.refusal = Problem{ValueFault::kNameCharacter, 0, TrimText(point.name)};
      return;
    }
    reading.utf8 |= decoded.utf8;
    name = std::move(decoded.cp936);
  }
  if (TrimView(name).size() != name.size()) name = TrimText(name);
  StoreCoordinates(point, row, read.report);
}

// The reading of text by the instrument's reader: each point made its row
// as the reader finds it; the file refused for feet, or when it holds no
// point, after the whole scan.
ImportReading ReadScan(const InstrumentFormat& instrument, std::string_view text,
                       const ImportRequest& request) {
  ImportReading reading;
  ImportCandidate& read = reading.read;
  // Room for the rows the text can give (a point's record and its line end
  // take 8 bytes at least; rows stop at kMaxRows), so that they are not
  // moved as they come.
  read.rows.reserve(std::min(text.size() / 8 + 1, static_cast<size_t>(kMaxRows)));
  const std::optional<bool> ascii_utf8 =
      request.decode ? AsciiReading(request.decode) : std::optional<bool>();
  InstrumentScan scan;
  scan.take = [&](InstrumentPoint& point) { AddRow(point, request, ascii_utf8, reading); };
  instrument.scan(text, scan);
  if (scan.feet_line != 0) {
    return InstrumentFailure(ReadFault::kNotMetres, instrument.format, scan, scan.feet_line);
  }
  if (scan.kept == 0) {
    if (scan.observation_line != 0) {
      return InstrumentFailure(ReadFault::kObservationsOnly, instrument.format, scan,
                               scan.observation_line);
    }
    return InstrumentFailure(ReadFault::kNotInstrumentFile, instrument.format, scan, 0);
  }
  read.format = instrument.format;
  read.check = RowCheck::kNameRule;  // auto's rules, given by name or not
  if (!request.format) read.reason = {FitReason::kInstrumentSignature, instrument.format, 0};
  read.report.passed_over = std::move(scan.passed_over);
  read.report.left_out = scan.left_out;
  read.report.first_left_out = scan.first_left_out;
  for (const ImportRow& row : read.rows) {
    if (row.refused()) read.report.refused_lines.push_back(row.line);
  }
  return reading;
}

}  // namespace

void InstrumentScan::Passed(int line) {
  if (static_cast<size_t>(line) <= kMaxRecognisedLines) passed_over.push_back(line);
}

void InstrumentScan::Add(InstrumentPoint&& point) {
  if (kept < kMaxRows) {
    ++kept;
    take(point);
  } else if (left_out++ == 0) {
    first_left_out = point.line;
  }
}

void InstrumentScan::Observed(int line, std::string record, Observation what) {
  if (observation_line != 0) {
    Passed(line);
    return;
  }
  observation_line = line;
  observation_record = std::move(record);
  observation = what;
  Passed(line);
}

const InstrumentFormat* FindInstrument(ExchangeFormat format) {
  for (const InstrumentFormat* instrument : kInstruments) {
    if (instrument->format == format) return instrument;
  }
  return nullptr;
}

std::optional<ImportReading> ReadInstrumentBytes(std::string_view bytes,
                                                 const ImportRequest& request) {
  const std::string_view text = BeforeNul(bytes);
  if (request.format) {
    const InstrumentFormat* instrument = FindInstrument(*request.format);
    if (instrument == nullptr) return std::nullopt;
    return ReadScan(*instrument, text, request);
  }
  if (request.columns) return std::nullopt;
  for (const InstrumentFormat* instrument : kInstruments) {
    if (!instrument->signature(text)) continue;
    ImportReading reading = ReadScan(*instrument, text, request);
    reading.recognised = true;
    return reading;
  }
  return std::nullopt;
}

std::string_view BeforeNul(std::string_view bytes) {
  const size_t nul = bytes.find('\0');
  return nul == std::string_view::npos ? bytes : bytes.substr(0, nul);
}

std::vector<std::string_view> FirstLines(std::string_view bytes, size_t most) {
  std::vector<std::string_view> lines;
  FileLines all(bytes);
  for (std::string_view line; lines.size() < most && all.Next(line);) {
    if (!TrimView(line).empty()) lines.push_back(line);
  }
  return lines;
}

bool IsPlainDecimal(std::string_view text) { return IsPlainDecimalShape(TrimView(text)); }

std::string_view FixedField(std::string_view line, size_t from, size_t width) {
  if (from >= line.size()) return {};
  return TrimView(line.substr(from, width));
}

std::vector<std::string_view> CommaFields(std::string_view line, size_t most) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  for (size_t comma;
       fields.size() + 1 < most && (comma = line.find(',', start)) != std::string_view::npos;
       start = comma + 1) {
    fields.push_back(line.substr(start, comma - start));
  }
  fields.push_back(line.substr(start));
  return fields;
}

void ScanCommaRecords(std::string_view bytes, InstrumentFile file, CommaRecord record,
                      InstrumentScan& scan) {
  scan.file = file;
  FileLines lines(bytes);
  int number = 0;
  for (std::string_view line; lines.Next(line);) {
    ++number;
    if (TrimView(line).empty()) continue;
    const std::vector<std::string_view> fields = CommaFields(line);
    record(scan, number, TrimView(fields[0]), fields);
  }
}

}  // namespace raf

namespace raf {

std::optional<KeywordLine> ParseKeywordLine(std::string_view line) {
  line = TrimView(line);
  size_t end = 0;
  while (end < line.size() && line[end] >= 'A' && line[end] <= 'Z') ++end;
  if (end < 2 || end > 6) return std::nullopt;
  if (end < line.size() && line[end] != ' ' && line[end] != '\t') return std::nullopt;
  KeywordLine parsed{line.substr(0, end), {}};
  const std::string_view rest = TrimView(line.substr(end));
  if (!rest.empty()) {
    for (std::string_view field : CommaFields(rest)) parsed.fields.push_back(TrimView(field));
  }
  return parsed;
}

}  // namespace raf
