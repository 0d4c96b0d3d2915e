// LDGM's screens by key script, the CSV load with good and bad lines and TORV's check against
// the chart.
#include "suite/ldgm.h"

#include <gtest/gtest.h>

#include "lib/common.h"
#include "posting/gl_files.h"
#include "suite/suite_fixture.h"
#include "suite/torv.h"

namespace suite {
namespace {

namespace k = platform::keys;

TEST(ChartCsvTest, EveryWrongLineIsRefusedWithItsReason) {
  const ChartCsv csv = ParseChartCsv(
      "account,description,kind,balance kind,division,profit centre\n"  // heading: skipped
      "100000,Bank,,,01,01\n"
      "\n"
      "100000,Bank,,,02,01\n"
      "10000,Short,,,01,01\n"
      "400000,\"Sales, all\",P,I,01,01\n"
      "500000,Cost,X,,01,01\n"
      "510000,Cost,,Y,01,01\n"
      "520000,Cost,,,1,01\n"
      "530000,Cost,,,01,a%\n"
      "100000,Bank account,,,03,01\n"
      "100000,Bank,,,02,01\n"
      "540000,Cost,,,01\n"
      "550000,\"Cost,,,01,01\n"
      "560000,,,,01,01\r\n",
      6);
  const std::vector<std::pair<int, std::string>> wanted = {
      {5, "account \"10000\" is not 6 digits."},
      {7, "kind \"X\" is not P, H or T."},
      {8, "balance kind \"Y\" is not I or blank."},
      {9, "division \"1\" is not two letters or digits."},
      {10, "profit centre \"a%\" is not two letters or digits."},
      {11, "account 100000 differs from line 2."},
      {12, "the division and profit centre repeat line 4."},
      {13, "6 fields are wanted, the line has 5."},
      {14, "a quote is not closed."},
      {15, "the description must be 1 to 30 printable characters."},
  };
  // ASSERT rather than EXPECT, because the loop below indexes refusals by the size of wanted and
  // would run past a shorter list.
  ASSERT_EQ(csv.refusals.size(), wanted.size());
  for (size_t i = 0; i < wanted.size(); ++i) {
    EXPECT_EQ(csv.refusals[i].line, wanted[i].first);
    EXPECT_EQ(csv.refusals[i].reason, wanted[i].second);
  }
}

// The second argument is the number of account digits, so the same parser takes four-digit
// accounts here and six-digit ones above.
TEST(ChartCsvTest, GoodLinesGiveOneChangePerAccount) {
  const ChartCsv csv = ParseChartCsv(
      "1000,Bank,,,01,01\n"
      "1000,Bank,,,02,  \n"
      "3000,Capital,h,,,\n"
      "4000,\"Sales \"\"A\"\"\",p,i,01,01\n",
      4);
  ASSERT_TRUE(csv.refusals.empty());
  ASSERT_EQ(csv.changes.size(), 3u);
  // Four lines give four slots but three changes, because both lines for account 1000 merge into
  // one change with two slots.
  EXPECT_EQ(csv.slot_lines, 4);
  EXPECT_EQ(csv.changes[0].number, "1000");
  ASSERT_EQ(csv.changes[0].new_slots.size(), 2u);
  EXPECT_EQ(csv.changes[0].new_slots[1].division, "02");
  // A blank slot part is held as two blanks, whether the file gives blanks, as here, or an empty
  // field, as for account 3000 below.
  EXPECT_EQ(csv.changes[0].new_slots[1].profit_centre, "  ");
  EXPECT_EQ(csv.changes[1].kind, "H");
  EXPECT_EQ(csv.changes[1].new_slots[0].division, "  ");
  EXPECT_EQ(csv.changes[2].description, "Sales \"A\"");
  // A kind of P is stored as a blank, while H keeps its letter; lower case is accepted for both.
  EXPECT_EQ(csv.changes[2].kind, " ");
  EXPECT_EQ(csv.changes[2].balance_kind, "I");
  // An empty text counts as a refusal, so it cannot pass for a good file with nothing to load.
  EXPECT_EQ(ParseChartCsv("", 4).refusals.size(), 1u);
}

// The tests queue their keystrokes with Type and Keys before the program runs, then check the
// screen rows, the next program started and the files in dir_.
class LdgmTest : public suite_testing::SuiteProgramTest {
 protected:
  lib::CommonBlock Block(const std::string& level) {
    lib::CommonBlock block = HandedBlock();
    block.UserLevel = level;
    block.AccountDigits = 6;
    block.CurrentDivision = "01";
    block.CurrentProfitCentre = "01";
    return block;
  }
  void RunLdgm(const std::string& level = "9") { Run("LDGM", LdgmMain, Block(level)); }
  // Writes the starting chart straight to the files, without the program's screens. A failed
  // ASSERT in here ends this helper but not the test that called it.
  void Chart(const std::vector<ChartChange>& changes) {
    lib::Common() = Block("9");
    ChartFiles files;
    files.Open(true);
    ASSERT_EQ(WriteChartChanges(files, changes), "");
  }
  static ChartChange Account(const std::string& number, const std::string& description) {
    ChartChange change;
    change.number = number;
    change.description = description;
    change.new_slots.push_back({"01", "01", 0});
    return change;
  }
  // Opens the files afresh, so a test sees what the program left on file and not what it held in
  // memory. The common block is replaced by a level 9 one on the way.
  ChartAccount Read(const std::string& number) {
    lib::Common() = Block("9");
    ChartFiles files;
    files.Open(false);
    return ReadChartAccount(files, FindChartAccount(files, number));
  }
  // The content of all three files in one string; comparing it before and after a run shows
  // whether anything at all was written.
  std::string Files() {
    return dir_.Read("GLINDEX.RND") + "|" + dir_.Read("GLACCTS.RND") + "|" +
           dir_.Read("GLBUDGET.RND");
  }
};

TEST_F(LdgmTest, ANewNumberOpensTheFormAndTheAccountIsAdded) {
  Chart({Account("100000", "Bank")});
  Type("300000");
  Keys({k::kEnter});
  Type("Petty cash");
  Keys({k::kEnter, k::kEnter});  // description, kind blank
  Type("I");                      // balance kind: a one-place field ends when filled
  Keys({k::kEnter});              // add a division: Y, as a new account offers
  Keys({k::kTab});                // the current division offered: cleared
  Type("02");
  Keys({k::kEnter, k::kTab});
  Type("03");
  Keys({k::kEnter, k::kF10, "y"});
  Keys({k::kF10});  // leave the list
  RunLdgm();
  EXPECT_EQ(LastStart()->target, "MENU");
  const ChartAccount added = Read("300000");
  EXPECT_EQ(added.description, "Petty cash");
  EXPECT_EQ(added.kind, " ");
  EXPECT_EQ(added.balance_kind, "I");
  // Exactly one slot, 02/03: the offered division was replaced, not kept as a slot of its own.
  ASSERT_EQ(added.slots.size(), 1u);
  EXPECT_EQ(added.slots[0].division, "02");
  EXPECT_EQ(added.slots[0].profit_centre, "03");
  // The list after it, in number order.
  EXPECT_EQ(Row(6).substr(2, 12), "100000  Bank");
  // Screen columns count from 1 and string offsets from 0, so the list's column 3 is offset 2. The
  // accounts start on row 6, which puts the second one on row 7.
  EXPECT_EQ(Row(7).substr(2, 76), ChartListRow(added));
  EXPECT_EQ(Row(7).substr(2, 8), "300000  ");
}

TEST_F(LdgmTest, AnAccountOnFileIsChangedAndGetsASecondSlot) {
  Chart({Account("100000", "Bank")});
  Type("100000");
  // Tab empties the description on offer, so that the new text replaces "Bank".
  Keys({k::kEnter, k::kTab});
  Type("Main bank");
  Keys({k::kEnter});
  Type("T");  // kind
  // Passes the balance kind. The kind before it needed no Enter, being a one-place field that the
  // T filled.
  Keys({k::kEnter});
  Type("y");  // add a division
  Type("05");
  Keys({k::kEnter});
  Keys({k::kEnter});  // profit centre: blank, as an account with slots offers it
  Keys({k::kF10, "y", k::kF10});
  RunLdgm();
  const ChartAccount changed = Read("100000");
  EXPECT_EQ(changed.description, "Main bank");
  EXPECT_EQ(changed.kind, "T");
  // The new slot is added behind the one the account had, so 01/01 stays at index 0.
  ASSERT_EQ(changed.slots.size(), 2u);
  EXPECT_EQ(changed.slots[1].division, "05");
  EXPECT_EQ(changed.slots[1].profit_centre, "  ");
}

TEST_F(LdgmTest, OtherLevelsLookOnlyAndAddNothing) {
  Chart({Account("100000", "Bank"), Account("200000", "Loan")});
  const std::string before = Files();
  Type("200000");
  Keys({k::kEnter});
  Keys({" "});  // the form, looked at
  Type("300000");
  Keys({k::kEnter});  // not on file: the nearest account instead, with a beep
  Keys({k::kF10});
  RunLdgm("5");
  EXPECT_EQ(LastStart()->target, "MENU");
  EXPECT_EQ(Files(), before);
  EXPECT_NE(Row(21).find("<f10> or <Esc> to leave"), std::string::npos);
  EXPECT_EQ(Row(21).find("CSV"), std::string::npos);
}

// With 12 rows to a page, 14 accounts leave two for the second page: 100013 on row 6 and 100014 on
// row 7.
TEST_F(LdgmTest, TheListPagesThroughTheAccounts) {
  std::vector<ChartChange> accounts;
  for (int i = 1; i <= 14; ++i) accounts.push_back(Account(std::to_string(100000 + i), "A"));
  Chart(accounts);
  Keys({k::kPageDown, k::kF10});
  RunLdgm();
  EXPECT_EQ(Row(6).substr(2, 6), "100013");
  EXPECT_EQ(Row(7).substr(2, 6), "100014");
  // Row 8 held 100003 on the first page and must be blank now, so a short page has to clear the
  // rows it does not fill.
  EXPECT_EQ(Row(8).substr(2, 6), "      ");
  EXPECT_NE(Row(18).find("Page 2 of 2, 14 accounts"), std::string::npos);
  for (int row = 1; row <= 25; ++row) {
    EXPECT_LE(platform::TheConsole().RowText(row).size(), 80u);
  }
}

TEST_F(LdgmTest, ACsvFileWithAWrongLineLoadsNothing) {
  Chart({Account("100000", "Bank")});
  const std::string before = Files();
  dir_.Write("chart.csv", "200000,Loan,,,01,01\n300000,,,,01,01\n400000,Sales,Q,,01,01\n");
  Keys({k::kF2});
  Type(dir_.File("chart.csv"));
  // No "y" in the script, since a file with refusals is never put to the load question; the blank
  // passes the list of refusals.
  Keys({k::kEnter, " ", k::kF10});
  RunLdgm();
  EXPECT_EQ(Files(), before);
}

TEST_F(LdgmTest, ACsvFileLoadsAfterTheQuestion) {
  Chart({Account("100000", "Bank")});
  dir_.Write("chart.csv",
             "Account,Description,Kind,Balance,Division,Centre\n"
             "100000,Bank,,,02,01\n200000,Loan,,,01,01\n400000,Sales,,I,01,01\n");
  Keys({k::kF2});
  Type(dir_.File("chart.csv"));
  Keys({k::kEnter, "y", " ", k::kF10});
  RunLdgm();
  // The file's 02/01 joins the 01/01 the account already had.
  EXPECT_EQ(Read("100000").slots.size(), 2u);
  EXPECT_EQ(Read("200000").description, "Loan");
  EXPECT_EQ(Read("400000").balance_kind, "I");
  // The list is drawn again after the load: 100000, 200000 and 400000 take rows 6, 7 and 8.
  EXPECT_NE(Row(8).find("Sales"), std::string::npos);
}

TEST_F(LdgmTest, AFileThatIsNotPlainIsNotRead) {
  std::string text, why;
  // The path is a directory, which must be told apart from a missing file by its reason.
  EXPECT_FALSE(ReadCsvFile(dir_.path().string(), text, why));
  EXPECT_NE(why.find("not a plain file"), std::string::npos);
  EXPECT_FALSE(ReadCsvFile(dir_.File("missing.csv"), text, why));
  EXPECT_NE(why.find("no file"), std::string::npos);
}

TEST_F(LdgmTest, TorvTakesOnlyPostingAccountsOfTheChart) {
  // No chart: an account cannot be checked and is refused (nothing to save is asked).
  Keys({k::kEnter});
  Type("120000");
  Keys({k::kEnter, k::kF10});
  Run("TORV", TorvMain, Block("9"));
  EXPECT_EQ(LastStart()->target, "MENU");
  // Proves that no question about saving came up, as the script holds no answer for one.
  EXPECT_TRUE(KeysUsedUp());

  ChartChange heading = Account("300000", "Assets");
  // An account of kind H is on the chart, yet TORV must refuse it as it would an unknown number.
  heading.kind = "H";
  Chart({Account("120000", "Receivable"), heading});
  Keys({k::kEnter, k::kEnter, k::kEnter});  // to the receivable account
  Type("120000");
  Keys({k::kEnter});
  Type("300000");
  Keys({k::kEnter});  // discount: a heading
  Keys({k::kF10, "y"});
  Run("TORV", TorvMain, Block("9"));
  lib::Common() = Block("9");
  lib::DataFile special;
  posting::OpenSpecialAccountFile(special);
  EXPECT_EQ(posting::ReadSpecialAccount(special, posting::SpecialAccount::kReceivableAccount),
            "120000");
  // The refused heading leaves the discount account unset but does not keep the receivable
  // account, entered in the same run, from being saved.
  EXPECT_EQ(posting::ReadSpecialAccount(special, posting::SpecialAccount::kDiscountAccount),
            std::nullopt);
}

}  // namespace
}  // namespace suite
