// Test fixture: ARCUSTS, ARINDEX and AROVER built in code, byte-exact.
//
//   customers::fixtures::CustomerFileBuilder file;
//   const int bill = file.Add(fixtures::BillTo("ACME  ", "Acme Tools"));   // record 2
//   const int ship = file.Add(fixtures::ShipTo("ACME01", "ACME  "));       // record 3
//   file.Link(bill, ship);                                                  // bill.NextShipTo
//   dir.Write("ARCUSTS.RND", file.Bytes());
//   dir.Write("ARINDEX.RND", fixtures::CustomerIndexBuilder()
//                                .Entry("ACME  ", bill).Entry("ACME01", ship).Bytes());
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "customers/counted_fixture.h"
#include "customers/customer_file.h"

namespace customers::fixtures {

// A customer as customer maintenance leaves one: blank texts, zero numbers and links, a few
// fields filled so that a round trip has something to keep.
inline CustomerRecord Customer(std::string_view code, std::string_view bill_to,
                               std::string_view name = "") {
  CustomerRecord c(lib::RecordView(std::string(kCustomerRecordLength, ' ')));
  c.SetCustomerCode(code);
  c.SetBillToCode(bill_to);
  c.SetName(name.empty() ? std::string("Customer ") + std::string(code) : std::string(name));
  c.SetTypeNumber(1);
  c.SetTermsNumber(1);
  c.SetCreditLimit(0);
  c.SetTaxRate2(0);
  c.SetBalance(0);
  for (int pos = CustomerRecord::kReserved24Pos; pos < CustomerRecord::kFaxPos; pos += 2) {
    c.Record().SetInt16(pos, 0);
  }
  c.SetReserved34(0);
  c.SetHistoryHead(0);
  c.SetReserved36(0);
  return c;
}
inline CustomerRecord BillTo(std::string_view code, std::string_view name = "") {
  return Customer(code, code, name);
}
inline CustomerRecord ShipTo(std::string_view code, std::string_view bill_to,
                             std::string_view name = "") {
  return Customer(code, bill_to, name);
}

class CustomerFileBuilder {
 public:
  CustomerFileBuilder() : header_(FirstRunCustomerFileHeader()) {}
  // The header's bytes 5-350 (its counts follow the records unless set).
  CustomerFileBuilder& Header(const CustomerFileHeader& header) {
    header_ = header;
    return *this;
  }
  // Appends a customer; gives its record number (2, 3, ...).
  int Add(const CustomerRecord& record) {
    records_.push_back(record);
    return static_cast<int>(records_.size()) + 1;
  }
  CustomerRecord& At(int record_number) {
    return records_.at(static_cast<size_t>(record_number - 2));
  }
  // from.NextShipTo = to (0 ends).
  CustomerFileBuilder& Link(int from, int to) {
    At(from).SetNextShipTo(static_cast<int16_t>(to));
    return *this;
  }
  CustomerFileBuilder& RecordCount(int16_t n) {
    record_count_ = n;
    return *this;
  }
  CustomerFileBuilder& CustomerCount(int16_t n) {
    customer_count_ = n;
    return *this;
  }

  std::string Bytes() const {
    CustomerFileHeader header = header_;
    const auto n = static_cast<int16_t>(records_.size());
    header.SetRecordCount(record_count_ ? *record_count_ : n);
    int16_t live = 0;
    for (const CustomerRecord& r : records_) live = static_cast<int16_t>(live + !r.IsDeleted());
    header.SetCustomerCount(customer_count_ ? *customer_count_ : live);
    std::string bytes = header.Bytes();
    for (const CustomerRecord& r : records_) bytes += r.Bytes();
    return bytes;
  }

 private:
  CustomerFileHeader header_;
  std::vector<CustomerRecord> records_;
  std::optional<int16_t> record_count_;
  std::optional<int16_t> customer_count_;
};

// ARINDEX or AROVER: entries in the order given (sort them for ARINDEX).
class CustomerIndexBuilder {
 public:
  CustomerIndexBuilder() : file_(kCustomerIndexRecordLength) {}
  // The entries (key, record number) in the order given.
  explicit CustomerIndexBuilder(std::initializer_list<std::pair<std::string_view, int>> entries)
      : CustomerIndexBuilder() {
    for (const auto& [key, record_number] : entries) Entry(key, record_number);
  }
  CustomerIndexBuilder& Entry(std::string_view key, int record_number) {
    file_.Record(CustomerIndexEntry(key, static_cast<int16_t>(record_number)).Bytes());
    return *this;
  }
  // ARINDEX's deleted entry: key kept, record number negated.
  CustomerIndexBuilder& DeletedIndexEntry(std::string_view key, int record_number) {
    return Entry(key, -record_number);
  }
  // AROVER's deleted entry: the marker key, record number kept.
  CustomerIndexBuilder& DeletedOverflowEntry(int record_number) {
    return Entry(kDeletedCustomerCode, record_number);
  }
  CustomerIndexBuilder& Count(int16_t n) {
    file_.Count(n);
    return *this;
  }
  CustomerIndexBuilder& HeaderTail(std::string_view six_bytes) {
    file_.HeaderBytes(3, six_bytes.substr(0, 6));
    return *this;
  }
  std::string Bytes() const { return file_.Bytes(); }

 private:
  CountedFileBuilder file_;
};

}  // namespace customers::fixtures
