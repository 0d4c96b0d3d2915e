// TRNP's program-wide state and the routines its modules share: the start-up values (level
// flags, special accounts, terms table, open files), the customer of the cycle, the transaction
// on the entry line and its distribution. One Trnp object lives for the whole run.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "customers/code_tables.h"
#include "lib/common.h"
#include "lib/data_file.h"
#include "lib/spindex.h"
#include "lib/sysparam.h"
#include "posting/gl_files.h"
#include "posting/ledger_file.h"
#include "posting/trnp/trnp.h"

namespace posting::trnp {

// Screen rows of the program.
inline constexpr int16_t kEntryRow = 5;
inline constexpr int16_t kBalanceRow = 7;
inline constexpr int16_t kGridTopRow = 8;
inline constexpr int16_t kFirstDetailRow = 11;
inline constexpr int16_t kLastDetailRow = 20;
inline constexpr int16_t kTotalsRow = 22;
inline constexpr int16_t kQuestionRow = 23;
inline constexpr int16_t kPromptRow = 24;
inline constexpr int16_t kMessageRow = 25;

inline constexpr std::string_view kClientCompany = "MAROVEL STOCKS";
inline constexpr std::string_view kClientReceivableAccount = "101202";

enum class GridShown { kNone, kLedger, kDistribution };

struct SpecialAccounts {
  std::string receivable_fixed;
  std::string receivable;  // the working copy, replaced for one posting by the client case
  std::string tax1;
  std::string tax2;  // blank unless country "B" or "C" and set up
  std::string other_charges;
  std::string exchange;  // blank when not set up
  std::vector<ReservedAccountPair> pairs;
};

class Trnp {
 public:
  // Start-up and the customer cycle; never returns.
  [[noreturn]] void Run();

  // --- start-up values ---
  bool ledger_allowed = false;  // level 9
  bool adjust_allowed = false;  // levels 6 to 9
  std::string closed_before;    // "" when no period is closed
  SpecialAccounts accounts;
  customers::TermsTable terms;
  std::vector<std::string> terms_texts;
  lib::DataFile index, overflow, customers, ledger, gl_index, gl_accounts, gl_budget;
  int index_count = 0, overflow_count = 0, gl_index_count = 0;
  lib::OverflowList overflow_list;

  // --- the customer of the cycle ---
  std::string last_code = std::string(6, ' ');
  std::string last_name = std::string(30, ' ');
  std::string customer_code;
  int customer_record = 0;
  std::string bill_to_code;
  int bill_to_record = 0;
  int head = 0;
  double credit_limit = 0;
  std::string currency;
  double rate = 1.0;

  // --- the transaction ---
  char type = ' ';  // 'I', 'D', 'C'
  bool ledger_only = false;
  std::string invoice;  // E
  std::string credit;   // R
  bool used_credit = false;
  std::string matched_salesrep;
  std::string purchase_order;
  std::string date;
  int period = 0;
  std::string comment;
  double amount = 0;
  double invoice_balance = 0;
  double customer_balance = 0;
  bool done = false;

  // --- the distribution ---
  std::vector<DistributionLine> lines;
  double net = 0;            // N: debits - credits
  double undistributed = 0;  // U
  std::string ar_division, ar_centre;
  int16_t terms_number = 0;
  bool history = true;
  DistributionLine receivable_line;
  bool has_exchange_line = false;
  DistributionLine exchange_line;

  GridShown grid = GridShown::kNone;

  // --- trnp.cpp ---
  void StartUp();
  void CustomerCycle();
  void FindBillTo(const std::string& code);
  [[noreturn]] void Leave();
  bool IsBillTo() const { return customer_record == bill_to_record; }
  bool IsCreditItem() const { return invoice == "CREDIT"; }

  // --- trnp_ledger.cpp ---
  void CustomerBalance();
  void InvoiceBalance();
  void ShowLedger();
  void ClearLedgerArea();
  void PostLedgerOnly();
  // The ledger entry of the transaction in division, before its amounts, reference, source,
  // comment and salesrep: posting number 0 and no next record.
  LedgerRecord NewLedgerRecord(std::string_view division) const;
  std::string PickLedgerProfitCentre();
  // NextDocumentNumber: false (message shown) when no pattern matches.
  bool NextDocumentNumber(std::string_view division, std::string_view centre);
  void AskTerms();

  // --- trnp_entry.cpp ---
  void EnterTransaction();

  // --- trnp_distribution.cpp ---
  void EnterDistribution();
  void DistributionTotals();
  std::string BalanceQuestion() const;
  bool ConfirmPosting();
  bool PickReceivableAccount();
  void PostWithDistribution();

  // Helpers of every module.
  static void Put(int row, int column, std::string_view text, int foreground = -1,
                  int background = -1);
  static void PutHighlight(int row, int column, std::string_view text);
  static void Clear(int row);
  static void ClearFrom(int row, int column, int width);
  static void Beep();
  static void Message(const std::string& text, int16_t row = kPromptRow);
  static bool Ask(const std::string& question, int16_t colour);
  void DrawGrid(const std::vector<std::string>& heads, const std::vector<int>& widths);
  std::string empty_row;  // the empty body row of the grid on the screen
};

// Reads a text field with the switch editor; gives the value and the key that ended it.
struct FieldInput {
  std::string value;
  std::string exit_key;
};
FieldInput ReadSwitchField(int row, int column, int length, bool upper, bool numeric, int width,
                           const std::string& start, const std::string& switch_chars = "");
FieldInput ReadNumberField(int row, int column, int length, int width, const std::string& start);

// The refusal of a posting by the position test ("Invoice '...' exists ..."); "" when it may go
// on. full: the full posting's texts, which name the customer.
std::string LedgerRefusal(const Trnp& t, const LedgerPosition& p, bool full);

using lib::IsKey;
bool IsLeaveKey(const std::string& key);
bool IsPageDown(const std::string& key);

// The absolute value in mask with " Dr" / " Cr" after it.
std::string BalanceText(std::string_view mask, double value);

}  // namespace posting::trnp
