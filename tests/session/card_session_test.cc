// CardSession with several sessions on one card in one process, over the
// ports of memory_ports.h: what one session does is seen by the next, no
// change is lost or undone on an old view, the journal keeps what undo and
// redo may take, and a write-protected card is read but never written.
#include "session/card_session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/action_journal.h"
#include "records/job_record.h"
#include "tests/platform/temp_folder.h"
#include "tests/session/memory_ports.h"
#include "tests/support/card_over.h"
#include "tests/support/fault_area_file.h"
#include "tests/support/temp_image.h"

namespace raf::testing {
namespace {

constexpr const char* kPath = "CARD.RAF";

std::vector<std::string> JobsOf(RecordArea& area) {
  std::vector<std::string> names;
  for (int i = 0; i < area.JobCount(); ++i) names.push_back(area.JobName(area.JobAtPosition(i).value()));
  return names;
}

ActionName JobNew(const std::string& name) { return {action_kind::kJobNew, {name}}; }

class CardSessionTest : public ::testing::Test {
 protected:
  std::unique_ptr<CardSession> Session(bool journal = true) {
    return std::make_unique<CardSession>(ports_, JournalChoice{journal, "memory"});
  }
  // One action in a session of its own, as a raf command makes it.
  ActionEnd Act(const ActionName& name, const std::function<bool(RecordArea&)>& run,
                bool journal = true) {
    std::unique_ptr<CardSession> s = Session(journal);
    const SessionStatus opened = s->Open(kPath, CardUse::kAct, CardNeeds::kFormatted);
    if (!opened.ok()) {
      ADD_FAILURE() << static_cast<int>(opened.reason.why);
      return ActionEnd::kNothing;
    }
    EXPECT_TRUE(run(s->area())) << ActionWords(name);
    return s->EndAction(name).end;
  }
  ActionEnd NewJob(const std::string& name, bool journal = true) {
    return Act(JobNew(name), [&](RecordArea& a) { return a.CreateJob(name).ok(); }, journal);
  }
  // The jobs on the card as a fresh reader sees them.
  std::vector<std::string> Jobs() {
    std::unique_ptr<CardSession> s = Session();
    EXPECT_TRUE(s->Open(kPath, CardUse::kRead, CardNeeds::kSignature).ok());
    return JobsOf(s->area());
  }
  // raf undo / raf redo: a session of its own.
  SessionStatus Step(bool redo, ActionName* done = nullptr) {
    std::unique_ptr<CardSession> s = Session();
    const SessionStatus opened = s->Open(kPath, CardUse::kAct, CardNeeds::kSize, true);
    if (!opened.ok()) return opened;
    return redo ? s->Redo(done) : s->Undo(done);
  }
  // raf history.
  JournalState History() {
    std::unique_ptr<CardSession> s = Session();
    EXPECT_TRUE(s->Open(kPath, CardUse::kRead, CardNeeds::kNothing).ok());
    return s->Journal();
  }
  const std::map<uint64_t, JournalEntry>& Entries() { return store_->Of(kPath); }
  // Job A done, then an action cut short after the first write of its burst.
  void InterruptAnAction() {
    ASSERT_EQ(ActionEnd::kDone, NewJob("A"));
    {
      std::unique_ptr<CardSession> s = Session();
      ASSERT_TRUE(s->Open(kPath, CardUse::kAct, CardNeeds::kFormatted).ok());
      ASSERT_TRUE(s->area().CreateJob("B").ok());
      ASSERT_EQ(kDone, s->area().DeleteJob(0));
      card_->fail_write = card_->writes + 2;
      ASSERT_EQ(ActionEnd::kTransferFailed, s->EndAction({action_kind::kEdit, {"B"}}).end);
      card_->fail_write = 0;
    }
  }

  std::shared_ptr<SharedCard> card_ = std::make_shared<SharedCard>(TempImage::FormattedBytes());
  std::shared_ptr<JournalStore> store_ = std::make_shared<JournalStore>();
  SessionPorts ports_ = MemoryPorts(card_, store_);
};

// A refusal is a code with the fields its words need, and no words: the
// card's path and its size; the journal turned off for undo.
TEST_F(CardSessionTest, AReasonCarriesTheFieldsItsWordsNeed) {
  card_->bytes.resize(1000);
  const SessionStatus small = Session()->Open(kPath, CardUse::kAct, CardNeeds::kSize);
  EXPECT_EQ(CardProblem::kWrongSize, small.problem);
  EXPECT_EQ(SessionWhy::kWrongSize, small.reason.why);
  EXPECT_EQ(kPath, small.reason.path);
  EXPECT_EQ(1000u, small.reason.number);

  card_->bytes = TempImage::FormattedBytes();
  std::unique_ptr<CardSession> unjournaled = Session(false);
  ASSERT_TRUE(unjournaled->Open(kPath, CardUse::kAct, CardNeeds::kSize).ok());
  const SessionStatus undo = unjournaled->Undo(nullptr);
  EXPECT_EQ(CardProblem::kRefused, undo.problem);
  EXPECT_EQ(SessionWhy::kNeedsJournal, undo.reason.why);
}

// rafdesk keeps the card open (A) while raf adds a job (B): A's next change
// is refused on its old view and A shows B's job; A's change then goes on
// from the card as it is. Both jobs are on the card.
TEST_F(CardSessionTest, TwoSessionsInterleavedNeverLoseAChange) {
  std::unique_ptr<CardSession> a = Session();
  ASSERT_TRUE(a->Open(kPath, CardUse::kKeep, CardNeeds::kFormatted).ok());
  EXPECT_FALSE(card_->exclusive);  // a kept card holds no lock between actions
  EXPECT_EQ(0, card_->shared);
  ASSERT_EQ(ActionEnd::kDone, NewJob("B"));

  const SessionStatus begun = a->BeginAction();
  EXPECT_EQ(CardProblem::kChanged, begun.problem) << static_cast<int>(begun.reason.why);
  EXPECT_FALSE(card_->exclusive);
  ASSERT_EQ(kDone, a->area().Mount());
  EXPECT_EQ(std::vector<std::string>{"B"}, JobsOf(a->area()));

  ASSERT_TRUE(a->BeginAction().ok());
  EXPECT_TRUE(card_->exclusive);
  ASSERT_TRUE(a->area().CreateJob("A").ok());
  EXPECT_EQ(ActionEnd::kDone, a->EndAction(JobNew("A")).end);
  EXPECT_FALSE(card_->exclusive);
  EXPECT_EQ((std::vector<std::string>{"B", "A"}), Jobs());
  EXPECT_EQ(2u, History().done.size());

  // While idle, A notices another change by the file's stamp, and only once.
  ASSERT_EQ(ActionEnd::kDone, NewJob("C"));
  bool changed = false;
  ASSERT_TRUE(a->LookForChange(false, &changed).ok());
  EXPECT_TRUE(changed);
  ASSERT_EQ(kDone, a->area().Mount());
  EXPECT_EQ((std::vector<std::string>{"B", "A", "C"}), JobsOf(a->area()));
  ASSERT_TRUE(a->LookForChange(true, &changed).ok());
  EXPECT_FALSE(changed);
  ASSERT_TRUE(a->BeginAction().ok());  // the view is the card's: no refusal
  a->AbandonAction();
  EXPECT_FALSE(card_->exclusive);
}

// A kept card's hash is taken when something first needs it, and always of
// the bytes read at the open: the first change is journaled against the
// card as it was read, and a change another program made meanwhile is seen
// by the first action or look, not taken for what was shown. A card whose
// journal holds entries is hashed at the open, for its undo and redo.
TEST_F(CardSessionTest, AKeptCardIsHashedAsReadWhenFirstNeeded) {
  int hashes = 0;
  ports_.hash = [&hashes](const uint8_t* bytes, size_t n) {
    ++hashes;
    return HashImage(bytes, n);
  };
  enum class First { kChange, kChangeAfterAnother, kLookAfterAnother };
  for (const First first : {First::kChange, First::kChangeAfterAnother, First::kLookAfterAnother}) {
    SCOPED_TRACE(static_cast<int>(first));
    card_->bytes = TempImage::FormattedBytes();
    store_->cards.clear();
    const ImageHash as_read = HashImage(card_->bytes.data(), card_->bytes.size());
    hashes = 0;
    std::unique_ptr<CardSession> kept = Session();
    ASSERT_TRUE(kept->Open(kPath, CardUse::kKeep, CardNeeds::kFormatted).ok());
    EXPECT_EQ(0, hashes);
    EXPECT_TRUE(kept->Journal().done.empty());
    EXPECT_EQ(0, hashes);
    if (first != First::kChange) {
      // raf, without the journal: the kept card's journal stays empty.
      ASSERT_EQ(ActionEnd::kDone, NewJob("B", false));
    }
    if (first == First::kLookAfterAnother) {
      bool changed = false;
      ASSERT_TRUE(kept->LookForChange(true, &changed).ok());
      EXPECT_TRUE(changed);
      continue;
    }
    const SessionStatus begun = kept->BeginAction();
    if (first == First::kChangeAfterAnother) {
      EXPECT_EQ(CardProblem::kChanged, begun.problem);
      continue;
    }
    ASSERT_TRUE(begun.ok());
    ASSERT_TRUE(kept->area().CreateJob("A").ok());
    ASSERT_EQ(ActionEnd::kDone, kept->EndAction(JobNew("A")).end);
    ASSERT_EQ(1u, Entries().size());
    EXPECT_EQ(as_read, Entries().begin()->second.before);
    EXPECT_EQ(HashImage(card_->bytes.data(), card_->bytes.size()), Entries().begin()->second.after);
  }
  // With an entry in the journal: hashed at the open, and its undo offered.
  store_->cards.clear();
  ASSERT_EQ(ActionEnd::kDone, NewJob("C"));
  hashes = 0;
  std::unique_ptr<CardSession> again = Session();
  ASSERT_TRUE(again->Open(kPath, CardUse::kKeep, CardNeeds::kFormatted).ok());
  EXPECT_EQ(1, hashes);
  EXPECT_EQ(1u, again->Journal().done.size());
}

// rafdesk looks for outside changes and refreshes its links while idle; a
// look that comes in the middle of its own action (a dialog's event loop)
// keeps the action's lock and what it wrote so far.
TEST_F(CardSessionTest, LookingInTheMiddleOfAnActionKeepsItsLockAndWrites) {
  std::unique_ptr<CardSession> kept = Session();
  ASSERT_TRUE(kept->Open(kPath, CardUse::kKeep, CardNeeds::kFormatted).ok());
  ASSERT_TRUE(kept->BeginAction().ok());
  ASSERT_TRUE(kept->area().CreateJob("A").ok());
  bool changed = true;
  EXPECT_TRUE(kept->LookForChange(true, &changed).ok());
  EXPECT_FALSE(changed);
  kept->Journal();
  EXPECT_TRUE(card_->exclusive);
  EXPECT_EQ(CardProblem::kBusy, Session()->Open(kPath, CardUse::kRead, CardNeeds::kNothing).problem);
  ASSERT_EQ(ActionEnd::kDone, kept->EndAction(JobNew("A")).end);
  EXPECT_EQ(std::vector<std::string>{"A"}, Jobs());
}

// A kept card that does not meet the needs (here: not formatted) is shown
// as it is and holds no lock; formatting it goes ahead as the first change.
TEST_F(CardSessionTest, AKeptCardThatIsNotFormattedHoldsNoLockAndCanBeFormatted) {
  card_->bytes.assign(card_->bytes.size(), 0);
  std::unique_ptr<CardSession> kept = Session();
  EXPECT_EQ(CardProblem::kUnformatted,
            kept->Open(kPath, CardUse::kKeep, CardNeeds::kFormatted).problem);
  EXPECT_EQ(0, card_->shared);
  EXPECT_FALSE(card_->exclusive);
  ASSERT_TRUE(kept->IsOpen());
  const SessionStatus begun = kept->BeginAction();
  ASSERT_TRUE(begun.ok()) << static_cast<int>(begun.reason.why);
  ASSERT_EQ(kDone, kept->area().Format());
  EXPECT_EQ(ActionEnd::kDone, kept->EndAction({action_kind::kFormat, {}}).end);
  EXPECT_TRUE(Jobs().empty());
  EXPECT_EQ(1u, History().done.size());
}

// Undo takes back only while the card is exactly as the newest entry left
// it: not on an old view, not after a change the journal did not see.
TEST_F(CardSessionTest, UndoIsRefusedWhenTheCardChangedOutside) {
  std::unique_ptr<CardSession> a = Session();
  ASSERT_TRUE(a->Open(kPath, CardUse::kKeep, CardNeeds::kFormatted).ok());
  ASSERT_TRUE(a->BeginAction().ok());
  ASSERT_TRUE(a->area().CreateJob("A").ok());
  ASSERT_EQ(ActionEnd::kDone, a->EndAction(JobNew("A")).end);

  // Another program's journaled action: A's view is old, so its undo (which
  // would take back B's job, not A's) is refused and A reloads.
  ASSERT_EQ(ActionEnd::kDone, NewJob("B"));
  std::vector<uint8_t> bytes = card_->bytes;
  ActionName done;
  EXPECT_EQ(CardProblem::kChanged, a->Undo(&done).problem);
  EXPECT_TRUE(bytes == card_->bytes);
  ASSERT_EQ(kDone, a->area().Mount());

  // A change without the journal: undo would lose it.
  ASSERT_EQ(ActionEnd::kDone, NewJob("C", false));
  bytes = card_->bytes;
  const SessionStatus command = Step(false);
  EXPECT_EQ(CardProblem::kNothingToUndo, command.problem);
  EXPECT_EQ(SessionWhy::kChangedOutsideUndo, command.reason.why);
  EXPECT_EQ(CardProblem::kChanged, a->Undo(&done).problem);
  ASSERT_EQ(kDone, a->area().Mount());
  EXPECT_EQ(CardProblem::kNothingToUndo, a->Undo(&done).problem);
  EXPECT_EQ(CardProblem::kNothingToUndo, Step(true).problem);
  EXPECT_TRUE(bytes == card_->bytes);
  EXPECT_TRUE(History().changed_outside);

  // The instrument changing a byte is no different.
  ASSERT_EQ(ActionEnd::kDone, NewJob("D"));
  card_->bytes[600] ^= 1;
  bytes = card_->bytes;
  EXPECT_EQ(CardProblem::kNothingToUndo, Step(false).problem);
  EXPECT_TRUE(bytes == card_->bytes);
}

// 60 points, one action each: history lists the newest 50, and 50 undos
// (each an entry of its own) all succeed, each taking what history named
// first; then the 50 are redoable and nothing more is undoable.
TEST_F(CardSessionTest, PruningKeepsEveryUndoThatHistoryLists) {
  ASSERT_EQ(ActionEnd::kDone, NewJob("J"));
  std::vector<ImageHash> after;  // the image after each point
  for (int i = 1; i <= 60; ++i) {
    const std::string name = "P" + std::to_string(i);
    const FixedValue v{i, 0};
    ASSERT_EQ(ActionEnd::kDone, Act({action_kind::kPoint, {"J", name}}, [&](RecordArea& a) {
                return a.AppendRecord(0, PointRecord(name, v, v, v)) == kDone;
              }));
    after.push_back(HashImage(card_->bytes));
  }
  EXPECT_EQ(50u, History().done.size());
  for (int k = 0; k < 50; ++k) {
    SCOPED_TRACE(k);
    const JournalState listed = History();
    ASSERT_EQ(50u - k, listed.done.size());
    ASSERT_EQ(static_cast<size_t>(k), listed.undone.size());
    const ActionName next = InnerAction(DecodeActionName(listed.done.back().words));
    EXPECT_EQ((ActionName{action_kind::kPoint, {"J", "P" + std::to_string(60 - k)}}), next);
    ActionName done;
    const SessionStatus undone = Step(false, &done);
    ASSERT_TRUE(undone.ok()) << static_cast<int>(undone.reason.why);
    EXPECT_EQ(next, InnerAction(done));
    EXPECT_TRUE(HashImage(card_->bytes) == after[59 - k - 1]);
  }
  const JournalState end = History();
  EXPECT_TRUE(end.done.empty());
  EXPECT_EQ(50u, end.undone.size());
  EXPECT_EQ(CardProblem::kNothingToUndo, Step(false).problem);
  ActionName redone;
  ASSERT_TRUE(Step(true, &redone).ok());
  EXPECT_EQ((ActionName{action_kind::kPoint, {"J", "P11"}}), InnerAction(redone));
  EXPECT_TRUE(HashImage(card_->bytes) == after[10]);
  // The journal holds what the two stacks need and no more than their quota.
  EXPECT_LE(Entries().size(), 101u);
  EXPECT_GT(store_->sweeps, 0);
}

// Entries dated ahead (another computer's clock, a clock set back since)
// have no say in pruning: it goes by sequence, and the newest entry is
// always the one just written. Here over the real journal folder, whose
// files are dated ahead too.
TEST(CardSessionJournal, EntriesDatedAheadNeverPushOutTheNewest) {
  raftest::TempFolder folder;
  auto card = std::make_shared<SharedCard>(TempImage::FormattedBytes());
  SessionPorts ports = MemoryPorts(card, std::make_shared<JournalStore>());
  ports.journal = [](const std::string& where) -> std::unique_ptr<JournalFolder> {
    return std::make_unique<ActionJournal>(where);
  };
  int64_t clock = 1'800'000'000;
  const int64_t ahead = 10ll * 365 * 24 * 3600;
  bool skewed = true;
  ports.now = [&] { return ++clock + (skewed ? ahead : 0); };
  const JournalChoice journal{true, folder.path().string()};
  for (int i = 1; i <= 56; ++i) {
    SCOPED_TRACE(i);
    skewed = i <= 20;
    const std::string name = "J" + std::to_string(i);
    CardSession s(ports, journal);
    ASSERT_TRUE(s.Open(kPath, CardUse::kAct, CardNeeds::kFormatted).ok());
    if (i > 1) {
      ASSERT_EQ(kDone, s.area().DeleteJob(0));
    }
    ASSERT_TRUE(s.area().CreateJob(name).ok());
    ASSERT_EQ(ActionEnd::kDone, s.EndAction(JobNew(name)).end);
    s.Close();
    if (skewed) {
      // The entries, in their card's folder.
      for (const auto& f : std::filesystem::recursive_directory_iterator(folder.path())) {
        if (!f.is_regular_file()) continue;
        std::filesystem::last_write_time(f.path(), std::filesystem::file_time_type::clock::now() +
                                                       std::chrono::hours(24 * 3650));
      }
    }
    CardSession reader(ports, journal);
    ASSERT_TRUE(reader.Open(kPath, CardUse::kRead, CardNeeds::kNothing).ok());
    const JournalState state = reader.Journal();
    ASSERT_FALSE(state.done.empty());
    EXPECT_EQ(JobNew(name), DecodeActionName(state.done.back().words));
    EXPECT_EQ(std::min(i, 50), static_cast<int>(state.done.size()));
  }
  CardSession s(ports, journal);
  ASSERT_TRUE(s.Open(kPath, CardUse::kAct, CardNeeds::kSize, true).ok());
  ActionName done;
  ASSERT_TRUE(s.Undo(&done).ok());
  EXPECT_EQ(JobNew("J56"), InnerAction(done));
}

// Another program's undo and a reader while an action holds the card,
// between its journal entry and its burst: the undo waits its whole wait
// and is refused busy, the reader likewise; a reader that gets in all the
// same (a lock the system does not enforce) removes nothing. The action
// then completes and is undone as usual.
TEST_F(CardSessionTest, UndoAndAReaderDuringAnotherActionTakeNothing) {
  ASSERT_EQ(ActionEnd::kDone, NewJob("A"));
  bool met = false;
  store_->after_write = [&](const JournalEntry& written) {
    store_->after_write = nullptr;
    met = true;
    ASSERT_TRUE(card_->exclusive);
    const SessionStatus undo = Step(false);
    EXPECT_EQ(CardProblem::kBusy, undo.problem) << static_cast<int>(undo.reason.why);
    EXPECT_EQ(SessionWhy::kBusy, undo.reason.why);
    EXPECT_EQ(kPath, undo.reason.path);
    EXPECT_EQ(CardSession::kLockWaitMs, card_->busy_waits.back());
    std::unique_ptr<CardSession> reader = Session();
    EXPECT_EQ(CardProblem::kBusy, reader->Open(kPath, CardUse::kRead, CardNeeds::kSignature).problem);
    std::unique_ptr<CardSession> kept = Session();
    EXPECT_EQ(CardProblem::kBusy, kept->Open(kPath, CardUse::kKeep, CardNeeds::kFormatted).problem);

    card_->honour_locks = false;
    reader = Session();
    ASSERT_TRUE(reader->Open(kPath, CardUse::kRead, CardNeeds::kSignature).ok());
    EXPECT_FALSE(reader->Journal().interrupted.has_value());
    reader->Close();
    kept = Session();
    ASSERT_TRUE(kept->Open(kPath, CardUse::kKeep, CardNeeds::kFormatted).ok());
    bool changed = false;
    EXPECT_TRUE(kept->LookForChange(true, &changed).ok());
    kept->Journal();
    kept->Close();
    card_->honour_locks = true;
    ASSERT_EQ(1u, Entries().count(written.sequence));
    EXPECT_EQ(EntryMark::kPending, Entries().at(written.sequence).mark);
  };
  ASSERT_EQ(ActionEnd::kDone, NewJob("B"));
  ASSERT_TRUE(met);
  EXPECT_EQ(EntryMark::kComplete, Entries().rbegin()->second.mark);
  EXPECT_EQ(2u, Entries().size());
  ActionName done;
  ASSERT_TRUE(Step(false, &done).ok());
  EXPECT_EQ(JobNew("B"), InnerAction(done));
  EXPECT_EQ(std::vector<std::string>{"A"}, Jobs());
}

// The journal's mark fails after an action's burst reached the card. The
// action is done: the card holds it and the pending entry reads as complete,
// so undo takes it back. The session marks it before it writes the next
// entry; where that mark fails again, the next action is refused and the card
// keeps what it had. An undo made after the mark came good is an undo, with
// its redo, not the roll back of an interrupted action.
TEST_F(CardSessionTest, AFailedMarkIsMadeGoodBeforeTheNextEntry) {
  struct Case {
    const char* what;
    bool fails_again;  // every mark fails while the next action is made
    ActionEnd second;
    std::vector<std::string> jobs;
  };
  const Case kCases[] = {
      {"the next mark succeeds", false, ActionEnd::kDone, {"A", "B"}},
      {"the next mark fails too", true, ActionEnd::kJournalFailed, {"A"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    card_ = std::make_shared<SharedCard>(TempImage::FormattedBytes());
    store_ = std::make_shared<JournalStore>();
    ports_ = MemoryPorts(card_, store_);
    std::unique_ptr<CardSession> s = Session();
    ASSERT_TRUE(s->Open(kPath, CardUse::kKeep, CardNeeds::kFormatted).ok());
    store_->marks_to_fail = 1;
    ASSERT_TRUE(s->BeginAction().ok());
    ASSERT_TRUE(s->area().CreateJob("A").ok());
    ASSERT_EQ(ActionEnd::kDone, s->EndAction(JobNew("A")).end);
    ASSERT_EQ(1u, Entries().size());
    EXPECT_EQ(EntryMark::kPending, Entries().begin()->second.mark);
    EXPECT_EQ(1u, s->Journal().done.size()) << "the unmarked action is undoable";
    EXPECT_FALSE(s->Journal().interrupted.has_value());

    store_->marks_to_fail = c.fails_again ? 1000 : 0;
    ASSERT_TRUE(s->BeginAction().ok());
    ASSERT_TRUE(s->area().CreateJob("B").ok());
    const ActionResult second = s->EndAction(JobNew("B"));
    EXPECT_EQ(c.second, second.end);
    s->Close();
    store_->marks_to_fail = 0;
    EXPECT_EQ(c.jobs, Jobs());
    if (c.second == ActionEnd::kJournalFailed) {
      EXPECT_EQ(SessionWhy::kPreviousUnmarked, second.reason.why);
      EXPECT_EQ(1u, Entries().size());
      continue;
    }
    ASSERT_EQ(2u, Entries().size());
    for (const auto& [sequence, entry] : Entries()) EXPECT_EQ(EntryMark::kComplete, entry.mark);
    ASSERT_TRUE(Step(false).ok());
    ASSERT_TRUE(Step(false).ok());
    EXPECT_EQ(std::vector<std::string>{}, Jobs());
    EXPECT_EQ(2u, History().undone.size()) << "both undos can be redone";
  }
}

// Without the journal, a change past an interrupted action closes that
// action's entry before its burst; while the entry cannot be closed the
// change is refused and the card is not written, since a roll back offered
// later would put the interrupted action's old bytes back over the change.
TEST_F(CardSessionTest, AChangeWithoutTheJournalWaitsForTheInterruptedEntryToClose) {
  InterruptAnAction();
  if (HasFatalFailure()) return;
  const std::vector<uint8_t> before = card_->bytes;
  std::unique_ptr<CardSession> anyway = Session(false);
  ASSERT_TRUE(anyway->Open(kPath, CardUse::kAct, CardNeeds::kFormatted).ok());
  const uint64_t interrupted = anyway->Interrupted().value().sequence;
  ASSERT_TRUE(anyway->area().CreateJob("C").ok());
  store_->marks_to_fail = 1;
  const ActionResult refused = anyway->EndAction(JobNew("C"));
  EXPECT_EQ(ActionEnd::kJournalFailed, refused.end);
  EXPECT_EQ(SessionWhy::kInterruptedNotClosed, refused.reason.why);
  anyway->Close();
  EXPECT_EQ(before, card_->bytes);
  EXPECT_EQ(EntryMark::kPending, Entries().at(interrupted).mark);
}

// An action cut short after the first write of its burst, then a change
// with the journal off: the change goes ahead, the interrupted entry is
// closed and the session says so in one line; undo and redo refuse.
TEST_F(CardSessionTest, AChangeWithoutTheJournalClosesAnInterruptedAction) {
  InterruptAnAction();
  if (HasFatalFailure()) return;
  std::unique_ptr<CardSession> reader = Session();
  ASSERT_TRUE(reader->Open(kPath, CardUse::kRead, CardNeeds::kNothing).ok());
  ASSERT_TRUE(reader->Interrupted().has_value()) << "the burst was not cut in the middle";
  const uint64_t interrupted = reader->Interrupted()->sequence;
  reader->Close();
  // With the journal on, changes wait for the roll back.
  EXPECT_EQ(CardProblem::kInterrupted,
            Session()->Open(kPath, CardUse::kAct, CardNeeds::kFormatted).problem);

  std::unique_ptr<CardSession> anyway = Session(false);
  ASSERT_TRUE(anyway->Open(kPath, CardUse::kAct, CardNeeds::kFormatted).ok());
  ASSERT_EQ(1u, anyway->Warnings().size());
  EXPECT_EQ(SessionWhy::kInterrupted, anyway->Warnings()[0].why);
  EXPECT_EQ((ActionName{action_kind::kEdit, {"B"}}), anyway->Warnings()[0].action) << "the interrupted action, by its name";
  ASSERT_TRUE(anyway->area().CreateJob("C").ok());
  ASSERT_EQ(ActionEnd::kDone, anyway->EndAction(JobNew("C")).end);
  ASSERT_EQ(1u, anyway->Warnings().size());
  EXPECT_EQ(SessionWhy::kInterruptedClosed, anyway->Warnings()[0].why);
  anyway->Close();
  EXPECT_EQ(EntryMark::kClosed, Entries().at(interrupted).mark);

  const std::vector<uint8_t> bytes = card_->bytes;
  for (const bool redo : {false, true}) {
    const SessionStatus refused = Step(redo);
    EXPECT_EQ(CardProblem::kNothingToUndo, refused.problem);
    EXPECT_EQ(SessionWhy::kClosedPast, refused.reason.why);
  }
  EXPECT_TRUE(bytes == card_->bytes);
  EXPECT_FALSE(History().interrupted.has_value());
  // Journaled changes go on, and are undone as usual.
  ASSERT_EQ(ActionEnd::kDone, NewJob("D"));
  ASSERT_TRUE(Step(false).ok());
  EXPECT_TRUE(bytes == card_->bytes);
}

// An action cut short after two writes of its burst, then its roll back cut
// short after its first: the card still shows the action, not the roll
// back, as interrupted. The next roll back brings back the card before the
// action, and undo then takes back the action before it; or a change made
// without the journal closes the action and its cut roll back alike.
TEST_F(CardSessionTest, ARollBackCutShortIsMadeAgainOrClosedWithItsAction) {
  for (const bool go_past : {false, true}) {
    SCOPED_TRACE(go_past ? "a change without the journal" : "the roll back made again");
    card_->bytes = TempImage::FormattedBytes();
    store_->cards.clear();
    const std::vector<uint8_t> formatted = card_->bytes;
    ASSERT_EQ(ActionEnd::kDone, NewJob("A"));
    const std::vector<uint8_t> with_a = card_->bytes;
    {
      std::unique_ptr<CardSession> s = Session();
      ASSERT_TRUE(s->Open(kPath, CardUse::kAct, CardNeeds::kFormatted).ok());
      const int b = s->area().CreateJob("B").value();
      ASSERT_LT(b, kMaxJobs);
      const FixedValue v{1, 500};
      ASSERT_EQ(kDone, s->area().AppendRecord(b, PointRecord("P1", v, v, v)));
      ASSERT_EQ(kDone, s->area().DeleteJob(0));
      card_->fail_write = card_->writes + 3;
      ASSERT_EQ(ActionEnd::kTransferFailed, s->EndAction({action_kind::kEdit, {"B"}}).end);
    }
    const uint64_t interrupted = History().interrupted.value_or(JournalEntry()).sequence;
    ASSERT_NE(0u, interrupted) << "the burst was not cut in the middle";
    card_->fail_write = card_->writes + 2;
    EXPECT_EQ(CardProblem::kUnreadable, Step(false).problem);
    card_->fail_write = 0;
    const JournalState cut = History();
    ASSERT_TRUE(cut.interrupted.has_value()) << "the roll back was not cut in the middle";
    EXPECT_EQ(interrupted, cut.interrupted->sequence);
    ASSERT_EQ(1u, cut.roll_backs_cut.size());
    const uint64_t roll_back = cut.roll_backs_cut[0].sequence;
    if (go_past) {
      std::unique_ptr<CardSession> anyway = Session(false);
      ASSERT_TRUE(anyway->Open(kPath, CardUse::kAct, CardNeeds::kFormatted).ok());
      ASSERT_TRUE(anyway->area().CreateJob("C").ok());
      ASSERT_EQ(ActionEnd::kDone, anyway->EndAction(JobNew("C")).end);
      anyway->Close();
      EXPECT_EQ(EntryMark::kClosed, Entries().at(interrupted).mark);
      EXPECT_EQ(EntryMark::kClosed, Entries().at(roll_back).mark);
      EXPECT_FALSE(History().interrupted.has_value());
      EXPECT_EQ(CardProblem::kNothingToUndo, Step(false).problem);
      continue;
    }
    ActionName done;
    ASSERT_TRUE(Step(false, &done).ok());
    EXPECT_EQ(action_kind::kRollBack, done.kind);
    EXPECT_TRUE(with_a == card_->bytes);
    EXPECT_FALSE(History().interrupted.has_value());
    ASSERT_TRUE(Step(false, &done).ok());
    EXPECT_EQ(ActionWords(done), "undo job-new A");
    EXPECT_TRUE(formatted == card_->bytes);
  }
}

// Redo brings back what undo took while the card is as the undo left it; a
// new action drops the redo chain.
TEST_F(CardSessionTest, RedoAfterUndo) {
  ASSERT_EQ(ActionEnd::kDone, NewJob("A"));
  const std::vector<uint8_t> after_a = card_->bytes;
  ASSERT_EQ(ActionEnd::kDone, NewJob("B"));
  const std::vector<uint8_t> after_b = card_->bytes;
  ActionName done;
  ASSERT_TRUE(Step(false, &done).ok());
  EXPECT_EQ(Wrapped(action_kind::kUndo, JobNew("B")), done);
  EXPECT_TRUE(after_a == card_->bytes);
  ASSERT_TRUE(Step(true, &done).ok());
  EXPECT_EQ(Wrapped(action_kind::kRedo, JobNew("B")), done);
  EXPECT_TRUE(after_b == card_->bytes);
  EXPECT_EQ(CardProblem::kNothingToUndo, Step(true).problem);
  // The redone action is undone again, and so is the one before it.
  ASSERT_TRUE(Step(false).ok());
  ASSERT_TRUE(Step(false).ok());
  EXPECT_TRUE(Jobs().empty());
  EXPECT_EQ(2u, History().undone.size());
  ASSERT_TRUE(Step(true, &done).ok());
  EXPECT_EQ(Wrapped(action_kind::kRedo, JobNew("A")), done);
  EXPECT_TRUE(after_a == card_->bytes);

  // A new action: B's undo can no longer be redone.
  ASSERT_EQ(ActionEnd::kDone, NewJob("C"));
  EXPECT_TRUE(History().undone.empty());
  EXPECT_EQ(CardProblem::kNothingToUndo, Step(true).problem);
  EXPECT_EQ((std::vector<std::string>{"A", "C"}), Jobs());

  // rafdesk's redo, on a kept card, follows the same rules.
  std::unique_ptr<CardSession> kept = Session();
  ASSERT_TRUE(kept->Open(kPath, CardUse::kKeep, CardNeeds::kFormatted).ok());
  ASSERT_TRUE(kept->Undo(&done).ok());
  ASSERT_TRUE(kept->Redo(&done).ok());
  EXPECT_EQ(Wrapped(action_kind::kRedo, JobNew("C")), done);
  EXPECT_EQ((std::vector<std::string>{"A", "C"}), Jobs());
}

// A write-protected card: read and listed, never written; every change,
// undo included, is refused as write-protected.
TEST(CardSessionReadOnly, AWriteProtectedCardIsReadAndNeverWritten) {
  auto state = std::make_shared<FaultState>(TempImage::FormattedBytes());
  {
    RecordArea area;
    area.OpenArea(std::make_unique<FaultAreaFile>(state));
    ASSERT_EQ(kDone, area.Mount());
    ASSERT_TRUE(area.CreateJob("A").ok());
  }
  state->Reset();
  SessionPorts ports = MemoryPorts(std::make_shared<SharedCard>(state->bytes),
                                   std::make_shared<JournalStore>());
  ports.open = [state](const std::string&, bool) {
    CardOpening opening;
    opening.file = std::make_unique<CardOver>(std::make_unique<FaultAreaFile>(state), false);
    opening.why = "write-protected";
    return opening;
  };
  CardSession reader(ports, JournalChoice{true, "memory"});
  ASSERT_TRUE(reader.Open(kPath, CardUse::kRead, CardNeeds::kSignature).ok());
  EXPECT_TRUE(reader.ReadOnly());
  EXPECT_EQ(std::vector<std::string>{"A"}, JobsOf(reader.area()));
  reader.Close();

  CardSession act(ports, JournalChoice{true, "memory"});
  const SessionStatus refused = act.Open(kPath, CardUse::kAct, CardNeeds::kFormatted);
  EXPECT_EQ(CardProblem::kReadOnly, refused.problem);
  EXPECT_EQ(SessionWhy::kWriteProtectedBecause, refused.reason.why);

  CardSession kept(ports, JournalChoice{true, "memory"});
  ASSERT_TRUE(kept.Open(kPath, CardUse::kKeep, CardNeeds::kFormatted).ok());
  EXPECT_TRUE(kept.ReadOnly());
  EXPECT_EQ(std::vector<std::string>{"A"}, JobsOf(kept.area()));
  EXPECT_EQ(CardProblem::kReadOnly, kept.BeginAction().problem);
  ActionName done;
  EXPECT_EQ(CardProblem::kReadOnly, kept.Undo(&done).problem);
  EXPECT_EQ(CardProblem::kReadOnly, kept.Redo(&done).problem);
  EXPECT_EQ(0, state->writes + state->flushes + state->syncs);
}

}  // namespace
}  // namespace raf::testing
