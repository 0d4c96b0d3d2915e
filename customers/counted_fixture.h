// Test fixture: the bytes of a counted file built in code (record 1 the header with the count,
// then the data records), byte-exact. The customer-master builders are made of it; write the
// result with the test's temporary directory: dir.Write("ARTERM.RND", builder.Bytes()).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/record_view.h"

namespace customers::fixtures {

class CountedFileBuilder {
 public:
  // count_width 2 (16-bit count) or 4 (32-bit, IVBODY and INBKET); the header's other bytes
  // start as header_fill.
  CountedFileBuilder(int record_length, int count_width = 2, char header_fill = ' ')
      : length_(static_cast<size_t>(record_length)),
        count_width_(count_width),
        header_(length_, header_fill) {}

  // The next data record (record 2, 3, ...), cut or zero-padded to the record length.
  CountedFileBuilder& Record(std::string_view bytes) {
    std::string record(bytes.substr(0, length_));
    record.resize(length_, '\0');
    records_.push_back(std::move(record));
    return *this;
  }
  CountedFileBuilder& Record(const lib::RecordView& record) { return Record(record.bytes()); }
  // The header's count as given, whatever records follow (damaged headers, leftovers).
  CountedFileBuilder& Count(int32_t n) {
    count_ = n;
    return *this;
  }
  // Header bytes from pos (1-based) on, as given (bytes every writer keeps).
  CountedFileBuilder& HeaderBytes(int pos, std::string_view bytes) {
    header_.replace(static_cast<size_t>(pos - 1), bytes.size(), bytes);
    header_.resize(length_);
    return *this;
  }

  std::string Bytes() const {
    std::string header = header_;
    const int32_t n = count_ ? *count_ : static_cast<int32_t>(records_.size());
    if (count_width_ == 4) {
      lib::StoreU32(header.data(), static_cast<uint32_t>(n));
    } else {
      lib::StoreInt16(header.data(), static_cast<int16_t>(n));
    }
    std::string bytes = header;
    for (const std::string& record : records_) bytes += record;
    return bytes;
  }
  const std::string& Header() const { return header_; }

 private:
  size_t length_;
  int count_width_;
  std::string header_;
  std::vector<std::string> records_;
  std::optional<int32_t> count_;
};

}  // namespace customers::fixtures
