// Where the open and save dialogs start: the last file's folder, else the
// card's folder or the documents folder, never the program's own.
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "ui/dialogs/dialog_folders.h"

using rafui::CardDialogFolder;
using rafui::CoordinateDialogFolder;
using rafui::DocumentsFolder;
using rafui::FolderOf;

class DialogFoldersTest : public QObject {
  Q_OBJECT
 private slots:
  // Every case runs in a home of its own, with no folder settings of the
  // user's, so that the documents folder is <home>/Documents.
  void init() {
    home_ = std::make_unique<QTemporaryDir>();
    QVERIFY(home_->isValid());
    qputenv("HOME", QFile::encodeName(home_->path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home_->filePath(QStringLiteral(".config"))));
    qunsetenv("XDG_DOCUMENTS_DIR");
    rafui::ForgetCoordinateFile();
  }

  void DocumentsFolderOrHome() {
#ifdef Q_OS_WIN
    QSKIP("Unix paths and $HOME; Windows has drive letters and its Documents folder");
#endif
    // Never made: the home folder, not wherever the program was started.
    QCOMPARE(DocumentsFolder(), home_->path());
    QVERIFY(QDir(home_->path()).mkdir(QStringLiteral("Documents")));
    QCOMPARE(DocumentsFolder(), home_->filePath(QStringLiteral("Documents")));
  }

  void FolderOfAPath() {
#ifdef Q_OS_WIN
    QSKIP("Unix paths and $HOME; Windows has drive letters and its Documents folder");
#endif
    QCOMPARE(FolderOf(QString()), QString());
    QCOMPARE(FolderOf(QStringLiteral("/media/CARD/RAF/JOB.RAF")), QStringLiteral("/media/CARD/RAF"));
    // A name alone is in the working folder.
    QCOMPARE(FolderOf(QStringLiteral("JOB.RAF")), QDir::currentPath());
  }

  void CardDialogPrefersTheLastFileThenTheCard() {
#ifdef Q_OS_WIN
    QSKIP("Unix paths and $HOME; Windows has drive letters and its Documents folder");
#endif
    struct Case {
      const char* last;
      const char* card;
      QString folder;
    };
    const Case kCases[] = {
        {"/media/A/RAF/X.RAF", "/media/B/RAF", QStringLiteral("/media/A/RAF")},
        {"", "/media/B/RAF", QStringLiteral("/media/B/RAF")},
        {"", "", home_->path()},
    };
    for (const Case& c : kCases) {
      QCOMPARE(CardDialogFolder(QString::fromUtf8(c.last), QString::fromUtf8(c.card)), c.folder);
    }
  }

  void CoordinateDialogsRememberTheLastFile() {
#ifdef Q_OS_WIN
    QSKIP("Unix paths and $HOME; Windows has drive letters and its Documents folder");
#endif
    QCOMPARE(CoordinateDialogFolder(), home_->path());
    QVERIFY(CoordinateDialogFolder() != QCoreApplication::applicationDirPath());
    rafui::RememberCoordinateFile(QStringLiteral("/srv/survey/road.dat"));
    QCOMPARE(CoordinateDialogFolder(), QStringLiteral("/srv/survey"));
    rafui::RememberCoordinateFile(QString());  // a cancelled dialog
    QCOMPARE(CoordinateDialogFolder(), QStringLiteral("/srv/survey"));
    rafui::ForgetCoordinateFile();
    QCOMPARE(CoordinateDialogFolder(), home_->path());
  }

 private:
  std::unique_ptr<QTemporaryDir> home_;
};

QTEST_MAIN(DialogFoldersTest)
#include "dialog_folders_test.moc"
