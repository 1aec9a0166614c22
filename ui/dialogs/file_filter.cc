#include "ui/dialogs/file_filter.h"

namespace rafui {

// The entries are the system's own texts; their order is the filter index.
const char* const kImportFilter =
    "全站坐标记录文件(*.BDT)|*.BDT|拓普康 GTS700/600/800 Points(*.pts)|*.pts|"
    "SCS2002 坐标文件(*.dat)|*.dat|SV300坐标文件(*.dat)|*.dat|CASS5.X文件(*.DAT)|*.DAT|"
    "文本文件(逗号分隔)(*.CSV)|*.CSV";
const char* const kExportFilter =
    "全站坐标记录文件(*.BDT)|*.BDT|拓普康 GTS700/600/800 Points(*.pts)|*.pts|"
    "SCS2002 坐标文件(*.dat)|*.dat|SV300坐标文件(*.dat)|*.dat|CASS5.X文件(*.DAT)|*.DAT|"
    "文本文件(逗号分隔)(*.CSV)|*.CSV|AutoCAD DXF 文件(*.DXF)|*.DXF";

const char* const kImportDialogFilter =
    "全站坐标记录文件(*.BDT)|*.BDT|拓普康 GTS700/600/800 Points(*.pts)|*.pts|"
    "SCS2002 坐标文件(*.dat)|*.dat|SV300坐标文件(*.dat)|*.dat|CASS5.X文件(*.DAT)|*.DAT|"
    "文本文件(逗号分隔)(*.CSV)|*.CSV|所有坐标文件(*.*)|*.*";
const char* const kExportDialogFilter =
    "全站坐标记录文件(*.BDT)|*.BDT|拓普康 GTS700/600/800 Points(*.pts)|*.pts|"
    "SCS2002 坐标文件(*.dat)|*.dat|SV300坐标文件(*.dat)|*.dat|CASS5.X文件(*.DAT)|*.DAT|"
    "文本文件(逗号分隔)(*.CSV)|*.CSV|AutoCAD DXF 文件(*.DXF)|*.DXF|"
    "AutoCAD DXF R12 (含代码页)(*.DXF)|*.DXF";

QStringList QtNameFilters(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList filters;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns;
    for (const QString& pattern : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      patterns << pattern.trimmed();
      if (pattern.trimmed() != pattern.trimmed().toLower()) patterns << pattern.trimmed().toLower();
    }
    const QString text = parts[i];
    const QString given = QStringLiteral("(") + parts[i + 1] + QStringLiteral(")");
    QString entry = text.endsWith(given) ? text.left(text.size() - given.size()) : text;
    filters << entry + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                   QStringLiteral(")");
  }
  return filters;
}

QString FilterSuffix(const QString& filter, int index) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  const int at = 2 * (index - 1) + 1;
  if (index < 1 || at >= parts.size()) return {};
  const QString pattern = parts[at].section(QLatin1Char(';'), 0, 0).trimmed();
  if (!pattern.startsWith(QStringLiteral("*."))) return {};
  const QString suffix = pattern.mid(2);
  for (const QChar c : suffix) {
    if (!c.isLetterOrNumber()) return {};
  }
  return suffix;
}

}  // namespace rafui
