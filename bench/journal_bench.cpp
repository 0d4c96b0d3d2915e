// The cost of the update journal: one full TRNP posting (sales history of two years, the ledger
// record and its link, the balance, a G/L batch of three lines, the profit record) and one CRCP
// receipt (two ledger records, the balance, a G/L batch of two lines with the batch number
// stamped into the records), each written as the programs write them, without a journal (the
// re-opens between the writes, as before), with the journal and its flushes (the default), and
// with the journal but the flushes off (the setting for a battery-backed server).
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "lib/common.h"
#include "lib/counted_file.h"
#include "lib/spindex.h"
#include "lib/sysparam.h"
#include "lib/sysparam_fixture.h"
#include "platform/update_journal.h"
#include "posting/customer_fields.h"
#include "posting/gl_files.h"
#include "posting/ledger_file.h"
#include "posting/posting_fixture.h"
#include "posting/posting_update.h"
#include "posting/sales_history.h"
#include "posting/write_hook.h"
#include "tests/support/data_dir_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

enum class Mode { kNoJournal = 0, kJournalFlushed = 1, kJournalUnflushed = 2 };

// Customer C1 (record 2) with a chain of 20 invoices; a chart of a receivable, a tax, a sales
// and a bank account; SYSPARAM with three fiscal years from 2024.
class DataDir {
 public:
  DataDir() {
    testing_support::MapDataDrive(dir_);
    dir_.Write("SYSPARAM.RND", lib::fixtures::SysparamBuilder().CalendarYears(24, 1).Bytes());
    std::vector<posting::LedgerRecord> chain;
    for (int i = 1; i <= 20; ++i) {
      chain.push_back(posting::fixtures::Entry("C1", "C1", std::to_string(100 + i),
                                               posting::kInvoice, "", 10, i < 20 ? i + 2 : 0));
    }
    dir_.Write("ARBKET.RND", posting::fixtures::LedgerFile(chain));
    dir_.Write("ARCUSTS.RND", posting::fixtures::CustomerFile(
                                  {posting::fixtures::Customer("C1", "C1", 2, 200)}));
    const posting::fixtures::Chart chart = posting::fixtures::MakeChart(
        {{"100000", " ", {{"01", "01", 1}}},
         {"101000", " ", {{"01", "01", 2}}},
         {"230000", " ", {{"01", "01", 3}}},
         {"400000", " ", {{"01", "01", 4}}}},
        4);
    dir_.Write("GLINDEX.RND", chart.index);
    dir_.Write("GLACCTS.RND", chart.accounts);
    dir_.Write("GLBUDGET.RND", chart.budget);
  }
  ~DataDir() { testing_support::UnmapDataDrive(); }

 private:
  testing_support::TempDir dir_;
};

struct Files {
  lib::DataFile index, accounts, budget, entries, customers, ledger, profit;
  std::array<lib::FiscalYearRecord, 3> years;
  Files() {
    posting::OpenAccountIndexFile(index);
    posting::OpenAccountFile(accounts);
    posting::OpenAccountPeriodFile(budget);
    posting::OpenGlEntryFile(entries, 15);
    customers.Open(posting::customer::kFileName, posting::customer::kRecordLength);
    posting::OpenLedgerFile(ledger);
    posting::OpenProfitFile(profit, 15);
    years = lib::LoadParameterFile().years;
  }
};

posting::GlBatchLine Line(const std::string& account, double amount) {
  posting::GlBatchLine line;
  line.account = account;
  line.division = "01";
  line.profit_centre = "01";
  line.amount = amount;
  line.description = "C1     Invoice   1001.";
  line.invoice_number = "1001";
  return line;
}

// A batch of period 15 for customer C1 on 24.03.15.
posting::GlBatch Batch(posting::GlJournal journal, int16_t transaction_type) {
  posting::GlBatch batch;
  batch.period = 15;
  batch.journal = journal;
  batch.date = "240315";
  batch.currency = "U";
  batch.reference = "C1    C1    ";
  batch.transaction_type = transaction_type;
  return batch;
}

void Check(bool ok) {
  if (!ok) std::abort();
}

// TRNP's full posting: locks, checks, sales history, ledger, balance, batch, profit record.
void FullPosting(Files& f, Mode mode) {
  for (lib::DataFile* file : {&f.budget, &f.entries, &f.customers, &f.ledger, &f.profit}) {
    file->Lock();
  }
  auto position = posting::TestLedgerPosition(f.customers, f.ledger, 2, 2, "  1001", "", 'I');
  Check(position.ok());
  posting::GlBatch batch = Batch(posting::GlJournal::kSales, 1);
  batch.lines = {Line("400000", -100), Line("230000", -13), Line("101000", 113)};
  const posting::GlFiles gl{f.index, lib::ReadIndexEntryCount(f.index), f.accounts, f.budget,
                            f.entries};
  Check(posting::CheckGlBatch(gl, batch).ok());
  {
    std::unique_ptr<posting::PostingUpdate> update;
    if (mode != Mode::kNoJournal) {
      update = std::make_unique<posting::PostingUpdate>();
      for (lib::DataFile* file : {&f.budget, &f.entries, &f.customers, &f.ledger, &f.profit}) {
        update->Attach(*file);
      }
      update->Keep(f.customers, 2);
      update->Keep(f.ledger, 1);
      if (position->previous > 0) update->Keep(f.ledger, position->previous);
      update->Keep(f.profit, 1);
      update->KeepGlBatch(gl, batch);
    }
    posting::SalesDocument document{2, "C1    ", "C1    ", 15, false, 100, 1.0, 60};
    Check(posting::UpdateSalesHistory(f.customers, f.years, document).ok());
    posting::LedgerRecord record = posting::fixtures::Entry("C1", "C1", "1001", posting::kInvoice,
                                                            "", 113);
    auto inserted = posting::InsertLedgerRecord(f.customers, f.ledger, *position, record);
    Check(inserted.ok());
    posting::AddToCustomerBalance(f.customers, 2, 113);
    batch.ledger = &f.ledger;
    batch.ledger_records = {*inserted};
    Check(posting::WriteGlBatch(gl, batch).ok());
    posting::ProfitRecord profit;
    Check(posting::AppendProfitRecord(f.profit, profit).ok());
    if (update) update->Commit();
  }
  f.profit.Unlock();
  f.ledger.ReopenAfterWrite();
  f.customers.ReopenAfterWrite();
  f.entries.Unlock();
  f.budget.ReopenAfterWrite();
}

// CRCP's receipt of invoice 101: its payment and discount records, the balance, the batch.
void Receipt(Files& f, Mode mode) {
  for (lib::DataFile* file : {&f.budget, &f.entries, &f.customers, &f.ledger}) file->Lock();
  posting::GlBatch batch = Batch(posting::GlJournal::kCash, 2);
  batch.cheque_number = "555";
  batch.fallback_slot = true;
  batch.lines = {Line("101000", -10), Line("100000", 10)};
  const posting::GlFiles gl{f.index, lib::ReadIndexEntryCount(f.index), f.accounts, f.budget,
                            f.entries};
  Check(posting::CheckGlBatch(gl, batch).ok());
  {
    std::unique_ptr<posting::PostingUpdate> update;
    if (mode != Mode::kNoJournal) {
      update = std::make_unique<posting::PostingUpdate>();
      for (lib::DataFile* file : {&f.budget, &f.entries, &f.customers, &f.ledger}) {
        update->Attach(*file);
      }
      update->Keep(f.customers, 2);
      update->Keep(f.ledger, 1);
      update->Keep(f.ledger, 2);  // the invoice the payments follow
      update->KeepGlBatch(gl, batch);
    }
    std::vector<int> written;
    for (const char* amount : {"-9.8", "-0.2"}) {
      posting::LedgerPosition position;
      position.bill_to_record = 2;
      position.head = posting::customer::LedgerHead(f.customers.Read(2));
      position.count = lib::ReadRecordCount(f.ledger).count;
      position.previous = 2;  // behind invoice 101
      position.next = posting::LedgerRecord(f.ledger.Read(2)).NextRecord();
      posting::LedgerRecord record = posting::fixtures::Entry(
          "C1", "C1", "101", posting::kPayment, "555", std::atof(amount));
      auto inserted = posting::InsertLedgerRecord(f.customers, f.ledger, position, record);
      Check(inserted.ok());
      written.push_back(*inserted);
      posting::ReopenLocked(f.ledger);
    }
    posting::AddToCustomerBalance(f.customers, 2, -10);
    batch.ledger = &f.ledger;
    batch.ledger_records = written;
    Check(posting::WriteGlBatch(gl, batch).ok());
    if (update) update->Commit();
  }
  f.ledger.ReopenAfterWrite();
  f.customers.ReopenAfterWrite();
  f.entries.Unlock();
  f.budget.ReopenAfterWrite();
}

template <void (*Update)(Files&, Mode)>
void BM_Update(benchmark::State& state) {
  const Mode mode = static_cast<Mode>(state.range(0));
  platform::SetUpdateFlushes(mode != Mode::kJournalUnflushed);
  for (auto _ : state) {
    state.PauseTiming();
    auto dir = std::make_unique<DataDir>();
    auto files = std::make_unique<Files>();
    state.ResumeTiming();
    Update(*files, mode);
    state.PauseTiming();
    files.reset();
    dir.reset();
    state.ResumeTiming();
  }
  platform::SetUpdateFlushes(true);
  state.SetLabel(mode == Mode::kNoJournal         ? "no journal"
                 : mode == Mode::kJournalFlushed ? "journal, flushes on"
                                                  : "journal, flushes off");
}

void BM_TrnpFullPosting(benchmark::State& state) { BM_Update<FullPosting>(state); }
void BM_CrcpReceipt(benchmark::State& state) { BM_Update<Receipt>(state); }

BENCHMARK(BM_TrnpFullPosting)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CrcpReceipt)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
