// The journal of actions: its encoding and the damage it refuses, where it
// lives, what it keeps, and a folder that is not writable or full.
#include "platform/action_journal.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/area_action.h"
#include "tests/platform/temp_folder.h"
#include "tests/support/fault_area_file.h"

namespace raf {
namespace {

JournalEntry Sample() {
  JournalEntry e;
  e.sequence = 7;
  e.undoes = 3;
  e.time = 1766577600;
  e.image_size = 2228224;
  e.before = {1, 2};
  e.after = {3, 4};
  e.image_path = "/media/card/CARD.RAF";
  e.words = "job-del ROAD01";
  e.runs = {{256, std::vector<uint8_t>(256, 0xAB)}, {16384, std::vector<uint8_t>(512, 7)}};
  return e;
}

TEST(ActionJournal, EncodingRoundTripsAndRefusesEveryDamage) {
  const std::string bytes = EncodeEntry(Sample());
  JournalEntry back;
  ASSERT_TRUE(DecodeEntry(bytes, back));
  EXPECT_EQ(back.sequence, 7u);
  EXPECT_EQ(back.undoes, 3u);
  EXPECT_EQ(back.time, 1766577600);
  EXPECT_EQ(back.before, (ImageHash{1, 2}));
  EXPECT_EQ(back.after, (ImageHash{3, 4}));
  EXPECT_EQ(back.image_path, "/media/card/CARD.RAF");
  EXPECT_EQ(back.words, "job-del ROAD01");
  ASSERT_EQ(back.runs.size(), 2u);
  EXPECT_EQ(back.runs[1].pos, 16384u);
  EXPECT_EQ(back.runs[1].old_bytes, std::vector<uint8_t>(512, 7));
  EXPECT_FALSE(back.complete);
  JournalEntry complete = Sample();
  complete.complete = true;
  ASSERT_TRUE(DecodeEntry(EncodeEntry(complete), back));
  EXPECT_TRUE(back.complete);

  // Cut short anywhere, or one byte changed in any field or the old bytes:
  // never decoded.
  for (size_t cut : {size_t{0}, size_t{8}, size_t{84}, bytes.size() / 2, bytes.size() - 1}) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    EXPECT_FALSE(DecodeEntry(bytes.substr(0, cut), back));
  }
  for (size_t at : {size_t{0}, size_t{12}, size_t{40}, size_t{80}, size_t{90}, size_t{500},
                    bytes.size() - 5, bytes.size() - 1}) {
    SCOPED_TRACE("byte " + std::to_string(at) + " changed");
    std::string damaged = bytes;
    damaged[at] = static_cast<char>(damaged[at] ^ 0x10);
    EXPECT_FALSE(DecodeEntry(damaged, back));
  }
}

#ifdef _WIN32
TEST(ActionJournal, TheLocalApplicationDataFolderOfTheUser) {
  const wchar_t* old = _wgetenv(L"LOCALAPPDATA");
  const std::wstring keep = old ? old : L"";
  _wputenv_s(L"LOCALAPPDATA", L"C:\\Users\\\x6d4b\x91cf\\AppData\\Local");  // 测量
  EXPECT_EQ(DefaultJournalFolder(),
            "C:\\Users\\\xE6\xB5\x8B\xE9\x87\x8F\\AppData\\Local\\rafdesk\\journal");
  _wputenv_s(L"LOCALAPPDATA", L"");
  EXPECT_EQ(DefaultJournalFolder(), "");
  _wputenv_s(L"LOCALAPPDATA", keep.c_str());
}
#else
TEST(ActionJournal, TheStateFolderOfTheUser) {
  const char* old_state = std::getenv("XDG_STATE_HOME");
  const std::string keep_state = old_state ? old_state : "";
  const std::string keep_home = std::getenv("HOME") ? std::getenv("HOME") : "";
  setenv("HOME", "/home/surveyor", 1);
  setenv("XDG_STATE_HOME", "/var/state", 1);
  EXPECT_EQ(DefaultJournalFolder(), "/var/state/rafdesk/journal");
  setenv("XDG_STATE_HOME", "relative/ignored", 1);
  EXPECT_EQ(DefaultJournalFolder(), "/home/surveyor/.local/state/rafdesk/journal");
  unsetenv("XDG_STATE_HOME");
  EXPECT_EQ(DefaultJournalFolder(), "/home/surveyor/.local/state/rafdesk/journal");
  setenv("HOME", keep_home.c_str(), 1);
  if (old_state) setenv("XDG_STATE_HOME", keep_state.c_str(), 1);
}
#endif

TEST(ActionJournal, KeepsTheNewestFiftyOfACardAndSixtyFourMebibytesInAll) {
  raftest::TempFolder dir;
  ActionJournal journal(dir.File("journal"));
  for (int i = 0; i < 53; ++i) {
    JournalEntry e = Sample();
    e.image_path = dir.File("A.RAF");
    ASSERT_TRUE(journal.Write(e, nullptr));
    journal.Prune(e.image_path);
  }
  std::vector<JournalEntry> kept = journal.Entries(dir.File("A.RAF"));
  ASSERT_EQ(kept.size(), 50u);
  EXPECT_EQ(kept.front().sequence, 4u);
  EXPECT_EQ(kept.back().sequence, 53u);

  // Large entries on another card: the oldest go first, across cards.
  for (int i = 0; i < 36; ++i) {
    JournalEntry e = Sample();
    e.image_path = dir.File("B.RAF");
    e.runs = {{0, std::vector<uint8_t>(2 << 20, static_cast<uint8_t>(i))}};
    ASSERT_TRUE(journal.Write(e, nullptr));
    journal.Prune(e.image_path);
  }
  uint64_t total = 0;
  for (const auto& f : std::filesystem::directory_iterator(journal.folder())) {
    total += std::filesystem::file_size(f.path());
  }
  EXPECT_LE(total, ActionJournal::kKeepBytes);
  const std::vector<JournalEntry> big = journal.Entries(dir.File("B.RAF"));
  ASSERT_FALSE(big.empty());
  EXPECT_EQ(big.back().sequence, 36u);
  EXPECT_TRUE(journal.Entries(dir.File("A.RAF")).empty());  // older than every B entry
}

// An action over an image in memory whose journal cannot be written: refused,
// and the image untouched.
ActionEnd EndOneAction(const std::string& folder, std::shared_ptr<testing::FaultState> state) {
  WriteBackAreaFile layer(std::make_unique<testing::FaultAreaFile>(state));
  const std::vector<uint8_t> big(200000, 0x5A);
  layer.WriteAt(16384, big.data(), big.size());
  CardActions actions("CARD.RAF", {true, folder});
  return actions.End(layer, "import").end;
}

TEST(ActionJournal, AFolderThatCannotBeWrittenOrIsFullRefusesTheAction) {
  raftest::TempFolder dir;
  const std::vector<uint8_t> image(2228224, 0);
  {
    // The folder's place is taken by a file.
    std::ofstream(dir.File("taken")) << "x";
    auto state = std::make_shared<testing::FaultState>(image);
    EXPECT_EQ(EndOneAction(dir.File("taken") + "/journal", state), ActionEnd::kJournalFailed);
    EXPECT_TRUE(state->bytes == image);
    EXPECT_TRUE(state->Writes().empty());
  }
#ifndef _WIN32  // permission bits and a file-size limit are POSIX's
  if (geteuid() != 0) {
    // A folder without write permission (root writes it all the same).
    const std::string locked = dir.File("locked");
    std::filesystem::create_directories(locked + "/journal");
    std::filesystem::permissions(locked + "/journal", std::filesystem::perms::owner_read |
                                                          std::filesystem::perms::owner_exec);
    auto state = std::make_shared<testing::FaultState>(image);
    EXPECT_EQ(EndOneAction(locked + "/journal", state), ActionEnd::kJournalFailed);
    EXPECT_TRUE(state->bytes == image);
    std::filesystem::permissions(locked + "/journal", std::filesystem::perms::owner_all);
  }
  {
    // A full disk: the process may write no file past 64 KiB, so the entry
    // (200 KB of old bytes) cannot be written. In a child, as the limit is
    // the whole process's.
    const pid_t pid = fork();
    if (pid == 0) {
      signal(SIGXFSZ, SIG_IGN);
      const rlimit r{65536, 65536};
      setrlimit(RLIMIT_FSIZE, &r);
      auto state = std::make_shared<testing::FaultState>(image);
      const bool ok = EndOneAction(dir.File("full"), state) == ActionEnd::kJournalFailed &&
                      state->bytes == image && state->Writes().empty() &&
                      std::filesystem::is_empty(dir.File("full"));
      _exit(ok ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
#endif
  {
    auto state = std::make_shared<testing::FaultState>(image);
    EXPECT_EQ(EndOneAction(dir.File("fine"), state), ActionEnd::kDone);
    EXPECT_FALSE(state->bytes == image);
  }
}

}  // namespace
}  // namespace raf
