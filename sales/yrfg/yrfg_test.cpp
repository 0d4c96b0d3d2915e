// YRFG run in-process over fixture data directories: the question screen, the report in
// SCREEN.REP and on paper (golden files), the page ends, the cancel, the year refusal and the
// hand-overs; and the customer test on its own.
#include "sales/yrfg/yrfg.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "customers/code_tables_fixture.h"
#include "customers/customer_fixture.h"
#include "lib/common.h"
#include "lib/spframe.h"
#include "lib/spprint.h"
#include "lib/spready.h"
#include "lib/sysparam_fixture.h"
#include "platform/clock.h"
#include "platform/host_path.h"
#include "platform/printer_port.h"
#include "platform/program_start.h"
#include "posting/posting_fixture.h"
#include "report_kit/report_fixture.h"
#include "tests/support/report_harness.h"

namespace yrfg {
namespace {

using namespace report_kit::fixtures::test_names;

constexpr auto History = &report_kit::fixtures::SalesHistory;

class YrfgTest : public report_kit::fixtures::SalesCompanyTest {
 protected:
  void SetUp() override {
    // The base class sets up first; TestProgram then names the program to run and where its golden
    // files are.
    SalesCompanyTest::SetUp();
    TestProgram(kProgramCode, YrfgMain, YRFG_GOLDEN_DIR, "YRFG_UPDATE_GOLDEN");
  }

  // Every question with its default, the year letter, then "Y".
  static KeyList Answers(const std::string& year = "C") {
    // Seven enters answer questions 1 to 7, year answers question 8 and "y" the confirmation. The
    // keys are matched by order alone, so a question added or dropped shifts the meaning of those
    // after it.
    return KeyList{kEnter, kEnter, kEnter, kEnter, kEnter, kEnter, kEnter, year, "y"};
  }

  std::string Report() const { return ScreenReport(); }
};

// The checks on single texts come before the golden file, so a failure shows which part of the
// report changed.
TEST_F(YrfgTest, ScreenReportPrintsTwoBlocksPerCustomerAndTheTotals) {
  Run(Answers() + ToScreen());
  EXPECT_EQ(HandedTo(), "SCRV");
  EXPECT_EQ(HandedBlock().ReturnKey, "YRFG");
  EXPECT_GT(HandedBlock().PrinterType, 0);
  const std::string report = Report();
  EXPECT_NE(report.find("Bill to    : ACME   "), std::string::npos);
  // The ship-to under its own code, its bill-to named.
  EXPECT_NE(report.find("Deliver to : ACME01"), std::string::npos);
  // The cash customer is left out by the report itself, even with both customer questions left at
  // their defaults.
  EXPECT_EQ(report.find("CASH"), std::string::npos);
  EXPECT_NE(report.find("TOTAL      : "), std::string::npos);
  // Checks the period labels: year and month are taken from the period ends and joined in the
  // heading.
  EXPECT_NE(report.find("----- Jan 93 ----- Feb 93"), std::string::npos);
  ExpectGolden("current_year.rep", report);
}

// Each pair below is sales and cost, the prior year first and then period 1 onwards. ZED has an
// amount in the first pair alone, so its name must be missing while its 555.55 still reaches the
// totals. ACME sells 100 at a cost of 120, and BETA 300 at 100, which gives (300 - 100) / 300 =
// 66.67 percent.
TEST_F(YrfgTest, AllZeroYearPrintsNothingButCountsItsPriorYear) {
  // DELTA: only a prior-year total in the current year's record.
  WriteFile("ARSALE93",
        posting::fixtures::CountedFile(posting::kSalesHistoryRecordLength,
                                       {History("ACME  ", "ACME  ", {{0, 0}, {100, 120}}),
                                        History("ACME01", "ACME  ", {{0, 0}}),
                                        History("BETA  ", "BETA  ", {{0, 0}, {0, 0}, {300, 100}}),
                                        History("CASH  ", "CASH  ", {{0, 0}, {999, 1}}),
                                        History("ZED   ", "ZED   ", {{555.55, 222.22}})}));
  Run(Answers() + ToScreen());
  const std::string report = Report();
  EXPECT_EQ(report.find("ZED"), std::string::npos);
  EXPECT_NE(report.find("555.55"), std::string::npos);  // in the totals' Last Yr Total
  // ACME's loss shows no percent; BETA's 66.67 % does.
  EXPECT_NE(report.find("66.67"), std::string::npos);
  ExpectGolden("zero_year.rep", report);
}

TEST_F(YrfgTest, EscDuringPrintingPrintsTheCancelLineThenTheTotals) {
  // Cancelled is called twice for a printed customer, before the walk step and before the
  // printing. The two other keys serve those calls for the first customer, and Esc meets the next
  // call, before BETA is reached.
  Run(Answers() + ToScreen() + KeyList{"x", "x", k::kEsc});
  const std::string report = Report();
  // 56 blanks put the text in column 57, which is kCancelColumn.
  EXPECT_NE(report.find(std::string(56, ' ') + "- Report Printing Cancelled -"), std::string::npos);
  EXPECT_NE(report.find("TOTAL      : "), std::string::npos);
  EXPECT_EQ(report.find("BETA"), std::string::npos);
  ExpectGolden("cancelled.rep", report);
}

// The blank after "N" answers the message that there is no posting. The year question then comes
// back, and "C" is taken as a new answer.
TEST_F(YrfgTest, YearWithoutPostingsIsAskedAgain) {
  // Next year (94) has no file: refused, then the current year.
  Run(KeyList{kEnter, kEnter, kEnter, kEnter, kEnter, kEnter, kEnter, "N", " ", "C", "y"} +
      ToScreen());
  EXPECT_EQ(HandedTo(), "SCRV");
  // The title line is printed with its letters spaced out, so the search text must be spaced the
  // same way.
  EXPECT_NE(Report().find("F i s c a l   1 9 9 3"), std::string::npos);
}

TEST_F(YrfgTest, PaperReportStartsANewPageBeforeABlockThatWouldPassTheLimit) {
  WriteBillTos(
      8,
      [](int i) {
        return cf::BillTo("C0" + std::to_string(i) + "   ", "Customer " + std::to_string(i));
      },
      [](int i) { return std::pair<double, double>{10.0 * i, 1}; });
  // A single blank in place of ToScreen() sends the report to paper, and the run then ends in MENU
  // instead of SCRV.
  Run(Answers() + KeyList{" "});
  EXPECT_EQ(HandedTo(), "MENU");
  const std::string& bytes = capture_->bytes;
  ASSERT_NE(bytes.find("Page   2"), std::string::npos);
  size_t at = 0;
  // Steps over 66 line ends; the next byte must be the first of page 2, which shows that page 1
  // was filled to its exact length.
  for (int line = 0; line < 66; ++line) at = bytes.find("\r\n", at) + 2;
  EXPECT_EQ(bytes.substr(at, 21), "Kestovan Test Company");
  ExpectGolden("paper_pages.rep", bytes);
}

// F10 counts as a leave key like Esc. It is given at the first question, so nothing is printed.
TEST_F(YrfgTest, LeaveKeyReturnsToTheMenu) {
  Run({k::kF10});
  EXPECT_EQ(HandedTo(), "MENU");
  EXPECT_EQ(HandedBlock().ReturnKey, "YRFG");
}

// The table file has no rows, so the run ends in ReadTables before a question is shown, and one
// key is enough. ReturnKey is MENU here, not YRFG as in the other hand-overs.
TEST_F(YrfgTest, EmptyTermsTableSendsTheUserToTtrp) {
  WriteFile("ARTERM", cf::TableBuilder(customers::kTermsRecordLength).Bytes());
  Run({" "});
  EXPECT_EQ(HandedTo(), "TTRP");
  EXPECT_EQ(HandedBlock().ReturnKey, "MENU");
}

TEST(YrfgFilter, EveryTestOfTheSelection) {
  customers::CustomerRecord c = cf::BillTo("ACME  ");
  c.SetTerritory("ABC");
  c.SetTypeNumber(2);
  c.SetTermsNumber(1);
  c.SetSalesrepCode("JS ");
  c.SetCurrency("U");
  Selection s;
  // A new Selection has kAll in each of the five tests, so a live customer passes.
  EXPECT_TRUE(FilterCustomer(c, s));
  s.territory = "?B?";
  EXPECT_TRUE(FilterCustomer(c, s));
  s.territory = "?C?";
  EXPECT_FALSE(FilterCustomer(c, s));
  s.territory = std::string(kAll);
  // Type and terms are row numbers held as two characters, so 2 must be written "2 " to match.
  s.type = "2 ";
  s.terms = "1 ";
  s.salesrep = "JS ";
  s.currency = "U";
  EXPECT_TRUE(FilterCustomer(c, s));
  s.currency = "C";
  EXPECT_FALSE(FilterCustomer(c, s));
  // Set back to all first, so the refusal that follows can come only from the terms.
  s.currency = std::string(kAll);
  s.terms = "2 ";
  EXPECT_FALSE(FilterCustomer(c, s));
  c.MarkDeleted();
  // A fresh Selection accepts any live customer, so the deletion mark alone causes this refusal.
  EXPECT_FALSE(FilterCustomer(c, Selection{}));
}

}  // namespace
}  // namespace yrfg
