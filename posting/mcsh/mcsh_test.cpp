// MCSH run in-process on the headless console with key scripts over small data directories and
// the two work files as CRCP leaves them.
#include "posting/mcsh/mcsh.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <map>

#include "customers/customer_fixture.h"
#include "lib/common.h"
#include "lib/counted_file.h"
#include "lib/spframe.h"
#include "lib/sysparam_fixture.h"
#include "platform/host_path.h"
#include "platform/program_start.h"
#include "posting/data_dir_fixture.h"
#include "posting/journal_crash_fixture.h"
#include "posting/posting_fixture.h"
#include "posting/prompt_action_fixture.h"
#include "posting/readback_fixture.h"
#include "posting/receipt_program_fixture.h"
#include "posting/sales_history.h"
#include "tests/support/data_dir_fixture.h"
#include "tests/support/program_run.h"
#include "tests/support/screen_fixture.h"

namespace mcsh {
namespace {

namespace k = platform::keys;
using posting::LedgerRecord;

// The chart: banks, receivable, first tax, second tax, sales, exchange, cost, a heading.
const std::vector<std::string> kAccounts = {"100000", "110000", "120000", "250000", "260000",
                                            "400000", "430000", "500000", "900000"};
const std::string kStamp = "07";

class McshTest : public posting::fixtures::ReceiptProgramTest {
 protected:
  void SetUp() override {
    ReceiptProgramTest::SetUp();
    block_.AccountDigits = 6;
    block_.WorkFileStamp = kStamp;
    WriteData();
    HandOffFromCrcp("ACME  ", "Acme Tools", 3, "P", 50);
  }

  // ACME (record 3) owns invoice 1205 (record 2). CASH is record 2 of ARCUSTS.
  // bank_slot: the bank's one slot as division + centre; four_digit adds account "4000".
  void WriteData(bool second_tax = false, const std::string& bank_slot = "0101",
                 bool four_digit = false) {
    Write("SYSPARAM", lib::fixtures::SysparamBuilder().CalendarYears(94, 1).Bytes());
    customers::fixtures::CustomerFileBuilder file;
    file.Add(customers::fixtures::BillTo("CASH  ", "Cash customer"));
    customers::CustomerRecord acme = customers::fixtures::BillTo("ACME  ", "Acme Tools");
    acme.SetCurrency("U");
    acme.SetSalesrepCode("JB ");
    const int a = file.Add(acme);
    LedgerRecord i1205 =
        posting::fixtures::Entry("ACME", "ACME", "1205", posting::kInvoice, "", 80, 0);
    Write("ARBKET", posting::fixtures::LedgerFile({i1205}));
    file.At(a).Record().SetInt16(customers::CustomerRecord::kLedgerHeadPos, 2);
    file.At(a).SetBalance(80);
    Write("ARCUSTS", file.Bytes());

    std::vector<std::string> numbers = kAccounts;
    if (four_digit) numbers.insert(numbers.begin() + 5, "4000");  // "4000  " sorts before 400000
    std::vector<posting::fixtures::Account> accounts;
    for (size_t i = 0; i < numbers.size(); ++i) {
      const std::string slot = numbers[i] == "100000" ? bank_slot : "0101";
      accounts.push_back(
          {numbers[i], " ", {{slot.substr(0, 2), slot.substr(2, 2), static_cast<int>(i) + 1}}});
    }
    const int n = static_cast<int>(numbers.size());
    posting::fixtures::Chart chart = posting::fixtures::MakeChart(accounts, n);
    // 900000, the last, is a heading account.
    chart.accounts[static_cast<size_t>(posting::kAccountRecordLength * n + 36)] = 'H';
    Write("GLINDEX", chart.index);
    Write("GLACCTS", chart.accounts);
    Write("GLBUDGET", chart.budget);
    std::string special(17 * 50, ' ');
    auto set = [&](int record, const std::string& account) {
      special.replace(static_cast<size_t>(17 * (record - 1)), 7, "@" + account);
    };
    special.replace(0, 2, std::string("\1\0", 2));  // one reserved pair
    set(3, "100000");
    set(7, "120000");
    set(9, "250000");
    if (second_tax) set(10, "260000");
    set(16, "430000");
    special.replace(17 * 49 + 3, 12, "400000500000");
    Write("GLSPACCT", special);
  }

  // The receipt as CRCP hands it over, with the work files it leaves: CRCPIV with the open
  // item of ACME and an empty CRCPGL.
  void HandOffFromCrcp(const std::string& code, const std::string& name, int record,
                       const std::string& type, double amount) {
    lib::ReceiptHandOff& r = block_.Receipt;
    r.CustomerCode = code;
    r.CustomerName = lib::PadRight(name, 30);
    r.CustomerRecord = static_cast<int16_t>(record);
    r.ExchangeRate = 1.0f;
    r.Currency = "U";
    r.TermsTable[1] = lib::PadRight("Net 30", 22);
    r.BankCount = 1;
    r.BankList[1] = "100000 Account 100000";
    r.ReceivableAccount = "120000";
    r.DiscountAccount = "410000";
    r.FinanceChargeAccount = "420000";
    r.ExchangeAccount = "430000";
    r.TransactionType = type;
    r.ApplyMethod = "M";
    r.ChequeNumber = "    31";
    r.Period = 13;
    r.PeriodSuffix = "13";
    r.Date = "950115";
    r.PeriodInYear = 1;
    r.YearSuffix = "95";
    r.NextYearSuffix = "96";
    r.YearField = 31;
    r.CashAmount = amount;
    posting::OpenItemLine item;
    item.SetInvoiceNumber("  1205");
    item.SetItemDate("95.01.05");
    item.SetOpenBalance(80);
    dir_.Write("CRCPIV" + kStamp + ".NEW",
               item.Record().bytes() + item.Record().bytes() + item.Record().bytes());
    dir_.Write("CRCPGL" + kStamp + ".NEW", "");
  }

  int RunMcsh() { return RunReceiptProgram("MCSH", McshMain); }

  // Invoice number, then the comment's default.
  void Invoice(const std::string& number) {
    Type(number);
    Keys({k::kEnter, k::kEnter});
  }
  // One distribution line (the one slot of every account is taken without a question).
  void DistLine(const std::string& account, const std::string& amount,
                const std::string& side = "") {
    Type(account);
    Keys({k::kEnter});
    if (!side.empty()) Keys({side});
    Type(amount);
    Keys({k::kEnter});
  }
  // Finish the distribution and confirm the posting.
  void FinishAndPost() { Keys({k::kF10, "Y"}); }
  // Invoice 1206 of 50.00 to sales, posted: whether MCSH handed back to CRCP.
  bool PostInvoice1206() {
    Invoice("1206");
    DistLine("400000", "50");
    FinishAndPost();
    RunMcsh();
    return Target() == "CRCP";
  }

  std::vector<LedgerRecord> Chain(int customer_record = 3) {
    return posting::fixtures::ReadCustomerChain(customer_record);
  }
  int LedgerCount() { return posting::fixtures::ReadLedgerCount(); }
  double Balance(int customer_record = 3) {
    return posting::fixtures::ReadCustomerBalance(customer_record);
  }
  static std::map<std::string, double> ByAccount(const std::vector<GlEntry>& gl) {
    std::map<std::string, double> m;
    for (const auto& e : gl)
      m[e.key.substr(0, 6)] = lib::RoundToPlaces(m[e.key.substr(0, 6)] + e.amount, 2);
    return m;
  }
  std::vector<posting::ProfitRecord> Profits(int period = 13) {
    lib::DataFile profit;
    posting::OpenProfitFile(profit, period);
    std::vector<posting::ProfitRecord> out;
    const int n = lib::ReadRecordCount(profit).count;
    for (int i = 1; i <= n; ++i) out.emplace_back(profit.Read(i + 1));
    return out;
  }
};

TEST_F(McshTest, CashSaleWithTaxPostsBankSalesAndTaxAndAProfitRecord) {
  HandOffFromCrcp("CASH  ", "Walk-in buyer", 2, "P", 107);
  Invoice("");  // the cash customer may leave the number blank
  DistLine("400000", "100");
  DistLine("250000", "7");
  FinishAndPost();
  EXPECT_EQ(RunMcsh(), lib::kExitHandedOver);
  EXPECT_EQ(Target(), "CRCP");

  const auto gl = ReadGl();
  ASSERT_EQ(gl.size(), 3u);
  EXPECT_EQ(gl[0].key, "1000000101");
  EXPECT_DOUBLE_EQ(gl[0].amount, 107.0);
  EXPECT_EQ(gl[0].description, lib::PadRight("Walk-in buyer", 30));
  EXPECT_EQ(gl[1].key, "4000000101");
  EXPECT_DOUBLE_EQ(gl[1].amount, -100.0);
  EXPECT_EQ(gl[1].description, lib::PadRight("CASH   inv # ", 30));  // the comment's default
  EXPECT_DOUBLE_EQ(gl[2].amount, -7.0);
  for (const auto& e : gl) {
    EXPECT_EQ(e.journal, "CJ");
    EXPECT_EQ(e.type, 2);
  }
  const auto profits = Profits();
  ASSERT_EQ(profits.size(), 1u);
  EXPECT_DOUBLE_EQ(profits[0].InvoiceAmount(), 107.0);
  EXPECT_FLOAT_EQ(profits[0].Tax1(), 7.0f);
  EXPECT_DOUBLE_EQ(profits[0].OtherCharges(), 0.0);  // 107 - 100 (pair sales) - 7
  EXPECT_EQ(profits[0].CustomerName().substr(0, 13), "Walk-in buyer");
  EXPECT_EQ(LedgerCount(), 1);  // no ledger record for the cash customer
  EXPECT_TRUE(WorkFiles().empty());
}

TEST_F(McshTest, BillToPaymentCreatesPaidInvoiceAndSalesHistory) {
  Invoice("1206");
  DistLine("400000", "50");
  FinishAndPost();
  RunMcsh();
  EXPECT_EQ(Target(), "CRCP");
  const auto chain = Chain();
  ASSERT_EQ(chain.size(), 3u);
  EXPECT_EQ(chain[0].InvoiceNumber(), "  1205");
  const LedgerRecord& inv = chain[1];
  const LedgerRecord& pay = chain[2];
  EXPECT_EQ(inv.InvoiceNumber(), "  1206");
  EXPECT_EQ(inv.TransactionType(), posting::kInvoice);
  EXPECT_DOUBLE_EQ(inv.Amount(), 50.0);
  EXPECT_EQ(inv.PostingNumber(), 0.0f);  // only the payment takes the batch number
  EXPECT_EQ(inv.SourceTag(), "MCSF");
  EXPECT_EQ(pay.TransactionType(), posting::kPayment);
  EXPECT_DOUBLE_EQ(pay.Amount(), -50.0);
  EXPECT_EQ(pay.PostingNumber(), 1.0f);
  EXPECT_EQ(pay.Reference(), "    31");
  EXPECT_EQ(pay.SalesrepCode(), "JB ");
  EXPECT_EQ(pay.Comment(), lib::PadRight("ACME   inv # 1206", 30));
  EXPECT_DOUBLE_EQ(pay.OriginalAmount(), 50.0);
  EXPECT_DOUBLE_EQ(Balance(), 80.0);  // MCSH leaves the balance alone: the invoice is paid

  const auto gl = ReadGl();
  const auto by = ByAccount(gl);
  EXPECT_DOUBLE_EQ(by.at("100000"), 50.0);
  EXPECT_DOUBLE_EQ(by.at("400000"), -50.0);
  EXPECT_EQ(gl[0].invoice, "  1206");
  EXPECT_DOUBLE_EQ(Sum(gl), 0.0);

  // The sales account is a reserved pair's first account: the year's history has 50.00.
  lib::DataFile customers;
  customers.Open("ARCUSTS", 350);
  const int sales_record = posting::customer::SalesRecord(customers.Read(3), 2);
  ASSERT_GT(sales_record, 0);
  const lib::ParameterFile params = lib::LoadParameterFile();
  lib::DataFile history;
  ASSERT_TRUE(posting::OpenSalesHistory(history, params.years, 2));
  EXPECT_DOUBLE_EQ(posting::SalesHistoryRecord(history.Read(sales_record)).Sales(2), 50.0);
  EXPECT_EQ(Profits().size(), 1u);
  EXPECT_TRUE(WorkFiles().empty());
}

TEST_F(McshTest, NsfChequeWritesZeroInvoiceAndNsfRecordAndReceivableAgainstBank) {
  HandOffFromCrcp("ACME  ", "Acme Tools", 3, "N", 50);
  Invoice("1206");
  DistLine("400000", "50");  // the default side of an NSF line is debit
  FinishAndPost();
  RunMcsh();
  const auto chain = Chain();
  ASSERT_EQ(chain.size(), 3u);
  EXPECT_DOUBLE_EQ(chain[1].Amount(), 0.0);
  EXPECT_EQ(chain[2].TransactionType(), posting::kNsfCheque);
  EXPECT_DOUBLE_EQ(chain[2].Amount(), 50.0);
  const auto gl = ReadGl();
  ASSERT_EQ(gl.size(), 2u);
  EXPECT_EQ(gl[0].key.substr(0, 6), "100000");
  EXPECT_DOUBLE_EQ(gl[0].amount, -50.0);
  EXPECT_EQ(gl[1].key.substr(0, 6), "120000");
  EXPECT_DOUBLE_EQ(gl[1].amount, 50.0);
  for (const auto& e : gl) EXPECT_EQ(e.type, 8);
}

TEST_F(McshTest, ExistingInvoiceIsRefusedAndBlankAskedAgainForBillTo) {
  Keys({k::kEnter});  // blank: asked again for a bill-to
  Type("1205");
  Keys({k::kEnter, " "});  // "Invoice is already on file."
  Keys({k::kF10});
  RunMcsh();
  EXPECT_EQ(Target(), "CRCP");
  EXPECT_EQ(Chain().size(), 1u);
  EXPECT_TRUE(KeysUsedUp());
}

TEST_F(McshTest, LeaveKeyHandsBackWithReturnKeyAndRemovesBothWorkFiles) {
  ASSERT_EQ(WorkFiles().size(), 2u);
  platform::TheConsole().Locate(1, 3);
  platform::TheConsole().Print("ACME   - Acme Tools");  // CRCP's heading
  Keys({k::kF10});
  EXPECT_EQ(RunMcsh(), lib::kExitHandedOver);
  EXPECT_EQ(Target(), "CRCP");
  const lib::CommonBlock b = Handed();
  EXPECT_EQ(b.ReturnKey, "MCSH");
  EXPECT_EQ(b.Receipt.CustomerCode, "ACME  ");  // nothing posted: the receipt as it came
  EXPECT_EQ(b.WorkFileStamp, kStamp);
  EXPECT_TRUE(WorkFiles().empty());
  EXPECT_EQ(Row(1).substr(0, 21), "  ACME   - Acme Tools");  // rows 1 to 7 as CRCP left them
  EXPECT_EQ(LedgerCount(), 1);
}

TEST_F(McshTest, PostingRewritesTheHandOffAndTheWorkFilesBeforeRemovingThem) {
  Invoice("1206");
  DistLine("400000", "50");
  FinishAndPost();
  RunMcsh();
  const lib::CommonBlock b = Handed();
  EXPECT_EQ(b.ReturnKey, "MCSH");
  EXPECT_EQ(b.Receipt.CustomerCode, "      ");
  EXPECT_FLOAT_EQ(b.Receipt.ExchangeRate, 1.0f);
  EXPECT_EQ(LedgerCount(), 3);
}

TEST_F(McshTest, DistributionShowsOutstandingBalanceAndAsksToCorrect) {
  Invoice("1206");
  DistLine("400000", "40");
  Keys({k::kF10});
  // "Must equal to invoice amount, correct it (y/n)?": no abandons the receipt.
  Keys({"N"});
  RunMcsh();
  EXPECT_EQ(LedgerCount(), 1);
  EXPECT_TRUE(ReadGl().empty());
  EXPECT_TRUE(WorkFiles().empty());
}

TEST_F(McshTest, DistributionScreenRowsAndRefusals) {
  Invoice("1206");
  Type("120000");  // the receivable account
  Keys({k::kEnter, " "});
  Type("900000");  // a heading account
  Keys({k::kEnter, " "});
  Type("400000");
  Keys({k::kEnter});
  Keys({"D"});      // switch to the debit column
  Type("9999999");  // refused
  Keys({k::kEnter});
  Keys({"C"});  // back to the credit column
  Type("30");
  Keys({k::kEnter});
  Keys({k::kF10, "Y"});  // outstanding 20.00: correct it
  Keys({k::kF10, "N"});
  RunMcsh();
  EXPECT_EQ(LedgerCount(), 1);
  EXPECT_TRUE(KeysUsedUp());
}

TEST_F(McshTest, PaymentWithNetDebitAsksShouldBeCredit) {
  Invoice("1206");
  DistLine("400000", "50", "D");
  Keys({k::kF10});
  Keys({"N"});
  RunMcsh();
  EXPECT_EQ(LedgerCount(), 1);
  EXPECT_TRUE(KeysUsedUp());
}

TEST_F(McshTest, DecliningThePostingChangesNoFile) {
  Invoice("1206");
  DistLine("400000", "50");
  Keys({k::kF10, "N"});
  RunMcsh();
  EXPECT_EQ(LedgerCount(), 1);
  EXPECT_TRUE(ReadGl().empty());
  EXPECT_TRUE(Profits().empty());
  EXPECT_EQ(Target(), "CRCP");
}

TEST_F(McshTest, ReceivableMissingFromIndexPostsNothingWithoutAsking) {
  block_.Receipt.ReceivableAccount = "123456";
  Invoice("1206");
  DistLine("400000", "50");
  Keys({k::kF10});
  RunMcsh();
  EXPECT_EQ(LedgerCount(), 1);
  EXPECT_TRUE(ReadGl().empty());
  EXPECT_TRUE(KeysUsedUp());
}

TEST_F(McshTest, ForeignCustomerConvertedIntoOtherBankAddsExchangeLine) {
  block_.Receipt.Currency = "C";
  block_.Receipt.ExchangeRate = 1.25f;
  block_.Receipt.BankCount = 2;
  block_.Receipt.BankList[2] = "110000 Account 110000";
  block_.Receipt.CashAmount = 100;
  Invoice("1206");
  DistLine("400000", "100");
  Keys({k::kF10});
  Keys({"1"});  // first bank
  Keys({"N"});  // not a Canadian bank
  Type("137.5");
  Keys({k::kEnter});
  Keys({"Y"});
  RunMcsh();
  const auto by = ByAccount(ReadGl());
  EXPECT_DOUBLE_EQ(by.at("400000"), -138.0);
  EXPECT_DOUBLE_EQ(by.at("100000"), 100.0);
  EXPECT_DOUBLE_EQ(by.at("430000"), 38.0);
  EXPECT_DOUBLE_EQ(Sum(ReadGl()), 0.0);
  EXPECT_FLOAT_EQ(Handed().Receipt.ExchangeRate, 1.38f);
  const auto chain = Chain();
  ASSERT_EQ(chain.size(), 3u);
  EXPECT_EQ(chain[1].Currency(), "C");
}

TEST_F(McshTest, DamagedChainIsReportedAndNothingPosted) {
  std::string ledger = dir_.Read("ARBKET.RND");
  lib::RecordView r(ledger.substr(103, 103));
  r.SetInt16(posting::LedgerRecord::kNextRecordPos, 2);  // a loop
  ledger.replace(103, 103, r.bytes());
  Write("ARBKET", ledger);
  Type("1206");
  Keys({k::kEnter, " "});
  RunMcsh();
  EXPECT_EQ(Target(), "CRCP");
  EXPECT_EQ(LedgerCount(), 1);
  EXPECT_TRUE(KeysUsedUp());
  EXPECT_TRUE(WorkFiles().empty());
}

TEST_F(McshTest, SecondTaxAccountIsPrefilledAndThirteenLinesPage) {
  WriteData(true);
  HandOffFromCrcp("CASH  ", "Walk-in buyer", 2, "P", 12);
  Invoice("");
  // Row 1 holds the second tax account with 0; row 2 onward: twelve lines of 1.00.
  Keys({k::kDown});
  for (int i = 0; i < 12; ++i) DistLine("400000", "1");
  Keys({k::kF10, "Y"});
  std::vector<platform::ScreenState> pictures;
  platform::TheConsole().AttachBackend(
      std::make_unique<testing_support::ScreenRecorder>(&pictures));
  RunMcsh();
  platform::TheConsole().DetachBackend();
  // Before the first key: row 1 is the second tax account with the credit column empty.
  ASSERT_FALSE(pictures.empty());
  // Before the last line's account: page 2 repeats line 12 on its first row.
  bool page_two = false;
  for (const auto& p : pictures) {
    platform::TheConsole().SetState(p);
    if (Row(6).find("Page  2") != std::string::npos) {
      page_two = true;
      EXPECT_EQ(Row(10).substr(2, 6), "400000");
      break;
    }
  }
  EXPECT_TRUE(page_two);
  const auto gl = ReadGl();
  EXPECT_EQ(gl.size(), 13u);  // bank + 12 sales; the 0 line is skipped
  EXPECT_DOUBLE_EQ(Sum(gl), 0.0);
}

TEST_F(McshTest, CrashAfterEachWriteOfAPostingLeavesEveryChainWhole) {
  bool finished = false;
  for (int kill = 1; kill <= 60 && !finished; ++kill) {
    WriteData();
    HandOffFromCrcp("ACME  ", "Acme Tools", 3, "P", 50);
    for (const char* f : {"GLBKET13.RND", "ARPROF13.RND"}) std::filesystem::remove(dir_.path() / f);
    for (const auto& f : std::filesystem::directory_iterator(dir_.path())) {
      if (f.path().filename().string().rfind("ARSALE", 0) == 0) std::filesystem::remove(f.path());
    }
    const int status =
        posting::fixtures::RunKilledAfterWrite(kill, [&] { return PostInvoice1206(); });
    ASSERT_NE(status, posting::fixtures::kChildFailed) << kill;
    const auto chain = Chain();  // whole and in order
    ASSERT_GE(chain.size(), 1u) << kill;
    EXPECT_EQ(chain.front().InvoiceNumber(), "  1205") << kill;
    EXPECT_LE(static_cast<int>(chain.size()), LedgerCount()) << kill;
    EXPECT_GE(static_cast<int>(chain.size()), LedgerCount() - 1) << kill;  // at most one unlinked
    const auto gl = ReadGl();
    if (status == posting::fixtures::kChildDone) {
      EXPECT_EQ(chain.size(), 3u);
      EXPECT_DOUBLE_EQ(Sum(gl), 0.0);
      finished = true;
    }
  }
  EXPECT_TRUE(finished) << "the posting has more writes than the test kills after";
}

TEST_F(McshTest, NsfLineOfTheBanksSlotFallsBackToTheReceivablesSlotInUse) {
  WriteData(false, "0202");  // the bank has only division 02, centre 02
  HandOffFromCrcp("ACME  ", "Acme Tools", 3, "N", 50);
  Invoice("1206");
  DistLine("400000", "50");
  FinishAndPost();
  RunMcsh();
  const auto gl = ReadGl();
  ASSERT_EQ(gl.size(), 2u);
  EXPECT_EQ(gl[0].key, "1000000202");
  EXPECT_EQ(gl[1].key, "1200000101");  // the receivable line carries 0202: posted to 0101
  EXPECT_EQ(gl[1].description.substr(24), "*0202*");
  EXPECT_DOUBLE_EQ(Sum(gl), 0.0);
  EXPECT_TRUE(KeysUsedUp());  // no out-of-balance message to answer
}

TEST_F(McshTest, RetiredRecordKeepsItsPlaceInTheChainOrder) {
  std::string ledger = dir_.Read("ARBKET.RND");
  lib::RecordView r(ledger.substr(103, 103));
  r.SetInt16(24, posting::kRetired);  // 1205, the head, is retired
  ledger.replace(103, 103, r.bytes());
  Write("ARBKET", ledger);
  Invoice("1206");
  DistLine("400000", "50");
  FinishAndPost();
  RunMcsh();
  const auto chain = Chain();  // in invoice order
  ASSERT_EQ(chain.size(), 3u);
  EXPECT_EQ(chain[0].InvoiceNumber(), "  1205");
  EXPECT_EQ(chain[1].InvoiceNumber(), "  1206");
}

TEST_F(McshTest, RetiredRecordOfTheNumberDoesNotRefuseIt) {
  std::string ledger = dir_.Read("ARBKET.RND");
  lib::RecordView r(ledger.substr(103, 103));
  r.SetInt16(24, posting::kRetired);
  ledger.replace(103, 103, r.bytes());
  Write("ARBKET", ledger);
  Invoice("1205");  // only the retired record has it: accepted
  DistLine("400000", "50");
  FinishAndPost();
  RunMcsh();
  EXPECT_EQ(Chain().size(), 3u);
  EXPECT_TRUE(KeysUsedUp());
}

TEST_F(McshTest, AccountFieldIsAsWideAsTheAccountDigits) {
  WriteData(false, "0101", true);
  block_.AccountDigits = 4;
  Invoice("1206");
  Type("400099");  // the field takes four digits
  Keys({k::kEnter});
  Type("50");
  Keys({k::kEnter});
  FinishAndPost();
  RunMcsh();
  const auto by = ByAccount(ReadGl());
  ASSERT_EQ(by.count("4000  "), 1u);
  EXPECT_DOUBLE_EQ(by.at("4000  "), -50.0);
  EXPECT_TRUE(KeysUsedUp());
}

// The browse window takes the description from the record the index entry names: with four
// digits the entry's last two key bytes are filler, not the record number.
TEST_F(McshTest, AccountBrowseWithFewerDigitsShowsEachAccountsDescription) {
  WriteData(false, "0101", true);
  block_.AccountDigits = 4;
  Invoice("1206");
  Keys({k::kF5});  // the window stays on the screen when the keys run out
  RunMcsh();
  bool shown = false;
  for (int row = 1; row <= 25; ++row) {
    if (Row(row).find("4000") != std::string::npos) {
      shown = Row(row).find("Account 4000") != std::string::npos;
    }
  }
  EXPECT_TRUE(shown);
}

TEST_F(McshTest, AccountIndexCountIsReadAgainWhenTheDistributionOpens) {
  const std::string index = dir_.Read("GLINDEX.RND");
  lib::RecordView header(index.substr(0, 8));
  header.SetInt16(1, 7);  // 500000 and 900000 not yet merged in at start-up
  Write("GLINDEX", header.bytes() + index.substr(8));
  platform::TheConsole().AttachBackend(std::make_unique<posting::fixtures::ActionAtPrompt>(
      24, "Enter comment:", [&] { Write("GLINDEX", index); }));
  Invoice("1206");
  DistLine("500000", "50");
  FinishAndPost();
  RunMcsh();
  platform::TheConsole().DetachBackend();
  const auto by = ByAccount(ReadGl());
  ASSERT_EQ(by.count("500000"), 1u);
  EXPECT_DOUBLE_EQ(by.at("500000"), -50.0);
}

// Killed after any file step, a bill-to payment (ledger, sales history, profit record, G/L) is
// recovered to all files as before or as after, and the work files CRCP handed on are gone.
TEST_F(McshTest, AKilledPostingIsRecoveredToBeforeOrAfterByteForByte) {
  posting::fixtures::SweepAloneAndBesideAReader(
      dir_.path(),
      [&] {
        WriteData();
        HandOffFromCrcp("ACME  ", "Acme Tools", 3, "P", 50);
      },
      [&] { return PostInvoice1206(); });
}

TEST_F(McshTest, ABatchThatCannotBeWrittenIsRefusedBeforeTheFirstWrite) {
  // The sales account's budget record lies beyond GLBUDGET.
  std::string accounts = dir_.Read("GLACCTS.RND");
  posting::AccountRecord sales(lib::RecordView(
      accounts.substr(6 * posting::kAccountRecordLength, posting::kAccountRecordLength)));
  ASSERT_EQ(sales.AccountNumber(), "400000");
  sales.SetSlot(1, "01", "01", 99);
  accounts.replace(6 * posting::kAccountRecordLength, posting::kAccountRecordLength,
                   sales.Record().bytes());
  Write("GLACCTS", accounts);
  int writes = 0;
  posting::InstallUpdateWriteHook([&](const lib::DataFile&, int64_t) { ++writes; });
  Invoice("1206");
  DistLine("400000", "50");
  FinishAndPost();
  Keys({" "});  // "Nothing was posted."
  RunMcsh();
  EXPECT_EQ(writes, 0);
  EXPECT_EQ(LedgerCount(), 1);
  EXPECT_TRUE(KeysUsedUp());
}

}  // namespace
}  // namespace mcsh
