// Heap sorts (SPIHEAPS, SPIHEAPN, SPEHEAPS).
#include "lib/spheap.h"

#include <algorithm>
#include <compare>
#include <cstring>
#include <string_view>

#include "lib/data_file.h"
#include "lib/record_view.h"

namespace lib {
namespace {

// The one scheme, over elements 1..n. compare(a, b) orders key(a) against key(b); swap(a, b)
// exchanges two elements. Steps and tie rules as the stored orders were made:
//  1. insert 1..n into a heap with the largest key at the root, swapping a child with a parent
//     whose key is below or EQUAL to it;
//  2. n - 1 times move the root to the end and sift the new root down, taking the larger child
//     (the left one on equal children) and swapping only when the parent is strictly below it.
template <typename Compare, typename Swap>
void HeapSort(int n, Compare compare, Swap swap) {
  for (int i = 2; i <= n; ++i) {
    int c = i;
    while (c > 1) {
      const int p = c / 2;
      if (!std::is_lteq(compare(p, c))) break;
      swap(p, c);
      c = p;
    }
  }
  for (int m = n; m > 1;) {
    swap(m, 1);
    --m;
    int c = 1;
    int k = 2;
    while (k <= m) {
      if (k < m && std::is_lt(compare(k, k + 1))) ++k;
      if (!std::is_lt(compare(c, k))) break;
      swap(c, k);
      c = k;
      k = 2 * c;
    }
  }
}

// The key bytes of an element, cut short at its end.
std::string_view KeyOf(std::string_view element, int start, int length) {
  const auto from = static_cast<std::size_t>(std::max(start, 1) - 1);
  if (from >= element.size() || length <= 0) return {};
  return element.substr(from, static_cast<std::size_t>(length));
}

std::weak_ordering CompareText(std::string_view a, std::string_view b) {
  // char_traits<char> compares as unsigned char: code page order.
  const int order = a.compare(b);
  return order < 0 ? std::weak_ordering::less
                   : (order > 0 ? std::weak_ordering::greater : std::weak_ordering::equivalent);
}

double NumberKey(std::string_view element, int start, int length) {
  char bytes[8] = {};
  const std::string_view key = KeyOf(element, start, std::min(length, 8));
  if (!key.empty()) std::memcpy(bytes, key.data(), key.size());
  return LoadDouble(bytes);
}

int ListCount(int16_t count, const std::vector<std::string>& list) {
  return static_cast<int>(
      std::min<std::size_t>(static_cast<std::size_t>(std::max<int>(count, 0)), list.size()));
}

// Elements 1..count of list (never past its end) in the order compare gives their texts.
template <class Compare>
void SortList(int16_t count, std::vector<std::string>& list, Compare compare) {
  auto element = [&](int i) -> std::string& { return list[static_cast<std::size_t>(i - 1)]; };
  HeapSort(
      ListCount(count, list), [&](int a, int b) { return compare(element(a), element(b)); },
      [&](int a, int b) { element(a).swap(element(b)); });
}

}  // namespace

void HeapSortStrings(int16_t key_start, int16_t key_length, int16_t count,
                     std::vector<std::string>& list) {
  SortList(count, list, [&](const std::string& a, const std::string& b) {
    return CompareText(KeyOf(a, key_start, key_length), KeyOf(b, key_start, key_length));
  });
}

void HeapSortNumbers(int16_t key_start, int16_t key_length, int16_t count,
                     std::vector<std::string>& list) {
  SortList(count, list, [&](const std::string& a, const std::string& b) {
    return NumberKey(a, key_start, key_length) <=> NumberKey(b, key_start, key_length);
  });
}

void HeapSortFile(int16_t key_start, int16_t key_length, int16_t count, DataFile& file,
                  int16_t record_length) {
  const int n = static_cast<int>(std::min<int64_t>(std::max<int>(count, 0), file.RecordCount()));
  const int key_end = std::min<int>(key_start + key_length - 1, record_length);
  const int length = key_end - std::max<int>(key_start, 1) + 1;
  auto key = [&](const RecordView& record) { return KeyOf(record.bytes(), key_start, length); };
  HeapSort(
      n,
      [&](int a, int b) {
        const RecordView first = file.Read(a);
        const RecordView second = file.Read(b);
        return CompareText(key(first), key(second));
      },
      [&](int a, int b) {
        // Read a and hold it, read b and write it at a, write the copy at b.
        const RecordView held = file.Read(a);
        const RecordView other = file.Read(b);
        file.Write(a, other);
        file.Write(b, held);
      });
}

}  // namespace lib
