// A card file opened for reading and writing only, for tests and benches
// that want a writable file or none: nullptr (why, if given, saying so with
// the path) when the file cannot be written. The front ends open a card
// through OpenCardFile, which opens a card that cannot be written for
// reading.
#pragma once

#include <memory>
#include <string>

#include "platform/device_area_file.h"

namespace raf {

inline std::unique_ptr<AreaFile> OpenDeviceAreaFile(const std::string& path, std::string* why) {
  CardOpening opening = OpenCardFile(path, true);
  if (opening.file != nullptr && !opening.file->Writable()) {
    if (why != nullptr) *why = path + ": cannot be opened for writing: " + opening.why;
    return nullptr;
  }
  if (opening.file == nullptr && why != nullptr) *why = opening.why;
  return std::move(opening.file);
}

}  // namespace raf
