#include "platform/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <cerrno>
#include <cstring>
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

// A write-protected file is refused and kept, for root too (the mode bits
// are read, not only asked), as cp and editors refuse it.
TEST(AtomicFile, AWriteProtectedFileIsRefusedAndKept) {
  TempFolder dir;
  const std::string path = dir.File("mine.csv");
  WriteWholeFile(path, "old");
  ASSERT_EQ(0, chmod(path.c_str(), 0444));
  const raf::ReplaceResult r = ReplaceFileAtomically(path, "new");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(raf::ReplaceFailure::kWriteProtected, r.failure);
  EXPECT_EQ(path + ": is write-protected; nothing written", r.message);
  EXPECT_EQ("old", ReadWholeFile(path));
  EXPECT_EQ(std::set<std::string>{"mine.csv"}, dir.Names());
  ASSERT_EQ(0, chmod(path.c_str(), 0644));
  EXPECT_TRUE(ReplaceFileAtomically(path, "new").ok);
  EXPECT_EQ("new", ReadWholeFile(path));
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

#ifdef _WIN32
// A target another program holds open without sharing cannot be replaced:
// the save fails with the system's reason, the old file stays, and no
// temporary file is left behind.
TEST(AtomicFile, ATargetHeldOpenFailsWithTheSystemsReason) {
  TempFolder dir;
  const std::string path = dir.File("held.csv");
  WriteWholeFile(path, "old");
  const HANDLE held = CreateFileW(std::filesystem::path(path).c_str(), GENERIC_READ, 0, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, held);
  errno = EEXIST;  // a stale errno must not become the reason
  const raf::ReplaceResult r = ReplaceFileAtomically(path, "new");
  CloseHandle(held);
  EXPECT_FALSE(r.ok);
  const std::string prefix = "cannot put the new file in place: ";
  const size_t at = r.message.find(prefix);
  ASSERT_NE(std::string::npos, at) << r.message;
  const std::string reason = r.message.substr(at + prefix.size());
  EXPECT_FALSE(reason.empty());
  EXPECT_EQ(std::string::npos, reason.find(std::strerror(EEXIST))) << reason;
  EXPECT_EQ("old", ReadWholeFile(path));
  EXPECT_EQ(std::set<std::string>{"held.csv"}, dir.Names());
}
#endif

}  // namespace
