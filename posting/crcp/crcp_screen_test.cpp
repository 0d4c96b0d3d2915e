// CRCP's screen paths: the type window by user level, ledger-only receipts, the apply grid's
// checks and messages, the date checks, the item list's pages, the G/L messages of the posting
// and the screen CRCP paints over the one MCSH left.
#include <filesystem>
#include <functional>
#include <map>

#include "posting/crcp/crcp_fixture.h"
#include "posting/prompt_action_fixture.h"

namespace crcp {
namespace {

class CrcpScreenTest : public CrcpTest {
 protected:
  // Any row of any picture.
  bool SawAnywhere(const std::string& text) {
    for (int row = 1; row <= 25; ++row) {
      if (Saw(row, text) >= 0) return true;
    }
    return false;
  }
  // Tab empties the field's default, then the value and Enter.
  void Field(const std::string& value) {
    Keys({"\t"});
    Type(value);
    Keys({k::kEnter});
  }
  // Payment, select manually, cheque 1, the default date and an amount of 0: the grid opens.
  void ManualPaymentOfNothing() {
    Customer("ACME");
    Receipt("1", "3", "1", "0");
  }
  bool GlEntriesWritten() {
    if (!std::filesystem::exists(dir_.path() / "GLBKET13.RND")) return false;
    return !ReadGl().empty();
  }
};

TEST_F(CrcpScreenTest, LedgerOnlyIsOfferedFromLevelNineOnly) {
  struct Case {
    std::string level;
    bool offered;
  } cases[] = {{"8", false}, {"9", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    SetUp();
    std::filesystem::remove(dir_.path() / "GLBKET13.RND");
    block_.UserLevel = c.level;
    Customer("ACME");
    Keys({k::kF10, k::kF10});  // leave the type window, then the customer prompt
    RunRecorded();
    EXPECT_TRUE(KeysUsedUp());
    EXPECT_TRUE(SawAnywhere("Deposit"));
    EXPECT_EQ(SawAnywhere("A/R ledger only"), c.offered);
    TearDown();
  }
}

TEST_F(CrcpScreenTest, LedgerOnlyReceiptIsTaggedCrcsAndPostsNoGlNorMessage) {
  Customer("ACME");
  Keys({"5"});  // A/R ledger only, then the four types again
  Receipt("1", "1", "555");
  Keys({k::kF10});  // leave the grid
  PostAndLeave();
  RunRecorded();
  EXPECT_EQ(Target(), "MENU");
  EXPECT_TRUE(KeysUsedUp());
  EXPECT_GE(Saw(1, " Ledger "), 0);
  const Ledger l = ReadLedger();
  ASSERT_EQ(l.count, 8);
  EXPECT_DOUBLE_EQ(l.balance, 0.0);
  int tagged = 0;
  for (const LedgerRecord& r : l.chain) {
    if (r.SourceTag() == "TRNS") continue;  // the fixture's own records
    EXPECT_EQ(r.SourceTag(), "CRCS") << r.InvoiceNumber();
    EXPECT_EQ(r.PostingNumber(), 0.0f);
    ++tagged;
  }
  EXPECT_EQ(tagged, 5);
  EXPECT_FALSE(GlEntriesWritten());
  EXPECT_FALSE(SawAnywhere("didn't post"));
  // The customer stays the prompt's default.
  ShowLastPicture();
  EXPECT_EQ(Row(24).substr(10, 24), "Enter bill to code: ACME");
  EXPECT_NE(Row(24).find(" - Acme Tools"), std::string::npos);
}

TEST_F(CrcpScreenTest, CreditOnlyReceiptWritesNoGlAndTagsItsRecordsCrcn) {
  ManualPaymentOfNothing();
  Type("CREDIT");
  Keys({k::kEnter});
  Type("12");
  Keys({k::kEnter});
  Keys({k::kEnter});  // credit: the whole 30.00
  Type("100");
  Keys({k::kEnter, k::kEnter});  // cash 0
  Field("0");                    // discount 0 (2.00 is offered)
  Keys({k::kEnter});             // credit 30.00
  Keys({k::kF10});
  PostAndLeave();
  RunRecorded();
  EXPECT_TRUE(KeysUsedUp());
  const Ledger l = ReadLedger();
  ASSERT_EQ(l.count, 5);
  EXPECT_DOUBLE_EQ(l.balance, 120.0);
  int tagged = 0;
  for (const LedgerRecord& r : l.chain) {
    if (r.SourceTag() != "CRCN") continue;
    ++tagged;
    EXPECT_EQ(r.PostingNumber(), 0.0f);
    EXPECT_EQ(r.Reference(), "    12");
    EXPECT_DOUBLE_EQ(std::abs(r.Amount()), 30.0);
  }
  EXPECT_EQ(tagged, 2);
  EXPECT_FALSE(GlEntriesWritten());
  EXPECT_FALSE(SawAnywhere("didn't post"));
}

// Each script starts in field 1 of the first line of a manual payment of 0.00 and ends at the
// customer prompt; the message must have shown and the ledger hold `records` records.
TEST_F(CrcpScreenTest, ApplyGridChecksShowTheirMessageAndKeepTheField) {
  struct Case {
    std::string name;
    std::function<void()> script;
    std::string message;
    int records;
    double balance;
  };
  auto enter = [this]() { Keys({k::kEnter}); };
  auto line = [this](const std::string& item) {
    Type(item);
    Keys({k::kEnter});
  };
  auto credit_note = [&]() {
    line("CREDIT");
    line("12");
  };
  const Case cases[] = {
      {"unknown invoice",
       [&]() {
         line("999");
         Keys({" ", k::kF10});
       },
       "Not found.", 3, 120},
      {"unknown credit note",
       [&]() {
         line("CREDIT");
         line("77");
         Keys({" ", k::kF10});
       },
       "Not found.", 3, 120},
      {"invoice on another line",
       [&]() {
         line("100");
         enter();  // cash 0
         enter();  // discount 0
         line("100");
         Keys({" ", k::kF10});
       },
       "Applied.", 3, 120},
      {"credit taken but not applied",
       [&]() {
         credit_note();
         enter();                  // credit 30.00
         Keys({k::kF10, " "});     // the message; back on line 1
         Keys({k::kF2, k::kF10});  // delete the credit line and leave
       },
       "Unapplied credit.", 3, 120},
      {"cash above the open balance",
       [&]() {
         line("100");
         Field("150");
         Keys({" "});
         enter();  // the cash again: 0
         enter();  // discount 0
         Keys({k::kF10});
       },
       "Exceed balance.", 3, 120},
      {"cash above the remaining cash",
       [&]() {
         line("100");
         Field("50");
         Keys({" "});
         enter();
         enter();
         Keys({k::kF10});
       },
       "Not enough cash.", 3, 120},
      {"discount above the open balance",
       [&]() {
         line("100");
         enter();  // cash 0
         Field("150");
         Keys({" "});
         Field("5");  // the discount field stays open
         Keys({k::kF10, "Y"});
       },
       "Exceed balance.", 4, 115},
      {"credit above the remaining credit",
       [&]() {
         credit_note();
         Field("10");
         line("100");
         enter();      // cash 0
         Field("0");   // discount 0 (2.00 is offered)
         Field("20");
         Keys({" "});
         Field("10");  // the credit field stays open
         Keys({k::kF10, "Y"});
       },
       "Not enough credit.", 5, 120},
      {"credit above the credit note",
       [&]() {
         credit_note();
         Field("40");
         Keys({" "});
         Field("0");
         Keys({k::kF10});
       },
       "Exceed original.", 3, 120},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    std::filesystem::remove(dir_.path() / "GLBKET13.RND");
    ManualPaymentOfNothing();
    c.script();
    Keys({k::kF10});  // the customer prompt
    RunRecorded();
    EXPECT_EQ(Target(), "MENU");
    EXPECT_TRUE(KeysUsedUp());
    EXPECT_GE(Saw(24, c.message), 0);
    const Ledger l = ReadLedger();
    EXPECT_EQ(l.count, c.records);
    EXPECT_DOUBLE_EQ(l.balance, c.balance);
    TearDown();
  }
}

// "Pay all invoices" asks no amount: the amount is what the lines apply, also after a line was
// changed by hand, so no cash that was never received becomes an overpayment.
TEST_F(CrcpScreenTest, PayAllAmountFollowsTheLinesChangedByHand) {
  Customer("ACME");
  Receipt("1", "1", "555");
  Keys({k::kDown, k::kEnter});  // line 2, invoice 200 as it stands
  Field("40");                  // cash 40.00 of the 50.00
  Keys({k::kEnter});            // discount 0
  Keys({k::kF10});              // nothing left over: no finance charge, no overpayment
  PostAndLeave();
  RunRecorded();
  EXPECT_TRUE(KeysUsedUp());
  EXPECT_LT(Saw(24, "Finance charge:"), 0);
  const Ledger l = ReadLedger();
  ASSERT_EQ(l.count, 8);
  for (const LedgerRecord& r : l.chain) EXPECT_NE(r.TransactionType(), posting::kOverpayment);
  EXPECT_DOUBLE_EQ(l.balance, 10.0);
  EXPECT_DOUBLE_EQ(l.chain[5].Amount(), -40.0);
  const auto gl = ReadGl();
  EXPECT_DOUBLE_EQ(Sum(gl), 0.0);
  EXPECT_DOUBLE_EQ(gl[0].amount, -110.0);  // the receivable: 108.00 cash + 2.00 discount
}

TEST_F(CrcpScreenTest, DateOnOrBeforeTheClosingDateIsRefused) {
  struct Case {
    std::string flag, closed;
    bool refused;
  } cases[] = {
      {"Y", "950115", true}, {"Y", "950116", true}, {"Y", "950114", false}, {"N", "950115", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag + c.closed);
    SetUp();
    std::filesystem::remove(dir_.path() / "GLBKET13.RND");
    Write("SYSPARAM", lib::fixtures::SysparamBuilder()
                          .CalendarYears(94, 1)
                          .ClosedBefore(c.closed, c.flag)
                          .Bytes());
    Customer("ACME");
    Receipt("1", "3", "1");  // the date: Enter on the default 95.01.15
    if (c.refused) Keys({" "});
    Keys({k::kF10, k::kF10});  // leave the next field (date again or amount), then the prompt
    RunRecorded();
    EXPECT_TRUE(KeysUsedUp());
    const int refused = Saw(24, "Periods prior to " + lib::DottedDate(c.closed) + " are closed.");
    EXPECT_EQ(refused >= 0, c.refused);
    EXPECT_EQ(Saw(1, "Month Ending 95.01.31") >= 0, !c.refused);
  }
}

TEST_F(CrcpScreenTest, DateOutsideTheCurrentPeriodAsksToContinue) {
  struct Case {
    std::string answer;
    int next_row, next_column;  // the field that takes the next key
    int leave_keys;
  } cases[] = {{"N", 24, 31, 1}, {"Y", 4, 66, 2}, {"X", 4, 52, 2}, {"0", 24, 31, 1},
               {"1", 4, 66, 2}};
  // The cursor stands inside the field: the customer code shows ACME, the date 95.01.15.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    SetUp();
    std::filesystem::remove(dir_.path() / "GLBKET13.RND");
    block_.CurrentPeriod = 14;
    Customer("ACME");
    Receipt("1", "3", "1");
    Keys({c.answer});
    for (int i = 0; i < c.leave_keys; ++i) Keys({k::kF10});
    RunRecorded();
    EXPECT_TRUE(KeysUsedUp());
    EXPECT_EQ(Target(), "MENU");
    const int asked = Saw(24, "Not in current period, continue?");
    ASSERT_GE(asked, 0);
    ASSERT_LT(static_cast<size_t>(asked + 1), pictures_.size());
    platform::TheConsole().SetState(pictures_[static_cast<size_t>(asked + 1)]);
    EXPECT_EQ(platform::TheConsole().CursorRow(), c.next_row);
    EXPECT_GE(platform::TheConsole().CursorColumn(), c.next_column);
    EXPECT_LE(platform::TheConsole().CursorColumn(), c.next_column + 8);
    TearDown();
  }
}

TEST_F(CrcpScreenTest, ItemListPagesWithF3AndF4InTheGrid) {
  struct Case {
    int invoices;
    bool paged;
  } cases[] = {{12, false}, {13, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.invoices);
    SetUp();
    std::filesystem::remove(dir_.path() / "GLBKET13.RND");
    std::vector<LedgerRecord> chain;
    for (int i = 1; i <= c.invoices; ++i) {
      LedgerRecord r =
          posting::fixtures::Entry("ACME", "ACME", std::to_string(100 + i), posting::kInvoice, "",
                                   10, i < c.invoices ? i + 2 : 0);
      r.SetDate("950105");
      chain.push_back(r);
    }
    Write("ARBKET", posting::fixtures::LedgerFile(chain));
    ManualPaymentOfNothing();
    Keys({k::kF4, k::kF3, k::kF10, k::kF10});
    RunRecorded();
    EXPECT_TRUE(KeysUsedUp());
    EXPECT_EQ(Saw(24, "Press <f3> <f4> to view.") >= 0, c.paged);
    // In the grid page 1 fills the three columns down: 101-104, 105-108, 109-112.
    const int first = Saw(24, "Enter 'CREDIT' for credit note.");
    ASSERT_GE(first, 0);
    EXPECT_EQ(RowRaw(19).substr(1, 6), "   101");
    EXPECT_EQ(RowRaw(19).substr(27, 6), "   105");
    EXPECT_EQ(RowRaw(22).substr(53, 6), "   112");
    const int second = Saw(19, "   113", first);
    EXPECT_EQ(second >= 0, c.paged);
    if (second >= 0) {
      EXPECT_EQ(RowRaw(19).substr(27, 6), "      ");
      EXPECT_EQ(RowRaw(20).substr(1, 6), "      ");
      EXPECT_GE(Saw(19, "   101", second), 0);  // F3 back to page 1
    }
    TearDown();
  }
}

TEST_F(CrcpScreenTest, ReceiptWhoseGlLinesAllFailSaysItDidNotPostToGl) {
  // While the posting is confirmed, another station takes every slot of the chart out of use:
  // every G/L line is skipped.
  std::vector<posting::fixtures::Account> accounts;
  for (const std::string& a : kAccounts) accounts.push_back({a, " ", {}});
  const posting::fixtures::Chart chart = posting::fixtures::MakeChart(accounts, 7);
  platform::TheConsole().AttachBackend(std::make_unique<posting::fixtures::ActionAtPrompt>(
      24, "Post this entry (y/n)?", [&] { Write("GLACCTS", chart.accounts); },
      std::make_unique<testing_support::ScreenRecorder>(&pictures_)));
  Customer("ACME");
  Receipt("4", "", "900", "500");
  Keys({"Y", " "});  // post; the message
  Keys({k::kF10});
  RunCrcp();
  platform::TheConsole().DetachBackend();
  EXPECT_TRUE(KeysUsedUp());
  EXPECT_GE(Saw(24, "Transaction didn't post to G/L."), 0);
  EXPECT_LT(Saw(24, "Transaction didn't post to Receivables."), 0);
  const Ledger l = ReadLedger();
  ASSERT_EQ(l.count, 4);
  EXPECT_EQ(l.chain.back().SourceTag(), "CRCF");
  EXPECT_DOUBLE_EQ(l.balance, -380.0);
  EXPECT_FALSE(GlEntriesWritten());
  // After a posting of an amount the prompt starts empty.
  ShowLastPicture();
  EXPECT_EQ(Row(24).substr(10), "Enter bill to code: ****** -");  // the empty field
}

TEST_F(CrcpScreenTest, BackFromMcshLeavesNoTraceOfTheReadingMessage) {
  block_.ReturnKey = "MCSH";
  auto& console = platform::TheConsole();
  console.Locate(1, 3);
  console.Print("ACME   - Acme Tools");  // the heading MCSH kept
  Keys({k::kF10});
  RunRecorded();
  EXPECT_EQ(Target(), "MENU");
  ASSERT_FALSE(pictures_.empty());
  console.SetState(pictures_.front());
  EXPECT_EQ(RowRaw(1), std::string(80, ' '));
  EXPECT_EQ(CellAt(1, 1).character, ' ');
  // The frame is drawn as on a fresh start.
  EXPECT_EQ(Row(3).substr(1, 20), "  Transaction Type  ");
}

// Rewrites the chart with the given slots for some accounts (every other account has 0101).
void WriteChart(CrcpTest& test, const std::map<std::string, std::vector<posting::fixtures::Slot>>& slots,
                const std::function<void(const std::string&, const std::string&)>& write) {
  (void)test;
  std::vector<posting::fixtures::Account> accounts;
  int budget = 0;
  for (const std::string& number : kAccounts) {
    posting::fixtures::Account a{number, " ", {}};
    const auto it = slots.find(number);
    if (it == slots.end()) {
      a.slots = {{"01", "01", ++budget}};
    } else {
      for (posting::fixtures::Slot slot : it->second) {
        slot.budget_record = ++budget;
        a.slots.push_back(slot);
      }
    }
    accounts.push_back(a);
  }
  const posting::fixtures::Chart chart = posting::fixtures::MakeChart(accounts, budget);
  write("GLINDEX", chart.index);
  write("GLACCTS", chart.accounts);
  write("GLBUDGET", chart.budget);
}

TEST_F(CrcpScreenTest, BankDivisionIsAskedAtColumn39AndOnePostsTheEntry) {
  WriteChart(*this, {{"100000", {{"01", "01", 0}, {"02", "01", 0}}}},
             [this](const std::string& n, const std::string& b) { Write(n, b); });
  Customer("ACME");
  Receipt("1", "1", "555");
  Keys({k::kF10});   // leave the grid
  Keys({k::kEnter});  // the bank's division as offered, 01; its one centre follows by itself
  Keys({"1"});       // Post this entry: 1 is yes
  Keys({k::kF10});
  RunRecorded();
  EXPECT_TRUE(KeysUsedUp());
  const int asked = Saw(24, "Post to Bank in division");
  ASSERT_GE(asked, 0);
  EXPECT_EQ(RowRaw(24).find("Post to Bank"), 13u);
  EXPECT_EQ(RowRaw(24).substr(38, 2), "01");  // the field at column 39, the default in it
  EXPECT_EQ(platform::TheConsole().CursorColumn(), 41);
  EXPECT_EQ(ReadLedger().count, 8);  // posted
  EXPECT_EQ(ReadGl()[1].key, "1000000101");
}

TEST_F(CrcpScreenTest, AnAccountWithNoSlotInUseIsAskedUntilTheLeaveKey) {
  WriteChart(*this, {{"120000", {}}},
             [this](const std::string& n, const std::string& b) { Write(n, b); });
  Customer("ACME");
  Receipt("1", "1", "555");
  Keys({k::kF10});  // leave the grid
  Type("01");       // no division is a choice: asked again
  Keys({k::kEnter, k::kF10});
  Keys({k::kF10});  // the customer prompt
  RunRecorded();
  EXPECT_TRUE(KeysUsedUp());
  EXPECT_GE(Saw(24, "Post to A/R in division"), 0);
  EXPECT_LT(Saw(24, "Post this entry (y/n)?"), 0);
  EXPECT_EQ(ReadLedger().count, 3);  // nothing posted
  EXPECT_FALSE(GlEntriesWritten());
}

TEST_F(CrcpScreenTest, APartlyPaidItemOffersItsDiscountAvailable) {
  // Invoice 100 (2% 10 days: 2.00 available) has 40.00 paid: 60.00 stays open.
  LedgerRecord i100 =
      posting::fixtures::Entry("ACME", "ACME", "100", posting::kInvoice, "", 100, 3);
  i100.SetDate("950105");
  i100.SetTermsNumber(1);
  LedgerRecord p100 =
      posting::fixtures::Entry("ACME", "ACME", "100", posting::kPayment, "9", -40, 0);
  p100.SetDate("950106");
  Write("ARBKET", posting::fixtures::LedgerFile({i100, p100}));
  Customer("ACME");
  Receipt("1", "3", "1", "50");
  Type("100");
  Keys({k::kEnter});
  Field("50");        // cash 50.00 of the 60.00
  Keys({k::kEnter});  // the discount as offered
  Keys({k::kF10, "Y", k::kF10});
  RunRecorded();
  EXPECT_TRUE(KeysUsedUp());
  const Ledger l = ReadLedger();
  ASSERT_EQ(l.count, 4);
  EXPECT_EQ(l.chain[3].TransactionType(), posting::kCreditAdjustment);
  EXPECT_DOUBLE_EQ(l.chain[3].Amount(), -2.0);
  EXPECT_DOUBLE_EQ(l.balance, 120.0 - 52.0);  // the stored 120.00 less cash and discount
}

TEST_F(CrcpScreenTest, TheItemNumberIsShownRightJustifiedOnceEntered) {
  ManualPaymentOfNothing();
  Type("99");
  Keys({k::kEnter, " ", k::kF10, k::kF10});
  RunRecorded();
  EXPECT_TRUE(KeysUsedUp());
  ASSERT_GE(Saw(24, "Not found."), 0);
  EXPECT_EQ(RowRaw(10).substr(1, 6), "    99");
}

TEST_F(CrcpScreenTest, EveryOpenItemIsGatheredBeyond180) {
  std::vector<LedgerRecord> chain;
  constexpr int kInvoices = 190;
  for (int i = 1; i <= kInvoices; ++i) {
    LedgerRecord r = posting::fixtures::Entry("ACME", "ACME", std::to_string(1000 + i),
                                              posting::kInvoice, "", 1, i < kInvoices ? i + 2 : 0);
    r.SetDate("950105");
    chain.push_back(r);
  }
  Write("ARBKET", posting::fixtures::LedgerFile(chain));
  PayAllOfAcme();
  RunRecorded();
  EXPECT_TRUE(KeysUsedUp());
  const Ledger l = ReadLedger();
  EXPECT_EQ(l.count, 2 * kInvoices);
  double open = 0;
  for (const LedgerRecord& r : l.chain) open = lib::RoundToPlaces(open + r.Amount(), 2);
  EXPECT_DOUBLE_EQ(open, 0.0);  // every invoice paid
  EXPECT_DOUBLE_EQ(l.balance, 120.0 - kInvoices);
  EXPECT_DOUBLE_EQ(Sum(ReadGl()), 0.0);
}

}  // namespace
}  // namespace crcp
