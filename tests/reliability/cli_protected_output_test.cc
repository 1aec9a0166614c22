// raf export over a write-protected file: refused (exit 3, "is
// write-protected"), the file kept, also when run as root, whom the system
// would let through.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "tests/cli/cli_fixture.h"

namespace raftest {
namespace {

class ProtectedOutputTest : public CardTest {
 protected:
  ScopedStateFolder state_;
};

TEST_F(ProtectedOutputTest, ExportOverAWriteProtectedFileIsRefused) {
  ASSERT_EQ(0, Run({"job-new", "ROAD01"}).code);
  ASSERT_EQ(0, Run({"point", "ROAD01", "P1", "1", "2"}).code);
  const std::string mine = WriteInput("mine.csv", "kept\r\n");
  ASSERT_EQ(0, chmod(mine.c_str(), 0444));
  const RafRun run = Run({"export", "ROAD01", "csv", mine});
  ExpectRefusal(run, {{}, 3, "mine.csv: is write-protected"});
  EXPECT_EQ("kept\r\n", ReadWholeFile(mine));
  ASSERT_EQ(0, chmod(mine.c_str(), 0644));
  EXPECT_EQ(0, Run({"export", "ROAD01", "csv", mine}).code);
  EXPECT_NE("kept\r\n", ReadWholeFile(mine));
}

}  // namespace
}  // namespace raftest
