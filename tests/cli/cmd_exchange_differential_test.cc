// `raf import` in each format given by name, held to the plain model of
// tests/interchange/import_model.h on files made of the line shapes that
// matter: the same exit status and the same records stored. Seeded, so a
// failure repeats; RAF_DIFFERENTIAL_FILES sets how many files a format
// gets (the fuzz stage runs it longer).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "tests/cli/cli_fixture.h"
#include "tests/interchange/import_model.h"

namespace raftest {
namespace {

std::string Shown(const std::string& bytes) {
  std::string shown;
  for (unsigned char c : bytes) {
    if (c >= 32 && c < 127 && c != '\\') {
      shown += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      shown += hex;
    }
  }
  return shown;
}

std::vector<std::string> LinesOf(const std::string& out) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = out.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(out.substr(start, end - start));
  }
  return lines;
}

int FilesPerFormat() {
  const char* given = std::getenv("RAF_DIFFERENTIAL_FILES");
  const int n = given != nullptr ? std::atoi(given) : 0;
  return n > 0 ? n : 150;
}

class ImportDifferentialTest : public CardTest {};

TEST_F(ImportDifferentialTest, EachFormatStoresWhatItsReadingStepsGive) {
  ASSERT_EQ(0, Run({"job-new", "J1"}).code);
  const std::string fresh = Bytes();
  const std::string in = dir_.File("in.txt");
  std::mt19937 rng(20270103);
  const model::Pick pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  const int files = FilesPerFormat();
  int stored = 0, refused = 0;
  for (model::Format format :
       {model::Format::kBdt, model::Format::kPts, model::Format::kScs2002, model::Format::kSv300,
        model::Format::kCass, model::Format::kCsv}) {
    for (int i = 0; i < files; ++i) {
      const std::string text = model::FileText(pick, format);
      const model::Outcome expected = model::Import(text, format);
      WriteWholeFile(image_, fresh);
      WriteWholeFile(in, text);
      SCOPED_TRACE(std::string(model::FormatWord(format)) + " file " + std::to_string(i) + ": " +
                   Shown(text));
      const RafRun run = Run({"import", "J1", model::FormatWord(format), in, "--encoding",
                              "cp936", "--no-journal"});
      ASSERT_EQ(expected.exit, run.code) << run.err;
      if (expected.exit != 0) {
        ASSERT_EQ("", run.out);
        ASSERT_EQ(fresh, Bytes());
        ++refused;
        continue;
      }
      ASSERT_EQ(std::to_string(expected.records.size()) + "\n", run.out) << run.err;
      ASSERT_EQ(expected.records, LinesOf(Run({"records", "J1", "--raw"}).out)) << run.err;
      stored += expected.records.empty() ? 0 : 1;
    }
  }
  // The shapes reach both ends: files stored and files refused.
  EXPECT_GT(stored, files);
  EXPECT_GT(refused, files / 2);
}

}  // namespace
}  // namespace raftest
