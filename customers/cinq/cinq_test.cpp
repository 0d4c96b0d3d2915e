/*
 * Checks the period, date and quantity helpers directly, then runs the whole customer display
 * program with queued keys against data files built for each test. SetUp fills the common block,
 * attaches a recorder that stores screen pictures, and writes a standard set of files; a test may
 * then alter the block or replace a file. Keys must be queued before Run, because the program
 * reads them while Run is under way. Afterwards the checks search the stored pictures, the target
 * program and the block handed over. Records refer to each other by record number, so the order in
 * which they are written matters.
 */
#include "customers/cinq/cinq.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "customers/code_tables_fixture.h"
#include "customers/customer_fixture.h"
#include "customers/order_files_fixture.h"
#include "lib/common.h"
#include "lib/spframe.h"
#include "lib/sysparam_fixture.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/program_start.h"
#include "posting/posting_fixture.h"
#include "posting/sales_history.h"
#include "tests/support/data_dir_fixture.h"
#include "tests/support/program_run.h"
#include "tests/support/screen_fixture.h"

namespace cinq {
namespace {

namespace cf = customers::fixtures;
namespace pf = posting::fixtures;
namespace k = platform::keys;
using platform::ScreenState;

// ---- the default range ------------------------------------------------------------------

FiscalYears Calendar(int yy, int first_month, bool year3 = true) {
  // The argument yy is the first of three two-digit years: Calendar(23, 1) gives 2023, 2024 and
  // 2025, each beginning in January. With year3 false the third element keeps its default state,
  // as a year that is not set up.
  FiscalYears years;
  for (int y = 1; y <= 3; ++y) {
    if (y == 3 && !year3) continue;
    years[static_cast<size_t>(y - 1)].SetUp(lib::MonthEndPeriods(yy + y - 1, first_month));
  }
  return years;
}

// The calendar runs from January 2023 to December 2025. The cases sit on both sides of a period
// end, because a date equal to the end still belongs to that period while the next day opens a new
// one.
TEST(CinqDates, PeriodOfADateFromTheFiscalCalendar) {
  const FiscalYears years = Calendar(23, 1);
  struct Case {
    std::string date, start, end;
  } cases[] = {
      {"240215", "240201", "240229"},  // leap February
      {"240131", "240101", "240131"},  // a period end: that period
      {"240201", "240201", "240229"},  // the day after a period end
      {"231231", "231201", "231231"},  // year end into the next year's start
      {"230115", "230101", "230131"},  // first period: no end below it
      {"260110", "251201", "251231"},  // after the calendar: its last period
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PeriodStartDate(years, c.date), c.start) << c.date;
    EXPECT_EQ(PeriodEndDate(years, c.date), c.end) << c.date;
  }
  // With no year set up there is no period to find, and the result is an empty string.
  EXPECT_EQ(PeriodStartDate(FiscalYears{}, "240215"), "");
  // The year has two digits, so the day after 991231 wraps to 000101. February 2023 has 28 days,
  // which takes 230228 to 230301, and text that is not a date comes back unchanged.
  EXPECT_EQ(NextDay("991231"), "000101");
  EXPECT_EQ(NextDay("230228"), "230301");
  EXPECT_EQ(NextDay("bad"), "bad");
}

TEST(CinqDates, QuantitiesInTheirShortestForm) {
  // The text is right-aligned in 11 columns: 12.5 takes four characters behind seven blanks. A
  // zero before the decimal point is dropped, so 0.25 becomes .25, and whole numbers carry no
  // point at all.
  EXPECT_EQ(QuantityText(12.5), "       12.5");
  EXPECT_EQ(QuantityText(100), "        100");
  EXPECT_EQ(QuantityText(0.25), "        .25");
  EXPECT_EQ(QuantityText(-2), "         -2");
  EXPECT_EQ(QuantityText(12345.5), "    12345.5");
  // Widened to double, the float 0.1 is about 0.1000000015. The text must still end at .1 and not
  // show the digits that the widening brings in.
  EXPECT_EQ(QuantityText(static_cast<double>(0.1f)), "         .1");
}

// ---- the program on the headless console --------------------------------------------

using testing_support::PictureRow;

// Builds one ledger entry whose bill-to is fixed as ACME, while customer may be a ship-to. The
// argument next is the record number of the following entry in the chain, with 0 at its end.
posting::LedgerRecord Entry(std::string_view customer, std::string_view invoice, int16_t type,
                            std::string_view date, double amount, int next,
                            std::string_view reference = "") {
  posting::LedgerRecord e = pf::Entry(customer, "ACME  ", invoice, type, reference, amount, next);
  e.SetDate(date);
  // The order number is made from the first three characters of the invoice: 101 gives PO101, and
  // CREDIT gives POCRE.
  e.SetPurchaseOrder("PO" + std::string(invoice.substr(0, 3)));
  return e;
}

// Holds the data builders, the program runner and the recorded screens for the tests that run the
// program. Members are rebuilt for each test, so a changed file or chain does not carry over to
// the next one.
class CinqTest : public testing_support::ScreenDataDirTest {
 protected:
  void SetUp() override {
    ScreenDataDirTest::SetUp();
    lib::Common().AccountingDate = "240215";
    // Counted from January 2023, period 14 is February 2024, the month of the accounting date. The
    // two values have to agree with each other and with the calendar written to SYSPARAM.
    lib::Common().CurrentPeriod = 14;
    // With both flags at Y the orders and history displays can be offered. The tests of a broken
    // ledger chain set them to N, so that no option is left and the code prompt follows the
    // notice.
    lib::Common().ModuleFlag[8] = "Y";
    lib::Common().ModuleFlag[13] = "Y";
    // The recorder keeps a pointer to seen_ and adds its pictures there, so it must be attached
    // before the program runs.
    platform::TheConsole().AttachBackend(std::make_unique<testing_support::ScreenRecorder>(&seen_));
    WriteStandardFiles();
  }
  void TearDown() override {
    // Detached before the base class tears down, so that no recorder is left on the shared console
    // with a pointer into a fixture that is about to be destroyed.
    platform::TheConsole().DetachBackend();
    ScreenDataDirTest::TearDown();
  }
  void Write(std::string_view name, const std::string& bytes) { dir_.WriteFile(name, bytes); }

  // Writes a consistent set of files in which customer, ledger, order, history and sales records
  // point at each other. Tests that need other data call Write again for the same name after this
  // has run.
  void WriteStandardFiles() {
    Write("SYSPARAM", lib::fixtures::SysparamBuilder().CalendarYears(23, 1).Bytes());
    Write("ARTERM", cf::TableBuilder(customers::kTermsRecordLength)
                        .Record(cf::Terms("Net 30 Days", 0, 0, 30, 0).Record())
                        .Bytes());
    Write("ARTYPE", cf::TableBuilder(customers::kCustomerTypeRecordLength)
                        .Record(cf::Type("Retail", "1").Record())
                        .Bytes());
    Write("ARSALREP", cf::TableBuilder(customers::kSalesrepRecordLength)
                          .Record(cf::Salesrep("S01", "Sam Seller", "1", "???").Record())
                          .Bytes());
    customers::CustomerRecord acme = cf::BillTo("ACME  ", "Acme Tools");
    acme.SetAddress1("1 Road Runner Way");
    acme.SetPostalCode("90210");
    acme.SetTelephone("555-1234");
    acme.SetTerritory("WST");
    acme.SetContact("Wile E");
    acme.SetSalesrepCode("S01");
    acme.SetCreditLimit(5000);
    acme.SetTaxStatus1("E");
    acme.SetTaxStatus2("I");
    acme.SetTaxRate2(7);
    acme.SetStatementOption("2");
    acme.SetCurrency("U");
    acme.SetDelivery("PPD");
    acme.SetShipVia("Truck");
    acme.SetComment("Good payer");
    // Each of these links names record 2, the first record after the header of its file. A test
    // that replaces ARBKET must therefore start its chain at record 2, or ACME would point at the
    // wrong entry.
    acme.SetLedgerHead(2);
    acme.SetOrderHead(2);
    acme.SetHistoryHead(2);
    acme.SetSalesRecordCurrentYear(2);
    customers::CustomerRecord ship = cf::ShipTo("ACME01", "ACME  ", "Acme Warehouse");
    ship.SetCurrency("C");
    customers::CustomerRecord bare = cf::BillTo("BARE  ", "Bare Bones");
    // The order of adding sets the record numbers: ACME is 2, ACME01 is 3 and BARE is 4. Link and
    // the ARINDEX entries below use these numbers, so inserting a customer means changing them
    // too.
    customers_.Add(acme);
    customers_.Add(ship);
    customers_.Add(bare);
    customers_.Link(2, 3);
    WriteCustomers();
    Write("ARINDEX",
          cf::CustomerIndexBuilder({{"ACME  ", 2}, {"ACME01", 3}, {"BARE  ", 4}}).Bytes());
    Write("AROVER", cf::CustomerIndexBuilder().Bytes());
    // Up to February 29 the balance is 100 - 100 + 250 + 80 - 30 - 20 = 280. The retired 999 and
    // the 40 dated in March must stay out, and both are in the chain so that counting them would
    // change the total.
    Write("ARBKET", pf::LedgerFile({
                        Entry("ACME  ", "100", 1, "231215", 100, 3),   // 2: paid before the range
                        Entry("ACME  ", "100", 2, "231220", -100, 4),  // 3
                        Entry("ACME  ", "101", 1, "240110", 250, 5),   // 4: open at the start
                        Entry("ACME01", "102", 1, "240205", 80, 6),    // 5: the ship-to's
                        Entry("ACME  ", "102", 2, "240210", -30, 7),   // 6: paid by the bill-to
                        Entry("ACME  ", "103", 9, "240205", 999, 8),   // 7: retired
                        Entry("ACME  ", "104", 1, "240305", 40, 9),    // 8: after the range
                        Entry("ACME  ", "CREDIT", 4, "240212", -20, 0, "500"),  // 9
                    }));
    posting::SalesHistoryRecord history;
    history.SetCustomerCode("ACME  ");
    history.SetBillToCode("ACME  ");
    // Buckets 2 and 3 are the ones the February screen uses: month sales 50, year sales 100 + 50 =
    // 150, costs 30 and 60 + 30 = 90. Buckets 1 and 4 hold large figures, so a shift by one bucket
    // would show in the totals.
    history.SetBucket(1, 999, 999);
    history.SetBucket(2, 100, 60);
    history.SetBucket(3, 50, 30);
    history.SetBucket(4, 7777, 7777);
    Write("ARSALE24",
          pf::CountedFile(posting::kSalesHistoryRecordLength, {history.Record().bytes()}));
    // Orders: due in the range (listed), status 3 (never), due after the range (not listed).
    cf::CountedFileBuilder ivtop = cf::OrderFile();
    // The order chain runs through records 2, 3 and 4 and ends with 0. The first number names the
    // order's first line in IVBODY, here record 2.
    customers::OrderHeaderRecord o1 = cf::Order("ACME  ", 2, 3, customers::kSameCustomerCode, 2);
    o1.SetShipDate("240210");
    customers::OrderHeaderRecord o2 = cf::Order("ACME  ", 3, 4, customers::kSameCustomerCode, 3);
    o2.SetShipDate("240212");
    customers::OrderHeaderRecord o3 = cf::Order("ACME  ", 5, 0, customers::kSameCustomerCode, 4);
    o3.SetShipDate("240320");
    ivtop.Record(o1.Record()).Record(o2.Record()).Record(o3.Record());
    Write("IVTOP", ivtop.Bytes());
    cf::CountedFileBuilder ivbody = cf::OrderLineFile();
    // The last argument links to the next line of the same order. Widget is record 2 and points to
    // record 5, so the first order consists of Widget and Sprocket although two other lines lie
    // between them in the file.
    ivbody.Record(cf::OrderLine("ACME  ", "Widget", 3, 30, 5).Record())
        .Record(cf::OrderLine("ACME  ", "Gadget", 1, 10, 0).Record())
        .Record(cf::OrderLine("ACME  ", "Later", 1, 10, 0).Record())
        .Record(cf::OrderLine("ACME  ", "Sprocket", 12345.5f, -99.5, 0).Record());
    Write("IVBODY", ivbody.Bytes());
    cf::CountedFileBuilder inbket = cf::InvoiceHistoryFile();
    customers::InvoiceHistoryRecord sale = cf::History("ACME  ", "IV", 3);
    sale.SetDate("240205");
    // History holds a sale as a negative quantity and a return as a positive one; the display
    // turns the sign round. This sale of 3 at 10 less 15 percent must show as 3 at 8.50.
    sale.SetQuantity(-3);
    sale.SetPrice(10);
    sale.SetDiscountPercent(15);
    sale.SetDescription("Hammer");
    // The final 0 gives this entry type 0. It stands in the middle of the chain, so the display
    // has to skip it and still follow its link to record 4.
    customers::InvoiceHistoryRecord hidden = cf::History("ACME  ", "IV", 4, 0);
    hidden.SetDate("240206");
    hidden.SetDescription("Hidden");
    customers::InvoiceHistoryRecord returned = cf::History("ACME  ", "IV", 0);
    returned.SetDate("240207");
    returned.SetQuantity(2);
    returned.SetPrice(10);
    returned.SetDiscountPercent(0);
    returned.SetDescription("Returned anvil");
    inbket.Record(sale.Record()).Record(hidden.Record()).Record(returned.Record());
    Write("INBKET", inbket.Bytes());
  }
  void WriteCustomers() { Write("ARCUSTS", customers_.Bytes()); }

  // Runs CINQ with the block as it stands and the keys queued.
  int Run() {
    lib::ProgramSpec program_spec;
    program_spec.code = "CINQ";
    // Must be the same form that Handed asks for, since that form decides how the carried block is
    // read.
    program_spec.form = lib::BlockForm::kLedgerHandOff;
    testing_support::HandIn in;
    in.blank_screen = true;
    return runs_.Run(program_spec, CinqMain, lib::Common(), in);
  }
  std::string Target() const { return runs_.Target(); }
  lib::CommonBlock Handed() const { return runs_.ExpectCarried(lib::BlockForm::kLedgerHandOff); }

  // The last picture (screen before a key) on which row holds text.
  const ScreenState* Picture(int row, const std::string& text) const {
    for (auto it = seen_.rbegin(); it != seen_.rend(); ++it) {
      if (PictureRow(*it, row).find(text) != std::string::npos) return &*it;
    }
    return nullptr;
  }
  static std::string Cut(const ScreenState& s, int row, int column, int width) {
    std::string text;
    for (int c = column; c < column + width; ++c) {
      // Rows and columns count from 1 on a screen 80 columns wide, while cells count from 0: row
      // 3, column 53 is cell 2 * 80 + 52 = 212. Blanks are kept, so expected texts must have the
      // full width.
      text += static_cast<char>(s.cells[(row - 1) * 80 + c - 1].character);
    }
    return text;
  }
  // The customer screen as it stood at the option window or the next code prompt.
  const ScreenState* CustomerScreen() const { return Picture(3, "Name     :"); }

  // Enter is needed because codes such as ACME are shorter than the six-character field.
  void Code(const std::string& code) {
    Type(code);
    Keys({k::kEnter});
  }

  cf::CustomerFileBuilder customers_;
  testing_support::ProgramRuns runs_;
  std::vector<ScreenState> seen_;
};

// Below level 6 the two cost rows are left out and the rows beneath move up, which puts the
// balance on row 8 instead of row 10.
TEST_F(CinqTest, BillToScreenAtLevelFiveInUsWordingWithoutCosts) {
  lib::Common().UserLevel = "5";
  Code("ACME");
  Keys({k::kF10});  // the option window: nothing
  Keys({k::kF10});  // the code prompt: leave
  EXPECT_EQ(Run(), lib::kExitHandedOver);
  const ScreenState* s = Picture(3, "Acme Tools");
  ASSERT_NE(s, nullptr);
  // Both codes are shown padded to six characters, and for a bill-to they are the same.
  EXPECT_EQ(PictureRow(*s, 1).substr(0, 40), "  Ship to ACME            Bill to ACME  ");
  EXPECT_NE(PictureRow(*s, 1).find("No of Customer     3"), std::string::npos);
  // The date is the end of the period that holds the accounting date 240215, in a leap year.
  EXPECT_EQ(Cut(*s, 3, 53, 24), "Ending February 29, 2024");
  EXPECT_EQ(Cut(*s, 7, 3, 10), "Zip Code :");
  EXPECT_EQ(Cut(*s, 7, 14, 5), "90210");
  EXPECT_EQ(Cut(*s, 8, 14, 8), "555-1234");
  EXPECT_EQ(Cut(*s, 5, 53, 11) + Cut(*s, 5, 65, 13), "MTD Sales :       $50.00");
  EXPECT_EQ(Cut(*s, 6, 53, 11) + Cut(*s, 6, 65, 13), "YTD Sales :      $150.00");
  // The balance up to the end of the range: entries after it and retired ones not counted.
  EXPECT_EQ(Cut(*s, 8, 53, 11) + Cut(*s, 8, 65, 13), "Balance   :      $280.00");
  // Row 10 is where the balance stands when costs are shown; finding it here as well would mean
  // that both layouts had been drawn.
  EXPECT_EQ(PictureRow(*s, 10).find("Balance"), std::string::npos);
  EXPECT_EQ(Cut(*s, 10, 26, 3), "WST");
  EXPECT_EQ(Cut(*s, 12, 26, 10), "Sam Seller");
  EXPECT_EQ(Cut(*s, 13, 26, 6), "Retail");
  EXPECT_EQ(Cut(*s, 14, 26, 11), "Net 30 Days");
  EXPECT_EQ(Cut(*s, 15, 26, 19), "    $5,000 (U.S. $)");
  EXPECT_EQ(Cut(*s, 16, 3, 22) + Cut(*s, 16, 26, 8), "State Tax Status     :Extra   ");
  EXPECT_EQ(Cut(*s, 17, 3, 22) + Cut(*s, 17, 26, 8), "City Tax Status      :Included");
  EXPECT_EQ(Cut(*s, 17, 40, 7), " 7.00 %");
  EXPECT_EQ(Cut(*s, 18, 26, 23), "With finance charges   ");
  EXPECT_EQ(Cut(*s, 19, 26, 3), "PPD");
  EXPECT_EQ(Target(), "MENU");
  EXPECT_EQ(Handed().ReturnKey, "CINQ");
}

// Costs take rows 6 and 8, between the sales figures, and push the balance to row 10. The country
// code changes only labels here: the amounts are those of the level 5 screen.
TEST_F(CinqTest, LevelSixSeesCostsAndCanadianLabels) {
  lib::Common().UserLevel = "6";
  lib::Common().CountryCode = "C";
  Code("ACME");
  Keys({k::kF10, k::kF10});
  Run();
  const ScreenState* s = Picture(3, "Acme Tools");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(Cut(*s, 5, 53, 25), "MTD Sales :        $50.00");
  EXPECT_EQ(Cut(*s, 6, 53, 25), "    Cost  :        $30.00");
  EXPECT_EQ(Cut(*s, 7, 53, 25), "YTD Sales :       $150.00");
  EXPECT_EQ(Cut(*s, 8, 53, 25), "    Cost  :        $90.00");
  EXPECT_EQ(Cut(*s, 10, 53, 25), "Balance   :       $280.00");
  EXPECT_EQ(Cut(*s, 7, 3, 10), "Postal   :");
  EXPECT_EQ(Cut(*s, 16, 3, 22), "PST Status           :");
  EXPECT_EQ(Cut(*s, 17, 3, 22), "GST Status           :");
}

// The customer shown is ACME01, yet its ledger is reached through ACME, because the entries of
// both hang on the bill-to's chain.
TEST_F(CinqTest, ShipToShowsItsOwnBalanceAndTheBillTosLedgerInBritishWording) {
  lib::Common().CountryCode = "B";
  Code("ACME01");
  Keys({k::kF10, k::kF10});
  Run();
  const ScreenState* s = Picture(3, "Acme Warehouse");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(Cut(*s, 1, 11, 6) + "|" + Cut(*s, 1, 35, 6), "ACME01|ACME  ");
  // Only its own entry up to the end date: 80.00; no sales record: zero figures.
  EXPECT_EQ(Cut(*s, 10, 65, 13), "       $80.00");
  EXPECT_EQ(Cut(*s, 7, 65, 13), "        $0.00");
  EXPECT_EQ(Cut(*s, 15, 26, 19), "No Limit   (Cdn $) ");
  EXPECT_EQ(Cut(*s, 16, 3, 22), "City Tax Status      :");
  EXPECT_EQ(Cut(*s, 17, 3, 22), "VAT Status           :");
  // The ledger option comes from the bill-to's chain.
  bool offered = false;
  // The window's exact row is not part of this test, so each row it may use is searched.
  for (int row = 12; row <= 20; ++row) offered = offered || Picture(row, "Display A/R ledger");
  EXPECT_TRUE(offered);
}

// F3 at the code prompt steps back in code order, from BARE to ACME01, and Enter then accepts the
// code.
TEST_F(CinqTest, ACustomerWithNothingOffersNoOptionsAndTheNextCodeKeyWalks) {
  Code("BARE");    // no ledger, orders or history: the prompt comes back at once
  Keys({k::kF3});  // the code before BARE: ACME01
  Keys({k::kEnter});
  Keys({k::kF10, k::kF10});
  Run();
  // The last screen of BARE is the code prompt: no option window came up for it.
  const ScreenState* bare = Picture(3, "Bare Bones");
  ASSERT_NE(bare, nullptr);
  for (int row = 12; row <= 20; ++row) {
    EXPECT_EQ(PictureRow(*bare, row).find("Do you wish to"), std::string::npos);
  }
  EXPECT_EQ(Cut(*bare, 15, 37, 8), "(U.S. $)");  // a blank currency is U.S. funds
  const ScreenState* warehouse = Picture(3, "Acme Warehouse");
  ASSERT_NE(warehouse, nullptr);
  EXPECT_EQ(Cut(*warehouse, 15, 37, 8), "(Cdn $) ");
  // Keys left in the queue would mean that the program asked fewer questions than the test
  // expects.
  EXPECT_TRUE(KeysUsedUp());
}

// The keys choose the ledger, accept both default dates, answer the closing notice and decline the
// print-out. A document that is still open is listed with its own older entries, which is why a
// January invoice appears in a February range.
TEST_F(CinqTest, LedgerDisplayGroupsDocumentsWithTheirBalancesAndTheGrandTotal) {
  lib::Common().CountryCode = "U";
  Code("ACME");
  Keys({"1", k::kEnter, k::kEnter, " ", "N", k::kF10, k::kF10});
  Run();
  const ScreenState* s = Picture(24, "End of transaction detail display.");
  ASSERT_NE(s, nullptr);
  EXPECT_NE(PictureRow(*s, 3).find("Ck#"), std::string::npos);
  EXPECT_EQ(Cut(*s, 1, 11, 6), "ACME  ");
  EXPECT_EQ(Cut(*s, 1, 35, 15), " Bill to ACME  ");
  EXPECT_EQ(Cut(*s, 1, 75, 3), "  1");
  std::vector<std::string> rows;
  for (int row = 5; row <= 12; ++row) {
    // Each row is cut into date, description, invoice, reference, debit and credit, joined by
    // bars. An amount in the wrong column therefore fails the comparison even if its figure is
    // right.
    rows.push_back(Cut(*s, row, 2, 8) + "|" + Cut(*s, row, 11, 14) + "|" + Cut(*s, row, 29, 6) +
                   "|" + Cut(*s, row, 47, 6) + "|" + Cut(*s, row, 54, 12) + "|" +
                   Cut(*s, row, 67, 12));
  }
  const std::string blank12(12, ' ');
  // Invoice 100 nets to 0 before the range: not listed. 101 carries 250 into the range. 102 has
  // the ship-to's invoice and the bill-to's payment. 103 is retired, 104 lies after the range.
  EXPECT_EQ(rows[0], "24.01.10|Invoice       |   101|      |      250.00|" + blank12);
  EXPECT_EQ(rows[1], "        |              |      |      |      250.00|" + blank12);
  EXPECT_EQ(rows[2], "24.02.05|Invoice       |   102|      |       80.00|" + blank12);
  EXPECT_EQ(rows[3], "24.02.10|Payment       |   102|      |" + blank12 + "|       30.00");
  EXPECT_EQ(rows[4], "        |              |      |      |       50.00|" + blank12);
  EXPECT_EQ(rows[5], "24.02.12|Cr Adjustment |CREDIT|   500|" + blank12 + "|       20.00");
  EXPECT_EQ(rows[6], "        |              |      |      |" + blank12 + "|       20.00");
  EXPECT_EQ(rows[7], "        |              |      |      |" + blank12 + "|" + blank12);
  // The group total row in the highlight colours, the grand total on row 22.
  const int highlight = lib::Common().ColourHighlight1 | (lib::Common().ColourHighlight2 << 4);
  // The attribute holds the foreground colour in its low bits and the background shifted up by
  // four. The cell tested is row 6, column 3, on the total row of invoice 101.
  EXPECT_EQ(s->cells[(6 - 1) * 80 + 2].attribute, highlight);
  // The grand total adds the group balances: 250 + 50 - 20 = 280, the same figure as the balance
  // on the customer screen.
  EXPECT_EQ(Cut(*s, 22, 53, 14), "       280.00 ");
  EXPECT_EQ(Target(), "MENU");
}

// Group 102 opens with the ship-to's invoice and is shown whole, with the bill-to's payment in it:
// 80 - 30 = 50. That differs from the ship-to's balance on the customer screen, which counts only
// its own entries.
TEST_F(CinqTest, ShipToLedgerShowsOnlyTheGroupsThatBeginWithItsEntries) {
  Code("ACME01");
  Keys({"1", k::kEnter, k::kEnter, " ", "N", k::kF10, k::kF10});
  Run();
  const ScreenState* s = Picture(24, "End of transaction detail display.");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(Cut(*s, 5, 29, 6) + Cut(*s, 6, 29, 6) + Cut(*s, 8, 29, 6), "   102   102      ");
  EXPECT_EQ(Cut(*s, 7, 54, 12), "       50.00");
  EXPECT_EQ(Cut(*s, 22, 53, 14), "        50.00 ");
}

TEST_F(CinqTest, SeventeenthRowBringsThePagePromptAndSpaceShowsPageTwo) {
  std::vector<posting::LedgerRecord> chain;
  // Entry i is stored as record i + 1, so its successor is record i + 2, and the tenth ends the
  // chain with 0. Each invoice stays unpaid and so takes two rows, the entry and its total.
  for (int i = 1; i <= 10; ++i) {
    chain.push_back(
        Entry("ACME  ", std::to_string(200 + i), 1, "240203", 10.0 * i, i < 10 ? i + 2 : 0));
  }
  Write("ARBKET", pf::LedgerFile(chain));
  Code("ACME");
  // The refused x is followed by a space for page two, a space for the closing notice and N for
  // the print question.
  Keys({"1", k::kEnter, k::kEnter, "x", " ", " ", "N", k::kF10, k::kF10});
  Run();
  const ScreenState* prompt = Picture(24, "Press <space> for the next page, or <Esc> to exit.");
  ASSERT_NE(prompt, nullptr);
  EXPECT_EQ(Cut(*prompt, 24, 15, 10), "Press <spa");
  // Invoice 201 starts on row 5 and each takes two rows, so 208 stands on row 5 + 7 * 2 = 19 and
  // its total on row 20.
  EXPECT_EQ(Cut(*prompt, 19, 29, 6), "   208");  // 16 rows: eight invoices with their totals
  EXPECT_EQ(Bells(), 1);                         // "x" is refused at the prompt
  const ScreenState* end = Picture(24, "End of transaction detail display.");
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(Cut(*end, 1, 75, 3), "  2");
  EXPECT_EQ(Cut(*end, 5, 29, 6), "   209");
  EXPECT_EQ(Cut(*end, 9, 29, 6), "      ");  // the rest of page 2 cleared
  // The total covers both pages: 10 + 20 + ... + 100 = 550.
  EXPECT_EQ(Cut(*end, 22, 53, 14), "       550.00 ");
}

// After Esc a single F10 leaves the program. Had the print question or the closing notice come up,
// that key would have gone to it and the queue would not match.
TEST_F(CinqTest, LeavingAtThePagePromptEndsTheDisplayWithoutThePrintQuestion) {
  std::vector<posting::LedgerRecord> chain;
  for (int i = 1; i <= 10; ++i) {
    chain.push_back(Entry("ACME  ", std::to_string(200 + i), 1, "240203", 10, i < 10 ? i + 2 : 0));
  }
  Write("ARBKET", pf::LedgerFile(chain));
  Code("ACME");
  Keys({"1", k::kEnter, k::kEnter, k::kEsc, k::kF10});
  Run();
  EXPECT_EQ(Picture(24, "End of transaction detail display."), nullptr);
  EXPECT_EQ(Target(), "MENU");
  EXPECT_TRUE(KeysUsedUp());
}

TEST_F(CinqTest, PrintReportHandsTheBillToAndTheRangeToLdrp) {
  // The suffix is added to both program names, the one started and the one to return to: LDRP2 and
  // CINQ2.
  lib::Common().NameSuffix = "2";
  Code("ACME01");
  // A start date typed over the default, the end kept.
  Keys({"1", k::kTab});
  Type("240115");
  // Six typed digits fill the date field and end it without Enter. The Enter here therefore
  // accepts the end date, the space answers the closing notice and Y asks for the report.
  Keys({k::kEnter, " ", "Y"});
  EXPECT_EQ(Run(), lib::kExitHandedOver);
  EXPECT_EQ(Target(), "LDRP2");
  const lib::CommonBlock handed = Handed();
  EXPECT_EQ(handed.ReturnKey, "CINQ2");
  // The code typed was ACME01, but the report is given the bill-to that owns the ledger.
  EXPECT_EQ(handed.Ledger.BillToCode, "ACME  ");
  EXPECT_EQ(handed.Ledger.StartDate, "240115");
  EXPECT_EQ(handed.Ledger.EndDate, "240229");
  // Read from the console itself, because pictures are taken before a key and no key follows this
  // message.
  EXPECT_EQ(PictureRow(platform::TheConsole().State(), 24),
            lib::CentredText("Going to customer ledger printing program. Please wait ..."));
}

// The start stays at 240201, so an end of 240101 lies before it. After the notice only the end
// date is asked again, and Enter accepts it.
TEST_F(CinqTest, AnEndDateBeforeTheStartIsRefusedAndAskedAgain) {
  Code("ACME");
  Keys({"1", k::kEnter, k::kTab});
  Type("240101");
  Keys({" "});  // the refusal's notice
  Keys({k::kEnter, " ", "N", k::kF10});
  Run();
  ASSERT_NE(Picture(24, "Must be earlier or same as starting date."), nullptr);
  EXPECT_TRUE(KeysUsedUp());
  EXPECT_EQ(Target(), "MENU");
}

// F10 at the start date does not go back at once: the end date is still asked, and the display
// then runs with no rows and a total of 0.00.
TEST_F(CinqTest, LeavingADateQuestionStillAsksTheOtherAndListsNothing) {
  Code("ACME");
  Keys({"1", k::kF10, k::kEnter, " ", "N", k::kF10, k::kF10});
  Run();
  const ScreenState* s = Picture(24, "End of transaction detail display.");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(Cut(*s, 5, 2, 8), "        ");
  EXPECT_EQ(Cut(*s, 22, 53, 14), "         0.00 ");
}

// The orders display ends with the closing notice alone; unlike the ledger it has no print
// question, so no N is queued.
TEST_F(CinqTest, OrdersDueInTheRangeAreListedLineByLine) {
  Code("ACME");
  Keys({"2", k::kEnter, k::kEnter, " ", k::kF10, k::kF10});
  Run();
  const ScreenState* s = Picture(24, "End of transaction detail display.");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(PictureRow(*s, 23).substr(1, 48), "Display all outstanding orders due for shipment ");
  EXPECT_EQ(Cut(*s, 23, 58, 8) + Cut(*s, 23, 71, 8), "24.02.0124.02.29");
  EXPECT_EQ(Cut(*s, 5, 2, 8) + "|" + Cut(*s, 5, 11, 6) + "|" + Cut(*s, 5, 18, 8) + "|" +
                Cut(*s, 5, 54, 11) + "|" + Cut(*s, 5, 66, 13),
            "24.02.10|OACME |Widget  |          3|        30.00");
  // The second line of the order: quantity in full, amount without its sign.
  EXPECT_EQ(Cut(*s, 6, 18, 8) + "|" + Cut(*s, 6, 54, 11) + "|" + Cut(*s, 6, 66, 13),
            "Sprocket|    12345.5|        99.50");
  // Status 3 (Gadget) and the order due after the range (Later) are not listed.
  EXPECT_EQ(Cut(*s, 7, 18, 8), "        ");
}

// Covers the sign, the discount and the skipped entry in one chain; the return after the hidden
// entry shows that the walk goes on past it.
TEST_F(CinqTest, SalesHistoryShowsSalesPositiveAtTheDiscountedPrice) {
  Code("ACME");
  Keys({"3", k::kEnter, k::kEnter, " ", k::kF10, k::kF10});
  Run();
  const ScreenState* s = Picture(24, "End of transaction detail display.");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(Cut(*s, 23, 17, 17), "Display all sales");
  EXPECT_EQ(Cut(*s, 5, 2, 8) + "|" + Cut(*s, 5, 11, 6) + "|" + Cut(*s, 5, 18, 6) + "|" +
                Cut(*s, 5, 54, 11) + "|" + Cut(*s, 5, 66, 13),
            "24.02.05|  1001|Hammer|          3|         8.50");
  // The entry of type 0 is never shown; the return shows a negative quantity.
  EXPECT_EQ(Cut(*s, 6, 18, 14) + "|" + Cut(*s, 6, 54, 11), "Returned anvil|         -2");
  EXPECT_EQ(Cut(*s, 7, 18, 6), "      ");
}

// Without the reset, the dates typed for the ledger would stay in force and the February order
// would fall outside them.
TEST_F(CinqTest, OrdersAndHistoryResetTheRangeToTheAccountingPeriod) {
  Code("ACME");
  // A ledger display over January, then the orders display starts from February again.
  Keys({"1", k::kTab});
  Type("240101");
  Keys({k::kTab});
  Type("240131");
  Keys({" ", "N"});
  Keys({k::kEnter});  // the code prompt keeps ACME
  Keys({"2", k::kEnter, k::kEnter, " ", k::kF10});
  Run();
  // The search runs backwards, so this is the heading of the orders display, not of the earlier
  // ledger.
  const ScreenState* s = Picture(23, "Display all outstanding orders");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(Cut(*s, 23, 58, 8), "24.02.01");
  EXPECT_TRUE(KeysUsedUp());
}

TEST_F(CinqTest, ADamagedLedgerChainIsReportedAndOffersNoLedger) {
  // The chain of ACME links from record 4 to record 60, beyond the file.
  std::vector<posting::LedgerRecord> chain = {Entry("ACME  ", "100", 1, "240201", 10, 3),
                                              Entry("ACME  ", "101", 1, "240201", 10, 60)};
  Write("ARBKET", pf::LedgerFile(chain));
  // With the other two displays off and the ledger unusable, nothing is left to offer, so one F10
  // at the code prompt is enough to leave.
  lib::Common().ModuleFlag[8] = "N";
  lib::Common().ModuleFlag[13] = "N";
  Code("ACME");
  Keys({" "});  // the notice
  Keys({k::kF10});
  EXPECT_EQ(Run(), lib::kExitHandedOver);
  const ScreenState* s = Picture(24, "The ledger chain is damaged");
  ASSERT_NE(s, nullptr);
  // The notice may run over two rows, so both are joined before the record number is looked for.
  EXPECT_NE((PictureRow(*s, 24) + PictureRow(*s, 25)).find("record 60"), std::string::npos);
  EXPECT_LE(PictureRow(*s, 24).size(), 79u) << PictureRow(*s, 24);
  for (int row = 12; row <= 20; ++row) EXPECT_EQ(Picture(row, "Display A/R ledger"), nullptr);
  EXPECT_EQ(Target(), "MENU");
  EXPECT_TRUE(KeysUsedUp());
}

// Record 2 links to 3 and 3 back to 2. Each link is valid on its own, so a range check on record
// numbers would not notice it; the walk must detect the repetition to end at all.
TEST_F(CinqTest, ALedgerChainInACircleIsReportedNotWalkedForEver) {
  std::vector<posting::LedgerRecord> chain = {Entry("ACME  ", "100", 1, "240201", 10, 3),
                                              Entry("ACME  ", "101", 1, "240201", 10, 2)};
  Write("ARBKET", pf::LedgerFile(chain));
  lib::Common().ModuleFlag[8] = "N";
  lib::Common().ModuleFlag[13] = "N";
  Code("ACME");
  Keys({" ", k::kF10});
  EXPECT_EQ(Run(), lib::kExitHandedOver);
  ASSERT_NE(Picture(24, "The ledger chain is damaged"), nullptr);
}

// The refusal comes before any customer is asked for, and the run ends without a carried block.
TEST_F(CinqTest, ALevelOneUserIsRefusedAndTheSuiteRestarts) {
  lib::Common().UserLevel = "1";
  Keys({" "});
  Run();
  ASSERT_NE(runs_.Last(), nullptr);
  EXPECT_FALSE(runs_.Last()->carried);
  ASSERT_NE(Picture(12, "User is not authorized to use this routine."), nullptr);
}

// The table is written with a header but no records. ReturnKey must stay MENU here, where the
// other hand-overs put CINQ into it.
TEST_F(CinqTest, AnEmptyTableHandsOverToTtrpKeepingTheReturnKey) {
  lib::Common().ReturnKey = "MENU";
  Write("ARSALREP", cf::TableBuilder(customers::kSalesrepRecordLength).Bytes());
  Keys({" "});
  Run();
  EXPECT_EQ(Target(), "TTRP");
  EXPECT_EQ(Handed().ReturnKey, "MENU");
  ASSERT_NE(Picture(24, "Sales representatives are not set up."), nullptr);
}

TEST_F(CinqTest, AnEmptyCustomerFileIsReportedAndCinqReturnsToTheMenu) {
  Write("ARCUSTS", "");
  Keys({" "});
  Run();
  ASSERT_NE(Picture(24, "The customer file is empty."), nullptr);
  EXPECT_EQ(Target(), "MENU");
}

// ARCUSTS still holds the customers from SetUp, and that is what separates this case from an empty
// system. The notice takes rows 23 and 24.
TEST_F(CinqTest, ALostIndexWithCustomersOnFileIsReportedNotAnEmptyFile) {
  Write("ARINDEX", "");
  Write("AROVER", "");
  Keys({" "});
  Run();
  ASSERT_NE(Picture(23, "ARINDEX is damaged: it is empty but customers are on file."), nullptr);
  ASSERT_NE(Picture(24, "Run housekeeping's Remove deleted customer records."), nullptr);
  EXPECT_EQ(Target(), "MENU");
}

TEST_F(CinqTest, ADamagedChainShowsItsBalanceAsDamagedNotZero) {
  // The first amount of ACME's chain is not a number.
  std::string ledger = dir_.ReadFile("ARBKET");
  // Record 1 is the header, so record 2 starts one record length into the file. The replacement
  // has the same length and leaves the other records in place.
  lib::RecordView r(ledger.substr(posting::kLedgerRecordLength, posting::kLedgerRecordLength));
  // Adding a NaN makes the whole sum NaN, so the amount has to be tested before it is added to a
  // balance.
  r.SetDouble(posting::LedgerRecord::kAmountPos, std::numeric_limits<double>::quiet_NaN());
  ledger.replace(posting::kLedgerRecordLength, posting::kLedgerRecordLength, r.bytes());
  Write("ARBKET", ledger);
  Code("ACME");
  // Orders and history can still be offered, so one F10 closes the option window and another
  // leaves the code prompt.
  Keys({" ", k::kF10, k::kF10});
  Run();
  ASSERT_NE(Picture(24, "The ledger chain is damaged (ARBKET: bad amount in record 2)."), nullptr);
  const ScreenState* s = CustomerScreen();
  ASSERT_NE(s, nullptr);
  // The balance stands on row 8 or row 10 depending on whether costs are shown, so both places are
  // searched.
  EXPECT_NE((Cut(*s, 8, 53, 27) + Cut(*s, 10, 53, 27)).find("DAMAGED"), std::string::npos);
}

// The date 250115 lies in the third year of the block's calendar, while SYSPARAM has only 2023 and
// 2024. It is refused all the same, so what counts is the file and not the block.
TEST_F(CinqTest, ADateOfAFiscalYearThatIsNotSetUpIsRefused) {
  // The block's calendar has the next year, SYSPARAM does not.
  lib::ParameterFile with_next;
  with_next.empty = false;
  with_next.years = Calendar(23, 1);
  lib::LoadFiscalYears(with_next, lib::Common());
  Write("SYSPARAM",
        lib::fixtures::SysparamBuilder().FiscalYear(1, 23, 1).FiscalYear(2, 24, 1).Bytes());
  Code("ACME");
  Keys({"1", k::kTab});
  Type("250115");
  // After the notice the start date is asked again; two Enters accept the default range and the
  // display goes on as usual.
  Keys({" ", k::kEnter, k::kEnter, " ", "N", k::kF10});
  Run();
  ASSERT_NE(Picture(24, "Next fiscal year has not been set up."), nullptr);
  EXPECT_TRUE(KeysUsedUp());
}

}  // namespace
}  // namespace cinq
