// The items of one customer's statement: the walks over the bill-to's ledger chain that net its
// items into invoice groups (work file SMT1), age them (SMT3) and decide the detail lines of an
// open-item or a balance-forward statement (SMT2, then SMT1 again).
//
// The work files are one set per run, reused for every customer: records are written from record
// 1 on, the number of valid records is held here, and records beyond it are never read.
//
//   StatementItem (SMT1, SMT2), 36 bytes
//   Pos  Width  Enc   Field
//   1    6      text  InvoiceNumber, as stored in the ledger; "CREDIT" for a credit group
//   7    6      text  Reference of the first item
//   13   6      text  Date "yymmdd" of the first item
//   19   8      F8    Amount: of the group, the item or the line
//   27   2      I2    LedgerRecordNumber: ARBKET record of the item or the line's first item;
//                     blank in gathered groups
//   29   8      -     blanks
//
//   AgingItem (SMT3), 22 bytes
//   1    6      text  InvoiceNumber of the group's first item
//   7    6      text  Date "yymmdd" of the group's first item
//   13   8      F8    Amount of the group
//   21   2      I2    TermsNumber of the first item
//
// A qualifying item is one of the chain dated not after the statement's end date and not
// retired (type 9). Every walk is bounded by the ledger's record count: a damaged chain ends the
// customer's statement with the chain's error, never a hang.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "customers/code_tables.h"
#include "customers/customer_file.h"
#include "lib/data_file.h"
#include "lib/record_view.h"
#include "platform/dos_error.h"
#include "posting/ledger_file.h"
#include "statements/smts/statement_aging.h"

namespace smts {

inline constexpr int kStatementItemLength = 36;
inline constexpr int kAgingItemLength = 22;

class StatementItem {
 public:
  static constexpr int kInvoiceNumberPos = 1, kReferencePos = 7, kDatePos = 13, kAmountPos = 19,
                       kLedgerRecordNumberPos = 27, kFillerPos = 29;
  static_assert(kFillerPos + 8 - 1 == kStatementItemLength);
  StatementItem() : record_(std::string(kStatementItemLength, ' ')) {}
  explicit StatementItem(lib::RecordView r) : record_(std::move(r)) {}
  std::string InvoiceNumber() const { return record_.Text(kInvoiceNumberPos, 6); }
  void SetInvoiceNumber(std::string_view v) { record_.SetText(kInvoiceNumberPos, 6, v); }
  std::string Reference() const { return record_.Text(kReferencePos, 6); }
  void SetReference(std::string_view v) { record_.SetText(kReferencePos, 6, v); }
  std::string Date() const { return record_.Text(kDatePos, 6); }
  void SetDate(std::string_view v) { record_.SetText(kDatePos, 6, v); }
  // Bytes 7-18: the consolidation key of a balance-forward statement.
  std::string ReferenceAndDate() const { return record_.Text(kReferencePos, 12); }
  double Amount() const;  // read rounded to 2 decimals
  void SetAmount(double v) { record_.SetDouble(kAmountPos, v); }
  int16_t LedgerRecordNumber() const { return record_.Int16(kLedgerRecordNumberPos); }
  void SetLedgerRecordNumber(int16_t n) { record_.SetInt16(kLedgerRecordNumberPos, n); }
  void SetLedgerRecordBlank() { record_.SetText(kLedgerRecordNumberPos, 2, ""); }
  const lib::RecordView& Record() const { return record_; }

 private:
  lib::RecordView record_;
};

class AgingItem {
 public:
  static constexpr int kInvoiceNumberPos = 1, kDatePos = 7, kAmountPos = 13, kTermsNumberPos = 21;
  static_assert(kTermsNumberPos + 2 - 1 == kAgingItemLength);
  AgingItem() : record_(std::string(kAgingItemLength, ' ')) {}
  explicit AgingItem(lib::RecordView r) : record_(std::move(r)) {}
  std::string InvoiceNumber() const { return record_.Text(kInvoiceNumberPos, 6); }
  void SetInvoiceNumber(std::string_view v) { record_.SetText(kInvoiceNumberPos, 6, v); }
  std::string Date() const { return record_.Text(kDatePos, 6); }
  void SetDate(std::string_view v) { record_.SetText(kDatePos, 6, v); }
  double Amount() const;  // read rounded to 2 decimals
  void SetAmount(double v) { record_.SetDouble(kAmountPos, v); }
  int16_t TermsNumber() const { return record_.Int16(kTermsNumberPos); }
  void SetTermsNumber(int16_t n) { record_.SetInt16(kTermsNumberPos, n); }
  const lib::RecordView& Record() const { return record_; }

 private:
  lib::RecordView record_;
};

// The grouping rule: whether an item starts a new group after the group whose first item had
// `group_invoice` (empty for a credit group) and `group_credit_reference` (empty unless a credit
// group).
bool StartsNewGroup(int16_t type, std::string_view invoice, std::string_view reference,
                    std::string_view group_invoice, std::string_view group_credit_reference);

// The answers the items read.
struct ItemSelection {
  std::string start_date, end_date;  // "yymmdd"
  bool paid_invoices = true;         // false: groups that net to 0 are dropped
  FinanceChargeAnswers finance;
};

// One detail line for the printing.
struct StatementLine {
  bool balance_forward = false;  // the opening line: date = the start date
  posting::LedgerRecord item;    // the line's (first) ledger item
  double amount = 0;
  bool shows_balance = false;
  double balance = 0;
};
using LineSink = std::function<void(const StatementLine&)>;

struct WorkFiles {
  lib::DataFile* items = nullptr;            // SMT1
  lib::DataFile* balance_forward = nullptr;  // SMT2
  lib::DataFile* aging = nullptr;            // SMT3
};

class CustomerStatement {
 public:
  CustomerStatement(lib::DataFile& ledger, WorkFiles work, const ItemSelection& selection,
                    const AgingLimits& limits, const customers::TermsTable& terms,
                    const customers::CustomerRecord& customer);

  // GatherStatementItems: SMT1 filled with the groups; false when the chain is damaged.
  bool Gather();
  double Total() const { return total_; }
  int GroupCount() const { return group_count_; }
  // AgeStatementItems, then the detail lines in order; false when the chain is damaged.
  bool PrintOpenItemBody(const LineSink& line);
  bool PrintBalanceForwardBody(const LineSink& line);
  const StatementAging& Aging() const { return aging_; }
  const platform::DosError& Damage() const { return damage_; }

  // Separate steps, for the tests.
  bool AgeStatementItems();
  StatementItem Group(int i);  // SMT1 record i

 private:
  bool Walk(int head, const std::function<bool(int, const posting::LedgerRecord&)>& visit);
  bool Qualifies(const posting::LedgerRecord& e) const;
  bool IsLastOfGroup(const posting::LedgerRecord& item, int group);

  lib::DataFile& ledger_;
  WorkFiles work_;
  const ItemSelection& selection_;
  AgingLimits limits_;
  const customers::TermsTable& terms_;
  const customers::CustomerRecord& customer_;
  double total_ = 0;
  int group_count_ = 0;
  StatementAging aging_;
  platform::DosError damage_;
  bool failed_ = false;  // a look-ahead walk met the damage
};

}  // namespace smts
