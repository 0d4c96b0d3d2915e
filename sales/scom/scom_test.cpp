// SCOM run in-process over fixture data directories: the questions, the report in SCREEN.REP
// or on the captured printer by each sort order, the paid-invoice test, the level-6 limit, the
// cancel, the work file and the hand-overs.
#include "sales/scom/scom.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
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
#include "lib/sysparam.h"
#include "lib/sysparam_fixture.h"
#include "platform/host_path.h"
#include "platform/keyboard.h"
#include "platform/printer_port.h"
#include "platform/program_start.h"
#include "posting/posting_fixture.h"
#include "posting/sales_history.h"
#include "report_kit/report_fixture.h"
#include "tests/support/report_harness.h"

namespace scom {
namespace {

using namespace report_kit::fixtures::test_names;

// Runs ScomMain in-process over a small data directory with scripted keys, then checks the program
// it hands over to, the screen rows, SCREEN.REP or the captured printer bytes. The builders make
// profit and ledger records, the fixture writes them as data files before a test starts, and a
// test may replace a file, a block_ field or the keyboard polls before Run. The key lists must
// match the questions asked, because one question more or fewer shifts the later answers. The last
// two tests call pure functions and need no files.
posting::ProfitRecord Profit(std::string_view customer, std::string_view bill_to,
                             std::string_view document, std::string_view date, std::string_view rep,
                             double amount, float tax1, double cost, double commission,
                             double other = 0, std::string_view name = "") {
  // Starting from a record of blanks leaves fields without a setter below as spaces and gives the
  // fixed length that ProfitFile states for the file.
  posting::ProfitRecord p(lib::RecordView(std::string(posting::kProfitRecordLength, ' ')));
  p.SetCustomerCode(customer);
  p.SetBillToCode(bill_to);
  p.SetDivision("01");
  p.SetProfitCentre("01");
  // Right-aligned in six places, so "90" is stored as "    90"; the tests search the reports for
  // numbers with these leading blanks.
  p.SetDocumentNumber(lib::PadLeft(document, 6));
  // Without a name the record gets one made from the code, trailing blanks included: "BETA  "
  // gives "Customer BETA  ".
  p.SetCustomerName(name.empty() ? "Customer " + std::string(customer) : std::string(name));
  p.SetDate(date);
  p.SetSalesrepCode(rep);
  p.SetInvoiceAmount(amount);
  p.SetTax1(tax1);
  p.SetTax2(0);
  p.SetCost(cost);
  p.SetCommission(commission);
  p.SetOtherCharges(other);
  return p;
}

std::string ProfitFile(const std::vector<posting::ProfitRecord>& records) {
  std::vector<std::string> bytes;
  for (const auto& r : records) bytes.push_back(r.Record().bytes());
  return pf::CountedFile(posting::kProfitRecordLength, bytes);
}

posting::LedgerRecord Posting(std::string_view bill_to, std::string_view invoice, int16_t type,
                              std::string_view date, double amount, int next) {
  // The bill-to fills both code arguments; next is the record number of the following entry in the
  // customer's chain, and 0 ends it.
  posting::LedgerRecord e = pf::Entry(bill_to, bill_to, invoice, type, "", amount, next);
  e.SetDate(date);
  return e;
}

class ScomTest : public report_kit::fixtures::TwoQueueReportTest {
 protected:
  void SetUp() override {
    ReportHarness::SetUp();
    // The date 930315 makes March the defaulted range, 93.03.01 to 93.03.31, which the
    // question-screen test reads back.
    SetUpCompany("930315");
    TestProgram(kProgramCode, ScomMain, SCOM_GOLDEN_DIR, "SCOM_UPDATE_GOLDEN");
    // The third value differs between the two: AB's "1" is the structure that lets its invoices
    // into the paid-only report whatever they owe, while the invoices of JS depend on their
    // payments.
    WriteFile("ARSALREP", cf::TableBuilder(customers::kSalesrepRecordLength)
                              .Record(cf::Salesrep("JS ", "Jane Smith", "3", "???").Record())
                              .Record(cf::Salesrep("AB ", "Al Brown", "1", "???").Record())
                              .Bytes());
    StandardData();
  }

  // ACME (territory A01) and its ship-to ACME01, BETA (B02), ZED (A02). March (period 15):
  // four invoices, one of them non-sale; February (period 14): an invoice of ACME paid in March.
  void StandardData() {
    auto customer = [](std::string_view code, std::string_view bill_to, std::string_view name,
                       int head, std::string_view territory) {
      customers::CustomerRecord c = cf::Customer(code, bill_to, name);
      // The head is the number of the customer's first ledger record, or 0 for none. ACME's 2 has
      // to agree with the record numbers noted beside the ARBKET entries.
      c.SetLedgerHead(static_cast<int16_t>(head));
      c.SetTerritory(territory);
      return c;
    };
    WriteFiles(report_kit::fixtures::CustomerFiles({
        customer("ACME  ", "ACME  ", "Acme Tools", 2, "A01"),
        customer("ACME01", "ACME  ", "Acme Warehouse", 0, "A01"),
        customer("BETA  ", "BETA  ", "Beta Supply", 0, "B02"),
        customer("ZED   ", "ZED   ", "Zed Zinc", 0, "A02"),
    }));
    // One chain for ACME runs 2, 3, 4, 5 and stops at 0. Invoice 90 is cleared on 930312, inside
    // March, and invoice 100 on 930401, after it, so the same chain holds a payment in range and
    // one out of range. An entry inserted here means renumbering the links behind it.
    WriteFile("ARBKET", pf::LedgerFile({
                            Posting("ACME  ", "90", 1, "930220", 400.00, 3),    // 2
                            Posting("ACME  ", "90", 2, "930312", -400.00, 4),   // 3
                            Posting("ACME  ", "100", 1, "930305", 535.00, 5),   // 4
                            Posting("ACME  ", "100", 2, "930401", -535.00, 0),  // 5: after end
                        }));
    // "SAME" in the bill-to field marks a customer who is its own bill-to; only ACME01 below names
    // another code.
    WriteFile("ARPROF14", ProfitFile({Profit("ACME  ", "SAME  ", "90", "930220", "JS ", 400, 0, 250,
                                             12, 0, "Acme Tools")}));
    // Invoice 101 is 214 with 14 tax, so 200 net against a cost of 250 gives the margin of -50.00
    // that tests look for. Invoice 103 is the non-sale one: its amount of 10 is all other charges.
    WriteFile(
        "ARPROF15",
        ProfitFile({
            Profit("ACME  ", "SAME  ", "100", "930305", "JS ", 535, 35, 300, 20, 0, "Acme Tools"),
            Profit("BETA  ", "SAME  ", "101", "930310", "AB ", 214, 14, 250, 10, 0, "Beta Supply"),
            Profit("ACME01", "ACME  ", "102", "930310", "AB ", 100, 0, 60, 5, 0, "Acme Warehouse"),
            Profit("ZED   ", "SAME  ", "103", "930311", "AB ", 10, 0, 0, 0, 10, "Zed Zinc"),
        }));
  }

  // Questions 1-4, 7-13 with their defaults, then the sort order, the type and the totals.
  static KeyList Questions(const KeyList& sort_and_after = {kEnter}) {
    // Eleven Enters take the defaults, the caller's keys answer from the sort order on, and "y"
    // confirms. Sort by invoice needs one key, D and T need two, C and S need three; a wrong
    // number of keys would let "y" land in a question.
    return KeyList(11, kEnter) + sort_and_after + KeyList{"y"};
  }

  bool SortFilesLeft() const { return WorkFilesLeft() > 0; }
};

// A title as the printer without expanded print gets it: letter-spaced.
std::string Spaced(const std::string& title) {
  std::string out;
  for (char c : title) {
    // The blank goes before each character except the first, so "AB" becomes "A B" and a blank
    // inside the title comes out as three.
    if (!out.empty()) out += ' ';
    out += c;
  }
  return out;
}

TEST_F(ScomTest, ByInvoiceToTheScreenPrintsTheMonthAndHandsOverToScrv) {
  Run(Questions() + ToScreen());
  EXPECT_EQ(HandedTo(), "SCRV");
  EXPECT_EQ(HandedBlock().ReturnKey, "SCOM");
  EXPECT_GT(HandedBlock().PrinterType, 0);
  // The work files must be gone at the hand-over, since the next program knows nothing of them.
  EXPECT_FALSE(SortFilesLeft());
  const std::string report = ScreenReport();
  EXPECT_TRUE(Has(report, Spaced("Sales and Gross Margin Report")));
  EXPECT_TRUE(Has(report, Spaced("Sorted by invoice (detailed)")));
  // February's invoice is outside the dates; the non-sale invoice 103 is included.
  EXPECT_FALSE(Has(report, "    90 "));
  EXPECT_TRUE(Has(report, "   103 Zed Zinc"));
  // Beta's cost above its net: a negative margin.
  EXPECT_TRUE(Has(report, "-50.00"));
  ExpectGolden("by_invoice.rep", report);
}

TEST_F(ScomTest, QuestionScreenEchoesTheAnswersAndTakesTheSingleDivisionItself) {
  // F10 in place of the confirming "y" ends the run with the answers still on the console, where
  // Row can read them.
  Run(KeyList(11, kEnter) + KeyList{"C", "S", "Y", k::kF10});
  // Compared from the frame character on: 1 for the frame, 3 blanks and 26 of text make the 30.
  // The other rows are only searched for their text.
  EXPECT_EQ(Row(3).substr(0, 30), std::string(1, '\xba') + "   Start with bill to 'ACME'.");
  EXPECT_NE(Row(4).find("Stop with bill to 'ZED'."), std::string::npos);
  EXPECT_NE(Row(9).find("Print report for division '01'."), std::string::npos);
  EXPECT_NE(Row(10).find("Print report for profit center '01'."), std::string::npos);
  EXPECT_NE(Row(13).find("Starting report date 93.03.01."), std::string::npos);
  EXPECT_NE(Row(14).find("Ending report date 93.03.31."), std::string::npos);
  EXPECT_NE(Row(19).find("Will sort report by customer codes."), std::string::npos);
  EXPECT_NE(Row(20).find("Report will be summarized."), std::string::npos);
  EXPECT_NE(Row(21).find("Totals on bill to codes."), std::string::npos);
}

TEST_F(ScomTest, EscInAQuestionLeavesForTheMenuEvenAfterAScreenReport) {
  // This is the flag a screen report leaves behind. Leaving from the questions has to go to MENU
  // in spite of it, not to SCRV.
  block_.ScreenReport = -1;
  Run({kEnter, kEnter, k::kF10});
  EXPECT_EQ(HandedTo(), "MENU");
  EXPECT_EQ(HandedBlock().ReturnKey, "SCOM");
  EXPECT_FALSE(SortFilesLeft());
}

TEST_F(ScomTest, StartedFromTheOtherModulesHandsBackToTheirReportMenus) {
  for (const auto& [module, back] :
       std::vector<std::pair<std::string, std::string>>{{"PS", "TLCM"}, {"IV", "ORCM"}}) {
    // Only the calling module changes between the two runs, and with it the return key; tests that
    // leave it alone get "SCOM".
    block_.CallingModule = module;
    Run({k::kF10});
    EXPECT_EQ(HandedTo(), "MENU") << module;
    EXPECT_EQ(HandedBlock().ReturnKey, back) << module;
  }
}

// The ninth answer, "Y", switches to paid only; with the three Enters after it there are still
// twelve answers before the confirming "y". The defaulted March range then selects by the date of
// payment and not by the invoice date.
TEST_F(ScomTest, PaidOnlyReportsWhenPaidInvoicesPaidInTheRangeFromEarlierPeriods) {
  // Paid only: invoice 90 of February paid on 930312 is in; 100 paid in April is out;
  // salesrep AB's invoices (structure 1) are in whatever they owe.
  Run(KeyList(8, kEnter) + KeyList{"Y", kEnter, kEnter, kEnter, "y"} + ToScreen());
  const std::string report = ScreenReport();
  EXPECT_TRUE(Has(report, Spaced("Commission on Paid Invoices Report")));
  EXPECT_TRUE(Has(report, "    90 Acme Tools                    PAID"));
  EXPECT_FALSE(Has(report, "   100 "));
  EXPECT_TRUE(Has(report, "   101 Beta Supply"));
  ExpectGolden("paid_only.rep", report);
}

TEST_F(ScomTest, UserBelowLevelSixGetsNoCostOrMarginColumns) {
  // The level is a character, and "5" is the highest one below the limit of six.
  block_.UserLevel = "5";
  // No cost question: one Enter fewer.
  Run(KeyList(11, kEnter) + KeyList{"y"} + ToScreen());
  const std::string report = ScreenReport();
  EXPECT_TRUE(Has(report, Spaced("Sales and Commission Report")));
  EXPECT_FALSE(Has(report, "M a r g i n"));
  // Beta's margin is the one figure known to be -50.00, so its absence shows that the amounts are
  // withheld along with the heading.
  EXPECT_FALSE(Has(report, "-50.00"));
}

TEST_F(ScomTest, NonSaleInvoicesCanBeLeftOut) {
  // The same twelve answers as Questions() gives, with "N" for the eleventh.
  Run(KeyList(10, kEnter) + KeyList{"N", kEnter, "y"} + ToScreen());
  const std::string report = ScreenReport();
  EXPECT_FALSE(Has(report, "Zed Zinc"));
  EXPECT_TRUE(Has(report, "   101 Beta Supply"));
}

TEST_F(ScomTest, ByCustomerWithBillToTotalsSummarized) {
  // By customer, summarized, with totals on bill-to codes: the same keys whose confirmations the
  // question-screen test reads.
  Run(Questions({"C", "S", "Y"}) + ToScreen());
  const std::string report = ScreenReport();
  ExpectGolden("by_customer_bill_to_summary.rep", report);
  // BETA is a bill-to of one customer: its code, " - " and its name with the totals.
  EXPECT_TRUE(Has(report, "BETA   - Beta Supply"));
}

TEST_F(ScomTest, ByCustomerDetailedPrintsSubtotalsPerCustomer) {
  // "D" lists the invoices and "N" turns the bill-to totals off, so the subtotal looked for below
  // belongs to a customer.
  Run(Questions({"C", "D", "N"}) + ToScreen());
  const std::string report = ScreenReport();
  ExpectGolden("by_customer_detailed.rep", report);
  EXPECT_TRUE(Has(report, "S u b t o t a l  for "));
}

TEST_F(ScomTest, BySalesrepDetailedWithTotalsAndANewPagePerSalesrep) {
  Run(Questions({"S", "D", "Y"}) + ToScreen());
  const std::string report = ScreenReport();
  ExpectGolden("by_salesrep.rep", report);
  // AB has three lines: a salesrep total; JS one line: none.
  EXPECT_TRUE(Has(report, "T o t a l  for        AB"));
  EXPECT_FALSE(Has(report, "T o t a l  for        JS"));
  // With only four invoices printed, the second page comes from the break between AB and JS.
  EXPECT_TRUE(Has(report, "Page   2"));
}

TEST_F(ScomTest, ByDateMonthlyAndByTerritory) {
  Run(Questions({"D", "M"}) + ToScreen());
  // The first report has to be read before the second Run, which prints to SCREEN.REP as well.
  ExpectGolden("by_date_monthly.rep", ScreenReport());
  Run(Questions({"T", "D"}) + ToScreen());
  const std::string report = ScreenReport();
  ExpectGolden("by_territory.rep", report);
  EXPECT_TRUE(Has(report, "Total for territory 'A01':"));
}

TEST_F(ScomTest, EscWhilePrintingPrintsTheCancelLineAndNoTotals) {
  // Each entry answers one poll of the keyboard, and an empty one means no key. Eight empty polls
  // carry the run past reading and into printing, while an Esc at the second poll, as in the next
  // test, still falls in the reading. Changing how often the program polls moves the point of the
  // cancel.
  keyboard_->polls = {"", "", "", "", "", "", "", "", k::kEsc};
  Run(Questions() + ToScreen());
  // The report was begun, so the part already printed is still shown.
  EXPECT_EQ(HandedTo(), "SCRV");
  const std::string report = ScreenReport();
  EXPECT_TRUE(Has(report, std::string(51, ' ') + "- Report Printing Cancelled -"));
  EXPECT_FALSE(Has(report, "Total"));
  EXPECT_FALSE(SortFilesLeft());
}

TEST_F(ScomTest, EscWhileReadingPrintsNothingAndLeaves) {
  // The run ends before a destination is chosen, so no ToScreen() keys follow, and neither
  // SCREEN.REP nor the printer may receive anything.
  keyboard_->polls = {"", k::kEsc};
  Run(Questions());
  EXPECT_EQ(HandedTo(), "MENU");
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "SCREEN.REP"));
  EXPECT_TRUE(capture_->bytes.empty());
  EXPECT_FALSE(SortFilesLeft());
}

TEST_F(ScomTest, EscWhileReadingAfterAnEarlierScreenReportLeavesForTheMenu) {
  // The flag comes from an earlier program's screen report: this run printed nothing.
  block_.ScreenReport = -1;
  keyboard_->polls = {"", k::kEsc};
  Run(Questions());
  // The cancel is the same as in the test above; the leftover flag alone must not turn MENU into
  // SCRV.
  EXPECT_EQ(HandedTo(), "MENU");
  EXPECT_EQ(HandedBlock().ReturnKey, "SCOM");
  EXPECT_FALSE(SortFilesLeft());
}

TEST_F(ScomTest, MoreThan800EntriesAreMergedFromTheRunInKeyOrder) {
  // 801 invoices in descending number order: one sorted run of 800 and one entry in memory.
  std::vector<posting::ProfitRecord> records;
  // Documents run from 1801 down to 1001. The first 800 read fill the sorted run, and 1001 is left
  // in memory although it sorts before all of them, so the merge must take its first entry from
  // memory.
  for (int i = 801; i >= 1; --i) {
    records.push_back(
        Profit("BETA  ", "SAME  ", std::to_string(1000 + i), "930310", "AB ", 1, 0, 0, 0));
  }
  WriteFile("ARPROF15", ProfitFile(records));
  // The blank sends the report to the captured printer instead of the screen, hence the hand-over
  // to MENU.
  Run(Questions() + KeyList{" "});
  EXPECT_EQ(HandedTo(), "MENU");
  const std::string& bytes = capture_->bytes;
  const size_t first = bytes.find("  1001 ");
  const size_t middle = bytes.find("  1400 ");
  const size_t last = bytes.find("  1801 ");
  // Only the ends need an assertion: if 1400 were missing, its npos, the largest size_t, would
  // fail the second comparison.
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(last, std::string::npos);
  EXPECT_LT(first, middle);
  EXPECT_LT(middle, last);
  // 801 invoices of 1.00 each: an entry lost or doubled in the merge would change this total.
  EXPECT_TRUE(Has(bytes, "       801.00"));
  // Paper pages of 66 lines: the heading comes again.
  EXPECT_TRUE(Has(bytes, "Page  16"));
  EXPECT_FALSE(SortFilesLeft());
}

// The text is the first argument over the second, times 100, in six places: 25 over 100 gives "
// 25.0". Beyond the limits a marker replaces the number: -12 over 1 is -1200 percent and gives
// "<-1000", 200 over 1 is 20000 and gives ">10000". A zero on either side gives an empty text.
TEST(ScomPure, MarginPercentText) {
  EXPECT_EQ(MarginPercentText(0, 100, true), "");
  EXPECT_EQ(MarginPercentText(-12, 1, true), "<-1000");
  EXPECT_EQ(MarginPercentText(200, 1, false), ">10000");
  EXPECT_EQ(MarginPercentText(25, 100, true), "  25.0");
  // The third argument decides what a negative base does: with true the text stays empty, with
  // false 10 over -100 prints as -10.0.
  EXPECT_EQ(MarginPercentText(10, -100, true), "");
  EXPECT_EQ(MarginPercentText(10, -100, false), " -10.0");
  EXPECT_EQ(MarginPercentText(5, 0, false), "");
}

TEST(ScomPure, PatternsAndLayouts) {
  // "?" accepts whatever character stands in its place; the others must be equal, so the final "1"
  // rejects "AB2".
  EXPECT_TRUE(PatternMatches("A?1", "AB1"));
  EXPECT_FALSE(PatternMatches("A?1", "AB2"));
  EXPECT_TRUE(PatternMatches("???", "NON"));
  EXPECT_EQ(LayoutFor("C", true).key_length, 24);
  EXPECT_EQ(LayoutFor("C", false).entry_length, 22);
  EXPECT_EQ(LayoutFor("I", false).entry_length, 10);
  EXPECT_EQ(LayoutFor("T", false).key_length, 15);
  EXPECT_EQ(LayoutFor("D", false).key_length, 12);
  CommissionSelection s;
  s.sort_order = "S";
  const std::string key = CommissionSortKey(
      s, Profit("ACME  ", "SAME  ", "100", "930305", "JS ", 1, 0, 0, 0), "", 15, 258);
  // Read from the left: salesrep "JS ", date 930305, invoice "   100", period 15, then 258
  // (0x0102) as two bytes with the low one first, 0x02 and 0x01. The date stands before the
  // number, so a salesrep's invoices come out by date.
  EXPECT_EQ(key, std::string("JS 930305   10015") + "\x02\x01");
}

}  // namespace
}  // namespace scom
