// TRNP run in-process on the headless console with key scripts over a fixture data directory:
// the full posting's bytes, the adjustments and their level limits, the ledger-only posting, the
// entry-line checks, the distribution's balance check, the hand-over to TORV and the crash after
// each write of a full posting.
#include "posting/trnp/trnp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <random>
#include <thread>

#include "customers/code_tables_fixture.h"
#include "customers/customer_fixture.h"
#include "lib/arinvnum_fixture.h"
#include "lib/common.h"
#include "lib/counted_file.h"
#include "lib/data_file.h"
#include "lib/spframe.h"
#include "lib/sysparam_fixture.h"
#include "platform/host_path.h"
#include "platform/keyboard.h"
#include "platform/program_start.h"
#include "posting/data_dir_fixture.h"
#include "posting/journal_crash_fixture.h"
#include "posting/posting_fixture.h"
#include "posting/sales_history.h"
#include "posting/write_hook.h"
#include "tests/support/data_dir_fixture.h"
#include "tests/support/program_run.h"
#include "tests/support/screen_fixture.h"

namespace posting::trnp {
namespace {

namespace k = platform::keys;

// GLSPACCT: record 1 the pair count, records 2..49 the special accounts, 50.. the pairs.
std::string SpecialAccounts(const std::map<int, std::string>& accounts,
                            const std::vector<std::pair<std::string, std::string>>& pairs) {
  std::vector<lib::RecordView> records(static_cast<size_t>(49 + pairs.size()),
                                       lib::RecordView(std::string(17, ' ')));
  records[0].SetInt16(1, static_cast<int16_t>(pairs.size()));
  for (const auto& [record, account] : accounts) {
    records[static_cast<size_t>(record - 1)].SetText(1, 1, "@");
    records[static_cast<size_t>(record - 1)].SetText(2, 6, account);
  }
  for (size_t i = 0; i < pairs.size(); ++i) {
    records[49 + i].SetText(4, 6, pairs[i].first);
    records[49 + i].SetText(10, 6, pairs[i].second);
  }
  std::string bytes;
  for (const auto& r : records) bytes += r.bytes();
  return bytes;
}

constexpr char kReceivable[] = "101000";
constexpr char kTax1[] = "230000";
constexpr char kSales[] = "400000";
constexpr char kCost[] = "500000";
constexpr char kOther[] = "460000";
constexpr char kExchange[] = "480000";
constexpr char kNoSlot[] = "410000";
constexpr char kNoDivision[] = "420000";  // no slot in use

class TrnpTest : public testing_support::ScreenDataDirTest {
 protected:
  void SetUp() override {
    ScreenDataDirTest::SetUp();
    platform::TheConsole().AttachBackend(
        std::make_unique<testing_support::ScreenRecorder>(&pictures_));
    WriteStandardFiles();
  }
  void TearDown() override {
    platform::TheConsole().DetachBackend();
    InstallUpdateWriteHook({});
    ScreenDataDirTest::TearDown();
  }

  void Write(std::string_view name, std::string_view bytes) { dir_.WriteFile(name, bytes); }
  std::string Read(std::string_view name) { return dir_.ReadFile(name); }
  lib::RecordView Record(std::string_view name, int length, int n) {
    const std::string bytes = Read(name);
    return lib::RecordView(
        bytes.substr(static_cast<size_t>((n - 1) * length), static_cast<size_t>(length)));
  }

  // C1 a bill-to with a ship-to S1, F1 a foreign (Canadian-dollar) bill-to; an invoice 500 of
  // 200.00 on C1's chain (S1's), and the usual chart.
  void WriteStandardFiles(std::optional<std::map<int, std::string>> special = std::nullopt) {
    params_ = lib::fixtures::SysparamBuilder()
                  .CalendarYears(24, 1)
                  .Division("01", "Head Office", 0.07f, 0.08f, "01", "Sales")
                  .ClosedBefore("250131")
                  .Bytes();
    Write("SYSPARAM", params_);
    Write("GLSPACCT",
          SpecialAccounts(special.value_or(std::map<int, std::string>{
                              {7, kReceivable}, {9, kTax1}, {13, kOther}, {16, kExchange}}),
                          {{kSales, kCost}}));
    customers::fixtures::TableBuilder terms(customers::kTermsRecordLength);
    terms.Record(customers::fixtures::Terms("Net 30", 0, 0, 30, 0).Bytes());
    Write("ARTERM", terms.Bytes());

    customers::fixtures::CustomerFileBuilder file;
    auto c1 = customers::fixtures::BillTo("C1", "Acme Hardware");
    c1.SetCurrency("U");
    c1.SetSalesrepCode("JD");
    c1.SetLedgerHead(2);
    c1.SetCreditLimit(credit_limit_);
    auto s1 = customers::fixtures::ShipTo("S1", "C1", "Acme Branch");
    s1.SetCurrency("U");
    s1.SetSalesrepCode("SR");
    auto f1 = customers::fixtures::BillTo("F1", "Maple Ltd");
    f1.SetCurrency("C");
    file.Add(c1);  // 2
    file.Add(s1);  // 3
    file.Add(f1);  // 4
    Write("ARCUSTS", file.Bytes());
    Write("ARINDEX",
          customers::fixtures::CustomerIndexBuilder({{"C1", 2}, {"F1", 4}, {"S1", 3}}).Bytes());
    Write("AROVER", customers::fixtures::CustomerIndexBuilder().Bytes());
    LedgerRecord invoice = fixtures::Entry("S1", "C1", "500", kInvoice, "", 200.0);
    Write("ARBKET", fixtures::LedgerFile({invoice}));

    std::vector<fixtures::Account> chart;
    int b = 0;
    for (const char* a :
         {kReceivable, kTax1, kSales, kNoSlot, kNoDivision, kOther, kExchange, kCost}) {
      fixtures::Account account;
      account.number = a;
      if (std::string(a) == kNoDivision) {
        account.slots = {};
      } else if (std::string(a) == kNoSlot) {
        account.slots = {{"02", "01", ++b}};
      } else {
        account.slots = {{"01", "01", ++b}};
      }
      chart.push_back(account);
    }
    // The cost account also has division 02 (budget record 8).
    chart.back().slots.push_back({"02", "01", ++b});
    std::sort(chart.begin(), chart.end(),
              [](const auto& x, const auto& y) { return x.number < y.number; });
    const fixtures::Chart made = fixtures::MakeChart(chart, b);
    Write("GLINDEX", made.index);
    Write("GLACCTS", made.accounts);
    Write("GLBUDGET", made.budget);
    Write("ARINVNUM", lib::fixtures::ArinvnumBuilder().Row("01", "01", 1001).Bytes());
  }

  lib::CommonBlock Block() {
    lib::CommonBlock block = testing_support::StandardBlock();
    block.DataDrive = "K";
    block.CompanyName = "ACME";
    block.ReturnKey = "MENU";
    block.UserLevel = level_;
    block.AccountingDate = "250315";
    block.CurrentPeriod = 15;
    block.CurrentDivision = "01";
    block.CurrentProfitCentre = "01";
    block.AccountDigits = 6;
    block.DefaultExchangeRate = 1.25f;
    block.LockWaitSeconds = 0;
    lib::DataFile sysparam;
    lib::Common() = block;
    lib::OpenParameterFile(sysparam);
    const lib::ParameterFile params = lib::ReadParameterFile(sysparam);
    sysparam.Close();
    lib::LoadFiscalYears(params, block);
    lib::LoadDivisionList(params, block);
    lib::Common() = lib::CommonBlock{};
    return block;
  }

  int Run() {
    testing_support::HandIn in;
    if (real_pauses_) {
      in.pause = [](double seconds) {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
      };
    }
    return runs_.Run(
        "TRNP", [] { TrnpMain(); }, Block(), in, false);
  }
  std::string Target() const { return runs_.Target(); }
  lib::CommonBlock Carried() const { return runs_.Carried().value_or(lib::CommonBlock{}); }

  // Key scripts.
  void Customer(const std::string& code) { Type(code + "\r"); }
  void Field(const std::string& text) { Type(text + "\r"); }
  void Line(const std::string& account, const std::string& amount, const std::string& side = "") {
    Field(account);
    if (!side.empty()) Type(side);
    Field(amount);
  }
  void LeaveGrid() { Keys({k::kF10}); }
  void Leave() { Keys({k::kF10}); }
  // Invoice, next number, no PO, the default date, no comment, the amount.
  void InvoiceLine(const std::string& amount, const std::string& menu = "1",
                   const std::string& number = "") {
    Type(menu);
    Field(number);      // invoice number: "" for the next
    Field("");          // PO
    Keys({k::kEnter});  // date
    Field("");          // comment
    Field(amount);
  }
  // An invoice of 113.00 (sales 100, tax 13) posted for code.
  void ScriptSalesInvoiceOf113(const std::string& code, const std::string& number = "") {
    Customer(code);
    InvoiceLine("113", "1", number);
    Line(kSales, "100");
    Line(kTax1, "13");
    LeaveGrid();
    ConfirmInvoice();
  }
  // An invoice of 100.00 to sales posted for code, then the leave key.
  void ScriptSalesInvoiceOf100(const std::string& code) {
    Customer(code);
    InvoiceLine("100");
    Line(kSales, "100");
    LeaveGrid();
    ConfirmInvoice();
    Leave();
  }
  // The refusal's message passed with a space, the entry left, then the leave key and the run.
  void PassTheRefusalAndRun() {
    Type(" ");
    Keys({k::kF10});
    Leave();
    Run();
  }
  // The receivable side (one slot), the terms (invoice), the confirmation.
  void ConfirmInvoice() {
    Keys({k::kEnter});  // terms
    Type("y");
  }

  // The records of a counted file after its header.
  template <typename T>
  std::vector<T> RecordsOf(std::string_view name, size_t length) {
    const std::string bytes = Read(name);
    std::vector<T> records;
    for (size_t at = length; at + length <= bytes.size(); at += length) {
      records.emplace_back(lib::RecordView(bytes.substr(at, length)));
    }
    return records;
  }
  std::vector<LedgerRecord> Ledger() {
    return RecordsOf<LedgerRecord>("ARBKET", kLedgerRecordLength);
  }
  int Head(int customer_record) {
    return customer::LedgerHead(Record("ARCUSTS", customer::kRecordLength, customer_record));
  }
  double Balance(int customer_record) {
    return customer::Balance(Record("ARCUSTS", customer::kRecordLength, customer_record));
  }
  std::vector<GlEntryRecord> GlEntries(int period) {
    return RecordsOf<GlEntryRecord>(GlEntryFileName(period), kGlEntryRecordLength);
  }
  // Budget record b of the chart (1-based, as MakeChart numbers them): 101000 1, 230000 2,
  // 400000 3, 410000 4, 460000 5, 480000 6, 500000 7.
  AccountPeriodRecord Budget(int b) {
    return AccountPeriodRecord(Record("GLBUDGET", kAccountPeriodRecordLength, b));
  }
  float NextInvoiceNumber() {
    return lib::InvoiceNumberRecord(Record("ARINVNUM", 8, 2)).NextNumber();
  }

  // Prints rows 7 and 23-25 of every picture, for a test being written.
  void Dump() const {
    for (const platform::ScreenState& picture : pictures_) {
      for (int row = 1; row <= platform::kScreenRows; ++row) {
        if (row == 7 || row >= 23) {
          printf("%2d|%s\n", row, testing_support::PictureRowRaw(picture, row).c_str());
        }
      }
      printf("----\n");
    }
  }
  // Whether text stood on some row of the screen before some key.
  bool Seen(const std::string& text) const {
    for (const platform::ScreenState& picture : pictures_) {
      for (int row = 1; row <= platform::kScreenRows; ++row) {
        if (testing_support::PictureRowRaw(picture, row).find(text) != std::string::npos) {
          return true;
        }
      }
    }
    return false;
  }

  std::vector<platform::ScreenState> pictures_;
  testing_support::ProgramRuns runs_;
  std::string params_;
  std::string level_ = "9";
  double credit_limit_ = 0;
  bool real_pauses_ = false;  // the lock waits sleep, for tests with other stations
};

TEST_F(TrnpTest, AnInvoicePostedInFullWritesEveryFile) {
  ScriptSalesInvoiceOf113("C1");
  Leave();
  Run();
  ASSERT_EQ(Target(), "MENU");
  EXPECT_EQ(Carried().ReturnKey, "TRNP");

  // The ledger: the new record after invoice 500 ("  1001" sorts after "   500").
  const std::vector<LedgerRecord> ledger = Ledger();
  ASSERT_EQ(ledger.size(), 2u);
  const LedgerRecord& posted = ledger[1];
  EXPECT_EQ(posted.CustomerCode(), "C1    ");
  EXPECT_EQ(posted.BillToCode(), "C1    ");
  EXPECT_EQ(posted.Division(), "01");
  EXPECT_EQ(posted.TermsNumber(), 1);
  EXPECT_EQ(posted.Currency(), "U");
  EXPECT_EQ(posted.Date(), "250315");
  EXPECT_EQ(posted.TransactionType(), kInvoice);
  EXPECT_EQ(posted.InvoiceNumber(), "  1001");
  EXPECT_EQ(posted.Reference(), "      ");
  EXPECT_EQ(posted.Amount(), 113.0);
  EXPECT_EQ(posted.OriginalAmount(), 100.0);
  EXPECT_EQ(posted.SourceTag(), "TRNF");
  EXPECT_EQ(posted.PostingNumber(), 1.0f);
  EXPECT_EQ(posted.SalesrepCode(), "JD ");
  EXPECT_EQ(posted.NextRecord(), 0);
  EXPECT_EQ(ledger[0].NextRecord(), 3);
  EXPECT_EQ(Head(2), 2);
  EXPECT_EQ(Balance(2), 113.0);
  EXPECT_EQ(NextInvoiceNumber(), 1002.0f);

  // G/L: -100, -13 and the receivable +113, sales journal 1, batch 1.
  const std::vector<GlEntryRecord> gl = GlEntries(15);
  ASSERT_EQ(gl.size(), 3u);
  EXPECT_EQ(gl[0].AccountKey(), "4000000101");
  EXPECT_EQ(gl[0].Amount(), -100.0);
  EXPECT_EQ(gl[1].AccountKey(), "2300000101");
  EXPECT_EQ(gl[1].Amount(), -13.0);
  EXPECT_EQ(gl[2].AccountKey(), "1010000101");
  EXPECT_EQ(gl[2].Amount(), 113.0);
  for (const GlEntryRecord& e : gl) {
    EXPECT_EQ(e.Journal(), "SJ");
    EXPECT_EQ(e.JournalNumber(), 1.0f);
    EXPECT_EQ(e.EntryNumber(), 1.0f);
    EXPECT_EQ(e.Description(), "C1     Invoice   1001.        ");
    EXPECT_EQ(e.Reference(), "C1    C1    ");
    EXPECT_EQ(e.InvoiceNumber(), "  1001");
    EXPECT_EQ(e.TransactionType(), kInvoice);
  }
  EXPECT_EQ(Budget(3).Balance(15), -100.0);
  EXPECT_EQ(Budget(3).Balance(36), -100.0);
  EXPECT_EQ(Budget(3).FirstEntry(15), 2);
  EXPECT_EQ(Budget(1).Balance(15), 113.0);
  EXPECT_EQ(Budget(1).Balance(14), 0.0);

  // Sales history of year 2 (code "25"): bucket 3 + 1; of year 3: bucket 1.
  const SalesHistoryRecord history(Record("ARSALE25", kSalesHistoryRecordLength, 2));
  EXPECT_EQ(history.CustomerCode(), "C1    ");
  EXPECT_EQ(history.Sales(4), 100.0);
  const SalesHistoryRecord next_year(Record("ARSALE26", kSalesHistoryRecordLength, 2));
  EXPECT_EQ(next_year.Sales(1), 100.0);
  EXPECT_EQ(customer::SalesRecord(Record("ARCUSTS", customer::kRecordLength, 2), 2), 2);

  // The profit record.
  const ProfitRecord profit(Record("ARPROF15", kProfitRecordLength, 2));
  EXPECT_EQ(profit.DocumentNumber(), "  1001");
  EXPECT_EQ(profit.InvoiceAmount(), 113.0);
  EXPECT_EQ(profit.Tax1(), 13.0f);
  EXPECT_EQ(profit.OtherCharges(), 0.0);
  EXPECT_EQ(profit.CustomerName(), lib::PadRight("Acme Hardware", 35));
  EXPECT_EQ(Row(23), "");
}

TEST_F(TrnpTest, ACreditNoteAgainstAnInvoiceReducesItWithANewNumber) {
  Customer("C1");
  Type("3");          // credit and reduce receivables
  Field("500");       // the invoice (S1's, on its bill-to's chain)
  Field("");          // credit-note number: next
  Keys({k::kEnter});  // date
  Field("");          // comment
  Field("40");
  Line(kSales, "40");  // a debit: the default side of a credit adjustment
  LeaveGrid();
  Type("y");  // post
  Type("y");  // sales history affected
  Leave();
  Run();
  ASSERT_EQ(Target(), "MENU");
  const std::vector<LedgerRecord> ledger = Ledger();
  ASSERT_EQ(ledger.size(), 2u);
  EXPECT_EQ(ledger[1].TransactionType(), kCreditAdjustment);
  EXPECT_EQ(ledger[1].InvoiceNumber(), "   500");
  EXPECT_EQ(ledger[1].Reference(), "  1001");
  EXPECT_EQ(ledger[1].Amount(), -40.0);
  EXPECT_EQ(ledger[0].NextRecord(), 3);
  EXPECT_EQ(Balance(2), -40.0);
  EXPECT_EQ(NextInvoiceNumber(), 1002.0f);
  const std::vector<GlEntryRecord> gl = GlEntries(15);
  ASSERT_EQ(gl.size(), 2u);
  EXPECT_EQ(gl[0].Amount(), 40.0);
  EXPECT_EQ(gl[1].Amount(), -40.0);
  EXPECT_EQ(gl[1].AccountKey(), "1010000101");
  EXPECT_EQ(gl[0].ChequeNumber(), "  1001");
  EXPECT_EQ(gl[0].Description(), lib::PadRight("C1     Cr adj   1001.", 30));
  const SalesHistoryRecord history(Record("ARSALE25", kSalesHistoryRecordLength, 2));
  EXPECT_EQ(history.Sales(4), -40.0);
  const ProfitRecord profit(Record("ARPROF15", kProfitRecordLength, 2));
  EXPECT_EQ(profit.DocumentNumber(), "   500");
  EXPECT_EQ(profit.InvoiceAmount(), -40.0);
}

TEST_F(TrnpTest, ADebitAdjustmentRaisesAnInvoiceOfTheSameShipTo) {
  Customer("S1");
  Type("2");
  Field("500");
  Keys({k::kEnter});  // date
  Field("");
  Field("25");
  Line(kSales, "25");  // a credit
  LeaveGrid();
  Type("y");
  Type("n");  // no sales history
  Leave();
  Run();
  const std::vector<LedgerRecord> ledger = Ledger();
  ASSERT_EQ(ledger.size(), 2u);
  EXPECT_EQ(ledger[1].TransactionType(), kDebitAdjustment);
  EXPECT_EQ(ledger[1].CustomerCode(), "S1    ");
  EXPECT_EQ(ledger[1].BillToCode(), "C1    ");
  EXPECT_EQ(ledger[1].Amount(), 25.0);
  EXPECT_EQ(ledger[1].SalesrepCode(), "SR ");  // the matched record's is blank: S1's own
  EXPECT_EQ(Balance(3), 25.0);
  EXPECT_EQ(NextInvoiceNumber(), 1001.0f);  // a debit adjustment draws no number
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "ARSALE25.RND"));
  const std::vector<GlEntryRecord> gl = GlEntries(15);
  ASSERT_EQ(gl.size(), 2u);
  EXPECT_EQ(gl[1].Amount(), 25.0);
  EXPECT_EQ(gl[0].Description(), lib::PadRight("S1     Dr adj for inv    500.", 30));
}

TEST_F(TrnpTest, LevelFiveMayNotAdjust) {
  level_ = "5";
  Customer("C1");
  Type("2");
  Type(" ");  // the refusal
  Type("3");
  Type(" ");
  Keys({k::kF10});  // leaves the menu
  Leave();
  Run();
  EXPECT_EQ(Target(), "MENU");
  EXPECT_TRUE(Seen("Password level not allow debit posting."));
  EXPECT_TRUE(Seen("Password level not allow credit posting."));
  EXPECT_FALSE(Seen("A/R ledger only"));
  EXPECT_EQ(Ledger().size(), 1u);
}

TEST_F(TrnpTest, LedgerOnlyInvoiceAtLevelNine) {
  Customer("F1");  // a foreign customer with no ledger: the record becomes the head
  Type("4");       // A/R ledger only
  Type("1");       // invoice
  Field("777");
  Field("PO1");
  Keys({k::kEnter});
  Field("55.5");      // amount to post
  Keys({k::kEnter});  // terms
  Type("y");
  Leave();
  Run();
  ASSERT_EQ(Target(), "MENU");
  const std::vector<LedgerRecord> ledger = Ledger();
  ASSERT_EQ(ledger.size(), 2u);
  EXPECT_EQ(ledger[1].InvoiceNumber(), "   777");
  EXPECT_EQ(ledger[1].Amount(), 55.5);
  EXPECT_EQ(ledger[1].SourceTag(), "TRNS");
  EXPECT_EQ(ledger[1].Currency(), "C");
  EXPECT_EQ(ledger[1].PurchaseOrder(), "PO1    ");
  EXPECT_EQ(ledger[1].Comment(), std::string(30, ' '));
  EXPECT_EQ(Head(4), 3);
  EXPECT_EQ(Balance(4), 55.5);
  EXPECT_EQ(NextInvoiceNumber(), 1001.0f);  // typed: normalised only
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "GLBKET15.RND"));
  EXPECT_TRUE(Seen("Cust Bal      $55.50 Dr"));
}

TEST_F(TrnpTest, LedgerOnlyCreditAdjustmentIsNegative) {
  Customer("C1");
  Type("4");
  Type("3");
  Field("500");
  Field("88");  // credit-note number typed
  Keys({k::kEnter});
  Field("50");
  Type("y");
  Leave();
  Run();
  const std::vector<LedgerRecord> ledger = Ledger();
  ASSERT_EQ(ledger.size(), 2u);
  EXPECT_EQ(ledger[1].Amount(), -50.0);
  EXPECT_EQ(ledger[1].Reference(), "    88");
  EXPECT_EQ(Balance(2), -50.0);
}

TEST_F(TrnpTest, ExistingInvoiceNumberIsRefusedOnTheLine) {
  Customer("C1");
  Type("1");
  Field("500");  // exists on the chain
  PassTheRefusalAndRun();
  EXPECT_TRUE(Seen("Invoice exists."));
  EXPECT_EQ(Ledger().size(), 1u);
}

TEST_F(TrnpTest, CreditLimitIsAWarningOnly) {
  credit_limit_ = 100;
  WriteStandardFiles();
  Customer("C1");
  InvoiceLine("113");  // C1's balance is the 200.00 of S1's invoice
  Type(" ");           // the warning
  Line(kSales, "113");
  LeaveGrid();
  ConfirmInvoice();
  Leave();
  Run();
  EXPECT_TRUE(Seen("Exceeded credit limit of $100."));
  EXPECT_EQ(Ledger().size(), 2u);
}

TEST_F(TrnpTest, ClosedPeriodDatesAreRefused) {
  Customer("C1");
  Type("1");
  Field("");
  Field("");
  Keys({k::kTab});
  Type("250131");  // the closing date itself
  PassTheRefusalAndRun();
  EXPECT_TRUE(Seen("Periods prior to 25.01.31 are closed."));
  EXPECT_EQ(Ledger().size(), 1u);
}

TEST_F(TrnpTest, AnUnbalancedDistributionAsksToCorrectIt) {
  Customer("C1");
  InvoiceLine("100");
  Line(kSales, "90");
  LeaveGrid();
  Type("y");  // correct it
  Keys({k::kDown});
  Line(kTax1, "10");
  LeaveGrid();
  ConfirmInvoice();
  Leave();
  Run();
  EXPECT_TRUE(Seen("Total distribution not equal to invoice total, correct it"));
  EXPECT_TRUE(Seen("Balance not distributed $     10.00"));
  const std::vector<GlEntryRecord> gl = GlEntries(15);
  ASSERT_EQ(gl.size(), 3u);
  EXPECT_EQ(gl[2].Amount(), 100.0);
}

TEST_F(TrnpTest, ADebitLineOnAnInvoiceIsQuestioned) {
  Customer("C1");
  InvoiceLine("100");
  Line(kSales, "100", "d");
  LeaveGrid();
  Type("n");  // abandon
  Leave();
  Run();
  EXPECT_TRUE(Seen("Should be debit to G/L, correct it"));
  EXPECT_EQ(Ledger().size(), 1u);
  EXPECT_EQ(NextInvoiceNumber(), 1001.0f);
}

TEST_F(TrnpTest, TheReceivableAccountIsNotALine) {
  Customer("C1");
  InvoiceLine("100");
  Field(kReceivable);
  PassTheRefusalAndRun();
  EXPECT_TRUE(Seen("Special account."));
}

TEST_F(TrnpTest, AForeignCustomerPostsTheExchangeDifference) {
  ScriptSalesInvoiceOf113("F1");
  Leave();
  Run();
  const std::vector<GlEntryRecord> gl = GlEntries(15);
  ASSERT_EQ(gl.size(), 4u);
  EXPECT_EQ(gl[0].Amount(), -125.0);
  EXPECT_EQ(gl[1].Amount(), -16.25);
  EXPECT_EQ(gl[2].Amount(), 113.0);
  EXPECT_EQ(gl[3].AccountKey(), "4800000101");
  EXPECT_EQ(gl[3].Amount(), 28.25);
  EXPECT_EQ(gl[0].Currency(), "C ");
  EXPECT_EQ(Ledger()[1].Amount(), 113.0);
}

// Reads the installed script and runs an action once, just before handing out key `at`.
class ActingKeyboard final : public platform::Keyboard {
 public:
  ActingKeyboard(std::unique_ptr<platform::Keyboard> keys, int at, std::function<void()> action)
      : keys_(std::move(keys)), at_(at), action_(std::move(action)) {}
  std::string ReadKey() override {
    if (++read_ == at_) action_();
    return keys_->ReadKey();
  }
  std::string PollKey() override { return keys_->PollKey(); }

 private:
  std::unique_ptr<platform::Keyboard> keys_;
  int at_;
  int read_ = 0;
  std::function<void()> action_;
};

TEST_F(TrnpTest, ALineWhoseSlotWentAwayIsReportedOutOfBalance) {
  // The line's slot is taken away by another station between the entry and the posting: the
  // batch skips it, and the ledger, history and profit records are written regardless.
  auto script = std::make_unique<platform::ScriptedKeyboard>();
  std::vector<std::string> keys;
  auto type = [&](const std::string& text) {
    for (char c : text) keys.emplace_back(1, c);
  };
  type("C1\r1\r\r");
  keys.push_back(k::kEnter);  // date
  type("\r113\r");
  type(std::string(kSales) + "\r100\r" + kTax1 + "\r13\r");
  keys.push_back(k::kF10);
  keys.push_back(k::kEnter);  // terms
  const int confirm = static_cast<int>(keys.size()) + 1;
  type("y ");  // post; the out-of-balance notice
  keys.push_back(k::kF10);
  script->Add(keys);
  platform::InstallKeyboard(std::make_unique<ActingKeyboard>(std::move(script), confirm, [&] {
    std::string accounts = Read("GLACCTS");
    // 230000 is GLACCTS record 3: its slot 1 becomes division 03.
    AccountRecord tax(
        lib::RecordView(accounts.substr(2 * kAccountRecordLength, kAccountRecordLength)));
    tax.SetSlot(1, "03", "01", 2);
    accounts.replace(2 * kAccountRecordLength, kAccountRecordLength, tax.Record().bytes());
    Write("GLACCTS", accounts);
  }));
  Run();
  EXPECT_EQ(Target(), "MENU");
  EXPECT_EQ(Ledger().size(), 2u);
  const std::vector<GlEntryRecord> gl = GlEntries(15);
  ASSERT_EQ(gl.size(), 2u);
  EXPECT_EQ(gl[0].AccountKey(), "4000000101");
  EXPECT_EQ(gl[1].AccountKey(), "1010000101");
  EXPECT_TRUE(Seen("G/L posting out of balance by  13."));
  EXPECT_EQ(ProfitRecord(Record("ARPROF15", kProfitRecordLength, 2)).InvoiceAmount(), 113.0);
}

TEST_F(TrnpTest, MissingSpecialAccountsHandOverToTorv) {
  WriteStandardFiles(std::map<int, std::string>{{7, kReceivable}, {13, kOther}});
  Run();
  EXPECT_EQ(Target(), "TORV");
  EXPECT_EQ(Carried().ReturnKey, "MENU");
}

TEST_F(TrnpTest, AForeignCustomerWithoutExchangeAccountHandsOverToTorv) {
  WriteStandardFiles(std::map<int, std::string>{{7, kReceivable}, {9, kTax1}, {13, kOther}});
  Customer("F1");
  Run();
  EXPECT_EQ(Target(), "TORV");
}

TEST_F(TrnpTest, TheLeaveKeyLeavesForTheMenu) {
  Leave();
  Run();
  EXPECT_EQ(Target(), "MENU");
  EXPECT_EQ(Row(24), lib::CentredText("Returning to accounts receivable menu. Please wait ..."));
}

// The ship-to code goes to column 12 and the bill-to code to column 29: each label ends one
// blank before its code.
TEST_F(TrnpTest, EachHeaderLabelStandsOneBlankBeforeItsCode) {
  Leave();
  Run();
  EXPECT_EQ(Row(2).find("Ship to:"), 2u) << Row(2);
  EXPECT_EQ(Row(2).find("Bill to:"), 19u) << Row(2);
}

TEST_F(TrnpTest, EndTypedAsTheCustomerCodeLeavesForTheMenu) {
  Keys({k::kTab});
  Type("END");
  Keys({k::kEnter});
  Run();
  EXPECT_EQ(Target(), "MENU");
}

// Every chain of the data directory walks whole, and every record it reaches is counted.
void ExpectChainsWhole(lib::DataFile& ledger, lib::DataFile& customers, lib::DataFile& entries,
                       lib::DataFile& budget, int k) {
  for (int c = 2; c <= 4; ++c) {
    const int head = customer::LedgerHead(customers.Read(c));
    auto walked = WalkLedgerChain(ledger, head, [](int, const LedgerRecord&) { return true; });
    EXPECT_TRUE(walked.ok()) << "customer " << c << " after write " << k;
  }
  for (int b = 1; b <= static_cast<int>(budget.RecordCount()); ++b) {
    const AccountPeriodRecord balances(budget.Read(b));
    auto chain = ReadGlEntryChain(entries, balances.FirstEntry(15));
    EXPECT_TRUE(chain.ok()) << "budget record " << b << " after write " << k;
  }
}

TEST_F(TrnpTest, ACrashAfterEachWriteOfAFullPostingLeavesEveryChainWhole) {
  int k = 1;
  for (; k < 80; ++k) {
    WriteStandardFiles();
    const int status = fixtures::RunKilledAfterWrite(k, [&] {
      ScriptSalesInvoiceOf113("C1");
      Leave();
      Run();
      return Target() == "MENU";
    });
    ASSERT_NE(status, fixtures::kChildFailed) << "write " << k;
    lib::Common() = Block();
    lib::DataFile ledger, customers, entries, budget;
    OpenLedgerFile(ledger);
    customers::OpenCustomerFile(customers);
    OpenGlEntryFile(entries, 15);
    OpenAccountPeriodFile(budget);
    ExpectChainsWhole(ledger, customers, entries, budget, k);
    const int head = customer::LedgerHead(customers.Read(2));
    auto chain = ReadLedgerChain(ledger, head);
    ASSERT_TRUE(chain.ok());
    // The invoice is either not there yet or whole on the chain.
    EXPECT_TRUE(chain->size() == 1 || chain->size() == 2) << "write " << k;
    if (chain->size() == 2) {
      EXPECT_EQ(chain->back().entry.Amount(), 113.0);
    }
    ledger.Close();
    customers.Close();
    entries.Close();
    budget.Close();
    lib::Common() = lib::CommonBlock{};
    if (status == fixtures::kChildDone) break;
  }
  EXPECT_GT(k, 10);  // the posting's writes were all crashed after
  EXPECT_LT(k, 80);
}

// Keys as single key texts, for the scripts that act at a key's number.
std::vector<std::string> KeyTexts(const std::string& text) {
  std::vector<std::string> keys;
  for (char c : text) keys.emplace_back(1, c);
  return keys;
}

TEST_F(TrnpTest, TheTermsQuestionShowsTheTermsDescription) {
  ScriptSalesInvoiceOf100("C1");
  Run();
  bool shown = false;
  for (const platform::ScreenState& picture : pictures_) {
    const std::string row = testing_support::PictureRowRaw(picture, 24);
    if (row.find("Enter payment terms for this invoice: 1 - ") == 2 &&
        row.substr(48, 12) == "Net 30      ") {
      shown = true;
    }
  }
  EXPECT_TRUE(shown);
}

TEST_F(TrnpTest, AnAccountWithNoSlotInUseIsTakenAndItsLineReportedOutOfBalance) {
  Customer("C1");
  InvoiceLine("113");
  Line(kSales, "100");
  Line(kNoDivision, "13");  // no division or centre to pick: both taken blank
  LeaveGrid();
  ConfirmInvoice();
  Keys({" "});  // the out-of-balance notice
  Leave();
  Run();
  EXPECT_EQ(Target(), "MENU");
  EXPECT_FALSE(Seen("Account has no division set up."));
  EXPECT_TRUE(Seen("G/L posting out of balance by  13."));
  const std::vector<GlEntryRecord> gl = GlEntries(15);
  ASSERT_EQ(gl.size(), 2u);
  EXPECT_EQ(gl[0].AccountKey(), "4000000101");
  EXPECT_EQ(gl[1].AccountKey(), "1010000101");
  EXPECT_EQ(Ledger().size(), 2u);
}

TEST_F(TrnpTest, TheEndKeyGoesToRowCountModTenOfTheLastPage) {
  // Twelve lines: End goes to page 2 at row 12 mod 10 = 2, which is line 11.
  std::vector<std::string> keys = KeyTexts("C1\r1\r\r");
  keys.push_back(k::kEnter);  // date
  for (const std::string& key : KeyTexts("\r12\r")) keys.push_back(key);
  for (int i = 0; i < 12; ++i) {
    for (const std::string& key : KeyTexts(std::string(kSales) + "\r1\r")) keys.push_back(key);
  }
  keys.push_back(k::kHome);
  keys.push_back(k::kEnd);
  const int after_end = static_cast<int>(keys.size()) + 1;
  keys.push_back(k::kF10);  // leave the grid
  keys.push_back(k::kEnter);  // terms
  keys.push_back("n");        // do not post
  keys.push_back(k::kF10);
  auto script = std::make_unique<platform::ScriptedKeyboard>();
  script->Add(keys);
  int row = 0;
  platform::InstallKeyboard(std::make_unique<ActingKeyboard>(
      std::move(script), after_end, [&] { row = platform::TheConsole().CursorRow(); }));
  Run();
  EXPECT_EQ(Target(), "MENU");
  EXPECT_EQ(row, 12);  // page 2, row 2 of the grid (rows 11 to 20)
}

TEST_F(TrnpTest, TheSavingRowShowsEveryLineInTurn) {
  ScriptSalesInvoiceOf113("C1");
  Leave();
  std::vector<std::string> shown;
  InstallUpdateWriteHook([&](const lib::DataFile&, int64_t) {
    std::string account;
    for (int col = 36; col <= 41; ++col) {
      account += static_cast<char>(platform::TheConsole().CellAt(23, col).character);
    }
    if (shown.empty() || shown.back() != account) shown.push_back(account);
  });
  Run();
  EXPECT_NE(std::find(shown.begin(), shown.end(), kSales), shown.end());
  EXPECT_NE(std::find(shown.begin(), shown.end(), kTax1), shown.end());
  EXPECT_NE(std::find(shown.begin(), shown.end(), kReceivable), shown.end());
}

TEST(IsForeignCurrency, TrimmedCountryAgainstTrimmedLetter) {
  EXPECT_FALSE(customer::IsForeignCurrency("U", "U"));
  EXPECT_FALSE(customer::IsForeignCurrency("U ", "U"));
  EXPECT_TRUE(customer::IsForeignCurrency("U", "C"));
  EXPECT_TRUE(customer::IsForeignCurrency("U", " "));  // a blank letter is foreign
  EXPECT_TRUE(customer::IsForeignCurrency("U", ""));
}

TEST_F(TrnpTest, ACustomerWithABlankCurrencyLetterIsForeign) {
  std::string file = Read("ARCUSTS");
  const size_t at = 1 * customer::kRecordLength;  // C1, record 2
  customers::CustomerRecord c1(lib::RecordView(file.substr(at, customer::kRecordLength)));
  c1.SetCurrency(" ");
  file.replace(at, customer::kRecordLength, c1.Record().bytes());
  Write("ARCUSTS", file);
  ScriptSalesInvoiceOf113("C1");
  Leave();
  Run();
  const std::vector<GlEntryRecord> gl = GlEntries(15);
  ASSERT_EQ(gl.size(), 4u);  // at the default rate 1.25, with an exchange line
  EXPECT_EQ(gl[0].Amount(), -125.0);
  EXPECT_EQ(gl[3].AccountKey(), "4800000101");
}

TEST_F(TrnpTest, TheNextKeyOnAPreselectedDivisionMovesOnAtOnce) {
  Customer("C1");
  InvoiceLine("100");
  Field(kCost);  // divisions 01 and 02; 01, the current one, is preselected
  Keys({k::kF4, k::kEnter});
  Field("100");
  LeaveGrid();
  ConfirmInvoice();
  Leave();
  Run();
  const std::vector<GlEntryRecord> gl = GlEntries(15);
  ASSERT_EQ(gl.size(), 2u);
  EXPECT_EQ(gl[0].AccountKey(), "5000000201");
}

TEST_F(TrnpTest, TheStoredNumber999999IsIssuedAndOneStored) {
  Write("ARINVNUM", lib::fixtures::ArinvnumBuilder().Row("01", "01", 999999).Bytes());
  ScriptSalesInvoiceOf100("C1");
  Run();
  EXPECT_FALSE(Seen("Next invoice number is damaged."));
  const std::vector<LedgerRecord> ledger = Ledger();
  ASSERT_EQ(ledger.size(), 2u);
  EXPECT_EQ(ledger[1].InvoiceNumber(), "999999");
  EXPECT_EQ(NextInvoiceNumber(), 1.0f);
}

// Killed after any file step, also beside a station reading the files, the posting is recovered
// to all its files as before or as after; the document number is drawn apart, before the
// posting's locks.
TEST_F(TrnpTest, AKilledFullPostingIsRecoveredToBeforeOrAfterByteForByte) {
  fixtures::SweepAloneAndBesideAReader(
      dir_.path(), [&] { WriteStandardFiles(); },
      [&] {
        ScriptSalesInvoiceOf113("C1");
        Leave();
        Run();
        return Target() == "MENU";
      },
      {"ARINVNUM.RND"});
}

// Eight stations post invoices to one customer at once while station 0 is killed at random
// moments and started again: every posting a station finished is on file exactly once, every
// one that was cut off left no trace, the chain is sorted and reaches every record, the balance
// equals the chain and every G/L batch balances.
TEST_F(TrnpTest, EightStationsPostingWhileOneIsKilledLoseAndDuplicateNothing) {
  real_pauses_ = true;
  constexpr int kStations = 8, kEach = 6, kPerRun = 3;
  auto number_of = [](int station, int run, int i) { return station * 10000 + run * 100 + i; };
  // One station's run: kPerRun (or kEach) invoices of 113.00 with its own typed numbers.
  auto station_run = [&](int station, int run, int count) {
    for (int i = 1; i <= count; ++i) {
      Keys({k::kTab});  // the last customer's code out of the field
      ScriptSalesInvoiceOf113("C1", std::to_string(number_of(station, run, i)));
    }
    Leave();
    Run();
    return Target() == "MENU";
  };
  std::vector<pid_t> stations;
  for (int s = 1; s < kStations; ++s) {
    const pid_t pid = fork();
    if (pid == 0) {
      bool ok = false;
      try {
        ok = station_run(s, 0, kEach);
      } catch (...) {
      }
      _exit(ok ? 0 : 1);
    }
    stations.push_back(pid);
  }
  std::mt19937 random(17);
  int runs = 0, killed = 0;
  std::set<int> finished_numbers;
  constexpr int kMaxRuns = 99;  // station 0's numbers stay below the others'
  // Station 0 goes on until the others are done and it has been killed at least once (on a
  // busy machine the others may finish before a kill lands).
  for (int alive = kStations - 1; alive > 0 || (killed == 0 && runs < kMaxRuns);) {
    int status = 0;
    if (runs < kMaxRuns) {
      ++runs;
      const pid_t victim = fork();
      if (victim == 0) _exit(station_run(0, runs, kPerRun) ? 0 : 1);
      std::this_thread::sleep_for(std::chrono::milliseconds(random() % 400));
      kill(victim, SIGKILL);
      waitpid(victim, &status, 0);
      if (WIFSIGNALED(status)) {
        ++killed;
      } else if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        for (int i = 1; i <= kPerRun; ++i) finished_numbers.insert(number_of(0, runs, i));
      }
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    alive = 0;
    for (pid_t& pid : stations) {
      if (pid == 0) continue;
      if (waitpid(pid, &status, WNOHANG) == pid) {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a station failed";
        pid = 0;
      } else {
        ++alive;
      }
    }
  }
  for (int s = 1; s < kStations; ++s) {
    for (int i = 1; i <= kEach; ++i) finished_numbers.insert(number_of(s, 0, i));
  }
  ASSERT_TRUE(platform::RecoverDeadUpdates(dir_.path().string()).ok());
  std::printf("stations: %d runs of station 0, %d killed, %zu postings finished\n", runs, killed,
              finished_numbers.size());
  EXPECT_GT(killed, 0);

  // The chain: sorted, every ledger record on it, the balance its sum.
  lib::Common().DataDrive = "K";
  lib::DataFile customers, ledger;
  customers.Open(customer::kFileName, customer::kRecordLength);
  OpenLedgerFile(ledger);
  auto chain = ReadLedgerChain(ledger, customer::LedgerHead(customers.Read(2)), true);
  ASSERT_TRUE(chain.ok()) << chain.error().detail;
  EXPECT_EQ(static_cast<int>(chain->size()), lib::ReadRecordCount(ledger).count);
  std::map<std::string, int> on_ledger;
  std::string last;
  double c1_sum = 0;
  for (const ChainEntry& e : *chain) {
    EXPECT_LE(last, e.entry.InvoiceNumber());
    last = e.entry.InvoiceNumber();
    ++on_ledger[e.entry.InvoiceNumber()];
    if (e.entry.CustomerCode() == "C1    ") c1_sum = lib::RoundToPlaces(c1_sum + e.entry.Amount(), 2);
  }
  EXPECT_DOUBLE_EQ(Balance(2), c1_sum);
  // G/L: each batch balances; each posting has its three entries or none.
  std::map<float, double> batches;
  std::map<std::string, int> gl_lines;
  for (const GlEntryRecord& e : GlEntries(15)) {
    batches[e.EntryNumber()] = lib::RoundToPlaces(batches[e.EntryNumber()] + e.Amount(), 2);
    ++gl_lines[e.InvoiceNumber()];
  }
  for (const auto& [batch, sum] : batches) EXPECT_DOUBLE_EQ(sum, 0.0) << "batch " << batch;
  std::map<std::string, int> profits;
  const std::string profit_file = Read("ARPROF15");
  for (size_t at = kProfitRecordLength; at + kProfitRecordLength <= profit_file.size();
       at += kProfitRecordLength) {
    ++profits[ProfitRecord(lib::RecordView(profit_file.substr(at, kProfitRecordLength)))
                  .DocumentNumber()];
  }
  int present = 0;
  for (int run = 0; run <= runs; ++run) {
    for (int s = 0; s < kStations; ++s) {
      for (int i = 1; i <= kEach; ++i) {
        const std::string n = lib::PadLeft(std::to_string(number_of(s, run, i)), 6);
        const bool finished = finished_numbers.contains(number_of(s, run, i));
        const int records = on_ledger.contains(n) ? on_ledger[n] : 0;
        if (finished) {
          EXPECT_EQ(records, 1) << n << " finished but not on file once";
        }
        EXPECT_LE(records, 1) << n;
        EXPECT_EQ(gl_lines.contains(n) ? gl_lines[n] : 0, 3 * records) << n;
        EXPECT_EQ(profits.contains(n) ? profits[n] : 0, records) << n;
        present += records;
      }
    }
  }
  const SalesHistoryRecord history(Record("ARSALE25", kSalesHistoryRecordLength, 2));
  EXPECT_DOUBLE_EQ(history.Sales(4), 100.0 * present);
  EXPECT_DOUBLE_EQ(Balance(2), 113.0 * present);
}

}  // namespace
}  // namespace posting::trnp
