// The real dialogs behind the Prompts seam for the format and encoding
// choices: the format chooser opens with nothing picked and 确定 disabled,
// shows every reading side by side with its rows and plot, and answers the
// reading the user picked (or -1); the file dialog hands back the encoding
// chosen.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>

#include "tests/support/plot_access.h"
#include "ui/dialogs/format_choice_dialog.h"
#include "ui/dialogs/qt_prompts.h"
#include "ui/plot/point_plot.h"

using namespace rafui;

class FormatChoiceDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  void NothingPickedUntilTheUserPicks();
  void APickEnablesOk_data();
  void APickEnablesOk();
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

namespace {

// A list of points without a head line: PTS reads it E first, CSV N first.
const QList<FormatChoice> kTie = {
    {"PTS", "E first", {{"B1", "512090.510", "3452259.066", "6.906"}, {"B2", "512100", "3452270", "7"}}},
    {"CSV", "N first", {{"B1", "3452259.066", "512090.510", "6.906"}, {"B2", "3452270", "512100", "7"}}}};

// Opens the real chooser; `act` runs on it once it is up.
int Choose(const QList<FormatChoice>& choices, const std::function<void(FormatChoiceDialog*)>& act) {
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<FormatChoiceDialog*>(QApplication::activeModalWidget());
    QVERIFY(dialog);
    act(dialog);
    // Whatever act left open is closed, so that a failed check never hangs.
    if (dialog->isVisible()) dialog->reject();
  });
  QtPrompts prompts;
  return prompts.ChooseFormat(nullptr, QString::fromUtf8("请选择文件的格式："), choices);
}

QPushButton* Ok(QDialog* dialog) {
  return dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
}

}  // namespace

// A tie is the user's to decide: nothing is picked, 确定 is disabled and
// neither a click on it nor Enter accepts; every reading is shown side by
// side, its rows and its plot.
void FormatChoiceDialogsTest::NothingPickedUntilTheUserPicks() {
  QList<FormatChoice> three = kTie;
  three.append({"CASS5.X", "", {{"B1", "1", "2", "3"}}});
  for (const QList<FormatChoice>& choices : {kTie, three}) {
    bool checked = false;
    const int picked = Choose(choices, [&](FormatChoiceDialog* dialog) {
      QVERIFY(QTest::qWaitForWindowExposed(dialog));
      QCOMPARE(dialog->Picked(), -1);
      for (int i = 0; i < choices.size(); ++i) {
        auto* choice = dialog->findChild<QRadioButton*>(QStringLiteral("Choice%1").arg(i));
        QVERIFY(choice);
        QVERIFY(!choice->isChecked());
        QCOMPARE(choice->text(), choices[i].name);
      }
      QVERIFY(!Ok(dialog)->isEnabled());
      Ok(dialog)->click();
      QTest::keyClick(dialog, Qt::Key_Return);
      QVERIFY(dialog->isVisible());
      // Side by side: each reading right of the one before, at the same height.
      for (int i = 0; i < choices.size(); ++i) {
        auto* frame = dialog->findChild<QFrame*>(QStringLiteral("Reading%1").arg(i));
        auto* rows = dialog->findChild<QTableView*>(QStringLiteral("Rows%1").arg(i));
        auto* plot = dialog->findChild<PointPlot*>(QStringLiteral("Plot%1").arg(i));
        QVERIFY(frame && rows && plot);
        QCOMPARE(rows->model()->rowCount(), choices[i].rows.size());
        QCOMPARE(rows->model()->index(0, 1).data().toString(), choices[i].rows[0][1]);
        QCOMPARE(PlotAccess::Points(*plot).size(), static_cast<size_t>(choices[i].rows.size()));
        QVERIFY(plot->isVisible() && plot->width() > 200 && plot->height() > 200);
        if (i > 0) {
          auto* before = dialog->findChild<QFrame*>(QStringLiteral("Reading%1").arg(i - 1));
          QVERIFY(frame->x() >= before->x() + before->width());
          QCOMPARE(frame->y(), before->y());
        }
      }
      // Each plot draws its own reading: the two differ by N and E swapped.
      const raf::PlotPoint& pts = PlotAccess::Points(*dialog->findChild<PointPlot*>("Plot0"))[0];
      const raf::PlotPoint& csv = PlotAccess::Points(*dialog->findChild<PointPlot*>("Plot1"))[0];
      QCOMPARE(pts.e, csv.n);
      QCOMPARE(pts.n, csv.e);
      checked = true;
    });
    QCOMPARE(picked, -1);
    QVERIFY(checked);
  }
}

// A pick by its button, or by a click into its rows or its plot, enables
// 确定, which answers that reading; 取消 answers -1 whatever was picked.
void FormatChoiceDialogsTest::APickEnablesOk_data() {
  QTest::addColumn<QString>("where");
  QTest::addColumn<int>("reading");
  QTest::addColumn<bool>("accept");
  QTest::newRow("its button") << "Choice" << 1 << true;
  QTest::newRow("its rows") << "Rows" << 0 << true;
  QTest::newRow("its plot") << "Plot" << 1 << true;
  QTest::newRow("picked, then cancelled") << "Choice" << 0 << false;
}

void FormatChoiceDialogsTest::APickEnablesOk() {
  QFETCH(QString, where);
  QFETCH(int, reading);
  QFETCH(bool, accept);
  const int answer = Choose(kTie, [&](FormatChoiceDialog* dialog) {
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QWidget* target = dialog->findChild<QWidget*>(where + QString::number(reading));
    QVERIFY(target);
    if (auto* view = qobject_cast<QAbstractItemView*>(target)) target = view->viewport();
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(dialog->Picked(), reading);
    QVERIFY(Ok(dialog)->isEnabled());
    // One pick at a time: picking the other moves it.
    dialog->Pick(1 - reading);
    QCOMPARE(dialog->Picked(), 1 - reading);
    dialog->Pick(reading);
    if (accept) {
      Ok(dialog)->click();
    } else {
      dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    }
  });
  QCOMPARE(answer, accept ? reading : -1);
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
