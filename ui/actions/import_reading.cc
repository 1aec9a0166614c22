#include "ui/actions/import_reading.h"

#include <QGuiApplication>
#include <QStringList>
#include <algorithm>

#include "geodesy/projection.h"
#include "interchange/import_file.h"
#include "store/cp936.h"
#include "interchange/exchange_text.h"
#include "ui/actions/import_reasons.h"
#include "ui/dialogs/coordinate_transform_dialog.h"
#include "platform/import_file_reading.h"
#include "ui/dialogs/prompts.h"

namespace rafui {
namespace {

QString Warning() { return QString::fromUtf8("警告"); }

QString Shown(const std::string& cp936) { return QString::fromStdString(raf::ShowCp936(cp936)); }

// Every failure of the shared reading, in the window's words: the warning,
// then, as the application reports errors, the failure in its own words
// where the warning does not say it all.
void ShowReadFailure(QWidget* owner, Prompts& prompts, const raf::ImportReading& read) {
  prompts.Message(owner, Warning(), ImportReasons::FailureWarning(read), PromptIcon::kWarning);
  if (const std::optional<QString> detail = ImportReasons::FailureDetail(read)) {
    prompts.Message(owner, QGuiApplication::applicationDisplayName(), *detail,
                    PromptIcon::kWarning);
  }
}

QList<FormatChoice> Choices(const std::vector<raf::ImportCandidate>& candidates) {
  QList<FormatChoice> choices;
  for (const raf::ImportCandidate& c : candidates) {
    FormatChoice choice;
    choice.name = ImportReasons::Title(c);
    choice.reason = ImportReasons::Fit(c);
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

// The grid's rows of a reading: those the grid can show red go in for the
// user to correct, the others are named in a message and left out.
void TakeRows(QWidget* owner, Prompts& prompts, const std::vector<raf::ImportRow>& rows,
              bool every_row, ImportRead& result) {
  std::vector<raf::ImportRow> left_out;
  for (const raf::ImportRow& row : rows) {
    if (every_row || !row.refused() || ShownRefused(row)) {
      result.rows.push_back(row.point);
    } else {
      left_out.push_back(row);
    }
  }
  if (!left_out.empty()) {
    prompts.Message(owner, Warning(),
                    QString::fromUtf8("以下行无法按原样存储，未读入表格：\r\n") +
                        ImportReasons::RefusedRows(left_out, 10),
                    PromptIcon::kWarning);
  }
}

// Said once: a point record has no field for the code. The rows counted
// are the grid's, the red ones too: they are stored once corrected.
bool AnyCode(const std::vector<raf::PointRow>& rows) {
  return std::any_of(rows.begin(), rows.end(),
                     [](const raf::PointRow& r) { return !raf::TrimText(r.code).empty(); });
}

// A list of latitudes and longitudes: asked whether to project it; on Yes
// read by the geographic list's reader with the CRSs chosen in 坐标转换.
ImportRead ReadProjected(QWidget* owner, Prompts& prompts, const QString& path,
                         const raf::ImportReading& read, raf::TextEncoding encoding) {
  ImportRead result;
  if (!prompts.Ask(owner, QGuiApplication::applicationDisplayName(),
                   ImportReasons::GeographicQuestion(read), PromptIcon::kQuestion)) {
    prompts.Message(owner, Warning(), ImportReasons::GeographicDeclined(read),
                    PromptIcon::kWarning);
    return result;
  }
  // The file as the reading decoded it: read again, which fails only if it
  // changed or went meanwhile.
  std::string bytes;
  const raf::ReadResult file = raf::ReadFileBytes(path.toStdString(), bytes);
  raf::ExchangeText text;
  if (file.status == raf::ReadStatus::kRead) text = raf::ExchangeTextToCp936(bytes, encoding);
  if (file.status != raf::ReadStatus::kRead || !text.ok()) {
    prompts.Message(owner, Warning(), ImportReasons::tr("导入错误！"), PromptIcon::kWarning);
    prompts.Message(owner, QGuiApplication::applicationDisplayName(),
                    ImportReasons::tr("无法再次读取该文件"), PromptIcon::kWarning);
    return result;
  }
  std::vector<raf::ImportRow> rows;
  QString done;
  if (!ProjectGeographicList(owner, prompts, std::move(text.cp936), rows, done)) return result;
  TakeRows(owner, prompts, rows, false, result);
  result.ok = true;
  result.check = raf::RowCheck::kNameRule;
  result.done = done;
  QStringList how;
  how << ImportReasons::tr("经纬度列表");
  if (read.utf8) how << QStringLiteral("UTF-8");
  if (AnyCode(result.rows)) how << QString::fromUtf8(kCodesNotStored);
  result.how = how.join(QStringLiteral(", "));
  return result;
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
    if (read.reason.fault == raf::ReadFault::kGeographic && raf::geo::HaveProjections()) {
      return ReadProjected(owner, prompts, path, read, encoding);
    }
    ShowReadFailure(owner, prompts, read);
    return result;
  }
  // A refused row that the grid refuses by the same rule goes into the
  // grid, red with its reason, for the user to correct; the rest are named,
  // never cut into other points.
  // A format chosen in the dialog reads the file as its reader does: every
  // row it gives goes into the grid, none is left out here (the grid marks
  // the rows OK refuses).
  TakeRows(owner, prompts, taken->rows, format.has_value(), result);
  result.ok = true;
  result.check = taken->check;
  QStringList how;
  if (read.recognised) how << ImportReasons::Title(*taken);
  if (read.utf8 && (read.recognised || encoding == raf::TextEncoding::kRecognise)) {
    how << QStringLiteral("UTF-8");
  }
  if (const QString report = ImportReasons::Report(taken->report); !report.isEmpty()) {
    how << report;
  }
  if (AnyCode(result.rows)) how << QString::fromUtf8(kCodesNotStored);
  result.how = how.join(QStringLiteral(", "));
  return result;
}

}  // namespace rafui
