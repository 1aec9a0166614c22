#include "session/card_session.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "session/card_journal_limits.h"
#include "store/layout.h"

namespace raf {
namespace {

constexpr int kLoadTries = 10;  // a card that answers slowly

// Whether the newest entry listed is a roll back (or an undo or redo) not
// yet complete: what it rolls back lies in an older entry.
bool NewestPendingStep(const JournalListing& listing) {
  return !listing.entries.empty() && listing.entries.back().pending() &&
         (listing.entries.back().undoes != 0 || listing.entries.back().redoes != 0);
}

}  // namespace

std::optional<uint64_t> NextSequence(const JournalListing& listing) {
  uint64_t next = listing.entries.empty() ? 1 : listing.entries.back().sequence + 1;
  for (uint64_t taken : listing.sequences) {
    if (taken == next) ++next;
  }
  if (next > kLastSequence) return std::nullopt;
  return next;
}

CardSession::CardSession(SessionPorts ports, JournalChoice journal)
    : ports_(std::move(ports)), journal_choice_(std::move(journal)) {}

CardSession::~CardSession() { Close(); }

SessionStatus CardSession::Fail(CardProblem problem, SessionReason reason) {
  return {problem, std::move(reason)};
}

SessionReason CardSession::About(SessionWhy why) const {
  SessionReason reason;
  reason.why = why;
  reason.path = path_;
  return reason;
}

void CardSession::SetJournal(JournalChoice journal) {
  const bool other_folder = journal.folder != journal_choice_.folder;
  journal_choice_ = std::move(journal);
  if (other_folder && journal_ != nullptr) journal_ = ports_.journal(journal_choice_.folder);
}

const ImageBytes& CardSession::Image() const {
  static const ImageBytes kNone;
  return layer_ != nullptr ? layer_->Current() : kNone;
}

SessionStatus CardSession::TakeLock(LockMode mode) {
  if (locked_ && (locked_exclusive_ || mode == LockMode::kShared)) return {};
  LockResult got = file_->Lock(mode, waiting_ ? 0 : lock_wait_ms_);
  if (waiting_ && got == LockResult::kBusy && lock_wait_ms_ > 0) {
    // The wait is one request to the system, which serves the waiters in
    // turn; a wait the user would notice is said once, beside it, while it
    // lasts.
    std::mutex m;
    std::condition_variable ended;
    bool over = false;
    std::thread notice([&] {
      std::unique_lock<std::mutex> hold(m);
      if (lock_wait_ms_ > kWaitNoticeMs &&
          !ended.wait_for(hold, std::chrono::milliseconds(kWaitNoticeMs), [&] { return over; })) {
        waiting_(lock_wait_ms_);
      }
    });
    got = file_->Lock(mode, lock_wait_ms_);
    {
      const std::lock_guard<std::mutex> hold(m);
      over = true;
    }
    ended.notify_one();
    notice.join();
  }
  switch (got) {
    case LockResult::kHeld:
      locked_ = true;
      locked_exclusive_ = mode == LockMode::kExclusive;
      return {};
    case LockResult::kBusy:
      return Fail(CardProblem::kBusy, About(SessionWhy::kBusy));
    case LockResult::kFailed:
      break;
  }
  return Fail(CardProblem::kLockFailed, About(SessionWhy::kCannotLock));
}

void CardSession::ReleaseLock() {
  if (!locked_ || file_ == nullptr) return;
  file_->Unlock();
  locked_ = false;
  locked_exclusive_ = false;
}

// A reader lists the journal folder for the card's entries of the older
// flat layout until they are moved into the card's folder, which only the
// holder of the exclusive lock does. The first read that can take it
// without waiting moves them, as a change would, so that no later read
// lists the whole folder; a card another program is using is left to the
// next read. Only after the read let go of its lock: nothing read under
// it is read again, and nothing waits.
void CardSession::SettleAfterReading() {
  if (!listing_.flat_listed || locked_ || file_ == nullptr || journal_ == nullptr) return;
  listing_.flat_listed = false;
  if (file_->Lock(LockMode::kExclusive, 0) != LockResult::kHeld) return;
  journal_->Settle(path_);
  file_->Unlock();
}

SessionStatus CardSession::LoadImage(bool read_again, bool hash_later) {
  // The buffer about to be read again is the only copy of what was shown.
  TakeDeferredHash();
  // A layer made just now has read the file once already: reading it again
  // at once would cost a second whole-image read on every command.
  if (read_again) layer_->Reload();
  for (int tries = 1; !layer_->Loaded() && tries < kLoadTries; ++tries) layer_->Reload();
  if (!layer_->Loaded()) {
    return Fail(CardProblem::kUnreadable, About(SessionWhy::kNotReadWhole));
  }
  if (hash_later) {
    hash_waits_ = true;
    return {};
  }
  const ImageBytes& image = layer_->Current();
  loaded_ = ports_.hash(image.data(), image.size());
  return {};
}

void CardSession::TakeDeferredHash() {
  if (!hash_waits_) return;
  hash_waits_ = false;
  if (layer_ == nullptr) return;
  const ImageBytes& image = layer_->Current();
  loaded_ = ports_.hash(image.data(), image.size());
  shown_ = loaded_;
}

void CardSession::ReadJournal(bool tidy, bool full) {
  if (tidy) journal_->Settle(path_);
  listing_ = journal_->List(path_, full ? ListDepth::kAll : ListDepth::kNewestWithSizes);
  listing_full_ = full;
  if (!full && NewestPendingStep(listing_)) CompleteListing();
  // The replay of no entries never looks at the image's hash.
  if (!listing_.entries.empty()) TakeDeferredHash();
  ReplayListing(loaded_, tidy);
}

void CardSession::CompleteListing() {
  listing_ = journal_->Complete(path_, listing_);
  listing_full_ = true;
}

void CardSession::ReplayListing(const ImageHash& hash, bool tidy) {
  state_ = ReplayJournal(listing_.entries, hash);
  NoteJournalDamage();
  if (!tidy) return;
  // Only the holder of the exclusive lock comes here: no action of another
  // program is under way, so a pending newest entry is settled for good.
  if (state_.never_began) {
    journal_->Drop(*state_.never_began);
    listing_.entries.pop_back();
    state_.never_began.reset();
  }
  // A mark that fails again leaves the entry pending; it still reads as
  // complete, and the next action marks it before writing its own.
  (void)MarkUnmarked();
}

bool CardSession::MarkUnmarked() {
  if (!state_.unmarked) return true;
  if (!journal_->Mark(listing_.entries.back(), EntryMark::kComplete)) return false;
  state_.unmarked.reset();
  return true;
}

SessionStatus CardSession::Open(const std::string& path, CardUse use, CardNeeds needs,
                                bool allow_interrupted) {
  Close();
  path_ = path;
  use_ = use;
  warnings_.clear();
  interrupted_warning_ = std::string::npos;
  if (journal_ == nullptr) journal_ = ports_.journal(journal_choice_.folder);
  CardOpening opening = ports_.open(path, use != CardUse::kRead);
  if (opening.file == nullptr) {
    SessionReason said = About(SessionWhy::kSaid);
    said.text = opening.why;
    return Fail(opening.missing ? CardProblem::kMissing : CardProblem::kUnopenable, said);
  }
  read_only_ = !opening.file->Writable();
  if (use == CardUse::kAct && read_only_) {
    SessionReason protected_because = About(SessionWhy::kWriteProtectedBecause);
    protected_because.text = opening.why;
    return Fail(CardProblem::kReadOnly, protected_because);
  }
  file_ = opening.file.get();
  if (SessionStatus s = TakeLock(use == CardUse::kAct ? LockMode::kExclusive : LockMode::kShared);
      !s.ok()) {
    file_ = nullptr;
    return s;
  }
  if (use == CardUse::kRead) {
    OpenForReading(opening);
  } else {
    auto layer = std::make_unique<WriteBackAreaFile>(std::move(opening.file));
    layer_ = layer.get();
    area_.OpenArea(std::move(layer));
    // A kept card's hash is first needed by its first action or look, which
    // may never come; a card whose journal holds entries needs it at once.
    if (SessionStatus s = LoadImage(false, use == CardUse::kKeep); !s.ok()) {
      // A kept card holds no lock between calls, refused or not.
      if (use == CardUse::kKeep) ReleaseLock();
      return s;
    }
    ReadJournal(use == CardUse::kAct);
  }
  NoteJournalDamage();
  if (SessionStatus s = NoteInterrupted(use, allow_interrupted); !s.ok()) return s;
  // What is shown is the image read, whether or not it meets the needs: a
  // kept card that is not formatted is shown so, and formatting it is no
  // change made by another program.
  shown_ = loaded_;
  TakeStamp();
  const SessionStatus needed = CheckNeeds(needs);
  if (use == CardUse::kKeep) {
    ReleaseLock();
    SettleAfterReading();
  }
  return needed;
}

// A reader looks at the journal only to warn: the whole image is read for
// its hash only when the newest entry is pending.
void CardSession::OpenForReading(CardOpening& opening) {
  listing_ = journal_->List(path_, ListDepth::kNewest);
  if (NewestPendingStep(listing_)) CompleteListing();
  if (!listing_.entries.empty() && listing_.entries.back().pending()) {
    if (const ImageBytes* bytes = WholeImage(); bytes != nullptr) {
      state_ = ReplayJournal(listing_.entries, ports_.hash(bytes->data(), bytes->size()));
    }
  }
  std::unique_ptr<AreaFile> file = std::move(opening.file);
  if (ports_.read_ahead) file = ports_.read_ahead(std::move(file));
  reader_ = file.get();
  area_.OpenArea(std::move(file));
}

SessionStatus CardSession::NoteInterrupted(CardUse use, bool allow_interrupted) {
  if (!state_.interrupted) return {};
  const bool refuse = use == CardUse::kAct && !allow_interrupted && journal_choice_.enabled;
  SessionReason line = About(SessionWhy::kInterrupted);
  line.action = DecodeActionName(state_.interrupted->words);
  if (refuse) {
    line.refused = true;
    return Fail(CardProblem::kInterrupted, line);
  }
  if (use != CardUse::kAct || !allow_interrupted || !journal_choice_.enabled) {
    interrupted_warning_ = warnings_.size();
    warnings_.push_back(line);
  }
  return {};
}

const ImageBytes* CardSession::WholeImage() {
  if (whole_read_ == WholeRead::kNotYet) {
    whole_.resize(file_->Size());
    whole_read_ = file_->ReadAt(0, whole_.data(), whole_.size()) ? WholeRead::kRead
                                                                 : WholeRead::kFailed;
  }
  return whole_read_ == WholeRead::kRead ? &whole_ : nullptr;
}

void CardSession::NoteJournalDamage() {
  auto note = [this](SessionWhy why, const std::string& text) {
    const bool noted = std::any_of(warnings_.begin(), warnings_.end(), [&](const SessionReason& w) {
      return w.why == why && w.text == text;
    });
    if (noted) return;
    SessionReason reason;
    reason.why = why;
    reason.text = text;
    warnings_.push_back(std::move(reason));
  };
  if (!listing_.folder_problem.empty()) note(SessionWhy::kSaid, listing_.folder_problem);
  for (const std::string& f : listing_.damaged) note(SessionWhy::kJournalFileDamaged, f);
  for (const std::string& f : listing_.skipped) note(SessionWhy::kJournalStray, f);
  for (const std::string& f : listing_.unparsed) note(SessionWhy::kJournalBadNumber, f);
}

SessionStatus CardSession::CheckNeeds(CardNeeds needs) {
  if (needs == CardNeeds::kNothing) return {};
  const uint64_t size = area_.ImageSize();
  if (needs != CardNeeds::kSignature && size != kImageSize) {
    SessionReason wrong = About(SessionWhy::kWrongSize);
    wrong.number = size;
    return Fail(CardProblem::kWrongSize, wrong);
  }
  if (needs == CardNeeds::kSize) return {};
  // IsFormatted tries the signature up to ten times, for a card that answers
  // slowly; a failed try that a later one made good is no failure.
  const Formatting formatted = area_.IsFormatted();
  if (formatted == Formatting::kFormatted) area_.ResetTransferFailure();
  if (area_.HadTransferFailure()) {
    return Fail(CardProblem::kUnreadable, About(SessionWhy::kReadFailed));
  }
  if (formatted != Formatting::kFormatted) {
    return Fail(CardProblem::kUnformatted, About(SessionWhy::kNotFormatted));
  }
  // A failed read sets the transfer flag, which is what decides here.
  (void)area_.Mount();
  if (area_.HadTransferFailure()) {
    return Fail(CardProblem::kUnreadable, About(SessionWhy::kReadFailed));
  }
  return {};
}

void CardSession::Close() {
  if (layer_ != nullptr && layer_->HasPending()) layer_->Discard();
  ReleaseLock();
  // A command that only reads held its lock to the end.
  if (use_ == CardUse::kRead) SettleAfterReading();
  area_.CloseArea();
  file_ = nullptr;
  layer_ = nullptr;
  reader_ = nullptr;
  read_only_ = false;
  state_ = JournalState();
  hash_waits_ = false;
  listing_ = JournalListing();
  listing_full_ = false;
  ImageBytes().swap(whole_);
  whole_read_ = WholeRead::kNotYet;
}

void CardSession::TakeStamp() {
  shown_stamp_ = file_->Stamp();
  stamped_at_ = ports_.now();
}

// A write time moves in steps as coarse as two seconds (a FAT card), so an
// unchanged stamp says nothing about a write made within a step of the time
// it was taken. Once the write time lay that far behind when the stamp was
// taken, any later write gives another time: the image is as shown, and the
// whole read (a few hundred microseconds for a card) is saved.
bool CardSession::StampSettled() {
  constexpr int64_t kCoarsestStepNs = 3'000'000'000;
  const std::pair<uint64_t, int64_t> stamp = file_->Stamp();
  return stamp == shown_stamp_ && stamp.second != 0 && stamped_at_ != 0 &&
         stamped_at_ * 1'000'000'000 - stamp.second >= kCoarsestStepNs;
}

// The card's file was replaced under the session: the file now at the path
// is opened in its place and shown, as after any change of another program.
SessionStatus CardSession::OpenAgain() {
  const std::string path = path_;
  const SessionStatus s = Open(path, CardUse::kKeep, CardNeeds::kNothing);
  if (!IsOpen() || !s.ok()) return s;
  return Fail(CardProblem::kChanged, About(SessionWhy::kFileReplaced));
}

SessionStatus CardSession::LookForChange(bool thorough, bool* changed) {
  *changed = false;
  // Never in the middle of an action: the layer holds its writes, and the
  // lock is the action's.
  if (!IsOpen() || layer_ == nullptr || use_ != CardUse::kKeep || locked_) return {};
  if (!file_->StillAt(path_)) {
    const SessionStatus s = OpenAgain();
    *changed = s.problem == CardProblem::kChanged;
    return *changed ? SessionStatus{} : s;
  }
  const std::pair<uint64_t, int64_t> stamp = file_->Stamp();
  if (!thorough && stamp == shown_stamp_) return {};
  if (SessionStatus s = TakeLock(LockMode::kShared); !s.ok()) return s;
  SessionStatus s = LoadImage();
  if (s.ok()) ReadJournal(false);
  ReleaseLock();
  SettleAfterReading();
  if (!s.ok()) return s;
  shown_stamp_ = stamp;
  if (loaded_ != shown_) {
    shown_ = loaded_;
    *changed = true;
  }
  return {};
}

bool CardSession::IsCardFile(const std::string& path) const {
  return !path_.empty() && !path.empty() && ports_.same_file && ports_.same_file(path_, path);
}

}  // namespace raf
