#include "platform/same_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/path_text.h"
#include "tests/platform/temp_folder.h"

namespace {

using raf::SameFile;
using raftest::TempFolder;
using raftest::WriteWholeFile;
namespace fs = std::filesystem;

TEST(SameFile, OneFileByEveryPathThatReachesIt) {
  TempFolder dir;
  fs::create_directory(dir.path() / "sub");
  const std::string card = dir.File("CARD.RAF");
  WriteWholeFile(card, "card");
  WriteWholeFile(dir.File("other.bdt"), "other");
  struct Case {
    const char* what;
    std::string path;
    bool same;
  };
  const Case kCases[] = {
      {"itself", card, true},
      {"through . and ..", raf::Utf8Of(dir.path() / "sub" / ".." / "." / "CARD.RAF"), true},
      {"another file", dir.File("other.bdt"), false},
      {"a name that names nothing", dir.File("new.bdt"), false},
      {"the folder", raf::Utf8Of(dir.path()), false},
      {"empty", "", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.same, SameFile(card, c.path));
    EXPECT_EQ(c.same, SameFile(c.path, card));
  }
}

TEST(SameFile, NamesInCodePage936Folders) {
  TempFolder dir;
  const fs::path folder = dir.path() / fs::path(u8"测量");
  fs::create_directory(folder);
  std::ofstream(folder / "P1.RAF") << "card";
  const std::string card = raf::Utf8Of(folder / "P1.RAF");
  EXPECT_TRUE(SameFile(card, raf::Utf8Of(folder / "." / "P1.RAF")));
}

// Letter case is the file system's to decide: on a file system that ignores
// it (Windows, FAT) another case reaches the card; on one that keeps it the
// other name is another file.
TEST(SameFile, LetterCaseAsTheFileSystemDecides) {
  TempFolder dir;
  const std::string card = dir.File("CARD.RAF");
  WriteWholeFile(card, "card");
  const bool ignores_case = fs::exists(dir.path() / "card.raf");
#ifdef _WIN32
  EXPECT_TRUE(ignores_case);
#endif
  if (ignores_case) {
    EXPECT_TRUE(SameFile(card, dir.File("card.raf")));
    EXPECT_TRUE(SameFile(card, dir.File("Card.Raf")));
  } else {
    EXPECT_FALSE(SameFile(card, dir.File("card.raf")));
    WriteWholeFile(dir.File("card.raf"), "a copy");
    EXPECT_FALSE(SameFile(card, dir.File("card.raf")));
  }
}

#ifndef _WIN32
TEST(SameFile, LinksReachTheFileTheyNameAndCopiesDoNot) {
  TempFolder dir;
  const std::string card = dir.File("CARD.RAF");
  WriteWholeFile(card, "card");
  fs::create_symlink(card, dir.path() / "link.bdt");
  fs::create_hard_link(card, dir.path() / "hard.bdt");
  fs::copy_file(card, dir.path() / "copy.bdt");
  EXPECT_TRUE(SameFile(card, dir.File("link.bdt")));
  EXPECT_TRUE(SameFile(card, dir.File("hard.bdt")));
  EXPECT_FALSE(SameFile(card, dir.File("copy.bdt")));
  fs::create_symlink(dir.path() / "gone", dir.path() / "dangling.bdt");
  EXPECT_FALSE(SameFile(card, dir.File("dangling.bdt")));
}
#endif

}  // namespace
