// Failed transfers of the record area: every command that meets one exits 3
// with one line, whatever it was doing. The image is opened through a
// FaultAreaFile that fails the chosen transfer.
#include "cli/image_session.h"

#include <gtest/gtest.h>

#include <memory>

#include "store/layout.h"
#include "tests/cli/cli_fixture.h"
#include "tests/support/fault_area_file.h"
#include "tests/support/temp_image.h"

namespace raftest {
namespace {

using raf::testing::FaultAreaFile;
using raf::testing::FaultState;

// Opens every image as the same in-memory bytes, with the state's faults.
rafcli::AreaFileOpener Opener(std::shared_ptr<FaultState> state) {
  return [state](const std::string&, std::string*) -> std::unique_ptr<raf::AreaFile> {
    return std::make_unique<FaultAreaFile>(state);
  };
}

std::shared_ptr<FaultState> CardWithJob() {
  auto state = std::make_shared<FaultState>(raf::testing::TempImage::FormattedBytes());
  const RafRun run = Raf({"job-new", "X.RAF", "A"}, Opener(state));
  EXPECT_EQ(0, run.code) << run.err;
  state->Reset();
  return state;
}

const std::vector<std::vector<std::string>> kChanging = {
    {"job-new", "X.RAF", "B"},        {"job-del", "X.RAF", "A"},
    {"job-ren", "X.RAF", "A", "C"},   {"point", "X.RAF", "A", "P", "1", "2"},
    {"code-add", "X.RAF", "C1", "C2"}, {"code-clear", "X.RAF"},
    {"format", "X.RAF", "--yes"},
};

// A failed write, a short write, and a failed sync at the end of the
// command (the last transfer: the command has not reached the card).
TEST(ImageSession, AFailedTransferIsExitThree) {
  struct Fault {
    const char* what;
    int write, sync;
    raf::testing::Fault kind;
  };
  const Fault kFaults[] = {{"first write fails", 1, 0, raf::testing::Fault::kFail},
                           {"first write short", 1, 0, raf::testing::Fault::kShort},
                           {"sync fails", 0, 1, raf::testing::Fault::kFail}};
  for (const Fault& f : kFaults) {
    for (const std::vector<std::string>& args : kChanging) {
      SCOPED_TRACE(std::string(f.what) + ": " + args[0]);
      auto state = CardWithJob();
      state->fail_write = f.write;
      state->fail_sync = f.sync;
      state->fault = f.kind;
      const RafRun run = Raf(args, Opener(state));
      EXPECT_EQ(3, run.code);
      EXPECT_EQ("", run.out);
      ExpectOneErrorLine(run);
      EXPECT_NE(std::string::npos, run.err.find("读写记录区失败，请检查存储卡！")) << run.err;
    }
  }
}

TEST(ImageSession, EachChangingCommandSyncsOnce) {
  for (const std::vector<std::string>& args : kChanging) {
    SCOPED_TRACE(args[0]);
    auto state = CardWithJob();
    EXPECT_EQ(0, Raf(args, Opener(state)).code);
    EXPECT_EQ(1, state->syncs);
  }
}

TEST(ImageSession, AFailedReadIsExitThreeAndNoHalfListing) {
  auto state = CardWithJob();
  ASSERT_EQ(0, Raf({"point", "X.RAF", "A", "P", "1", "2"}, Opener(state)).code);
  // Read 1 is the signature, which is tried again (below); every later read
  // counts.
  for (int n = 2; n <= 8; ++n) {
    SCOPED_TRACE(n);
    state->Reset();
    state->fail_read = n;
    const RafRun run = Raf({"records", "X.RAF", "A"}, Opener(state));
    if (state->reads < n) break;  // the listing needs fewer reads
    EXPECT_EQ(3, run.code);
    EXPECT_EQ("", run.out);
    ExpectOneErrorLine(run);
  }
}

// The signature is read up to ten times; a slow card that answers the
// second time is read as usual.
TEST(ImageSession, ASignatureReadThatSucceedsOnRetry) {
  auto state = CardWithJob();
  state->fail_read = 1;
  const RafRun run = Raf({"jobs", "X.RAF"}, Opener(state));
  EXPECT_EQ(0, run.code) << run.err;
  EXPECT_EQ(0u, run.out.find(" A "));
  state->Reset();
  state->fail_read = 1;
  state->from_then_on = true;
  EXPECT_EQ(3, Raf({"jobs", "X.RAF"}, Opener(state)).code);
}

TEST(ImageSession, AFailedDemoCreateLeavesNoFile) {
  TempFolder dir;
  const std::string path = dir.File("NEW.RAF");
  auto state = std::make_shared<FaultState>(std::vector<uint8_t>(raf::kImageSize, 0));
  state->fail_write = 100;
  const RafRun run = Raf({"create", path, "--demo"}, Opener(state));
  EXPECT_EQ(3, run.code);
  ExpectOneErrorLine(run);
  EXPECT_TRUE(dir.Names().empty());
}

}  // namespace
}  // namespace raftest
