// A card on a read-only mount, as a write-protected SD card mounts: the
// file's permission bits allow writing, but the system refuses it (EROFS).
// raf reads it as any other card and refuses each change with exit 3 and one
// line, nothing written. The mount is made in a mount namespace of a child
// process of its own; where the system allows none (no privilege), the test
// is skipped.
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/raf_command.h"
#include "tests/cli/cli_fixture.h"
#include "tests/platform/temp_folder.h"

namespace raftest {
namespace {

int RafCode(const std::vector<std::string>& args, std::string* err = nullptr) {
  std::ostringstream out, error;
  const int code = rafcli::RunRaf(args, out, error);
  if (err != nullptr) *err = error.str();
  return code;
}

// In the child: 0 when every expectation held, else the number of the
// first that failed; 77 when no read-only mount could be made.
int InReadOnlyMount(const std::string& folder, const std::string& card) {
  if (unshare(CLONE_NEWNS) != 0) return 77;
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return 77;
  if (mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0) return 77;
  if (mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
    return 77;
  }
  const std::string before = ReadWholeFile(card);
  for (const char* command : {"info", "jobs", "check"}) {
    if (RafCode({command, card}) != 0) return 1;
  }
  if (RafCode({"records", card, "ROAD01"}) != 0) return 2;
  std::string err;
  if (RafCode({"job-new", card, "NEW"}, &err) != 3) return 3;
  if (err.find("write-protected") == std::string::npos || err.find('\n') != err.size() - 1) {
    return 4;
  }
  if (RafCode({"point", card, "ROAD01", "P9", "1", "2"}) != 3) return 5;
  return ReadWholeFile(card) == before ? 0 : 6;
}

TEST(ReadOnlyMount, ACardOnAReadOnlyMountIsReadAndNeverWritten) {
  ScopedStateFolder state;
  TempFolder dir;
  const std::string folder = dir.File("card");
  std::filesystem::create_directories(folder);
  const std::string card = folder + "/CARD.RAF";
  ASSERT_EQ(0, RafCode({"create", card, "--demo"}));
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(InReadOnlyMount(folder, card));
  int status = 0;
  ASSERT_EQ(child, waitpid(child, &status, 0));
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no read-only mount can be made here";
  EXPECT_EQ(0, WEXITSTATUS(status)) << "expectation " << WEXITSTATUS(status) << " failed";
}

}  // namespace
}  // namespace raftest
