#include "platform/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>

#include "tests/platform/temp_folder.h"

namespace {

using raf::ReplaceFileAtomically;
using raf::ReplaceStep;
using raftest::ReadWholeFile;
using raftest::TempFolder;
using raftest::WriteWholeFile;

TEST(AtomicFile, CreatesANewFileAndLeavesNothingElse) {
  TempFolder dir;
  const std::string path = dir.File("JOB1.BDT");
  raf::ReplaceResult r = ReplaceFileAtomically(path, std::string("A\r\n\0B", 5));
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(std::string("A\r\n\0B", 5), ReadWholeFile(path));
  EXPECT_EQ(std::set<std::string>{"JOB1.BDT"}, dir.Names());
}

TEST(AtomicFile, ReplacesTheOldContentAndKeepsItsMode) {
  TempFolder dir;
  const std::string path = dir.File("out.csv");
  WriteWholeFile(path, "old content that is longer than the new one");
  ASSERT_EQ(0, chmod(path.c_str(), 0640));
  ASSERT_TRUE(ReplaceFileAtomically(path, "new").ok);
  EXPECT_EQ("new", ReadWholeFile(path));
#ifndef _WIN32  // Windows files have no permission bits to keep
  struct stat st;
  ASSERT_EQ(0, stat(path.c_str(), &st));
  EXPECT_EQ(0640u, st.st_mode & 07777);
#endif
  EXPECT_EQ(std::set<std::string>{"out.csv"}, dir.Names());
}

TEST(AtomicFile, EmptyContentGivesAnEmptyFile) {
  TempFolder dir;
  const std::string path = dir.File("empty.dat");
  WriteWholeFile(path, "something");
  ASSERT_TRUE(ReplaceFileAtomically(path, "").ok);
  EXPECT_EQ("", ReadWholeFile(path));
}

// Whatever step fails, the old file keeps its bytes and no temporary file
// stays behind.
TEST(AtomicFile, AFailedStepKeepsTheOldFile) {
  const ReplaceStep kSteps[] = {ReplaceStep::kCreate, ReplaceStep::kWrite, ReplaceStep::kSync,
                                ReplaceStep::kRename};
  for (ReplaceStep step : kSteps) {
    SCOPED_TRACE(static_cast<int>(step));
    TempFolder dir;
    const std::string path = dir.File("JOB1.pts");
    WriteWholeFile(path, "old bytes");
    raf::ReplaceResult r = ReplaceFileAtomically(path, std::string(100000, 'x'), step);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(std::string::npos, r.message.find(path)) << r.message;
    EXPECT_EQ("old bytes", ReadWholeFile(path));
    EXPECT_EQ(std::set<std::string>{"JOB1.pts"}, dir.Names());
  }
}

TEST(AtomicFile, AFailedStepCreatesNoFile) {
  TempFolder dir;
  const std::string path = dir.File("new.dat");
  EXPECT_FALSE(ReplaceFileAtomically(path, "abc", ReplaceStep::kWrite).ok);
  EXPECT_TRUE(dir.Names().empty());
}

TEST(AtomicFile, MissingFolderFails) {
  TempFolder dir;
  const std::string path = dir.File("no-such-folder/out.bdt");
  raf::ReplaceResult r = ReplaceFileAtomically(path, "abc");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(std::string::npos, r.message.find("no-such-folder")) << r.message;
  EXPECT_TRUE(dir.Names().empty());
}

TEST(AtomicFile, TargetThatIsAFolderIsRefused) {
  TempFolder dir;
  const std::string path = dir.File("folder");
  std::filesystem::create_directory(path);
  WriteWholeFile(dir.File("folder/inside"), "kept");
  raf::ReplaceResult r = ReplaceFileAtomically(path, "abc");
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(std::filesystem::is_directory(path));
  EXPECT_EQ("kept", ReadWholeFile(dir.File("folder/inside")));
  EXPECT_EQ(std::set<std::string>{"folder"}, dir.Names());
}

TEST(AtomicFile, RelativePathInTheWorkingFolder) {
  TempFolder dir;
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  raf::ReplaceResult r = ReplaceFileAtomically("plain.csv", "1,2\r\n");
  std::filesystem::current_path(before);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ("1,2\r\n", ReadWholeFile(dir.File("plain.csv")));
  EXPECT_EQ(std::set<std::string>{"plain.csv"}, dir.Names());
}

}  // namespace
