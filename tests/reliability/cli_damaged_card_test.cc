// A card whose tables disagree (as raf check reports them): a change is
// refused unless --force, since what the store writes there can be lost at
// once; listings say on standard error that the card is damaged, and a
// record the tables count but cannot find is a line marked '#'.
#include <gtest/gtest.h>

#include "store/layout.h"
#include "tests/cli/cli_fixture.h"

namespace raftest {
namespace {

class DamagedCardTest : public CardTest {
 protected:
  void SetUp() override {
    CardTest::SetUp();
    ASSERT_EQ(0, Run({"job-new", "ROAD01"}).code);
    for (const char* name : {"P1", "P2", "P3"}) {
      ASSERT_EQ(0, Run({"point", "ROAD01", name, "1", "2"}).code);
    }
    // The slot bitmap of the job's block says every slot is free, while
    // its count and the job's say three are used.
    std::string bytes = Bytes();
    bytes[raf::kSlotBitmapOffset] = static_cast<char>(0xFF);
    WriteWholeFile(image_, bytes);
  }
  ScopedStateFolder state_;
};

TEST_F(DamagedCardTest, AChangeIsRefusedUnlessForced) {
  const RafRun check = Run({"check"});
  ASSERT_EQ(1, check.code) << check.out;
  const std::string before = Bytes();
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"point", "ROAD01", "Q2", "1", "2"}, {"job-new", "B"},
        {"code-add", "C1"}, {"rec-del", "ROAD01", "1"}}) {
    SCOPED_TRACE(args[0]);
    ExpectRefusal(Run(args), {{}, 1, "the card's tables disagree: run raf check"});
    EXPECT_TRUE(before == Bytes());
  }
  const RafRun forced = Run({"job-new", "B", "--force"});
  EXPECT_EQ(0, forced.code) << forced.err;
  EXPECT_NE(before, Bytes());
  // Format mends the tables and needs no --force; undo takes back as ever.
  EXPECT_EQ(0, Run({"undo"}).code);
  EXPECT_TRUE(before == Bytes());
  EXPECT_EQ(0, Run({"format", "--yes"}).code);
  EXPECT_EQ(0, Run({"check"}).code);
}

TEST_F(DamagedCardTest, ListingsSayTheCardIsDamaged) {
  const RafRun records = Run({"records", "ROAD01"});
  EXPECT_EQ(0, records.code);
  EXPECT_EQ(
      "# record 1 is counted but not found in the slots\n"
      "# record 2 is counted but not found in the slots\n"
      "# record 3 is counted but not found in the slots\n",
      records.out);
  for (const std::vector<std::string>& args : {std::vector<std::string>{"records", "ROAD01"},
                                               {"jobs"}, {"info"}, {"known"}, {"codes"}}) {
    SCOPED_TRACE(args[0]);
    const RafRun run = Run(args);
    EXPECT_EQ(0, run.code);
    EXPECT_NE(std::string::npos, run.err.find("the card's tables disagree: run raf check"))
        << run.err;
  }
}

}  // namespace
}  // namespace raftest
