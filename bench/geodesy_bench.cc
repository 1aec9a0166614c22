// The projection on import: 3072 latitudes and longitudes (a full job, the
// list raf_bench_card writes as LONLAT.csv) read
// as a list and projected into a CGCS2000 3-degree zone, the step an
// import with --from CGCS2000 adds before it stores. The store itself is
// measured by raf_interchange_bench and the journaled floor (cli_figures.sh).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_card.h"
#include "geodesy/geographic_list.h"

namespace {

void BM_ProjectAFullJob(benchmark::State& state) {
  raf::geo::Projection::Made made = raf::geo::Projection::Between(
      *raf::geo::FindCrs("CGCS2000").crs, *raf::geo::FindCrs("cgcs2000:gk3:114").crs);
  if (!made.projection) {
    state.SkipWithError(made.error.c_str());
    return;
  }
  const std::string text = rafbench::LonLatText();
  for (auto _ : state) {
    raf::geo::GeographicList list = raf::geo::ReadGeographicList(text, *made.projection, false);
    benchmark::DoNotOptimize(list.rows.data());
  }
  state.SetItemsProcessed(state.iterations() * 3072);
}
BENCHMARK(BM_ProjectAFullJob)->Unit(benchmark::kMillisecond);

// Making the projection: the CRSs looked up in proj.db, once a command.
void BM_MakeTheProjection(benchmark::State& state) {
  for (auto _ : state) {
    raf::geo::Projection::Made made = raf::geo::Projection::Between(
        *raf::geo::FindCrs("CGCS2000").crs, *raf::geo::FindCrs("cgcs2000:gk3:114").crs);
    benchmark::DoNotOptimize(made.projection.get());
  }
}
BENCHMARK(BM_MakeTheProjection)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
