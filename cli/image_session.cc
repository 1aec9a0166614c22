#include "cli/image_session.h"

#include "platform/device_area_file.h"
#include "platform/read_ahead_area_file.h"
#include "store/layout.h"

namespace rafcli {

AreaFileOpener DeviceFileOpener() { return raf::OpenDeviceAreaFile; }

Outcome ImageSession::TransferFailure() const {
  return IoFailure(path_ + ": " + kTransferFailedMessage +
                   " (a read or write of the record area failed or came up short)");
}

Outcome ImageSession::Open(const std::string& path, Access access) {
  path_ = path;
  access_ = access;
  std::string why;
  std::unique_ptr<raf::AreaFile> file = opener_(path, &why);
  if (file == nullptr) return IoFailure(why);
  // A command that only reads gets a file that cannot write and reads the
  // image a window at a time; one that changes it writes through.
  if (access == Access::kRead || access == Access::kAny) {
    file = raf::ReadAheadAreaFile(std::move(file));
  }
  area_.OpenArea(std::move(file));
  if (access == Access::kAny) return Done();

  const uint64_t size = area_.ImageSize();
  if ((access == Access::kChange || access == Access::kFormat) && size != raf::kImageSize) {
    return Refused(path + ": the file has " + std::to_string(size) +
                   " bytes; a record area has " + std::to_string(raf::kImageSize) +
                   " bytes, so it is not changed");
  }
  if (access == Access::kFormat) return Done();

  // IsFormatted tries the signature up to ten times, for a card that answers
  // slowly; a failed try that a later one made good is no failure.
  const int formatted = area_.IsFormatted();
  if (formatted == 1) area_.ResetTransferFailure();
  if (area_.HadTransferFailure()) return TransferFailure();
  if (formatted != 1) return Refused(path + ": " + kNotFormattedMessage);
  area_.Mount();
  if (area_.HadTransferFailure()) return TransferFailure();
  return Done();
}

Outcome ImageSession::Close(Outcome outcome) {
  if (!area_.IsOpen()) return outcome;
  bool failed = area_.HadTransferFailure();
  if (access_ == Access::kChange || access_ == Access::kFormat) {
    failed = area_.SyncArea() != raf::kDone || failed;
  }
  area_.CloseArea();
  return failed ? TransferFailure() : outcome;
}

}  // namespace rafcli
