// Test fixture: an ARINVNUM file built in code, byte-exact. Write the result with the test's
// temporary directory: dir.Write("ARINVNUM.RND", bytes).
//
//   const std::string bytes = lib::fixtures::ArinvnumBuilder()
//                                 .Row("01", "??", 1500)
//                                 .Row("??", "??", 10)
//                                 .Bytes();
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/arinvnum.h"

namespace lib::fixtures {

class ArinvnumBuilder {
 public:
  // The next row (record 2, 3, ...); the header's count follows unless RowCount set it.
  ArinvnumBuilder& Row(std::string_view division, std::string_view centre, float next) {
    rows_.push_back(InvoiceNumberRecord(division, centre, next).Bytes());
    return *this;
  }
  // A deleted row ("*@").
  ArinvnumBuilder& DeletedRow(float next = 0) { return Row("*@", "  ", next); }
  // A record behind the rows that the count does not cover (left by a save of fewer rows).
  ArinvnumBuilder& Leftover(std::string_view eight_bytes) {
    std::string record(eight_bytes.substr(0, kInvoiceNumberRecordLength));
    record.resize(kInvoiceNumberRecordLength, ' ');
    leftovers_.push_back(std::move(record));
    return *this;
  }
  // The header's count as given, whatever records follow (for damaged headers).
  ArinvnumBuilder& RowCount(int16_t n) {
    count_ = n;
    return *this;
  }
  // Header bytes 3-8 (kept by every writer).
  ArinvnumBuilder& HeaderTail(std::string_view six_bytes) {
    tail_ = std::string(six_bytes.substr(0, 6));
    tail_.resize(6, '\0');
    return *this;
  }

  std::string Bytes() const {
    std::string count(2, '\0');
    StoreInt16(count.data(), count_ ? *count_ : static_cast<int16_t>(rows_.size()));
    std::string bytes = count + tail_;
    for (const std::string& row : rows_) bytes += row;
    for (const std::string& record : leftovers_) bytes += record;
    return bytes;
  }

 private:
  std::vector<std::string> rows_;
  std::vector<std::string> leftovers_;
  std::optional<int16_t> count_;
  std::string tail_ = std::string(6, '\0');
};

}  // namespace lib::fixtures
