// The general-ledger files as receivables posting reads and writes them. The G/L module owns
// them; this system reads the special accounts (GLSPACCT), the account index (GLINDEX; GLOVER is
// not searched by the postings) and the chart (GLACCTS), and writes the entry file of a period
// (GLBKET01..GLBKET36) and the period balances (GLBUDGET). All are opened shared.
//
// GLSPACCT, 17-byte records
//   record 1       1-2 I2 SpecialAccountHeader.PairCount = n; 3-17 not used
//   records 2-49   1 text InUse ("@" = set up); 2-7 text Account; 8-17 not used
//   records 50..   ReservedAccountPair: 1-3 not used; 4-9 FirstAccount; 10-15 SecondAccount;
//                  16-17 not used (records 50..49+n)
//
// GLINDEX, GLOVER: the index pair of lib/spindex.h, key width 6, no filler; the entry's record
// number is the account's record in GLACCTS.
//
// GLACCTS, AccountRecord, 253 bytes, addressed by the index entry's record number (no header)
//   Pos              Width  Enc   Field
//   1                6      text  AccountNumber
//   7                30     text  Description
//   37               1      text  AccountKind: "H" heading, "T" total, other = posting account
//   38-40            3      -     Flag2..Flag4, not used
//   41               1      text  BalanceKind: "I" = balances run to the end of the fiscal year
//   42-43            2      -     Flag6, Flag7, not used
//   44-49            6      -     Slot(0), not examined
//   50 + 6(k-1)      6      -     Slot(k), k = 1..34: 1-2 Division, 3-4 ProfitCentre,
//                                 5-6 I2 BudgetRecord (GLBUDGET record; in use when > 0)
//
// GLBUDGET, AccountPeriodRecord, 642 bytes, addressed by AccountSlot.BudgetRecord (no header)
//   Pos                     Width  Enc   Field
//   1                       10     text  Key: account (6) + division (2) + profit centre (2)
//   11                      8      -     Reserved11, not touched
//   19 + 12(p-1), p 1..12   12     -     Period(p): F8 Balance, I2 FirstEntry, I2 LastEntry
//   163 + 20(p-13), p 13..36 20    -     Period(p): 8 reserved (kept), F8 Balance,
//                                        I2 FirstEntry, I2 LastEntry
//
// GLBKET + "pp", 152-byte records, a counted file
//   record 1, GlBatchHeader: 1-2 I2 RecordCount; 3 + 4(k-1) S4 Counter(k), k = 1..7
//     (1 batch number, 3 sales journal, 4 cash journal, others kept); 31-152 blanks
//   records 2.., GlEntryRecord: see the class below.
// The entries of one account key in one period form a chain in posting order from FirstEntry
// of the key's period area through GlEntryRecord.NextEntry; LastEntry names the tail.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "lib/data_file.h"
#include "lib/record_view.h"
#include "lib/sphelp.h"
#include "platform/dos_error.h"

namespace posting {

inline constexpr std::string_view kSpecialAccountFileName = "GLSPACCT";
inline constexpr std::string_view kAccountIndexFileName = "GLINDEX";
inline constexpr std::string_view kAccountOverflowFileName = "GLOVER";
inline constexpr std::string_view kAccountFileName = "GLACCTS";
inline constexpr std::string_view kAccountPeriodFileName = "GLBUDGET";
inline constexpr std::string_view kGlEntryFilePrefix = "GLBKET";
inline constexpr int kSpecialAccountRecordLength = 17;
inline constexpr int kAccountRecordLength = 253;
inline constexpr int kAccountPeriodRecordLength = 642;
inline constexpr int kGlEntryRecordLength = 152;
inline constexpr int kAccountWidth = 6;
inline constexpr int kPeriods = 36;

// GLSPACCT record numbers of the special accounts this system reads.
enum class SpecialAccount : int {
  kBankAccount1 = 2,
  kBankAccount2 = 3,
  kBankAccount3 = 4,
  kReceivableAccount = 7,
  kDiscountAccount = 8,
  kTax1Account = 9,
  kTax2Account = 10,
  kFinanceChargeAccount = 12,
  kOtherChargesAccount = 13,
  kExchangeAccount = 16,
  kDepositAccount = 18,
};
inline constexpr int kFirstReservedPairRecord = 50;

class SpecialAccountRecord : public lib::FixedRecord<kSpecialAccountRecordLength> {
 public:
  static constexpr int kInUsePos = 1;
  static constexpr int kAccountPos = 2;
  using FixedRecord::FixedRecord;
  bool InUse() const { return record_.TextView(kInUsePos, 1) == "@"; }
  void SetInUse(std::string_view mark) { record_.SetText(kInUsePos, 1, mark); }
  std::string Account() const { return record_.Text(kAccountPos, kAccountWidth); }
  void SetAccount(std::string_view v) { record_.SetText(kAccountPos, kAccountWidth, v); }
};

struct ReservedAccountPair {
  static constexpr int kFirstAccountPos = 4;
  static constexpr int kSecondAccountPos = 10;
  std::string first_account;
  std::string second_account;
};

// Opens GLSPACCT shared (must exist: a missing file reads as empty and is not created).
void OpenSpecialAccountFile(lib::DataFile& file,
                            std::source_location where = std::source_location::current());
// The special account of its record: set up ("@") and not blank; else none.
std::optional<std::string> ReadSpecialAccount(
    lib::DataFile& file, SpecialAccount which,
    std::source_location where = std::source_location::current());
// The reserved account pairs, records 50..49+PairCount, as far as the file holds them (none for
// a negative count).
std::vector<ReservedAccountPair> ReadReservedAccountPairs(
    lib::DataFile& file, std::source_location where = std::source_location::current());

class AccountSlot {
 public:
  std::string division;
  std::string profit_centre;
  int budget_record = 0;
  bool InUse() const { return budget_record > 0; }
  // In use and its first four bytes not blank: a candidate for the fallback slot.
  bool IsFallbackCandidate() const { return InUse() && (division + profit_centre) != "    "; }
};

class AccountRecord : public lib::FixedRecord<kAccountRecordLength> {
 public:
  static constexpr int kAccountNumberPos = 1;
  static constexpr int kDescriptionPos = 7;
  static constexpr int kDescriptionWidth = 30;
  static constexpr int kAccountKindPos = 37;
  static constexpr int kBalanceKindPos = 41;
  static constexpr int kFirstSlotPos = 50;  // Slot(k) at 50 + 6(k - 1)
  static constexpr int kSlotWidth = 6;
  static constexpr int kSlots = 34;
  static_assert(kFirstSlotPos + kSlots * kSlotWidth - 1 == kAccountRecordLength);

  using FixedRecord::FixedRecord;
  std::string AccountNumber() const { return record_.Text(kAccountNumberPos, kAccountWidth); }
  void SetAccountNumber(std::string_view v) {
    record_.SetText(kAccountNumberPos, kAccountWidth, v);
  }
  std::string Description() const { return record_.Text(kDescriptionPos, kDescriptionWidth); }
  void SetDescription(std::string_view v) {
    record_.SetText(kDescriptionPos, kDescriptionWidth, v);
  }
  std::string AccountKind() const { return record_.Text(kAccountKindPos, 1); }
  void SetAccountKind(std::string_view v) { record_.SetText(kAccountKindPos, 1, v); }
  bool IsPostingAccount() const {
    const std::string_view kind = record_.TextView(kAccountKindPos, 1);
    return kind != "H" && kind != "T";
  }
  std::string BalanceKind() const { return record_.Text(kBalanceKindPos, 1); }
  void SetBalanceKind(std::string_view v) { record_.SetText(kBalanceKindPos, 1, v); }
  // k = 1..34.
  AccountSlot Slot(int k) const;
  void SetSlot(int k, std::string_view division, std::string_view profit_centre, int budget_record);
};

// The distinct divisions of the account's slots in use, in slot order; with a division, the
// distinct profit centres of its slots (two characters each, blank-padded).
std::vector<std::string> SlotDivisions(const AccountRecord& account);
std::vector<std::string> SlotCentres(const AccountRecord& account, const std::string& division);

// The slot a line posts to: the first slot of its division and profit centre in use; with
// fallback (CRCP), else the first fallback candidate, replaced by the first candidate of the
// line's profit centre once one is seen. k = 0 when there is none.
struct SlotChoice {
  int k = 0;
  bool exact = false;
  AccountSlot slot;
};
SlotChoice ChooseAccountSlot(const AccountRecord& account, std::string_view division,
                             std::string_view profit_centre, bool fallback);

// Opens GLINDEX, GLACCTS and GLBUDGET shared (must exist).
void OpenAccountIndexFile(lib::DataFile& file,
                          std::source_location where = std::source_location::current());
void OpenAccountFile(lib::DataFile& file,
                     std::source_location where = std::source_location::current());
void OpenAccountPeriodFile(lib::DataFile& file,
                           std::source_location where = std::source_location::current());

// The account look-up: binary search of GLINDEX (key width 6) with entry_count as read from its
// header (lib::ReadIndexEntryCount), the GLACCTS record of the account, or 0 when it is not
// found or its record number is outside GLACCTS.
int LookUpAccount(lib::DataFile& index, int entry_count, lib::DataFile& accounts,
                  std::string_view account);

class AccountPeriodRecord : public lib::FixedRecord<kAccountPeriodRecordLength> {
 public:
  static constexpr int kKeyPos = 1;
  static constexpr int kKeyWidth = 10;
  static constexpr int kFirstYearAreaPos = 19;  // periods 1..12, 12 bytes each
  static constexpr int kLaterAreaPos = 163;     // periods 13..36, 20 bytes each
  static_assert(kFirstYearAreaPos + 12 * 12 == kLaterAreaPos);
  static_assert(kLaterAreaPos + 24 * 20 - 1 == kAccountPeriodRecordLength);

  using FixedRecord::FixedRecord;
  std::string Key() const { return record_.Text(kKeyPos, kKeyWidth); }
  void SetKey(std::string_view v) { record_.SetText(kKeyPos, kKeyWidth, v); }
  // p = 1..36; the balance rounded to two decimals on reading and writing.
  double Balance(int p) const;
  // The balance as stored, with any further decimals the G/L module left (0 when not finite).
  double StoredBalance(int p) const;
  void SetBalance(int p, double v);
  int FirstEntry(int p) const { return record_.Int16(BalancePos(p) + 8); }
  void SetFirstEntry(int p, int v) { record_.SetInt16(BalancePos(p) + 8, static_cast<int16_t>(v)); }
  int LastEntry(int p) const { return record_.Int16(BalancePos(p) + 10); }
  void SetLastEntry(int p, int v) { record_.SetInt16(BalancePos(p) + 10, static_cast<int16_t>(v)); }
  static int BalancePos(int p) {
    return p <= 12 ? kFirstYearAreaPos + 12 * (p - 1) : kLaterAreaPos + 20 * (p - 13) + 8;
  }
};

// The last period that a posting to period p carries its amount to: 36, or for a balance kind
// "I" the end of p's fiscal year (12, 24 or 36).
int LastCarriedPeriod(int p, std::string_view balance_kind);

class GlBatchHeader : public lib::FixedRecord<kGlEntryRecordLength> {
 public:
  static constexpr int kRecordCountPos = 1;
  static constexpr int kFirstCounterPos = 3;  // Counter(k) at 3 + 4(k - 1)
  static constexpr int kCounters = 7;
  static constexpr int kBatchCounter = 1;
  static constexpr int kSalesJournalCounter = 3;
  static constexpr int kCashJournalCounter = 4;
  static constexpr int kTailPos = kFirstCounterPos + 4 * kCounters;
  static_assert(kTailPos == 31);

  using FixedRecord::FixedRecord;
  int16_t RecordCount() const { return record_.Int16(kRecordCountPos); }
  void SetRecordCount(int v) { record_.SetInt16(kRecordCountPos, static_cast<int16_t>(v)); }
  float Counter(int k) const { return record_.Single(kFirstCounterPos + 4 * (k - 1)); }
  void SetCounter(int k, float v) { record_.SetSingle(kFirstCounterPos + 4 * (k - 1), v); }
  // Bytes 31-152 blank, as this system writes the header with its counters.
  void BlankTail() { record_.SetText(kTailPos, kGlEntryRecordLength - kTailPos + 1, ""); }
};

// GlEntryRecord (records 2.. of GLBKET + period)
//   #   Pos  Width  Enc   Field
//   1   1    10     text  AccountKey: account + division + profit centre of the slot posted to
//   2   11   2      text  Currency
//   3   13   2      text  Source: "AR"
//   4   15   6      text  Date "yymmdd"
//   5   21   4      S4    EntryNumber: the batch number Counter(1)
//   6   25   8      F8    Amount: debit positive, credit negative, home currency
//   7   33   30     text  Description
//   8   63   12     text  Reference: customer code + bill-to code
//   9   75   2      text  Journal: "CJ" or "SJ"
//   10  77   4      S4    JournalNumber: Counter(4) for "CJ", Counter(3) for "SJ"
//   11  81   6      text  InvoiceNumber, right-justified
//   12  87   6      text  ChequeNumber, right-justified
//   13  93   2      I2    TransactionType
//   14  95   8      F8    Discount, negated
//   15  103  6      text  AuxText
//   16  109  8      F8    AuxAmount
//   17  117  8      F8    Credit
//   18  125  8      F8    Reserved18: 0
//   19  133  8      F8    Reserved19: 0
//   20  141  7      text  Reserved20: blank
//   21  148  3      text  Reserved21: blank
//   22  151  2      I2    NextEntry: next entry of the account key in this file; 0 = last
class GlEntryRecord : public lib::FixedRecord<kGlEntryRecordLength> {
 public:
  static constexpr int kAccountKeyPos = 1;
  static constexpr int kCurrencyPos = 11;
  static constexpr int kSourcePos = 13;
  static constexpr int kDatePos = 15;
  static constexpr int kEntryNumberPos = 21;
  static constexpr int kAmountPos = 25;
  static constexpr int kDescriptionPos = 33;
  static constexpr int kDescriptionWidth = 30;
  static constexpr int kReferencePos = 63;
  static constexpr int kJournalPos = 75;
  static constexpr int kJournalNumberPos = 77;
  static constexpr int kInvoiceNumberPos = 81;
  static constexpr int kChequeNumberPos = 87;
  static constexpr int kTransactionTypePos = 93;
  static constexpr int kDiscountPos = 95;
  static constexpr int kAuxTextPos = 103;
  static constexpr int kAuxAmountPos = 109;
  static constexpr int kCreditPos = 117;
  static constexpr int kReserved18Pos = 125;
  static constexpr int kReserved19Pos = 133;
  static constexpr int kReserved20Pos = 141;
  static constexpr int kReserved21Pos = 148;
  static constexpr int kNextEntryPos = 151;
  static_assert(kDescriptionPos + kDescriptionWidth == kReferencePos);
  static_assert(kReserved21Pos + 3 == kNextEntryPos);
  static_assert(kNextEntryPos + 1 == kGlEntryRecordLength);

  using FixedRecord::FixedRecord;

  std::string AccountKey() const { return record_.Text(kAccountKeyPos, 10); }
  void SetAccountKey(std::string_view v) { record_.SetText(kAccountKeyPos, 10, v); }
  std::string Currency() const { return record_.Text(kCurrencyPos, 2); }
  void SetCurrency(std::string_view v) { record_.SetText(kCurrencyPos, 2, v); }
  std::string Source() const { return record_.Text(kSourcePos, 2); }
  void SetSource(std::string_view v) { record_.SetText(kSourcePos, 2, v); }
  std::string Date() const { return record_.Text(kDatePos, 6); }
  void SetDate(std::string_view v) { record_.SetText(kDatePos, 6, v); }
  float EntryNumber() const { return record_.Single(kEntryNumberPos); }
  void SetEntryNumber(float v) { record_.SetSingle(kEntryNumberPos, v); }
  double Amount() const { return lib::FieldToRoundedDouble(record_.Bytes(kAmountPos, 8), 2); }
  void SetAmount(double v) { record_.SetDouble(kAmountPos, lib::RoundToPlaces(v, 2)); }
  std::string Description() const { return record_.Text(kDescriptionPos, kDescriptionWidth); }
  void SetDescription(std::string_view v) {
    record_.SetText(kDescriptionPos, kDescriptionWidth, v);
  }
  std::string Reference() const { return record_.Text(kReferencePos, 12); }
  void SetReference(std::string_view v) { record_.SetText(kReferencePos, 12, v); }
  std::string Journal() const { return record_.Text(kJournalPos, 2); }
  void SetJournal(std::string_view v) { record_.SetText(kJournalPos, 2, v); }
  float JournalNumber() const { return record_.Single(kJournalNumberPos); }
  void SetJournalNumber(float v) { record_.SetSingle(kJournalNumberPos, v); }
  std::string InvoiceNumber() const { return record_.Text(kInvoiceNumberPos, 6); }
  void SetInvoiceNumber(std::string_view v) { record_.SetText(kInvoiceNumberPos, 6, v); }
  std::string ChequeNumber() const { return record_.Text(kChequeNumberPos, 6); }
  void SetChequeNumber(std::string_view v) { record_.SetText(kChequeNumberPos, 6, v); }
  int16_t TransactionType() const { return record_.Int16(kTransactionTypePos); }
  void SetTransactionType(int16_t v) { record_.SetInt16(kTransactionTypePos, v); }
  double Discount() const { return record_.Double(kDiscountPos); }
  // A negated zero is stored as +0 (+ 0.0 turns -0 into +0), as the G/L module writes it.
  void SetDiscount(double v) { record_.SetDouble(kDiscountPos, v + 0.0); }
  std::string AuxText() const { return record_.Text(kAuxTextPos, 6); }
  void SetAuxText(std::string_view v) { record_.SetText(kAuxTextPos, 6, v); }
  double AuxAmount() const { return record_.Double(kAuxAmountPos); }
  void SetAuxAmount(double v) { record_.SetDouble(kAuxAmountPos, v + 0.0); }
  double Credit() const { return record_.Double(kCreditPos); }
  void SetCredit(double v) { record_.SetDouble(kCreditPos, v + 0.0); }
  // Fields 18-21 as this system writes them: 0, 0, blanks, blanks.
  void SetReservedFields() {
    record_.SetDouble(kReserved18Pos, 0);
    record_.SetDouble(kReserved19Pos, 0);
    record_.SetText(kReserved20Pos, 7, "");
    record_.SetText(kReserved21Pos, 3, "");
  }
  int NextEntry() const { return record_.Int16(kNextEntryPos); }
  void SetNextEntry(int v) { record_.SetInt16(kNextEntryPos, static_cast<int16_t>(v)); }
};

// "GLBKET" + the period as two digits; "" for a period outside 1..36.
std::string GlEntryFileName(int period);
// Opens GLBKET + period shared (a missing file is created empty).
void OpenGlEntryFile(lib::DataFile& file, int period,
                     std::source_location where = std::source_location::current());

// Walks the entry chain of one account key in one period file from first, bounded by the file's
// count like the ledger walk; gives the entries' record numbers.
platform::Result<std::vector<int>> ReadGlEntryChain(
    lib::DataFile& entries, int first,
    std::source_location where = std::source_location::current());

enum class GlJournal { kCash, kSales };  // "CJ" + Counter(4) (CRCP, MCSH), "SJ" + Counter(3) (TRNP)

// One G/L line of a transaction, already in the home currency.
struct GlBatchLine {
  std::string account;
  std::string division;
  std::string profit_centre;
  double amount = 0;    // signed: debit positive
  double discount = 0;  // stored negated
  double credit = 0;    // stored as given
  std::string description;
  std::string invoice_number;  // right-justified here
  std::string aux_text;
  double aux_amount = 0;
};

struct GlBatch {
  int period = 0;  // 1..36; the entry file must be GLBKET + this period
  GlJournal journal = GlJournal::kCash;
  std::string date;
  std::string currency;
  std::string reference;  // customer code + bill-to code
  int16_t transaction_type = 0;
  std::string cheque_number;   // right-justified here
  bool fallback_slot = false;  // CRCP's fallback to another slot of the account
  std::vector<GlBatchLine> lines;
  // Ledger records of the transaction: PostingReference's number becomes the batch number.
  lib::DataFile* ledger = nullptr;
  std::vector<int> ledger_records;
  // Shows each line as its turn comes, skipped ones included (the "Saving" row's brackets).
  std::function<void(const GlBatchLine&)> show_line;
};

struct GlFiles {
  lib::DataFile& index;  // GLINDEX
  int index_entry_count;
  lib::DataFile& accounts;  // GLACCTS
  lib::DataFile& budget;    // GLBUDGET, locked by the caller
  lib::DataFile& entries;   // GLBKET + period, locked by the caller
};

struct GlBatchResult {
  bool written = false;  // at least one entry was written
  double sum = 0;        // of the written amounts, 0 when the lines balance
  float batch_number = 0;
  std::vector<int> entries;  // record numbers written, in order
  int skipped = 0;           // lines of amount 0, of an account not found or with no slot
};

// Writes one transaction's batch (see gl_files.cpp). Refused with nothing written (error 63 and
// the reason) when the period, a budget record, an entry chain or the entry file's room is not
// fit for every line; lines of amount 0, of an account not in GLINDEX or without a slot are
// skipped as always.
// WriteGlBatch's checks alone, with nothing written: what a posting that writes other files
// first runs before its first write, under the same locks.
platform::Status CheckGlBatch(const GlFiles& files, const GlBatch& batch,
                              std::source_location where = std::source_location::current());

// The records of the period's entry file and of GLBUDGET that the batch will overwrite (the
// header, each key's chain tail, each budget record), as the checks resolve them: what an update
// keeps in its journal before its first write.
struct GlBatchOverwrites {
  std::vector<int> entries;  // GLBKET records
  std::vector<int> budget;   // GLBUDGET records
};
platform::Result<GlBatchOverwrites> GlBatchRecordsToOverwrite(
    const GlFiles& files, const GlBatch& batch,
    std::source_location where = std::source_location::current());

platform::Result<GlBatchResult> WriteGlBatch(
    const GlFiles& files, const GlBatch& batch,
    std::source_location where = std::source_location::current());

}  // namespace posting
