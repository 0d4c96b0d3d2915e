// The order-entry files: open routines, counts, the code change and the chain walks.
#include "customers/order_files.h"

#include "customers/chain_walk.h"
#include "lib/counted_file.h"
#include "lib/sphelp.h"

namespace customers {
namespace {

// The old code is padded to the field's six characters and compared whole, so "ACME" matches "ACME
// " but not "ACME01". True means that the field matched and was written, even if both codes are
// the same. Only the record in memory changes; saving it is up to the caller.
bool ReplaceWhereEqual(lib::RecordView& record, int pos, std::string_view old_code,
                       std::string_view new_code) {
  const std::string old_key = lib::PadRight(old_code, 6);
  if (record.TextView(pos, 6) != old_key) return false;
  record.SetText(pos, 6, new_code);
  return true;
}

// Collects a chain in link order, each record with its number, so that a caller can write it back
// to its place. The result is all or nothing: if the walk fails, the records gathered so far are
// dropped and the error is returned.
template <class Record, class NextOf>
platform::Result<std::vector<ChainRecord<Record>>> ReadChain(lib::DataFile& file,
                                                             std::string_view chain, int64_t head,
                                                             int records_on_file, NextOf next_of,
                                                             std::source_location where) {
  std::vector<ChainRecord<Record>> records;
  // Data records start at record 2, so a file with 10 of them allows links from 2 to 11. The count
  // is widened before the 1 is added, so the sum cannot overflow an int.
  platform::Status walked =
      WalkChain(file.Name(), chain, head, 2, int64_t{records_on_file} + 1,
                [&](int64_t record_number) -> std::optional<int64_t> {
                  Record record(file.Read(record_number, where));
                  // The link must be taken before the record is moved into the vector on the next
                  // line.
                  const int64_t next = next_of(record);
                  records.push_back({static_cast<int>(record_number), std::move(record)});
                  return next;
                });
  if (!walked) return walked.error();
  return records;
}

}  // namespace

// Statuses 1, 2 and 5 count as unprocessed; any other value does not. HasUnprocessedOrder ends its
// walk on this answer.
bool OrderHeaderRecord::IsUnprocessed() const {
  const int16_t s = Status();
  return s == 1 || s == 2 || s == 5;
}

// The two code fields are tested separately, so an order may change in either one or in both. A
// bill-to field that holds kSameCustomerCode is left as it is and goes on standing for the
// customer code, new or old.
bool OrderHeaderRecord::ReplaceCustomerCode(std::string_view old_code, std::string_view new_code) {
  bool changed = ReplaceWhereEqual(record_, kCustomerCodePos, old_code, new_code);
  if (record_.TextView(kBillToCodePos, kCodeWidth) != kSameCustomerCode) {
    // The call stands left of the || on purpose: with changed first, a replaced customer code
    // would short-circuit it and leave the old code in the bill-to field.
    changed = ReplaceWhereEqual(record_, kBillToCodePos, old_code, new_code) || changed;
  }
  return changed;
}

double OrderLineRecord::Amount() const {
  return lib::FieldToRoundedDouble(record_.Bytes(kAmountPos, 8), 2);
}

bool OrderLineRecord::ReplaceCustomerCode(std::string_view old_code, std::string_view new_code) {
  return ReplaceWhereEqual(record_, kCustomerCodePos, old_code, new_code);
}

double InvoiceHistoryRecord::Price() const {
  return lib::FieldToRoundedDouble(record_.Bytes(kPricePos, 8), 2);
}

bool InvoiceHistoryRecord::ReplaceCustomerCode(std::string_view old_code,
                                               std::string_view new_code) {
  const std::string_view module = record_.TextView(kModuleCodePos, 2);
  // The module is tested before the code field is looked at. A record of another module stays
  // untouched and gives false even when those six characters equal the old code.
  if (module != "IV" && module != "BM" && module != "JC" && module != "PS") return false;
  return ReplaceWhereEqual(record_, kCustomerCodePos, old_code, new_code);
}

void OpenOrderFile(lib::DataFile& file, std::source_location where) {
  file.Open(kOrderFileName, kOrderRecordLength, platform::OpenMode::kMustExist,
            lib::FileKind::kData, where);
}
void OpenOrderLineFile(lib::DataFile& file, std::source_location where) {
  file.Open(kOrderLineFileName, kOrderLineRecordLength, platform::OpenMode::kMustExist,
            lib::FileKind::kData, where);
}
void OpenInvoiceHistoryFile(lib::DataFile& file, std::source_location where) {
  file.Open(kInvoiceHistoryFileName, kInvoiceHistoryRecordLength, platform::OpenMode::kMustExist,
            lib::FileKind::kData, where);
}

int OrderRecordsOnFile(lib::DataFile& ivtop, std::source_location where) {
  return lib::CountedRecords(ivtop, where);
}
// The line and history files keep their count where ReadCount32 finds it, unlike the order file,
// which goes through CountedRecords. The two are not interchangeable, and the result sets the
// upper limit of the chain walks below.
int OrderLineRecordsOnFile(lib::DataFile& ivbody, std::source_location where) {
  return ReadCount32(ivbody, where);
}
int InvoiceHistoryRecordsOnFile(lib::DataFile& inbket, std::source_location where) {
  return ReadCount32(inbket, where);
}

// The record count is read once, before the walk, so the upper limit for links stays fixed even if
// the file grows meanwhile. The same holds for the two chain readers below.
platform::Result<std::vector<ChainRecord<OrderHeaderRecord>>> ReadCustomerOrders(
    lib::DataFile& ivtop, int order_head, std::source_location where) {
  return ReadChain<OrderHeaderRecord>(
      ivtop, "the order chain", order_head, OrderRecordsOnFile(ivtop, where),
      [](const OrderHeaderRecord& r) { return int64_t{r.NextOrder()}; }, where);
}

platform::Result<std::vector<ChainRecord<OrderLineRecord>>> ReadOrderLines(
    lib::DataFile& ivbody, int32_t first_line, std::source_location where) {
  return ReadChain<OrderLineRecord>(
      ivbody, "the line chain", first_line, OrderLineRecordsOnFile(ivbody, where),
      [](const OrderLineRecord& r) { return int64_t{r.NextLine()}; }, where);
}

platform::Result<std::vector<ChainRecord<InvoiceHistoryRecord>>> ReadCustomerHistory(
    lib::DataFile& inbket, int32_t history_head, std::source_location where) {
  return ReadChain<InvoiceHistoryRecord>(
      inbket, "the history chain", history_head, InvoiceHistoryRecordsOnFile(inbket, where),
      [](const InvoiceHistoryRecord& r) { return int64_t{r.NextHistory()}; }, where);
}

// Walks the chain itself instead of using ReadChain, so that it can stop at the first hit. On a
// chain 4, 9, 3 where order 9 has status 2, record 3 is not read, and a bad link behind it goes
// unnoticed.
platform::Result<bool> HasUnprocessedOrder(lib::DataFile& ivtop, int order_head,
                                           std::source_location where) {
  bool found = false;
  platform::Status walked = WalkChain(ivtop.Name(), "the order chain", order_head, 2,
                                      int64_t{OrderRecordsOnFile(ivtop, where)} + 1,
                                      [&](int64_t record_number) -> std::optional<int64_t> {
                                        OrderHeaderRecord order(ivtop.Read(record_number, where));
                                        if (order.IsUnprocessed()) {
                                          // The visitor's return value can only name the next
                                          // record or end the walk, so the answer leaves through
                                          // this captured flag.
                                          found = true;
                                          return std::nullopt;
                                        }
                                        return order.NextOrder();
                                      });
  // A broken chain comes back as an error, not as false: callers must not read it as a customer
  // without unprocessed orders.
  if (!walked) return walked.error();
  return found;
}

}  // namespace customers
