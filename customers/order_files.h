// IVTOP, IVBODY and INBKET: the order-entry module's order headers, order lines and sales
// history, as this system uses them. The order-entry module writes them; the customer inquiry
// lists a customer's orders and history, customer maintenance refuses to delete a customer with
// un-processed orders, and housekeeping rewrites the customer codes in them. Nothing here
// creates a record or a file: they open must-exist, so a module that is not installed has empty
// files. Every byte this system does not use belongs to the order-entry module and is kept.
//
// IVTOP, 780-byte records. Record 1: 1-2 I2 the number of orders. Records 2..n+1,
// OrderHeaderRecord
//   Pos  Width  Enc   Field
//   1    2      I2    Status: 1, 2 and 5 mark an un-processed order
//   3    6      text  OrderNumber
//   9    12     -     (order entry's)
//   21   6      text  CustomerCode
//   27   154    -     (order entry's)
//   181  6      text  BillToCode: "SAME  " = the customer itself
//   187  170    -     (order entry's)
//   357  6      text  ShipDate "yymmdd"
//   363  402    -     (order entry's)
//   765  2      I2    NextOrder: next order of the customer, 0 = end
//   767  4      I4    FirstLine: first IVBODY record, 0 = none
//   771  10     -     (no field)
//
// IVBODY, 170-byte records. Record 1: 1-4 I4 the number of lines. Records 2..n+1,
// OrderLineRecord
//   Pos  Width  Enc   Field
//   1    12     -     (order entry's)
//   13   6      text  CustomerCode
//   19   14     -     (order entry's)
//   33   35     text  Description
//   68   4      S4    Quantity
//   72   42     -     (order entry's)
//   114  8      D8    Amount
//   122  34     -     (order entry's)
//   156  4      I4    NextLine: next line of the order, 0 = end
//   160  11     -     (no field)
//
// INBKET, 200-byte records. Record 1: 1-4 I4 the number of entries. Records 2..n+1,
// InvoiceHistoryRecord
//   Pos  Width  Enc   Field
//   1    14     -     (order entry's)
//   15   2      I2    EntryType: 0 = not shown
//   17   2      text  ModuleCode "IV" "BM" "JC" "PS"
//   19   6      text  CustomerCode
//   25   30     -     (order entry's)
//   55   6      text  Date "yymmdd"
//   61   4      S4    Quantity (a sale is negative)
//   65   8      D8    Price
//   73   4      S4    DiscountPercent
//   77   40     -     (order entry's)
//   117  35     text  Description
//   152  6      text  InvoiceNumber
//   158  30     -     (order entry's)
//   188  4      I4    NextHistory: next entry of the customer, 0 = end
//   192  9      -     (order entry's, no field)
//
// Chains: CustomerRecord.OrderHead -> NextOrder ...; FirstLine -> NextLine ...;
// CustomerRecord.HistoryHead -> NextHistory .... Each is walked bounded (chain_walk.h).
// They are read without locks while the order-entry module may be writing them.
#pragma once

#include <cstdint>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "customers/record_fields.h"
#include "lib/data_file.h"
#include "lib/record_view.h"
#include "platform/dos_error.h"

namespace customers {

inline constexpr std::string_view kOrderFileName = "IVTOP";
inline constexpr std::string_view kOrderLineFileName = "IVBODY";
inline constexpr std::string_view kInvoiceHistoryFileName = "INBKET";
inline constexpr int kOrderRecordLength = 780;
inline constexpr int kOrderLineRecordLength = 170;
inline constexpr int kInvoiceHistoryRecordLength = 200;
inline constexpr std::string_view kSameCustomerCode = "SAME  ";

class OrderHeaderRecord : public lib::FixedRecord<kOrderRecordLength> {
 public:
  static constexpr int kStatusPos = 1;
  static constexpr int kOrderNumberPos = 3;
  static constexpr int kCustomerCodePos = 21;
  static constexpr int kBillToCodePos = 181;
  static constexpr int kShipDatePos = 357;
  static constexpr int kNextOrderPos = 765;
  static constexpr int kFirstLinePos = 767;
  static constexpr int kCodeWidth = 6;
  static_assert(kOrderNumberPos + kCodeWidth + 6 + 6 == kCustomerCodePos);
  static_assert(kCustomerCodePos + kCodeWidth + 35 * 4 + 14 == kBillToCodePos);
  static_assert(kBillToCodePos + kCodeWidth + 35 * 4 + 14 + 2 + 2 + 6 + 6 == kShipDatePos);
  static_assert(kShipDatePos + 6 + 6 + 7 + 8 + 4 + 8 + 4 + 3 + 2 + 3 + 30 + 3 + 30 + 10 + 1 + 1 +
                    2 + 4 + 4 + 8 + 8 + 6 + 54 * 3 + 11 * 8 ==
                kNextOrderPos);
  static_assert(kFirstLinePos + 4 + 10 - 1 == kOrderRecordLength);

  using FixedRecord::FixedRecord;

  int16_t Status() const { return record_.Int16(kStatusPos); }
  void SetStatus(int16_t v) { record_.SetInt16(kStatusPos, v); }
  bool IsUnprocessed() const;
  std::string OrderNumber() const { return record_.Text(kOrderNumberPos, kCodeWidth); }
  void SetOrderNumber(std::string_view v) { record_.SetText(kOrderNumberPos, kCodeWidth, v); }
  std::string CustomerCode() const { return record_.Text(kCustomerCodePos, kCodeWidth); }
  void SetCustomerCode(std::string_view v) { record_.SetText(kCustomerCodePos, kCodeWidth, v); }
  std::string BillToCode() const { return record_.Text(kBillToCodePos, kCodeWidth); }
  void SetBillToCode(std::string_view v) { record_.SetText(kBillToCodePos, kCodeWidth, v); }
  std::string ShipDate() const { return record_.Text(kShipDatePos, 6); }
  void SetShipDate(std::string_view v) { record_.SetText(kShipDatePos, 6, v); }
  int16_t NextOrder() const { return record_.Int16(kNextOrderPos); }
  void SetNextOrder(int16_t v) { record_.SetInt16(kNextOrderPos, v); }
  int32_t FirstLine() const { return Int32Field(record_, kFirstLinePos); }
  void SetFirstLine(int32_t v) { SetInt32Field(record_, kFirstLinePos, v); }

  // The code change: CustomerCode where it equals old_code, BillToCode too unless it is
  // "SAME  "; true when a field changed.
  bool ReplaceCustomerCode(std::string_view old_code, std::string_view new_code);
};

class OrderLineRecord : public lib::FixedRecord<kOrderLineRecordLength> {
 public:
  static constexpr int kCustomerCodePos = 13;
  static constexpr int kDescriptionPos = 33;
  static constexpr int kDescriptionWidth = 35;
  static constexpr int kQuantityPos = 68;
  static constexpr int kAmountPos = 114;
  static constexpr int kNextLinePos = 156;
  static constexpr int kCodeWidth = 6;
  static_assert(kCustomerCodePos + kCodeWidth + 12 + 2 == kDescriptionPos);
  static_assert(kDescriptionPos + kDescriptionWidth == kQuantityPos);
  static_assert(kQuantityPos + 4 + 4 + 8 + 4 + 2 + 8 + 8 + 4 + 4 == kAmountPos);
  static_assert(kAmountPos + 8 + 8 + 4 + 1 + 8 + 1 + 4 + 4 + 4 == kNextLinePos);
  static_assert(kNextLinePos + 4 + 11 - 1 == kOrderLineRecordLength);

  using FixedRecord::FixedRecord;

  std::string CustomerCode() const { return record_.Text(kCustomerCodePos, kCodeWidth); }
  void SetCustomerCode(std::string_view v) { record_.SetText(kCustomerCodePos, kCodeWidth, v); }
  std::string Description() const { return record_.Text(kDescriptionPos, kDescriptionWidth); }
  void SetDescription(std::string_view v) {
    record_.SetText(kDescriptionPos, kDescriptionWidth, v);
  }
  float Quantity() const { return record_.Single(kQuantityPos); }
  void SetQuantity(float v) { record_.SetSingle(kQuantityPos, v); }
  // Money, read rounded to two decimals.
  double Amount() const;
  void SetAmount(double v) { record_.SetDouble(kAmountPos, v); }
  int32_t NextLine() const { return Int32Field(record_, kNextLinePos); }
  void SetNextLine(int32_t v) { SetInt32Field(record_, kNextLinePos, v); }

  bool ReplaceCustomerCode(std::string_view old_code, std::string_view new_code);
};

class InvoiceHistoryRecord : public lib::FixedRecord<kInvoiceHistoryRecordLength> {
 public:
  static constexpr int kEntryTypePos = 15;
  static constexpr int kModuleCodePos = 17;
  static constexpr int kCustomerCodePos = 19;
  static constexpr int kDatePos = 55;
  static constexpr int kQuantityPos = 61;
  static constexpr int kPricePos = 65;
  static constexpr int kDiscountPercentPos = 73;
  static constexpr int kDescriptionPos = 117;
  static constexpr int kDescriptionWidth = 35;
  static constexpr int kInvoiceNumberPos = 152;
  static constexpr int kNextHistoryPos = 188;
  static constexpr int kCodeWidth = 6;
  static_assert(kEntryTypePos + 2 == kModuleCodePos);
  static_assert(kModuleCodePos + 2 == kCustomerCodePos);
  static_assert(kCustomerCodePos + kCodeWidth + 30 == kDatePos);
  static_assert(kDatePos + 6 == kQuantityPos);
  static_assert(kPricePos + 8 == kDiscountPercentPos);
  static_assert(kDiscountPercentPos + 4 + 8 + 8 + 4 + 8 + 12 == kDescriptionPos);
  static_assert(kDescriptionPos + kDescriptionWidth == kInvoiceNumberPos);
  static_assert(kInvoiceNumberPos + 6 + 7 + 6 + 6 + 4 + 3 + 4 == kNextHistoryPos);
  static_assert(kNextHistoryPos + 4 + 4 + 5 - 1 == kInvoiceHistoryRecordLength);

  using FixedRecord::FixedRecord;

  int16_t EntryType() const { return record_.Int16(kEntryTypePos); }
  void SetEntryType(int16_t v) { record_.SetInt16(kEntryTypePos, v); }
  std::string ModuleCode() const { return record_.Text(kModuleCodePos, 2); }
  void SetModuleCode(std::string_view v) { record_.SetText(kModuleCodePos, 2, v); }
  std::string CustomerCode() const { return record_.Text(kCustomerCodePos, kCodeWidth); }
  void SetCustomerCode(std::string_view v) { record_.SetText(kCustomerCodePos, kCodeWidth, v); }
  std::string Date() const { return record_.Text(kDatePos, 6); }
  void SetDate(std::string_view v) { record_.SetText(kDatePos, 6, v); }
  float Quantity() const { return record_.Single(kQuantityPos); }
  void SetQuantity(float v) { record_.SetSingle(kQuantityPos, v); }
  double Price() const;
  void SetPrice(double v) { record_.SetDouble(kPricePos, v); }
  float DiscountPercent() const { return record_.Single(kDiscountPercentPos); }
  void SetDiscountPercent(float v) { record_.SetSingle(kDiscountPercentPos, v); }
  std::string Description() const { return record_.Text(kDescriptionPos, kDescriptionWidth); }
  void SetDescription(std::string_view v) {
    record_.SetText(kDescriptionPos, kDescriptionWidth, v);
  }
  std::string InvoiceNumber() const { return record_.Text(kInvoiceNumberPos, 6); }
  void SetInvoiceNumber(std::string_view v) { record_.SetText(kInvoiceNumberPos, 6, v); }
  int32_t NextHistory() const { return Int32Field(record_, kNextHistoryPos); }
  void SetNextHistory(int32_t v) { SetInt32Field(record_, kNextHistoryPos, v); }

  // Only entries of the modules "IV", "BM", "JC" and "PS" hold one of this system's codes.
  bool ReplaceCustomerCode(std::string_view old_code, std::string_view new_code);
};

// The open routines: must-exist, never created (a missing file reads as empty).
void OpenOrderFile(lib::DataFile& file,
                   std::source_location where = std::source_location::current());
void OpenOrderLineFile(lib::DataFile& file,
                       std::source_location where = std::source_location::current());
void OpenInvoiceHistoryFile(lib::DataFile& file,
                            std::source_location where = std::source_location::current());

// The data records a reader may read (the header's count clipped to the file; 16-bit in IVTOP,
// 32-bit in IVBODY and INBKET). Records are 2..n+1.
int OrderRecordsOnFile(lib::DataFile& ivtop,
                       std::source_location where = std::source_location::current());
int OrderLineRecordsOnFile(lib::DataFile& ivbody,
                           std::source_location where = std::source_location::current());
int InvoiceHistoryRecordsOnFile(lib::DataFile& inbket,
                                std::source_location where = std::source_location::current());

template <class Record>
struct ChainRecord {
  int record_number = 0;
  Record record;
};

// The chains, walked bounded and with each link checked (error 63 on a bad link or a loop).
platform::Result<std::vector<ChainRecord<OrderHeaderRecord>>> ReadCustomerOrders(
    lib::DataFile& ivtop, int order_head,
    std::source_location where = std::source_location::current());
platform::Result<std::vector<ChainRecord<OrderLineRecord>>> ReadOrderLines(
    lib::DataFile& ivbody, int32_t first_line,
    std::source_location where = std::source_location::current());
platform::Result<std::vector<ChainRecord<InvoiceHistoryRecord>>> ReadCustomerHistory(
    lib::DataFile& inbket, int32_t history_head,
    std::source_location where = std::source_location::current());
// True at the first un-processed order of the chain (the walk stops there).
platform::Result<bool> HasUnprocessedOrder(
    lib::DataFile& ivtop, int order_head,
    std::source_location where = std::source_location::current());

}  // namespace customers
