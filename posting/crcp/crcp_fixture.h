// The CRCP test fixture: a small data directory (ACME with two invoices and a credit note, the
// cash customer, a ship-to, a chart of seven accounts) and CRCP run in-process with a key script.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "customers/code_tables_fixture.h"
#include "customers/customer_fixture.h"
#include "lib/common.h"
#include "lib/counted_file.h"
#include "lib/spframe.h"
#include "lib/sysparam_fixture.h"
#include "platform/host_path.h"
#include "platform/program_start.h"
#include "posting/crcp/crcp.h"
#include "posting/data_dir_fixture.h"
#include "posting/posting_fixture.h"
#include "posting/receipt_program_fixture.h"
#include "tests/support/screen_fixture.h"

namespace crcp::fixture {

namespace k = platform::keys;
using posting::LedgerRecord;

// Accounts of the chart: bank, second bank, receivable, deposit, discount, finance, exchange.
inline const std::vector<std::string> kAccounts = {"100000", "110000", "120000", "230000",
                                                   "410000", "420000", "430000"};

class CrcpTest : public posting::fixtures::ReceiptProgramTest {
 protected:
  void SetUp() override {
    ReceiptProgramTest::SetUp();
    WriteData();
  }

  // ACME (record 3) owns invoices 100 (100.00, 2% 10 days) and 200 (50.00, no discount terms)
  // and credit note 12 (-30.00): records 2, 3, 4; balance 120.00. SHIP01 is its ship-to.
  void WriteData(bool second_bank = false, std::string deposit = "230000") {
    Write("SYSPARAM", lib::fixtures::SysparamBuilder().CalendarYears(94, 1).Bytes());
    Write("ARTERM",
          customers::fixtures::TableBuilder(customers::kTermsRecordLength)
              .Record(customers::fixtures::Terms("2% 10 Net 30", 2.0f, 10, 30, 0).Record())
              .Bytes());
    customers::fixtures::CustomerFileBuilder file;
    file.Add(customers::fixtures::BillTo("CASH  ", "Cash customer"));
    customers::CustomerRecord acme = customers::fixtures::BillTo("ACME  ", "Acme Tools");
    acme.SetCurrency("U");
    acme.SetSalesrepCode("JB ");
    customers::CustomerRecord ship = customers::fixtures::ShipTo("SHIP01", "ACME  ");
    const int a = file.Add(acme);
    file.Add(ship);
    LedgerRecord i100 =
        posting::fixtures::Entry("ACME", "ACME", "100", posting::kInvoice, "", 100, 3);
    i100.SetDate("950105");
    i100.SetTermsNumber(1);
    LedgerRecord i200 =
        posting::fixtures::Entry("ACME", "ACME", "200", posting::kInvoice, "", 50, 4);
    i200.SetDate("950106");
    i200.SetTermsNumber(0);
    LedgerRecord cn = posting::fixtures::Entry("ACME", "ACME", "CREDIT", posting::kCreditAdjustment,
                                               "12", -30, 0);
    cn.SetDate("950107");
    Write("ARBKET", posting::fixtures::LedgerFile({i100, i200, cn}));
    file.At(a).Record().SetInt16(customers::CustomerRecord::kLedgerHeadPos, 2);
    file.At(a).SetBalance(120);
    Write("ARCUSTS", file.Bytes());
    Write("ARINDEX",
          customers::fixtures::CustomerIndexBuilder({{"ACME  ", 3}, {"CASH  ", 2}, {"SHIP01", 4}})
              .Bytes());
    Write("AROVER", customers::fixtures::CustomerIndexBuilder().Bytes());

    std::vector<posting::fixtures::Account> accounts;
    for (size_t i = 0; i < kAccounts.size(); ++i) {
      accounts.push_back({kAccounts[i], " ", {{"01", "01", static_cast<int>(i) + 1}}});
    }
    const posting::fixtures::Chart chart = posting::fixtures::MakeChart(accounts, 7);
    Write("GLINDEX", chart.index);
    Write("GLACCTS", chart.accounts);
    Write("GLBUDGET", chart.budget);
    std::string special(17 * 18, ' ');
    auto set = [&](int record, const std::string& account) {
      special.replace(static_cast<size_t>(17 * (record - 1)), 7, "@" + account);
    };
    special.replace(0, 2, std::string("\0\0", 2));
    set(3, "100000");
    if (second_bank) set(4, "110000");
    set(7, "120000");
    set(8, "410000");
    set(12, "420000");
    set(16, "430000");
    set(18, deposit);
    Write("GLSPACCT", special);
  }

  // Runs CRCP with the block; the last hand-over is recorded.
  int RunCrcp() { return RunReceiptProgram("CRCP", CrcpMain); }

  // The customer prompt with a code; Enter.
  void Customer(const std::string& code) {
    Type(code);
    Keys({k::kEnter});
  }
  // Type (hot key), method (hot key), cheque, date (default), then the amount when asked.
  void Receipt(const std::string& type, const std::string& method, const std::string& cheque,
               const std::string& amount = "") {
    Keys({type});
    if (!method.empty()) Keys({method});
    Type(cheque);
    Keys({k::kEnter, k::kEnter});
    if (!amount.empty()) {
      Type(amount);
      Keys({k::kEnter});
    }
  }
  void PostAndLeave() {
    Keys({"Y"});      // Post this entry
    Keys({k::kF10});  // customer prompt: leave
  }
  // A cheque 555 from ACME paying all its items, posted; then leave.
  void PayAllOfAcme() {
    Customer("ACME");
    Receipt("1", "1", "555");
    Keys({k::kF10});  // leave the grid
    PostAndLeave();
  }
  // The same run through: whether CRCP handed over to MENU at the end.
  bool PayAllOfAcmeToTheEnd() {
    PayAllOfAcme();
    RunCrcp();
    return Target() == "MENU";
  }

  struct Ledger {
    std::vector<LedgerRecord> chain;  // ACME's chain in order
    double balance = 0;
    int count = 0;
  };
  // strict: every counted record is on the chain (a crash may leave the last one unlinked).
  Ledger ReadLedger(bool strict = true) {
    Ledger out;
    out.balance = posting::fixtures::ReadCustomerBalance(3);
    out.count = posting::fixtures::ReadLedgerCount();
    out.chain = posting::fixtures::ReadCustomerChain(3);
    if (strict) {
      EXPECT_EQ(static_cast<int>(out.chain.size()), out.count) << "a record off the chain";
    }
    EXPECT_LE(static_cast<int>(out.chain.size()), out.count);
    return out;
  }

  // Runs CRCP keeping the screen as it stood before each key.
  int RunRecorded() {
    pictures_.clear();
    platform::TheConsole().AttachBackend(
        std::make_unique<testing_support::ScreenRecorder>(&pictures_));
    const int rc = RunCrcp();
    platform::TheConsole().DetachBackend();
    return rc;
  }
  // The first picture (from index from on) whose row holds text; -1 when none does.
  int Saw(int row, const std::string& text, int from = 0) {
    for (size_t i = static_cast<size_t>(from); i < pictures_.size(); ++i) {
      platform::TheConsole().SetState(pictures_[i]);
      if (RowRaw(row).find(text) != std::string::npos) return static_cast<int>(i);
    }
    return -1;
  }
  // The screen before the last key.
  void ShowLastPicture() {
    ASSERT_FALSE(pictures_.empty());
    platform::TheConsole().SetState(pictures_.back());
  }

  std::vector<platform::ScreenState> pictures_;
};

}  // namespace crcp::fixture

// What the tests of CRCP name without the fixture's namespace.
namespace crcp {
namespace k = platform::keys;
using fixture::CrcpTest;
using fixture::kAccounts;
using posting::LedgerRecord;
}  // namespace crcp
