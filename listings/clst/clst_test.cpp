// CLST: the detailed and summarized listings over a fixture directory (golden printer bytes and
// screen reports), the summary layout, the selections, the activity test, page ends, the cancel
// line and the ways out.
#include "listings/clst/clst.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "lib/sysparam.h"
#include "lib/sysparam_fixture.h"
#include "listings/clst/clst_run.h"
#include "listings/listings_fixture.h"
#include "posting/sales_history.h"

namespace clst {
namespace {

using namespace listings::testing;
namespace f = customers::fixtures;

// The golden file of a test: listings/clst/golden/NAME.txt beside this source. With
// KESTOVAN_UPDATE_GOLDEN set, the output is written there instead.
std::string Golden(const std::string& name, const std::string& actual) {
  const std::filesystem::path path = std::filesystem::path(CLST_GOLDEN_DIR) / (name + ".txt");
  // Returning the actual text makes the caller's comparison hold, so a run with the variable set
  // records the output and does not check it.
  if (std::getenv("KESTOVAN_UPDATE_GOLDEN") != nullptr) {
    std::ofstream(path, std::ios::binary) << actual;
    return actual;
  }
  // Binary mode keeps the carriage returns of the printer output as they are. A file that cannot
  // be opened reads as empty text, so the comparison fails for a test that printed something.
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Supplies ACME with its ship-to ACME01, the contrasting bill-to BETA, and the nearly bare CASH
// and HOUSE. Tests change the members or block_ and then run the whole program against a script of
// keys.
class ClstTest : public ListingsTest {
 protected:
  void SetUp() override {
    ListingsTest::SetUp();
    block_.LinesPerPage = 66;
    acme_ = Addressed(f::BillTo("ACME  "), "Acme Tools", "12 Main St", "", "Springfield", "12345",
                      "Joe Buyer");
    acme_.SetTelephone("555-1234");
    acme_.SetFax("555-9999");
    acme_.SetSalesrepCode("JS ");
    acme_.SetTerritory("NE ");
    acme_.SetCreditLimit(5000);
    acme_.SetTaxStatus1("E");
    acme_.SetTaxStatus2("I");
    acme_.SetTaxRate2(7.5f);
    acme_.SetCurrency("U");
    acme_.SetComment("Good payer");
    acme01_ = Addressed(f::ShipTo("ACME01", "ACME  "), "Acme Warehouse", "4 Dock Rd", "",
                        "Springfield", "12346");
    acme01_.SetSalesrepCode("JS ");
    acme01_.SetTerritory("NE ");
    acme01_.SetCurrency("U");
    // BETA differs from ACME in type, terms, salesrep, territory and currency, so a filter on
    // territory or type can tell them apart.
    beta_ = Addressed(f::BillTo("BETA  "), "Beta Corp", "1 Elm St", "", "Shelbyville", "00500");
    beta_.SetTypeNumber(2);
    beta_.SetTermsNumber(2);
    beta_.SetSalesrepCode("AB ");
    beta_.SetTerritory("SW ");
    beta_.SetCurrency("C");
    Write();
  }
  // Writes the members as they are now; a test that changes a customer after SetUp has to call
  // this again before it runs the program.
  void Write() {
    WriteCustomers(
        {f::BillTo("CASH  ", "Cash"), f::BillTo("HOUSE ", "House"), acme_, acme01_, beta_},
        {{4, 5}});
  }
  int RunClst() { return Run("CLST", ClstMain); }
  // Questions 1 to 7 with their defaults (all bill-tos, every filter all).
  static std::vector<std::string> AllCustomers() {
    return std::vector<std::string>{kEnter, "\t", kEnter} + Repeat(kEnter, 5);
  }
  customers::CustomerRecord acme_, acme01_, beta_;
};

TEST_F(ClstTest, DetailedByBillToListsEachBillToFollowedByItsShipTos) {
  ReportKeyboard& keys = Script(AllCustomers() + std::vector<std::string>{"N", "N", "D", "B"} +
                                std::vector<std::string>{"Y", " "});
  EXPECT_EQ(RunClst(), lib::kExitHandedOver);
  // No key may be left over, which shows that the program asked as many questions as the script
  // answers.
  EXPECT_TRUE(keys.UsedUp());
  EXPECT_EQ(Printed(), Golden("detailed_by_bill_to", Printed()));
  EXPECT_EQ(HandedTo(), "MENU");
  EXPECT_EQ(HandedBlock().ReturnKey, "CLST");
}

// ACME holds the bare codes E and I, while BETA gets longer values with the same first letters,
// which must be printed whole and not as the words for the codes.
TEST_F(ClstTest, ExemptionNumbersStartingWithEOrIArePrintedAsTheyStand) {
  beta_.SetTaxStatus1("EX93423");
  beta_.SetTaxStatus2("IN-77");
  Write();
  Script(AllCustomers() + std::vector<std::string>{"N", "N", "D", "B", "Y", " "});
  RunClst();
  const std::string out = Printed();
  const size_t beta = out.find("[BETA  ]");
  ASSERT_NE(beta, std::string::npos);
  // Cut from BETA's code to the next blank line, so that what is printed for ACME cannot upset the
  // checks that Extra and Included are absent.
  const std::string block = out.substr(beta, out.find("\r\n\r\n", beta) - beta);
  EXPECT_NE(block.find("EX93423"), std::string::npos) << block;
  EXPECT_NE(block.find("IN-77"), std::string::npos) << block;
  EXPECT_EQ(block.find("Extra"), std::string::npos) << block;
  EXPECT_EQ(block.find("Included"), std::string::npos) << block;
}

TEST_F(ClstTest, SummarizedByShipToLaysOutTheChosenFields) {
  // Name, address line 1 and phone in 80 columns: total 76, spare 6, two gaps of 3.
  std::vector<std::string> fields = {kEnter, "Y", "Y", kEnter, kEnter, kEnter, "Y"};
  // One key answers each of the thirteen fields: seven above and six here. Then come Y to confirm,
  // three Enters to keep the print order 1, 2, 3, and Y again.
  fields = fields + Repeat(kEnter, 6) + std::vector<std::string>{"Y"} + Repeat(kEnter, 3) +
           std::vector<std::string>{"Y"};
  ReportKeyboard& keys =
      Script(AllCustomers() + std::vector<std::string>{"N", "N", "S", kEnter} +
             std::vector<std::string>{"1"} + fields + std::vector<std::string>{"Y", " "});
  RunClst();
  EXPECT_TRUE(keys.UsedUp());
  EXPECT_TRUE(keys.Saw(24, "Cannot sort by Bill to codes for Summarized listing."));
  EXPECT_TRUE(keys.Saw(21, " Max:  80"));
  EXPECT_TRUE(keys.Saw(21, " Total:  76"));
  EXPECT_EQ(Printed(), Golden("summarized_by_ship_to", Printed()));
}

TEST_F(ClstTest, SummaryColumnsFollowTheSpareSpace) {
  // Each total is given as the window would keep it, such as 6 + 3 + 4 plus two blanks = 15.
  struct Case {
    std::vector<int> widths;
    int maximum, total;
    std::vector<int> columns;
  };
  const std::vector<Case> cases = {
      {{30, 30, 14}, 80, 76, {1, 34, 67}},   // spare 6: gaps of 3
      {{6, 30}, 132, 37, {1, 10}},           // spare beyond 3 stays at the right end
      {{6, 3, 4}, 80, 15, {1, 10, 16}},      // gaps at most 3
      {{30, 30, 30}, 132, 92, {1, 34, 67}},  //
      {{3, 3, 3}, 11, 11, {1, 5, 9}},        // no spare: one blank between fields
      {{30}, 80, 30, {12}},                  // a single field
      {{6}, 80, 6, {1}},                     // below 1 prints at 1
  };
  for (const Case& c : cases) {
    // For widths 6 and 30 in 132 columns the spare is 2 + 132 - 37 - 1 = 96; the gap is cut to 3
    // and the second field starts at 1 + 6 + 3 = 10.
    EXPECT_EQ(LayOutSummaryColumns(c.widths, c.maximum, c.total), c.columns);
  }
}

TEST_F(ClstTest, BillToIsRefusedForSummarizedAndZipAcceptedInTheUs) {
  // "B" beeps in a summarized listing; "Z" sorts by zip code.
  std::vector<std::string> fields = {kEnter, "Y"};
  // Only the name is selected, so the eleven Enters pass the remaining fields and a single Enter
  // accepts its print order.
  fields = fields + Repeat(kEnter, 11) + std::vector<std::string>{"Y"} + Repeat(kEnter, 1) +
           std::vector<std::string>{"Y"};
  ReportKeyboard& keys =
      Script(AllCustomers() + std::vector<std::string>{"N", "N", "S", "B", "Z"} +
             std::vector<std::string>{"1"} + fields + std::vector<std::string>{"Y", " "});
  RunClst();
  EXPECT_TRUE(keys.UsedUp());
  // The one bell is for the refused B; the Z after it is taken without a sound.
  EXPECT_EQ(Bells(), 1);
  EXPECT_TRUE(keys.Saw(19, "Print report sorted by Zip codes."));
  const std::string out = Printed();
  // Postal order: 00500 (Beta), 12345 (Acme), 12346 (Acme Warehouse); no postal code first.
  EXPECT_LT(out.find("Beta Corp"), out.find("Acme Tools"));
  EXPECT_LT(out.find("Acme Tools"), out.find("Acme Warehouse"));
}

// N? has to match the territory NE of ACME and ACME01, and type 1 has to leave them in. BETA fails
// on both, with territory SW and type 2.
TEST_F(ClstTest, TerritoryPatternAndTypeSelectTheCustomers) {
  std::vector<std::string> keys = {kEnter, "\t", kEnter};
  keys = keys + Typed("N?") + Typed("1") + Repeat(kEnter, 3) +
         std::vector<std::string>{"N", "N", "D", "S", "Y", " "};
  ReportKeyboard& keyboard = Script(keys);
  RunClst();
  EXPECT_TRUE(keyboard.Saw(6, "Print report for territory 'N? '."));
  EXPECT_TRUE(keyboard.Saw(8, "Print report for type 'Retail'."));
  const std::string out = Printed();
  EXPECT_NE(out.find("Acme Warehouse"), std::string::npos);
  EXPECT_EQ(out.find("Beta Corp"), std::string::npos);
  EXPECT_EQ(out.find("House"), std::string::npos);  // no territory
  // The count takes in the ship-to as well as its bill-to: ACME and ACME01.
  EXPECT_NE(out.find("2 customers printed."), std::string::npos);
  // In ship-to order a ship-to stands with its bill-to's block beside it.
  EXPECT_NE(out.find("[ACME  ]                        [ACME01]"), std::string::npos);
  EXPECT_NE(out.find("Acme Warehouse                  Acme Tools"), std::string::npos);
}

// Adds two years of sales history, placed so that ACME falls inside a twelve-month window and BETA
// one period before it.
class ClstActivityTest : public ClstTest {
 protected:
  void SetUp() override {
    ClstTest::SetUp();
    const std::string sysparam = lib::fixtures::SysparamBuilder().CalendarYears(94, 1).Bytes();
    WriteFile("SYSPARAM", sysparam);
    lib::DataFile file;
    lib::Common() = block_;
    const lib::ParameterFile params = lib::LoadParameterFile();
    lib::CloseAllFiles();
    lib::LoadFiscalYears(params, block_);
    // Cleared after the fiscal years are loaded, so that the load cannot fill it in again.
    block_.FiscalYear3.clear();  // the next year not set up
    // Periods run on across the years, twelve to each: 18 is 12 for 1994 plus 6, the sixth month
    // of 1995.
    block_.CurrentPeriod = 18;   // June 95
    // ACME sold in period 6 of the current year (18); BETA only in period 5 of last year.
    posting::SalesHistoryRecord acme_year;
    acme_year.SetCustomerCode("ACME  ");
    acme_year.SetBillToCode("ACME  ");
    for (int i = 1; i <= 13; ++i) acme_year.SetBucket(i, 0, 0);
    // A period's figures stand one bucket further on, so period 6 is bucket 7 here and period 5 is
    // bucket 6 for BETA.
    acme_year.SetBucket(7, 250.0, 100.0);
    posting::SalesHistoryRecord beta_year;
    beta_year.SetCustomerCode("BETA  ");
    beta_year.SetBillToCode("BETA  ");
    for (int i = 1; i <= 13; ++i) beta_year.SetBucket(i, 0, 0);
    beta_year.SetBucket(6, 80.0, 10.0);
    WriteFile("ARSALE95", f::TableBuilder(posting::kSalesHistoryRecordLength)
                              .Record(acme_year.Record().bytes())
                              .Bytes());
    WriteFile("ARSALE94", f::TableBuilder(posting::kSalesHistoryRecordLength)
                              .Record(beta_year.Record().bytes())
                              .Bytes());
    acme_.SetSalesRecordCurrentYear(2);
    beta_.SetSalesRecordLastYear(2);
    // The base SetUp has already written the customers, so the sales record numbers set just above
    // reach the file only through this second write.
    Write();
  }
};

TEST_F(ClstActivityTest, InactiveCustomersInThePastMonthsForceShipToOrder) {
  // 12 months in period 18: periods 6 to 18. BETA's period 5 is outside: inactive.
  ReportKeyboard& keys =
      Script(AllCustomers() + std::vector<std::string>{"Y", kEnter, "D", "Y", " "});
  RunClst();
  EXPECT_TRUE(keys.UsedUp());
  EXPECT_TRUE(keys.Saw(16, "Print only customers with no activity in the past 12 months."));
  // The script has no answer for the sort order; in this mode the program settles it without
  // asking.
  EXPECT_TRUE(keys.Saw(19, "Print report sorted by Ship to codes."));
  const std::string out = Printed();
  EXPECT_NE(out.find("No activities between 94.06.01 and 95.06.30"), std::string::npos);
  // ACME's code may still appear beside its ship-to, so the check looks for the pair that ACME's
  // own block would show.
  EXPECT_EQ(out.find("[ACME  ]                        [SAME  ]"), std::string::npos);
  EXPECT_NE(out.find("Beta Corp"), std::string::npos);
  // ACME01 has no sales history of its own and is listed as inactive, although its bill-to is
  // active.
  EXPECT_NE(out.find("Acme Warehouse"), std::string::npos);
  // Inactive mode: a ship-to shows its own code first.
  EXPECT_NE(out.find("[ACME01]                        [ACME  ]"), std::string::npos);
}

// The 40 typed for the months is out of range, and the line on row 17 shows 12 in its place.
TEST_F(ClstActivityTest, ActiveCustomersWithMonthsOutOfRangeTakenAsTwelve) {
  ReportKeyboard& keys = Script(AllCustomers() + std::vector<std::string>{"N", "Y"} +
                                Typed("\t40") + std::vector<std::string>{"D", "Y", " "});
  RunClst();
  EXPECT_TRUE(keys.UsedUp());
  EXPECT_TRUE(keys.Saw(17, "Print only customers with activities in the past 12 months."));
  const std::string out = Printed();
  EXPECT_NE(out.find("Active between 94.06.01 and 95.06.30"), std::string::npos);
  EXPECT_NE(out.find("Acme Tools"), std::string::npos);
  // BETA's only sale is in period 5, and the window starts at 18 - 12 = 6.
  EXPECT_EQ(out.find("Beta Corp"), std::string::npos);
}

// Calls ActivityDateRange directly, without keys or files. Three months back from period 30 is
// period 27; both lie in the third year, whose record is empty, so neither date can be formed.
TEST_F(ClstActivityTest, PeriodsOfAYearNotSetUpGiveEmptyDates) {
  Listing run;
  lib::Common() = block_;
  lib::Common().CurrentPeriod = 30;
  run.months = 3;
  run.year_records = {block_.FiscalYear1, block_.FiscalYear2, ""};
  ActivityDateRange(run);
  EXPECT_EQ(run.start_date, "");
  EXPECT_EQ(run.end_date, "");
  // The same run is used again, so the dates must be filled after having been empty. The start is
  // period 18 - 3 = 15, March 1995, and the end is June.
  lib::Common().CurrentPeriod = 18;
  ActivityDateRange(run);
  EXPECT_EQ(run.start_date, "950301");
  EXPECT_EQ(run.end_date, "950630");
}

// The four bill-tos ACME, BETA, CASH and HOUSE make four pages, so ACME01 must not take a page of
// its own.
TEST_F(ClstTest, PageEndsRepeatTheHeading) {
  block_.LinesPerPage = 20;
  Script(AllCustomers() + std::vector<std::string>{"N", "N", "D", "B", "Y", " "});
  RunClst();
  const std::string out = Printed();
  // The 8 heading lines leave room for one block a page.
  EXPECT_NE(out.find("Page   4"), std::string::npos);
  EXPECT_EQ(out.find("Page   5"), std::string::npos);
  // Every page is filled to 20 lines.
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n') % 20, 0);
}

TEST_F(ClstTest, EscPrintsTheCancelLineThenTheCountAndThePageEnd) {
  ReportKeyboard& keys =
      Script(AllCustomers() + std::vector<std::string>{"N", "N", "D", "B", "Y", " ", kEsc});
  // Set before the run starts, so that Esc arrives in the middle of printing and not at one of the
  // questions.
  keys.esc_after_polls = 2;  // after ACME and its ship-to
  RunClst();
  const std::string out = Printed();
  // The text is 29 characters long, so 51 blanks before it centre it in 132 columns.
  EXPECT_NE(out.find(std::string(51, ' ') + "- Report Printing Cancelled -\r\n"),
            std::string::npos);
  EXPECT_NE(out.find("2 customers printed."), std::string::npos);
  EXPECT_EQ(out.find("Beta Corp"), std::string::npos);
  // A cancelled report still has to end on a page boundary, here at 66 lines.
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n') % 66, 0);
}

TEST_F(ClstTest, ListingWithNoCustomerHasNoCountLine) {
  std::vector<std::string> keys = {kEnter, "\t", kEnter};
  // ZZ answers the territory question and matches no customer; the four Enters leave the other
  // filters at all.
  keys = keys + Typed("ZZ") + Repeat(kEnter, 4) +
         std::vector<std::string>{"N", "N", "D", "B", "Y", " "};
  Script(keys);
  RunClst();
  EXPECT_EQ(Printed().find("customers printed."), std::string::npos);
}

TEST_F(ClstTest, ScreenReportHandsOverToTheViewer) {
  Script(AllCustomers() + std::vector<std::string>{"N", "N", "D", "B", "Y", k::kF9, "o"});
  RunClst();
  EXPECT_EQ(HandedTo(), "SCRV");
  EXPECT_EQ(ScreenReport(), Golden("detailed_screen_report", ScreenReport()));
  // A report sent to the screen must leave the printer output empty.
  EXPECT_EQ(Printed(), "");
}

TEST_F(ClstTest, LeaveKeyEndsTheRunForTheMenu) {
  // The leave key comes at the second entry, before anything could be printed, and must still hand
  // over to the menu.
  Script({kEnter, k::kF10});
  RunClst();
  EXPECT_EQ(HandedTo(), "MENU");
  EXPECT_EQ(Printed(), "");
}

TEST_F(ClstTest, ShipToIsNotABillToForTheFirstQuestion) {
  ReportKeyboard& keys =
      Script(std::vector<std::string>{"A", "C", "M", "E", "0", "1", kEnter, " ", k::kF10});
  RunClst();
  EXPECT_TRUE(keys.Saw(24, "This is not a bill to customer."));
  EXPECT_EQ(HandedTo(), "MENU");
}

TEST_F(ClstTest, TablesLongerThanHeldHandOverToTtrpAndEmptyOnesAreAccepted) {
  f::TableBuilder terms(customers::kTermsRecordLength);
  // 34 terms are more than the program accepts. The script holds just the key for the message, as
  // the run must end before its first question.
  for (int i = 0; i < 34; ++i) terms.Record(f::Terms("Net", 0, 0, 30, 0).Record());
  WriteFile("ARTERM", terms.Bytes());
  ReportKeyboard& keys = Script({" "});
  RunClst();
  EXPECT_TRUE(keys.Saw(24, "Too many customer terms."));
  EXPECT_EQ(HandedTo(), "TTRP");

  // A terms file without records must not end the run in the same way: F10 is given at the first
  // question, and the hand-over goes to MENU, not TTRP.
  WriteFile("ARTERM", f::TableBuilder(customers::kTermsRecordLength).Bytes());
  Script({k::kF10});
  RunClst();
  EXPECT_EQ(HandedTo(), "MENU");
}

}  // namespace
}  // namespace clst
