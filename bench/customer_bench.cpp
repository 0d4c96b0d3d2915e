// The customer master at its largest: 30,000 customers in ARCUSTS with ARINDEX holding 29,900 of
// them and AROVER the last 100 (an overflow waiting for its merge). Measures finding each
// customer by code through the index pair (the locked searches and the read of the record) and
// walking every customer in code order (index and overflow list together, each record read).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "customers/customer_file.h"
#include "customers/customer_fixture.h"
#include "lib/common.h"
#include "platform/host_path.h"

namespace {

constexpr int kCustomers = 30000;
constexpr int kInOverflow = 100;

std::string Code(int i) {
  char key[8];
  std::snprintf(key, sizeof key, "C%05d", i);
  return key;
}

void Write(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

struct Files {
  lib::DataFile customers, index, overflow;
};

Files& Open() {
  static Files* files = [] {
    std::string name = "kestovan-customer-bench-";
    name.append(std::to_string(std::random_device{}()));
    const auto dir = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(dir);
    customers::fixtures::CustomerFileBuilder file;
    customers::fixtures::CustomerIndexBuilder index, overflow;
    // The overflow takes every 300th code, so its entries lie among the index's.
    for (int i = 0; i < kCustomers; ++i) {
      const int record = file.Add(customers::fixtures::BillTo(Code(i)));
      ((i % (kCustomers / kInOverflow) == 0) ? overflow : index).Entry(Code(i), record);
    }
    Write(dir / "ARCUSTS.RND", file.Bytes());
    Write(dir / "ARINDEX.RND", index.Bytes());
    Write(dir / "AROVER.RND", overflow.Bytes());
    platform::DriveMap drives;
    drives.Set('K', dir.string());
    platform::SetDriveMap(drives);
    lib::Common().DataDrive = std::string(1, 'K');
    lib::Common().DataDirectory.clear();
    auto* f = new Files;
    customers::OpenCustomerFile(f->customers);
    customers::OpenCustomerIndex(f->index);
    customers::OpenCustomerOverflow(f->overflow);
    static const std::filesystem::path remove_at_exit = dir;
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(remove_at_exit, ignored);
    });
    return f;
  }();
  return *files;
}

// Every customer found by code, one after the other; time per iteration is all 30,000.
void FindEachCustomerByCode(benchmark::State& state) {
  Files& f = Open();
  for (auto _ : state) {
    int found = 0;
    for (int i = 0; i < kCustomers; ++i) {
      auto customer = customers::FindCustomer(f.index, f.overflow, f.customers, Code(i));
      found += customer.ok() && customer->has_value();
    }
    if (found != kCustomers) state.SkipWithError("a customer was not found");
  }
  state.SetItemsProcessed(state.iterations() * kCustomers);
}
BENCHMARK(FindEachCustomerByCode)->Unit(benchmark::kMillisecond);

// Every customer in code order with its record read; time per iteration is the whole walk.
void WalkAllInCodeOrder(benchmark::State& state) {
  Files& f = Open();
  for (auto _ : state) {
    customers::CustomerCodeWalk walk(f.index, f.overflow);
    int seen = 0;
    while (auto step = walk.Next()) {
      auto record = customers::ReadCustomer(f.customers, step->record_number, kCustomers);
      seen += record.ok();
    }
    if (seen != kCustomers) state.SkipWithError("the walk missed customers");
  }
  state.SetItemsProcessed(state.iterations() * kCustomers);
}
BENCHMARK(WalkAllInCodeOrder)->Unit(benchmark::kMillisecond);

}  // namespace
