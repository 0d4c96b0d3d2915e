// DSLP run in-process over fixture data directories: the questions, the slip from the cash-
// journal entries in detail and in summary, both sort orders, the runs of more than 800 entries,
// the cancel, the page ends and the hand-overs.
#include "listings/dslp/dslp.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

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
#include "report_kit/report_fixture.h"
#include "tests/support/report_harness.h"

namespace dslp {
namespace {

using namespace report_kit::fixtures::test_names;

// Builds small data files, runs DSLP over them with typed keys and checks the text of the slip.
// Each test takes the data from SetUp or replaces a file, sets block_ where it needs to, and then
// calls Run with the whole list of keys; the report and the handed-over block are read afterwards.
// Cash makes one entry from a blank record, pads the texts to their field widths and stores the
// discount with its sign turned, as the slip turns it back. Only the last test calls the key and
// selection functions directly.
posting::GlEntryRecord Cash(std::string_view account_key, std::string_view date,
                            std::string_view customer, std::string_view cheque, double amount,
                            double discount = 0, std::string_view description = "",
                            std::string_view invoice = "", std::string_view journal = "CJ") {
  posting::GlEntryRecord e(lib::RecordView(std::string(posting::kGlEntryRecordLength, ' ')));
  e.SetAccountKey(account_key);
  e.SetDate(date);
  e.SetAmount(amount);
  e.SetDescription(description.empty() ? "Receipt " + std::string(customer)
                                       : std::string(description));
  e.SetReference(lib::PadRight(customer, 6) + lib::PadRight(customer, 6));
  e.SetJournal(journal);
  e.SetInvoiceNumber(lib::PadLeft(invoice, 6));
  e.SetChequeNumber(cheque.empty() ? std::string(6, ' ') : lib::PadLeft(cheque, 6));
  e.SetTransactionType(2);
  e.SetDiscount(-discount);
  e.SetCredit(0);
  e.SetNextEntry(0);
  return e;
}

std::string EntryFile(const std::vector<posting::GlEntryRecord>& entries) {
  std::vector<std::string> bytes;
  for (const auto& e : entries) bytes.push_back(e.Record().bytes());
  return pf::CountedFile(posting::kGlEntryRecordLength, bytes);
}

class DslpTest : public report_kit::fixtures::TwoQueueReportTest {
 protected:
  void SetUp() override {
    ReportHarness::SetUp();
    SetUpCompany("930310");
    TestProgram(kProgramCode, DslpMain, DSLP_GOLDEN_DIR, "DSLP_UPDATE_GOLDEN");
    Banks({"100000"});
    StandardData();
  }
  // GLSPACCT's bank records 2.. with these accounts, each in the chart.
  void Banks(const std::vector<std::string>& accounts) {
    std::vector<std::string> records;
    std::vector<pf::Account> chart;
    for (const std::string& a : accounts) {
      records.push_back("@" + a + std::string(10, ' '));
      chart.push_back({a, " ", {}});
    }
    while (records.size() < 3) records.push_back(std::string(17, ' '));
    WriteFile("GLSPACCT", pf::CountedFile(posting::kSpecialAccountRecordLength, records));
    const pf::Chart c = pf::MakeChart(chart, 0);
    WriteFile("GLINDEX", c.index);
    WriteFile("GLACCTS", c.accounts);
  }

  // The selected deposits come to 250.00 on March 10 and 150.00 on March 12, so the slip totals
  // 400.00, with 3.00 discount and 403.00 applied. The SJ entry and the one of March 13 must stay
  // out.
  void StandardData() {
    cf::CustomerFileBuilder file;
    const int acme = file.Add(cf::BillTo("ACME  ", "Acme Tools"));
    const int beta = file.Add(cf::BillTo("BETA  ", "Beta Supply"));
    const int zed = file.Add(cf::BillTo("ZED   ", "Zed Zinc"));
    const int ovr = file.Add(cf::BillTo("OVR   ", "Overflow Only"));
    WriteFile("ARCUSTS", file.Bytes());
    WriteFile("ARINDEX", cf::CustomerIndexBuilder()
                             .Entry("ACME  ", acme)
                             .Entry("BETA  ", beta)
                             .Entry("ZED   ", zed)
                             .Bytes());
    // OVR stands in this index and not in ARINDEX, so its name can be found only by the lookup in
    // the overflow file.
    WriteFile("AROVER", cf::CustomerIndexBuilder().Entry("OVR   ", ovr).Bytes());
    WriteFile("GLBKET15",
              EntryFile({
                  Cash("1000000101", "930310", "ACME", "123", 150.00, 3.00),
                  Cash("1000000101", "930310", "ACME", "123", 50.00),
                  Cash("1000000101", "930310", "CASH", "", 20.00, 0, "Walk-in sale", "555"),
                  Cash("1000000101", "930310", "CASH", "", 30.00, 0, "Counter sale", "556"),
                  Cash("1000000101", "930312", "BETA", "77", 100.00),
                  // Another account, but the cheque field holds the bank account.
                  Cash("2000000101", "930312", "ZED", "100000", 40.00),
                  Cash("1000000101", "930312", "BETA", "78", 999.00, 0, "", "", "SJ"),
                  Cash("1000000101", "930312", "OVR", "9", 10.00),
                  Cash("1000000101", "930313", "BETA", "79", 5.00),  // after the end date
              }));
  }

  // Dates 93.03.10 to 93.03.12 (the end date's day typed), bill-tos, kind, order, "y".
  static KeyList Questions(const std::string& kind = kEnter, const std::string& order = kEnter) {
    // There are no keys for bank, division and profit centre, because with one of each those
    // questions answer themselves.
    return {kEnter, "2", kEnter, kEnter, kind, order, "y"};
  }

  bool SortFilesLeft() const { return WorkFilesLeft() > 0; }
};

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST_F(DslpTest, DetailSlipByDateGivesChequeAndDateSubtotalsAndTheTotal) {
  Run(Questions() + ToScreen());
  EXPECT_EQ(HandedTo(), "SCRV");
  EXPECT_EQ(HandedBlock().ReturnKey, "MENU");
  EXPECT_GT(HandedBlock().PrinterType, 0);
  const std::string slip = ScreenReport();
  ExpectGolden("detail_by_date.rep", slip);
  // ACME's two lines of cheque 123 make one subtotal; the two cash sales two.
  EXPECT_EQ(Count(slip, "Check     123 Subtotal"), 1);
  // The cheque number is blank here, so the label follows the padded word Check directly; each
  // cash sale closes its own subtotal.
  EXPECT_EQ(Count(slip, "Check  Subtotal"), 2);
  EXPECT_TRUE(Has(slip, "inv #   555"));
  EXPECT_TRUE(Has(slip, "Zed Zinc"));       // selected by its cheque field
  EXPECT_TRUE(Has(slip, "Overflow Only"));  // found in the overflow index only
  EXPECT_FALSE(Has(slip, "999.00"));        // the sales journal
  // No selected amount or sum ends in 5.00, so this text could only come from the entry of March
  // 13.
  EXPECT_FALSE(Has(slip, "5.00 "));         // after the end date
  EXPECT_TRUE(Has(slip, "March 10, 1993 Subtotal"));
  // Subtotal has a small t, so only the report total line matches.
  EXPECT_TRUE(Has(slip, "Total"));
}

TEST_F(DslpTest, SummarySlipPrintsOneLinePerCheque) {
  Run(Questions("S") + ToScreen());
  const std::string slip = ScreenReport();
  ExpectGolden("summary_by_date.rep", slip);
  EXPECT_TRUE(Has(slip, "Received 93.03.10"));
  EXPECT_TRUE(Has(slip, "Check "));
}

// PrintDateSubtotal returns at once in this order and counts no date group, so the total is
// missing as well; the cheque subtotals stay.
TEST_F(DslpTest, CustomerThenDateHasNoDateLinesNoDateSubtotalsAndNoTotal) {
  Run(Questions(kEnter, "C") + ToScreen());
  const std::string slip = ScreenReport();
  ExpectGolden("detail_by_customer.rep", slip);
  EXPECT_FALSE(Has(slip, "1993 Subtotal"));
  EXPECT_FALSE(Has(slip, "Total"));
  EXPECT_TRUE(Has(slip, "123 Subtotal"));
}

TEST_F(DslpTest, SingleDatePrintsTheDateSubtotalButNoTotal) {
  // Enter at the end date keeps it equal to the start date. One date group is too few for a total,
  // which needs two.
  Run(KeyList{kEnter, kEnter, kEnter, kEnter, kEnter, kEnter, "y"} + ToScreen());
  const std::string slip = ScreenReport();
  EXPECT_TRUE(Has(slip, "March 10, 1993 Subtotal"));
  EXPECT_FALSE(Has(slip, "Total"));
}

TEST_F(DslpTest, UsCountryCallsItACheckAndCentreACenter) {
  // Set before Run, since the program takes its words from this block. Country C gives Cheque and
  // Centre; the fixture's own code gives Check, as the other tests show.
  block_.CountryCode = "C";
  Run(Questions() + ToScreen());
  const std::string slip = ScreenReport();
  EXPECT_TRUE(Has(slip, "Cheque    123 Subtotal"));
  EXPECT_TRUE(Has(slip, "Profit Centre : 01"));
}

TEST_F(DslpTest, MoreThan800EntriesGoThroughARunAndAreMergedInOrder) {
  std::vector<posting::GlEntryRecord> entries;
  // 801 entries of one customer, dates falling: the run holds 800 sorted, memory one.
  for (int i = 0; i < 801; ++i) {
    // Numbers 0 to 399 are of March 12 and 400 to 800 of March 10. The last one stays in memory,
    // and the merge must put it after the run's 400 entries of March 10 and before those of March
    // 12.
    entries.push_back(
        Cash("1000000101", i < 400 ? "930312" : "930310", "ACME", std::to_string(1000 + i), 1.00));
  }
  WriteFile("GLBKET15", EntryFile(entries));
  // A blank in place of ToScreen sends the slip to the printer, whose bytes are captured.
  Run(Questions() + KeyList{" "});
  EXPECT_EQ(HandedTo(), "MENU");
  const std::string& bytes = capture_->bytes;
  EXPECT_LT(bytes.find("March 10, 1993"), bytes.find("March 12, 1993"));
  // There are 801 entries of 1.00 each, so a lost or doubled key would change this sum.
  EXPECT_TRUE(Has(bytes, "801.00"));
  EXPECT_TRUE(Has(bytes, "Page   2"));
  EXPECT_FALSE(SortFilesLeft());
}

TEST_F(DslpTest, EscDuringTheMergePrintsTheCancelLineAndNoTotals) {
  // Ten cancel checks come before the merge, one for the period and one for each of the nine
  // entries, so the Esc at poll fourteen arrives when some lines are printed.
  keyboard_->polls = {"", "", "", "", "", "", "", "", "", "", "", "", "", k::kEsc};
  Run(Questions() + ToScreen());
  const std::string slip = ScreenReport();
  EXPECT_TRUE(Has(slip, std::string(51, ' ') + "-Report Printing Cancelled-"));
  EXPECT_FALSE(Has(slip, "Total"));
  EXPECT_FALSE(SortFilesLeft());
}

TEST_F(DslpTest, EscWhileReadingEndsTheSlipWithoutEntries) {
  // The first check is for the period and the second for the first entry, so Esc stops the reading
  // at the second entry. The heading is printed only after a period is read, so the slip stays
  // without one.
  keyboard_->polls = {"", "", k::kEsc};
  Run(Questions() + ToScreen());
  const std::string slip = ScreenReport();
  EXPECT_FALSE(Has(slip, "Cash Deposit Slip"));
  EXPECT_FALSE(Has(slip, "ACME"));
}

TEST_F(DslpTest, OneOfEachAnswersItselfAndUpPassesBackOverThem) {
  // Up from the start date goes back past the bank, division and profit centre to the date.
  Run(KeyList{k::kUp, k::kF10});
  EXPECT_NE(Row(3).find("Print cash deposit slip for bank Account 100000"), std::string::npos);
  EXPECT_NE(Row(5).find("Print report for division '01'."), std::string::npos);
  EXPECT_NE(Row(7).find("Print report for profit center '01'."), std::string::npos);
  EXPECT_EQ(HandedTo(), "MENU");
  // Left before a report, DSLP hands over its own code as return key.
  EXPECT_EQ(HandedBlock().ReturnKey, "DSLP");
}

TEST_F(DslpTest, DivisionPickBoxKeepsTheFrameEdge) {
  // A second division keeps the question from answering itself, so the pick box opens.
  WriteFile("SYSPARAM", lib::fixtures::SysparamBuilder()
                            .CalendarYears(92, 1)
                            .Division("01", "Head Office", 0.07f, 0.0f, "01", "Sales")
                            .Division("02", "Branch", 0.07f, 0.0f, "01", "Sales")
                            .Bytes());
  Run(KeyList{k::kF10});
  EXPECT_EQ(CellAt(21, 79).character, 186);
  EXPECT_EQ(HandedTo(), "MENU");
}

TEST_F(DslpTest, FromThePointOfSaleMenuTheReturnKeyIsKept) {
  // With TLDS the key must come back unchanged, where other runs left with F10 hand over DSLP.
  block_.ReturnKey = "TLDS";
  Run(KeyList{k::kF10});
  EXPECT_EQ(HandedTo(), "MENU");
  EXPECT_EQ(HandedBlock().ReturnKey, "TLDS");
}

TEST_F(DslpTest, StartDateInAYearNotSetUpIsRefused) {
  WriteFile("SYSPARAM", lib::fixtures::SysparamBuilder()
                            .FiscalYearRaw(1, " ", lib::MonthEndPeriods(92, 1))
                            .FiscalYear(2, 93, 1)
                            .FiscalYear(3, 94, 1)
                            .Division("01", "Head Office", 0.07f, 0.0f, "01", "Sales")
                            .Bytes());
  block_.AccountingDate = "920310";
  // Enter accepts the accounting date, which lies in the year without set-up; the blank answers
  // the message and F10 leaves.
  Run(KeyList{kEnter, " ", k::kF10});
  EXPECT_EQ(Bells(), 1);
  EXPECT_EQ(HandedTo(), "MENU");
}

TEST(DslpPure, KeysAndSelection) {
  const posting::GlEntryRecord e = Cash("1000000101", "930310", "ACME", "123", 1);
  // Record number 258 needs both bytes, so a swapped byte order would show.
  EXPECT_EQ(DepositSortKey(SortOrder::kDateThenCustomer, e, 258),
            std::string("930310ACME     123") + "\x02\x01");
  EXPECT_EQ(DepositSortKey(SortOrder::kCustomerThenDate, e, 2).substr(0, 12), "ACME  930310");
  Selection s;
  s.bank_account = "100000";
  s.start_date = s.end_date = "930310";
  s.first_bill_to = "A     ";
  s.last_bill_to = "B     ";
  EXPECT_TRUE(SelectsEntry(s, e));
  s.division = "02";
  EXPECT_FALSE(SelectsEntry(s, e));
  s.division = std::string(kAll);
  // The division is back to all, so only the missing bank can refuse the entry.
  s.bank_account.clear();
  EXPECT_FALSE(SelectsEntry(s, e));
}

}  // namespace
}  // namespace dslp
