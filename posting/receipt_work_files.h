// The two work files of a cash receipt, written by CRCP and read (and partly rewritten) by MCSH.
// Both live in the data directory as prefix + CommonBlock.WorkFileStamp + ".NEW" and have no
// header: record 1 is the first line.
//
// CRCPIV, OpenItemLine, 84 bytes: one open item of the customer
//   Pos  Width  Enc   Field
//   1    6      text  InvoiceNumber, right-justified, or "CREDIT"
//   7    8      text  ItemDate "yy.mm.dd"
//   15   12     text  TermsText: the ARTERM description, or "OP #"/"DP #"/"CN #" + the credit
//                     item's reference (bytes 19-24) + two blanks
//   27   8      F8    FirstAmount: amount of the item's first ledger record
//   35   8      F8    OpenBalance: sum of the item's ledger records
//   43   8      F8    CashApplied
//   51   8      F8    DiscountAvailable
//   59   8      F8    DiscountTaken
//   67   8      F8    CreditApplied
//   75   8      F8    NewBalance
//   83   2      I2    NewItemType: blank while listed; after the apply screen 0 for an existing
//                     item or the ledger type of the new item the posting creates (1, 5, 6, 7, 8)
//
// CRCPGL, GlWorkRecord, 79 bytes: one G/L line of the receipt
//   Pos  Width  Enc   Field
//   1    6      text  Account
//   7    30     text  Description ("CODE   inv #   123" puts "inv #" at 14-18, the number at 19-24)
//   37   4      text  Division (2) + ProfitCentre (2)
//   41   8      F8    Amount
//   49   1      text  DebitCredit "D" or "C"
//   50   8      F8    Discount       (bytes 50-79 are the zero tail: 0, 0, "000000", 0, on
//   58   8      F8    Credit          every line that is not the bank line of an item)
//   66   6      text  InvoiceDate
//   72   8      F8    OpenBalance
#pragma once

#include <cstdint>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "lib/data_file.h"
#include "lib/record_view.h"
#include "lib/sphelp.h"

namespace posting {

inline constexpr std::string_view kOpenItemFilePrefix = "CRCPIV";
inline constexpr std::string_view kGlWorkFilePrefix = "CRCPGL";
inline constexpr int kOpenItemLineLength = 84;
inline constexpr int kGlWorkRecordLength = 79;

class OpenItemLine : public lib::FixedRecord<kOpenItemLineLength> {
 public:
  static constexpr int kInvoiceNumberPos = 1;
  static constexpr int kItemDatePos = 7;
  static constexpr int kTermsTextPos = 15;
  static constexpr int kTermsTextWidth = 12;
  static constexpr int kCreditReferencePos = 19;  // inside the terms text of a credit item
  static constexpr int kFirstAmountPos = 27;
  static constexpr int kOpenBalancePos = 35;
  static constexpr int kCashAppliedPos = 43;
  static constexpr int kDiscountAvailablePos = 51;
  static constexpr int kDiscountTakenPos = 59;
  static constexpr int kCreditAppliedPos = 67;
  static constexpr int kNewBalancePos = 75;
  static constexpr int kNewItemTypePos = 83;
  static_assert(kNewItemTypePos + 2 - 1 == kOpenItemLineLength);

  // A blank line: texts blank, amounts 0, bytes 83-84 blank.
  OpenItemLine();
  using FixedRecord::FixedRecord;

  std::string InvoiceNumber() const { return record_.Text(kInvoiceNumberPos, 6); }
  void SetInvoiceNumber(std::string_view v) { record_.SetText(kInvoiceNumberPos, 6, v); }
  bool IsCredit() const { return record_.TextView(kInvoiceNumberPos, 6) == "CREDIT"; }
  std::string ItemDate() const { return record_.Text(kItemDatePos, 8); }
  void SetItemDate(std::string_view v) { record_.SetText(kItemDatePos, 8, v); }
  std::string TermsText() const { return record_.Text(kTermsTextPos, kTermsTextWidth); }
  void SetTermsText(std::string_view v) { record_.SetText(kTermsTextPos, kTermsTextWidth, v); }
  // The credit item's reference, bytes 19-24.
  std::string CreditReference() const { return record_.Text(kCreditReferencePos, 6); }
  // "OP #", "DP #" or "CN #" of a credit item.
  std::string CreditKind() const { return record_.Text(kTermsTextPos, 4); }

  double FirstAmount() const { return Amount(kFirstAmountPos); }
  void SetFirstAmount(double v) { SetAmount(kFirstAmountPos, v); }
  double OpenBalance() const { return Amount(kOpenBalancePos); }
  void SetOpenBalance(double v) { SetAmount(kOpenBalancePos, v); }
  double CashApplied() const { return Amount(kCashAppliedPos); }
  void SetCashApplied(double v) { SetAmount(kCashAppliedPos, v); }
  double DiscountAvailable() const { return Amount(kDiscountAvailablePos); }
  void SetDiscountAvailable(double v) { SetAmount(kDiscountAvailablePos, v); }
  double DiscountTaken() const { return Amount(kDiscountTakenPos); }
  void SetDiscountTaken(double v) { SetAmount(kDiscountTakenPos, v); }
  double CreditApplied() const { return Amount(kCreditAppliedPos); }
  void SetCreditApplied(double v) { SetAmount(kCreditAppliedPos, v); }
  double NewBalance() const { return Amount(kNewBalancePos); }
  void SetNewBalance(double v) { SetAmount(kNewBalancePos, v); }
  int16_t NewItemType() const { return record_.Int16(kNewItemTypePos); }
  void SetNewItemType(int16_t v) { record_.SetInt16(kNewItemTypePos, v); }
  void BlankNewItemType() { record_.SetText(kNewItemTypePos, 2, ""); }

 private:
  double Amount(int pos) const { return lib::FieldToRoundedDouble(record_.Bytes(pos, 8), 2); }
  void SetAmount(int pos, double v) { record_.SetDouble(pos, lib::RoundToPlaces(v, 2)); }
};

class GlWorkRecord : public lib::FixedRecord<kGlWorkRecordLength> {
 public:
  static constexpr int kAccountPos = 1;
  static constexpr int kDescriptionPos = 7;
  static constexpr int kDescriptionWidth = 30;
  static constexpr int kDivisionPos = 37;
  static constexpr int kProfitCentrePos = 39;
  static constexpr int kAmountPos = 41;
  static constexpr int kDebitCreditPos = 49;
  static constexpr int kDiscountPos = 50;
  static constexpr int kCreditPos = 58;
  static constexpr int kInvoiceDatePos = 66;
  static constexpr int kOpenBalancePos = 72;
  static_assert(kOpenBalancePos + 8 - 1 == kGlWorkRecordLength);

  // Blank texts, amount 0 and the zero tail.
  GlWorkRecord();
  using FixedRecord::FixedRecord;

  std::string Account() const { return record_.Text(kAccountPos, 6); }
  void SetAccount(std::string_view v) { record_.SetText(kAccountPos, 6, v); }
  std::string Description() const { return record_.Text(kDescriptionPos, kDescriptionWidth); }
  void SetDescription(std::string_view v) {
    record_.SetText(kDescriptionPos, kDescriptionWidth, v);
  }
  std::string Division() const { return record_.Text(kDivisionPos, 2); }
  std::string ProfitCentre() const { return record_.Text(kProfitCentrePos, 2); }
  void SetDivisionAndCentre(std::string_view division, std::string_view centre) {
    record_.SetText(kDivisionPos, 2, division);
    record_.SetText(kProfitCentrePos, 2, centre);
  }
  double Amount() const { return lib::FieldToRoundedDouble(record_.Bytes(kAmountPos, 8), 2); }
  void SetAmount(double v) { record_.SetDouble(kAmountPos, lib::RoundToPlaces(v, 2)); }
  std::string DebitCredit() const { return record_.Text(kDebitCreditPos, 1); }
  void SetDebitCredit(std::string_view v) { record_.SetText(kDebitCreditPos, 1, v); }
  bool IsDebit() const { return record_.TextView(kDebitCreditPos, 1) == "D"; }
  double Discount() const { return lib::FieldToRoundedDouble(record_.Bytes(kDiscountPos, 8), 2); }
  double Credit() const { return lib::FieldToRoundedDouble(record_.Bytes(kCreditPos, 8), 2); }
  std::string InvoiceDate() const { return record_.Text(kInvoiceDatePos, 6); }
  double OpenBalance() const {
    return lib::FieldToRoundedDouble(record_.Bytes(kOpenBalancePos, 8), 2);
  }
  // Bytes 50-79 of the bank line of an item.
  void SetItemTail(double discount, double credit, std::string_view yymmdd, double open_balance);
  // Bytes 50-79: 0, 0, "000000", 0.
  void SetZeroTail() { SetItemTail(0, 0, "000000", 0); }
  // The invoice number of the line: bytes 19-24 when bytes 14-18 read "inv #", else blank.
  std::string InvoiceNumber() const;
};

// Reads records 1..count of a work file (records past the end read as zero records).
std::vector<OpenItemLine> ReadOpenItemLines(
    lib::DataFile& file, int count, std::source_location where = std::source_location::current());
// Writes the lines as records 1..n and cuts the file after them, so that no stale line of an
// earlier customer stays behind.
void WriteOpenItemLines(lib::DataFile& file, const std::vector<OpenItemLine>& lines,
                        std::source_location where = std::source_location::current());
std::vector<GlWorkRecord> ReadGlWorkRecords(
    lib::DataFile& file, int count, std::source_location where = std::source_location::current());
void WriteGlWorkRecords(lib::DataFile& file, const std::vector<GlWorkRecord>& records,
                        std::source_location where = std::source_location::current());

}  // namespace posting
