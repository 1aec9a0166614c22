// ReplayJournal as a table: a card's entries (oldest first) and the image
// now, and what undo and redo may take, what the newest entry shows, and
// whether the card was changed outside the journal. Images are named by
// small numbers: image 3 is the hash {3, 3}.
#include "session/journal_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace raf {
namespace {

ImageHash Image(uint64_t n) { return {n, n}; }

struct E {
  uint64_t sequence, before, after;
  char mark = 'C';
  uint64_t undoes = 0, redoes = 0;
  bool roll_back = false;  // named as a roll back, not an undo
};

std::vector<JournalEntry> Entries(const std::vector<E>& list) {
  std::vector<JournalEntry> entries;
  for (const E& e : list) {
    JournalEntry entry;
    entry.sequence = e.sequence;
    entry.before = Image(e.before);
    entry.after = Image(e.after);
    entry.mark = static_cast<EntryMark>(e.mark);
    entry.undoes = e.undoes;
    entry.redoes = e.redoes;
    if (e.roll_back) {
      entry.words = EncodeActionName(Wrapped(action_kind::kRollBack, {action_kind::kJobDel, {"A"}}));
    }
    entries.push_back(entry);
  }
  return entries;
}

std::vector<uint64_t> Sequences(const std::vector<JournalEntry>& stack) {
  std::vector<uint64_t> out;
  for (const JournalEntry& e : stack) out.push_back(e.sequence);
  return out;
}

uint64_t Of(const std::optional<JournalEntry>& e) { return e ? e->sequence : 0; }

struct Case {
  const char* what;
  std::vector<E> entries;
  uint64_t now;
  std::vector<uint64_t> done, undone;
  uint64_t interrupted = 0, never_began = 0, unmarked = 0;
  bool changed_outside = false;
};

const Case kCases[] = {
    {"no entry", {}, 5, {}, {}},
    {"two actions", {{1, 0, 1}, {2, 1, 2}}, 2, {1, 2}, {}},
    {"an undo moves the newest action to the undone stack",
     {{1, 0, 1}, {2, 1, 2}, {3, 2, 1, 'C', 2}}, 1, {1}, {3}},
    {"two undos, the next redo last",
     {{1, 0, 1}, {2, 1, 2}, {3, 2, 1, 'C', 2}, {4, 1, 0, 'C', 1}}, 0, {}, {3, 4}},
    {"a redo moves it back",
     {{1, 0, 1}, {2, 1, 2}, {3, 2, 1, 'C', 2}, {4, 1, 2, 'C', 0, 3}}, 2, {1, 4}, {}},
    {"a redo can be undone again",
     {{1, 0, 1}, {2, 1, 2}, {3, 2, 1, 'C', 2}, {4, 1, 2, 'C', 0, 3}, {5, 2, 1, 'C', 4}},
     1, {1}, {5}},
    {"a new action after an undo drops the redo chain",
     {{1, 0, 1}, {2, 1, 2}, {3, 2, 1, 'C', 2}, {4, 1, 5}}, 5, {1, 4}, {}},
    {"a closed entry is a gap: nothing before it counts",
     {{1, 0, 1}, {2, 1, 2, 'X'}, {3, 7, 8}}, 8, {3}, {}},
    {"a closed newest entry leaves nothing", {{1, 0, 1}, {2, 1, 2, 'X'}}, 9, {}, {}},
    {"the card changed after the newest entry", {{1, 0, 1}, {2, 1, 2}}, 9, {}, {}, 0, 0, 0, true},
    {"the card changed between two entries", {{1, 0, 1}, {2, 5, 6}}, 6, {2}, {}},
    {"a newest entry whose burst never began", {{1, 0, 1}, {2, 1, 2, 'P'}}, 1, {1}, {}, 0, 2},
    {"a newest entry whose mark was lost counts as complete", {{1, 0, 1}, {2, 1, 2, 'P'}}, 2,
     {1, 2}, {}, 0, 0, 2},
    {"an interrupted newest entry leaves nothing to undo", {{1, 0, 1}, {2, 1, 2, 'P'}}, 7, {}, {},
     2},
    {"an older entry that never began counts for nothing",
     {{1, 0, 1}, {2, 1, 2, 'P'}, {3, 1, 4}}, 4, {1, 3}, {}},
    {"a roll back of an interrupted entry, then more history",
     {{1, 0, 1}, {2, 1, 2, 'P'}, {3, 7, 1, 'C', 2}, {4, 1, 3}}, 3, {1, 4}, {}},
    {"a roll back is nothing to redo", {{1, 0, 1}, {2, 1, 2, 'P'}, {3, 7, 1, 'C', 2}}, 1, {1}, {}},
    // Action 2 was cut short at image 7; its roll backs (before 7 or where
    // the last one was cut, after 1) are made again until one completes.
    {"a roll back cut short leaves the action it rolls back interrupted",
     {{1, 0, 1}, {2, 1, 2, 'P'}, {3, 7, 1, 'P', 2}}, 9, {}, {}, 2},
    {"a roll back that never began: the action it rolls back is still interrupted",
     {{1, 0, 1}, {2, 1, 2, 'P'}, {3, 7, 1, 'P', 2}}, 7, {}, {}, 2, 3},
    {"a roll back whose mark was lost completes it",
     {{1, 0, 1}, {2, 1, 2, 'P'}, {3, 7, 1, 'P', 2}}, 1, {1}, {}, 0, 0, 3},
    {"a roll back cut short, then made again to its end",
     {{1, 0, 1}, {2, 1, 2, 'P'}, {3, 7, 1, 'P', 2}, {4, 9, 1, 'C', 2}, {5, 1, 4}}, 4, {1, 5}, {}},
    {"a roll back cut short twice",
     {{1, 0, 1}, {2, 1, 2, 'P'}, {3, 7, 1, 'P', 2}, {4, 9, 1, 'P', 2}}, 10, {}, {}, 2},
    // The card was changed outside the journal (1 to 5) before action 2 was
    // cut short: its roll back gives image 5, which no undo of 1 may cross.
    {"a roll back over a card changed before the action it rolls back",
     {{1, 0, 1}, {2, 5, 6, 'P'}, {3, 7, 5, 'C', 2, 0, true}}, 5, {}, {}},
    // Its old bytes are the half-written action's: bringing them back would
    // write that action's half again.
    {"a roll back whose interrupted entry was pruned is nothing to redo",
     {{3, 7, 1, 'C', 2, 0, true}}, 1, {}, {}},
    // A change made without the journal closed action 2 and then stopped
    // before closing its roll back cut short: that roll back's old bytes
    // are action 2's half, never to be put back.
    {"a roll back cut short whose action was closed is nothing to roll back",
     {{1, 0, 1}, {2, 1, 2, 'X'}, {3, 7, 1, 'P', 2, 0, true}}, 9, {}, {}, 0, 0, 0, true},
    {"an undo whose action was pruned still counts", {{5, 2, 1, 'C', 3}}, 1, {}, {5}},
    {"a redo whose undo was pruned still counts", {{6, 1, 2, 'C', 0, 4}}, 2, {6}, {}},
    {"an undo of an action not on top breaks the chain",
     {{1, 0, 1}, {2, 1, 2}, {3, 2, 0, 'C', 1}}, 0, {}, {}},
};

TEST(ReplayJournal, Cases) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const JournalState state = ReplayJournal(Entries(c.entries), Image(c.now));
    EXPECT_EQ(c.done, Sequences(state.done));
    EXPECT_EQ(c.undone, Sequences(state.undone));
    EXPECT_EQ(c.interrupted, Of(state.interrupted));
    EXPECT_EQ(c.never_began, Of(state.never_began));
    EXPECT_EQ(c.unmarked, Of(state.unmarked));
    EXPECT_EQ(c.changed_outside, state.changed_outside);
    EXPECT_EQ(c.entries.empty(), state.empty);
  }
}

// What pruning keeps: the newest `keep` of each stack, the interrupted
// entry, and always the newest entry.
TEST(ReplayJournal, OldestNeeded) {
  std::vector<E> actions;
  for (uint64_t i = 1; i <= 6; ++i) actions.push_back({i, i - 1, i});
  const std::vector<JournalEntry> entries = Entries(actions);
  EXPECT_EQ(5u, OldestNeeded(ReplayJournal(entries, Image(6)), entries, 2));
  EXPECT_EQ(1u, OldestNeeded(ReplayJournal(entries, Image(6)), entries, 50));
  // Nothing undoable (changed outside): only the newest entry stays.
  EXPECT_EQ(6u, OldestNeeded(ReplayJournal(entries, Image(99)), entries, 50));
  // Undos on the undone stack are kept by their own count, not the done one.
  std::vector<E> undone = actions;
  undone.push_back({7, 6, 5, 'C', 6});
  undone.push_back({8, 5, 4, 'C', 5});
  const std::vector<JournalEntry> with_undos = Entries(undone);
  const JournalState state = ReplayJournal(with_undos, Image(4));
  ASSERT_EQ((std::vector<uint64_t>{1, 2, 3, 4}), Sequences(state.done));
  EXPECT_EQ(3u, OldestNeeded(state, with_undos, 2));
  EXPECT_EQ(0u, OldestNeeded(JournalState(), {}, 2));
}

}  // namespace
}  // namespace raf
