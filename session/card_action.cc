#include "session/card_session.h"

#include <algorithm>

#include "session/card_journal_limits.h"

namespace raf {
namespace {

// Notes a number just taken by an entry written, in order.
void TakeNumber(JournalListing& listing, uint64_t sequence) {
  std::vector<uint64_t>& taken = listing.sequences;
  taken.insert(std::lower_bound(taken.begin(), taken.end(), sequence), sequence);
}

}  // namespace

SessionStatus CardSession::Begin(bool for_roll_back) {
  if (!IsOpen() || layer_ == nullptr) {
    return Fail(CardProblem::kUnopenable, About(SessionWhy::kNoCardForChanges));
  }
  if (read_only_) {
    return Fail(CardProblem::kReadOnly, About(SessionWhy::kWriteProtected));
  }
  if (use_ == CardUse::kKeep) {
    if (!file_->StillAt(path_)) return OpenAgain();
    if (SessionStatus s = TakeLock(LockMode::kExclusive); !s.ok()) return s;
    // What was shown is hashed from the bytes as read, before the layer is
    // read again or written.
    TakeDeferredHash();
    if (StampSettled()) {
      loaded_ = shown_;  // the layer holds the image as shown
    } else if (SessionStatus s = LoadImage(); !s.ok()) {
      ReleaseLock();
      return s;
    }
    ReadJournal(true);
    if (loaded_ != shown_) {
      shown_ = loaded_;
      TakeStamp();
      ReleaseLock();
      return Fail(CardProblem::kChanged, About(SessionWhy::kChangedElsewhere));
    }
  }
  if (state_.interrupted && journal_choice_.enabled && !for_roll_back) {
    if (use_ == CardUse::kKeep) ReleaseLock();
    return Fail(CardProblem::kInterrupted, About(SessionWhy::kInterruptedWaits));
  }
  return {};
}

void CardSession::AbandonAction() {
  if (layer_ != nullptr) layer_->Discard();
  if (use_ == CardUse::kKeep) ReleaseLock();
}

ActionResult CardSession::RefuseAction(SessionReason why) {
  layer_->Discard();
  if (use_ == CardUse::kKeep) ReleaseLock();
  return {ActionEnd::kJournalFailed, std::move(why)};
}

ActionResult CardSession::EndAction(const ActionName& name, uint64_t undoes, uint64_t redoes) {
  ActionResult result;
  if (layer_ == nullptr) return result;
  const std::vector<WriteBackAreaFile::Run> runs = layer_->PendingRuns();
  if (runs.empty()) {
    layer_->Discard();  // writes that changed nothing leave nothing pending
    if (use_ == CardUse::kKeep) ReleaseLock();
    return result;
  }
  const ImageBytes& image = layer_->Current();
  const ImageHash after = ports_.hash(image.data(), image.size());
  // No entry is written after one whose burst reached the card but whose
  // mark did not: read back, that one would pass for an interrupted action,
  // and an undo of it for its roll back (which leaves nothing to redo).
  if (journal_choice_.enabled && !MarkUnmarked()) {
    return RefuseAction(Reason(SessionWhy::kPreviousUnmarked));
  }
  if (!journal_choice_.enabled && state_.interrupted && !CloseInterrupted()) {
    return RefuseAction(Reason(SessionWhy::kInterruptedNotClosed));
  }
  JournalEntry entry;
  if (journal_choice_.enabled) {
    entry.undoes = undoes;
    entry.redoes = redoes;
    entry.before = loaded_;
    entry.after = after;
    entry.words = EncodeActionName(name);
    for (const WriteBackAreaFile::Run& run : runs) {
      entry.runs.push_back({run.pos, layer_->CommittedBytes(run)});
    }
    if (SessionReason why; !WriteEntry(entry, &why)) return RefuseAction(std::move(why));
  }
  if (!layer_->Commit()) return AfterFailedBurst(entry);
  if (journal_choice_.enabled) {
    AfterBurst(entry);
  } else if (state_.interrupted) {
    NoteClosedInterrupted();
  }
  loaded_ = after;
  shown_ = after;
  TakeStamp();
  state_ = ReplayJournal(listing_.entries, after);
  if (use_ == CardUse::kKeep) ReleaseLock();
  result.end = ActionEnd::kDone;
  return result;
}

// Without the journal, a change past an interrupted action leaves that
// action's old bytes restoring nothing. Its entries are closed before the
// burst, and the change is refused while they cannot be: left pending,
// the entry would be offered for a roll back that puts those old bytes
// back over this change.
bool CardSession::CloseInterrupted() {
  JournalEntry closed = *state_.interrupted;
  bool all_closed = journal_->Mark(closed, EntryMark::kClosed);
  // Its roll backs that were cut short restore nothing either.
  for (JournalEntry cut : state_.roll_backs_cut) {
    all_closed = all_closed && journal_->Mark(cut, EntryMark::kClosed);
  }
  return all_closed;
}

bool CardSession::WriteEntry(JournalEntry& entry, SessionReason* why) {
  const std::optional<uint64_t> sequence = NextSequence(listing_);
  if (!listing_.folder_problem.empty()) {
    *why = Reason(SessionWhy::kSaid, listing_.folder_problem);
    return false;
  }
  if (!sequence) {
    *why = Reason(SessionWhy::kNoNumberLeft);
    return false;
  }
  entry.sequence = *sequence;
  entry.time = ports_.now();
  entry.image_size = layer_->Size();
  entry.image_path = journal_->CardPath(path_);
  std::string said;
  if (journal_->Write(entry, &said)) return true;
  *why = Reason(SessionWhy::kSaid, std::move(said));
  return false;
}

// The entry stays pending: the card reads as interrupted until it is
// rolled back.
ActionResult CardSession::AfterFailedBurst(JournalEntry& entry) {
  LoadImage();
  shown_ = loaded_;
  TakeStamp();
  if (journal_choice_.enabled) {
    entry.runs.clear();
    listing_.named.insert(listing_.named.begin(), {entry.sequence, entry.file});
    listing_.entries.push_back(entry);
    listing_.last_sequence = std::max(listing_.last_sequence, entry.sequence);
    TakeNumber(listing_, entry.sequence);
    state_ = ReplayJournal(listing_.entries, loaded_);
  }
  if (use_ == CardUse::kKeep) ReleaseLock();
  // The system's reason, when it gave one.
  SessionReason said;
  if (std::string why = file_->WriteFailure(); !why.empty()) {
    said = Reason(SessionWhy::kSaid, std::move(why));
  }
  return {ActionEnd::kTransferFailed, std::move(said)};
}

void CardSession::AfterBurst(JournalEntry& entry) {
  // The burst is on the card and the entry keeps its old bytes, so a failed
  // mark loses nothing: the entry stays pending with the card as it left
  // it, reads as complete (undo takes it back), and is marked again by the
  // next action or opening before anything else is written (MarkUnmarked).
  (void)journal_->Mark(entry, EntryMark::kComplete);
  entry.runs.clear();
  listing_.named.insert(listing_.named.begin(), {entry.sequence, entry.file});
  listing_.entries.push_back(entry);
  listing_.last_sequence = std::max(listing_.last_sequence, entry.sequence);
  TakeNumber(listing_, entry.sequence);
  ++listing_.names;
  listing_.bytes += entry.stored_size;
  // Pruning reads every entry: only once the card's entries may have
  // passed a limit (neither stack can hold more entries than there are).
  if (listing_.names > kKeepPerCard || listing_.bytes > kKeepBytes) {
    if (!listing_full_) CompleteListing();
    Prune(entry);
  } else {
    journal_->SweepTemporaries();
  }
}

// The interrupted action's old bytes no longer restore anything once the
// card was changed past it (closed with its cut roll backs before the
// burst).
void CardSession::NoteClosedInterrupted() {
  const JournalEntry& closed = *state_.interrupted;
  // This line takes the place of Open's, which offered the roll back.
  SessionReason line = About(SessionWhy::kInterruptedClosed);
  line.action = DecodeActionName(closed.words);
  if (interrupted_warning_ < warnings_.size()) {
    warnings_[interrupted_warning_] = line;
  } else {
    warnings_.push_back(line);
  }
  interrupted_warning_ = std::string::npos;
  listing_ = journal_->List(path_);
  listing_full_ = true;
}


void CardSession::Prune(const JournalEntry& written) {
  journal_->SweepTemporaries();
  std::vector<JournalEntry>& entries = listing_.entries;
  const JournalState state = ReplayJournal(entries, written.after);
  uint64_t cut = OldestNeeded(state, entries, kKeepPerCard);
  uint64_t total = 0;
  for (const JournalEntry& e : entries) {
    if (e.sequence >= cut) total += e.stored_size;
  }
  // The card's entries stay within their bytes, oldest dropped first; the
  // entry just written stays whatever its size.
  for (const JournalEntry& e : entries) {
    if (total <= kKeepBytes || e.sequence >= written.sequence) break;
    if (e.sequence >= cut) {
      total -= e.stored_size;
      cut = e.sequence + 1;
    }
  }
  std::vector<JournalEntry> kept;
  for (const JournalEntry& e : entries) {
    if (e.sequence < cut) {
      journal_->Drop(e);
    } else {
      kept.push_back(e);
    }
  }
  entries = std::move(kept);
}

}  // namespace raf
