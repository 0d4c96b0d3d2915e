// CRCP: start-up, special accounts, the work files, the customer loop and the way out.
#include "posting/crcp/crcp.h"

#include <array>

#include "customers/code_tables.h"
#include "lib/common.h"
#include "lib/counted_file.h"
#include "lib/spframe.h"
#include "lib/sphelp.h"
#include "lib/spinput.h"
#include "lib/splookup.h"
#include "lib/spmessage.h"
#include "lib/sysparam.h"
#include "platform/console.h"
#include "posting/crcp/spcrcp02.h"
#include "posting/customer_fields.h"
#include "posting/gl_files.h"
#include "posting/ledger_file.h"

namespace crcp {
namespace {

// Six characters wide, since it is compared with a code that CustomerLoop has padded to 6; without
// the trailing blanks the match would fail.
const std::string kCashCode = "CASH  ";

using posting::PrintAt;
using posting::Trim;

// Work files go before the program leaves other than to MCSH, which takes them over.
void RemoveWorkFiles(Crcp& c) {
  const std::string stamp = lib::Common().WorkFileStamp;
  // HandOverToTorv can get here during start-up, before OpenFiles has run, so each file is tested
  // before it is unlocked and closed.
  for (lib::DataFile* f : {&c.open_items, &c.gl_work}) {
    if (f->IsOpen()) {
      if (f->IsLocked()) f->Unlock();
      f->Close();
    }
  }
  lib::RemoveWorkFile(std::string(posting::kOpenItemFilePrefix) + stamp);
  lib::RemoveWorkFile(std::string(posting::kGlWorkFilePrefix) + stamp);
  // The session ends last, once both files are closed and removed.
  c.work_files.End();
}

// Does not return, so callers need no exit path of their own and the clean-up has to come before
// the hand-over.
[[noreturn]] void HandOverToTorv(Crcp& c) {
  RemoveWorkFiles(c);
  lib::HandOver("TORV", "", lib::ReturnKeyRule::kKeep);
}

void ReadParameters(Crcp& c) {
  lib::CommonBlock& b = lib::Common();
  const lib::ParameterFile params = lib::LoadParameterFile();
  // Six blanks stand for the closing date when there is no parameter record; the fiscal years in
  // the common block are then left as they were.
  c.closed_date = params.empty ? "      " : params.period_close.ClosingDate();
  if (!params.empty) lib::LoadFiscalYears(params, b);

  lib::DataFile terms;
  customers::OpenTermsFile(terms);
  const customers::TermsTable table = customers::LoadTermsTable(terms);
  terms.Close();
  // The block holds rows 1 to 32; a 33rd row is left out and its items show blank terms.
  c.terms_count = std::min<int>(table.Count(), static_cast<int>(b.Receipt.TermsTable.size()) - 1);
  // The common block is shared, so every row is emptied first; a shorter table would otherwise
  // leave old terms behind its last row. Rows are filled from 1, and row 0 stays empty.
  for (auto& row : b.Receipt.TermsTable) row.clear();
  for (int i = 1; i <= c.terms_count; ++i) {
    b.Receipt.TermsTable[static_cast<size_t>(i)] = table.Row(i)->Record().bytes();
  }
}

// Fills the bank list and the posting accounts of the common block. Banks must also be found in
// the chart of accounts, because their description is shown with them; the other accounts are
// taken as stored, without a look-up.
void ReadSpecialAccounts(Crcp& c) {
  lib::CommonBlock& b = lib::Common();
  posting::OpenAccountIndexFile(c.account_index);
  c.account_index_count = lib::ReadIndexEntryCount(c.account_index);
  posting::OpenAccountFile(c.accounts);

  lib::DataFile special;
  posting::OpenSpecialAccountFile(special);
  b.Receipt.BankCount = 0;
  for (auto& bank : b.Receipt.BankList) bank.clear();
  using posting::SpecialAccount;
  for (SpecialAccount which : {SpecialAccount::kBankAccount1, SpecialAccount::kBankAccount2,
                               SpecialAccount::kBankAccount3}) {
    const auto account = posting::ReadSpecialAccount(special, which);
    // A bank that is not set up or not in the chart is skipped without leaving a gap: if only the
    // second and third are found, they take entries 1 and 2 and BankCount is 2.
    if (!account) continue;
    const int record =
        posting::LookUpAccount(c.account_index, c.account_index_count, c.accounts, *account);
    if (record == 0) continue;
    const posting::AccountRecord chart(c.accounts.Read(record));
    ++b.Receipt.BankCount;
    b.Receipt.BankList[static_cast<size_t>(b.Receipt.BankCount)] =
        lib::PadRight(*account, posting::kAccountWidth) + " " + Trim(chart.Description());
  }
  // Keeps two cases apart: a record not in use gives nullopt, while one in use with a blank
  // account gives the blanks. The deposit account below depends on this.
  auto raw = [&](SpecialAccount which) -> std::optional<std::string> {
    const posting::SpecialAccountRecord r(special.Read(static_cast<int>(which)));
    if (!r.InUse()) return std::nullopt;
    return r.Account();
  };
  const std::string blank(6, ' ');
  c.saved_receivable = raw(SpecialAccount::kReceivableAccount).value_or(blank);
  b.Receipt.ReceivableAccount = c.saved_receivable;
  b.Receipt.DiscountAccount = raw(SpecialAccount::kDiscountAccount).value_or(blank);
  b.Receipt.FinanceChargeAccount = raw(SpecialAccount::kFinanceChargeAccount).value_or(blank);
  b.Receipt.ExchangeAccount = raw(SpecialAccount::kExchangeAccount).value_or(blank);
  const auto deposit = raw(SpecialAccount::kDepositAccount);
  c.deposit_account = deposit.value_or("");
  // A deposit record in use but blank means deposits go to the receivable account. One not in use
  // leaves the account empty, and the check below then hands over to TORV.
  if (deposit && Trim(*deposit).empty()) c.deposit_account = c.saved_receivable;
  special.Close();

  auto blank_account = [](const std::string& a) { return Trim(a).empty(); };
  // The exchange account is not required here; CustomerLoop asks for it only when a customer with
  // a foreign currency is chosen.
  if (b.Receipt.BankCount == 0 || blank_account(c.saved_receivable) ||
      blank_account(c.deposit_account) || blank_account(b.Receipt.DiscountAccount) ||
      blank_account(b.Receipt.FinanceChargeAccount)) {
    HandOverToTorv(c);
  }
}

void OpenFiles(Crcp& c) {
  customers::OpenCustomerIndex(c.customer_index);
  customers::OpenCustomerOverflow(c.customer_overflow);
  customers::OpenCustomerFile(c.customers);
  posting::OpenLedgerFile(c.ledger);
  posting::OpenAccountPeriodFile(c.account_periods);

  // Each request carries the address of a file in c, so c has to stay in place while the files are
  // created.
  std::array<lib::WorkFileRequest, 2> requests = {
      lib::WorkFileRequest{std::string(posting::kOpenItemFilePrefix), posting::kOpenItemLineLength,
                           &c.open_items},
      lib::WorkFileRequest{std::string(posting::kGlWorkFilePrefix), posting::kGlWorkRecordLength,
                           &c.gl_work}};
  lib::CreateWorkFiles(requests, lib::StampDigits::kMinutes);
  // The session is given the paths only after creation, when the stamped names are settled.
  for (const lib::DataFile* f : {&c.open_items, &c.gl_work}) c.work_files.Name(f->HostPath());
  c.open_items.Lock();
  c.gl_work.Lock();
}

void ShowCustomerHeading(Crcp& c) {
  const lib::CommonBlock& b = lib::Common();
  auto& console = platform::TheConsole();
  console.Colour(b.ColourHighlight1, b.ColourHighlight2);
  PrintAt(1, 3, b.Receipt.CustomerCode + " - " + lib::PadRight(b.Receipt.CustomerName, 30));
  console.Colour(b.ColourFrame, b.ColourBackground);
  // Repainting the entry row wipes what was typed for the previous receipt. It relies on the row
  // text handed to DrawCashReceiptFrame at start-up.
  PrintAt(4, 1, c.entry_row);
  console.Colour(15, b.ColourBackground);
  // Blanks the three value fields of row 6: columns 10 to 25, 43 to 54 and 69 to 79.
  PrintAt(6, 10, std::string(16, ' '));
  PrintAt(6, 43, std::string(12, ' '));
  PrintAt(6, 69, std::string(11, ' '));
  console.Colour(b.ColourText, b.ColourBackground);
}

[[noreturn]] void EndProgram(Crcp& c) {
  RemoveWorkFiles(c);
  lib::ClearLine(24);
  lib::HandOver("MENU", "Returning to a/r menu. Please wait ...", lib::ReturnKeyRule::kOwnCode);
}

// One pass handles one customer choice. Every refusal goes back to the prompt with continue, and
// Escape at the code prompt is the one way to return; CrcpMain then ends the program.
void CustomerLoop(Crcp& c) {
  lib::CommonBlock& b = lib::Common();
  const std::string country = b.CountryCode.substr(0, 1);
  for (;;) {
    lib::ClearLine(24);
    PrintAt(24, 11,
            "Enter bill to code: " + b.Receipt.CustomerCode + " - " + b.Receipt.CustomerName);
    // The reset leaves customer code and name alone, so the last customer is still offered as the
    // default answer.
    c.ResetReceipt();

    lib::CodeField field;
    field.main_index = &c.customer_index;
    field.list = &c.overflow_list;
    // The main index count is read again on each pass, whereas the overflow list was loaded once
    // by CrcpMain.
    field.main_count = static_cast<int16_t>(lib::ReadIndexEntryCount(c.customer_index));
    field.list_count = static_cast<int16_t>(c.overflow_list.size());
    field.field_row = 24;
    field.field_column = 31;
    field.data_file = nullptr;
    field.window.headings = {"Ship", "Name", "Bill", ""};
    field.window.prompt = "Enter customer code";
    field.window.first_extra = lib::TextColumn(&c.customers, 6, 6);
    lib::CodeChoice choice = lib::SwitchPickRecordFrom(field, b.Receipt.CustomerCode);
    const std::string code = lib::PadRight(choice.code, 6);
    lib::ClearLine(24);
    if (Is(choice.exit_key, b.KeyEscape)) return;
    // Any other exit key starts the prompt again without choosing a customer.
    if (!choice.exit_key.empty()) continue;

    if (code == kCashCode) {
      PrintAt(24, 16, "Customer name?");
      // The code is set before the name is asked, so Escape at the name returns to a prompt that
      // already offers the cash code.
      b.Receipt.CustomerCode = kCashCode;
      b.Receipt.CustomerRecord = choice.record_number;
      FieldAnswer name = AskField(24, 31, 30, false, false, "", false);
      lib::ClearLine(24);
      if (Is(name.key, b.KeyEscape)) continue;
      b.Receipt.CustomerName = lib::PadRight(name.value, 30);
      b.Receipt.Currency = country;
      c.cash_customer = true;
      // An empty record replaces the previous customer's, so none of its data can reach a cash
      // receipt. No open items are loaded on this path.
      c.customer = customers::CustomerRecord();
      ShowCustomerHeading(c);
      EnterReceiptLine(c);
      continue;
    }
    // Customer records start at record 2, so the last valid one is the count plus 1: with 50
    // customers, 2 to 51 are accepted.
    if (!(choice.found_in_main || choice.found_in_list) || choice.record_number < 2 ||
        choice.record_number > lib::CountedRecords(c.customers) + 1) {
      continue;
    }
    customers::CustomerRecord customer(c.customers.Read(choice.record_number));
    if (customer.CustomerCode() != code) continue;  // a damaged index never gives a wrong customer
    if (customer.BillToCode() != customer.CustomerCode()) {
      lib::PressSpaceMessage("This is ship to, it is billed to '" + customer.BillToCode() + "'.",
                             24, 0);
      // The bill-to code becomes the default of the next prompt, so the user only has to confirm
      // it. The name is blanked because that record has not been read yet.
      b.Receipt.CustomerCode = customer.BillToCode();
      b.Receipt.CustomerName = std::string(30, ' ');
      continue;
    }
    c.cash_customer = false;
    c.customer = customer;
    b.Receipt.CustomerRecord = choice.record_number;
    b.Receipt.CustomerCode = code;
    b.Receipt.CustomerName = customer.Name();
    b.Receipt.Currency = customer.Currency();
    if (posting::customer::IsForeignCurrency(b.CountryCode, customer.Currency())) {
      if (Trim(b.Receipt.ExchangeAccount).empty()) HandOverToTorv(c);
      // A default rate of 0 means none is set and is taken as 1, which keeps converted amounts
      // from becoming zero. This must follow ResetReceipt, which puts both rates back to 1.
      const float rate = b.DefaultExchangeRate == 0 ? 1.0f : b.DefaultExchangeRate;
      b.Receipt.ExchangeRate = rate;
      c.home_rate = rate;
    }
    ShowCustomerHeading(c);
    b.Receipt.TransactionType = "P";
    // Loading comes first: it walks the customer's chain, which settles ledger_damaged for the
    // test below. The items are still shown when the chain is damaged; only the entry is refused.
    LoadOpenItems(c, true);
    c.list_page = 1;
    ShowOpenItems(c, true);
    if (c.ledger_damaged) {
      // Nothing may be applied to or posted on a chain that cannot be walked whole.
      lib::PressSpaceMessage("The ledger of this customer is damaged. Nothing can be posted.", 24,
                             0);
      continue;
    }
    EnterReceiptLine(c);
  }
}

}  // namespace

std::string AskYesNoAnswer(int row, int column) {
  // Any character is taken (some questions ask again on another answer); 1 and 0 are yes and no.
  const std::string answer = AskField(row, column, 1, true, false, "", false).value;
  if (answer == "1") return "Y";
  if (answer == "0") return "N";
  // Anything else, an empty answer included, goes back unchanged, so callers must not take "not Y"
  // to mean "N".
  return answer;
}

// Clears what belongs to one receipt, both here and in the common block. Customer, bank list and
// start-up values survive.
void Crcp::ResetReceipt() {
  lib::CommonBlock& b = lib::Common();
  b.Receipt.ExchangeRate = 1.0f;
  home_rate = 1.0;
  b.Receipt.Currency = b.CountryCode.substr(0, 1);
  converted_amount = 0;
  // Restored from the start-up copy, so a change made for one receipt does not carry over to the
  // next.
  b.Receipt.ReceivableAccount = saved_receivable;
  b.Receipt.CashAmount = 0;
  balance = 0;
  item_count = 0;
  open_invoice_count = 0;
  list_page = 1;
  lines.clear();
  discount_total = leftover = overpayment = finance_charge = 0;
  deposit_applied = credit_reversed = 0;
  new_item_number.clear();
  credits_used.clear();
  search_currency.clear();
  b.Receipt.Date = b.AccountingDate;
  previous_date = b.AccountingDate;
  amount_typed = false;
  ledger_only = false;
}

void CrcpMain() {
  lib::CommonBlock& b = lib::Common();
  Crcp c;
  // Compared as text: level "9" passes, "8" does not.
  c.ledger_only_allowed = b.UserLevel > "8";
  c.returning_from_mcsh = lib::CameFrom("MCSH");
  lib::StartUpScreen(c.returning_from_mcsh ? lib::StartUpStyle::kKeepScreen
                                           : lib::StartUpStyle::kTextColour);
  b.Receipt.BankCount = 0;
  ReadParameters(c);
  // Runs before OpenFiles, so a hand-over for missing accounts happens before any work file has
  // been created.
  ReadSpecialAccounts(c);
  OpenFiles(c);

  // Back from MCSH the frame is painted over the screen MCSH left, without clearing it.
  int16_t mode = 0;
  DrawCashReceiptFrame(c.cheque_caption, c.entry_row, c.list_row, mode, !c.returning_from_mcsh);
  DrawApplyGrid(c);

  const int overflow_count = lib::ReadIndexEntryCount(c.customer_overflow);
  if (overflow_count > 0) {
    lib::LoadOverflowIndex(lib::kCodeKeyWidth, 0, c.customer_overflow, overflow_count,
                           c.overflow_list);
  }
  b.Receipt.CustomerCode = std::string(6, ' ');
  b.Receipt.CustomerName.clear();
  CustomerLoop(c);
  EndProgram(c);
}

}  // namespace crcp
