// The report sort at size: 100,000 keys gathered (125 runs of 800 spilled to work files), merged
// back largest first re-reading each run's head at every step, and the runs removed.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>

#include "lib/common.h"
#include "platform/host_path.h"
#include "sales/external_sort.h"
#include "tests/support/temp_dir.h"

namespace {

void Sort(benchmark::State& state, bool sorted) {
  const auto keys = static_cast<int>(state.range(0));
  testing_support::TempDir dir;
  platform::DriveMap drives;
  drives.Set('K', dir.path().string());
  platform::SetDriveMap(drives);
  lib::Common().DataDrive = "K";
  for (auto _ : state) {
    std::mt19937 random(7);
    sales::SortSpec sort_spec;
    sort_spec.sorted = sorted;
    sales::ExternalSort sort(sort_spec);
    for (int i = 0; i < keys; ++i) {
      sort.Add(sales::ExternalSort::SlanKey(static_cast<double>(random() % 1000000) / 100.0,
                                            i % 30000 + 2, 0));
    }
    sort.FinishGathering();
    int64_t printed = 0;
    sort.Merge([] { return false; }, [&](const std::string&) { ++printed; });
    if (printed != keys) std::abort();
    sort.DeleteWorkFiles();
  }
  state.SetItemsProcessed(state.iterations() * keys);
  platform::SetDriveMap(platform::DriveMap{});
}

void BM_SortedMerge(benchmark::State& state) { Sort(state, true); }
void BM_UnsortedPrint(benchmark::State& state) { Sort(state, false); }

BENCHMARK(BM_SortedMerge)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnsortedPrint)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
