// The housekeeping removals killed after every step, with and without a second station reading.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "customers/customer_fixture.h"
#include "housekeeping/paid_invoices.h"
#include "housekeeping/remove_deleted.h"
#include "posting/posting_fixture.h"
#include "tests/crash/crash_harness.h"
#include "tests/support/data_dir_fixture.h"

namespace housekeeping {
namespace {

namespace cfx = customers::fixtures;
namespace pfx = posting::fixtures;
using customers::CustomerRecord;

posting::LedgerRecord Item(std::string_view code, std::string_view invoice, int16_t type,
                           double amount, std::string_view date, int next) {
  posting::LedgerRecord e = pfx::Entry(code, "C1    ", invoice, type, "", amount, next);
  e.SetDate(date);
  return e;
}

class HousekeepingCrashTest : public testing_support::DataDirTest {
 protected:
  // Two customers with ledger chains, one paid invoice each to remove, a deleted customer and an
  // overflow entry.
  void WriteFixture() {
    WriteFile("ARBKET", pfx::LedgerFile({
                            Item("C1", "100", 1, 100, "930110", 3),   // 2
                            Item("C1", "100", 2, -100, "930131", 4),  // 3
                            Item("C1", "102", 1, 30, "930120", 0),    // 4
                            Item("C2", "200", 1, 10, "930101", 6),    // 5
                            Item("C2", "200", 2, -10, "930102", 7),   // 6
                            Item("C2", "201", 1, 12, "930102", 0),    // 7
                        }));
    cfx::CustomerFileBuilder file;
    CustomerRecord c1 = cfx::BillTo("C1    ", "One");
    c1.SetLedgerHead(2);
    c1.SetBalance(30);
    CustomerRecord c2 = cfx::BillTo("C2    ", "Two");
    c2.SetLedgerHead(5);
    c2.SetBalance(12);
    CustomerRecord gone = cfx::BillTo("DEL   ", "Gone");
    gone.MarkDeleted();
    file.Add(c1);                             // 2
    file.Add(cfx::ShipTo("C1S1  ", "C1    "));  // 3
    file.Add(c2);                             // 4
    file.Add(gone);                           // 5
    file.Add(cfx::ShipTo("C2S1  ", "C2    "));  // 6 (overflow)
    file.CustomerCount(5);  // the deleted one still has its index entry
    WriteFile("ARCUSTS", file.Bytes());
    WriteFile("ARINDEX", cfx::CustomerIndexBuilder()
                             .Entry("C1    ", 2)
                             .Entry("C1S1  ", 3)
                             .Entry("C2    ", 4)
                             .Entry("DEL   ", 5)
                             .Bytes());
    WriteFile("AROVER", cfx::CustomerIndexBuilder().Entry("C2S1  ", 6).Bytes());
    // HSKP's own scratch files, made at its start.
    dir_.Write("HSKP1X.NEW", "");
    dir_.Write("HSKP2X.NEW", "");
  }
  std::vector<crash::WatchedFile> Files() const {
    return {{dir_.File("ARINDEX.RND"), customers::kCustomerIndexRecordLength},
            {dir_.File("AROVER.RND"), customers::kCustomerIndexRecordLength},
            {dir_.File("ARCUSTS.RND"), customers::kCustomerRecordLength},
            {dir_.File("ARBKET.RND"), posting::kLedgerRecordLength}};
  }
  void Sweep(const std::string& name, const std::function<void()>& update) {
    for (const bool reader : {false, true}) {
      crash::CrashCase c;
      c.name = name + (reader ? " (second station reading)" : "");
      c.prepare = [&] { WriteFixture(); };
      c.update = update;
      c.files = Files();
      c.second_station = reader;
      const crash::CrashReport report = crash::SweepKills(c);
      EXPECT_TRUE(report.ok()) << report.Describe();
      EXPECT_GT(report.ended_old, 0) << report.Describe();
      EXPECT_GT(report.ended_new, 0) << report.Describe();
      std::cout << "[ crash    ] " << report.Describe() << "\n";
    }
  }
};

TEST_F(HousekeepingCrashTest, RemovePaidInvoicesEndsAllOldOrAllNewAfterAKillAtAnyStep) {
  Sweep("HSKP remove paid invoices", [] {
    MasterFiles files;
    files.OpenAll();
    lib::DataFile hskp1, hskp2;
    hskp1.Open("HSKP1X", kItemGroupRecordLength, platform::OpenMode::kCreate, lib::FileKind::kWork);
    hskp2.Open("HSKP2X", kChainHeadRecordLength, platform::OpenMode::kCreate, lib::FileKind::kWork);
    PaidInvoiceProgress progress;
    progress.damage = [](const lib::FileDamage& d) { ADD_FAILURE() << d.file << ": " << d.what; };
    if (RemovePaidInvoiceRecords(files, hskp1, hskp2, "930131", "Test Co", progress) < 0) throw 1;
  });
}

TEST_F(HousekeepingCrashTest, RemoveDeletedCustomersEndsAllOldOrAllNewAfterAKillAtAnyStep) {
  Sweep("HSKP remove deleted customers", [] {
    MasterFiles files;
    files.OpenAll();
    if (RemoveDeletedCustomerRecords(files) < 0) throw 1;
  });
}

}  // namespace
}  // namespace housekeeping
