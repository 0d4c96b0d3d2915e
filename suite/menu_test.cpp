/*
 * Runs MENU, and around it SCRV and TLBK, in-process with a scripted keyboard, and checks which
 * program is started next and what block it receives. A test queues its keys, runs a program with
 * a block, then looks at the recorded start, the carried block or the screen. Tests of a return
 * trip pass the block carried by one run into the next, so the hand-over between programs is
 * tested as well as the menu itself. Where the script runs out before a program is chosen, the run
 * ends with the menu still on the screen, and the rows are read from there.
 */
#include "suite/menu.h"

#include <gtest/gtest.h>

#include "lib/spframe.h"
#include "lib/sysparam.h"
#include "suite/scrv.h"
#include "suite/suite_fixture.h"
#include "suite/tlbk.h"

namespace suite {
namespace {

namespace k = platform::keys;

class MenuTest : public suite_testing::SuiteProgramTest {
 protected:
  // A block as KESTOVAN hands it, with values every program relies on.
  static lib::CommonBlock FilledBlock() {
    lib::CommonBlock block = HandedBlock();
    block.UserLevel = "6";
    block.FiscalYear2 = "@" + std::string(72, '1');
    block.PeriodEnd[2][1] = "240430";
    block.AccountingDate = "250315";
    block.CurrentPeriod = 24;
    block.DivisionCount = 1;
    block.DivisionList[1] = std::string(73, 'D');
    return block;
  }
  // The check for built programs is passed in, so no test depends on which executables lie in the
  // programs' folder.
  void RunMenu(const lib::CommonBlock& block, const ProgramCheck& built) {
    Run(
        "MENU", [&] { MenuMain(built); }, block);
  }
  static bool AllBuilt(const std::string&) { return true; }
  static bool NoneBuilt(const std::string&) { return false; }
};

TEST_F(MenuTest, StartsAProgramAndTheBlockComesBackWhole) {
  const lib::CommonBlock sent = FilledBlock();
  // The block comes with ReturnKey KESTOVAN, so the bar opens on the first entry, CMNT, and one
  // Down reaches CINQ.
  Keys({k::kDown, k::kEnter});  // CINQ
  RunMenu(sent, AllBuilt);
  ASSERT_NE(LastStart(), nullptr);
  EXPECT_EQ(LastStart()->target, "CINQ");
  lib::CommonBlock carried = CarriedBlock();
  EXPECT_EQ(carried.ReturnKey, "MENU");
  EXPECT_EQ(carried.CallingModule, "");

  // CINQ hands back; MENU gets the same block and puts its bar on CINQ.
  Run(
      "CINQ",
      [] { lib::HandOver("MENU", "Returning to accounts receivable menu. Please wait ..."); },
      carried);
  ASSERT_EQ(LastStart()->target, "MENU");
  const lib::CommonBlock back = CarriedBlock();
  // No Down this time: Enter alone must start CINQ again, which shows that the bar was put there
  // from ReturnKey.
  Keys({k::kEnter});
  RunMenu(back, AllBuilt);
  EXPECT_EQ(LastStart()->target, "CINQ");
  carried = CarriedBlock();
  // The two blocks are compared in encoded form, so a change to any encoded field fails the test.
  // ReturnKey is the one field allowed to differ from what was sent.
  lib::CommonBlock expected = sent;
  expected.ReturnKey = "MENU";
  EXPECT_EQ(lib::EncodeCommonBlock(carried, lib::BlockForm::kStandard),
            lib::EncodeCommonBlock(expected, lib::BlockForm::kStandard));
}

TEST_F(MenuTest, BackFromTheScreenViewerTheBarIsOnTheReportProgram) {
  // OVDU printed to the screen and handed over to SCRV, which hands back to MENU.
  lib::CommonBlock block = FilledBlock();
  block.ReturnKey = "OVDU";
  block.ScreenReport = 1;
  Keys({" "});  // no SCREEN.REP here: the notice, then back
  // ReturnKey holds OVDU and not MENU, so ScrvMain hands over with kKeep and MENU can still read
  // OVDU from the block.
  Run("SCRV", ScrvMain, block);
  ASSERT_EQ(LastStart()->target, "MENU");
  Keys({});
  RunMenu(CarriedBlock(), AllBuilt);
  // The first entry stands on row 5 and OVDU is the tenth, hence row 14.
  EXPECT_EQ(Row(14).substr(2, 31), " OVDU  Aged receivables report ");
  // Row 6 holds an entry without the bar and gives the attribute to compare with.
  const uint8_t normal = CellAt(6, 4).attribute;
  EXPECT_EQ(CellAt(5, 4).attribute, normal);  // not on the first entry
  EXPECT_NE(CellAt(14, 4).attribute, normal);
}

TEST_F(MenuTest, TheScreenViewerStartedFromTheMasterMenuReturnsToIt) {
  lib::CommonBlock block = FilledBlock();
  block.CallingModule = "TOPBOARD";
  std::vector<std::string> keys;
  // Counts one Down for each item ahead of SCRV, so the script follows the order of the master
  // menu's own list.
  for (const MenuItem& item : MasterMenu()) {
    if (item.code == "SCRV") break;
    keys.push_back(k::kDown);
  }
  keys.push_back(k::kEnter);  // the bar on SCRV
  Keys(keys);
  RunMenu(block, AllBuilt);
  ASSERT_EQ(LastStart()->target, "SCRV");
  Keys({" "});  // no SCREEN.REP here: the notice, then back
  Run("SCRV", ScrvMain, CarriedBlock());
  ASSERT_EQ(LastStart()->target, "MENU");
  Keys({});
  // ScrvMain found MENU in ReturnKey and handed over under its own code. From that MENU must open
  // the master menu, not the receivables menu.
  RunMenu(CarriedBlock(), AllBuilt);
  EXPECT_NE(Row(3).find("Master menu"), std::string::npos) << Row(3);
  int viewer = 0;
  for (int row = 1; row <= 25; ++row) {
    if (Row(row).find("Screen report viewer") != std::string::npos) viewer = row;
  }
  // Stops when the text was not found (0) and also makes sure that there is a row above to compare
  // with.
  ASSERT_GT(viewer, 1);
  EXPECT_NE(CellAt(viewer, 4).attribute, CellAt(viewer - 1, 4).attribute);  // the bar on it
}

TEST_F(MenuTest, AProgramNotBuiltIsReportedAndTheMenuStays) {
  Keys({k::kDown, k::kDown, k::kEnter});  // TTRP, then the script runs out
  RunMenu(FilledBlock(), NoneBuilt);
  EXPECT_EQ(LastStart(), nullptr);
  EXPECT_NE(Row(24).find("Terms, types and salesreps (TTRP) is not built yet."), std::string::npos);
  EXPECT_NE(Row(3).find("Accounts receivable menu"), std::string::npos);
  EXPECT_EQ(Bells(), 1);
}

TEST_F(MenuTest, ADamagedFiscalCalendarShowsNoPeriodButItsFault) {
  lib::CommonBlock block = FilledBlock();
  lib::FiscalYearRecord year;
  year.SetUp(lib::MonthEndPeriods(24, 1));
  block.FiscalYear2 = year.Bytes();
  RunMenu(block, AllBuilt);  // the script runs out at the first key
  EXPECT_NE(Row(18).find("Period 24"), std::string::npos);
  EXPECT_EQ(Row(21).find("is damaged"), std::string::npos);

  // Only the end date of period 12 is spoilt. That is enough for the menu to show no period number
  // and to name the year and period at fault.
  year.SetPeriodEnd(12, "Z91231");
  block.FiscalYear2 = year.Bytes();
  RunMenu(block, AllBuilt);
  EXPECT_NE(Row(18).find("Period damaged"), std::string::npos);
  EXPECT_NE(
      Row(21).find("SYSPARAM is damaged: fiscal year 2, period 12: the end date is not a date."),
      std::string::npos);
}

TEST_F(MenuTest, McshIsLeftToCashReceipts) {
  // Five Downs from CMNT reach MCSH, the sixth entry. AllBuilt says it could be started, so the
  // refusal comes from the menu's own rule.
  Keys({k::kDown, k::kDown, k::kDown, k::kDown, k::kDown, k::kEnter});
  RunMenu(FilledBlock(), AllBuilt);
  EXPECT_EQ(LastStart(), nullptr);
  EXPECT_NE(Row(24).find("entered from cash receipts (CRCP)"), std::string::npos);
}

TEST_F(MenuTest, RemovePaidInvoicesStartsHskpWithItsRequest) {
  Keys({k::kEnd, k::kEnter});
  RunMenu(FilledBlock(), AllBuilt);
  ASSERT_NE(LastStart(), nullptr);
  EXPECT_EQ(LastStart()->target, "HSKP");
  // HSKP also has an ordinary entry. The "1" in CallingModule is what tells this request from that
  // one.
  EXPECT_EQ(CarriedBlock().CallingModule, "1");
}

TEST_F(MenuTest, RequestsAreAnsweredOnce) {
  // HSKP back from removing paid invoices: the receivables menu, and HSKP next time is the
  // ordinary one.
  lib::CommonBlock block = FilledBlock();
  block.CallingModule = "1";
  block.ReturnKey = "HSKP";
  Keys({k::kEnter});
  RunMenu(block, AllBuilt);
  EXPECT_EQ(LastStart()->target, "HSKP");
  // If the "1" were carried along, the ordinary HSKP entry would ask for the removal of paid
  // invoices again.
  EXPECT_EQ(CarriedBlock().CallingModule, "");

  // The master-menu request of HSKP and STSU.
  block.CallingModule = "TOPBOARD";
  // ReturnKey is still HSKP from the first half, and only the request has changed. On the master
  // menu one Down from the opening position reaches TORV.
  Keys({k::kDown, k::kEnter});
  RunMenu(block, AllBuilt);
  EXPECT_EQ(LastStart()->target, "TORV");
  EXPECT_EQ(CarriedBlock().CallingModule, "");
}

TEST_F(MenuTest, TheMasterMenuSignsOff) {
  lib::CommonBlock block = FilledBlock();
  block.CallingModule = "TOPBOARD";
  Keys({k::kF10});
  RunMenu(block, AllBuilt);
  EXPECT_NE(Row(3).find("Master menu"), std::string::npos);
  EXPECT_EQ(LastStart(), nullptr);
  EXPECT_TRUE(KeysUsedUp());
}

TEST_F(MenuTest, PointOfSaleUtilitiesStartHskpAndTtrpInTheirOwnMode) {
  Keys({"2"});
  Run(
      "TLBK", [] { TlbkMain([](const std::string&) { return true; }); }, FilledBlock());
  EXPECT_EQ(LastStart()->target, "TTRP");
  EXPECT_EQ(CarriedBlock().ReturnKey, "TLBK");

  lib::CommonBlock back = CarriedBlock();
  // TTRP itself is not run here; its return is imitated by putting its code into ReturnKey.
  back.ReturnKey = "TTRP";
  Keys({k::kEsc});
  Run(
      "TLBK", [] { TlbkMain([](const std::string&) { return true; }); }, back);
  EXPECT_EQ(LastStart()->target, "MENU");
  // TLBK belongs to the master menu, so on leaving it asks MENU for that one through
  // CallingModule.
  EXPECT_EQ(CarriedBlock().CallingModule, "TOPBOARD");
}

}  // namespace
}  // namespace suite
