// SPSTHEA2: the one-key print-position sort (the two-key scheme without the second key).
#include "statements/smts/spstheap.h"

namespace smts {

namespace detail {
void HeapSortEntries(int16_t n, std::vector<std::string>& entries, int keys);
}  // namespace detail

void HeapSortByFirstKey(int16_t n, std::vector<std::string>& entries) {
  detail::HeapSortEntries(n, entries, 1);
}

}  // namespace smts
