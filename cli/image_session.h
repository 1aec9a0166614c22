// The record area a command works on, opened through the platform's device
// file so that the final sync reaches the card. Open checks what the kind of
// command needs and gives the refusal otherwise:
//
//   kChange  size 2228224 (exit 1), signature present (exit 1), mounted
//   kFormat  size 2228224 (exit 1); the signature need not be there
//   kRead    signature present (exit 1), mounted; any size (reads past the
//            end are transfer failures, exit 3)
//   kAny     opened only: for `info` and `check`, which report what they find
//
// kRead and kAny read through a read-ahead window (platform/
// read_ahead_area_file.h) over the opened file and can write nothing; the
// other kinds write through. A file that cannot be opened for reading and
// writing (missing, read-only, a folder) is exit 3 for every kind. Close
// ends the command: after kChange and kFormat it syncs the area once; any
// transfer that failed or came up short during the command turns the
// outcome into exit 3.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "cli/outcome.h"
#include "store/record_area.h"

namespace rafcli {

enum class Access { kChange, kFormat, kRead, kAny };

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

 private:
  AreaFileOpener opener_;
  raf::RecordArea area_;
  std::string path_;
  Access access_ = Access::kAny;
};

}  // namespace rafcli
