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
// A file that cannot be opened for reading and writing (missing, read-only,
// a folder) is exit 3 for every kind. Close ends the command: after kChange
// and kFormat it syncs the area once; any transfer that failed or came up
// short during the command turns the outcome into exit 3.
#pragma once

#include <string>

#include "cli/outcome.h"
#include "store/record_area.h"

namespace rafcli {

enum class Access { kChange, kFormat, kRead, kAny };

class ImageSession {
 public:
  Outcome Open(const std::string& path, Access access);
  Outcome Close(Outcome outcome);

  raf::RecordArea& area() { return area_; }
  const std::string& path() const { return path_; }
  bool IsOpen() const { return area_.IsOpen(); }
  // The refusal of a transfer failure, naming the image.
  Outcome TransferFailure() const;

 private:
  raf::RecordArea area_;
  std::string path_;
  Access access_ = Access::kAny;
};

}  // namespace rafcli
