// The raf program killed (SIGKILL) at each write of its burst and at its
// sync: whatever reached the card, the next command says the action was
// interrupted (or finds it complete), and raf undo brings back exactly the
// image before it. Killed past the sync, the image after stays.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/platform/temp_folder.h"

namespace {

using raftest::ReadWholeFile;
using raftest::TempFolder;

struct ChildRun {
  int status = -1;  // exit status; -1 when killed
  bool killed = false;
  std::string out;  // standard output, when asked for
};

// raf with args; kill_at > 0 makes it kill itself before that write or sync
// of the image (RAF_TEST_KILL_AT, which only the test build raf_killable reads).
// out_file: where its standard output goes (read back into out).
ChildRun Raf(const std::vector<std::string>& args, const std::string& state, int kill_at = 0,
             const std::string& out_file = "/dev/null") {
  const std::string program = std::string(RAF_BIN_DIR) + "/raf_killable";
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("XDG_STATE_HOME", state.c_str(), 1);
    if (kill_at > 0) setenv("RAF_TEST_KILL_AT", std::to_string(kill_at).c_str(), 1);
    freopen(out_file.c_str(), "w", stdout);
    freopen("/dev/null", "w", stderr);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ChildRun run;
  run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (out_file != "/dev/null") run.out = ReadWholeFile(out_file);
  return run;
}

TEST(CliKill, EveryWriteAndTheSyncOfTheBurstRecovers) {
  TempFolder dir;
  const std::string points = dir.File("points.csv");
  {
    std::ofstream out(points, std::ios::binary);
    for (int i = 0; i < 200; ++i) out << "P" << i << "," << i << ".5,2.5,3\r\n";
  }
  const std::vector<std::vector<std::string>> kActions = {
      {"import", "CARD", "BIG", "csv", points},
      {"job-del", "CARD", "ROAD01"},
      {"format", "CARD", "--yes"},
      {"known-clear", "CARD"},
  };
  const std::string master = dir.File("MASTER.RAF");
  ASSERT_EQ(0, Raf({"create", master, "--demo"}, dir.File("s")).status);
  ASSERT_EQ(0, Raf({"job-new", master, "BIG"}, dir.File("s")).status);
  const std::string before = ReadWholeFile(master);

  for (const auto& action : kActions) {
    SCOPED_TRACE(action[0]);
    bool finished = false;
    int refused = 0;  // kills that left part of the burst, and a refused change
    for (int k = 1; !finished && k < 100; ++k) {
      SCOPED_TRACE("killed at transfer " + std::to_string(k));
      TempFolder run_dir;
      const std::string card = run_dir.File("CARD.RAF");
      const std::string state = run_dir.File("state");
      std::ofstream(card, std::ios::binary) << before;
      std::vector<std::string> args = action;
      args[1] = card;
      const ChildRun killed = Raf(args, state, k);
      if (!killed.killed) {
        // k is past the burst's writes and its sync: the action is whole.
        ASSERT_EQ(0, killed.status);
        finished = true;
        const std::string after = ReadWholeFile(card);
        EXPECT_NE(before, after);
        EXPECT_EQ(0, Raf({"jobs", card}, state).status);
        EXPECT_TRUE(after == ReadWholeFile(card));
        EXPECT_EQ(0, Raf({"undo", card}, state).status);
        EXPECT_TRUE(before == ReadWholeFile(card));
        continue;
      }
      const std::string left = ReadWholeFile(card);
      if (left != before) {
        // Part (or all, unsynced) of the burst landed: changes are refused
        // until raf undo, unless the whole burst is there.
        const int change = Raf({"job-new", card, "NEWJOB"}, state).status;
        if (change == 1) {
          ++refused;
          EXPECT_TRUE(left == ReadWholeFile(card));
        }
      }
      const std::string now = ReadWholeFile(card);
      if (now != before) {
        // Either the interrupted action, or (complete burst) the action
        // itself and NEWJOB after it: undo back to the start.
        for (int undo = 0; undo < 3 && ReadWholeFile(card) != before; ++undo) {
          EXPECT_EQ(0, Raf({"undo", card}, state).status);
        }
      }
      EXPECT_TRUE(before == ReadWholeFile(card));
    }
    EXPECT_TRUE(finished) << "the action never ran to its end";
    EXPECT_GT(refused, 0) << "no kill met a half-written burst";
  }
}

// A roll back killed too. After a committed point, the action is killed at
// each write of its burst and at its sync, and for every such kill that
// leaves it interrupted its roll back (raf undo, as the advice of old) is
// killed at each of its own writes and its sync: every pair. Then one
// raf recover must bring back the card as it was after the point, exactly;
// raf check finds it consistent, and undo then takes back the point, so the
// history before the interrupted action is whole.
TEST(CliKill, ARollBackKilledAtAnyWriteIsMadeAgainToTheEnd) {
  TempFolder dir;
  const std::string points = dir.File("points.csv");
  {
    std::ofstream out(points, std::ios::binary);
    for (int i = 0; i < 60; ++i) out << "P" << i << "," << i << ".5,2.5,3\r\n";
  }
  const std::vector<std::vector<std::string>> kActions = {
      {"job-del", "CARD", "TOPO-A"},
      {"import", "CARD", "BRIDGE", "csv", points},
      {"format", "CARD", "--yes"},
  };
  const std::string master = dir.File("MASTER.RAF");
  ASSERT_EQ(0, Raf({"create", master, "--demo"}, dir.File("s")).status);
  const std::string start = ReadWholeFile(master);

  for (const auto& action : kActions) {
    SCOPED_TRACE(action[0]);
    int pairs = 0;
    bool action_finished = false;
    for (int k1 = 1; !action_finished && k1 < 100; ++k1) {
      bool roll_back_finished = false;
      for (int k2 = 1; !roll_back_finished && k2 < 100; ++k2) {
        SCOPED_TRACE("action killed at transfer " + std::to_string(k1) +
                     ", its roll back at transfer " + std::to_string(k2));
        TempFolder run_dir;
        const std::string card = run_dir.File("CARD.RAF");
        const std::string state = run_dir.File("state");
        const std::string out = run_dir.File("out.txt");
        std::ofstream(card, std::ios::binary) << start;
        ASSERT_EQ(0, Raf({"point", card, "ROAD01", "Q1", "1", "2"}, state).status);
        const std::string committed = ReadWholeFile(card);
        std::vector<std::string> args = action;
        args[1] = card;
        if (!Raf(args, state, k1).killed) {
          action_finished = true;
          break;
        }
        const ChildRun history = Raf({"history", card}, state, 0, out);
        if (history.out.find("(interrupted") == std::string::npos) {
          break;  // the burst never began, or all of it landed before the kill
        }
        const ChildRun cut = Raf({"undo", card}, state, k2);
        if (!cut.killed) {
          roll_back_finished = true;
          EXPECT_EQ(0, cut.status);
        } else {
          ++pairs;
          const ChildRun again = Raf({"recover", card}, state, 0, out);
          // A roll back killed at its sync has all its writes on the card:
          // nothing is left to recover.
          if (again.status != 0) EXPECT_EQ(1, again.status);
          if (again.status == 0) {
            EXPECT_EQ("roll back " + action[0], again.out.substr(0, 10 + action[0].size()))
                << again.out;
          }
        }
        EXPECT_TRUE(committed == ReadWholeFile(card)) << "the card is not as before the action";
        const ChildRun check = Raf({"check", card}, state, 0, out);
        EXPECT_EQ(0, check.status);
        EXPECT_EQ("consistent\n", check.out);
        EXPECT_EQ(1, Raf({"recover", card}, state).status) << "a second roll back";
        ASSERT_EQ(0, Raf({"undo", card}, state).status);
        EXPECT_TRUE(start == ReadWholeFile(card)) << "undo did not take back the point";
      }
    }
    EXPECT_TRUE(action_finished) << "the action never ran to its end";
    EXPECT_GT(pairs, 0) << "no roll back was cut short";
  }
}

}  // namespace
