// OVDU run in-process over fixture data directories: the question screen, the report in
// SCREEN.REP or on the captured printer, the cancel, a damaged chain and the hand-overs.
#include "statements/ovdu/ovdu.h"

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
#include "platform/host_path.h"
#include "platform/printer_port.h"
#include "platform/program_start.h"
#include "posting/posting_fixture.h"
#include "report_kit/report_fixture.h"
#include "tests/support/report_harness.h"

namespace ovdu {
namespace {

using namespace report_kit::fixtures::test_names;
using posting::LedgerRecord;

// Builds one ledger posting whose customer and bill-to are the same. The next argument is the
// record number of the following posting in the chain, 0 at its end; the first posting of a file
// is record 2.
LedgerRecord Posting(std::string_view bill_to, std::string_view invoice, int16_t type,
                     std::string_view date, double amount, int next,
                     std::string_view reference = "", std::string_view division = "01",
                     std::string_view currency = "U") {
  LedgerRecord e = pf::Entry(bill_to, bill_to, invoice, type, reference, amount, next);
  e.SetDate(date);
  e.SetDivision(division);
  e.SetCurrency(currency);
  return e;
}

class OvduTest : public report_kit::fixtures::ReportCompanyTest {
 protected:
  // The base class goes first, as the program settings and the files build on it. Tests that need
  // other data write over these files afterwards.
  void SetUp() override {
    ReportCompanyTest::SetUp();
    TestProgram(kProgramCode, OvduMain, OVDU_GOLDEN_DIR, "OVDU_UPDATE_GOLDEN");
    StandardData();
  }
  // ACME: an invoice partly paid, an old invoice, a payment after the report date; BETA: a
  // credit; CASH: left out always; ZED: items that net to nothing.
  void StandardData(int acme_head = 2) {
    // The customers differ in code, name, ledger head, telephone and terms; the rest is equal, so
    // the default answers filter none of them out.
    auto customer = [](std::string_view code, std::string_view name, int head,
                       std::string_view phone, int16_t terms) {
      customers::CustomerRecord c = cf::BillTo(code, name);
      c.SetLedgerHead(static_cast<int16_t>(head));
      c.SetTelephone(phone);
      c.SetTermsNumber(terms);
      c.SetTerritory("A01");
      c.SetSalesrepCode("JS ");
      c.SetCurrency("U");
      return c;
    };
    WriteFiles(report_kit::fixtures::CustomerFiles({
        customer("ACME  ", "Acme Tools", acme_head, "555-1234", 1),
        customer("BETA  ", "Beta Supply", 6, "555-9876", 2),
        customer("CASH  ", "Cash Customer", 7, "", 1),
        customer("ZED   ", "Zed Zinc", 8, "", 1),
    }));
    // The links run 2, 3, 4, 5 for ACME and 8, 9 for ZED. On 930315 ACME has 500.00 - 200.00 =
    // 300.00 open on invoice 100 and 150.25 on 101, a balance of 450.25. With BETA's -75.50 the
    // report total is 374.75. ZED's second posting carries the invoice number and not "CREDIT", so
    // it reduces invoice 300 to 0 instead of opening an item.
    WriteFile("ARBKET", pf::LedgerFile({
                            Posting("ACME  ", "100", 1, "930115", 500.00, 3),          // 2
                            Posting("ACME  ", "100", 2, "930201", -200.00, 4),         // 3
                            Posting("ACME  ", "100", 2, "930401", -300.00, 5),         // 4: later
                            Posting("ACME  ", "101", 1, "921101", 150.25, 0),          // 5
                            Posting("BETA  ", "CREDIT", 4, "930301", -75.50, 0, "5"),  // 6
                            Posting("CASH  ", "200", 1, "930301", 99.00, 0),           // 7
                            Posting("ZED   ", "300", 1, "921001", 100.00, 9),          // 8
                            Posting("ZED   ", "300", 4, "930310", -100.00, 0),         // 9
                        }));
  }

  // Every question answered with its default, then "Y".
  std::vector<std::string> Defaults() const {
    // Questions 1, 2, 4, 5; 6 up to ZED; 7 to 11; the three limits.
    return {kEnter, kEnter, kEnter, kEnter, "\t",   "Z",    "E",    "D",    kEnter,
            kEnter, kEnter, kEnter, kEnter, kEnter, kEnter, kEnter, kEnter, "y"};
  }
};

// The whole path with default answers: questions, screen report, then the hand-over to the viewer
// with OVDU as the program to return to.
TEST_F(OvduTest, ScreenReportByDaysAgesOpenItemsAndHandsOverToScrv) {
  Run(Defaults() + ToScreen());
  EXPECT_EQ(HandedTo(), "SCRV");
  EXPECT_EQ(HandedBlock().ReturnKey, "OVDU");
  EXPECT_GT(HandedBlock().PrinterType, 0);
  const std::string report = ScreenReport();
  // ACME: 300.00 left of invoice 100 (59 days, over 30), invoice 101 of 134 days over 90.
  EXPECT_NE(report.find("ACME   Acme Tools"), std::string::npos);
  // CASH has 99.00 open and lies inside the range, so its absence shows the exclusion of the cash
  // customer. ZED is the upper end of the range and is missing because its balance is 0.
  EXPECT_EQ(report.find("CASH"), std::string::npos);
  EXPECT_EQ(report.find("ZED"), std::string::npos);
  // BETA's credit, printed as an absolute amount with "cr" after it.
  EXPECT_NE(report.find("75.50cr"), std::string::npos);
  ExpectGolden("by_days.rep", report);
}

// Aging by month replaces the "Over" headings with month names and asks for no limits.
TEST_F(OvduTest, ScreenReportByCalendarMonthHeadsTheColumnsWithTheMonths) {
  block_.PrinterType = 0;  // no printer chosen yet: still offered the screen
  // "2" answers the first question in place of Enter. The list is three Enters shorter than
  // Defaults() because the limit questions are not asked.
  Run(std::vector<std::string>{"2", kEnter, kEnter, kEnter, "\t", "Z", "E", "D", kEnter, kEnter,
                               kEnter, kEnter, kEnter, kEnter, "y"} +
      ToScreen());
  EXPECT_EQ(HandedTo(), "SCRV");
  const std::string report = ScreenReport();
  EXPECT_NE(report.find("(Aged by months)"), std::string::npos);
  // The report month is March, so the fourth column reaches back into December. The uneven gaps
  // come from the nine-character names and the spacing of the heading.
  EXPECT_NE(report.find("    March      February         January      December"),
            std::string::npos);
  ExpectGolden("by_months.rep", report);
}

TEST_F(OvduTest, EscAfterACustomerPrintsTheCancelLineAndTotalsOnlyWhatWasPrinted) {
  // Polls: before ACME, after ACME's items, before BETA (Esc).
  Run(Defaults() + ToScreen() + std::vector<std::string>{"x", "x", k::kEsc});
  EXPECT_EQ(HandedTo(), "SCRV");
  const std::string report = ScreenReport();
  // The 51 blanks put the text in column 52, the report's cancel column.
  EXPECT_NE(report.find(std::string(51, ' ') + "- Report Printing Cancelled -"), std::string::npos);
  // Esc is read before BETA is fetched, so neither its line nor its credit reaches the report, and
  // the total is ACME's 450.25 alone.
  EXPECT_EQ(report.find("BETA"), std::string::npos);
  ExpectGolden("cancelled.rep", report);
}

// ACME is the first customer, so the chain fails before any heading or customer line is printed.
// The message is then the report's content, and the hand-over to the viewer still takes place.
TEST_F(OvduTest, DamagedLedgerChainStopsTheReportWithAClearMessage) {
  // The file holds postings in records 2 to 9 only, so a chain starting at record 99 cannot be
  // followed.
  StandardData(/*acme_head=*/99);
  // "x" answers the one cancel poll before ACME; the second poll is not reached, as the chain
  // fails first. The blank answers the message.
  Run(Defaults() + ToScreen() + std::vector<std::string>{"x", " "});
  EXPECT_EQ(HandedTo(), "SCRV");
  const std::string report = ScreenReport();
  EXPECT_NE(report.find("The ledger of bill to 'ACME' is damaged. Report stopped."),
            std::string::npos);
  // PrintReportEnd prints total lines only after a customer line and a complete run; here both are
  // lacking.
  EXPECT_EQ(report.find("Total"), std::string::npos);
}

TEST_F(OvduTest, PaperReportFillsEachPageAndStartsANewHeading) {
  // 55 customers of one invoice each: 49 lines fit under the heading of a 66-line page.
  customers::fixtures::CustomerFileBuilder file;
  // The index needs the record number of each customer, so the loop adds the customer to the file
  // first and enters the number that returns.
  cf::CustomerIndexBuilder index;
  std::vector<LedgerRecord> ledger;
  for (int i = 1; i <= 55; ++i) {
    // Codes are filled to six characters with a leading zero below 10, so their text order is also
    // their number order: C09 comes before C10.
    const std::string code = "C" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "   ";
    customers::CustomerRecord c = cf::BillTo(code, "Customer " + std::to_string(i));
    // Customer 1 owns the posting in record 2, customer 2 that in record 3, and so on. Each chain
    // is one posting long, and its amount is 10 times the number, so no balance is 0 and all 55
    // print.
    c.SetLedgerHead(static_cast<int16_t>(i + 1));
    c.SetCurrency("U");
    index.Entry(code, file.Add(c));
    ledger.push_back(Posting(code, std::to_string(i), 1, "930301", 10.0 * i, 0));
  }
  WriteFile("ARCUSTS", file.Bytes());
  WriteFile("ARINDEX", index.Bytes());
  WriteFile("ARBKET", pf::LedgerFile(ledger));
  // The last bill-to is typed as C55, which takes in the whole file. The keys do not choose the
  // screen, so the output lands in the captured printer bytes and the program returns to MENU.
  Run({kEnter, kEnter, kEnter, kEnter, "\t", "C", "5", "5", kEnter, kEnter, kEnter, kEnter, kEnter,
       kEnter, kEnter, kEnter, kEnter, "y", " "});
  EXPECT_EQ(HandedTo(), "MENU");
  const std::string& bytes = capture_->bytes;
  // Checked with ASSERT because the line count below makes sense only when a second page exists.
  ASSERT_NE(bytes.find("Page   2"), std::string::npos);
  // Page 1 is exactly 66 lines: the heading of page 2 starts line 67.
  size_t at = 0;
  for (int line = 0; line < 66; ++line) at = bytes.find("\r\n", at) + 2;
  EXPECT_EQ(bytes.substr(at, 21), "Kestovan Test Company");
  // C49 has to be the last customer before the page break and C50 the first after it. A change to
  // the heading length or the foot margin moves this border.
  EXPECT_NE(bytes.find("C49   "), std::string::npos);
  EXPECT_LT(bytes.find("C49   "), at);
  EXPECT_GT(bytes.find("C50   "), at);
  ExpectGolden("paper_pages.rep", bytes);
}

TEST_F(OvduTest, LeaveKeyOnAQuestionReturnsToTheMenu) {
  // The first question is answered and F10 pressed on the next, so the program leaves before
  // printing starts; the missing SCREEN.REP confirms it.
  Run({kEnter, k::kF10});
  EXPECT_EQ(HandedTo(), "MENU");
  EXPECT_EQ(HandedBlock().ReturnKey, "OVDU");
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "SCREEN.REP"));
}

TEST_F(OvduTest, AgingLimitQuestionsOfferTheirOwnDefaultsEachTime) {
  // 45 for the first limit, "N" at the confirmation, then End and Up, Up back to the first limit.
  std::vector<std::string> keys = Defaults();
  // Keeps the keys up to question 11 and cuts the three limits and the final "y", so the script
  // goes on at the first limit. The two backspaces there remove the offered 30 before 45 is typed.
  keys.resize(14);
  keys = keys + std::vector<std::string>{"\b", "\b", "4", "5", kEnter, kEnter, kEnter, "n",
                                         k::kEnd, k::kUp, k::kUp, k::kF10};
  testing_support::ReportKeyboard& script = Script(keys);
  // Run would set up a keyboard of its own, so the program is started directly on the script kept
  // above, whose screens the test reads afterwards.
  RunReport(std::string(kProgramCode), OvduMain);  // the script above is the keyboard now
  // With keys left over, the last screen would belong to an earlier moment and the checks on it
  // would mean nothing.
  ASSERT_TRUE(script.UsedUp());
  const platform::ScreenState& last = script.screens.back();
  // Columns 45 and 46 of row 19 hold the limit. Back on the question, 30 is offered again and not
  // the 45 entered before.
  EXPECT_EQ(script.RowOf(last, 19).substr(44, 2), "30") << script.RowOf(last, 19);
  EXPECT_NE(script.RowOf(last, 24).find("first aging, or <enter> for OVER 30."), std::string::npos)
      << script.RowOf(last, 24);
  EXPECT_EQ(HandedTo(), "MENU");
}

TEST_F(OvduTest, EmptyTermsTableSendsTheUserToTtrp) {
  // A table file without rows. The program then goes to TTRP before any question, and the return
  // key is MENU, not OVDU as after a report.
  WriteFile("ARTERM", cf::TableBuilder(customers::kTermsRecordLength).Bytes());
  Run({" "});
  EXPECT_EQ(HandedTo(), "TTRP");
  EXPECT_EQ(HandedBlock().ReturnKey, "MENU");
}

// --- the gathering of open items ---

struct GatherCase {
  // Shown when a case fails. The expected amounts stand in the order in which the items are
  // opened; a posting that joins an item adds no entry.
  const char* name;
  std::string detail;
  std::string division;
  std::vector<LedgerRecord> chain;
  std::vector<double> amounts;
};

class GatherTable : public ::testing::TestWithParam<GatherCase> {};

// Feeds the gatherer directly, without files, so the next links in the cases are all 0 and play no
// part. The home currency is "U" and the rate 1.25.
TEST_P(GatherTable, GroupsThePostingsIntoOpenItems) {
  const GatherCase& c = GetParam();
  // Declared before the gatherer and kept alive with it, because the gatherer holds a reference to
  // it.
  Selection s;
  s.detail = c.detail;
  s.division = c.division;
  s.report_date = "930315";
  AgedItemGatherer g(s, "ACME  ", "U", 1.25);
  int record = 2;
  for (const LedgerRecord& p : c.chain) g.Visit(record++, p);
  std::vector<double> amounts;
  for (const OpenItem& item : g.Items()) amounts.push_back(item.amount);
  EXPECT_EQ(amounts, c.amounts) << c.name;
}

// In the deposits case invoice 100 is passed over, the deposit of -80 opens an item, and the 30
// with the same reference "7" brings it to -50. In the division case the payment of -200 follows
// its invoice out, leaving the 40 of division 02. A posting of 930316 is one day past the report
// date and is left out.
INSTANTIATE_TEST_SUITE_P(
    Cases, GatherTable,
    ::testing::Values(GatherCase{"partial payment, later payment left out",
                                 "B",
                                 "><",
                                 {Posting("ACME  ", "100", 1, "930115", 500, 0),
                                  Posting("ACME  ", "100", 2, "930201", -200, 0),
                                  Posting("ACME  ", "100", 2, "930316", -300, 0)},
                                 {300}},
                      GatherCase{"invoice after the report date",
                                 "B",
                                 "><",
                                 {Posting("ACME  ", "100", 1, "930316", 500, 0)},
                                 {}},
                      GatherCase{"other division left out with its payments",
                                 "B",
                                 "02",
                                 {Posting("ACME  ", "100", 1, "930115", 500, 0),
                                  Posting("ACME  ", "100", 2, "930201", -200, 0),
                                  Posting("ACME  ", "101", 1, "930115", 40, 0, "", "02")},
                                 {40}},
                      GatherCase{"deposits only",
                                 "D",
                                 "><",
                                 {Posting("ACME  ", "100", 1, "930115", 500, 0),
                                  Posting("ACME  ", "CREDIT", 7, "930201", -80, 0, "7"),
                                  Posting("ACME  ", "CREDIT", 2, "930210", 30, 0, "7")},
                                 {-50}},
                      GatherCase{"receivables only",
                                 "R",
                                 "><",
                                 {Posting("ACME  ", "100", 1, "930115", 500, 0),
                                  Posting("ACME  ", "CREDIT", 7, "930201", -80, 0, "7")},
                                 {500}},
                      GatherCase{"foreign currency at the rate, retired passed over",
                                 "B",
                                 "><",
                                 {Posting("ACME  ", "100", 1, "930115", 100, 0, "", "01", "C"),
                                  Posting("ACME  ", "100", 9, "930116", -100, 0)},
                                 {125}}));

TEST(OvduFilter, TerritoryPatternTakesAnyCharacterAtEachQuestionMark) {
  EXPECT_TRUE(TerritoryMatches("A?1", "AB1"));
  EXPECT_TRUE(TerritoryMatches("A?1", "A01"));
  EXPECT_FALSE(TerritoryMatches("A?1", "AB2"));
  EXPECT_FALSE(TerritoryMatches("A?1", "BB1"));
  // Blanks count as characters, so a customer without a territory passes the default pattern.
  EXPECT_TRUE(TerritoryMatches("???", "   "));
}

TEST(OvduTerms, TextOfTheCustomersTerms) {
  // Terms numbers count rows from 1. The last two arguments are the net days and the due day.
  const customers::TermsTable terms({cf::Terms("Net 30", 0, 0, 30, 0),
                                     cf::Terms("15th", 0, 0, 0, 15),
                                     cf::Terms("Cash", 0, 0, 0, 0)});
  EXPECT_EQ(TermsText(terms, 1), "Net 30");
  EXPECT_EQ(TermsText(terms, 2), "Due 15");
  EXPECT_EQ(TermsText(terms, 3), "C.O.D.");
  // Row 9 does not exist in a table of three, and a missing row reads like one without days.
  EXPECT_EQ(TermsText(terms, 9), "C.O.D.");
}

}  // namespace
}  // namespace ovdu
