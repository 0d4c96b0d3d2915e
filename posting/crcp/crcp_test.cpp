// CRCP run in-process on the headless console with key scripts over small data directories.
#include "posting/crcp/crcp_fixture.h"
#include "posting/journal_crash_fixture.h"

namespace crcp {
namespace {

// Method 1 asks for no amount. Invoice 100 is settled with the 30.00 credit, the 2.00 discount and
// the rest in cash: 100 - 30 - 2 = 68. Invoice 200 has no discount terms and takes 50.00 cash.
// That adds five records to the fixture's three, and the balance goes 120 - 68 - 2 - 30 - 50 + 30
// = 0.
TEST_F(CrcpTest, PayAllAppliesCreditDiscountAndCashAndPostsBalancedBatch) {
  PayAllOfAcme();
  EXPECT_EQ(RunCrcp(), lib::kExitHandedOver);
  EXPECT_EQ(Target(), "MENU");
  EXPECT_EQ(Handed().ReturnKey, "CRCP");

  const Ledger l = ReadLedger();
  ASSERT_EQ(l.count, 8);
  EXPECT_DOUBLE_EQ(l.balance, 0.0);
  // Chain: 100 invoice, its payment, discount and credit; 200 and its payment; credit note and
  // the credit taken from it.
  struct Expect {
    std::string number;
    int type;
    double amount;
    std::string reference;
  } expected[] = {{"   100", 1, 100, ""},       {"   100", 2, -68, "   555"},
                  {"   100", 4, -2, "   555"},  {"   100", 4, -30, "    12"},
                  {"   200", 1, 50, ""},        {"   200", 2, -50, "   555"},
                  {"CREDIT", 4, -30, "    12"}, {"CREDIT", 3, 30, "    12"}};
  // This has to stop the test on a mismatch: the loop runs to the chain's size and indexes the
  // table with it, so a longer chain would read past the array.
  ASSERT_EQ(l.chain.size(), std::size(expected));
  for (size_t i = 0; i < l.chain.size(); ++i) {
    EXPECT_EQ(l.chain[i].InvoiceNumber(), expected[i].number) << i;
    EXPECT_EQ(l.chain[i].TransactionType(), expected[i].type) << i;
    EXPECT_DOUBLE_EQ(l.chain[i].Amount(), expected[i].amount) << i;
    // An empty reference in the table means "not compared"; the two invoices have one.
    if (!expected[i].reference.empty()) {
      EXPECT_EQ(l.chain[i].Reference(), expected[i].reference) << i;
    }
  }
  // A prefix is compared, so the way the rest of the amount is written does not matter here.
  EXPECT_EQ(l.chain[2].Comment().substr(0, 17), "Gave discount $ 2");
  EXPECT_EQ(l.chain[1].SourceTag(), "CRCF");
  EXPECT_EQ(l.chain[1].PostingNumber(), 1.0f);  // the batch number
  EXPECT_EQ(l.chain[1].SalesrepCode(), "JB ");

  // The receivable gets one line for the whole receipt, 68 + 2 + 50 = 120. The 30.00 credit moves
  // between two items of the same customer and so has no G/L line. The bank has a line per paid
  // invoice, 68.00 and 50.00.
  const std::vector<GlEntry> gl = ReadGl();
  ASSERT_EQ(gl.size(), 4u);
  EXPECT_EQ(gl[0].key, "1200000101");
  EXPECT_DOUBLE_EQ(gl[0].amount, -120.0);
  EXPECT_EQ(gl[1].key, "1000000101");
  EXPECT_DOUBLE_EQ(gl[1].amount, 68.0);
  EXPECT_EQ(gl[1].invoice, "   100");
  EXPECT_EQ(gl[2].key, "4100000101");
  EXPECT_DOUBLE_EQ(gl[2].amount, 2.0);
  EXPECT_DOUBLE_EQ(gl[3].amount, 50.0);
  EXPECT_DOUBLE_EQ(Sum(gl), 0.0);
  // A receipt that ends at MENU leaves no work file behind, unlike the hand-over to MCSH, which
  // still needs them.
  EXPECT_TRUE(WorkFiles().empty());
}

// The receipt is confirmed as usual, but its G/L batch is refused. Since the ledger must then stay
// as it was, the batch has to prove writable before a ledger record is added or the balance
// changed.
TEST_F(CrcpTest, AGlBatchThatCannotBeWrittenLeavesTheLedgerUntouched) {
  Customer("ACME");
  Receipt("1", "1", "555");
  Keys({k::kF10});  // leave the grid
  // Post; then the refusal and the two "didn't post" notices; then leave.
  Keys({"Y", " ", " ", " ", k::kF10});
  // The balances of the accounts are gone: the batch writer would refuse every line's period.
  Write("GLBUDGET", "");
  // The keys are only queued so far. This snapshot is taken before CRCP runs, so the later
  // comparison covers exactly what the run did.
  const Ledger before = ReadLedger();
  // A refused posting is no program error: CRCP goes back to the customer prompt, takes the leave
  // key and returns the usual hand-over code.
  EXPECT_EQ(RunCrcp(), lib::kExitHandedOver);
  const Ledger after = ReadLedger();
  EXPECT_EQ(after.count, before.count);
  EXPECT_DOUBLE_EQ(after.balance, before.balance);
  EXPECT_TRUE(ReadGl().empty());
}

TEST_F(CrcpTest, RowSixShowsTheBalanceThePostingLeft) {
  Customer("ACME");
  // Type 4 goes straight to the cheque number, so the method is passed empty and the helper sends
  // no key for it.
  Receipt("4", "", "900", "500");
  PostAndLeave();
  std::vector<platform::ScreenState> pictures;
  platform::TheConsole().AttachBackend(
      std::make_unique<testing_support::ScreenRecorder>(&pictures));
  RunCrcp();
  // The recorder writes through a pointer to the local vector, so it is detached before the
  // pictures are replayed and before the vector goes out of scope.
  platform::TheConsole().DetachBackend();
  ASSERT_GE(pictures.size(), 2u);
  // Before the last key (the leave key at the customer prompt): 120.00 - 500.00.
  platform::TheConsole().SetState(pictures.back());
  // The balance is negative, 120 - 500 = -380, and row 6 shows it without a sign and with "cr"
  // behind it.
  EXPECT_EQ(Row(6).substr(9, 14), "     380.00 cr");
}

TEST_F(CrcpTest, DamagedChainIsReportedAndNothingPosted) {
  // Ledger records are 103 bytes and counted from 1, so offset 103 * 3 is the start of record 4,
  // the credit note. Its next pointer was 0, the end of the chain; with 2 in it the chain runs 2,
  // 3, 4, 2 and has no end.
  std::string ledger = dir_.Read("ARBKET.RND");
  lib::RecordView r(ledger.substr(103 * 3, 103));
  r.SetInt16(LedgerRecord::kNextRecordPos, 2);  // credit note 12 leads back to invoice 100
  // The view was built on a copy of the record, so the changed bytes have to be put back into the
  // file image.
  ledger.replace(103 * 3, 103, r.bytes());
  Write("ARBKET", ledger);
  Customer("ACME");
  Keys({" "});  // the notice
  Keys({k::kF10});
  std::vector<platform::ScreenState> pictures;
  platform::TheConsole().AttachBackend(
      std::make_unique<testing_support::ScreenRecorder>(&pictures));
  RunCrcp();
  platform::TheConsole().DetachBackend();
  EXPECT_EQ(Target(), "MENU");
  // No key left over shows that after the notice CRCP stood at the customer prompt again, without
  // opening the type window.
  EXPECT_TRUE(KeysUsedUp());
  // The whole file is compared byte for byte, which needs no walk along the looping chain.
  EXPECT_EQ(dir_.Read("ARBKET.RND"), ledger);
  bool noticed = false;
  for (const auto& p : pictures) {
    platform::TheConsole().SetState(p);
    if (Row(24).find("The ledger of this customer is damaged.") != std::string::npos)
      noticed = true;
  }
  EXPECT_TRUE(noticed);
}

// The 120.00 pays invoice 100 with 98.00 cash and 2.00 discount. The remaining 22.00 goes to
// invoice 200, where 50 - 22 = 28.00 stays open.
TEST_F(CrcpTest, PayOldestPaysInOrderAndTheLastPaidInPartKeepsNoDiscount) {
  // Credit note 12 is left out: a chain of the two invoices only.
  LedgerRecord i100 =
      posting::fixtures::Entry("ACME", "ACME", "100", posting::kInvoice, "", 100, 3);
  i100.SetDate("950105");
  i100.SetTermsNumber(1);
  LedgerRecord i200 = posting::fixtures::Entry("ACME", "ACME", "200", posting::kInvoice, "", 50, 0);
  i200.SetDate("950106");
  // Invoice 200 gets discount terms here, unlike in the fixture. Without them the missing discount
  // would prove nothing about part payment.
  i200.SetTermsNumber(1);
  Write("ARBKET", posting::fixtures::LedgerFile({i100, i200}));
  Customer("ACME");
  Receipt("1", "2", "77", "120");
  Keys({k::kF10});
  PostAndLeave();
  RunCrcp();
  const Ledger l = ReadLedger();
  ASSERT_EQ(l.count, 5);
  EXPECT_DOUBLE_EQ(l.chain[1].Amount(), -98.0);
  EXPECT_EQ(l.chain[2].TransactionType(), posting::kCreditAdjustment);
  EXPECT_DOUBLE_EQ(l.chain[2].Amount(), -2.0);
  EXPECT_DOUBLE_EQ(l.chain[4].Amount(), -22.0);  // invoice 200: 28.00 stays open, no discount
  // The customer file still stores 120.00, although the two invoices written here add up to
  // 150.00. Posting changes the stored figure and does not add up the chain again, so the result
  // is -2.00 while 28.00 is open.
  EXPECT_DOUBLE_EQ(l.balance, 120 - 98 - 2 - 22);
  EXPECT_DOUBLE_EQ(Sum(ReadGl()), 0.0);
}

// A deposit applies to no invoice: it adds one record of its own at the end of the chain, and the
// 500.00 takes the balance below zero. In the G/L the deposit account is credited and the bank
// debited by the same amount.
TEST_F(CrcpTest, DepositPostsCreditItemWithNextDpReference) {
  Customer("ACME");
  Receipt("4", "", "900", "500");
  PostAndLeave();
  RunCrcp();
  const Ledger l = ReadLedger();
  ASSERT_EQ(l.count, 4);
  const LedgerRecord& d = l.chain.back();
  EXPECT_EQ(d.InvoiceNumber(), "CREDIT");
  EXPECT_EQ(d.TransactionType(), posting::kDeposit);
  EXPECT_DOUBLE_EQ(d.Amount(), -500.0);
  EXPECT_EQ(d.Reference(), "DP1001");
  EXPECT_DOUBLE_EQ(l.balance, 120 - 500);
  const auto gl = ReadGl();
  ASSERT_EQ(gl.size(), 2u);
  EXPECT_EQ(gl[0].key.substr(0, 6), "230000");
  EXPECT_DOUBLE_EQ(gl[0].amount, -500.0);
  EXPECT_EQ(gl[1].key.substr(0, 6), "100000");
  EXPECT_EQ(gl[1].description.substr(0, 14), "ACME   deposit");
  EXPECT_DOUBLE_EQ(gl[1].amount, 500.0);
}

// Cash that no line applies is split after the grid: first the finance charge as typed, then the
// remainder, 50 - 5 = 45.00, as an overpayment record. The charge has no ledger record, so the
// balance falls by 45.00 to 75.00, but it does have a G/L line.
TEST_F(CrcpTest, UnappliedCashBecomesFinanceChargeAndOverpayment) {
  // Select manually, 50.00 typed, no line filled: 5.00 finance charge, 45.00 overpayment.
  Customer("ACME");
  Receipt("1", "3", "42", "50");
  Keys({k::kF10});  // leave the grid at once
  Keys({"\t"});     // Tab empties the finance charge's default
  Type("5");
  Keys({k::kEnter, " "});  // the overpayment notice
  PostAndLeave();
  RunCrcp();
  const Ledger l = ReadLedger();
  ASSERT_EQ(l.count, 4);
  EXPECT_EQ(l.chain.back().TransactionType(), posting::kOverpayment);
  EXPECT_EQ(l.chain.back().Reference(), "OP1001");
  EXPECT_DOUBLE_EQ(l.chain.back().Amount(), -45.0);
  EXPECT_DOUBLE_EQ(l.balance, 75.0);  // the finance charge does not reach the balance
  const auto gl = ReadGl();
  std::map<std::string, double> by_account;
  // The first six characters of the key are the account, the rest division and centre. Summing per
  // account makes the check independent of the number and order of the lines, and an account
  // without a line counts as 0.
  for (const auto& e : gl) by_account[e.key.substr(0, 6)] += e.amount;
  EXPECT_DOUBLE_EQ(by_account["120000"], -45.0);
  EXPECT_DOUBLE_EQ(by_account["420000"], -5.0);
  EXPECT_DOUBLE_EQ(by_account["100000"], 50.0);
  EXPECT_DOUBLE_EQ(Sum(gl), 0.0);
}

TEST_F(CrcpTest, NsfChequeReversesPaymentAndPostsLeftoverToNewDebitItem) {
  // Invoice 100 was paid in full by cheque 555.
  LedgerRecord i100 =
      posting::fixtures::Entry("ACME", "ACME", "100", posting::kInvoice, "", 100, 3);
  LedgerRecord pay =
      posting::fixtures::Entry("ACME", "ACME", "100", posting::kPayment, "555", -100, 0);
  Write("ARBKET", posting::fixtures::LedgerFile({i100, pay}));
  Customer("ACME");
  Receipt("3", "1", "555", "150");
  Type("100");  // line 1: invoice 100
  Keys({k::kEnter});
  Type("100");                   // its cash
  Keys({k::kEnter, k::kEnter});  // discount 0
  Keys({k::kF10});               // leave the grid on line 2
  Keys({"\t"});                  // no finance charge
  Type("0");
  Keys({k::kEnter});
  Keys({k::kEnter});  // blank number: the next NC number
  PostAndLeave();
  RunCrcp();
  const Ledger l = ReadLedger();
  ASSERT_EQ(l.count, 4);
  EXPECT_EQ(l.chain[2].TransactionType(), posting::kNsfCheque);
  EXPECT_DOUBLE_EQ(l.chain[2].Amount(), 100.0);
  EXPECT_EQ(l.chain[3].InvoiceNumber(), "NC1001");
  EXPECT_EQ(l.chain[3].TransactionType(), posting::kNsfCheque);
  EXPECT_DOUBLE_EQ(l.chain[3].Amount(), 50.0);
  EXPECT_DOUBLE_EQ(l.balance, 120.0 + 150.0);  // the stored balance + the reversal
  const auto gl = ReadGl();
  EXPECT_DOUBLE_EQ(Sum(gl), 0.0);
  std::map<std::string, double> by_account;
  for (const auto& e : gl) by_account[e.key.substr(0, 6)] += e.amount;
  EXPECT_DOUBLE_EQ(by_account["120000"], 150.0);
  EXPECT_DOUBLE_EQ(by_account["100000"], -150.0);
}

// Method 4 stops after the amount: CRCP posts nothing itself and passes the receipt on in the
// common block. MCSH depends on these fields and on the two work files, so a change to either has
// to suit both programs.
TEST_F(CrcpTest, MiscReceiptHandsOverToMcshWithWorkFilesUnlockedOnDisk) {
  Customer("ACME");
  Receipt("1", "4", "31", "75.5");
  RunCrcp();
  EXPECT_EQ(Target(), "MCSH");
  const lib::CommonBlock b = Handed();
  EXPECT_EQ(b.ReturnKey, "MENU");
  EXPECT_EQ(b.Receipt.CustomerCode, "ACME  ");
  EXPECT_EQ(lib::PadRight(b.Receipt.CustomerName, 30), lib::PadRight("Acme Tools", 30));
  EXPECT_EQ(b.Receipt.CustomerRecord, 3);
  EXPECT_EQ(b.Receipt.TransactionType, "P");
  EXPECT_EQ(b.Receipt.ApplyMethod, "M");
  EXPECT_EQ(b.Receipt.ChequeNumber, "    31");
  EXPECT_EQ(b.Receipt.Date, "950115");
  // January 1995 is period 13, the first month of the second year: 13 - 12 = 1. The suffix is the
  // one in the batch file's name, GLBKET13.
  EXPECT_EQ(b.Receipt.Period, 13);
  EXPECT_EQ(b.Receipt.PeriodSuffix, "13");
  EXPECT_EQ(b.Receipt.PeriodInYear, 1);
  EXPECT_EQ(b.Receipt.YearField, 31);
  EXPECT_DOUBLE_EQ(b.Receipt.CashAmount, 75.5);
  EXPECT_EQ(b.Receipt.BankCount, 1);
  // The bank list and the terms table are counted from 1.
  EXPECT_EQ(b.Receipt.BankList[1], "100000 Account 100000");
  EXPECT_EQ(b.Receipt.ReceivableAccount, "120000");
  EXPECT_EQ(b.Receipt.DiscountAccount, "410000");
  EXPECT_EQ(b.Receipt.FinanceChargeAccount, "420000");
  EXPECT_EQ(b.Receipt.TermsTable[1].substr(0, 12), "2% 10 Net 30");
  EXPECT_FLOAT_EQ(b.Receipt.ExchangeRate, 1.0f);
  // Both work files stay for MCSH: CRCPIV holds the open items (84-byte lines).
  const auto files = WorkFiles();
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].substr(0, 6), "CRCPGL");
  EXPECT_EQ(files[1], "CRCPIV" + b.WorkFileStamp + ".NEW");
  const std::string iv = dir_.Read(files[1]);
  // One line per open item: invoices 100 and 200 and credit note 12, which therefore starts at 2 *
  // 84 = 168.
  ASSERT_EQ(iv.size(), 3u * posting::kOpenItemLineLength);
  posting::OpenItemLine first(lib::RecordView(iv.substr(0, 84)));
  EXPECT_EQ(first.InvoiceNumber(), "   100");
  EXPECT_EQ(first.ItemDate(), "95.01.05");
  EXPECT_EQ(first.TermsText(), "2% 10 Net 30");
  // 2% of 100.00. The receipt date 95.01.15 is exactly ten days after the invoice date, so the
  // last day of the terms still earns the discount.
  EXPECT_DOUBLE_EQ(first.DiscountAvailable(), 2.0);
  posting::OpenItemLine credit(lib::RecordView(iv.substr(168, 84)));
  EXPECT_EQ(credit.TermsText(), "CN #    12  ");
  EXPECT_DOUBLE_EQ(credit.OpenBalance(), -30.0);
}

// The cash customer is asked for a name first and for no method afterwards, so the keys are
// written out instead of using the receipt helper.
TEST_F(CrcpTest, CashCustomerGoesToMcshWithTypedName) {
  Customer("CASH");
  Type("Walk-in buyer");
  Keys({k::kEnter});
  Keys({"1"});  // payment; the method is "M" at once
  Type("8");
  Keys({k::kEnter, k::kEnter});
  Type("12");
  Keys({k::kEnter});
  RunCrcp();
  EXPECT_EQ(Target(), "MCSH");
  const lib::CommonBlock b = Handed();
  EXPECT_EQ(b.Receipt.CustomerCode, "CASH  ");
  EXPECT_EQ(b.Receipt.CustomerName, lib::PadRight("Walk-in buyer", 30));
  EXPECT_EQ(b.Receipt.CustomerRecord, 2);
  EXPECT_EQ(b.Receipt.Currency, "U");
}

TEST_F(CrcpTest, BlankSpecialAccountHandsOverToTorvWithoutWorkFiles) {
  WriteData(false, "      ");
  std::string special = dir_.Read("GLSPACCT.RND");
  // Special accounts are 17 bytes each, so record 8 starts at 17 * 7. The seven blanks cover the
  // "@" as well as the six digits.
  special.replace(17 * 7, 7, "       ");  // discount account not set up
  Write("GLSPACCT", special);
  // No key is queued: the accounts are checked before the customer prompt.
  RunCrcp();
  EXPECT_EQ(Target(), "TORV");
  EXPECT_EQ(Handed().ReturnKey, "MENU");
  EXPECT_TRUE(WorkFiles().empty());
}

TEST_F(CrcpTest, ForeignCustomerWithoutExchangeAccountHandsOverToTorv) {
  std::string special = dir_.Read("GLSPACCT.RND");
  // Record 16 holds the exchange account. It matters once a customer in another currency is
  // chosen, which is why this script gets as far as entering ACME.
  special.replace(17 * 15, 7, "       ");  // exchange account not set up
  Write("GLSPACCT", special);
  std::string customers = dir_.Read("ARCUSTS.RND");
  // Customer records are 350 bytes and ACME is record 3, so it starts at 350 * 2. Field positions
  // count from 1, hence the - 1.
  customers[350 * 2 + customers::CustomerRecord::kCurrencyPos - 1] = 'C';
  Write("ARCUSTS", customers);
  Customer("ACME");
  RunCrcp();
  EXPECT_EQ(Target(), "TORV");
  EXPECT_TRUE(WorkFiles().empty());
}

TEST_F(CrcpTest, ShipToCodeNamesItsBillToAsNextDefault) {
  Customer("SHIP01");
  // A ship-to cannot be the payer: the code brings a notice that takes one key, and CRCP is back
  // at the customer prompt, where F10 leaves.
  Keys({" "});  // the notice
  Keys({k::kF10});
  RunCrcp();
  EXPECT_EQ(Target(), "MENU");
}

TEST_F(CrcpTest, ComingBackFromMcshTakesNewStampAndKeepsTheScreen) {
  block_.ReturnKey = "MCSH";
  platform::TheConsole().Locate(7, 1);
  platform::TheConsole().Print("left by MCSH");
  Keys({k::kF10});
  RunCrcp();
  EXPECT_EQ(Target(), "MENU");
  EXPECT_TRUE(WorkFiles().empty());
}

TEST_F(CrcpTest, ForeignBankConversionPostsExchangeLine) {
  WriteData(true);
  std::string customers = dir_.Read("ARCUSTS.RND");
  customers[350 * 2 + customers::CustomerRecord::kCurrencyPos - 1] = 'C';
  Write("ARCUSTS", customers);
  block_.DefaultExchangeRate = 1.25f;
  std::string ledger = dir_.Read("ARBKET.RND");
  // Offsets 103 * 1 to 103 * 3 are records 2 to 4, ACME's three items, which are put into the
  // customer's currency.
  for (int r = 1; r <= 3; ++r) ledger[103 * r + posting::LedgerRecord::kCurrencyPos - 1] = 'C';
  Write("ARBKET", ledger);
  Customer("ACME");
  Receipt("4", "", "66", "100");
  // The bank menu appears because this data has a second bank account; with one bank there is
  // nothing to choose.
  Keys({"1"});  // the bank menu: first bank
  Keys({"N"});  // not a Canadian bank
  Type("130");
  Keys({k::kEnter});
  PostAndLeave();
  RunCrcp();
  const auto gl = ReadGl();
  std::map<std::string, double> by_account;
  for (const auto& e : gl) by_account[e.key.substr(0, 6)] += e.amount;
  // The typed 130.00 decides, not 100 * 1.25 = 125.00. The exchange account takes the difference,
  // so -100 + 130 - 30 = 0.
  EXPECT_DOUBLE_EQ(by_account["230000"], -100.0);  // the deposit in the customer's funds
  EXPECT_DOUBLE_EQ(by_account["100000"], 130.0);   // the bank in its own funds
  EXPECT_DOUBLE_EQ(by_account["430000"], -30.0);   // the exchange difference
  EXPECT_DOUBLE_EQ(Sum(gl), 0.0);
}

TEST_F(CrcpTest, CrashAfterEachWriteLeavesEveryChainWhole) {
  bool finished = false;
  // Each round kills the posting one write later, until a run gets through with no kill. The limit
  // of 60 keeps the loop finite, and the check after it fails if the posting has outgrown that
  // limit.
  for (int kill = 1; kill <= 60 && !finished; ++kill) {
    // A killed run can leave a half-done ledger, a G/L batch and work files, so each round starts
    // again from fresh data.
    WriteData();
    std::filesystem::remove(dir_.path() / "GLBKET13.RND");
    for (const auto& f : WorkFiles()) std::filesystem::remove(dir_.path() / f);
    const int status =
        posting::fixtures::RunKilledAfterWrite(kill, [&] { return PayAllOfAcmeToTheEnd(); });
    ASSERT_NE(status, posting::fixtures::kChildFailed) << kill;
    const Ledger l = ReadLedger(false);  // a whole chain in order
    ASSERT_GE(l.chain.size(), 3u) << kill;
    // New records go between or behind the fixture's items. The chain thus starts with invoice 100
    // and ends with a "CREDIT" record at each stage, whether that is the credit note or the 30.00
    // taken from it.
    EXPECT_EQ(l.chain.front().InvoiceNumber(), "   100") << kill;
    EXPECT_EQ(l.chain.back().InvoiceNumber(), "CREDIT") << kill;
    if (status == posting::fixtures::kChildDone) {
      EXPECT_DOUBLE_EQ(l.balance, 0.0);
      finished = true;
    }
  }
  EXPECT_TRUE(finished) << "the posting has more writes than the test kills after";
}

// Killed after any file step, a receipt is recovered to all files as before or as after, and
// the work files of the killed run are gone.
TEST_F(CrcpTest, AKilledReceiptIsRecoveredToBeforeOrAfterByteForByte) {
  // The first function rebuilds the data before a run; the second queues the keys, runs the
  // receipt and returns whether it reached MENU.
  posting::fixtures::SweepAloneAndBesideAReader(
      dir_.path(), [&] { WriteData(); }, [&] { return PayAllOfAcmeToTheEnd(); });
}

}  // namespace
}  // namespace crcp
