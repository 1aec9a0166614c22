// 64 raf processes writing one card at once for a few seconds: each waits
// for the card's lock in the system, served as the holders let go, so none
// waits out the whole 5 s of its wait while others keep taking the lock.
// Every command is done (no "busy"), and every point it stored is on the
// card. Each action holds the lock some 20 ms longer than it needs (the
// test raf's pause before its sync): 64 waiters served in turn then wait
// about a second and a half, well within the 5 s, while waiters that poll
// miss their turn to newcomers until some of them give up. POSIX only
// (posix_spawn through RunProgram).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/temp_folder.h"
#include "tests/support/run_program.h"

namespace {

using raftest::ReadWholeFile;
using raftest::TempFolder;

constexpr int kWriters = 64;
constexpr auto kWriting = std::chrono::seconds(5);
constexpr int kMostEach = 40;  // 64 x 40 points stay within one job's 3072

struct WriterRun {
  int code = -1;
  std::string err;
};

TEST(LockFairness, SixtyFourWritersAreAllServed) {
  TempFolder dir;
  setenv("XDG_STATE_HOME", dir.File("state").c_str(), 1);
  setenv("RAF_TEST_SYNC_PAUSE_MS", "20", 1);
  const std::string raf = raftest::ProgramPath(RAF_BIN_DIR, "raf_killable");
  const std::string card = dir.File("CARD.RAF");
  ASSERT_EQ(0, raftest::RunProgram(raf, {"create", card}, dir.File("c.out"), dir.File("c.err")));
  ASSERT_EQ(0, raftest::RunProgram(raf, {"job-new", card, "ROAD01"}, dir.File("c.out"),
                                   dir.File("c.err")));
  const auto until = std::chrono::steady_clock::now() + kWriting;
  std::vector<std::vector<WriterRun>> runs(kWriters);
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w) {
    writers.emplace_back([&, w] {
      const std::string scratch = dir.File("w" + std::to_string(w));
      for (int n = 0; n < kMostEach && std::chrono::steady_clock::now() < until; ++n) {
        const std::string name = "P" + std::to_string(w) + "N" + std::to_string(n);
        WriterRun r;
        r.code = raftest::RunProgram(raf, {"point", card, "ROAD01", name, "1", "2"},
                                     scratch + ".out", scratch + ".err");
        r.err = ReadWholeFile(scratch + ".err");
        runs[w].push_back(r);
      }
    });
  }
  for (std::thread& t : writers) t.join();
  size_t done = 0;
  for (int w = 0; w < kWriters; ++w) {
    for (const WriterRun& r : runs[w]) {
      EXPECT_EQ(0, r.code) << "writer " << w << ": " << r.err;
      if (r.code == 0) ++done;
    }
  }
  const std::string records = dir.File("records.out");
  ASSERT_EQ(0, raftest::RunProgram(raf, {"records", card, "ROAD01"}, records, dir.File("r.err")));
  const std::string listed = ReadWholeFile(records);
  EXPECT_EQ(done, static_cast<size_t>(std::count(listed.begin(), listed.end(), '\n')));
  EXPECT_EQ(0, raftest::RunProgram(raf, {"check", card}, dir.File("k.out"), dir.File("k.err")));
}

}  // namespace
