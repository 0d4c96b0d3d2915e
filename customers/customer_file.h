// ARCUSTS, ARINDEX and AROVER: the customer file and its index pair. ARCUSTS holds one 350-byte
// record per customer, bill-to and ship-to alike, and is the hub from which the ledger, the order
// files, the contracts and the sales history are reached. Customer maintenance (CMNT) is the only
// program that creates customer records and index entries; the posting programs keep the balance
// and the ledger chain, the order-entry module the order and history heads, the housekeeping
// utilities rebuild the file. Every program reads it. All three are counted files, opened shared.
//
// ARCUSTS record 1, CustomerFileHeader
//   Pos  Width  Enc   Field
//   1    2      I2    RecordCount: records allocated; customers are records 2..RecordCount+1
//   3    2      I2    CustomerCount: live customers
//   5    4      S4    Reserved5: 1.0 from the first run, read by no program
//   9    6      text  (unused) blank
//   15   10     text  TaxRegistrationNumber: the firm's GST or VAT number
//   25   326    text  (unused) blank
// Header rules: the count writers (allocation, confirmation, deletion, merge) rewrite bytes 1-4
// and keep bytes 5-350 as read inside the lock; the registration writer changes bytes 15-24
// only; the first run writes the whole record.
//
// ARCUSTS records 2..RecordCount+1, CustomerRecord
//   #   Pos  Width  Enc     Field
//   1   1    6      text    CustomerCode
//   2   7    6      text    BillToCode: = CustomerCode for a bill-to; "*@*@*@" deleted
//   3   13   30     text    Name
//   4   43   30     text    Address1
//   5   73   30     text    Address2
//   6   103  30     text    Address3
//   7   133  14     text    PostalCode
//   8   147  14     text>   Telephone, stored right-justified, shown without the leading blanks
//   9   161  3      text    Territory
//   10  164  30     text    Contact
//   11  194  3      text    SalesrepCode (ARSALREP)
//   12  197  2      I2      TypeNumber: row 1..n of ARTYPE
//   13  199  2      I2      TermsNumber: row 1..n of ARTERM
//   14  201  8      D8      CreditLimit: whole units, 0 = no limit
//   15  209  8      text    TaxStatus1
//   16  217  8      text    TaxStatus2
//   17  225  4      S4      TaxRate2
//   18  229  1      text    StatementOption "1" "2" "3"
//   19  230  1      text    Currency "U" "C" "B"
//   20  231  3      text    Delivery
//   21  234  30     text    ShipVia
//   22  264  30     text    Comment
//   23  294  8      D8      Balance (money)
//   24  302  2      I2      Reserved24
//   25  304  2      I2      NextShipTo: link of the ship-to chain, 0 = end
//   26  306  2      I2      LedgerHead: first ARBKET record (bill-to only)
//   27  308  2      I2      OrderHead: first IVTOP record
//   28  310  2      I2      ShipToTail: the housekeeping rebuild's work link, 0 at rest
//   29  312  2      I2      ContractHead
//   30  314  2      I2      SalesRecordLastYear
//   31  316  2      I2      SalesRecordCurrentYear
//   32  318  2      I2      SalesRecordNextYear
//   33  320  14     text>   Fax, stored like Telephone
//   34  334  2      I2      Reserved34
//   35  336  4      I4      HistoryHead: first INBKET record
//   36  340  4      I4      Reserved36
//   -   344  7      -       belongs to no field: kept as it stands
//
// ARINDEX / AROVER record 1, CustomerIndexHeader: 1-2 I2 EntryCount; 3-8 kept.
// Records 2..EntryCount+1, CustomerIndexEntry
//   Pos  Width  Enc   Field
//   1    6      text  Key: the customer code
//   7    2      I2    RecordNumber: the ARCUSTS record of the customer
// ARINDEX is sorted by key; a deleted entry keeps its key and has its record number negated.
// AROVER is in the order of addition; a deleted entry has the key "*@*@*@".
//
// Ship-to chain: bill-to.NextShipTo -> first ship-to -> ... -> 0, ascending by code; deleted
// members ("*@*@*@") stay in it until the rebuild and readers skip them.
//
// Lock order when several are held: ARINDEX, AROVER, ARCUSTS (unlocked in reverse).
#pragma once

#include <cstdint>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "customers/record_fields.h"
#include "lib/data_file.h"
#include "lib/record_view.h"
#include "lib/spindex.h"
#include "lib/spscroll.h"
#include "platform/dos_error.h"

namespace customers {

inline constexpr std::string_view kCustomerFileName = "ARCUSTS";
inline constexpr std::string_view kCustomerIndexFileName = "ARINDEX";
inline constexpr std::string_view kCustomerOverflowFileName = "AROVER";
inline constexpr int kCustomerRecordLength = 350;
inline constexpr int kCustomerIndexRecordLength = 8;
inline constexpr int kCustomerCodeWidth = 6;
// The deleted marks: a deleted customer's BillToCode, a deleted overflow entry's key.
inline constexpr std::string_view kDeletedCustomerCode = "*@*@*@";
// The two customers of the first run.
inline constexpr std::string_view kCashCustomerCode = "CASH  ";
inline constexpr std::string_view kHouseCustomerCode = "HOUSE ";
// The first customer record of the file (record 1 is the header).
inline constexpr int kFirstCustomerRecord = 2;

static_assert(kCustomerIndexRecordLength == lib::kIndexRecordLength);
static_assert(kCustomerCodeWidth == lib::kCodeKeyWidth);
static_assert(kDeletedCustomerCode == lib::kDeletedKey);

class CustomerFileHeader : public lib::FixedRecord<kCustomerRecordLength> {
 public:
  static constexpr int kRecordCountPos = 1;
  static constexpr int kCustomerCountPos = 3;
  static constexpr int kReserved5Pos = 5;
  static constexpr int kUnused9Pos = 9;
  static constexpr int kUnused9Width = 6;
  static constexpr int kTaxRegistrationNumberPos = 15;
  static constexpr int kTaxRegistrationNumberWidth = 10;
  static constexpr int kUnused25Pos = 25;
  static constexpr int kUnused25Width = 326;
  // The bytes every count rewrite keeps as read.
  static constexpr int kKeptFromPos = 5;
  static_assert(kUnused9Pos + kUnused9Width == kTaxRegistrationNumberPos);
  static_assert(kTaxRegistrationNumberPos + kTaxRegistrationNumberWidth == kUnused25Pos);
  static_assert(kUnused25Pos + kUnused25Width - 1 == kCustomerRecordLength);

  // The header of a file of length 0: both counts 0.
  using FixedRecord::FixedRecord;

  int16_t RecordCount() const { return record_.Int16(kRecordCountPos); }
  void SetRecordCount(int16_t n) { record_.SetInt16(kRecordCountPos, n); }
  int16_t CustomerCount() const { return record_.Int16(kCustomerCountPos); }
  void SetCustomerCount(int16_t n) { record_.SetInt16(kCustomerCountPos, n); }
  float Reserved5() const { return record_.Single(kReserved5Pos); }
  void SetReserved5(float v) { record_.SetSingle(kReserved5Pos, v); }
  std::string TaxRegistrationNumber() const {
    return record_.Text(kTaxRegistrationNumberPos, kTaxRegistrationNumberWidth);
  }
  void SetTaxRegistrationNumber(std::string_view v) {
    record_.SetText(kTaxRegistrationNumberPos, kTaxRegistrationNumberWidth, v);
  }
};

// The header the first run writes: both counts 2 (the cash and the in-house customer),
// Reserved5 1.0, the registration number (blank when none is asked), blanks elsewhere.
CustomerFileHeader FirstRunCustomerFileHeader(std::string_view tax_registration_number = "");

class CustomerRecord : public lib::FixedRecord<kCustomerRecordLength> {
 public:
  static constexpr int kCustomerCodePos = 1;
  static constexpr int kBillToCodePos = 7;
  static constexpr int kNamePos = 13;
  static constexpr int kAddress1Pos = 43;
  static constexpr int kAddress2Pos = 73;
  static constexpr int kAddress3Pos = 103;
  static constexpr int kPostalCodePos = 133;
  static constexpr int kTelephonePos = 147;
  static constexpr int kTerritoryPos = 161;
  static constexpr int kContactPos = 164;
  static constexpr int kSalesrepCodePos = 194;
  static constexpr int kTypeNumberPos = 197;
  static constexpr int kTermsNumberPos = 199;
  static constexpr int kCreditLimitPos = 201;
  static constexpr int kTaxStatus1Pos = 209;
  static constexpr int kTaxStatus2Pos = 217;
  static constexpr int kTaxRate2Pos = 225;
  static constexpr int kStatementOptionPos = 229;
  static constexpr int kCurrencyPos = 230;
  static constexpr int kDeliveryPos = 231;
  static constexpr int kShipViaPos = 234;
  static constexpr int kCommentPos = 264;
  static constexpr int kBalancePos = 294;
  static constexpr int kReserved24Pos = 302;
  static constexpr int kNextShipToPos = 304;
  static constexpr int kLedgerHeadPos = 306;
  static constexpr int kOrderHeadPos = 308;
  static constexpr int kShipToTailPos = 310;
  static constexpr int kContractHeadPos = 312;
  static constexpr int kSalesRecordLastYearPos = 314;
  static constexpr int kSalesRecordCurrentYearPos = 316;
  static constexpr int kSalesRecordNextYearPos = 318;
  static constexpr int kFaxPos = 320;
  static constexpr int kReserved34Pos = 334;
  static constexpr int kHistoryHeadPos = 336;
  static constexpr int kReserved36Pos = 340;
  static constexpr int kUnused344Pos = 344;
  static constexpr int kUnused344Width = 7;

  static constexpr int kCodeWidth = kCustomerCodeWidth;
  static constexpr int kLineWidth = 30;  // name, addresses, contact, ship via, comment
  static constexpr int kPostalCodeWidth = 14;
  static constexpr int kTelephoneWidth = 14;
  static constexpr int kTerritoryWidth = 3;
  static constexpr int kSalesrepCodeWidth = 3;
  static constexpr int kTaxStatusWidth = 8;
  static constexpr int kDeliveryWidth = 3;

  // The table read end to end: each field starts where the one before it ends.
  static_assert(kBillToCodePos == kCustomerCodePos + kCodeWidth);
  static_assert(kNamePos == kBillToCodePos + kCodeWidth);
  static_assert(kAddress3Pos + kLineWidth == kPostalCodePos);
  static_assert(kPostalCodePos + kPostalCodeWidth == kTelephonePos);
  static_assert(kTelephonePos + kTelephoneWidth == kTerritoryPos);
  static_assert(kContactPos + kLineWidth == kSalesrepCodePos);
  static_assert(kSalesrepCodePos + kSalesrepCodeWidth == kTypeNumberPos);
  static_assert(kCreditLimitPos + 8 == kTaxStatus1Pos);
  static_assert(kTaxStatus2Pos + kTaxStatusWidth == kTaxRate2Pos);
  static_assert(kTaxRate2Pos + 4 == kStatementOptionPos);
  static_assert(kDeliveryPos + kDeliveryWidth == kShipViaPos);
  static_assert(kCommentPos + kLineWidth == kBalancePos);
  static_assert(kBalancePos + 8 == kReserved24Pos);
  static_assert(kSalesRecordNextYearPos + 2 == kFaxPos);
  static_assert(kFaxPos + kTelephoneWidth == kReserved34Pos);
  static_assert(kReserved34Pos + 2 == kHistoryHeadPos);
  static_assert(kReserved36Pos + 4 == kUnused344Pos);
  static_assert(kUnused344Pos + kUnused344Width - 1 == kCustomerRecordLength);

  // An all-zero record (a read past the end).
  using FixedRecord::FixedRecord;

  std::string CustomerCode() const { return Text(kCustomerCodePos, kCodeWidth); }
  void SetCustomerCode(std::string_view v) { SetText(kCustomerCodePos, kCodeWidth, v); }
  std::string BillToCode() const { return Text(kBillToCodePos, kCodeWidth); }
  void SetBillToCode(std::string_view v) { SetText(kBillToCodePos, kCodeWidth, v); }
  std::string Name() const { return Text(kNamePos, kLineWidth); }
  void SetName(std::string_view v) { SetText(kNamePos, kLineWidth, v); }
  std::string Address1() const { return Text(kAddress1Pos, kLineWidth); }
  void SetAddress1(std::string_view v) { SetText(kAddress1Pos, kLineWidth, v); }
  std::string Address2() const { return Text(kAddress2Pos, kLineWidth); }
  void SetAddress2(std::string_view v) { SetText(kAddress2Pos, kLineWidth, v); }
  std::string Address3() const { return Text(kAddress3Pos, kLineWidth); }
  void SetAddress3(std::string_view v) { SetText(kAddress3Pos, kLineWidth, v); }
  std::string PostalCode() const { return Text(kPostalCodePos, kPostalCodeWidth); }
  void SetPostalCode(std::string_view v) { SetText(kPostalCodePos, kPostalCodeWidth, v); }
  // As shown and edited: the leading blanks of the right-justified field removed.
  std::string Telephone() const { return Unjustified(kTelephonePos); }
  // Stores the number right-justified (trailing blanks removed first).
  void SetTelephone(std::string_view v) { SetRightJustified(kTelephonePos, v); }
  std::string StoredTelephone() const { return Text(kTelephonePos, kTelephoneWidth); }
  std::string Territory() const { return Text(kTerritoryPos, kTerritoryWidth); }
  void SetTerritory(std::string_view v) { SetText(kTerritoryPos, kTerritoryWidth, v); }
  std::string Contact() const { return Text(kContactPos, kLineWidth); }
  void SetContact(std::string_view v) { SetText(kContactPos, kLineWidth, v); }
  std::string SalesrepCode() const { return Text(kSalesrepCodePos, kSalesrepCodeWidth); }
  void SetSalesrepCode(std::string_view v) { SetText(kSalesrepCodePos, kSalesrepCodeWidth, v); }
  int16_t TypeNumber() const { return record_.Int16(kTypeNumberPos); }
  void SetTypeNumber(int16_t v) { record_.SetInt16(kTypeNumberPos, v); }
  int16_t TermsNumber() const { return record_.Int16(kTermsNumberPos); }
  void SetTermsNumber(int16_t v) { record_.SetInt16(kTermsNumberPos, v); }
  // Money fields read rounded to two decimals.
  double CreditLimit() const;
  void SetCreditLimit(double v) { record_.SetDouble(kCreditLimitPos, v); }
  std::string TaxStatus1() const { return Text(kTaxStatus1Pos, kTaxStatusWidth); }
  void SetTaxStatus1(std::string_view v) { SetText(kTaxStatus1Pos, kTaxStatusWidth, v); }
  std::string TaxStatus2() const { return Text(kTaxStatus2Pos, kTaxStatusWidth); }
  void SetTaxStatus2(std::string_view v) { SetText(kTaxStatus2Pos, kTaxStatusWidth, v); }
  float TaxRate2() const { return record_.Single(kTaxRate2Pos); }
  void SetTaxRate2(float v) { record_.SetSingle(kTaxRate2Pos, v); }
  std::string StatementOption() const { return Text(kStatementOptionPos, 1); }
  void SetStatementOption(std::string_view v) { SetText(kStatementOptionPos, 1, v); }
  std::string Currency() const { return Text(kCurrencyPos, 1); }
  void SetCurrency(std::string_view v) { SetText(kCurrencyPos, 1, v); }
  std::string Delivery() const { return Text(kDeliveryPos, kDeliveryWidth); }
  void SetDelivery(std::string_view v) { SetText(kDeliveryPos, kDeliveryWidth, v); }
  std::string ShipVia() const { return Text(kShipViaPos, kLineWidth); }
  void SetShipVia(std::string_view v) { SetText(kShipViaPos, kLineWidth, v); }
  std::string Comment() const { return Text(kCommentPos, kLineWidth); }
  void SetComment(std::string_view v) { SetText(kCommentPos, kLineWidth, v); }
  double Balance() const;
  void SetBalance(double v) { record_.SetDouble(kBalancePos, v); }
  int16_t Reserved24() const { return record_.Int16(kReserved24Pos); }
  void SetReserved24(int16_t v) { record_.SetInt16(kReserved24Pos, v); }
  int16_t NextShipTo() const { return record_.Int16(kNextShipToPos); }
  void SetNextShipTo(int16_t v) { record_.SetInt16(kNextShipToPos, v); }
  int16_t LedgerHead() const { return record_.Int16(kLedgerHeadPos); }
  void SetLedgerHead(int16_t v) { record_.SetInt16(kLedgerHeadPos, v); }
  int16_t OrderHead() const { return record_.Int16(kOrderHeadPos); }
  void SetOrderHead(int16_t v) { record_.SetInt16(kOrderHeadPos, v); }
  int16_t ShipToTail() const { return record_.Int16(kShipToTailPos); }
  void SetShipToTail(int16_t v) { record_.SetInt16(kShipToTailPos, v); }
  int16_t ContractHead() const { return record_.Int16(kContractHeadPos); }
  void SetContractHead(int16_t v) { record_.SetInt16(kContractHeadPos, v); }
  int16_t SalesRecordLastYear() const { return record_.Int16(kSalesRecordLastYearPos); }
  void SetSalesRecordLastYear(int16_t v) { record_.SetInt16(kSalesRecordLastYearPos, v); }
  int16_t SalesRecordCurrentYear() const { return record_.Int16(kSalesRecordCurrentYearPos); }
  void SetSalesRecordCurrentYear(int16_t v) { record_.SetInt16(kSalesRecordCurrentYearPos, v); }
  int16_t SalesRecordNextYear() const { return record_.Int16(kSalesRecordNextYearPos); }
  void SetSalesRecordNextYear(int16_t v) { record_.SetInt16(kSalesRecordNextYearPos, v); }
  std::string Fax() const { return Unjustified(kFaxPos); }
  void SetFax(std::string_view v) { SetRightJustified(kFaxPos, v); }
  std::string StoredFax() const { return Text(kFaxPos, kTelephoneWidth); }
  int16_t Reserved34() const { return record_.Int16(kReserved34Pos); }
  void SetReserved34(int16_t v) { record_.SetInt16(kReserved34Pos, v); }
  int32_t HistoryHead() const { return Int32Field(record_, kHistoryHeadPos); }
  void SetHistoryHead(int32_t v) { SetInt32Field(record_, kHistoryHeadPos, v); }
  int32_t Reserved36() const { return Int32Field(record_, kReserved36Pos); }
  void SetReserved36(int32_t v) { SetInt32Field(record_, kReserved36Pos, v); }

  // The deletion mark and the two kinds of customer.
  bool IsDeleted() const {
    return record_.TextView(kBillToCodePos, kCodeWidth) == kDeletedCustomerCode;
  }
  void MarkDeleted() { SetBillToCode(kDeletedCustomerCode); }
  bool IsBillTo() const {
    return !IsDeleted() && record_.TextView(kBillToCodePos, kCodeWidth) ==
                               record_.TextView(kCustomerCodePos, kCodeWidth);
  }
  bool IsShipTo() const { return !IsDeleted() && !IsBillTo(); }

 private:
  std::string Text(int pos, int width) const { return record_.Text(pos, width); }
  void SetText(int pos, int width, std::string_view v) { record_.SetText(pos, width, v); }
  std::string Unjustified(int pos) const;
  void SetRightJustified(int pos, std::string_view v);
};

class CustomerIndexHeader : public lib::FixedRecord<kCustomerIndexRecordLength> {
 public:
  static constexpr int kEntryCountPos = 1;
  // A header written anew: count 0, bytes 3-8 blank.
  CustomerIndexHeader()
      : FixedRecord(lib::RecordView(std::string(kCustomerIndexRecordLength, ' '))) {
    SetEntryCount(0);
  }
  using FixedRecord::FixedRecord;
  int16_t EntryCount() const { return record_.Int16(kEntryCountPos); }
  void SetEntryCount(int16_t n) { record_.SetInt16(kEntryCountPos, n); }
};

class CustomerIndexEntry : public lib::FixedRecord<kCustomerIndexRecordLength> {
 public:
  static constexpr int kKeyPos = 1;
  static constexpr int kRecordNumberPos = 7;
  static_assert(kKeyPos + kCustomerCodeWidth == kRecordNumberPos);
  static_assert(kRecordNumberPos + 2 - 1 == kCustomerIndexRecordLength);

  CustomerIndexEntry() = default;
  using FixedRecord::FixedRecord;
  CustomerIndexEntry(std::string_view key, int16_t record_number) : CustomerIndexEntry() {
    SetKey(key);
    SetRecordNumber(record_number);
  }

  std::string Key() const { return record_.Text(kKeyPos, kCustomerCodeWidth); }
  void SetKey(std::string_view v) { record_.SetText(kKeyPos, kCustomerCodeWidth, v); }
  int16_t RecordNumber() const { return record_.Int16(kRecordNumberPos); }
  void SetRecordNumber(int16_t v) { record_.SetInt16(kRecordNumberPos, v); }

  // ARINDEX: a deleted entry keeps its key, its record number below 1.
  bool IsDeletedInIndex() const { return RecordNumber() < 1; }
  void MarkDeletedInIndex();
  // AROVER: a deleted entry has the marker key and keeps its record number.
  bool IsDeletedInOverflow() const {
    return record_.TextView(kKeyPos, kCustomerCodeWidth) == kDeletedCustomerCode;
  }
  void MarkDeletedInOverflow() { SetKey(kDeletedCustomerCode); }
};

// The open routines: each file opened shared by its base name (created empty when missing).
void OpenCustomerFile(lib::DataFile& file,
                      std::source_location where = std::source_location::current());
void OpenCustomerIndex(lib::DataFile& file,
                       std::source_location where = std::source_location::current());
void OpenCustomerOverflow(lib::DataFile& file,
                          std::source_location where = std::source_location::current());

// Record 1 as it stands (a file of length 0 gives both counts 0).
CustomerFileHeader ReadCustomerFileHeader(
    lib::DataFile& file, std::source_location where = std::source_location::current());
// The customer records a reader may read: RecordCount clipped to the records the file holds
// (a negative count reads as none). Customers are records 2..CustomerRecordsOnFile()+1.
int CustomerRecordsOnFile(lib::DataFile& file,
                          std::source_location where = std::source_location::current());

// Rewrites the two counts under the lock the caller holds: record 1 is re-read and only bytes
// 1-4 change, bytes 5-350 stay as they stand. Counts outside 0..32,766 are refused (error 63)
// before anything is written.
platform::Status RewriteCustomerCounts(
    lib::DataFile& file, int record_count, int customer_count,
    std::source_location where = std::source_location::current());
// Sets TaxRegistrationNumber (blank-padded to 10) under the lock the caller holds; every other
// byte of the header is kept.
void RewriteTaxRegistrationNumber(lib::DataFile& file, std::string_view number,
                                  std::source_location where = std::source_location::current());

// Customer record record_number, checked first against the records on file (2..n+1): outside
// them error 63, naming the record, and nothing is read.
platform::Result<CustomerRecord> ReadCustomer(
    lib::DataFile& file, int record_number,
    std::source_location where = std::source_location::current());
// The same with a count the caller read (inside its lock, or at open).
platform::Result<CustomerRecord> ReadCustomer(
    lib::DataFile& file, int record_number, int records_on_file,
    std::source_location where = std::source_location::current());
// Writes the record whole at record_number, checked against the allocated records (2..n+1) as
// ReadCustomer checks it.
platform::Status WriteCustomer(lib::DataFile& file, int record_number, const CustomerRecord& record,
                               std::source_location where = std::source_location::current());

// A customer code as it is looked up: leading blanks removed, blank-padded (or cut) to 6.
std::string PadCustomerCode(std::string_view code);

// The customer look-up by code: ARINDEX searched under its lock and, only when the code is not
// found there, AROVER under its own lock; each count is read inside its lock.
struct CustomerLookUp {
  bool found_in_index = false;
  bool found_in_overflow = false;
  int position = 0;       // the entry's record in the file it was found in (0 when not found)
  int record_number = 0;  // the ARCUSTS record (0 when not found)
  int index_count = 0;    // the entry counts read inside the locks (overflow 0 if not searched)
  int overflow_count = 0;
  bool overflow_searched = false;
  bool found() const { return found_in_index || found_in_overflow; }
};
CustomerLookUp LookUpCustomer(lib::DataFile& index, lib::DataFile& overflow, std::string_view code);

// The look-up followed by the read of the customer. Not on file: no record. A found entry whose
// record number names no customer record, or a record holding another code, is a damaged index:
// error 63 naming the code, never a wrong customer.
struct FoundCustomer {
  CustomerLookUp look_up;
  CustomerRecord record;
};
platform::Result<std::optional<FoundCustomer>> FindCustomer(
    lib::DataFile& index, lib::DataFile& overflow, lib::DataFile& customers, std::string_view code,
    std::source_location where = std::source_location::current());

// One member of a ship-to chain.
struct ChainCustomer {
  int record_number = 0;
  CustomerRecord record;
};
enum class DeletedMembers { kSkip, kKeep };
// The ship-tos of a bill-to in chain order (ascending code), from bill_to.NextShipTo. Deleted
// members are skipped unless asked for. A bad link or a loop ends the walk with error 63 (see
// chain_walk.h); nothing partial is returned.
platform::Result<std::vector<ChainCustomer>> ReadShipToChain(
    lib::DataFile& customers, const CustomerRecord& bill_to,
    DeletedMembers deleted = DeletedMembers::kSkip,
    std::source_location where = std::source_location::current());
// The chain member after which a new ship-to of this code belongs: the last member, deleted
// ones included, whose code is below code (0 = at the head, after the bill-to itself).
platform::Result<int> FindShipToInsertPoint(
    lib::DataFile& customers, const CustomerRecord& bill_to, std::string_view code,
    std::source_location where = std::source_location::current());

// The walk over every customer in code order: ARINDEX and the overflow list together, absent
// entries skipped (NextKeyUp). The counts and the overflow list are taken when the walk starts;
// a program that holds the locks for the whole walk sees a still picture.
class CustomerCodeWalk {
 public:
  CustomerCodeWalk(lib::DataFile& index, lib::DataFile& overflow);
  struct Step {
    std::string code;
    int record_number = 0;
    bool from_index = false;  // else from the overflow
  };
  // The next code, or none when both are exhausted.
  std::optional<Step> Next();
  int IndexCount() const { return index_count_; }
  const lib::OverflowList& Overflow() const { return list_; }

 private:
  lib::DataFile* index_;
  lib::OverflowList list_;
  int index_count_ = 0;
  float index_position_ = 0;
  float list_position_ = 0;
};

// The customer-code field over the index pair as every program asks for a customer code: six
// characters, the name beside it, and the browse window with the ship-to code, the name and the
// bill-to code. The caller places the field and the name and sets what else differs.
lib::CodeField CustomerLookUpField(lib::DataFile& index, const lib::OverflowList& list,
                                   int64_t index_count, lib::DataFile& customers,
                                   std::string_view program = "");

}  // namespace customers
