// Cost of the shared-file layer against the bare calls it is made of: a scan of a ledger-sized
// file (1,000,000 records of 103 bytes), a random-record read, and one locked update.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/shared_file.h"

namespace {

// Builds one scratch file of fixed-length records on first use, then times like work on it twice:
// through platform::SharedFile and with bare system calls. The layer cases get their handle from
// OpenLayer, the bare ones open the path themselves, and both reach it through BenchFile. Opening
// and buffer allocation stay outside the timed loops. A failed read, write or lock aborts the run,
// so failed work is not timed as if it had succeeded.
constexpr int kLen = 103;
constexpr int64_t kRecords = 1'000'000;

const std::string& BenchFile() {
  static const std::string path = [] {
    // The process id in the name keeps two runs at the same time from writing over each other's
    // file.
    const auto file = std::filesystem::temp_directory_path() /
                      ("kestovan-bench-" + std::to_string(getpid()) + ".RND");
    std::vector<char> bytes(static_cast<size_t>(kRecords) * kLen);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('A' + i % 26);
    const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0660);
    // The whole image, 103,000,000 bytes, goes out in one write; a short count is treated like a
    // failure, because the scans expect every record to be there.
    if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
      std::abort();
    }
    close(fd);
    std::atexit([] { std::filesystem::remove(BenchFile()); });
    return file.string();
  }();
  return path;
}

platform::SharedFile OpenLayer() {
  auto file = platform::SharedFile::Open(BenchFile(), kLen, platform::OpenMode::kCreate,
                                         platform::RecordLimit::kNone);
  if (!file) std::abort();
  return std::move(file).value();
}

void ScanThroughLayer(benchmark::State& state) {
  platform::SharedFile file = OpenLayer();
  std::string record(kLen, '\0');
  for (auto _ : state) {
    // The layer numbers records from 1, so the last one read is kRecords itself; the bare loop
    // covers the same records as 0 to kRecords - 1.
    for (int64_t r = 1; r <= kRecords; ++r) {
      if (!file.Read(r, std::span<char>(record))) std::abort();
      benchmark::DoNotOptimize(record.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(ScanThroughLayer)->Unit(benchmark::kMillisecond);

void ScanPreadLoop(benchmark::State& state) {
  const int fd = open(BenchFile().c_str(), O_RDONLY | O_CLOEXEC);
  char record[kLen];
  for (auto _ : state) {
    for (int64_t r = 0; r < kRecords; ++r) {
      if (pread(fd, record, kLen, static_cast<off_t>(r) * kLen) != kLen) std::abort();
      benchmark::DoNotOptimize(record);
    }
  }
  close(fd);
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(ScanPreadLoop)->Unit(benchmark::kMillisecond);

void ScanBulkRead(benchmark::State& state) {
  const int fd = open(BenchFile().c_str(), O_RDONLY | O_CLOEXEC);
  // Allocated before timing starts, so the loop measures one large read and not the memory
  // request.
  std::vector<char> all(static_cast<size_t>(kRecords) * kLen);
  for (auto _ : state) {
    if (pread(fd, all.data(), all.size(), 0) != static_cast<ssize_t>(all.size())) std::abort();
    benchmark::DoNotOptimize(all.data());
  }
  close(fd);
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(ScanBulkRead)->Unit(benchmark::kMillisecond);

void RandomReadThroughLayer(benchmark::State& state) {
  platform::SharedFile file = OpenLayer();
  std::mt19937_64 random(42);
  // Seed and range width match the bare version, whose range is merely shifted down by one for its
  // zero-based offsets. The cost of drawing the number is inside both timings.
  std::uniform_int_distribution<int64_t> pick(1, kRecords);
  std::string record(kLen, '\0');
  for (auto _ : state) {
    if (!file.Read(pick(random), std::span<char>(record))) std::abort();
    benchmark::DoNotOptimize(record.data());
  }
}
BENCHMARK(RandomReadThroughLayer);

void RandomReadPread(benchmark::State& state) {
  const int fd = open(BenchFile().c_str(), O_RDONLY | O_CLOEXEC);
  std::mt19937_64 random(42);
  std::uniform_int_distribution<int64_t> pick(0, kRecords - 1);
  char record[kLen];
  for (auto _ : state) {
    if (pread(fd, record, kLen, static_cast<off_t>(pick(random)) * kLen) != kLen) std::abort();
    benchmark::DoNotOptimize(record);
  }
  close(fd);
}
BENCHMARK(RandomReadPread);

void LockWriteUnlockThroughLayer(benchmark::State& state) {
  platform::SharedFile file = OpenLayer();
  const std::string record(kLen, 'x');
  for (auto _ : state) {
    if (!file.Lock() || !file.Write(7, record) || !file.Unlock()) std::abort();
  }
}
BENCHMARK(LockWriteUnlockThroughLayer);

void LockWriteUnlockBare(benchmark::State& state) {
  const int fd = open(BenchFile().c_str(), O_RDWR | O_CLOEXEC);
  const std::string record(kLen, 'x');
  // The empty braces zero the whole structure; open file description locks need l_pid to be 0.
  struct flock lock {};
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = platform::kSentinelOffset;
  for (auto _ : state) {
    lock.l_type = F_WRLCK;
    // F_OFD_SETLK does not wait: a conflicting lock makes it fail at once, and the run aborts.
    if (fcntl(fd, F_OFD_SETLK, &lock) != 0) std::abort();
    // Offset 6 * 103 = 618 is where record 7 starts, the record the layer version writes.
    if (pwrite(fd, record.data(), kLen, 6 * kLen) != kLen) std::abort();
    lock.l_type = F_UNLCK;
    if (fcntl(fd, F_OFD_SETLK, &lock) != 0) std::abort();
  }
  close(fd);
}
BENCHMARK(LockWriteUnlockBare);

}  // namespace
