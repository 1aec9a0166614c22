// raf_bench_card FOLDER: writes the benchmark cards and coordinate files into
// an existing folder, for bench/cli_figures.sh and bench/gui_figures:
//
//   FULL.RAF            every slot used (jobs POINTS and SURVEY of 3072)
//   ROOMY.RAF           as FULL, with job EMPTY and 3072 free slots
//   POINTS.<format>     the 3072 points of POINTS in each of the seven formats
//   POINTS.tsv          the same points as a tab-separated list with a head line
//
// Existing files of these names are replaced. Exit 0, or 1 with a line on
// standard error naming the file that could not be written.
#include <cstdio>
#include <fstream>
#include <string>

#include "bench/bench_card.h"

namespace {

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) std::fprintf(stderr, "raf_bench_card: cannot write %s\n", path.c_str());
  return static_cast<bool>(out);
}

std::string Bytes(rafbench::CardKind kind) {
  const std::vector<uint8_t>& bytes = rafbench::CardBytes(kind);
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: raf_bench_card FOLDER\n");
    return 2;
  }
  const std::string folder = std::string(argv[1]) + "/";
  bool ok = WriteFile(folder + "FULL.RAF", Bytes(rafbench::CardKind::kFull));
  ok = WriteFile(folder + "ROOMY.RAF", Bytes(rafbench::CardKind::kRoomy)) && ok;
  for (int f = 1; f <= raf::kFormatCount; ++f) {
    const auto format = static_cast<raf::ExchangeFormat>(f);
    ok = WriteFile(folder + "POINTS." + raf::FormatName(format), rafbench::CoordinateText(format)) && ok;
  }
  ok = WriteFile(folder + "POINTS.tsv", rafbench::DelimitedText()) && ok;
  return ok ? 0 : 1;
}
