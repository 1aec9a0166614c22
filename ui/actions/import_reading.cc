#include "ui/actions/import_reading.h"

#include <QGuiApplication>
#include <QStringList>

#include "interchange/format_recognition.h"
#include "platform/cp936.h"
#include "ui/dialogs/prompts.h"

namespace rafui {
namespace {

QString Warning() { return QString::fromUtf8("警告"); }

QString Shown(const std::string& cp936) { return QString::fromStdString(raf::ShowCp936(cp936)); }

void ShowReadFailure(QWidget* owner, Prompts& prompts, const raf::ReadResult& read) {
  if (read.status == raf::ReadStatus::kLayoutMismatch) {
    prompts.Message(owner, Warning(), QString::fromUtf8(raf::kLayoutMismatchMessage),
                    PromptIcon::kWarning);
    return;
  }
  prompts.Message(owner, Warning(), QString::fromUtf8(raf::kImportErrorMessage),
                  PromptIcon::kWarning);
  // Then the failure in its own words, as the application reports errors.
  prompts.Message(owner, QGuiApplication::applicationDisplayName(),
                  QString::fromStdString(read.detail), PromptIcon::kWarning);
}

QList<FormatChoice> Choices(const raf::Recognition& recognition) {
  QList<FormatChoice> choices;
  for (const raf::FormatCandidate& c : recognition.candidates) {
    FormatChoice choice;
    choice.name = QString::fromUtf8(raf::FormatTitle(c.format));
    choice.reason = QString::fromStdString(c.reason);
    for (const raf::PointRow& row : raf::RowsFromLines(c.lines)) {
      if (choice.preview.size() >= kPreviewRows) break;
      if (raf::TrimText(row.name).empty()) continue;
      choice.preview.append({Shown(row.name), Shown(row.n), Shown(row.e), Shown(row.z)});
    }
    choices.append(choice);
  }
  return choices;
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
  std::string bytes;
  if (raf::ReadResult read = raf::ReadFileBytes(path.toStdString(), bytes);
      read.status != raf::ReadStatus::kRead) {
    ShowReadFailure(owner, prompts, read);
    return result;
  }
  const raf::ExchangeText text = raf::ExchangeTextToCp936(bytes, encoding);
  if (!text.ok()) {
    // Nothing is read, so nothing can be stored.
    prompts.Message(owner, Warning(), QString::fromStdString(raf::ExchangeTextFailureMessage(text)),
                    PromptIcon::kWarning);
    return result;
  }
  const QString utf8 = text.found == raf::TextEncoding::kUtf8 ? QStringLiteral("UTF-8") : QString();
  if (format) {
    const raf::ReadResult read = raf::ReadCoordinateRows(text.cp936, *format, result.rows);
    if (read.status != raf::ReadStatus::kRead) {
      ShowReadFailure(owner, prompts, read);
      return result;
    }
    result.ok = true;
    result.how = encoding == raf::TextEncoding::kRecognise ? utf8 : QString();
    return result;
  }

  const raf::Recognition recognition = raf::RecogniseFormat(text.cp936);
  int taken = 0;
  if (recognition.candidates.empty()) {
    prompts.Message(owner, Warning(),
                    QString::fromUtf8("无法识别文件的格式，请在文件类型中选择格式后再导入！"),
                    PromptIcon::kWarning);
    return result;
  }
  if (!recognition.chosen) {
    taken = prompts.ChooseFormat(
        owner,
        QString::fromUtf8("文件可按以下几种格式读取，读出的坐标各不相同。请选择文件的格式："),
        Choices(recognition));
    if (taken < 0 || taken >= static_cast<int>(recognition.candidates.size())) return result;
  }
  const raf::FormatCandidate& candidate = recognition.candidates[static_cast<size_t>(taken)];
  result.ok = true;
  result.rows = raf::RowsFromLines(candidate.lines);
  result.how = QString::fromUtf8(raf::FormatTitle(candidate.format));
  if (!utf8.isEmpty()) result.how += QStringLiteral(", ") + utf8;
  return result;
}

}  // namespace rafui
