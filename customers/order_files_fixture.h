// Test fixture: IVTOP, IVBODY and INBKET built in code, byte-exact. The order-entry module's
// own bytes are filled with a pattern so that a test sees whether a rewrite kept them.
//
//   fixtures::CountedFileBuilder ivtop = fixtures::OrderFile();
//   ivtop.Record(fixtures::Order("ACME  ", 2, 0).Record());   // record 2, status 2, end of chain
//   dir.Write("IVTOP.RND", ivtop.Bytes());
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "customers/counted_fixture.h"
#include "customers/order_files.h"

namespace customers::fixtures {

// Bytes 1..length of a recognisable pattern (no blanks, no zeros) for the fields this system
// does not use.
inline lib::RecordView Patterned(int length, int seed = 0) {
  std::string bytes(static_cast<size_t>(length), '\0');
  for (size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = static_cast<char>(0x21 + (static_cast<int>(i) * 7 + seed) % 90);
  }
  return lib::RecordView(std::move(bytes));
}

inline CountedFileBuilder OrderFile() { return CountedFileBuilder(kOrderRecordLength, 2, '\0'); }
inline CountedFileBuilder OrderLineFile() {
  return CountedFileBuilder(kOrderLineRecordLength, 4, '\0');
}
inline CountedFileBuilder InvoiceHistoryFile() {
  return CountedFileBuilder(kInvoiceHistoryRecordLength, 4, '\0');
}

inline OrderHeaderRecord Order(std::string_view customer, int16_t status, int16_t next_order,
                               std::string_view bill_to = kSameCustomerCode,
                               int32_t first_line = 0) {
  OrderHeaderRecord o(Patterned(kOrderRecordLength, 1));
  o.SetStatus(status);
  o.SetOrderNumber("O" + std::string(customer.substr(0, 5)));
  o.SetCustomerCode(customer);
  o.SetBillToCode(bill_to);
  o.SetShipDate("240115");
  o.SetNextOrder(next_order);
  o.SetFirstLine(first_line);
  return o;
}

inline OrderLineRecord OrderLine(std::string_view customer, std::string_view description,
                                 float quantity, double amount, int32_t next_line) {
  OrderLineRecord l(Patterned(kOrderLineRecordLength, 2));
  l.SetCustomerCode(customer);
  l.SetDescription(description);
  l.SetQuantity(quantity);
  l.SetAmount(amount);
  l.SetNextLine(next_line);
  return l;
}

inline InvoiceHistoryRecord History(std::string_view customer, std::string_view module,
                                    int32_t next_history, int16_t entry_type = 1) {
  InvoiceHistoryRecord h(Patterned(kInvoiceHistoryRecordLength, 3));
  h.SetEntryType(entry_type);
  h.SetModuleCode(module);
  h.SetCustomerCode(customer);
  h.SetDate("240201");
  h.SetQuantity(-2);
  h.SetPrice(12.5);
  h.SetDiscountPercent(5);
  h.SetDescription("Widget");
  h.SetInvoiceNumber("  1001");
  h.SetNextHistory(next_history);
  return h;
}

}  // namespace customers::fixtures
