// The journal of actions on a full card (bench/bench_card.h), each action as
// the front ends make it: the write-back layer, then the action's end.
//
//   BM_DeleteRecord/journal     one record deleted: entry written and synced,
//                               the burst, one sync
//   BM_DeleteRecord/no_journal  the same with the journal turned off: the
//                               difference is the journal's cost
//   BM_JournalSize              the size of the entry each kind of action
//                               writes (counter entry_bytes), timed as the
//                               whole action
#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "bench/bench_card.h"
#include "interchange/coordinate_file.h"
#include "platform/area_action.h"
#include "platform/device_area_file.h"
#include "store/write_back_area_file.h"

namespace rafbench {
namespace {

struct OpenCard {
  explicit OpenCard(const std::string& path) {
    auto file = std::make_unique<raf::WriteBackAreaFile>(raf::OpenDeviceAreaFile(path, nullptr));
    layer = file.get();
    area.OpenArea(std::move(file));
    mounted = area.IsFormatted() == 1 && area.Mount() == raf::kDone;
  }
  raf::RecordArea area;
  raf::WriteBackAreaFile* layer = nullptr;
  bool mounted = false;
};

void BM_DeleteRecord(benchmark::State& state) {
  const bool journal = state.range(0) == 1;
  CardOnDisk card(CardKind::kFull);
  const std::string folder = card.File("journal");
  raf::CardActions actions(card.path(), {journal, folder});
  OpenCard open(card.path());
  if (!open.mounted) state.SkipWithError("mount");
  for (auto _ : state) {
    // Delete record 0 of SURVEY, then (untimed) put the card back by undo
    // so each round deletes the same record.
    const bool deleted = open.area.DeleteRecord(kSurveyJob, 0) == raf::kDone;
    const bool ended = actions.End(*open.layer, "rec-del SURVEY 1").end == raf::ActionEnd::kDone;
    state.PauseTiming();
    if (!deleted || !ended) state.SkipWithError("delete");
    const std::vector<uint8_t>& original = CardBytes(CardKind::kFull);
    open.layer->WriteAt(0, original.data(), original.size());
    if (open.layer->HasPending() && !open.layer->Commit()) state.SkipWithError("restore");
    open.area.Mount();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    state.ResumeTiming();
  }
  state.SetLabel(journal ? "journal" : "no_journal");
}
BENCHMARK(BM_DeleteRecord)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

struct Kind {
  const char* name;
  std::function<bool(raf::RecordArea&, const std::string& folder)> run;
};

const Kind kKinds[] = {
    {"rec-del", [](raf::RecordArea& a, const std::string&) { return a.DeleteRecord(kSurveyJob, 0) == raf::kDone; }},
    {"job-new", [](raf::RecordArea& a, const std::string&) {
       return a.DeleteJob(a.PositionOfJob(kAppendJob)) == raf::kDone && a.CreateJob("NEW") != 255;
     }},
    {"job-del", [](raf::RecordArea& a, const std::string&) { return a.DeleteJob(0) == raf::kDone; }},
    {"known-clear", [](raf::RecordArea& a, const std::string&) { return a.DeleteJob(128) == raf::kDone; }},
    {"code-clear", [](raf::RecordArea& a, const std::string&) { return a.ClearCodes() == raf::kDone; }},
    {"format", [](raf::RecordArea& a, const std::string&) { return a.Format() == raf::kDone; }},
    {"import 3072 points", nullptr},  // into the empty job of the roomy card
};

void BM_JournalSize(benchmark::State& state) {
  const Kind& kind = kKinds[state.range(0)];
  const bool import = !kind.run;
  CardOnDisk card(import ? CardKind::kRoomy : CardKind::kFull);
  const std::string folder = card.File("journal");
  const std::string points = card.File("IMPORT.csv");
  raftest::WriteWholeFile(points, CoordinateText(raf::ExchangeFormat::kCsv));
  raf::CardActions actions(card.path(), {true, folder});
  OpenCard open(card.path());
  const std::vector<uint8_t> original = open.layer->Current();
  uint64_t entry_bytes = 0;
  for (auto _ : state) {
    bool ran;
    if (import) {
      const raf::ReadResult read = raf::ReadCoordinateFile(points, raf::ExchangeFormat::kCsv);
      ran = raf::StoreRows(open.area, kEmptyJob, raf::RowsFromLines(read.lines)).stored == kFullFile;
    } else {
      ran = kind.run(open.area, folder);
    }
    const bool ended = actions.End(*open.layer, kind.name).end == raf::ActionEnd::kDone;
    state.PauseTiming();
    if (!ran || !ended) state.SkipWithError(kind.name);
    entry_bytes = 0;
    for (const auto& f : std::filesystem::directory_iterator(folder)) {
      entry_bytes += std::filesystem::file_size(f.path());
    }
    open.layer->WriteAt(0, original.data(), original.size());
    if (open.layer->HasPending() && !open.layer->Commit()) state.SkipWithError("restore");
    open.area.Mount();
    std::filesystem::remove_all(folder);
    state.ResumeTiming();
  }
  state.counters["entry_bytes"] = static_cast<double>(entry_bytes);
  state.SetLabel(kind.name);
}
BENCHMARK(BM_JournalSize)->DenseRange(0, std::size(kKinds) - 1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rafbench

BENCHMARK_MAIN();
