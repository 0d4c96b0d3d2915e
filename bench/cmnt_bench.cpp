// Customer maintenance's add path at scale: 10,000 customers added one after another the way CMNT
// adds them (the code searched under the locks, the record and its overflow entry allocated, the
// customer confirmed, and the merge whenever the overflow reaches 200 entries), every fifth one a
// ship-to linked into its bill-to's chain. Reports the time per customer and the index sizes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "customers/cmnt/cmnt.h"
#include "lib/common.h"
#include "lib/spindex.h"
#include "platform/host_path.h"

namespace {

constexpr int kCustomers = 10000;

std::string Code(int i) {
  char key[8];
  std::snprintf(key, sizeof key, "%c%05d", 'A' + (i * 7) % 26, i);  // codes in mixed order
  return key;
}

void BM_AddTenThousandCustomers(benchmark::State& state) {
  std::string name = "kestovan-cmnt-bench-";
  name.append(std::to_string(std::random_device{}()));
  const auto dir = std::filesystem::temp_directory_path() / name;
  int64_t merges = 0;
  int index_entries = 0, overflow_entries = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    platform::DriveMap drives;
    drives.Set('K', dir.string());
    platform::SetDriveMap(drives);
    lib::Common().DataDrive = "K";
    lib::Common().CountryCode = "U";
    auto m = std::make_unique<cmnt::Maintenance>();
    m->salesrep_table = {"AB Al Brown"};
    cmnt::OpenCustomerFiles(*m);
    cmnt::FirstRun(*m);
    state.ResumeTiming();
    std::string bill_to;
    for (int i = 0; i < kCustomers; ++i) {
      const std::string code = Code(i);
      const bool ship_to = i % 5 != 0 && !bill_to.empty();
      if (!ship_to) bill_to = code;
      m->current_bill_to = bill_to;
      m->current_ship_to = code;
      m->add_answer = "Y";
      if (ship_to) cmnt::FindBillToRecord(*m);
      if (cmnt::AllocateCustomer(*m) != cmnt::Allocation::kAllocated) {
        state.SkipWithError("allocation refused");
        return;
      }
      for (int n = 3; n <= 22; ++n) m->work[static_cast<size_t>(n)] = cmnt::DefaultValue(n);
      m->work[3] = "Customer " + code;
      cmnt::ConfirmNewCustomer(*m);
      m->work[1].clear();
      m->work[2].clear();
      if (m->overflow_count >= cmnt::kMergeThreshold) {
        cmnt::ShuffleIndices(*m);
        ++merges;
      }
    }
    state.PauseTiming();
    index_entries = lib::ReadIndexEntryCount(m->index);
    overflow_entries = lib::ReadIndexEntryCount(m->overflow);
    m.reset();
    lib::CloseAllFiles();
    state.ResumeTiming();
  }
  std::filesystem::remove_all(dir);
  state.SetItemsProcessed(state.iterations() * kCustomers);
  state.counters["merges"] = static_cast<double>(merges) / static_cast<double>(state.iterations());
  state.counters["ARINDEX_entries"] = index_entries;
  state.counters["AROVER_entries"] = overflow_entries;
}
BENCHMARK(BM_AddTenThousandCustomers)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
