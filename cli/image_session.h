// The record area a command works on, opened through the platform's device
// file so that the final sync reaches the card. Open checks what the kind of
// command needs and gives the refusal otherwise:
//
//   kChange  size 2228224 (exit 1), signature present (exit 1), mounted
//   kFormat  size 2228224 (exit 1); the signature need not be there
//   kRead    signature present (exit 1), mounted; any size (reads past the
//            end are transfer failures, exit 3)
//   kAny     opened only: for `info` and `check`, which report what they find
//   kUndo    size 2228224 (exit 1); for `undo`, which may bring back an
//            image without the signature
//
// kRead and kAny read through a read-ahead window (platform/
// read_ahead_area_file.h) over the opened file and can write nothing; the
// other kinds make the command one action (platform/area_action.h): the
// store works over a write-back layer, and Close ends the action (journal,
// burst, one sync). A file that cannot be opened for reading and writing
// (missing, read-only, a folder) is exit 3 for every kind. Any transfer that
// failed or came up short during the command turns the outcome into exit 3;
// a journal that cannot be written refuses the action (exit 3), the card
// untouched.
//
// Every kind looks at the card's journal on opening: when an action on it
// was interrupted, the session's warning says so and names `raf undo`, and
// kChange and kFormat refuse (exit 1) until the card is rolled back, unless
// the journal is off for the command (--no-journal: no recovery either).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/outcome.h"
#include "platform/area_action.h"
#include "store/record_area.h"
#include "store/write_back_area_file.h"

namespace rafcli {

enum class Access { kChange, kFormat, kRead, kAny, kUndo };

// Opens the file under an image; nullptr with why set when it cannot.
using AreaFileOpener =
    std::function<std::unique_ptr<raf::AreaFile>(const std::string& path, std::string* why)>;
// OpenDeviceAreaFile.
AreaFileOpener DeviceFileOpener();

class ImageSession {
 public:
  explicit ImageSession(AreaFileOpener opener) : opener_(std::move(opener)) {}

  Outcome Open(const std::string& path, Access access);
  Outcome Close(Outcome outcome);

  raf::RecordArea& area() { return area_; }
  const std::string& path() const { return path_; }
  bool IsOpen() const { return area_.IsOpen(); }
  const AreaFileOpener& opener() const { return opener_; }
  // The refusal of a transfer failure, naming the image.
  Outcome TransferFailure() const;

  // Set before Open: whether the action is journaled, and where.
  void SetJournal(raf::JournalChoice choice) { journal_ = std::move(choice); }
  // How the action is named in the journal ("job-del ROAD01"); set before
  // Close. undoes: the entry an undo takes back.
  void SetActionWords(std::string words, uint64_t undoes = 0) {
    words_ = std::move(words);
    undoes_ = undoes;
  }
  // The write-back layer and the card's actions of a changing session;
  // nullptr for the reading kinds.
  raf::WriteBackAreaFile* layer() { return layer_; }
  raf::CardActions* actions() { return actions_ ? &*actions_ : nullptr; }
  // Lines for standard error besides the outcome's (an interrupted action,
  // a damaged journal file).
  const std::vector<std::string>& warnings() const { return warnings_; }

 private:
  // The journal's view of the card as opened; a refusal for a changing
  // session when an action was interrupted.
  Outcome LookAtJournal(const raf::CardActions::ImageReader& read_image);

  AreaFileOpener opener_;
  raf::RecordArea area_;
  std::string path_;
  Access access_ = Access::kAny;
  raf::JournalChoice journal_;
  std::optional<raf::CardActions> actions_;
  raf::WriteBackAreaFile* layer_ = nullptr;  // owned by area_
  std::string words_;
  uint64_t undoes_ = 0;
  std::vector<std::string> warnings_;
};

// A file that a reading command writes (an export, a plot) never takes the
// place of the card it reads: the card would be lost. Refused (exit 1) when
// out_path names the image's own file, through a link too; Done otherwise.
Outcome RefuseCardAsOutput(const std::string& command, const std::string& image_path,
                           const std::string& out_path);

}  // namespace rafcli
