// The index search on a main index of 30,000 entries (ARINDEX at its largest): the records a
// bisection reads, the time of a look-up (bare and under the lock with the count read inside it)
// and of a full walk of the index in each direction.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "lib/common.h"
#include "lib/spindex.h"
#include "platform/host_path.h"

namespace {

constexpr int kEntries = 30000;

std::string Code(int i) {
  char key[8];
  std::snprintf(key, sizeof key, "C%05d", i * 2);
  return key;
}

// ARINDEX with kEntries entries in a temporary data directory on drive K:, opened once.
lib::DataFile& Index() {
  static lib::DataFile* index = [] {
    std::string name = "kestovan-index-bench-";
    name.append(std::to_string(std::random_device{}()));
    const auto dir = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(dir);
    std::string bytes;
    lib::RecordView header(lib::kIndexRecordLength);
    header.SetInt16(1, kEntries);
    header.SetText(3, 6, "");
    bytes += header.bytes();
    for (int i = 0; i < kEntries; ++i) {
      lib::RecordView entry(lib::kIndexRecordLength);
      entry.SetText(1, 6, Code(i));
      entry.SetInt16(7, static_cast<int16_t>(i + 2));
      bytes += entry.bytes();
    }
    std::ofstream(dir / "ARINDEX.RND", std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    platform::DriveMap drives;
    drives.Set('K', dir.string());
    platform::SetDriveMap(drives);
    lib::Common().DataDrive = std::string(1, 'K');  // not a literal: g++ 12 -O3 -Wrestrict
    lib::Common().DataDirectory.clear();
    auto* file = new lib::DataFile;
    file->Open("ARINDEX", lib::kIndexRecordLength);
    static const std::filesystem::path remove_at_exit = dir;
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(remove_at_exit, ignored);
    });
    return file;
  }();
  return *index;
}

// Records read per look-up over every code on file and every code between two of them.
void CountReads(benchmark::State& state) {
  int64_t most = 0;
  int64_t most_found = 0;
  int64_t total = 0;
  int64_t searches = 0;
  for (auto _ : state) {
    for (int i = 0; i < kEntries; ++i) {
      for (const bool on_file : {true, false}) {
        std::string code = Code(i);
        if (!on_file) code.back() = '1';  // between two codes on file
        const int64_t before = lib::IndexRecordReads();
        benchmark::DoNotOptimize(lib::BinarySearchIndex(6, 0, kEntries, Index(), code));
        const int64_t reads = lib::IndexRecordReads() - before;
        most = std::max(most, reads);
        if (on_file) most_found = std::max(most_found, reads);
        total += reads;
        ++searches;
      }
    }
  }
  state.counters["max_reads_found"] = static_cast<double>(most_found);
  state.counters["max_reads_any"] = static_cast<double>(most);
  state.counters["mean_reads"] = static_cast<double>(total) / static_cast<double>(searches);
}
BENCHMARK(CountReads)->Iterations(1)->Unit(benchmark::kMillisecond);

void LookUp(benchmark::State& state) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> pick(0, kEntries - 1);
  const int64_t before = lib::IndexRecordReads();
  int64_t searches = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(lib::BinarySearchIndex(6, 0, kEntries, Index(), Code(pick(random))));
    ++searches;
  }
  state.counters["reads_per_lookup"] =
      static_cast<double>(lib::IndexRecordReads() - before) / static_cast<double>(searches);
}
BENCHMARK(LookUp)->Unit(benchmark::kMicrosecond);

void LockedLookUp(benchmark::State& state) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> pick(0, kEntries - 1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(lib::LockedBinarySearchIndex(6, 0, Index(), Code(pick(random))));
  }
}
BENCHMARK(LockedLookUp)->Unit(benchmark::kMicrosecond);

void FullWalkUp(benchmark::State& state) {
  const lib::OverflowList list;
  for (auto _ : state) {
    float main_position = 0;
    float list_position = 0;
    int keys = 0;
    while (lib::NextKeyUp(6, 0, &Index(), list, 1, 1, kEntries, 0, main_position, list_position)
               .from_main) {
      ++keys;
    }
    if (keys != kEntries) state.SkipWithError("walk lost an entry");
  }
}
BENCHMARK(FullWalkUp)->Unit(benchmark::kMillisecond);

void FullWalkDown(benchmark::State& state) {
  const lib::OverflowList list;
  for (auto _ : state) {
    float main_position = kEntries + 1;
    float list_position = 1;
    int keys = 0;
    while (lib::NextKeyDown(6, 0, &Index(), list, 1, 1, kEntries, 0, main_position, list_position)
               .from_main) {
      ++keys;
    }
    if (keys != kEntries) state.SkipWithError("walk lost an entry");
  }
}
BENCHMARK(FullWalkDown)->Unit(benchmark::kMillisecond);

}  // namespace
