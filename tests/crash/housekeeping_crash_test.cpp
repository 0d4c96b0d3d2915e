// The housekeeping removals killed after every step, with and without a second station reading.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "customers/customer_fixture.h"
#include "housekeeping/code_change.h"
#include "housekeeping/paid_invoices.h"
#include "housekeeping/remove_deleted.h"
#include "housekeeping/zero_amounts.h"
#include "posting/ledger_file.h"
#include "posting/posting_fixture.h"
#include "tests/crash/crash_harness.h"
#include "tests/support/data_dir_fixture.h"

namespace housekeeping {
namespace {

namespace cfx = customers::fixtures;
namespace pfx = posting::fixtures;
using customers::CustomerRecord;

// Plays HSKP's updates on a small company with two ledger chains, a deleted customer and an
// overflow entry. Item makes the dated ledger records, WriteFixture lays out the files before each
// run, and Sweep takes one update through crash::SweepKills alone and with a reader. The updates
// open their own MasterFiles in the child, and three of them report failure by throwing, as
// CrashCase::update returns nothing. One test leaves the sweep aside and forks its own station, to
// show the removal waiting for a file held open elsewhere.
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
    // Record 1 holds the count, so items start at 2, and the last argument leads on: C1 goes 2, 3,
    // 4 and C2 goes 5, 6, 7, with 0 ending a chain. Invoice 100 nets to 100 - 100 = 0 and 200 to
    // 10 - 10 = 0, both paid; 102 with 30 and 201 with 12 stay open.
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
    // Head and balance have to match the chain above: record 2 is C1's first item, and 100 - 100 +
    // 30 leaves 30.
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
    // Entries stand in key order; C2S1 is left out, as its only entry is the one in AROVER.
    WriteFile("ARINDEX", cfx::CustomerIndexBuilder(
                             {{"C1    ", 2}, {"C1S1  ", 3}, {"C2    ", 4}, {"DEL   ", 5}})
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
    // A result below 0 is no count of kept records; the throw keeps update from returning as if
    // the removal were done.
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

// A station that keeps ARBKET open (sitting in an inquiry) and closes it after a while: the
// removal waits with its locks held, so the station cannot post meanwhile, then goes on.
TEST_F(HousekeepingCrashTest, RemovePaidInvoicesWaitsForAStationKeepingTheLedgerOpen) {
  WriteFixture();
  // The pipe holds the removal back until the station has ARBKET open; without it the removal
  // could be over first.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t station = fork();
  if (station == 0) {
    lib::DataFile ledger;
    posting::OpenLedgerFile(ledger);
    (void)!write(ready[1], "r", 1);
    // While the removal waits for the replace, a posting's first lock is refused throughout.
    int refused = 0;
    // 15 tries with 0.1 second before each keep the ledger open for at least 1.5 seconds, as the
    // station holds it until its process ends.
    for (int i = 0; i < 15; ++i) {
      usleep(100'000);
      lib::DataFile customers;
      customers::OpenCustomerFile(customers);
      if (!customers.Shared().Lock().ok()) ++refused;
    }
    _exit(refused);
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  MasterFiles files;
  files.OpenAll();
  lib::DataFile hskp1, hskp2;
  hskp1.Open("HSKP1X", kItemGroupRecordLength, platform::OpenMode::kCreate, lib::FileKind::kWork);
  hskp2.Open("HSKP2X", kChainHeadRecordLength, platform::OpenMode::kCreate, lib::FileKind::kWork);
  usleep(200'000);  // the station has begun its tries
  // Of six ledger records the four of invoices 100 and 200 go, the payment dated on the cut-off
  // day itself included; 102 and 201 remain, hence 2.
  EXPECT_EQ(RemovePaidInvoiceRecords(files, hskp1, hskp2, "930131", "Test Co"), 2);
  int status = 0;
  waitpid(station, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  // The first tries may still get the lock, before the removal has taken its own, so 10 refusals
  // out of 15 are enough.
  EXPECT_GE(WEXITSTATUS(status), 10);  // every try while the removal held its locks
  files.CloseAll();
  EXPECT_EQ(lib::LoadInt16(ReadFile("ARBKET").data()), 2);
}

TEST_F(HousekeepingCrashTest, ChangeCustomerCodeEndsAllOldOrAllNewAfterAKillAtAnyStep) {
  Sweep("HSKP change customer code", [] {
    MasterFiles files;
    files.OpenAll();
    // C1 has a ledger chain, an index entry and the ship-to C1S1 under it, so the change has work
    // in several files that must turn over together.
    ChangeCustomerCodeEverywhere(files, "C1", "C9", {});
  });
}

TEST_F(HousekeepingCrashTest, ZeroOneBalanceEndsAllOldOrAllNewAfterAKillAtAnyStep) {
  Sweep("HSKP zero one balance", [] {
    MasterFiles files;
    files.OpenAll();
    // Record 2 is C1 with its balance of 30; a result below 1 means that nothing was zeroed.
    if (ZeroOneBalance(files, 2) < 1) throw 1;
  });
}

}  // namespace
}  // namespace housekeeping
