// The real dialogs behind the Prompts seam for the format and encoding
// choices: the format list answers the row picked (or -1), its preview
// follows the row, and the file dialog hands back the encoding chosen.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "ui/dialogs/qt_prompts.h"

using namespace rafui;

// Answers QtPrompts' real modal dialogs without a user. A test queues a zero-delay timer first and
// then makes the prompt call, which blocks in its own event loop; that loop runs the queued
// callback. The callback finds the dialog as the active modal widget, reads or changes its
// children and closes it, so that the call returns. What it saw comes back through locals captured
// by reference, compared once the call is over.
class FormatChoiceDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  void FormatListAnswersThePick();
  void FileDialogHandsBackTheEncoding();
  void AQuestionIsWideEnoughForItsLines();
};

// A question's lines each fit on one line of the box: the text is as wide
// as its longest line, so no short tail wraps alone.
void FormatChoiceDialogsTest::AQuestionIsWideEnoughForItsLines() {
  const QString text = QString::fromUtf8(
      "格式化将删除全站记录区内全部数据。\r\n\r\n你确定要执行此操作吗？"
      "\r\n\r\n格式化只改写记录区的表格，格式化后仍可用“撤销”找回全部数据。");
  QtPrompts prompts;
  int label_width = 0, widest = 0;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    QVERIFY(box);
    // The object name Qt itself gives the text label inside a QMessageBox.
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    QVERIFY(label);
    label_width = label->width();
    // The text splits into five pieces, two of them empty with a width of 0, so the widest is one
    // of the three sentences.
    for (const QString& line : text.split(QStringLiteral("\r\n"))) {
      widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
    }
    box->button(QMessageBox::No)->click();
  });
  QVERIFY(!prompts.Ask(nullptr, QString::fromUtf8("警告"), text, PromptIcon::kWarning));
  // Guards the next check: had nothing been measured, 0 >= 0 would pass.
  QVERIFY(widest > 0);
  QVERIFY2(label_width >= widest, qPrintable(QStringLiteral("%1 < %2").arg(label_width).arg(widest)));
}

void FormatChoiceDialogsTest::FormatListAnswersThePick() {
  const QList<FormatChoice> choices = {
      {"PTS", "name,E,N", {{"P1", "2", "1", "3"}}},
      {"CSV", "name,N,E", {{"P1", "1", "2", "3"}, {"P2", "4", "5", "6"}}}};
  QtPrompts prompts;
  // Row 1 is picked in both rounds, so Cancel has to give -1 although a row is selected.
  for (const bool accept : {true, false}) {
    QStringList first_cells;
    int rows = -1;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      QVERIFY(dialog);
      auto* list = dialog->findChild<QListWidget*>();
      auto* table = dialog->findChild<QTableWidget*>();
      QVERIFY(list && table);
      // PTS has one sample row and CSV two, so a count of 2 and a second cell of "1" instead of
      // "2" show that the preview moved to row 1.
      list->setCurrentRow(1);
      rows = table->rowCount();
      first_cells = {table->item(0, 0)->text(), table->item(0, 1)->text()};
      auto* buttons = dialog->findChild<QDialogButtonBox*>();
      buttons->button(accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
    });
    QCOMPARE(prompts.ChooseFormat(nullptr, "which?", choices), accept ? 1 : -1);
    QCOMPARE(rows, 2);
    QCOMPARE(first_cells, (QStringList{"P1", "1"}));
  }
}

void FormatChoiceDialogsTest::FileDialogHandsBackTheEncoding() {
  QTemporaryDir dir;
  const QString path = dir.filePath("in.csv");
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.close();
  FileDialogSpec spec;
  spec.filter = "CSV(*.CSV)|*.CSV";
  spec.directory = dir.path();
  spec.encodings = {"cp936", "recognise", "UTF-8"};
  // Goes in as the entry first shown and comes out as the one chosen, here 0 and then 2; it has to
  // outlive the call, as the spec holds only its address.
  int encoding = 0;
  spec.encoding_index = &encoding;
  QtPrompts prompts;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    QVERIFY(dialog);
    auto* combo = dialog->findChild<QComboBox*>("encoding");
    QVERIFY(combo);
    QCOMPARE(combo->currentIndex(), 0);
    combo->setCurrentIndex(2);
    dialog->selectFile(path);
    // QFileDialog::accept is protected, so it is invoked by name as a slot.
    QMetaObject::invokeMethod(dialog, "accept");
  });
  int filter = 1;
  QCOMPARE(prompts.OpenFile(nullptr, spec, filter), path);
  QCOMPARE(encoding, 2);
}

QTEST_MAIN(FormatChoiceDialogsTest)
#include "format_choice_dialogs_test.moc"
