// HSKP run in-process on the headless console with key scripts, a data directory of its own and
// the hand-over recorded: the menu, the two direct modes and the invoice-number grid.
#include "housekeeping/hskp/hskp.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "customers/customer_fixture.h"
#include "lib/arinvnum_fixture.h"
#include "lib/common_block.h"
#include "lib/spframe.h"
#include "lib/sysparam_fixture.h"
#include "platform/keyboard.h"
#include "platform/program_start.h"
#include "posting/posting_fixture.h"
#include "tests/support/data_dir_fixture.h"
#include "tests/support/program_run.h"
#include "tests/support/screen_fixture.h"

namespace hskp {
namespace {

namespace k = platform::keys;
namespace cfx = customers::fixtures;
namespace pfx = posting::fixtures;

// Runs the whole of HskpMain on scripted keys and checks what it leaves behind: the program handed
// to, the carried block, the data files and the screen. SetUp provides a starting block and a
// SYSPARAM with one division. A test then adjusts block_, writes its own files and queues its keys
// before calling Run, which uses all three. Target and Handed read the hand-over recorded in
// runs_, so they tell something only about a run that got as far as Leave.
class HskpTest : public testing_support::ScreenDataDirTest {
 protected:
  void SetUp() override {
    ScreenDataDirTest::SetUp();
    block_ = testing_support::StandardBlock();
    block_.DataDrive = "K";
    block_.CompanyName = "Kestovan Test Company";
    block_.AccountingDate = "930215";
    // With "MENU" here the program takes the menu path; the invoice-number tests replace it with
    // "TLBK".
    block_.ReturnKey = "MENU";
    Write("SYSPARAM", lib::fixtures::SysparamBuilder()
                          .CalendarYears(92, 1)
                          .Division("01", "Head Office", 0.07f, 0.08f, "01", "Sales")
                          .Bytes());
  }
  void Write(std::string_view name, const std::string& bytes) { dir_.WriteFile(name, bytes); }
  std::string Read(std::string_view name) const { return dir_.ReadFile(name); }
  void Run() { status_ = runs_.Run("HSKP", HskpMain, block_, testing_support::BlankScreen()); }
  std::string Target() const { return runs_.Target("(none)"); }
  lib::CommonBlock Handed() const { return runs_.ExpectCarried(); }
  bool WorkFilesLeft() const {
    for (const auto& e : std::filesystem::directory_iterator(dir_.path())) {
      // Matches on the prefix alone, because the rest of a work file's name depends on the time of
      // the run.
      if (e.path().filename().string().rfind("HSKP", 0) == 0) return true;
    }
    return false;
  }
  std::string Screen() const {
    std::string text;
    for (int r = 1; r <= 25; ++r) text += Row(r) + "\n";
    return text;
  }

  lib::CommonBlock block_;
  testing_support::ProgramRuns runs_;
  int status_ = -1;
};

TEST_F(HskpTest, CountryUMenuHasEightItemsAndTheEighthLeavesForMenu) {
  EXPECT_EQ(MenuItems("U").size(), 8u);
  EXPECT_EQ(MenuItems("U")[7], "Return to accounts receivable menu");
  EXPECT_EQ(MenuItems("U")[4], "Change customer default city sales tax rates");
  EXPECT_EQ(MenuItems("C")[7], "Set up GST registration number");
  // Leaves only under country "U"; with another code the dispatch would open the GST registration
  // screen on "8".
  Keys({"8"});
  Run();
  EXPECT_EQ(Target(), "MENU");
  EXPECT_EQ(Handed().ReturnKey, "HSKP");
  EXPECT_FALSE(WorkFilesLeft());
}

TEST_F(HskpTest, MenuItemsFiveAndSixLeaveForTxrtAndStsu) {
  Keys({"5"});
  Run();
  EXPECT_EQ(Target(), "TXRT");
  EXPECT_EQ(Handed().ReturnKey, "HSKP");
  // Drops the first hand-over, so the target checked next belongs to the second run.
  runs_.Forget();
  Keys({"6"});
  Run();
  EXPECT_EQ(Target(), "STSU");
}

TEST_F(HskpTest, TheFiscalYearsAndDivisionsAreCopiedIntoTheBlock) {
  // Leaves at the first menu, so what the block carries comes from start-up and not from a
  // utility.
  Keys({k::kF10});
  Run();
  const lib::CommonBlock handed = Handed();
  EXPECT_EQ(handed.DivisionCount, 1);
  EXPECT_EQ(handed.FiscalYear2.substr(0, 1), "@");
  EXPECT_EQ(Target(), "MENU");
}

TEST_F(HskpTest, TheZeroQuestionsNameTheFiscalYearsInTheirCentury) {
  // Replaces the file from SetUp. Starting at 24, the three years are 2024, 2025 and 2026, and the
  // checks take the first and the last. Both questions are found although no answer was given, so
  // they are on the screen before the first is answered.
  Write("SYSPARAM", lib::fixtures::SysparamBuilder().CalendarYears(24, 1).Bytes());
  Keys({"3"});
  Run();  // the keys run out at the first question
  EXPECT_NE(Screen().find("Reset 2024 customer sale amounts?"), std::string::npos) << Screen();
  EXPECT_NE(Screen().find("Reset 2026 customer sale amounts?"), std::string::npos);
}

TEST_F(HskpTest, CallingModuleOneRemovesPaidInvoicesOnlyAndGoesToMenu) {
  block_.CallingModule = "1";
  cfx::CustomerFileBuilder file;
  customers::CustomerRecord c1 = cfx::BillTo("C1    ");
  c1.SetLedgerHead(2);
  file.Add(c1);
  Write("ARCUSTS", file.Bytes());
  Write("ARINDEX", cfx::CustomerIndexBuilder().Entry("C1    ", 2).Bytes());
  // The invoice of 10 and the payment of -10 net to zero, and both dates, 930110 and 930120, fall
  // before the cut-off, so invoice 100 counts as paid.
  posting::LedgerRecord inv = pfx::Entry("C1", "C1", "100", 1, "", 10, 3);
  inv.SetDate("930110");
  posting::LedgerRecord pay = pfx::Entry("C1", "C1", "100", 2, "", -10, 0);
  pay.SetDate("930120");
  Write("ARBKET", pfx::LedgerFile({inv, pay}));
  Keys({"\r", "Y"});  // the default cut-off 93.01.31, then the confirmation
  Run();
  EXPECT_EQ(Target(), "MENU");
  EXPECT_EQ(Handed().ReturnKey, "HSKP");
  // The ledger starts with its entry count as a 16-bit integer; 0 means that both the invoice and
  // its payment are gone.
  EXPECT_EQ(lib::LoadInt16(Read("ARBKET").data()), 0);
  EXPECT_FALSE(WorkFilesLeft());
}

TEST_F(HskpTest, LeavingTheCutOffDateChangesNothing) {
  block_.CallingModule = "1";
  const std::string ledger = pfx::LedgerFile({pfx::Entry("C1", "C1", "100", 1, "", 0, 0)});
  Write("ARBKET", ledger);
  Keys({k::kF10});
  Run();
  // HskpMain leaves for MENU whether or not the utility did its work, so the unchanged ledger is
  // what shows that the cut-off date was abandoned.
  EXPECT_EQ(Target(), "MENU");
  EXPECT_EQ(Read("ARBKET"), ledger);
}

TEST_F(HskpTest, StartedByTlbkEditsInvoiceNumbersAndReturnsToTlbk) {
  block_.ReturnKey = "TLBK";
  Write("ARINVNUM", lib::fixtures::ArinvnumBuilder()
                        .Row("??", "??", 1500)
                        .Row("01", "01", 20)
                        .HeaderTail("KEEPME")
                        .Bytes());
  // The grid opens on its first row; F2 deletes it, leave and confirm.
  Keys({k::kHome, k::kF2, k::kF10, "Y"});
  Run();
  EXPECT_EQ(Target(), "TLBK");
  EXPECT_EQ(Handed().ReturnKey, "HSKP");
  const std::string bytes = Read("ARINVNUM");
  // The header takes 8 bytes, a 2-byte count and a 6-byte tail, and the two rows 8 each. Deleting
  // a row lowers the count but keeps the file at 24 bytes.
  ASSERT_EQ(bytes.size(), 24u);
  EXPECT_EQ(lib::LoadInt16(bytes.data()), 1);
  EXPECT_EQ(bytes.substr(2, 6), "KEEPME");
  // Row "01" has moved up from the second slot, at offset 16, to the first, at offset 8.
  EXPECT_EQ(bytes.substr(8, 8), lib::InvoiceNumberRecord("01", "01", 20).Bytes());
  EXPECT_EQ(bytes.substr(16, 8), std::string(8, ' '));  // beyond the new count
}

TEST_F(HskpTest, DeletingEveryRowSavesNothing) {
  block_.ReturnKey = "TLBK";
  const std::string before = lib::fixtures::ArinvnumBuilder().Row("??", "??", 7).Bytes();
  Write("ARINVNUM", before);
  // There is no "Y" here, unlike in the test before: with no rows left the grid closes without
  // asking. A question would use up the script and the run would not reach TLBK.
  Keys({k::kHome, k::kF2, k::kF10});
  Run();
  EXPECT_EQ(Target(), "TLBK");
  EXPECT_EQ(Read("ARINVNUM"), before);
}

TEST_F(HskpTest, TheGridShowsTheRowsWithTheirNames) {
  block_.ReturnKey = "TLBK";
  Write("ARINVNUM", lib::fixtures::ArinvnumBuilder().DeletedRow().Row("01", "01", 20).Bytes());
  std::vector<std::string> screen;
  // The "N" goes back to the grid, and the second F10 with "Y" then saves and leaves.
  Keys({k::kHome, k::kF10, "N", k::kF10, "Y"});
  Run();
  EXPECT_EQ(Target(), "TLBK");
  const std::string bytes = Read("ARINVNUM");
  // The row already marked deleted in the file is dropped on saving, so one row remains and it
  // takes the first slot.
  EXPECT_EQ(lib::LoadInt16(bytes.data()), 1);
  EXPECT_EQ(bytes.substr(8, 8), lib::InvoiceNumberRecord("01", "01", 20).Bytes());
  // ARINVNUM is given only the codes; the name comes from the division that SetUp put into
  // SYSPARAM.
  EXPECT_NE(Screen().find("Head Office"), std::string::npos) << Screen();
}

}  // namespace
}  // namespace hskp
