// `raf` in-process, over a FaultAreaFile: for every command that changes the
// card, every read, write, flush and sync it makes is failed in turn (and
// reads and writes made short). Each time the command exits 3 with one line
// on standard error and prints nothing. A clean run of each ends with one
// sync after all its writes; the commands that only read neither write nor
// sync, and they too exit 3 on any failed read.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/cli/cli_fixture.h"
#include "tests/reliability/store_scenarios.h"
#include "tests/support/card_over.h"
#include "tests/support/fault_area_file.h"

namespace raf::testing {
namespace {

using raftest::RafRun;

RafRun Raf(const std::vector<std::string>& args, const std::shared_ptr<FaultState>& state) {
  return raftest::Raf(args, FaultOpener(state));
}

// A folder with a two-point CSV file for the import and room for an export.
class Files {
 public:
  Files() { std::ofstream(Points(), std::ios::binary) << "P1,1.5,2.5,3\r\nP2,1,2,3\r\n"; }
  std::string Points() const { return folder_.File("points.csv"); }
  std::string Export() const { return folder_.File("out.csv"); }

 private:
  raftest::TempFolder folder_;
};

std::vector<std::vector<std::string>> ChangingCommands(const Files& f) {
  return {
      {"point", "CARD.RAF", "JOBA", "P1", "1", "2"},
      {"point", "CARD.RAF", "--known", "P1", "1", "2", "3"},
      {"rec-del", "CARD.RAF", "JOBA", "4"},
      {"rec-del", "CARD.RAF", "--known", "1"},
      {"job-new", "CARD.RAF", "NEW"},
      {"job-ren", "CARD.RAF", "JOBB", "XY"},
      {"job-del", "CARD.RAF", "JOBA"},
      {"job-del", "CARD.RAF", "JOBC"},
      {"known-clear", "CARD.RAF"},
      {"code-add", "CARD.RAF", "C9", "C8"},
      {"code-del", "CARD.RAF", "1"},
      {"code-clear", "CARD.RAF"},
      {"format", "CARD.RAF", "--yes"},
      {"import", "CARD.RAF", "JOBC", "csv", f.Points()},
  };
}

std::vector<std::vector<std::string>> ReadingCommands(const Files& f) {
  return {
      {"jobs", "CARD.RAF"},  {"records", "CARD.RAF", "JOBA"}, {"records", "CARD.RAF", "--known"},
      {"known", "CARD.RAF"}, {"codes", "CARD.RAF"},           {"export", "CARD.RAF", "JOBA", "csv", f.Export()},
  };
}

std::string Joined(const std::vector<std::string>& args) {
  std::string text;
  for (size_t i = 0; i < args.size() && i < 4; ++i) text += args[i] + " ";
  return text;
}

void ExpectExit3(const RafRun& run) {
  EXPECT_EQ(run.code, 3) << run.err;
  EXPECT_EQ(run.out, "");
  raftest::ExpectOneErrorLine(run);
}

struct FaultCase {
  const char* what;
  TransferKind kind;
  Fault fault;
};
const FaultCase kFaults[] = {
    {"read fails", kRead, Fault::kFail},   {"read short", kRead, Fault::kShort},
    {"write fails", kWrite, Fault::kFail}, {"write short", kWrite, Fault::kShort},
    {"flush fails", kFlush, Fault::kFail}, {"sync fails", kSync, Fault::kFail},
};

int& Chosen(FaultState& s, TransferKind kind) {
  switch (kind) {
    case kRead: return s.fail_read;
    case kWrite: return s.fail_write;
    case kFlush: return s.fail_flush;
    default: return s.fail_sync;
  }
}

// Runs the command failing transfer n of each kind; the first read, when it
// holds the signature, is left alone, since the signature is read again up
// to ten times (a slow card that answers the second time is no failure).
// The commands that only read take the signature with the first window of
// the image (store/read_ahead_area_file.h), the others on its own.
void EveryTransferIsExit3(const std::vector<std::string>& args) {
  const auto clean = std::make_shared<FaultState>(WorkingImage());
  ASSERT_EQ(Raf(args, clean).code, 0) << Joined(args);
  for (const FaultCase& f : kFaults) {
    const std::vector<Transfer> transfers = clean->Of(f.kind);
    for (size_t n = 1; n <= transfers.size(); ++n) {
      const Transfer& t = transfers[n - 1];
      if (f.kind == kRead && n == 1 && t.position <= kSignatureOffset &&
          kSignatureOffset - t.position < t.length) {
        continue;
      }
      SCOPED_TRACE(Joined(args) + f.what + " " + std::to_string(n));
      const auto state = std::make_shared<FaultState>(WorkingImage());
      Chosen(*state, f.kind) = static_cast<int>(n);
      state->fault = f.fault;
      ExpectExit3(Raf(args, state));
    }
  }
}

TEST(CliEveryTransfer, ChangingCommands) {
  const Files files;
  for (const std::vector<std::string>& args : ChangingCommands(files)) EveryTransferIsExit3(args);
}

TEST(CliEveryTransfer, ReadingCommands) {
  const Files files;
  for (const std::vector<std::string>& args : ReadingCommands(files)) EveryTransferIsExit3(args);
}

TEST(CliEveryTransfer, AChangingCommandEndsWithOneSyncAfterItsWrites) {
  const Files files;
  for (const std::vector<std::string>& args : ChangingCommands(files)) {
    SCOPED_TRACE(Joined(args));
    const auto state = std::make_shared<FaultState>(WorkingImage());
    ASSERT_EQ(Raf(args, state).code, 0);
    EXPECT_EQ(state->syncs, 1);
    ASSERT_FALSE(state->log.empty());
    EXPECT_EQ(state->log.back().kind, kSync);
    EXPECT_FALSE(state->Writes().empty());
  }
}

TEST(CliEveryTransfer, AReadingCommandNeitherWritesNorSyncs) {
  const Files files;
  for (const std::vector<std::string>& args : ReadingCommands(files)) {
    SCOPED_TRACE(Joined(args));
    const auto state = std::make_shared<FaultState>(WorkingImage());
    ASSERT_EQ(Raf(args, state).code, 0);
    EXPECT_EQ(state->Writes().size(), 0u);
    EXPECT_EQ(state->syncs, 0);
    EXPECT_EQ(state->bytes, WorkingImage());
  }
}

}  // namespace
}  // namespace raf::testing
