// Dispatch, options and usage of the raf command, run in-process.
#include "cli/raf_command.h"
#include "cli/outcome.h"

#include <gtest/gtest.h>

#include "tests/cli/cli_fixture.h"

namespace raftest {
namespace {

TEST(RafCommand, CountsInMessagesAgreeWithTheirNumber) {
  EXPECT_EQ(rafcli::Counted(0, "line"), "0 lines");
  EXPECT_EQ(rafcli::Counted(1, "line"), "1 line");
  EXPECT_EQ(rafcli::Counted(3072, "record"), "3072 records");
}

TEST(RafCommand, HelpListsEveryCommand) {
  const RafRun run = Raf({"--help"});
  EXPECT_EQ(0, run.code);
  for (const char* name : {"create", "info", "format", "check", "jobs", "job-new", "job-del",
                           "job-ren", "records", "rec-del", "known", "known-clear", "point",
                           "codes", "code-add", "code-del", "code-clear", "export", "import",
                           "convert"}) {
    EXPECT_NE(std::string::npos, run.out.find(std::string("  ") + name + " ")) << name;
  }
  EXPECT_EQ("", run.err);
}

TEST(RafCommand, CommandHelpStandsAnywhere) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"point", "--help"}, {"point", "X.RAF", "--help", "J"}}) {
    const RafRun run = Raf(args);
    EXPECT_EQ(0, run.code);
    EXPECT_NE(std::string::npos, run.out.find("raf point IMAGE JOB|--known NAME N E [Z]"));
  }
}

TEST(RafCommand, UsageFailures) {
  const Refusal kCases[] = {
      {{}, 2, "usage: raf COMMAND"},
      {{"frobnicate", "X.RAF"}, 2, "unknown command frobnicate"},
      {{"jobs"}, 2, "usage: raf jobs IMAGE"},
      {{"jobs", "X.RAF", "extra"}, 2, "usage: raf jobs IMAGE"},
      {{"jobs", "X.RAF", "--bogus"}, 2, "unknown option --bogus"},
      {{"jobs", "X.RAF", "--known"}, 2, "unknown option --known"},  // not an option of jobs
      {{"job-del", "X.RAF", "--known"}, 2, "unknown option --known"},
      {{"format", "X.RAF"}, 2, "--yes"},
      {{"records", "X.RAF"}, 2, "usage: raf records"},
      {{"point", "X.RAF", "J", "P1", "1"}, 2, "usage: raf point"},
      {{"code-add", "X.RAF"}, 2, "usage: raf code-add"},
      {{"export", "X.RAF", "J", "xyz", "out"}, 2, "unknown format xyz"},
      {{"import", "X.RAF", "J", "dxf", "in"}, 2, "dxf files can be written but not read"},
      {{"import", "X.RAF", "J", "7", "in"}, 2, "dxf files can be written but not read"},
      {{"convert", "dxf", "in", "csv", "out"}, 2, "dxf files can be written but not read"},
      {{"convert", "csv", "in", "8", "out"}, 2, "unknown format 8"},
  };
  for (const Refusal& r : kCases) {
    SCOPED_TRACE(r.says);
    ExpectRefusal(Raf(r.args), r);
  }
}

class OptionsTest : public CardTest {};

TEST_F(OptionsTest, OptionsMayStandAnywhereAfterTheCommand) {
  ASSERT_EQ(0, Run({"point", "--known", "K1", "1", "2"}).code);
  const std::string expected = Run({"records", "--known"}).out;
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(expected, Raf({"records", "--known", image_}).out);
  EXPECT_EQ(expected, Raf({"records", image_, "--raw", "--known"}).out);
}

// "--" ends the options: a name that begins with "--" can still be given.
TEST_F(OptionsTest, DoubleDashEndsTheOptions) {
  const RafRun run = Raf({"job-new", image_, "--", "--A"});
  EXPECT_EQ(0, run.code) << run.err;
  EXPECT_EQ(0u, Run({"jobs"}).out.find(" --A "));
}

TEST_F(OptionsTest, NegativeNumbersAreArgumentsNotOptions) {
  ASSERT_EQ(0, Run({"job-new", "J1"}).code);
  const RafRun run = Run({"point", "J1", "P1", "-12.5", "-0.5", "-3"});
  EXPECT_EQ(0, run.code) << run.err;
  EXPECT_EQ("PT:   P1,-12.500,-0.500,-3.000\n", Run({"records", "J1"}).out);
}

}  // namespace
}  // namespace raftest
