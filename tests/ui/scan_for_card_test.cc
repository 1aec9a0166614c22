// ScanForCard: the card directory and the file name that the instrument's
// KOLVAN.CFG presets in the open dialog, over a fake mount table and /sys.
#include <QTest>
#include <filesystem>
#include <string>

#include "tests/platform/temp_folder.h"
#include "ui/app/scan_for_card.h"

namespace {

namespace fs = std::filesystem;
using raftest::TempFolder;
using raftest::WriteWholeFile;

// 22 bytes of a configuration file: 2, "vilpen", the 8-byte name, "RAF", 4 more.
std::string Config(const std::string& name8, char first = 2, const char* magic = "vilpen",
                   const char* extension = "RAF") {
  std::string head(1, first);
  head += magic;
  head += name8;
  head += extension;
  head += std::string(4, '\x55');
  return head;
}

}  // namespace

class ScanForCardTest : public QObject {
  Q_OBJECT
 private slots:
  void ConfiguredName() {
    struct Case {
      const char* what;
      std::string head;
      std::string name;
    };
    const Case kCases[] = {
        {"blanks", Config("P1      "), "P1.RAF"},
        {"zeros", Config(std::string("P1\0\0\0\0\0\0", 8)), "P1.RAF"},
        {"leading blank", Config(" JOB7   "), "JOB7.RAF"},
        {"eight characters", Config("ABCDEFGH"), "ABCDEFGH.RAF"},
        {"control bytes", Config("\tAB\x01    "), "AB.RAF"},
        {"code page 936", Config("\xBF\xD8\xD6\xC6    "), "控制.RAF"},
        {"byte 0 is 1", Config("P1      ", 1), ""},
        {"magic in capitals", Config("P1      ", 2, "Vilpen"), ""},
        {"extension in small letters", Config("P1      ", 2, "vilpen", "raf"), ""},
        {"short file", Config("P1      ").substr(0, 21), ""},
        {"longer file", Config("P1      ") + "anything after", "P1.RAF"},
        // Safe form: a name that could lead out of the card directory.
        {"slash", Config("../X    "), ""},
        {"backslash", Config("A\\B     "), ""},
        {"drive colon", Config("C:X     "), ""},
        {"two points", Config("A..B    "), ""},
        {"not code page 936", Config("\xFF\xFF      "), ""},
    };
    for (const Case& c : kCases) {
      QVERIFY2(rafui::ConfiguredAreaName(c.head) == c.name, c.what);
    }
  }

  void PresetOfACardDirectory() {
    struct Case {
      const char* what;
      bool config_on_card;
      bool config_in_working_folder;  // a different one, naming W1
      bool p1_on_card;
      bool w1_in_working_folder;
      const char* file_name;  // in the card directory; empty: none
    };
    const Case kCases[] = {
        {"config and file on the card", true, false, true, false, "P1.RAF"},
        {"file missing", true, false, false, false, ""},
        {"no config", false, false, true, false, ""},
        // The working folder is searched first; the preset is on the card
        // wherever the file was found.
        {"config in the working folder wins", true, true, true, true, "W1.RAF"},
        {"named file only in the working folder", false, true, false, true, "W1.RAF"},
    };
    for (const Case& c : kCases) {
      TempFolder dir;
      const fs::path card = dir.path() / "RAF";
      const fs::path work = dir.path() / "work";
      fs::create_directories(card);
      fs::create_directories(work);
      if (c.config_on_card) WriteWholeFile((card / "KOLVAN.CFG").string(), Config("P1      "));
      if (c.config_in_working_folder) {
        WriteWholeFile((work / "KOLVAN.CFG").string(), Config("W1      "));
      }
      if (c.p1_on_card) WriteWholeFile((card / "P1.RAF").string(), "x");
      if (c.w1_in_working_folder) WriteWholeFile((work / "W1.RAF").string(), "x");
      const rafui::OpenPreset preset = rafui::PresetForCard(card.string(), work.string());
      QVERIFY2(preset.directory == card.string(), c.what);
      const std::string expected =
          *c.file_name ? (card / c.file_name).string() : std::string();
      QVERIFY2(preset.file_name == expected, c.what);
    }
  }

  // Two removable media with RAF directories: the one whose mount point comes
  // first is taken, even without a configuration file while the other has one.
  void FirstCardIsTaken() {
#ifdef Q_OS_WIN
    QSKIP("Windows finds the card by drive letter (removable_media_test), not by mount table");
#endif
    TempFolder dir;
    const fs::path sys = dir.path() / "sys";
    for (const char* disk : {"sdb", "sdc"}) {
      fs::create_directories(sys / "block" / disk / (std::string(disk) + "1"));
      WriteWholeFile((sys / "block" / disk / "removable").string(), "1\n");
      WriteWholeFile((sys / "block" / disk / (std::string(disk) + "1") / "partition").string(), "1");
    }
    const fs::path first = dir.path() / "media/A";
    const fs::path second = dir.path() / "media/B";
    fs::create_directories(first / "RAF");
    fs::create_directories(second / "RAF");
    WriteWholeFile((second / "RAF/KOLVAN.CFG").string(), Config("P1      "));
    WriteWholeFile((second / "RAF/P1.RAF").string(), "x");
    const std::string table = dir.File("mounts");
    WriteWholeFile(table, "/dev/sdc1 " + second.string() + " vfat rw 0 0\n/dev/sdb1 " +
                              first.string() + " vfat rw 0 0\n");
    const fs::path work = dir.path() / "work";
    fs::create_directories(work);
    const rafui::OpenPreset preset =
        rafui::ScanForCard(raf::MediaRoots{table, sys.string()}, work.string());
    QCOMPARE(QString::fromStdString(preset.directory),
             QString::fromStdString((first / "RAF").string()));
    QCOMPARE(QString::fromStdString(preset.file_name), QString());

    const rafui::OpenPreset none =
        rafui::ScanForCard(raf::MediaRoots{dir.File("no-table"), sys.string()}, work.string());
    QVERIFY(none.directory.empty() && none.file_name.empty());
  }
};

QTEST_MAIN(ScanForCardTest)
#include "scan_for_card_test.moc"
