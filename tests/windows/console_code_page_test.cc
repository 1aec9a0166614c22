// raf.exe sets the console's output code page to UTF-8 while it runs and
// gives the console back as it found it: the shell it ran in keeps its own
// code page (936 here, a Chinese Windows's own), so what the shell and the
// programs after raf print still reads right. raf runs in this test's
// console, as a shell runs it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/temp_folder.h"
#include "tests/support/run_program.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace raftest {
namespace {

#ifdef _WIN32
TEST(ConsoleCodePage, IsTheSameAfterRafAsBefore) {
  // A test run without a console of its own (ctest's pipes) makes one.
  if (GetConsoleOutputCP() == 0) AllocConsole();
  if (GetConsoleOutputCP() == 0 || !SetConsoleOutputCP(936) || GetConsoleOutputCP() != 936) {
    GTEST_SKIP() << "no console whose code page can be set here";
  }
  TempFolder dir;
  _putenv_s("LOCALAPPDATA", dir.File("state").c_str());
  const std::string card = dir.File("CARD.RAF");
  const std::vector<std::vector<std::string>> runs = {
      {"create", card, "--demo"}, {"jobs", card}, {"info", dir.File("NONE.RAF")}};
  for (const std::vector<std::string>& args : runs) {
    const int code = RunProgram(ProgramPath(RAF_BIN_DIR, "raf"), args, dir.File(".stdout"),
                                dir.File(".stderr"));
    EXPECT_NE(-1, code) << args[0];
    EXPECT_EQ(936u, GetConsoleOutputCP()) << "after raf " << args[0];
  }
}
#else
TEST(ConsoleCodePage, IsTheSameAfterRafAsBefore) {
  GTEST_SKIP() << "a Windows console's code page";
}
#endif

}  // namespace
}  // namespace raftest
