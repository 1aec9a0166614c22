#include "cli/image_session.h"

#include "platform/session_ports.h"

namespace rafcli {

raf::SessionPorts CommandPorts(const CardFileOpener& opener) {
  raf::SessionPorts ports = raf::PlatformSessionPorts();
  if (opener) ports.open = opener;
  return ports;
}

ImageSession::ImageSession(raf::SessionPorts ports)
    : ports_(ports), session_(std::move(ports), raf::JournalChoice{}) {}

Outcome ImageSession::TransferFailure() const {
  return IoFailure(path() + ": " + kTransferFailedMessage +
                   " (a read or write of the record area failed or came up short)");
}

Outcome ImageSession::FromStatus(const raf::SessionStatus& status) const {
  using raf::CardProblem;
  switch (status.problem) {
    case CardProblem::kNone:
      return Done();
    case CardProblem::kMissing:
    case CardProblem::kUnopenable:
    case CardProblem::kLockFailed:
    case CardProblem::kReadOnly:
    case CardProblem::kJournalFailed:
      return IoFailure(status.detail);
    case CardProblem::kUnreadable:
      return TransferFailure();
    case CardProblem::kUnformatted:
      return Refused(path() + ": " + kNotFormattedMessage);
    case CardProblem::kBusy:
    case CardProblem::kWrongSize:
    case CardProblem::kInterrupted:
    case CardProblem::kChanged:
    case CardProblem::kNothingToUndo:
    case CardProblem::kRefused:
      break;
  }
  return Refused(status.detail);
}

Outcome ImageSession::Open(const std::string& path, Access access) {
  access_ = access;
  raf::CardUse use = raf::CardUse::kAct;
  raf::CardNeeds needs = raf::CardNeeds::kSize;
  switch (access) {
    case Access::kChange:
      needs = raf::CardNeeds::kFormatted;
      break;
    case Access::kFormat:
    case Access::kUndo:
      break;
    case Access::kRead:
      use = raf::CardUse::kRead;
      needs = raf::CardNeeds::kSignature;
      break;
    case Access::kAny:
      use = raf::CardUse::kRead;
      needs = raf::CardNeeds::kNothing;
      break;
  }
  return FromStatus(session_.Open(path, use, needs, access == Access::kUndo));
}

Outcome ImageSession::Close(Outcome outcome) {
  if (!session_.IsOpen()) return outcome;
  bool failed = session_.area().HadTransferFailure();
  if (access_ == Access::kChange || access_ == Access::kFormat) {
    // What the command stored stands, refused or not (an import that
    // filled the job keeps the points that fit): the action ends either way.
    const raf::ActionResult end = session_.EndAction(action_);
    if (end.end == raf::ActionEnd::kJournalFailed) {
      session_.Close();
      return IoFailure(path() + ": " + end.message +
                       "; nothing was changed on the card (--no-journal changes it without "
                       "a journal, and without undo)");
    }
    failed = end.end == raf::ActionEnd::kTransferFailed || failed;
  }
  // Said before Close, which forgets the path.
  if (failed) outcome = TransferFailure();
  session_.Close();
  return outcome;
}

std::vector<std::string> ImageSession::warnings() const {
  std::vector<std::string> lines;
  for (const std::string& w : session_.Warnings()) lines.push_back("raf: warning: " + w);
  for (const std::string& w : extra_warnings_) lines.push_back("raf: warning: " + w);
  return lines;
}

}  // namespace rafcli
