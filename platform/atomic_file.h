// Replacing a file the user keeps as a whole, so that a failed save never
// leaves it half written: the new bytes go to a fresh temporary file in the
// same folder (created exclusively under a unique name), are written in
// full, synced and closed; the temporary file is then renamed over the
// target and the folder synced. When any step fails the temporary file is
// removed and the target keeps its old content (or stays absent).
//
// A target that exists keeps its permission bits; a new one gets the usual
// 0666 less the umask. A target that is a directory is refused. A symbolic
// link as the target is replaced by the file itself.
#pragma once

#include <string>
#include <string_view>

namespace raf {

struct ReplaceResult {
  bool ok = false;
  std::string message;  // what failed, with the path and the system's reason
};

// Steps of a replace, for tests that make one of them fail.
enum class ReplaceStep { kNone, kCreate, kWrite, kSync, kRename };

ReplaceResult ReplaceFileAtomically(const std::string& path, std::string_view bytes,
                                    ReplaceStep fail_at = ReplaceStep::kNone);

}  // namespace raf
