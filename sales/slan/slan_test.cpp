// SLAN run in-process over fixture data directories: the question screen, the three reports in
// SCREEN.REP (golden files), the groups, the page ends on paper, the cancel, the hand-overs; and
// the customer tests on their own.
#include "sales/slan/slan.h"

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

namespace slan {
namespace {

using namespace report_kit::fixtures::test_names;

class SlanTest : public report_kit::fixtures::SalesCompanyTest {
 protected:
  // The base class prepares the company data first; the program under test is then registered with
  // its golden directory and the variable for updating it.
  void SetUp() override {
    SalesCompanyTest::SetUp();
    TestProgram(kProgramCode, SlanMain, SLAN_GOLDEN_DIR, "SLAN_UPDATE_GOLDEN");
  }

  // Answers: kind, date, range, territory, type, salesrep, currency, months, sort, subtotals.
  static KeyList Answers(const std::string& kind, const std::string& sort, const std::string& sub,
                         const KeyList& months = {kEnter}) {
    // Kind "1" is the margin analysis, "2" the comparison and "3" the volume report. The seven
    // Enters take the offered answers from the date to the currency; months can be replaced
    // because it may need several keys.
    return KeyList{kind, kEnter, kEnter, kEnter, kEnter, kEnter, kEnter, kEnter} + months +
           KeyList{sort, sub, "y"};
  }

  std::string Report() const { return ScreenReport(); }
  int RunFilesLeft() const { return WorkFilesLeft(); }
};

TEST_F(SlanTest, VolumeBySalesWithSubtotalsGroupsShipTosUnderTheirBillTo) {
  // This run covers the whole way of a screen report: printing, the hand-over to the viewer and
  // the clean-up of the sorter's files.
  Run(Answers("3", "S", "Y") + ToScreen());
  EXPECT_EQ(HandedTo(), "SCRV");
  EXPECT_EQ(HandedBlock().ReturnKey, "SLAN");
  EXPECT_GT(HandedBlock().PrinterType, 0);
  const std::string report = Report();
  EXPECT_NE(report.find("S a l e s   V o l u m e   A n a l y s i s"), std::string::npos);
  EXPECT_NE(report.find("S u b t o t a l :"), std::string::npos);
  // The cash customer is kept out by the gathering and not by an answer, so no line may show its
  // code.
  EXPECT_EQ(report.find("CASH"), std::string::npos);
  // BETA (1000.00) before the ACME group (675.00).
  EXPECT_LT(report.find("BETA   BETA"), report.find("ACME   ACME"));
  EXPECT_EQ(RunFilesLeft(), 0);
  ExpectGolden("volume_sales_subtotals.rep", report);
}

TEST_F(SlanTest, VolumeByMarginUnsortedAndSortedWithoutSubtotals) {
  Run(Answers("3", "M", "N") + ToScreen());
  // Without subtotals every customer is an entry of its own, so the ship-tos are sorted by their
  // own margins.
  const std::string by_margin = Report();
  // ZED's loss (margin -20.00, sales 0) is last, its margin % not applicable.
  EXPECT_GT(by_margin.find("ZED    Zed"), by_margin.find("DELTA  Delta"));
  EXPECT_NE(by_margin.find("   N.A."), std::string::npos);
  ExpectGolden("volume_margin.rep", by_margin);
}

TEST_F(SlanTest, UnsortedVolumeReportIsInCustomerCodeOrder) {
  Run(Answers("3", "X", "N") + ToScreen());
  const std::string report = Report();
  size_t at = 0;
  // Each search starts at the previous hit, so the test passes only if the codes appear in this
  // order. ASSERT stops the test before a failed search could become the next starting point.
  for (const char* code : {"ACME   Acme", "ACME01", "ACME02", "BETA   Beta", "DELTA", "ZED"}) {
    const size_t next = report.find(code, at);
    ASSERT_NE(next, std::string::npos) << code;
    at = next;
  }
  ExpectGolden("volume_unsorted.rep", report);
}

TEST_F(SlanTest, MarginAnalysisByMonthShowsMonthAndYearToDate) {
  Run(Answers("1", "M", "N") + ToScreen());
  const std::string report = Report();
  EXPECT_NE(report.find("C u s t o m e r   M a r g i n   A n a l y s i s"), std::string::npos);
  // The month is looked for with its padding, as the heading prints it in nine characters.
  EXPECT_NE(report.find("  March  "), std::string::npos);
  // DELTA's last sale was in period 7 of last year (July 92).
  EXPECT_NE(report.find("Jul 92"), std::string::npos);
  ExpectGolden("margin_monthly.rep", report);
}

TEST_F(SlanTest, ComparisonSetsThisYearAgainstLastYear) {
  // Sort answer "Y" orders the comparison by sales of the year to date.
  Run(Answers("2", "Y", "Y") + ToScreen());
  const std::string report = Report();
  EXPECT_NE(report.find("S a l e s   C o m p a r i s o n   A n a l y s i s"), std::string::npos);
  // BETA: this year 1000.00 against 1000.00 last year: change 0.0.
  ExpectGolden("comparison_yearly.rep", report);
}

TEST_F(SlanTest, ComparisonRefusesAReportDateOfLastYear) {
  // A date in December 1992 lies in the first of the three fiscal years, which has no earlier year
  // to be compared with.
  block_.AccountingDate = "921215";
  // The refusal waits for a key on row 24; the date is asked again, and Esc leaves.
  Run(KeyList{"2", kEnter, " ", k::kF10});
  EXPECT_EQ(HandedTo(), "MENU");
  // No report file may exist, which shows that the program left before any printing began.
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "SCREEN.REP"));
}

TEST_F(SlanTest, InactivityWindowKeepsOnlyCustomersWithoutSales) {
  // 2 months (periods 14, 15): ACME and ACME01 sold; BETA, DELTA and ZED (a cost, no sales)
  // did not.
  Run(Answers("3", "S", "N", {"\b", "2", kEnter}) + ToScreen());
  const std::string report = Report();
  // The inactivity heading takes the place of the "Year Ending" line and is spread out with blanks
  // like the other titles.
  EXPECT_NE(report.find("N o   A c t i v i t y   I n   P a s t   2   M o n t h s ."),
            std::string::npos);
  // Two codes side by side are the bill-to and sold-to columns, which hold the same code on a
  // bill-to's own line.
  EXPECT_NE(report.find("BETA   BETA"), std::string::npos);
  EXPECT_NE(report.find("DELTA  DELTA"), std::string::npos);
  EXPECT_EQ(report.find("ACME01"), std::string::npos);
  EXPECT_NE(report.find("ZED    ZED"), std::string::npos);
  // The longer text, with the name, can match only ACME's own line.
  EXPECT_EQ(report.find("ACME   ACME   Acme"), std::string::npos);
}

TEST_F(SlanTest, EscDuringPrintingPrintsTheCancelLineThenTotals) {
  Run(Answers("3", "S", "N") + ToScreen() + KeyList{"x", k::kEsc});
  const std::string report = Report();
  // The 51 blanks put the text at column 52. The totals must still follow, as cancelling only
  // stops the entries.
  EXPECT_NE(report.find(std::string(51, ' ') + "-Report Printing Cancelled-"), std::string::npos);
  EXPECT_NE(report.find("T o t a l :"), std::string::npos);
  EXPECT_EQ(RunFilesLeft(), 0);
  ExpectGolden("cancelled.rep", report);
}

TEST_F(SlanTest, UnsortedCancelLineStandsAtColumn52LikeTheSortedOnes) {
  Run(Answers("3", "X", "N") + ToScreen() + KeyList{"x", k::kEsc});
  const std::string report = Report();
  // The leading line break makes the 51 blanks the whole margin, so the text must begin at column
  // 52 exactly. The unsorted report has its own wording for this line.
  EXPECT_NE(report.find("\n" + std::string(51, ' ') + "- Report Printing Cancelled -"),
            std::string::npos)
      << report;
}

TEST_F(SlanTest, PaperReportStartsANewPageWhenTheLineCountPassesTheLimit) {
  // 60 customers with one sale each: a new page once a line brings the count above 57, so page
  // 1 holds the 9 heading lines and 49 customers.
  WriteBillTos(
      60,
      [](int i) {
        const std::string code = "C" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "   ";
        customers::CustomerRecord c = cf::BillTo(code, "Customer " + std::to_string(i));
        c.SetCurrency("U");
        return c;
      },
      [](int i) { return std::pair<double, double>{10.0 * i, 1}; });
  // Without the screen answer the report goes to the printer port, where the fixture captures the
  // bytes, and the program returns to the menu and not to the viewer.
  Run(Answers("3", "X", "N") + KeyList{" "});
  EXPECT_EQ(HandedTo(), "MENU");
  const std::string& bytes = capture_->bytes;
  ASSERT_NE(bytes.find("Page   2"), std::string::npos);
  size_t at = 0;
  // Skips exactly 66 line ends, the length of a page, so the next byte has to be the start of the
  // second heading. This also checks the empty lines that fill up page 1.
  for (int line = 0; line < 66; ++line) at = bytes.find("\r\n", at) + 2;
  EXPECT_EQ(bytes.substr(at, 21), "Kestovan Test Company");
  EXPECT_LT(bytes.find("C49   "), at);
  EXPECT_GT(bytes.find("C50   "), at);
  ExpectGolden("paper_pages.rep", bytes);
}

TEST_F(SlanTest, ManyEntriesSpillRunsAndTheRunsAreRemoved) {
  WriteBillTos(
      1000,
      [](int i) {
        char code[8];
        std::snprintf(code, sizeof code, "C%04d ", i);
        return cf::BillTo(code);
      },
      [](int i) { return std::pair<double, double>{static_cast<double>((i * 37) % 1000), 0}; });
  // 37 and 1000 have no common factor, so the 1000 sales amounts are all different and the order
  // does not depend on how ties are broken.
  Run(Answers("3", "S", "N") + ToScreen());
  const std::string report = Report();
  // (i * 37) % 1000 is 999 for i = 27 and 0 for i = 1000.
  EXPECT_LT(report.find("C0027 "), report.find("C1000 "));
  // C0001 has sales of 37 against 999 for C0027, so sorting by sales must turn their code order
  // round.
  EXPECT_LT(report.find("C0027 "), report.find("C0001 "));
  EXPECT_EQ(RunFilesLeft(), 0);
}

TEST_F(SlanTest, LeaveKeyOnAQuestionReturnsToTheMenuWithoutAReport) {
  Run({kEnter, k::kF10});
  EXPECT_EQ(HandedTo(), "MENU");
  EXPECT_EQ(HandedBlock().ReturnKey, "SLAN");
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "SCREEN.REP"));
}

TEST_F(SlanTest, EmptyCodeTablesSendTheUserToTtrp) {
  // A table file without records stands for a company that has not set up its customer types yet.
  WriteFile("ARTYPE", cf::TableBuilder(customers::kCustomerTypeRecordLength).Bytes());
  Run({" "});
  EXPECT_EQ(HandedTo(), "TTRP");
  EXPECT_EQ(HandedBlock().ReturnKey, "MENU");
  // The type table gets one record again, so that in the second run only the empty salesrep table
  // can cause the hand-over.
  WriteFile("ARTYPE", cf::TableBuilder(customers::kCustomerTypeRecordLength)
                      .Record(cf::Type("Retail", "1").Record())
                      .Bytes());
  WriteFile("ARSALREP", cf::TableBuilder(customers::kSalesrepRecordLength).Bytes());
  Run({" "});
  EXPECT_EQ(HandedTo(), "TTRP");
}

TEST_F(SlanTest, EmptyCustomerFileLeavesForTheMenu) {
  WriteFile("ARCUSTS", cf::CustomerFileBuilder().Bytes());
  Run({" "});
  EXPECT_EQ(HandedTo(), "MENU");
}

TEST_F(SlanTest, ScreenReportOfAnEarlierProgramDoesNotSendAnUnprintedRunToScrv) {
  // An earlier report went to the screen; this run's year has no sales history to report.
  block_.ScreenReport = -1;
  // The empty history file makes PrintSalesReport return before it prints, so the flag left by the
  // earlier program must not decide where to go next.
  WriteFile("ARSALE93", "");
  Run(Answers("3", "S", "Y"));
  EXPECT_EQ(HandedTo(), "MENU");
  EXPECT_EQ(HandedBlock().ReturnKey, "SLAN");
  // The same flag after a screen report of this run does go to the viewer.
  StandardData();
  block_.ScreenReport = -1;
  Run(Answers("3", "S", "Y") + ToScreen());
  EXPECT_EQ(HandedTo(), "SCRV");
}

// --- the customer tests ---

TEST(SlanFilters, TerritoryPatternTakesAnyCharacterAtEachQuestionMark) {
  EXPECT_TRUE(PatternMatches("?B?", "ABC"));
  EXPECT_TRUE(PatternMatches("?B?", "XBZ"));
  EXPECT_FALSE(PatternMatches("?B?", "ACB"));
  // This is the value for "all", which accepts any code and is not read as a pattern.
  EXPECT_TRUE(PatternMatches("><", "ACB"));
}

struct WindowCase {
  const char* name;
  int period;
  int months;
  int sale_year;    // 1..3, 0 none
  int sale_period;  // within its year
  // False takes away the current year's history record, which leaves a gap between year 1 and year
  // 3.
  bool middle_record;
  bool passes;
};

class InactivityTable : public ::testing::TestWithParam<WindowCase> {};

TEST_P(InactivityTable, SalesInsideTheWindowFailTheTest) {
  const WindowCase& w = GetParam();
  customers::CustomerRecord c = cf::BillTo("ACME  ");
  // The reader below ignores the record number, so 2 only has to be above zero to say that a
  // record exists.
  c.SetSalesRecordLastYear(2);
  c.SetSalesRecordCurrentYear(static_cast<int16_t>(w.middle_record ? 2 : 0));
  c.SetSalesRecordNextYear(2);
  Selection s;
  s.period = w.period;
  s.inactive_months = w.months;
  const HistoryReader read = [&](int n, int) {
    posting::SalesHistoryRecord h;
    // Thirteen buckets, because period p is kept in bucket p + 1 and a year has twelve periods.
    for (int i = 1; i <= 13; ++i) h.SetBucket(i, 0, 0);
    if (n == w.sale_year) h.SetBucket(w.sale_period + 1, 10, 0);
    return h;
  };
  EXPECT_EQ(PassesInactivityTest(c, s, read), w.passes) << w.name;
}

// Periods count on through the three years, twelve to a year. Period 15 with 6 months tests 10 to
// 15, so year 1 period 10 is just inside and period 3 outside. Period 27 with 20 months starts at
// 8: year 1 period 9 is found, while year 2 period 9, which is 21, is passed over when that year
// has no record.
INSTANTIATE_TEST_SUITE_P(
    Cases, InactivityTable,
    ::testing::Values(
        WindowCase{"sale in period 3 of last year, window 10..15", 15, 6, 1, 3, true, true},
        WindowCase{"sale in period 13", 15, 6, 2, 1, true, false},
        WindowCase{"sale at the window's first period", 15, 6, 1, 10, true, false},
        WindowCase{"across two year ends, no middle record", 27, 20, 1, 9, false, false},
        WindowCase{"middle year without record is not tested", 27, 20, 2, 9, false, true},
        WindowCase{"no months asked", 15, 0, 2, 3, true, true}));

TEST(SlanLastSale, ColumnNamesTheLastPeriodWithSalesOrThePriorYear) {
  const std::array<lib::FiscalYearRecord, 3> years = [] {
    std::array<lib::FiscalYearRecord, 3> y;
    // The three fiscal years are 92, 93 and 94 with month-end periods, so period 15 is March 93.
    for (int n = 0; n < 3; ++n) y[static_cast<size_t>(n)].SetUp(lib::MonthEndPeriods(92 + n, 1));
    return y;
  }();
  customers::CustomerRecord c = cf::BillTo("ACME  ");
  c.SetSalesRecordLastYear(2);
  c.SetSalesRecordCurrentYear(2);
  Selection s;
  s.period = 15;
  // The reader holds these by reference, so changing them below moves the sale without building a
  // new reader.
  int sale_year = 1, sale_period = 7;
  const HistoryReader read = [&](int n, int) {
    posting::SalesHistoryRecord h;
    for (int i = 1; i <= 13; ++i) h.SetBucket(i, 0, 0);
    if (n == sale_year) h.SetBucket(sale_period + 1, 10, 0);
    return h;
  };
  // Periods 3 to 1 of year 2 are empty, so the search goes back to year 1 and finds period 7.
  EXPECT_EQ(FindLastSale(c, s, years, read), "Jul 92");
  sale_year = 2;
  sale_period = 2;
  EXPECT_EQ(FindLastSale(c, s, years, read), "Feb 93");
  sale_year = 0;
  // With no sales anywhere, the label is that of the earliest year searched, 92.
  EXPECT_EQ(FindLastSale(c, s, years, read), "Prior 92");
  c.SetSalesRecordLastYear(0);
  // Without a record for year 1 the search stops in year 2, and the label stays at 93.
  EXPECT_EQ(FindLastSale(c, s, years, read), "Prior 93");
}

TEST(SlanPercent, TextsOfTheMarginAndChangeColumns) {
  // A zero base has no percentage, even when the part is a loss.
  EXPECT_EQ(PercentText(-20, 0), "   N.A.");
  EXPECT_EQ(PercentText(50, 200), "   25.0");
  EXPECT_EQ(PercentText(-100, 100), " -100.0");
  // 2000000 / 1 is 200000000 percent, far over the five digits of the mask, so the limit text is
  // printed.
  EXPECT_EQ(PercentText(2000000, 1), ">100000");
  EXPECT_EQ(PercentText(-200000, 1), " <10000");
  EXPECT_EQ(YearCodeBefore("93", 1), "92");
  EXPECT_EQ(YearCodeBefore("93", 2), "91");
  // One year before 00 is 99: the code wraps round at the turn of the century.
  EXPECT_EQ(YearCodeBefore("00", 1), "99");
}

}  // namespace
}  // namespace slan

namespace slan {
namespace {

// Margin and change percentages go through the mask unrounded; a value only just below a tenth
// boundary must not be carried over it by a rounding to two places first.
TEST(SlanPercent, PercentagesAreMaskedFromTheUnroundedQuotient) {
  // Rounding 16.1458 to 16.15 first would print 16.2 in place of 16.1. In the same way 19.9498
  // would become 20.0, and 219 / 220, which is 99.545, would become 99.6.
  struct Case {
    double part, base;
    const char* text;
  } const cases[] = {
      {16.1458, 100, "   16.1"}, {19.9498, 100, "   19.9"}, {219, 220, "   99.5"},
      {-5, 100, "   -5.0"},     {1, 0, "   N.A."},           {2000, 0.01, ">100000"},
      {-1000, 0.01, " <10000"},
  };
  for (const Case& c : cases) EXPECT_EQ(PercentText(c.part, c.base), c.text) << c.part;
}

}  // namespace
}  // namespace slan
