// The ledger chains at size: 10,000 ledger records posted into the chains of 1,000 customers
// (each posting locking, testing the position, inserting, linking and re-opening as TRNP does),
// and a walk of every chain as the reports do.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "lib/common.h"
#include "posting/customer_fields.h"
#include "posting/ledger_file.h"
#include "posting/posting_fixture.h"
#include "tests/support/data_dir_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kCustomers = 1000;
constexpr int kRecords = 10000;

class DataDir {
 public:
  DataDir() {
    testing_support::MapDataDrive(dir_);
    std::vector<std::string> customers;
    for (int c = 0; c < kCustomers; ++c) {
      const std::string code = "C" + std::to_string(c);
      customers.push_back(posting::fixtures::Customer(code, code));
    }
    dir_.Write("ARCUSTS.RND", posting::fixtures::CustomerFile(customers));
    dir_.Write("ARBKET.RND", "");
  }
  ~DataDir() { testing_support::UnmapDataDrive(); }

 private:
  testing_support::TempDir dir_;
};

// Postings in random customer and invoice order, the same every run.
void PostAll(lib::DataFile& customers, lib::DataFile& ledger) {
  std::mt19937 random(12);
  for (int i = 0; i < kRecords; ++i) {
    const int c = static_cast<int>(random() % kCustomers);
    const std::string code = "C" + std::to_string(c);
    const std::string invoice = std::to_string(random() % 100000);
    auto posted = posting::PostLedgerRecord(
        customers, ledger, c + 2, c + 2,
        posting::fixtures::Entry(code, code, invoice, posting::kInvoice, "", 1.0), 'I');
    if (!posted.ok()) std::abort();
  }
}

void BM_InsertTenThousandIntoAThousandChains(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    DataDir dir;
    lib::DataFile customers, ledger;
    customers.Open(posting::customer::kFileName, posting::customer::kRecordLength);
    posting::OpenLedgerFile(ledger);
    state.ResumeTiming();
    PostAll(customers, ledger);
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_InsertTenThousandIntoAThousandChains)->Unit(benchmark::kMillisecond);

void BM_WalkEveryChain(benchmark::State& state) {
  DataDir dir;
  lib::DataFile customers, ledger;
  customers.Open(posting::customer::kFileName, posting::customer::kRecordLength);
  posting::OpenLedgerFile(ledger);
  PostAll(customers, ledger);
  std::vector<int> heads;
  for (int c = 0; c < kCustomers; ++c) {
    heads.push_back(posting::customer::LedgerHead(customers.Read(c + 2)));
  }
  for (auto _ : state) {
    double total = 0;
    int records = 0;
    for (int head : heads) {
      auto walked =
          posting::WalkLedgerChain(ledger, head, [&](int, const posting::LedgerRecord& e) {
            if (!e.IsRetired()) total += e.Amount();
            return true;
          });
      if (!walked.ok()) std::abort();
      records += *walked;
    }
    if (records != kRecords) std::abort();
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_WalkEveryChain)->Unit(benchmark::kMillisecond);

}  // namespace
