#include "ui/dialogs/file_filter.h"

namespace rafui {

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
