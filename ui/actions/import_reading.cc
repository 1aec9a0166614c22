#include "ui/actions/import_reading.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

#include "interchange/import_file.h"
#include "store/cp936.h"
#include "interchange/exchange_text.h"
#include "platform/import_file_reading.h"
#include "ui/dialogs/prompts.h"

namespace rafui {
namespace {

QString Warning() { return QString::fromUtf8("警告"); }

std::string ShowBytes(std::string_view cp936) { return raf::ShowCp936(cp936); }

QString Shown(const std::string& cp936) { return QString::fromStdString(raf::ShowCp936(cp936)); }

// A reader's failure (English, naming the line or the point) in the
// window's words.
QString ReaderFailureZh(const std::string& detail) {
  const QString text = QString::fromStdString(detail);
  static const QRegularExpression kAt(QStringLiteral("^(line|point) (\\d+): "));
  const QRegularExpressionMatch at = kAt.match(text);
  if (at.hasMatch() && at.captured(1) == QLatin1String("point")) {
    return QString::fromUtf8("第%1个点的点名或特征码超过9个字符").arg(at.captured(2));
  }
  if (at.hasMatch() && text.contains(QLatin1String("comma"))) {
    return QString::fromUtf8("第%1行没有逗号(SV300坐标文件的每一行都有逗号)").arg(at.captured(2));
  }
  if (at.hasMatch()) {
    return QString::fromUtf8("第%1行有一个值超出其字段的宽度(点名或特征码超过9个字符，坐标超过12个字符)")
        .arg(at.captured(2));
  }
  if (text.contains(QLatin1String("memory"))) return QString::fromUtf8("内存不足，无法读入文件");
  return QString::fromUtf8("文件无法按所选格式读入");
}

// Every failure of the shared reading, in the window's words.
void ShowReadFailure(QWidget* owner, Prompts& prompts, const raf::ImportReading& read) {
  auto warn = [&](const QString& text) { prompts.Message(owner, Warning(), text, PromptIcon::kWarning); };
  switch (read.status) {
    case raf::ImportStatus::kLayoutMismatch:
      warn(QString::fromUtf8(raf::kLayoutMismatchMessage));
      return;
    case raf::ImportStatus::kText:
      warn(QString::fromStdString(read.detail_zh));
      return;
    case raf::ImportStatus::kNoFormat:
      // The nearest formats, each with the first line that does not fit.
      warn(QString::fromUtf8("无法识别文件的格式，请在文件类型中选择格式后再导入！\r\n") +
           QString::fromStdString(read.detail_zh));
      return;
    default:
      if (!read.detail_zh.empty()) {  // a DXF: its own words say it all
        warn(QString::fromStdString(read.detail_zh));
        return;
      }
      warn(QString::fromUtf8(raf::kImportErrorMessage));
      break;
  }
  // Then the failure in its own words, as the application reports errors:
  // the window's, where the file itself failed (too large, a device, not
  // readable).
  prompts.Message(owner, QGuiApplication::applicationDisplayName(),
                  read.file_detail_zh.empty() ? ReaderFailureZh(read.detail)
                                              : QString::fromStdString(read.file_detail_zh),
                  PromptIcon::kWarning);
}

// The column words of a delimited reading's layout ("name,e,n,z") in the
// window's words.
QString ColumnsZh(const QString& columns) {
  QStringList words;
  for (const QString& word : columns.split(QLatin1Char(','))) {
    if (word == QLatin1String("name")) {
      words << QString::fromUtf8("点名");
    } else if (word == QLatin1String("code")) {
      words << QString::fromUtf8("编码");
    } else if (word == QLatin1String("skip")) {
      words << QString::fromUtf8("跳过");
    } else {
      words << word.toUpper();  // n, e, z
    }
  }
  return words.join(QLatin1Char(','));
}

// A delimited reading's layout, the columns after the delimiter's name
// ("制表符分隔 name,e,n,z"); empty for one of the six formats.
QString DelimitedColumns(const raf::ImportCandidate& c) {
  const QString title = QString::fromUtf8(c.title);
  const qsizetype blank = title.lastIndexOf(QLatin1Char(' '));
  if (raf::ParseFormatName(c.name) || blank < 0) return {};
  return title.mid(blank + 1);
}

// How a reading is named in the window: the format's name, or the
// delimiter and the columns in order ("制表符分隔 点名,E,N,Z").
QString TitleZh(const raf::ImportCandidate& c) {
  const QString columns = DelimitedColumns(c);
  if (columns.isEmpty()) return QString::fromUtf8(c.title);
  const QString title = QString::fromUtf8(c.title);
  return title.left(title.size() - columns.size()) + ColumnsZh(columns);
}

// Why the file fits a reading, in the window's words; which of N and E
// comes first is said, since that is where the readings of a tie differ.
QString ReasonZh(const raf::ImportCandidate& c) {
  const QString columns = DelimitedColumns(c);
  if (!columns.isEmpty()) {
    const QStringList words = columns.split(QLatin1Char(','));
    const bool n_first = words.indexOf(QStringLiteral("n")) < words.indexOf(QStringLiteral("e"));
    return QString::fromUtf8(n_first ? "N坐标在前、E坐标在后：x,y坐标文件和按“点号,N,E,Z,说明”导出的文件如此"
                                     : "E坐标在前、N坐标在后：按“点号,E,N,Z,说明”导出的文件如此");
  }
  const std::optional<raf::ExchangeFormat> format = raf::ParseFormatName(c.name);
  if (!format) return QString::fromUtf8("文件的每一行都合这种读法");
  switch (*format) {
    case raf::ExchangeFormat::kBdt:
      return QString::fromUtf8("每行都是点位行的固定列，N和E处为数字");
    case raf::ExchangeFormat::kPts:
      return QString::fromUtf8("每行为 点名,E,N,Z[,编码]，第2至4个字段为数字：E坐标在前");
    case raf::ExchangeFormat::kSv300:
      return QString::fromUtf8("每行有6个字段，第1个字段为数字");
    case raf::ExchangeFormat::kCass:
      return QString::fromUtf8("每行为 点名,编码,E,N,Z，第3至5个字段为数字：E坐标在前");
    case raf::ExchangeFormat::kScs2002:
      return QString::fromUtf8("SCS2002坐标文件的点块：点名、N、E、Z各占一行");
    default:
      return QString::fromUtf8(c.reason.find("head") != std::string::npos
                                   ? "首行为表头，其后每行为 点名,N,E[,Z[,编码]]：N坐标在前"
                                   : "每行为 点名,N,E[,Z[,编码]]：N坐标在前");
  }
}

QList<FormatChoice> Choices(const std::vector<raf::ImportCandidate>& candidates) {
  QList<FormatChoice> choices;
  for (const raf::ImportCandidate& c : candidates) {
    FormatChoice choice;
    choice.name = TitleZh(c);
    choice.reason = ReasonZh(c);
    for (const raf::ImportRow& row : c.rows) {
      if (raf::TrimText(row.point.name).empty()) continue;
      choice.rows.append(
          {Shown(row.point.name), Shown(row.point.n), Shown(row.point.e), Shown(row.point.z)});
    }
    choices.append(choice);
  }
  return choices;
}

// A refused row that raf::RowRefusal refuses as well, with every
// coordinate a number: shown red in the grid, it can be corrected there and
// is then stored as it reads. A row whose coordinate is no number (which
// the store would take as 0) or missing, or whose name is missing, stays
// out of the grid.
bool ShownRefused(const raf::ImportRow& row) {
  const raf::PointRow& p = row.point;
  const bool numbers = raf::IsNumberText(p.n) && raf::IsNumberText(p.e) &&
                       (raf::TrimText(p.z).empty() || raf::IsNumberText(p.z));
  return numbers && raf::RowRefusal(p).has_value();
}

}  // namespace

QStringList OpenEncodings() {
  return {QString::fromUtf8("代码页936 (识别UTF-8)"), QString::fromUtf8("代码页936"),
          QStringLiteral("UTF-8")};
}

raf::TextEncoding OpenEncoding(int index) {
  switch (index) {
    case 1:
      return raf::TextEncoding::kCp936;
    case 2:
      return raf::TextEncoding::kUtf8;
    default:
      return raf::TextEncoding::kRecognise;
  }
}

ImportRead ReadForImport(QWidget* owner, Prompts& prompts, const QString& path,
                         std::optional<raf::ExchangeFormat> format, raf::TextEncoding encoding) {
  ImportRead result;
  raf::ImportRequest request;
  request.format = format;
  request.decode = raf::ExchangeTextDecoder(encoding);
  const raf::ImportReading read = raf::ReadImportFile(path.toStdString(), request);
  const raf::ImportCandidate* taken = &read.read;
  if (read.status == raf::ImportStatus::kTie) {
    const int chosen = prompts.ChooseFormat(
        owner,
        QString::fromUtf8("文件可按以下几种格式读取，读出的坐标各不相同。请选择文件的格式："),
        Choices(read.candidates));
    if (chosen < 0 || chosen >= static_cast<int>(read.candidates.size())) return result;
    taken = &read.candidates[static_cast<size_t>(chosen)];
  } else if (read.status != raf::ImportStatus::kRead) {
    ShowReadFailure(owner, prompts, read);
    return result;
  }
  // A refused row that the grid refuses by the same rule goes into the
  // grid, red with its reason, for the user to correct; the rest are named,
  // never cut into other points.
  // A format chosen in the dialog reads the file as its reader does: every
  // row it gives goes into the grid, none is left out here (the grid marks
  // the rows OK refuses).
  std::vector<raf::ImportRow> left_out;
  for (const raf::ImportRow& row : taken->rows) {
    if (format || !row.refused() || ShownRefused(row)) {
      result.rows.push_back(row.point);
    } else {
      left_out.push_back(row);
    }
  }
  if (!left_out.empty()) {
    prompts.Message(owner, Warning(),
                    QString::fromUtf8("以下行无法按原样存储，未读入表格：\r\n") +
                        QString::fromStdString(raf::RefusedRowsTextZh(left_out, 10, ShowBytes)),
                    PromptIcon::kWarning);
  }
  result.ok = true;
  result.check = taken->check;
  QStringList how;
  if (read.recognised) how << TitleZh(*taken);
  if (read.utf8 && (read.recognised || encoding == raf::TextEncoding::kRecognise)) {
    how << QStringLiteral("UTF-8");
  }
  if (const std::string report = raf::ReportTextZh(taken->report); !report.empty()) {
    how << QString::fromUtf8(report);
  }
  // Said once: a point record has no field for the code. The rows counted
  // are the grid's, the red ones too: they are stored once corrected.
  const bool codes = std::any_of(result.rows.begin(), result.rows.end(), [](const raf::PointRow& r) {
    return !raf::TrimText(r.code).empty();
  });
  if (codes) how << QString::fromUtf8(kCodesNotStored);
  result.how = how.join(QStringLiteral(", "));
  return result;
}

}  // namespace rafui
