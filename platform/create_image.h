// A new, zero-filled file of a given size, for `raf create`: created
// exclusively (an existing file, or anything else at the path, is never
// touched), every byte written as 0 and synced, so the card really holds the
// space. A file that could not be made whole is removed again.
#pragma once

#include <cstdint>
#include <string>

namespace raf {

enum class CreateStatus { kCreated, kExists, kFailed };

struct CreateResult {
  CreateStatus status = CreateStatus::kFailed;
  std::string message;  // with the path, when not kCreated
};

CreateResult CreateZeroFile(const std::string& path, uint64_t size);

// Removes a file this program created and could not finish.
void RemoveCreatedFile(const std::string& path);

}  // namespace raf
