// LDRP: the gathering and days-over rules as tables, and whole runs of the program in-process
// over a fixture data directory, with the report compared to golden files and the hand-over
// recorded.
#include "statements/ldrp/ldrp.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "customers/code_tables_fixture.h"
#include "customers/customer_fixture.h"
#include "lib/common.h"
#include "lib/spframe.h"
#include "lib/spprint.h"
#include "lib/spready.h"
#include "lib/sysparam_fixture.h"
#include "platform/console.h"
#include "platform/host_path.h"
#include "platform/keyboard.h"
#include "platform/printer_port.h"
#include "platform/program_start.h"
#include "posting/posting_fixture.h"
#include "report_kit/report_fixture.h"
#include "tests/support/report_harness.h"

namespace ldrp {
namespace {

namespace k = platform::keys;
namespace cf = customers::fixtures;
using posting::LedgerRecord;

// Builds a ledger record for bill-to ACME, with terms row 1, and division 01 unless another is
// given. Across these tests type 1 serves as an invoice, 2 as a payment that names its invoice,
// and 4 and 7 as a credit and a deposit filed under CREDIT. Payments in the chains carry negative
// amounts, so a group's balance is the plain sum of its postings.
LedgerRecord Posting(std::string_view invoice, int16_t type, double amount, std::string_view date,
                     std::string_view reference = "", std::string_view division = "01") {
  LedgerRecord e = posting::fixtures::Entry("ACME  ", "ACME  ", invoice, type, reference, amount);
  e.SetDate(date);
  e.SetDivision(division);
  e.SetTermsNumber(1);
  return e;
}

// Numbers the records from 2, as they would stand in the ledger file, where the fixture's first
// chain also starts at record 2: index 0 becomes 2, index 3 becomes 5.
std::vector<ExaminedPosting> Examined(const std::vector<LedgerRecord>& records) {
  std::vector<ExaminedPosting> out;
  for (size_t i = 0; i < records.size(); ++i) out.push_back({static_cast<int>(i + 2), records[i]});
  return out;
}

// The other selection fields keep their defaults, so a test sets just the ones it is about.
Selection Range(std::string start, std::string end) {
  Selection s;
  s.start = std::move(start);
  s.end = std::move(end);
  return s;
}

// The groups left by the gathering passes: invoice number, balance and last payment.
std::vector<std::string> Groups(const std::vector<LedgerRecord>& records, const Selection& s) {
  // Postings dated after the end are dropped here, before the gathering, so the passes under test
  // don't see them. Dates are yymmdd text, which sorts by date within a century, so a string
  // compare is enough.
  std::vector<ExaminedPosting> postings;
  for (const ExaminedPosting& p : Examined(records)) {
    if (p.entry.Date() <= s.end) postings.push_back(p);
  }
  // The order of the passes matters: gather the postings into groups, drop the groups the range
  // rules out, then narrow by scope. The later passes edit g.groups in place, so each works on
  // what the one before it left.
  Gathered g = GatherLedgerPostings(postings, s, "U");
  KeepLedgerItems(postings, s, g.groups);
  if (s.scope == "D") KeepDepositItems(g.groups);
  if (s.scope == "R") KeepReceivableItems(g.groups);
  std::vector<std::string> out;
  for (const LedgerGroup& group : g.groups) {
    std::ostringstream text;
    // One line per group with the fields parted by bars: "   101|      |0|93.01.10" is invoice
    // 101, no reference, balance 0, last paid on January 10.
    text << group.item.InvoiceNumber() << "|" << group.item.Reference() << "|"
         << group.item.Balance() << "|" << group.item.LastPayment();
    out.push_back(text.str());
  }
  return out;
}

// February ends on the 29th in 1992 and on the 28th in 1993, so the month end has to come from the
// calendar. Start and end of the hand-off replace the defaults separately: a start of 921201 with
// an empty end still ends on 930131.
TEST(LedgerDates, MonthOfTheAccountingDateUnlessTheHandOffGivesDates) {
  EXPECT_EQ(DefaultLedgerDates("930115", {}).start, "930101");
  EXPECT_EQ(DefaultLedgerDates("930115", {}).end, "930131");
  EXPECT_EQ(DefaultLedgerDates("920210", {}).end, "920229");
  EXPECT_EQ(DefaultLedgerDates("930210", {}).end, "930228");
  EXPECT_EQ(DefaultLedgerDates("930410", {}).end, "930430");
  const LedgerDates d = DefaultLedgerDates("930115", {"ACME  ", "921201", ""});
  EXPECT_EQ(d.start, "921201");
  EXPECT_EQ(d.end, "930131");
  EXPECT_EQ(DefaultLedgerDates("930115", {"", "", "930120"}).end, "930120");
}

// Invoice 100 nets to 50 - 50 = 0 and was paid on 921215, before the start, so its group goes.
// Invoice 101 also nets to 0 but was paid within the range, so it stays. Its last payment is
// 93.01.10 although the 930105 cheque comes later in the chain: the latest date counts, not the
// last record. Invoice 103 falls after the end, and its payment alone makes no group.
TEST(LedgerGathering, InvoicesPaidBeforeOrWithinTheRangeAndOpenOnes) {
  const Selection s = Range("930101", "930131");
  const std::vector<LedgerRecord> chain = {
      Posting("100", 1, 50, "921201"),        Posting("100", 2, -50, "921215", "7"),  // paid before
      Posting("101", 1, 80, "921210"),        Posting("101", 2, -80, "930110", "8"),  // paid within
      Posting("101", 2, 0, "930105", "9"),                                      // earlier cheque
      Posting("102", 1, 120, "930120"),       Posting("103", 1, 40, "930210"),  // after the end
      Posting("103", 2, -40, "930125", "10"),  // its payment: not gathered
  };
  EXPECT_EQ(Groups(chain, s),
            (std::vector<std::string>{"   101|      |0|93.01.10", "   102|      |120|  (none)"}));
}

// The division of the invoice decides for the whole group. Invoice 201 of division 01 keeps the
// payment booked under 02, giving 30 - 10 = 20, while invoice 200 of division 02 drops out
// together with its payment under 01.
TEST(LedgerGathering, OtherDivisionsCreditsAndDeposits) {
  Selection s = Range("930101", "930131");
  s.division = "01";
  // An invoice of division 02 goes with its payment; a payment of division 02 joins its invoice.
  EXPECT_EQ(Groups({Posting("200", 1, 10, "930102", "", "02"), Posting("200", 2, -5, "930103", "1"),
                    Posting("201", 1, 30, "930104"), Posting("201", 2, -10, "930105", "2", "02")},
                   s),
            (std::vector<std::string>{"   201|      |20|93.01.05"}));
  // Back to all divisions, so that the cases below depend on dates and scope alone.
  s.division = std::string(kAll);
  // Credits that cancel out, none in the range: every credit group goes.
  const std::vector<LedgerRecord> cancelling = {Posting("CREDIT", 4, -25, "921201", "5"),
                                                Posting("CREDIT", 4, 25, "921202", "6")};
  EXPECT_TRUE(Groups(cancelling, s).empty());
  // Receivables only drops the deposit groups; deposits only keeps nothing else.
  const std::vector<LedgerRecord> mixed = {Posting("300", 1, 70, "930110"),
                                           Posting("CREDIT", 7, -15, "930111", "DP0001")};
  // The same two postings run under both scopes, so the two results show each group landing on one
  // side: invoice 300 under R, deposit DP0001 under D.
  s.scope = "R";
  EXPECT_EQ(Groups(mixed, s), (std::vector<std::string>{"   300|      |70|  (none)"}));
  s.scope = "D";
  EXPECT_EQ(Groups(mixed, s), (std::vector<std::string>{"CREDIT|DP0001|-15|  (none)"}));
}

// Net days count from the posting date: 930101 plus 30 days is 930131, and 930215 is 15 days past
// it. With a due day instead, the posting falls due on that day of the next month, so 930315 under
// the 10th is due on 930410 and 1 day over on 930411. Terms with neither give the plain age, 10
// days from 930101 to 930111.
TEST(LedgerDaysOver, NetDaysDueDayOrTheAge) {
  customers::TermsTable terms({cf::Terms("Net 30", 0, 0, 30, 0), cf::Terms("10th", 0, 0, 0, 10),
                               cf::Terms("Cash", 0, 0, 0, 0), cf::Terms("31st", 0, 0, 0, 31)});
  struct Case {
    int terms;
    std::string date, end;
    int days;
  } cases[] = {
      {1, "930101", "930215", 15}, {2, "930315", "930410", 0},  {2, "930315", "930411", 1},
      {3, "930101", "930111", 10}, {9, "930101", "930111", 10},  // no such row: the age
      {2, "931215", "940111", 1},                                // December to January
      {4, "930115", "930303", 0},  // 31st of February runs on into March 3rd
  };
  for (const Case& c : cases) {
    LedgerRecord p = Posting("1", 1, 10, c.date);
    p.SetTermsNumber(static_cast<int16_t>(c.terms));
    EXPECT_EQ(LedgerDaysOver(p, c.end, terms), c.days) << c.terms << " " << c.date;
  }
  // A payment (type 2) has no days over: the answer is 0 even with two months between the dates.
  EXPECT_EQ(LedgerDaysOver(Posting("1", 2, 10, "930101"), "930301", terms), 0);
}

// The first three records differ by one field at a time, so each check isolates one condition. Y
// takes the posting without the TRNF tag; O takes the tagged one as long as it has no posting
// number.
TEST(LedgerSelection, LedgerOnlyAndUnmatchedPostings) {
  Selection s = Range("930101", "930131");
  LedgerRecord ledger_only = Posting("1", 1, 10, "930105");
  LedgerRecord full = ledger_only;
  full.SetSourceTag("TRNF");
  LedgerRecord matched = full;
  matched.SetPostingNumber(12);
  s.ledger_only = "Y";
  EXPECT_TRUE(SelectLedgerPosting(ledger_only, s));
  EXPECT_FALSE(SelectLedgerPosting(full, s));
  s.ledger_only = "O";
  EXPECT_FALSE(SelectLedgerPosting(ledger_only, s));
  EXPECT_TRUE(SelectLedgerPosting(full, s));
  EXPECT_FALSE(SelectLedgerPosting(matched, s));
  s.ledger_only = "N";
  s.date_limit = "Y";
  // With the date limit on, the posting's own date must lie in the range. 921231 is one day before
  // the start and fails, while the end date itself, 930131, passes.
  EXPECT_FALSE(SelectLedgerPosting(Posting("1", 1, 10, "921231"), s));
  EXPECT_TRUE(SelectLedgerPosting(Posting("1", 1, 10, "930131"), s));
}

// Keys read from a script; the Esc polls between report lines see Esc only at poll number
// cancel_at (0: never).
class ReportKeyboard final : public platform::Keyboard {
 public:
  ReportKeyboard(std::vector<std::string> keys, int cancel_at)
      : keys_(std::move(keys)), cancel_at_(cancel_at) {}
  // The console is flushed first so that an attached recorder gets the screen as it stands when
  // the key is asked for. Running past the script throws instead of waiting, so a program that
  // asks for more keys than expected doesn't hang the test.
  std::string ReadKey() override {
    platform::TheConsole().Flush();
    if (next_ >= keys_.size()) throw platform::KeyScriptExhausted();
    return keys_[next_++];
  }
  // The count goes up before the compare, so the first poll is number 1 and a cancel_at of 0 can't
  // match.
  std::string PollKey() override { return ++polls_ == cancel_at_ ? k::kEsc : ""; }
  std::vector<std::string> keys_;
  // Index of the next unread key; Run also prints it as the number of keys used.
  size_t next_ = 0;
  int cancel_at_ = 0;
  int polls_ = 0;
};

const std::string kEnter = k::kEnter;

// Runs the program in-process over a small set of data files. SetUp prepares the common block and
// writes the fixture; a test may then change block_ or rewrite single files before calling Run.
// Afterwards it looks at the exit status, the program handed over to, the captured printer bytes
// or the screen report.
class LdrpTest : public testing_support::ReportHarness {
 protected:
  // The harness has to be set up first, as block_ and the data directory come from it.
  void SetUp() override {
    ReportHarness::SetUp();
    // The accounting date fixes the default range: 930115 makes the questions offer 930101 to
    // 930131, and the golden files depend on that.
    block_.AccountingDate = "930115";
    block_.PrinterType = 3;
    block_.LinesPerPage = 66;
    // With one division the division question answers itself, which is why Defaults has no key for
    // it. The list is filled from index 1, and an entry begins with its two-character code.
    block_.DivisionCount = 1;
    block_.DivisionList[1] = lib::PadRight("01Head Office", 73);
    WriteFixture();
  }


  // Three bill-tos with chains, a ship-to, CASH, a customer in another territory.
  void WriteFixture() {
    const std::string sysparam = lib::fixtures::SysparamBuilder()
                                     .CalendarYears(92, 1)
                                     .Division("01", "Head Office", 0, 0, "01", "Sales")
                                     .Currency(1.25f)
                                     .Bytes();
    WriteFile("SYSPARAM", sysparam);
    // KESTOVAN's copies of the fiscal years, which the date entry checks.
    block_.FiscalYear1 =
        sysparam.substr(2 * lib::kParameterRecordLength, lib::kParameterRecordLength);
    // The multipliers 2, 3 and 4 count from zero, so the three copies are the third, fourth and
    // fifth records of SYSPARAM.
    block_.FiscalYear2 =
        sysparam.substr(3 * lib::kParameterRecordLength, lib::kParameterRecordLength);
    block_.FiscalYear3 =
        sysparam.substr(4 * lib::kParameterRecordLength, lib::kParameterRecordLength);
    // Row order matters: postings refer to terms by row number, so terms number 1 is Net 30 Days
    // and 2 is 10th Prox.
    WriteFile("ARTERM", cf::TableBuilder(customers::kTermsRecordLength)
                        .Record(cf::Terms("Net 30 Days", 0, 0, 30, 0).Record())
                        .Record(cf::Terms("10th Prox", 0, 0, 0, 10).Record())
                        .Bytes());
    WriteFile("ARTYPE", report_kit::fixtures::StandardTypes());
    WriteFile("ARSALREP", report_kit::fixtures::StandardSalesreps());
    std::vector<LedgerRecord> ledger;
    // Appends one customer's records to the shared ledger, links them and returns the number of
    // the first for the customer's ledger head. Numbers start at 2, so ACME's five records become
    // 2 to 6, BETA's two 7 and 8, and GAMMA's one 9. A next record of 0 ends the chain.
    auto chain = [&](std::vector<LedgerRecord> records) {
      // Taken before the loop, since ledger.size() grows with each record appended.
      const int head = static_cast<int>(ledger.size()) + 2;
      for (size_t i = 0; i < records.size(); ++i) {
        records[i].SetNextRecord(i + 1 < records.size() ? head + static_cast<int>(i) + 1 : 0);
        ledger.push_back(records[i]);
      }
      return head;
    };
    // Posting makes its records ACME's; this puts the given owner in both the customer code and
    // the bill-to code.
    auto owned = [](std::string code, LedgerRecord r) {
      r.SetCustomerCode(code);
      r.SetBillToCode(code);
      return r;
    };
    // Invoice 1001 is open at 500 - 200 = 300 and 1002 at 250.5. Invoice 1003 nets to 0 and was
    // paid on 921130, before the default range, so the gathering rules leave it out.
    const int acme = chain({
        owned("ACME  ", Posting("1001", 1, 500, "921201")),
        owned("ACME  ", Posting("1001", 2, -200, "930105", "501")),
        owned("ACME  ", Posting("1002", 1, 250.5, "930110")),
        owned("ACME  ", Posting("1003", 1, 75, "921115")),
        owned("ACME  ", Posting("1003", 2, -75, "921130", "502")),
    });
    // Gives the reports a posting in another currency and under the second terms row: dated 930112
    // with a due day of 10, it falls due on 930210.
    LedgerRecord foreign = owned("BETA  ", Posting("2001", 1, 100, "930112"));
    foreign.SetCurrency("C");
    foreign.SetTermsNumber(2);
    const int beta =
        chain({foreign, owned("BETA  ", Posting("CREDIT", 7, -40, "930113", "DP0001"))});
    // An unpaid invoice from October, well before the default range; the territory test still
    // expects GAMMA on the report.
    const int gamma = chain({owned("GAMMA ", Posting("3001", 1, 60, "921001"))});
    cf::CustomerFileBuilder file;
    customers::CustomerRecord a = cf::BillTo("ACME  ", "Acme Tools");
    a.SetLedgerHead(static_cast<int16_t>(acme));
    a.SetContact("Ann Acme");
    a.SetTelephone("555-0101");
    a.SetSalesrepCode("JS ");
    customers::CustomerRecord b = cf::BillTo("BETA  ", "Beta Supplies");
    b.SetLedgerHead(static_cast<int16_t>(beta));
    b.SetTermsNumber(2);
    b.SetSalesrepCode("JS ");
    customers::CustomerRecord g = cf::BillTo("GAMMA ", "Gamma Goods");
    g.SetLedgerHead(static_cast<int16_t>(gamma));
    // The territory test relies on this value to pick out GAMMA alone.
    g.SetTerritory("ONT");
    g.SetTypeNumber(2);
    // Add returns the record number that the link and the index entries below need, so the
    // customers are added before either index is written.
    const int ra = file.Add(a);
    const int rs = file.Add(cf::ShipTo("ACME01", "ACME  "));
    const int rb = file.Add(b);
    const int rc = file.Add(cf::BillTo("CASH  ", "Cash Sales"));
    const int rg = file.Add(g);
    // Ties the ship-to to its bill-to, and has to happen before file.Bytes() produces the file
    // contents.
    file.Link(ra, rs);
    WriteFile("ARCUSTS", file.Bytes());
    WriteFile("ARINDEX", cf::CustomerIndexBuilder()
                         .Entry("ACME  ", ra)
                         .Entry("ACME01", rs)
                         .Entry("BETA  ", rb)
                         .Entry("CASH  ", rc)
                         .Bytes());
    // GAMMA was added since the last merge: in the overflow index.
    WriteFile("AROVER", cf::CustomerIndexBuilder().Entry("GAMMA ", rg).Bytes());
    // Written once the three chains are complete. LedgerFile places the first of these records at
    // number 2, matching the head given to ACME.
    WriteFile("ARBKET", posting::fixtures::LedgerFile(ledger));
  }

  // Plays the keys through LdrpMain and returns its exit status. cancel_at is the number of the
  // poll that sees Esc, and form is the form of common block the program is started with.
  int Run(std::vector<std::string> keys, int cancel_at = 0,
          lib::BlockForm form = lib::BlockForm::kLedgerHandOff) {
    auto keyboard = std::make_unique<ReportKeyboard>(std::move(keys), cancel_at);
    // Ownership passes to the platform with the install, so a raw pointer is kept for looking at
    // the keyboard afterwards. It refers to the keyboard of the latest run.
    keyboard_ = keyboard.get();
    platform::InstallKeyboard(std::move(keyboard));
    const int status = RunReport(ProgramSpec(), LdrpMain, form);
    // With LDRP_DUMP set, a run that ended without a hand-over prints the 25 screen rows and how
    // far the key script got, which shows where script and program parted.
    if (status != lib::kExitHandedOver && std::getenv("LDRP_DUMP") != nullptr) {
      for (int row = 1; row <= 25; ++row) std::fprintf(stderr, "%2d|%s\n", row, Row(row).c_str());
      std::fprintf(stderr, "keys used %zu of %zu\n", keyboard_->next_, keyboard_->keys_.size());
    }
    return status;
  }
  lib::CommonBlock Handed() const { return HandedBlock(); }
  // Lists the .NEW files in the data directory; the tests expect none after a finished report or
  // an early exit.
  std::vector<std::string> WorkFiles() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_.path())) {
      if (e.path().extension() == ".NEW") names.push_back(e.path().filename().string());
    }
    return names;
  }

  // Compares with testdata/<name>; LDRP_UPDATE_GOLDEN=1 writes it instead.
  static void ExpectGolden(const std::string& name, const std::string& actual) {
    const std::string path = std::string(LDRP_TESTDATA) + "/" + name;
    // Update mode returns before the comparison, so such a run rewrites the expected output and
    // checks nothing against it.
    if (std::getenv("LDRP_UPDATE_GOLDEN") != nullptr) {
      std::ofstream(path, std::ios::binary) << actual;
      return;
    }
    // Binary mode keeps line ends and control bytes as they are, so the comparison is byte for
    // byte.
    std::ifstream in(path, std::ios::binary);
    // A failed ASSERT returns from this helper alone; the calling test carries on.
    ASSERT_TRUE(in.good()) << path;
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(actual, expected.str()) << name;
  }

  // Every question answered with its default, then "Y", then the printer dialog: keys.
  static std::vector<std::string> Defaults(std::vector<std::string> printer,
                                           std::vector<std::string> first = {kEnter}) {
    // With the default first argument this makes 12 Enters, one for each of questions 1 to 13
    // except 3. A question added to or removed from the program shifts the keys after it, so this
    // list has to follow.
    std::vector<std::string> keys = first;                      // 1
    keys.push_back(kEnter);                                     // 2 (3 has one division)
    keys.insert(keys.end(), {kEnter, kEnter});                  // 4, 5
    keys.insert(keys.end(), {kEnter, kEnter});                  // 6, 7
    keys.insert(keys.end(), {kEnter, kEnter, kEnter, kEnter});  // 8, 9, 10, 11
    keys.insert(keys.end(), {kEnter, kEnter});                  // 12, 13
    keys.push_back("Y");
    keys.insert(keys.end(), printer.begin(), printer.end());
    return keys;
  }

  // Not owned, and null until the first Run.
  ReportKeyboard* keyboard_ = nullptr;

};

TEST_F(LdrpTest, DetailedScreenReportOfEveryBillToGoesToScrv) {
  EXPECT_EQ(Run(Defaults(ToScreen())), lib::kExitHandedOver);
  EXPECT_EQ(HandedTo(), "SCRV");
  ExpectGolden("detailed_all.rep", ScreenReport());
  // LDRP puts its own code in ReturnKey for the program it hands over to.
  EXPECT_EQ(Handed().ReturnKey, "LDRP");
  EXPECT_GT(Handed().PrinterType, 0);
  EXPECT_TRUE(WorkFiles().empty());
}

TEST_F(LdrpTest, SummarizedScreenReport) {
  // S at the first question replaces its default, the detailed report.
  EXPECT_EQ(Run(Defaults(ToScreen(), {"S", kEnter})), lib::kExitHandedOver);
  EXPECT_EQ(HandedTo(), "SCRV");
  ExpectGolden("summarized_all.rep", ScreenReport());
}

TEST_F(LdrpTest, OneCustomerOverADateRangeFromCinqReturnsToCinq) {
  // With a filled Ledger hand-off the questions default to the handed bill-to and dates, so plain
  // Enters print BETA alone for January 12 to 13.
  block_.ReturnKey = "CINQ";
  block_.Ledger = {"BETA  ", "930112", "930113"};
  // Paper this time: back to CINQ, not SCRV.
  EXPECT_EQ(Run(Defaults({" "})), lib::kExitHandedOver);
  EXPECT_EQ(HandedTo(), "CINQ");
  const std::string& printed = capture_->bytes;
  EXPECT_NE(printed.find("January 12, 1993 to January 13, 1993"), std::string::npos);
  EXPECT_NE(printed.find("BETA"), std::string::npos);
  EXPECT_EQ(printed.find("ACME"), std::string::npos);
  EXPECT_EQ(printed.find("GAMMA"), std::string::npos);
  ExpectGolden("cinq_beta.rep", printed);
}

TEST_F(LdrpTest, FromCinqWithAScreenReportGoesToScrv) {
  block_.ReturnKey = "CINQ";
  // The hand-off names the bill-to but leaves both dates empty, so they fall back to the
  // accounting month.
  block_.Ledger = {"ACME  ", "", ""};
  EXPECT_EQ(Run(Defaults(ToScreen())), lib::kExitHandedOver);
  EXPECT_EQ(HandedTo(), "SCRV");
  const std::string report = ScreenReport();
  EXPECT_NE(report.find("ACME"), std::string::npos);
  EXPECT_EQ(report.find("BETA"), std::string::npos);
}

TEST_F(LdrpTest, RangeOfBillTosAndTerritory) {
  // From the first bill-to to BETA: ACME and BETA, not GAMMA (from the overflow index).
  std::vector<std::string> keys = {kEnter, kEnter, kEnter, kEnter, kEnter, "B", "E", "T", "A"};
  keys.insert(keys.end(), {kEnter, kEnter, kEnter, kEnter, kEnter, kEnter, kEnter, "Y"});
  keys.insert(keys.end(), {k::kF9, "o"});
  EXPECT_EQ(Run(keys), lib::kExitHandedOver);
  std::string report = ScreenReport();
  EXPECT_NE(report.find("ACME"), std::string::npos);
  EXPECT_NE(report.find("BETA"), std::string::npos);
  EXPECT_EQ(report.find("GAMMA"), std::string::npos);
  // Territory ONT over every bill-to: GAMMA only.
  keys = {kEnter, kEnter, kEnter, kEnter, kEnter, kEnter, "O", "N", "T"};
  // This time question 7 took its default and ONT was typed at question 8; the first of these six
  // Enters ends that entry, the other five answer 9 to 13.
  keys.insert(keys.end(), {kEnter, kEnter, kEnter, kEnter, kEnter, kEnter, "Y", k::kF9, "o"});
  EXPECT_EQ(Run(keys), lib::kExitHandedOver);
  report = ScreenReport();
  EXPECT_NE(report.find("GAMMA"), std::string::npos);
  EXPECT_EQ(report.find("BETA"), std::string::npos);
  EXPECT_EQ(report.find("ACME"), std::string::npos);
  ExpectGolden("territory.rep", report);
}

TEST_F(LdrpTest, PagesEndAtThePageLengthOnPaper) {
  // Twelve invoices for ACME on paper: a page ends once more than length - 9 lines are on it,
  // filled up to the page length (no form feed), and the heading starts the next one.
  std::vector<LedgerRecord> ledger;
  for (int i = 0; i < 12; ++i) {
    LedgerRecord r = Posting(std::to_string(5000 + i), 1, 10 + i, "930110");
    // Record i stands at number i + 2, so its successor is i + 3; the twelfth (i = 11) ends the
    // chain with 0.
    r.SetNextRecord(i < 11 ? i + 3 : 0);
    ledger.push_back(r);
  }
  WriteFile("ARBKET", posting::fixtures::LedgerFile(ledger));
  cf::CustomerFileBuilder file;
  customers::CustomerRecord a = cf::BillTo("ACME  ", "Acme Tools");
  a.SetLedgerHead(2);
  file.Add(a);
  WriteFile("ARCUSTS", file.Bytes());
  WriteFile("ARINDEX", cf::CustomerIndexBuilder().Entry("ACME  ", 2).Bytes());
  // The empty overflow index replaces the one from SetUp, which would still point to a GAMMA
  // record that the new customer file doesn't have.
  WriteFile("AROVER", cf::CustomerIndexBuilder().Bytes());
  // The limit of length - 9 is 11 for 20 lines and 15 for 24. The four extra lines hold four more
  // invoices, so the first page goes from 3 to 7.
  struct Case {
    int16_t length;
    size_t pages;
    int first_page_lines;  // detail lines on page 1
  } cases[] = {{20, 5, 3}, {24, 3, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    // The counts below take everything captured as one report, so the bytes of the previous length
    // have to go first.
    capture_->bytes.clear();
    block_.LinesPerPage = c.length;
    EXPECT_EQ(Run(Defaults({" "})), lib::kExitHandedOver);
    EXPECT_EQ(HandedTo(), "MENU");
    const std::string& printed = capture_->bytes;
    // The company name appears once in each page heading, so its offsets mark where the pages
    // start.
    std::vector<size_t> headings;
    for (size_t at = printed.find("Kestovan Test Company"); at != std::string::npos;
         at = printed.find("Kestovan Test Company", at + 1)) {
      headings.push_back(at);
    }
    ASSERT_EQ(headings.size(), c.pages);
    // The end of the text serves as a closing mark, so the last page can be measured like the
    // others: five pages give six marks and five spans.
    headings.push_back(printed.size());
    for (size_t p = 0; p + 1 < headings.size(); ++p) {
      int lines = 0;
      // The comparison adds 1 for each newline, so lines ends up as the number of line ends on the
      // page. The last page has to be filled up as well.
      for (size_t i = headings[p]; i < headings[p + 1]; ++i) lines += printed[i] == '\n';
      EXPECT_EQ(lines, c.length) << "page " << p + 1;
    }
    int details = 0;
    // The terms text stands on each invoice line, so counting it up to the second heading counts
    // the invoices on page 1. When no more is found, npos is larger than any offset and ends the
    // loop.
    for (size_t at = printed.find("Net 30 Days"); at < headings[1];
         at = printed.find("Net 30 Days", at + 1)) {
      ++details;
    }
    EXPECT_EQ(details, c.first_page_lines);
    if (c.length == 24) ExpectGolden("two_pages.prn", printed);
  }
}

TEST_F(LdrpTest, EscDuringThePrintingCancelsWithTheCancelLineAndStillTotals) {
  // The fourth poll sees Esc, which falls before GAMMA is printed. The rest of the detail is
  // skipped, but the report is still closed with its total.
  EXPECT_EQ(Run(Defaults(ToScreen()), 4), lib::kExitHandedOver);
  const std::string report = ScreenReport();
  EXPECT_NE(report.find(std::string(51, ' ') + "- Report Printing Cancelled -"), std::string::npos);
  EXPECT_EQ(report.find("GAMMA"), std::string::npos);
  EXPECT_NE(report.find("Total Outstanding Balance:"), std::string::npos);
  EXPECT_EQ(HandedTo(), "SCRV");
}

TEST_F(LdrpTest, LeaveKeyOnTheFirstQuestionGoesToMenuWithoutAReport) {
  EXPECT_EQ(Run({k::kF10}), lib::kExitHandedOver);
  EXPECT_EQ(HandedTo(), "MENU");
  EXPECT_TRUE(capture_->bytes.empty());
  EXPECT_TRUE(WorkFiles().empty());
  // ReturnKey is set on this path too, so it doesn't depend on a report having been printed.
  EXPECT_EQ(Handed().ReturnKey, "LDRP");
}

TEST_F(LdrpTest, AQuestionScreenWithItsDefaultsAndConfirmations) {
  std::vector<platform::ScreenState> pictures;
  // The recorder writes into the local vector, so it is detached after the run, before pictures
  // goes out of scope.
  platform::TheConsole().AttachBackend(
      std::make_unique<testing_support::ScreenRecorder>(&pictures));
  // Two Enters answer questions 1 and 2, the division answers itself, and F10 leaves at question
  // 4, the start date. The third picture therefore shows confirmations above an open question.
  EXPECT_EQ(Run({kEnter, kEnter, k::kF10}), lib::kExitHandedOver);
  platform::TheConsole().DetachBackend();
  ASSERT_GE(pictures.size(), 3u);
  // Row reads from the console, so the recorded picture is first put back as its state.
  platform::TheConsole().SetState(pictures[2]);
  // The 53 characters are one of the frame, three spaces and the 49 of the sentence.
  EXPECT_EQ(Row(3).substr(0, 4 + 49),
            std::string(1, '\xba') + "   Print Detailed Accounts Receivable Ledger Report.");
  EXPECT_NE(Row(4).find("Print receivables and deposits."), std::string::npos);
  EXPECT_NE(Row(6).find("Display report for division '01'."), std::string::npos);
  EXPECT_NE(Row(8).find("Please specify ledger start date?"), std::string::npos);
  EXPECT_NE(Row(19).find("Print only postings made between 93.01.01 and 93.01.31?"),
            std::string::npos);
}

TEST_F(LdrpTest, AnEmptyCustomerFileSaysSoAndLeaves) {
  WriteFile("ARCUSTS", cf::CustomerFileBuilder().Bytes());
  // The one key acknowledges the message; a further question would exhaust the script.
  EXPECT_EQ(Run({" "}), lib::kExitHandedOver);
  EXPECT_EQ(HandedTo(), "MENU");
}

TEST_F(LdrpTest, TooManyTermsHandsOverToTtrpKeepingTheReturnKey) {
  block_.ReturnKey = "MENU";
  cf::TableBuilder terms(customers::kTermsRecordLength);
  // Thirty-four rows are more than the program takes, so it hands over before the questions.
  // ReturnKey stays MENU, where other runs put in LDRP.
  for (int i = 0; i < 34; ++i)
    terms.Record(cf::Terms("T" + std::to_string(i), 0, 0, 30, 0).Record());
  WriteFile("ARTERM", terms.Bytes());
  EXPECT_EQ(Run({" "}), lib::kExitHandedOver);
  EXPECT_EQ(HandedTo(), "TTRP");
  EXPECT_EQ(Handed().ReturnKey, "MENU");
}

TEST_F(LdrpTest, ADamagedChainEndsWithTheErrorReport) {
  // ACME's second record points far past the end of the ledger.
  const std::string ledger = dir_.Read("ARBKET.RND");
  // An offset of two record lengths is record 3, the one after ACME's head at 2.
  LedgerRecord second(lib::RecordView(
      ledger.substr(2 * posting::kLedgerRecordLength, posting::kLedgerRecordLength)));
  second.SetNextRecord(900);
  std::string damaged = ledger;
  damaged.replace(2 * posting::kLedgerRecordLength, posting::kLedgerRecordLength, second.Bytes());
  WriteFile("ARBKET", damaged);
  EXPECT_EQ(Run(Defaults(ToScreen())), lib::kExitFatal);
  bool shown = false;
  // The row of the message isn't taken for granted, so the whole screen is searched.
  for (int row = 1; row <= 25; ++row) {
    shown = shown || Row(row).find("Error code   63 occured at line") != std::string::npos;
  }
  EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace ldrp
