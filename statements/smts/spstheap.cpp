// SPSTHEAP: the two-key print-position sort, and the sort of a form's positions.
#include "statements/smts/spstheap.h"

#include <algorithm>
#include <utility>

namespace smts {

namespace detail {
// Shared by SPSTHEAP and SPSTHEA2: keys is 1 or 2.
void HeapSortEntries(int16_t n, std::vector<std::string>& entries, int keys);
}  // namespace detail

// Stores each value low byte first. Going through uint16_t keeps the bits of a negative number, so
// -1 becomes FF FF and 300 becomes 2C 01.
std::string SortEntry(std::initializer_list<int16_t> values) {
  std::string s;
  for (int16_t v : values) {
    const auto u = static_cast<uint16_t>(v);
    s.push_back(static_cast<char>(u & 0xFF));
    s.push_back(static_cast<char>(u >> 8));
  }
  return s;
}

// Integer i starts at byte 2 * (i - 1), so i must be at least 1. An entry too short to hold it
// reads as 0.
int16_t EntryValue(const std::string& entry, int i) {
  const size_t at = static_cast<size_t>(2 * (i - 1));
  if (entry.size() < at + 2) return 0;
  // The uint8_t casts stop a byte of 80 hex or more from being sign-extended and spoiling the
  // other half.
  const auto lo = static_cast<uint8_t>(entry[at]);
  const auto hi = static_cast<uint8_t>(entry[at + 1]);
  return static_cast<int16_t>(static_cast<uint16_t>(lo | (hi << 8)));
}

namespace detail {

namespace {
// Looks at the first `keys` integers only. The field number behind them never decides, so fields
// at one position compare equal.
int Compare(const std::string& a, const std::string& b, int keys) {
  for (int k = 1; k <= keys; ++k) {
    const int16_t x = EntryValue(a, k), y = EntryValue(b, k);
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}
}  // namespace

// n is cut to the vector's size, and fewer than two entries, or a negative n, return untouched.
void HeapSortEntries(int16_t n, std::vector<std::string>& entries, int keys) {
  const int count = std::min<int>(n, static_cast<int>(entries.size()));
  if (count < 2) return;
  // One-based access gives the heap its simple arithmetic: parent c / 2, children 2c and 2c + 1.
  auto at = [&](int i) -> std::string& { return entries[static_cast<size_t>(i - 1)]; };
  // (1) A max-heap by insertion; an element equal to its parent moves up.
  for (int i = 1; i <= count; ++i) {
    int c = i;
    while (c > 1) {
      const int p = c / 2;
      // Only a strictly smaller child stops. Stopping on equality as well would change the order
      // in which overprinting fields come out.
      if (Compare(at(c), at(p), keys) < 0) break;
      std::swap(at(c), at(p));
      c = p;
    }
  }
  // (2) Sort down: the largest to the end, then sift the new root down.
  for (int m = count; m >= 2; --m) {
    std::swap(at(1), at(m));
    const int last = m - 1;
    int c = 1;
    while (2 * c <= last) {
      int j = 2 * c;
      // On a tie the left child is taken, and an equal child does not move up here, unlike in step
      // (1).
      if (j + 1 <= last && Compare(at(j + 1), at(j), keys) > 0) ++j;
      if (Compare(at(j), at(c), keys) <= 0) break;
      std::swap(at(j), at(c));
      c = j;
    }
  }
}

}  // namespace detail

void HeapSortByTwoKeys(int16_t n, std::vector<std::string>& entries) {
  detail::HeapSortEntries(n, entries, 2);
}

// Each entry carries its 1-based field number as the last integer, which lets the sorted entry be
// traced back to its field. The form's arrays are 0-based, hence k - 1.
PrintPositions SortPrintPositions(const statements::StatementFormSetup& form) {
  namespace s = statements;
  std::vector<std::string> customer, detail_fields, summary;
  for (int k = 1; k <= s::kCustomerFieldCount; ++k) {
    const auto i = static_cast<size_t>(k - 1);
    customer.push_back(SortEntry(
        {form.CustomerFieldLine[i], form.CustomerFieldColumn[i], static_cast<int16_t>(k)}));
  }
  for (int k = 1; k <= s::kDetailFieldCount; ++k) {
    detail_fields.push_back(
        SortEntry({form.DetailFieldColumn[static_cast<size_t>(k - 1)], static_cast<int16_t>(k)}));
  }
  for (int k = 1; k <= s::kSummaryFieldCount; ++k) {
    summary.push_back(
        SortEntry({form.SummaryColumn[static_cast<size_t>(k - 1)], static_cast<int16_t>(k)}));
  }
  HeapSortByTwoKeys(static_cast<int16_t>(customer.size()), customer);
  HeapSortByFirstKey(static_cast<int16_t>(detail_fields.size()), detail_fields);
  HeapSortByFirstKey(static_cast<int16_t>(summary.size()), summary);
  PrintPositions p;
  for (const std::string& e : customer) {
    p.customer.push_back({EntryValue(e, 1), EntryValue(e, 2), EntryValue(e, 3)});
  }
  for (const std::string& e : detail_fields)
    p.detail.push_back({EntryValue(e, 1), EntryValue(e, 2)});
  for (const std::string& e : summary) p.summary.push_back({EntryValue(e, 1), EntryValue(e, 2)});
  return p;
}

}  // namespace smts
