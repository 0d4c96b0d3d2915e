// ARBKET: the receivables ledger. A counted file of 103-byte records (ARBKET.RND in the data
// directory, opened shared) written by TRNP, CRCP and MCSH and read by every report. There is no
// index: each bill-to owns one singly linked chain of its records (and of its ship-tos'), from
// the bill-to's CustomerRecord.LedgerHead through LedgerRecord.NextRecord, in invoice order.
//
// LedgerFileHeader (record 1)
//   Pos    Width  Enc   Field
//   1      2      I2    RecordCount: n, the ledger records are records 2..n+1
//   3      4      text  blanks: the posting writes the count as a 6-byte text field
//   7      97     -     not used; kept as read
//
// LedgerRecord (records 2..n+1)
//   Pos    Width  Enc   Field
//   1      6      text  CustomerCode: customer posted to (the bill-to or one of its ship-tos)
//   7      6      text  BillToCode: owner of the chain
//   13     2      text  Division
//   15     2      I2    TermsNumber: ARTERM row; 0 or out of range = the customer's terms
//   17     1      text  Currency: "U", "C" or "B"
//   18     6      text  Date "yymmdd"
//   24     2      I2    TransactionType (kInvoice .. kNsfCheque, kRetired)
//   26     6      text  InvoiceNumber, right-justified, or "CREDIT"
//   32     7      text  PurchaseOrder
//   39     6      text  Reference, right-justified
//   45     8      F8    Amount, 2 decimals: positive raises what the customer owes
//   53     4      S4    PostingReference, first part: the G/L batch number; 0 while none
//   57     4      text  SourceTag (TRNS, TRNF, CRCS, CRCF, CRCN, MCSN, MCSF)
//   61     30     text  Comment
//   91     3      text  SalesrepCode
//   94     8      F8    OriginalAmount
//   102    2      I2    NextRecord: next record of the chain; 0 = end
//
// Chain order, which every writer keeps and every reader may rely on: ascending InvoiceNumber
// compared as 6-byte texts (right-justified numbers sort by value; "CREDIT" after every number);
// equal numbers in posting order; "CREDIT" items by ascending Reference, equal references in
// posting order. Retired records (type 9) stay on the chain and keep their place in the order,
// but every walk, sum and display skips them.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "lib/data_file.h"
#include "lib/file_damage.h"
#include "lib/record_view.h"
#include "lib/sphelp.h"
#include "platform/dos_error.h"

namespace posting {

inline constexpr std::string_view kLedgerFileName = "ARBKET";
inline constexpr int kLedgerRecordLength = 103;
// The invoice number of a credit item that belongs to no invoice.
inline constexpr std::string_view kCreditInvoice = "CREDIT";

// LedgerRecord.TransactionType.
inline constexpr int16_t kInvoice = 1;
inline constexpr int16_t kPayment = 2;
inline constexpr int16_t kDebitAdjustment = 3;
inline constexpr int16_t kCreditAdjustment = 4;
inline constexpr int16_t kChequeReversal = 5;
inline constexpr int16_t kOverpayment = 6;
inline constexpr int16_t kDeposit = 7;
inline constexpr int16_t kNsfCheque = 8;
inline constexpr int16_t kRetired = 9;

// The ledger display's name of a type code 1..14 (country "U" reads "NSF Check" for 8); "" for
// any other code.
std::string TransactionTypeName(int code, std::string_view country_code);
// The transaction posting's code of its type letter: "I" 1, "P" 2, "D" 3, "C" 4; 0 otherwise.
int16_t TransactionTypeOfLetter(char letter);

// An entered invoice or reference number as stored: trailing blanks trimmed, right-justified in
// six characters ("99" -> "    99"). "CREDIT" stays as it is.
std::string RightJustifiedNumber(std::string_view typed);

class LedgerFileHeader {
 public:
  static constexpr int kRecordCountPos = 1;
  static constexpr int kCountFieldWidth = 6;  // the count as a 6-byte field: bytes 3-6 blank
  LedgerFileHeader() : record_(kLedgerRecordLength) {}
  explicit LedgerFileHeader(lib::RecordView record) : record_(std::move(record)) {}
  int16_t RecordCount() const { return record_.Int16(kRecordCountPos); }
  // Sets bytes 1-2 to n and bytes 3-6 to blanks, keeping bytes 7-103.
  void SetRecordCount(int16_t n) {
    record_.SetInt16(kRecordCountPos, n);
    record_.SetText(kRecordCountPos + 2, kCountFieldWidth - 2, "");
  }
  const lib::RecordView& Record() const { return record_; }

 private:
  lib::RecordView record_;
};

class LedgerRecord {
 public:
  static constexpr int kCustomerCodePos = 1;
  static constexpr int kCodeWidth = 6;
  static constexpr int kBillToCodePos = 7;
  static constexpr int kDivisionPos = 13;
  static constexpr int kDivisionWidth = 2;
  static constexpr int kTermsNumberPos = 15;
  static constexpr int kCurrencyPos = 17;
  static constexpr int kDatePos = 18;
  static constexpr int kDateWidth = 6;
  static constexpr int kTransactionTypePos = 24;
  static constexpr int kInvoiceNumberPos = 26;
  static constexpr int kNumberWidth = 6;
  static constexpr int kPurchaseOrderPos = 32;
  static constexpr int kPurchaseOrderWidth = 7;
  static constexpr int kReferencePos = 39;
  static constexpr int kAmountPos = 45;
  static constexpr int kPostingNumberPos = 53;
  static constexpr int kSourceTagPos = 57;
  static constexpr int kSourceTagWidth = 4;
  static constexpr int kCommentPos = 61;
  static constexpr int kCommentWidth = 30;
  static constexpr int kSalesrepCodePos = 91;
  static constexpr int kSalesrepCodeWidth = 3;
  static constexpr int kOriginalAmountPos = 94;
  static constexpr int kNextRecordPos = 102;
  static_assert(kPurchaseOrderPos + kPurchaseOrderWidth == kReferencePos);
  static_assert(kCommentPos + kCommentWidth == kSalesrepCodePos);
  static_assert(kNextRecordPos + 2 - 1 == kLedgerRecordLength);

  LedgerRecord() : record_(kLedgerRecordLength) {}
  explicit LedgerRecord(lib::RecordView record) : record_(std::move(record)) {}

  std::string CustomerCode() const { return record_.Text(kCustomerCodePos, kCodeWidth); }
  void SetCustomerCode(std::string_view v) { record_.SetText(kCustomerCodePos, kCodeWidth, v); }
  std::string BillToCode() const { return record_.Text(kBillToCodePos, kCodeWidth); }
  void SetBillToCode(std::string_view v) { record_.SetText(kBillToCodePos, kCodeWidth, v); }
  std::string Division() const { return record_.Text(kDivisionPos, kDivisionWidth); }
  void SetDivision(std::string_view v) { record_.SetText(kDivisionPos, kDivisionWidth, v); }
  int16_t TermsNumber() const { return record_.Int16(kTermsNumberPos); }
  void SetTermsNumber(int16_t v) { record_.SetInt16(kTermsNumberPos, v); }
  std::string Currency() const { return record_.Text(kCurrencyPos, 1); }
  void SetCurrency(std::string_view v) { record_.SetText(kCurrencyPos, 1, v); }
  std::string Date() const { return record_.Text(kDatePos, kDateWidth); }
  void SetDate(std::string_view v) { record_.SetText(kDatePos, kDateWidth, v); }
  int16_t TransactionType() const { return record_.Int16(kTransactionTypePos); }
  void SetTransactionType(int16_t v) { record_.SetInt16(kTransactionTypePos, v); }
  bool IsRetired() const { return TransactionType() == kRetired; }
  // As stored (right-justified or "CREDIT"); see RightJustifiedNumber.
  std::string InvoiceNumber() const { return record_.Text(kInvoiceNumberPos, kNumberWidth); }
  std::string_view InvoiceNumberView() const {
    return record_.TextView(kInvoiceNumberPos, kNumberWidth);
  }
  void SetInvoiceNumber(std::string_view v) { record_.SetText(kInvoiceNumberPos, kNumberWidth, v); }
  std::string PurchaseOrder() const { return record_.Text(kPurchaseOrderPos, kPurchaseOrderWidth); }
  void SetPurchaseOrder(std::string_view v) {
    record_.SetText(kPurchaseOrderPos, kPurchaseOrderWidth, v);
  }
  std::string Reference() const { return record_.Text(kReferencePos, kNumberWidth); }
  std::string_view ReferenceView() const { return record_.TextView(kReferencePos, kNumberWidth); }
  void SetReference(std::string_view v) { record_.SetText(kReferencePos, kNumberWidth, v); }
  // Rounded to two decimals on reading and on writing.
  double Amount() const { return lib::FieldToRoundedDouble(record_.Bytes(kAmountPos, 8), 2); }
  void SetAmount(double v) { record_.SetDouble(kAmountPos, lib::RoundToPlaces(v, 2)); }
  float PostingNumber() const { return record_.Single(kPostingNumberPos); }
  void SetPostingNumber(float v) { record_.SetSingle(kPostingNumberPos, v); }
  std::string SourceTag() const { return record_.Text(kSourceTagPos, kSourceTagWidth); }
  void SetSourceTag(std::string_view v) { record_.SetText(kSourceTagPos, kSourceTagWidth, v); }
  // The fourth character of the tag is "S" for a ledger-only posting.
  bool IsLedgerOnly() const { return record_.TextView(kSourceTagPos + 3, 1) == "S"; }
  std::string Comment() const { return record_.Text(kCommentPos, kCommentWidth); }
  void SetComment(std::string_view v) { record_.SetText(kCommentPos, kCommentWidth, v); }
  std::string SalesrepCode() const { return record_.Text(kSalesrepCodePos, kSalesrepCodeWidth); }
  void SetSalesrepCode(std::string_view v) {
    record_.SetText(kSalesrepCodePos, kSalesrepCodeWidth, v);
  }
  double OriginalAmount() const {
    return lib::FieldToRoundedDouble(record_.Bytes(kOriginalAmountPos, 8), 2);
  }
  void SetOriginalAmount(double v) {
    record_.SetDouble(kOriginalAmountPos, lib::RoundToPlaces(v, 2));
  }
  int NextRecord() const { return record_.Int16(kNextRecordPos); }
  void SetNextRecord(int v) { record_.SetInt16(kNextRecordPos, static_cast<int16_t>(v)); }

  const lib::RecordView& Record() const { return record_; }
  const std::string& Bytes() const { return record_.bytes(); }
  // The record to be read into again (lib::DataFile::ReadInto).
  lib::RecordView& RecordToFill() { return record_; }

 private:
  lib::RecordView record_;
};

// Opens ARBKET shared (a missing file is created empty: count 0).
void OpenLedgerFile(lib::DataFile& file,
                    std::source_location where = std::source_location::current());

// Walks the chain that starts at head, calling visit(record number, record) for every record,
// retired ones included (the visitor skips them: LedgerRecord::IsRetired), until visit gives
// false. The walk is bounded by the file's count: a link outside records 2..n+1 or a chain
// longer than n records (a loop) ends it with error 63 and the record number in the detail.
// Before a link is called bad the count is read again: another station may have appended the
// record and linked to it since the walk read the count. A record that is not retired and holds
// an amount that is not a finite number ends the walk the same way (it would read as 0). Gives
// the number of records visited.
platform::Result<int> WalkLedgerChain(
    lib::DataFile& ledger, int head,
    const std::function<bool(int record, const LedgerRecord& entry)>& visit,
    std::source_location where = std::source_location::current());

struct ChainEntry {
  int record = 0;
  LedgerRecord entry;
};
// The chain from head as a list; retired records only when asked for.
platform::Result<std::vector<ChainEntry>> ReadLedgerChain(
    lib::DataFile& ledger, int head, bool include_retired = false,
    std::source_location where = std::source_location::current());

// What the position test finds for a new record (see ledger_file.cpp).
struct LedgerPosition {
  bool found = false;               // a record of the same document exists
  bool found_for_customer = false;  // ... and belongs to the customer posted to (or the bill-to)
  std::string matched_salesrep;     // LedgerRecord.SalesrepCode of the matched record
  int bill_to_record = 0;           // ARCUSTS record of the chain's owner
  int head = 0;                     // the bill-to's LedgerHead as read
  int previous = 0;                 // the record the new one follows; 0 = it becomes the head
  int next = 0;                     // the record the new one points to; 0 = end of chain
  int count = 0;                    // the ledger's count n as read
};

// The position test, under the caller's locks of ARCUSTS and ARBKET: reads the bill-to's head and
// the ledger count again and walks the chain for entered invoice number E (right-justified, or
// "CREDIT"), entered reference R and transaction letter T ('I', 'D' or 'C'). Customer record
// numbers are checked against the customer file's count; a damaged chain is refused (error 63).
platform::Result<LedgerPosition> TestLedgerPosition(
    lib::DataFile& customers, lib::DataFile& ledger, int bill_to_record, int customer_record,
    std::string_view invoice_number, std::string_view reference, char letter,
    std::source_location where = std::source_location::current());

// Adds record to the chain at the place the position test found and gives its record number.
// The caller holds the whole-file locks of ARCUSTS and ARBKET since the test. Refused with
// nothing written (error 63, with the reason in the detail) when the ledger is full (32,766
// records) or when the head or count no longer are those of the test. LedgerRecord.NextRecord of
// record is set here.
platform::Result<int> InsertLedgerRecord(
    lib::DataFile& customers, lib::DataFile& ledger, const LedgerPosition& position,
    LedgerRecord record, std::source_location where = std::source_location::current());

// Adds change to CustomerRecord.Balance of customer_record (read again first, rounded to two
// decimals), under the caller's lock of ARCUSTS. Write it after the ledger records it sums.
void AddToCustomerBalance(lib::DataFile& customers, int customer_record, double change,
                          std::source_location where = std::source_location::current());

// Checked under the posting's locks before its first write: ARCUSTS's and ARBKET's counts
// against their lengths, and the balance of every customer the posting adds to (a balance that
// is not a finite number is damage: adding to it would write over it).
lib::DamageCheck CheckBeforePosting(lib::DataFile& customers, lib::DataFile& ledger,
                                    std::initializer_list<int> customer_records,
                                    std::source_location where = std::source_location::current());

// One whole ledger posting as TRNP's ledger-only path does it: locks ARCUSTS then ARBKET, runs
// the position test, inserts record, adds its amount to the balance of the customer posted to,
// and unlocks (ARBKET re-opened before ARCUSTS). Gives the test's results and the new record.
struct LedgerPosting {
  LedgerPosition position;
  int record = 0;
};
platform::Result<LedgerPosting> PostLedgerRecord(
    lib::DataFile& customers, lib::DataFile& ledger, int bill_to_record, int customer_record,
    const LedgerRecord& record, char letter,
    std::source_location where = std::source_location::current());

}  // namespace posting
