// raf_bench_card FOLDER: writes the benchmark cards and coordinate files into
// an existing folder, for bench/cli_figures.sh and bench/gui_figures:
//
//   FULL.RAF            every slot used (jobs POINTS and SURVEY of 3072)
//   ROOMY.RAF           as FULL, with job EMPTY and 3072 free slots
//   POINTS.<format>     the 3072 points of POINTS in each of the seven formats
//   POINTS.tsv          the same points as a tab-separated list with a head line
//   POINTS.gsi          the same points as a Leica GSI-16 file
//   LONLAT.csv          the same points as latitudes and longitudes
//   EMPTY.RAF           formatted, with the one job EMPTY and no records
//   USED40K.RAF         40000 of the 51840 slots used (13 jobs of 3072
//                       records and 64 known points, appended 16 at a time
//                       to each file in turn), job EMPTY first and empty:
//                       an import into it passes some 830 used blocks for
//                       every new block it needs
//
// Existing files of these names are replaced. Exit 0, or 1 with a line on
// standard error naming the file that could not be written.
#include <cstdio>
#include <fstream>
#include <string>

#include "bench/bench_card.h"
#include "records/job_record.h"
#include "tests/support/memory_area.h"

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

// A card with job EMPTY (0) and `used` records spread over further jobs of
// 3072 and the known-point file, 16 at a time to each in turn.
std::string UsedCard(int used) {
  raf::testing::MemoryArea m;
  raf::RecordArea& area = m.area;
  if (area.CreateJob("EMPTY") != 0) return {};
  const int jobs = used / rafbench::kFullFile;
  for (int job = 1; job <= jobs; ++job) {
    char name[8];
    std::snprintf(name, sizeof name, "J%03d", job);
    if (area.CreateJob(name) != job) return {};
  }
  std::vector<int> left(jobs, rafbench::kFullFile);
  left.push_back(used - jobs * rafbench::kFullFile);  // the known points
  for (int appended = 0; appended < used;) {
    for (size_t f = 0; f < left.size(); ++f) {
      const raf::FileNo file = f + 1 < left.size() ? static_cast<raf::FileNo>(f + 1) : raf::kKnownPointFile;
      for (int k = 0; k < 16 && left[f] > 0; ++k, --left[f], ++appended) {
        char name[16];
        std::snprintf(name, sizeof name, "P%d", appended);
        const raf::FixedValue n{3452800 + appended, 123}, e{512600, 456}, z{12, 345};
        if (area.AppendRecord(file, raf::PointRecord(name, n, e, z)) != raf::kDone) return {};
      }
    }
    m.state->Reset();
  }
  if (area.FreeSlotCount() != raf::kTotalSlots - used || area.HadTransferFailure()) return {};
  return std::string(m.state->bytes.begin(), m.state->bytes.end());
}

std::string EmptyCard() {
  raf::testing::MemoryArea m;
  if (m.area.CreateJob("EMPTY") != 0 || m.area.HadTransferFailure()) return {};
  return std::string(m.state->bytes.begin(), m.state->bytes.end());
}

bool WriteCard(const std::string& path, const std::string& bytes) {
  if (bytes.empty()) {
    std::fprintf(stderr, "raf_bench_card: cannot build %s\n", path.c_str());
    return false;
  }
  return WriteFile(path, bytes);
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
  ok = WriteCard(folder + "EMPTY.RAF", EmptyCard()) && ok;
  ok = WriteCard(folder + "USED40K.RAF", UsedCard(40000)) && ok;
  for (int f = 1; f <= raf::kFormatCount; ++f) {
    const auto format = static_cast<raf::ExchangeFormat>(f);
    ok = WriteFile(folder + "POINTS." + raf::FormatName(format), rafbench::CoordinateText(format)) && ok;
  }
  ok = WriteFile(folder + "POINTS.tsv", rafbench::DelimitedText()) && ok;
  ok = WriteFile(folder + "POINTS.gsi", rafbench::GsiText()) && ok;
  ok = WriteFile(folder + "LONLAT.csv", rafbench::LonLatText()) && ok;
  return ok ? 0 : 1;
}
