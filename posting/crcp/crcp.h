// CRCP, cash receipts: the user picks a bill-to customer, enters one receipt at a time
// (payment, cheque reversal, NSF cheque or deposit), applies it to the customer's open items and
// posts it to the ledger, the customer balance and the general ledger. Receipts not applied to
// open items, and every receipt of the cash customer, go to MCSH, which hands back to CRCP.
//
// The program's life (CrcpMain):
//
//   start --StartUp--> special accounts read --missing--> HandOver TORV
//         --work files CRCPIV/CRCPGL created and locked--> customer prompt (CustomerLoop)
//   customer prompt --leave--> EndProgram: work files removed, HandOver MENU
//   customer prompt --code--> EnterReceiptLine --method "M"--> HandOverToMcsh (files unlocked)
//                                              --type "D"--> PostReceipt --> customer prompt
//                                              --other--> ApplyScreen --> PostReceipt --> prompt
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "customers/customer_file.h"
#include "lib/data_file.h"
#include "lib/spindex.h"
#include "posting/field_helpers.h"
#include "posting/receipt_work_files.h"
#include "posting/work_file_session.h"

namespace crcp {

inline constexpr std::string_view kProgramCode = "CRCP";
inline constexpr int kMaxApplyLines = 180;
inline constexpr int kItemsPerListPage = 12;

// A credit item from which the receipt takes credit.
struct CreditUsed {
  std::string reference;
  double remaining = 0;
};

// The choices of the division, bank and conversion step.
struct PostingChoice {
  std::string receivable_division, receivable_centre;
  std::string bank_account;
  std::string bank_division, bank_centre;
};

// What one posting wrote.
struct PostingOutcome {
  std::string refusal;  // why nothing was written, shown after the locks are released
  bool ledger_written = false;
  bool entry_written = false;
  double batch_sum = 0;
  std::vector<int> ledger_records;
};

struct Crcp {
  // The work files' session: declared first, so it ends after every file is closed.
  posting::WorkFileSession work_files;
  // Files, open for the whole run.
  lib::DataFile customers, customer_index, customer_overflow, ledger;
  lib::DataFile account_index, accounts, account_periods;
  lib::DataFile open_items, gl_work;  // CRCPIV, CRCPGL
  int account_index_count = 0;
  lib::OverflowList overflow_list;

  // Program-wide values.
  bool ledger_only_allowed = false;
  bool returning_from_mcsh = false;
  std::string closed_date = "      ";
  int terms_count = 0;
  std::string saved_receivable;
  std::string deposit_account;
  std::string cheque_caption, entry_row, list_row;

  // The customer.
  customers::CustomerRecord customer;
  bool cash_customer = false;

  // The receipt.
  double home_rate = 1.0;
  double converted_amount = 0;
  bool amount_typed = false;
  bool ledger_only = false;
  std::string previous_date;
  std::string period_end;
  double balance = 0;
  bool ledger_damaged = false;  // the last walk of the customer's chain met a bad link or a loop
  int item_count = 0;
  int open_invoice_count = 0;
  int list_page = 1;
  int sign = 1;
  std::vector<posting::OpenItemLine> lines;  // the apply lines
  double discount_total = 0, leftover = 0, overpayment = 0, finance_charge = 0;
  double deposit_applied = 0, credit_reversed = 0;
  std::string new_item_number;
  std::vector<CreditUsed> credits_used;
  std::string search_currency;  // currency letter of the last ledger search

  void ResetReceipt();
};

// The program: start-up, customer loop, end. Runs inside lib::RunProgram.
void CrcpMain();

// --- Open items (open_items.cpp)
// Gathers the customer's open items into CRCPIV (gather on) or only sums the balance.
void LoadOpenItems(Crcp& c, bool gather);
void ShowOpenItems(Crcp& c, bool gather);
// The customer's balance (the sum of its chain) on row 6, column 10.
void ShowBalance(const Crcp& c);

// --- Receipt entry (receipt_entry.cpp)
void EnterReceiptLine(Crcp& c);
[[noreturn]] void HandOverToMcsh(Crcp& c);
// The prompt-and-answer of one field of a posting screen (the switch editor).
using posting::AskField;
using posting::FieldAnswer;
// A one-character answer in upper case, 1 taken as "Y" and 0 as "N".
std::string AskYesNoAnswer(int row, int column);
using posting::Is;

// --- Apply screen (apply_screen.cpp)
// Fills the lines for "Pay all" and "Pay oldest" from CRCPIV; gives the remaining cash.
double AutoApply(Crcp& c);
void ApplyScreen(Crcp& c);
// The apply grid on rows 8 to 16 (lines on rows 10 to 15).
void DrawApplyGrid(Crcp& c);
struct LedgerSearch {
  bool found = false;
  int found_record = 0;  // the last record with the sought number (or reference)
  bool credit_found = false;
  int credit_record = 0;
  int insertion_point = 0;  // the last record stepped past; 0 = before the head
  int highest_credit_reference = 0;
  int highest_nc_number = 0;
  std::string salesrep;
  std::string currency;
};
LedgerSearch FindInvoiceInLedger(Crcp& c, const std::string& invoice_number,
                                 const std::string& reference, bool whole_chain);
// "OP"/"DP"/"NC" + (m + 1), m taken as 1000 below 1000 or above 9998.
std::string NextNumberAfter(const std::string& prefix, int highest);

// --- Posting (receipt_posting.cpp)
void PostReceipt(Crcp& c);
// The divisions, bank and conversion questions; false when the posting cannot go on.
bool ChooseBankAndDivisions(Crcp& c, PostingChoice& choice);
// Everything the posting writes, under its locks, with no question asked.
PostingOutcome WriteReceipt(Crcp& c, const PostingChoice& choice);
// The G/L lines of the receipt, as CRCPGL will hold them (after the ledger records were written).
std::vector<posting::GlWorkRecord> BuildGlLines(Crcp& c, const PostingChoice& choice,
                                                const std::vector<posting::OpenItemLine>& items);

}  // namespace crcp
