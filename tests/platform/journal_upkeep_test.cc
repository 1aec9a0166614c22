// The look over of the whole journal folder and the move of the flat
// layout's entries, against the other programs that share the card: a
// card in use keeps its journal, an interrupted action keeps what its roll
// back needs, and a reader moves its card's flat entries once it can.
#include "platform/action_journal.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "platform/device_area_file.h"
#include "platform/session_ports.h"
#include "session/card_session.h"
#include "tests/platform/temp_folder.h"
#include "tests/session/sample_entry.h"

namespace raf {
namespace {

namespace fs = std::filesystem;
using raftest::SampleEntry;

// Sets the write time of a file or folder to days ago (a folder's time
// cannot be set through the standard library on Windows).
void WrittenDaysAgo(const std::string& path, int days) {
#ifdef _WIN32
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  ULARGE_INTEGER t;
  t.LowPart = now.dwLowDateTime;
  t.HighPart = now.dwHighDateTime;
  t.QuadPart -= static_cast<uint64_t>(days) * 24 * 3600 * 10000000ull;
  FILETIME then = {t.LowPart, t.HighPart};
  const HANDLE h = CreateFileW(fs::path(path).c_str(), FILE_WRITE_ATTRIBUTES,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE) << path;
  EXPECT_TRUE(SetFileTime(h, nullptr, nullptr, &then));
  CloseHandle(h);
#else
  fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(24 * days));
#endif
}

int PastTheAge() { return static_cast<int>(ActionJournal::kCardAgeSeconds / 86400) + 1; }

// A journal folder in a temporary folder, with real card files beside it.
class Upkeep : public ::testing::Test {
 protected:
  Upkeep() : root_(dir_.File("journal")), journal_(root_) {}

  // A card file (its bytes do not matter to the lock) and its path as the
  // journal names it.
  std::string Card(const std::string& name) {
    const std::string path = dir_.File(name);
    if (!fs::exists(path)) std::ofstream(path, std::ios::binary) << std::string(4096, '\0');
    return journal_.CardPath(path);
  }

  // Writes the card's entry of that sequence with that mark; its file.
  std::string Entry(const std::string& card, uint64_t sequence, EntryMark mark) {
    JournalEntry e = SampleEntry();
    e.sequence = sequence;
    e.image_path = card;
    std::string why;
    EXPECT_TRUE(journal_.Write(e, &why)) << why;
    if (mark != EntryMark::kPending) {
      EXPECT_TRUE(journal_.Mark(e, mark));
    }
    return e.file;
  }

  // The look over, as a change of own makes it (own's lock is the
  // change's): the stamp set back first, so that it is due.
  void LookOver(const std::string& own) {
    if (fs::exists(root_ + "/" + ActionJournal::kSweptName)) {
      WrittenDaysAgo(root_ + "/" + ActionJournal::kSweptName, 2);
    }
    (void)journal_.List(own);
    journal_.SweepTemporaries();
  }

  raftest::TempFolder dir_;
  std::string root_;
  ActionJournal journal_;
};

std::string FolderOfEntry(const std::string& file) { return fs::path(file).parent_path().string(); }

#ifndef _WIN32
// A file of this size in the card's folder that costs no disk: the cap's
// bytes.
void Pad(const std::string& folder, uint64_t bytes) {
  std::ofstream(folder + "/pad") << "x";
  fs::resize_file(folder + "/pad", bytes);
}

// Another program holding the card's lock: a child that takes it on a
// handle of its own and keeps it until told.
class ChildHolder {
 public:
  ChildHolder(const std::string& card, bool exclusive) {
    int ready[2], done[2];
    if (pipe(ready) != 0 || pipe(done) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      close(done[1]);
      const int fd = open(card.c_str(), O_RDWR);
      const bool got = fd >= 0 && flock(fd, exclusive ? LOCK_EX : LOCK_SH) == 0;
      char c = got ? 'y' : 'n';
      if (write(ready[1], &c, 1) != 1) _exit(2);
      (void)read(done[0], &c, 1);
      _exit(0);
    }
    close(ready[1]);
    close(done[0]);
    done_ = done[1];
    char c = 'n';
    held_ = read(ready[0], &c, 1) == 1 && c == 'y';
    close(ready[0]);
  }
  ~ChildHolder() {
    if (done_ >= 0) close(done_);  // the child's read ends: it exits
    int status = 0;
    if (pid_ > 0) waitpid(pid_, &status, 0);
  }
  bool held() const { return held_; }

 private:
  pid_t pid_ = -1;
  int done_ = -1;
  bool held_ = false;
};
#endif

// Who holds another card's lock while the look over comes: that card's
// folder stays, whether its age or the cap would take it, and goes at the
// next look over once the lock is let go.
TEST_F(Upkeep, ACardWhoseLockIsHeldKeepsItsFolder) {
  enum class Holder { kSession, kReader, kChild };
  enum class Reason { kAge, kCap };
  const struct {
    const char* name;
    Holder holder;
    Reason reason;
  } kCases[] = {
      {"another session's change, the age", Holder::kSession, Reason::kAge},
      {"another session's read, the age", Holder::kReader, Reason::kAge},
#ifndef _WIN32
      {"another program's change, the age", Holder::kChild, Reason::kAge},
      {"another session's change, the cap", Holder::kSession, Reason::kCap},
      {"another program's change, the cap", Holder::kChild, Reason::kCap},
#endif
  };
  const std::string own = Card("OWN.RAF");
  Entry(own, 1, EntryMark::kComplete);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string other = Card("OTHER.RAF");
    const std::string folder = FolderOfEntry(Entry(other, 1, EntryMark::kComplete));
    Entry(other, 2, EntryMark::kComplete);
#ifndef _WIN32
    if (c.reason == Reason::kCap) Pad(folder, ActionJournal::kFolderCapBytes + 1);
#endif
    WrittenDaysAgo(folder, c.reason == Reason::kAge ? PastTheAge() : 3);
    {
      CardOpening session;
#ifndef _WIN32
      std::optional<ChildHolder> child;
      if (c.holder == Holder::kChild) {
        child.emplace(other, true);
        ASSERT_TRUE(child->held());
      }
#endif
      if (c.holder != Holder::kChild) {
        session = OpenCardFile(other, true);
        ASSERT_NE(session.file, nullptr) << session.why;
        ASSERT_EQ(session.file->Lock(
                      c.holder == Holder::kReader ? LockMode::kShared : LockMode::kExclusive, 0),
                  LockResult::kHeld);
      }
      LookOver(own);
      EXPECT_TRUE(
          fs::exists(folder + "/" + fs::path(folder).filename().string() + "-000000000002.rafj"));
    }
    LookOver(own);
    EXPECT_FALSE(fs::exists(folder));
  }
}

// A card whose file is not there (a card out of its reader) has no lock
// anyone could hold: its old folder goes. One in whose folder a writer is
// at work (its temporary file locked) stays, whatever card it is of.
TEST_F(Upkeep, ACardNotThereLosesItsOldFolderAndOneBeingWrittenKeepsIt) {
  const std::string own = Card("OWN.RAF");
  Entry(own, 1, EntryMark::kComplete);
  const std::string gone = Card("GONE.RAF");
  const std::string gone_folder = FolderOfEntry(Entry(gone, 1, EntryMark::kComplete));
  fs::remove(gone);
  WrittenDaysAgo(gone_folder, PastTheAge());
  LookOver(own);
  EXPECT_FALSE(fs::exists(gone_folder));

#ifndef _WIN32
  const std::string written = Card("WRITTEN.RAF");
  const std::string folder = FolderOfEntry(Entry(written, 1, EntryMark::kComplete));
  const std::string key = fs::path(folder).filename().string();
  const std::string temporary = folder + "/." + key + "-000000000002.rafj.9.0.1c.0.tmp";
  std::ofstream(temporary) << "x";
  const int writer = open(temporary.c_str(), O_WRONLY);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(0, flock(writer, LOCK_EX));
  WrittenDaysAgo(folder, PastTheAge());
  LookOver(own);
  EXPECT_TRUE(fs::exists(folder + "/" + key + "-000000000001.rafj"));
  close(writer);
  WrittenDaysAgo(folder, PastTheAge());
  LookOver(own);
  EXPECT_FALSE(fs::exists(folder));
#endif
}

// An interrupted action (its entry never marked) still needs its roll
// back: the age drops the card's marked entries before it, and keeps it
// and every entry after it, in the card's folder and in the flat layout.
TEST_F(Upkeep, AnInterruptedEntryAndEveryEntryAfterItOutliveTheAge) {
  const std::string own = Card("OWN.RAF");
  Entry(own, 1, EntryMark::kComplete);
  const std::string card = Card("CUT.RAF");
  const struct {
    uint64_t sequence;
    EntryMark mark;
    bool stays;
  } kEntries[] = {
      {1, EntryMark::kComplete, false}, {2, EntryMark::kClosed, false},
      {3, EntryMark::kPending, true},   {4, EntryMark::kComplete, true},
      {5, EntryMark::kPending, true},
  };
  for (const bool flat : {false, true}) {
    SCOPED_TRACE(flat ? "entries of the flat layout" : "the card's folder");
    std::vector<std::string> files;
    for (const auto& e : kEntries) files.push_back(Entry(card, e.sequence, e.mark));
    const std::string folder = FolderOfEntry(files[0]);
    if (flat) {
      for (std::string& f : files) {
        const std::string moved = root_ + "/" + fs::path(f).filename().string();
        fs::rename(f, moved);
        WrittenDaysAgo(moved, PastTheAge());
        f = moved;
      }
      fs::remove(folder);
      // The folder as an upgrade finds it: never yet free of the flat layout.
      fs::remove(root_ + "/" + ActionJournal::kPerCardName);
    } else {
      WrittenDaysAgo(folder, PastTheAge());
    }
    LookOver(own);
    for (size_t i = 0; i < files.size(); ++i) {
      EXPECT_EQ(fs::exists(files[i]), kEntries[i].stays) << files[i];
    }
    // What is kept is what a listing of the card reads.
    const JournalListing listing = journal_.List(card);
    ASSERT_EQ(listing.entries.size(), 3u);
    EXPECT_EQ(listing.entries.front().sequence, 3u);
    EXPECT_TRUE(listing.entries.front().pending());
    for (const std::string& f : files) fs::remove(f);
  }
}

#ifndef _WIN32  // sparse files: the cap's bytes cost no disk
// Past the cap the card changed least lately keeps its interrupted entry
// and those after it; what it keeps still counts, so the next card goes
// too. A card whose lock is held is passed over and the next one taken.
TEST_F(Upkeep, TheCapKeepsAnInterruptedEntryAndPassesOverACardInUse) {
  const std::string own = Card("OWN.RAF");
  Entry(own, 1, EntryMark::kComplete);
  const std::string cut = Card("CUT.RAF");
  const std::string cut_old = Entry(cut, 1, EntryMark::kComplete);
  const std::string cut_pending = Entry(cut, 2, EntryMark::kPending);
  const std::string cut_folder = FolderOfEntry(cut_old);
  Pad(cut_folder, ActionJournal::kFolderCapBytes / 5 * 3);
  const std::string used = Card("USED.RAF");
  const std::string used_folder = FolderOfEntry(Entry(used, 1, EntryMark::kComplete));
  Pad(used_folder, ActionJournal::kFolderCapBytes / 5);
  const std::string next = Card("NEXT.RAF");
  const std::string next_folder = FolderOfEntry(Entry(next, 1, EntryMark::kComplete));
  Pad(next_folder, ActionJournal::kFolderCapBytes / 5);
  const std::string young = Card("YOUNG.RAF");
  const std::string young_folder = FolderOfEntry(Entry(young, 1, EntryMark::kComplete));
  WrittenDaysAgo(cut_folder, 40);
  WrittenDaysAgo(used_folder, 30);
  WrittenDaysAgo(next_folder, 20);
  WrittenDaysAgo(young_folder, 10);

  ChildHolder holder(used, true);
  ASSERT_TRUE(holder.held());
  LookOver(own);
  EXPECT_FALSE(fs::exists(cut_old));
  EXPECT_TRUE(fs::exists(cut_pending));
  EXPECT_TRUE(fs::exists(used_folder));
  EXPECT_FALSE(fs::exists(next_folder));
  EXPECT_TRUE(fs::exists(young_folder));
}
#endif

// A card's entries of the flat layout are moved into its folder by the
// first read that can take the card's exclusive lock at once (the move a
// change makes): rafdesk's opening, or a command that only reads, once it
// is done. While another program holds the card, they stay where they are
// and are still read from there. A card with no entry there gets a folder
// of its own all the same, so no later listing reads the journal folder.
TEST_F(Upkeep, TheFlatEntriesMoveOnTheFirstReadThatCanTakeTheLock) {
  const std::string other = Card("OTHER.RAF");
  const std::string other_entry = Entry(other, 1, EntryMark::kComplete);
  const std::string other_flat = root_ + "/" + fs::path(other_entry).filename().string();
  fs::rename(other_entry, other_flat);
  fs::remove(FolderOfEntry(other_entry));
  for (const CardUse use : {CardUse::kKeep, CardUse::kRead}) {
    SCOPED_TRACE(use == CardUse::kKeep ? "rafdesk's opening" : "a command that only reads");
    const std::string card = Card(use == CardUse::kKeep ? "KEEP.RAF" : "READ.RAF");
    std::vector<std::string> flat;
    for (uint64_t sequence : {1, 2, 3}) {
      const std::string file = Entry(card, sequence, EntryMark::kComplete);
      flat.push_back(root_ + "/" + fs::path(file).filename().string());
      fs::rename(file, flat.back());
    }
    const std::string folder = root_ + "/" + fs::path(flat[0]).filename().string().substr(0, 16);
    fs::remove(folder);
    for (const bool held_elsewhere : {true, false}) {
      SCOPED_TRACE(held_elsewhere ? "another program reads the card" : "the card is free");
      CardOpening reader;
      if (held_elsewhere) {
        reader = OpenCardFile(card, false);
        ASSERT_EQ(reader.file->Lock(LockMode::kShared, 0), LockResult::kHeld);
      }
      {
        CardSession session(PlatformSessionPorts(), {true, root_});
        ASSERT_TRUE(session.Open(card, use, CardNeeds::kNothing).ok());
        if (use == CardUse::kRead) {
          // raf history reads every entry, from where they lie; nothing
          // moves under the command while it reads.
          (void)session.Journal();
          EXPECT_EQ(session.JournalEntries().size(), 3u);
          for (const std::string& f : flat) EXPECT_TRUE(fs::exists(f)) << f;
        }
      }
      for (size_t i = 0; i < flat.size(); ++i) {
        const std::string in_folder = folder + "/" + fs::path(flat[i]).filename().string();
        EXPECT_EQ(fs::exists(flat[i]), held_elsewhere) << flat[i];
        EXPECT_EQ(fs::exists(in_folder), !held_elsewhere) << in_folder;
      }
      const JournalListing listing = journal_.List(card);
      EXPECT_EQ(listing.entries.size(), 3u);
      EXPECT_EQ(listing.flat_listed, held_elsewhere);
    }
  }
  // Another card's flat entry stays where it is, its card not read.
  EXPECT_TRUE(fs::exists(other_flat));

  const std::string none = Card("NONE.RAF");
  EXPECT_TRUE(journal_.List(none).flat_listed);
  {
    CardSession session(PlatformSessionPorts(), {true, root_});
    ASSERT_TRUE(session.Open(none, CardUse::kKeep, CardNeeds::kNothing).ok());
  }
  const JournalListing listing = journal_.List(none);
  EXPECT_FALSE(listing.flat_listed);
  EXPECT_TRUE(listing.entries.empty());
  EXPECT_EQ(listing.names, 0u);
}

}  // namespace
}  // namespace raf
