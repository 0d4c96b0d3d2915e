// Field helpers the customer-master record layouts share: the 32-bit integers of the order-entry
// module's files and of the customer record (RecordView holds 16-bit ones only), and the counts
// of files whose header holds a 32-bit count.
#pragma once

#include <bit>
#include <cstdint>
#include <source_location>
#include <string>

#include "lib/data_file.h"
#include "lib/record_view.h"

namespace customers {

// A 32-bit little-endian two's complement integer at pos (1-based); 0 outside the record.
inline int32_t Int32Field(const lib::RecordView& record, int pos) {
  if (!record.Holds(pos, 4)) return 0;
  return std::bit_cast<int32_t>(lib::LoadU32(record.Bytes(pos, 4).data()));
}
inline void SetInt32Field(lib::RecordView& record, int pos, int32_t value) {
  std::string bytes(4, '\0');
  lib::StoreU32(bytes.data(), std::bit_cast<uint32_t>(value));
  record.SetBytes(pos, bytes);
}

// The data records a reader of a file with a 32-bit count in header bytes 1-4 may read: the
// stored count clipped to the records the file holds, a negative count as none (as the 16-bit
// counted file does). A file of length 0 has none.
int32_t ReadCount32(lib::DataFile& file,
                    std::source_location where = std::source_location::current());

}  // namespace customers
