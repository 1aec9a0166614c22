// The instrument and survey-software files read for the coordinates they
// carry: Leica GSI-8/16 (gsi), Sokkia SDR2x/SDR33 (sdr), Carlson RW5 (rw5),
// Trimble JobXML (jobxml), Nikon RAW V2.00 (nikon). Each is recognised by
// its own signature and read from the file's bytes as they stand, before any
// text conversion: only the names it stores are turned into code page 936
// (by the request's decoder), so a character elsewhere in the file (a note,
// a date, a head) that code page 936 cannot hold never refuses the file. A
// name that cannot be turned refuses its row, as does a record without a
// name.
//
// Only coordinate records are read; observations (angles and distances) are
// never reduced to coordinates. A file holding only observations is refused,
// naming the first of them; lines of other records are passed over and said.
// Coordinates in feet are refused: the card holds metres.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "interchange/exchange_format.h"
#include "interchange/import_file.h"
#include "interchange/read_reason.h"
#include "store/fixed_value.h"

namespace raf {

// One coordinate record as a reader found it: the name's bytes as the file
// holds them, the coordinates as decimal texts, the line (from 1).
struct InstrumentPoint {
  std::string name, n, e, z;
  int line = 0;
  // The value of n, e or z where the reader made the text a plain decimal
  // and read it as it made it: what PlainCoordinate gives of the text, so
  // that the reading does not parse it again. Unset: the text is parsed.
  std::optional<FixedValue> n_value, e_value, z_value;
};

// What a reader finds in a file: its coordinate records, handed on one at
// a time, the lines of other records, the first observation, the first
// line in feet. The reading that runs the reader makes each point its row
// as it is found (take), so that no list of points is held beside the rows.
struct InstrumentScan {
  InstrumentFile file = InstrumentFile::kNone;
  std::function<void(InstrumentPoint& point)> take;
  int kept = 0;  // points handed on
  std::vector<int> passed_over;
  int observation_line = 0;  // 0: none
  std::string observation_record;
  Observation observation = Observation::kNone;
  int feet_line = 0;  // 0: none
  // A record found points, observations or passed-over lines of the format;
  // the reader adds a point, an observation or a passed line through these.
  // A line passed over, listed among the first kMaxRecognisedLines lines
  // only (the most auto looks at), so that a file of other lines holds no
  // list as long as itself.
  void Passed(int line);
  // A point, handed on while fewer than kMaxRows were, else only counted,
  // so that a large file gives no more than the rows it may. Its texts may
  // be moved from.
  void Add(InstrumentPoint&& point);
  int left_out = 0, first_left_out = 0;
  void Observed(int line, std::string record, Observation what);
};

struct InstrumentFormat {
  ExchangeFormat format;
  // Whether the bytes open as a file of this format does (its head, its
  // first records); false for any other file.
  bool (*signature)(std::string_view bytes);
  void (*scan)(std::string_view bytes, InstrumentScan& scan);
};

// The reader of an instrument format; nullptr for any other format.
const InstrumentFormat* FindInstrument(ExchangeFormat format);

// The reading of an instrument file: the format given, when it is one of
// them, or, with no format and no columns given, the first whose signature
// the bytes have; nullopt for every other request or file, which the text
// reading then takes. The rows keep the lines of their records; names
// cut, observations and feet refused as above.
std::optional<ImportReading> ReadInstrumentBytes(std::string_view bytes,
                                                 const ImportRequest& request);

// --- Helpers for the readers -------------------------------------------------

// The bytes up to a NUL byte, which ends the text.
std::string_view BeforeNul(std::string_view bytes);
// The first `most` lines, numbered from 1, that are not blank.
std::vector<std::string_view> FirstLines(std::string_view bytes, size_t most);
// A decimal number as a whole ([+-]digits[.digits]), after trimming.
bool IsPlainDecimal(std::string_view text);
// The field at [from, from + width) of a fixed-column line, trimmed; empty
// past the line's end.
std::string_view FixedField(std::string_view line, size_t from, size_t width);
// The fields of a comma-separated line, each as it stands: at most `most`,
// the last holding the rest of the line, since no record has more and a
// line of commas alone must not become a list as long as itself.
std::vector<std::string_view> CommaFields(std::string_view line, size_t most = 16);
// The scan of a file of comma records, each line a record whose first
// field, trimmed, is its type: every line that is not blank given in turn
// to record with its number (from 1), its type and its fields.
using CommaRecord = void (*)(InstrumentScan& scan, int line, std::string_view type,
                             const std::vector<std::string_view>& fields);
void ScanCommaRecords(std::string_view bytes, InstrumentFile file, CommaRecord record,
                      InstrumentScan& scan);

}  // namespace raf

#include "interchange/format_table.h"

namespace raf {

// The table entry of an instrument format: read (by ReadInstrumentBytes,
// never line by line), written never, tried by auto before its text.
constexpr FormatEntry InstrumentEntry(ExchangeFormat format, const char* name, const char* title,
                                      const char* filter_text, const char* filter_pattern,
                                      const char* extension) {
  return FormatEntry{format,
                     name,
                     title,
                     filter_text,
                     filter_pattern,
                     extension,
                     /*readable=*/true,
                     nullptr,
                     LineRefusal::kValueTooLong,
                     nullptr,
                     /*point_text_size=*/0,
                     nullptr,
                     nullptr,
                     nullptr,
                     nullptr,
                     nullptr,
                     nullptr,
                     /*recognition_rank=*/0,
                     /*nearness_rank=*/0,
                     /*takes_columns=*/false,
                     nullptr,
                     /*utf8_bom=*/false,
                     nullptr,
                     nullptr};
}

}  // namespace raf

namespace raf {

// A line of a station-and-target raw file (GTS-7, NTS): its keyword (the
// capitals it opens with) and the comma-separated fields after the blank
// that follows it, each trimmed; nullopt for a line that opens otherwise.
struct KeywordLine {
  std::string_view keyword;
  std::vector<std::string_view> fields;
};
std::optional<KeywordLine> ParseKeywordLine(std::string_view line);

}  // namespace raf
