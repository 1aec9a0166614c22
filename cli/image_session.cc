#include "cli/image_session.h"

#include <filesystem>
#include <system_error>

#include "platform/device_area_file.h"
#include "platform/read_ahead_area_file.h"
#include "store/layout.h"

namespace rafcli {

AreaFileOpener DeviceFileOpener() { return raf::OpenDeviceAreaFile; }

Outcome ImageSession::TransferFailure() const {
  return IoFailure(path_ + ": " + kTransferFailedMessage +
                   " (a read or write of the record area failed or came up short)");
}

Outcome ImageSession::LookAtJournal(const raf::CardActions::ImageReader& read_image) {
  raf::CardActions look(path_, journal_);
  const raf::CardCondition condition = look.Inspect(read_image);
  for (const std::string& file : condition.damaged) {
    warnings_.push_back("raf: warning: the journal file " + file +
                        " is damaged or cut short; it is never applied");
  }
  if (!condition.interrupted) return Done();
  const raf::JournalEntry& e = *condition.interrupted;
  const std::string line = path_ + ": the action \"" + e.words + "\" of " + raf::EntryTime(e) +
                           " was interrupted; raf undo " + path_ +
                           " restores the card as it was before it";
  // --no-journal changes the card without recovery: the way on for a card
  // the entry can no longer restore (the instrument changed it since).
  if ((access_ == Access::kChange || access_ == Access::kFormat) && journal_.enabled) {
    return Refused(line + "; nothing is changed on the card until then");
  }
  if (access_ == Access::kUndo) return Done();  // undo is what rolls it back
  warnings_.push_back("raf: warning: " + line);
  return Done();
}

Outcome ImageSession::Open(const std::string& path, Access access) {
  path_ = path;
  access_ = access;
  std::string why;
  std::unique_ptr<raf::AreaFile> file = opener_(path, &why);
  if (file == nullptr) return IoFailure(why);
  if (access == Access::kRead || access == Access::kAny) {
    // A command that only reads gets a file that cannot write and reads the
    // image a window at a time. The journal is looked at first; it reads the
    // whole image only when the newest entry is not marked complete.
    raf::AreaFile& raw = *file;
    LookAtJournal([&raw](std::vector<uint8_t>& bytes) {
      bytes.resize(raw.Size());
      return raw.ReadAt(0, bytes.data(), bytes.size());
    });
    file = raf::ReadAheadAreaFile(std::move(file));
    area_.OpenArea(std::move(file));
  } else {
    // A changing command is one action: its writes wait in the layer.
    auto layer = std::make_unique<raf::WriteBackAreaFile>(std::move(file));
    layer_ = layer.get();
    area_.OpenArea(std::move(layer));
  }
  if (access == Access::kAny) return Done();

  const uint64_t size = area_.ImageSize();
  if (access != Access::kRead && size != raf::kImageSize) {
    return Refused(path + ": the file has " + std::to_string(size) +
                   " bytes; a record area has " + std::to_string(raf::kImageSize) +
                   " bytes, so it is not changed");
  }
  if (layer_ != nullptr) {
    // The whole image is read at once; a card that answers slowly gets the
    // ten tries the signature test gives it.
    for (int tries = 1; !layer_->Loaded() && tries < 10; ++tries) layer_->Reload();
    if (!layer_->Loaded()) return TransferFailure();
    actions_.emplace(path_, journal_);
    raf::WriteBackAreaFile& layer = *layer_;
    Outcome o = LookAtJournal([&layer](std::vector<uint8_t>& bytes) {
      bytes = layer.Current();
      return true;
    });
    if (o.code != kExitDone) return o;
  }
  if (access == Access::kFormat || access == Access::kUndo) return Done();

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
  if (layer_ != nullptr && actions_) {
    const raf::ActionResult end = actions_->End(*layer_, words_, undoes_);
    if (end.end == raf::ActionEnd::kJournalFailed) {
      area_.CloseArea();
      return IoFailure(path_ + ": " + end.message +
                       "; nothing was changed on the card (--no-journal changes it without "
                       "a journal, and without undo)");
    }
    failed = end.end == raf::ActionEnd::kTransferFailed || failed;
  }
  area_.CloseArea();
  layer_ = nullptr;
  return failed ? TransferFailure() : outcome;
}

Outcome RefuseCardAsOutput(const std::string& command, const std::string& image_path,
                           const std::string& out_path) {
  std::error_code error;
  if (std::filesystem::equivalent(image_path, out_path, error)) {
    return Refused("raf " + command + ": " + out_path +
                   " is the record area itself; nothing written");
  }
  return Done();
}

}  // namespace rafcli
