// MCSH, miscellaneous receipts: a receipt that is not applied to an open invoice of the ledger.
// For the cash customer it posts a cash sale to the general ledger and the profit file; for a
// bill-to it creates the invoice, pays it at once in the ledger and posts the general ledger,
// the sales history and the profit file. Only CRCP starts it (with the receipt in the common
// block's ReceiptHandOff and its two work files), and it always hands back to CRCP.
//
// The program's life (McshMain):
//
//   CRCP --HandOver--> StartUp: special accounts and pairs read, files opened,
//                      CRCPIV + stamp and CRCPGL + stamp opened and locked whole
//        --EnterMiscInvoice--> leave key ------------------------------------> Leave
//        --number, comment--> DistributionScreen --abandoned--------------------> Leave
//                                                --balanced--> PostMiscReceipt --> Leave
//   Leave: CRCPIV unlocked, CloseAllFiles, both work files removed,
//          ReturnKey "MCSH" + suffix, HandOver CRCP
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "lib/data_file.h"
#include "lib/spindex.h"
#include "posting/gl_files.h"
#include "posting/receipt_work_files.h"
#include "posting/work_file_session.h"

namespace mcsh {

inline constexpr std::string_view kProgramCode = "MCSH";
inline constexpr int kMaxPairs = 34;
inline constexpr int kMaxLines = 120;
inline constexpr int kRowsPerPage = 12;
inline constexpr int kMaxPages = 10;

// One distribution line: the first 49 bytes of a GlWorkRecord.
struct DistributionLine {
  std::string account;  // blank: an empty line
  std::string description;
  std::string division = "  ";
  std::string centre = "  ";
  double amount = 0;  // never negative
  std::string side;   // "D", "C" or "" while none is chosen
  bool Empty() const;
};

// The totals of the distribution, recomputed from every line.
struct DistributionTotals {
  double distribution = 0;  // debit +, credit -; a plain sum
  double tax1 = 0, tax2 = 0, special = 0, pair_sales = 0, pair_cost = 0;
  bool touches_pair = false;  // the sales history is to be updated
};

struct Mcsh {
  // The work files CRCP handed on: declared first, so it ends after every file is closed.
  posting::WorkFileSession work_files;
  lib::DataFile customers, ledger, account_index, accounts, account_periods;
  lib::DataFile open_items, gl_work;  // CRCPIV, CRCPGL + stamp
  int account_index_count = 0;
  std::string tax1_account, tax2_account, other_charges_account;  // blank when not set up
  std::vector<posting::ReservedAccountPair> pairs;                // at most kMaxPairs

  bool cash_customer = false;
  std::string invoice_number = "      ";  // right-justified
  std::string comment;
  std::vector<DistributionLine> lines;
  DistributionTotals totals;
};

// The search of a customer's chain for an invoice number.
struct InvoiceSearch {
  bool found = false;
  int record = 0;
  std::string salesrep;
  std::string currency;     // first letter of the match's currency
  int insertion_point = 0;  // last record not greater than the number; 0 = before the head
  bool damaged = false;     // the chain has a bad link or a loop: nothing may be posted
};

// The whole program. Runs inside lib::RunProgram with the ReceiptHandOff form.
void McshMain();

// --- Start-up, questions and the chain walk (mcsh.cpp)
// Invoice number and comment; false when the user left with the leave key (or the chain of the
// customer is damaged, which is reported).
bool EnterMiscInvoice(Mcsh& m);
void EnterMiscComment(Mcsh& m);
InvoiceSearch FindInvoiceInLedger(Mcsh& m, const std::string& invoice_number, int customer_record);
// The division (and then the profit centre) of an account at a position; false when the user
// left with the leave key.
bool EnterAccountDivision(const posting::AccountRecord& account, int row, int column,
                          std::string& division);
bool EnterAccountProfitCentre(const posting::AccountRecord& account, const std::string& division,
                              int row, int column, std::string& centre);

// --- Distribution (distribution.cpp)
DistributionTotals ComputeTotals(const Mcsh& m, const std::vector<DistributionLine>& lines);
// Receipt amount + total for a payment, receipt amount - total for every other type.
double OutstandingBalance(const Mcsh& m);
// Recomputes the totals, writes CRCPGL records 1..n and shows the totals on row 23.
void WriteDistributionLines(Mcsh& m);
// The screen; posts (PostMiscReceipt) when the distribution balances.
void DistributionScreen(Mcsh& m);

// --- Posting (misc_posting.cpp)
struct MiscChoice {
  std::string receivable_division = "  ", receivable_centre = "  ";
  std::string bank_account;
  std::string bank_division = "  ", bank_centre = "  ";
};
struct MiscOutcome {
  bool posted_to_gl = false;
  bool posted_to_receivables = false;
  double gl_sum = 0;
  int last_ledger_record = 0;
  bool refused = false;  // a check before the first write failed: nothing written
};
void PostMiscReceipt(Mcsh& m);
bool ChooseBankAndDivisions(Mcsh& m, MiscChoice& choice);
// Everything the posting writes, under its locks, with no question asked.
MiscOutcome WriteMiscPosting(Mcsh& m, const MiscChoice& choice);

}  // namespace mcsh
