// Counts held as 32-bit integers in header bytes 1-4 (IVBODY, INBKET).
#include "customers/record_fields.h"

#include <algorithm>

namespace customers {

int32_t ReadCount32(lib::DataFile& file, std::source_location where) {
  const int64_t records = file.RecordCount(where);
  if (records == 0) return 0;
  const int32_t stored = Int32Field(file.Read(1, where), 1);
  if (stored < 0) return 0;
  // A read beyond record 32,767 is refused by the file layer, so the count stops there too.
  const int64_t holds = std::min<int64_t>(records - 1, 32766);
  return static_cast<int32_t>(std::min<int64_t>(stored, holds));
}

}  // namespace customers
