#include "session/card_session.h"

#include "session/card_journal_limits.h"

namespace raf {

SessionReason CardSession::JournalReach() const {
  // The newest name that cannot be read among the entries (a stray name
  // above every entry bounds nothing, unless the card does not match the
  // newest entry that can be read), and only when undo cannot reach past it.
  const std::pair<uint64_t, std::string>* bad = nullptr;
  for (const auto& u : listing_.unreadable) {
    if (listing_.entries.empty() || u.first < listing_.entries.back().sequence ||
        state_.changed_outside) {
      bad = &u;
    }
  }
  if (bad == nullptr) return {};
  if (!state_.done.empty() && state_.done.front().sequence < bad->first) return {};
  SessionReason reach;
  reach.why = SessionWhy::kReachBounded;
  reach.number = bad->first;
  reach.text = bad->second;
  return reach;
}

JournalState CardSession::Journal() {
  if (!IsOpen()) return state_;
  if (use_ == CardUse::kRead) {
    const ImageBytes* bytes = WholeImage();
    if (bytes == nullptr) return state_;
    // Under the shared lock held since Open, nothing can have changed the
    // card's journal: its listing there is made whole.
    if (!listing_full_) CompleteListing();
    state_ = ReplayJournal(listing_.entries, ports_.hash(bytes->data(), bytes->size()));
    NoteJournalDamage();
    return state_;
  }
  if (use_ == CardUse::kKeep) {
    // In the middle of an action the action's lock stays as it is.
    const bool own_lock = !locked_;
    if (own_lock && !TakeLock(LockMode::kShared).ok()) return state_;
    listing_ = journal_->List(path_);
    listing_full_ = true;
    if (!listing_.entries.empty()) TakeDeferredHash();
    state_ = ReplayJournal(listing_.entries, shown_);
    NoteJournalDamage();
    if (own_lock) {
      ReleaseLock();
      SettleAfterReading();
    }
  }
  return state_;
}

SessionStatus CardSession::ApplyStep(const JournalEntry& listed, const ImageHash& expected,
                                     const ActionName& inner, bool after) {
  auto refused = [&](SessionWhy why) {
    SessionReason reason;
    reason.why = why;
    reason.action = inner;
    reason.after = after;
    reason.text = listed.file;
    return Fail(CardProblem::kRefused, std::move(reason));
  };
  JournalEntry entry = listed;
  if (!journal_->Load(entry)) return refused(SessionWhy::kStepFileDamaged);
  if (entry.image_size != layer_->Size()) return refused(SessionWhy::kStepOtherSize);
  for (const SavedRun& run : entry.runs) {
    if (!layer_->WriteAt(run.pos, run.old_bytes.data(), run.old_bytes.size())) {
      layer_->Discard();
      return refused(SessionWhy::kStepCannotPutBack);
    }
  }
  const ImageBytes& image = layer_->Current();
  if (ports_.hash(image.data(), image.size()) != expected) {
    layer_->Discard();
    return refused(SessionWhy::kStepOtherImage);
  }
  return {};
}

bool CardSession::ClosedNewest() const {
  return !listing_.entries.empty() && listing_.entries.back().mark == EntryMark::kClosed;
}

SessionStatus CardSession::RunStep(StepKind kind, ActionName* done) {
  const bool redo = kind == StepKind::kRedo;
  if (use_ == CardUse::kKeep) {
    // An interrupted action is what undo is for.
    if (SessionStatus s = Begin(!redo); !s.ok()) return s;
  } else if (layer_ == nullptr || !locked_exclusive_) {
    return Fail(CardProblem::kUnopenable, About(SessionWhy::kNoCardForChanges));
  }
  auto refuse = [&](CardProblem problem, SessionReason why) {
    AbandonAction();
    return Fail(problem, std::move(why));
  };
  if (!journal_choice_.enabled) {
    return refuse(CardProblem::kRefused, Reason(SessionWhy::kNeedsJournal));
  }
  // The whole history, from the names listed under this same lock.
  if (!listing_full_) {
    CompleteListing();
    ReplayListing(loaded_, true);
  }
  if (!listing_.folder_problem.empty()) {
    return refuse(CardProblem::kJournalFailed,
                  Reason(SessionWhy::kSaid, listing_.folder_problem));
  }
  Step step;
  if (SessionStatus s = ChooseStep(kind, step); !s.ok()) return refuse(s.problem, s.reason);
  const JournalEntry chosen = *step.entry;
  if (SessionStatus s = ApplyStep(chosen, step.expected, InnerAction(step.name), redo); !s.ok()) {
    return refuse(s.problem, s.reason);
  }
  const ActionResult end = EndAction(step.name, step.undoes, step.redoes);
  if (end.end == ActionEnd::kJournalFailed) {
    return Fail(CardProblem::kJournalFailed, end.reason);
  }
  if (end.end == ActionEnd::kTransferFailed) {
    return Fail(CardProblem::kUnreadable, About(SessionWhy::kWriteFailed));
  }
  if (done != nullptr) *done = step.name;
  return {};
}

SessionStatus CardSession::ChooseStep(StepKind kind, Step& step) const {
  const JournalState& state = state_;
  // What undo cannot reach, said with any refusal of nothing to undo.
  auto nothing = [this](SessionWhy why) {
    SessionReason reason;
    reason.why = why;
    if (why == SessionWhy::kPastReach) reason.number = kKeepPerCard;
    if (const SessionReason bound = JournalReach(); !bound.empty()) {
      reason.bound_number = bound.number;
      reason.bound_file = bound.text;
    }
    return SessionStatus{CardProblem::kNothingToUndo, std::move(reason)};
  };
  if (kind == StepKind::kRecover && !state.interrupted) {
    return nothing(SessionWhy::kNothingInterrupted);
  }
  if (kind == StepKind::kRedo) {
    if (state.interrupted) {
      return {CardProblem::kNothingToUndo, Reason(SessionWhy::kInterruptedWaits)};
    }
    if (state.undone.empty()) {
      return nothing(ClosedNewest()            ? SessionWhy::kClosedPast
                     : state.changed_outside ? SessionWhy::kChangedOutsideRedo
                                             : SessionWhy::kNoUndone);
    }
    step.entry = &state.undone.back();
    step.name = Wrapped(action_kind::kRedo, InnerAction(DecodeActionName(step.entry->words)));
    step.redoes = step.entry->sequence;
  } else if (state.interrupted) {
    step.entry = &*state.interrupted;
    step.name = Wrapped(action_kind::kRollBack, DecodeActionName(step.entry->words));
    step.undoes = step.entry->sequence;
  } else if (!state.done.empty()) {
    step.entry = &state.done.back();
    step.name = Wrapped(action_kind::kUndo, InnerAction(DecodeActionName(step.entry->words)));
    step.undoes = step.entry->sequence;
  } else {
    return nothing(NothingToUndoWhy());
  }
  step.expected = step.entry->before;
  return {};
}

SessionWhy CardSession::NothingToUndoWhy() const {
  if (ClosedNewest()) return SessionWhy::kClosedPast;
  if (state_.changed_outside) return SessionWhy::kChangedOutsideUndo;
  if (state_.empty) return SessionWhy::kJournalEmpty;
  if (PrunedBefore()) return SessionWhy::kPastReach;
  // An entry that cannot be read bounds what undo reaches: the actions
  // older than it are still on the card, not undone.
  return JournalReach().empty() ? SessionWhy::kAllUndone : SessionWhy::kNewerUndone;
}

SessionStatus CardSession::Undo(ActionName* done) { return RunStep(StepKind::kUndo, done); }
SessionStatus CardSession::Redo(ActionName* done) { return RunStep(StepKind::kRedo, done); }
SessionStatus CardSession::Recover(ActionName* done) { return RunStep(StepKind::kRecover, done); }

// Pruning drops the oldest entries of a card: the lowest number left is
// above 1 once any went (a number is taken only once per card).
bool CardSession::PrunedBefore() const {
  return !listing_.entries.empty() && listing_.entries.front().sequence > 1 &&
         listing_.unreadable.empty();
}

}  // namespace raf
