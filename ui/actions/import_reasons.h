// rafdesk's words for the reasons of the exchange readings, in the
// application's voice (Simplified Chinese, through tr()): the core gives a
// code and its fields (interchange/read_reason.h, a row's ValueFault, a
// format's MissFault, the report's counts), and these say them. One
// renderer for every window; raf has its own (cli/exchange_reasons.h).
#pragma once

#include <QCoreApplication>
#include <QString>
#include <cstddef>
#include <optional>
#include <vector>

#include "interchange/coordinate_file.h"
#include "interchange/delimited_points.h"
#include "interchange/format_recognition.h"
#include "interchange/import_file.h"

namespace rafui {

class ImportReasons {
  Q_DECLARE_TR_FUNCTIONS(ImportReasons)

 public:
  // The warning a failed reading opens with: "数据格式不符，无法导入！",
  // "导入错误！", or the failure itself where its own words say it all
  // (a DXF, a character code page 936 cannot hold, no format recognised).
  static QString FailureWarning(const raf::ImportReading& reading);
  // A list of latitudes and longitudes, where the build projects them: the
  // question whether to project them into plane coordinates, and, when the
  // user declines, why nothing was imported and how 坐标转换 would do it.
  static QString GeographicQuestion(const raf::ImportReading& reading);
  static QString GeographicDeclined(const raf::ImportReading& reading);
  // The failure in its own words, shown after "导入错误！"; nullopt where
  // the warning says it all.
  static std::optional<QString> FailureDetail(const raf::ImportReading& reading);
  // "第7行: N '1e3' 带指数，无法按原值存储; ..." for the first `most` refused
  // rows (0: all), with "另有N行" after them; values shown decoded.
  static QString RefusedRows(const std::vector<raf::ImportRow>& rows, size_t most);
  // One refused value, its text shown decoded: "点名 'ABCDEFGHI' 超过8个字符".
  static QString Problem(const raf::Problem& problem);
  // What a reading passed over, shortened or cut, as clauses joined by "; ";
  // empty when there is nothing to say.
  static QString Report(const raf::ImportReport& report);
  // The nearest formats, one a line (CR LF between): "CSV: 第7行N不是数字".
  static QString Misses(const std::vector<raf::FormatMiss>& misses);
  // The application's message for a row the store's check refuses, naming
  // the row (from 1), the name or coordinate and the value as given.
  static QString RangeCheckMessage(const raf::RangeCheck& check);
  // Why the grid refuses one row, without the value it shows beside it:
  // "N坐标超出最大范围(-999999.999m~9999999.999m)，无法导入".
  static QString RowRefusal(const raf::RowRefused& refused);
  // How a reading is named: the format's title, or the delimiter and the
  // columns in order ("制表符分隔 点名,E,N,Z").
  static QString Title(const raf::ImportCandidate& candidate);
  // Why the file fits a reading; for a delimited list which of N and E
  // comes first, since that is where the readings of a tie differ.
  static QString Fit(const raf::ImportCandidate& candidate);
  // The observation an instrument file of observations opens with: its
  // record (a GSI word, an SDR record) and what it holds.
  static QString Observation(const raf::ReadReason& reason);
};

}  // namespace rafui
