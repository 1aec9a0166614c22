// Reading an exchange file for an import or a conversion: the one flow that
// `raf import`, `raf convert` and the coordinate edit window share, from the
// file's bytes to rows and a report of what was passed over, shortened or
// refused.
//
//   bytes (at most kMaxImportFileBytes, a regular file only)
//     -> code page 936 (the decoder the caller gives: ExchangeTextDecoder,
//        interchange/exchange_text.h, for the encoding asked for)
//     -> the format given, or recognised (`auto`):
//          1. a DXF is refused: it can be written but not read;
//          2. columns given: a delimited list in that order (CSV: commas);
//          3. a head line naming the columns: a delimited list in its order;
//          4. one of the six formats the content fits alone, as it reads;
//             CSV through the delimited reader, so that a value too wide is
//             refused or shortened, never cut silently;
//          5. a tie of the six: the tie, each candidate with its rows;
//          6. a delimited list without a head: N-first and E-first are a tie
//             unless both read the same points;
//          7. nothing: the nearest formats, each with the line that failed.
//
// An explicit format reads exactly as its reader does (interchange/formats),
// and the report adds what its reader shortened. Rows are at most 3072; the
// point lines after them are counted in the report.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "interchange/delimited_points.h"
#include "interchange/coordinate_file.h"
#include "interchange/exchange_format.h"

namespace raf {

struct DecodedText {
  bool ok = true;
  std::string cp936;
  bool utf8 = false;     // the file was read as UTF-8
  std::string failure;   // UTF-8, when not ok
};
using TextDecoder = std::function<DecodedText(std::string_view file_bytes)>;

struct ImportRequest {
  std::optional<ExchangeFormat> format;  // unset: recognise it
  std::optional<ColumnList> columns;     // with format unset or CSV only
  TextDecoder decode;                    // unset: the bytes are code page 936
};

enum class ImportStatus {
  kRead,            // rows and report hold the file (rows may be refused)
  kTie,             // candidates hold the readings to choose from
  kNoFormat,        // no format fits; detail (and detail_zh) names the nearest and their lines
  kLayoutMismatch,  // SCS2002 given, and the layout does not hold
  kImportError,     // the file or a line cannot be read; detail says why
  kText,            // the text is not in the encoding given (decoder's failure in detail)
};

struct ImportCandidate {
  std::string name;    // "csv", "pts", "tab list name,n,e,z"
  std::string title;   // for a window: "CSV", "制表符分隔 name,e,n,z" (UTF-8)
  std::string reason;  // English: why the content fits
  std::vector<ImportRow> rows;
  ImportReport report;
  // The check the rows got, and the one a window gives them once edited:
  // kAsRead for a format given by name, else the name rule.
  RowCheck check = RowCheck::kNameRule;
};

struct ImportReading {
  ImportStatus status = ImportStatus::kRead;
  ImportCandidate read;                     // kRead
  std::vector<ImportCandidate> candidates;  // kTie, best first
  bool recognised = false;                  // the format was found, not given
  bool utf8 = false;                        // the text was read as UTF-8
  std::string detail;                       // English (UTF-8), naming the line
  std::string detail_zh;                    // the same for a window, when it has its own words
  bool io_failure = false;                  // the file could not be opened or read
  std::string file_detail_zh;               // kImportError of the file itself, for a window
};

ImportReading ReadImportText(std::string_view bytes, const ImportRequest& request);
// The file itself is read by ReadImportFile (platform/import_file_reading.h).

// The rows that can be stored, as the grid and the store take them.
std::vector<PointRow> AcceptedRows(const std::vector<ImportRow>& rows);
// The same rows as their one check left them, for StorePoints, where rows
// keep them.
std::vector<const CheckedRow*> AcceptedPoints(const std::vector<ImportRow>& rows);
bool AnyCode(const std::vector<ImportRow>& rows);

// The report as clauses joined by "; ", empty when there is nothing to say:
// "passed over lines 1-2; head line 3 sets the columns name,n,e,z; 2 codes
// shortened to 8 bytes; ...". English, and Chinese for a window.
std::string ReportText(const ImportReport& report);
std::string ReportTextZh(const ImportReport& report);
// "line 7: name 'ABCDEFGHI' is longer than 8 characters; line 9: ..." for the
// first `most` refused rows (0: all), with "and N more" after them; the
// file's values shown by `show` (ProblemText).
std::string RefusedRowsText(const std::vector<ImportRow>& rows, size_t most,
                            ShowValue show = nullptr);
std::string RefusedRowsTextZh(const std::vector<ImportRow>& rows, size_t most,
                              ShowValue show = nullptr);

}  // namespace raf
