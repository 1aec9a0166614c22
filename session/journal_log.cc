#include "session/journal_log.h"

#include <algorithm>
#include <set>

namespace raf {

JournalState ReplayJournal(const std::vector<JournalEntry>& entries, const ImageHash& now) {
  JournalState state;
  state.empty = entries.empty();
  std::set<uint64_t> present;
  for (const JournalEntry& e : entries) present.insert(e.sequence);
  auto reset = [&state] {
    state.done.clear();
    state.undone.clear();
  };
  std::optional<ImageHash> expected;  // the image the previous entry left
  // A pending entry whose roll back the entries after it make, and its
  // sequence: every roll back of it names it in undoes.
  const JournalEntry* rolling = nullptr;
  uint64_t rolled_back = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    const JournalEntry& e = entries[i];
    const bool newest = i + 1 == entries.size();
    if (e.mark == EntryMark::kClosed) {
      reset();
      expected.reset();
      rolling = nullptr;
      rolled_back = 0;
      continue;
    }
    if (rolled_back != 0 && e.undoes == rolled_back) {
      // A roll back of the pending entry before it. Rolling back puts the
      // pending entry's old bytes back over whatever its burst and any roll
      // back cut short left there, so it is the same whenever it is made
      // again: until one roll back is complete, the pending entry stays the
      // interrupted action and the next roll back starts it over.
      if (e.pending()) {
        if (!newest) {
          state.roll_backs_cut.push_back(e);
          continue;  // cut short; a later roll back of the same entry follows
        }
        if (now == e.before) {
          state.never_began = e;
          state.interrupted = *rolling;
          break;
        }
        if (now != e.after) {
          state.roll_backs_cut.push_back(e);
          state.interrupted = *rolling;
          break;
        }
        state.unmarked = e;  // and it counts as complete
      }
      // Complete: the image before the interrupted action is back, with
      // nothing to undo or redo, and the history before it goes on, unless
      // the card was changed outside the journal before that action began.
      if (expected && rolling->before != *expected) reset();
      state.roll_backs_cut.clear();
      rolling = nullptr;
      rolled_back = 0;
      expected = e.after;
      continue;
    }
    const bool is_roll_back = DecodeActionName(e.words).kind == action_kind::kRollBack;
    if (e.pending()) {
      if (newest) {
        if (now == e.before) {
          state.never_began = e;
          break;
        }
        if (now != e.after && is_roll_back) {
          // A roll back cut short whose interrupted entry is not before it
          // (closed by a change made past it, or unreadable): its old bytes
          // are that action's half, so it is never rolled back itself.
          reset();
          state.changed_outside = true;
          break;
        }
        if (now != e.after) {
          state.interrupted = e;
          break;
        }
        state.unmarked = e;  // and it counts as complete
      } else {
        const JournalEntry& next = entries[i + 1];
        if (next.undoes == e.sequence) {
          rolling = &e;  // the roll back brings back e.before
          rolled_back = e.sequence;
          continue;
        }
        if (next.before == e.before) continue;  // its burst never began
        if (next.before != e.after) {
          reset();
          expected.reset();
          continue;
        }
      }
    }
    if (expected && e.before != *expected) reset();
    if (is_roll_back) {
      // A roll back whose interrupted entry is gone (pruned, damaged): its
      // old bytes are that action's half, never to be brought back by redo.
      rolling = nullptr;
      rolled_back = 0;
      expected = e.after;
      continue;
    }
    if (e.undoes != 0) {
      if (!state.done.empty() && state.done.back().sequence == e.undoes) {
        state.done.pop_back();
        state.undone.push_back(e);
      } else if (state.done.empty() && present.count(e.undoes) == 0) {
        state.undone.push_back(e);
      } else {
        reset();
      }
    } else if (e.redoes != 0) {
      if (!state.undone.empty() && state.undone.back().sequence == e.redoes) {
        state.undone.pop_back();
        state.done.push_back(e);
      } else if (state.undone.empty() && present.count(e.redoes) == 0) {
        state.done.push_back(e);
      } else {
        reset();
      }
    } else {
      state.done.push_back(e);
      state.undone.clear();
    }
    rolling = nullptr;
    rolled_back = 0;
    expected = e.after;
  }
  if (state.interrupted) {
    reset();
    return state;
  }
  if (expected && *expected != now) {
    state.changed_outside = true;
    reset();
  }
  return state;
}

uint64_t OldestNeeded(const JournalState& state, const std::vector<JournalEntry>& entries,
                      size_t keep) {
  if (entries.empty()) return 0;
  uint64_t oldest = entries.back().sequence;
  auto consider = [&](const std::vector<JournalEntry>& stack) {
    const size_t from = stack.size() > keep ? stack.size() - keep : 0;
    for (size_t i = from; i < stack.size(); ++i) oldest = std::min(oldest, stack[i].sequence);
  };
  consider(state.done);
  consider(state.undone);
  if (state.interrupted) oldest = std::min(oldest, state.interrupted->sequence);
  return oldest;
}

}  // namespace raf
