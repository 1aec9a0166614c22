// rafdesk, the desktop application: builds the main window, runs its
// start-up (the card scan and the record-area selection, before the window
// is first shown) and the message loop until the main window closes.
//
//   rafdesk [IMAGE]   IMAGE is taken as if chosen in the open dialog.
#include <QApplication>
#include <QMessageBox>
#include <exception>

#include "ui/actions/append_record_checked.h"
#include "ui/windows/main_window.h"
#include "ui/dialogs/qt_prompts.h"
#include "ui/app/application.h"
#include "ui/app/qt_translation.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  rafui::SetUpApplication();
  if (rafui::InstallQtChinese(app).isEmpty()) {
    // The program still works; only Qt's own buttons and dialogs speak English.
    qWarning("rafdesk: qtbase_zh_CN.qm not found in %s",
             qPrintable(rafui::QtTranslationFolders().join(QStringLiteral(", "))));
  }
  try {
    rafui::QtPrompts prompts;
    rafui::TForm1 window(prompts);
    const QStringList arguments = QApplication::arguments();
    window.FormCreate({}, arguments.size() > 1 ? arguments[1] : QString());
    window.show();
    return QApplication::exec();
  } catch (const std::exception& error) {
    // The toolkit's standard error box; the program then ends with 0.
    QMessageBox::critical(nullptr, QApplication::applicationDisplayName(),
                          QString::fromLocal8Bit(error.what()));
  } catch (...) {
    QMessageBox::critical(nullptr, QApplication::applicationDisplayName(),
                          QString::fromUtf8(rafui::kUnknownFailureNotice));
  }
  return 0;
}
