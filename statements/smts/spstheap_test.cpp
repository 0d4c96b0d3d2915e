// The print-position sorts.
#include "statements/smts/spstheap.h"

#include <gtest/gtest.h>

namespace smts {
namespace {

TEST(PrintPositionSort, CustomerFieldsByLineThenColumn) {
  std::vector<std::string> e = {SortEntry({8, 10, 1}), SortEntry({2, 70, 2}),
                                SortEntry({2, 60, 3})};
  HeapSortByTwoKeys(3, e);
  EXPECT_EQ(e, (std::vector<std::string>{SortEntry({2, 60, 3}), SortEntry({2, 70, 2}),
                                         SortEntry({8, 10, 1})}));
}

// Columns 43 and 70 occur twice, and the field order within such a pair is left unchecked. The
// fields checked sit at columns that occur once: 0, 1 and 53.
TEST(PrintPositionSort, DetailColumnsCarryTheirFieldNumbers) {
  const int16_t columns[10] = {1, 10, 19, 43, 43, 53, 0, 64, 70, 70};
  std::vector<std::string> e;
  for (int16_t k = 1; k <= 10; ++k) e.push_back(SortEntry({columns[k - 1], k}));
  HeapSortByFirstKey(10, e);
  std::vector<int16_t> sorted, fields;
  for (const std::string& x : e) {
    sorted.push_back(EntryValue(x, 1));
    fields.push_back(EntryValue(x, 2));
  }
  EXPECT_EQ(sorted, (std::vector<int16_t>{0, 1, 10, 19, 43, 43, 53, 64, 70, 70}));
  EXPECT_EQ(fields[0], 7);
  EXPECT_EQ(fields[1], 1);
  EXPECT_EQ(fields[6], 6);
}

// With n = 1 the smaller second entry must stay where it is.
TEST(PrintPositionSort, NothingChangesForOneOrNoEntry) {
  std::vector<std::string> e = {SortEntry({5, 1}), SortEntry({1, 2})};
  HeapSortByFirstKey(1, e);
  EXPECT_EQ(EntryValue(e[0], 1), 5);
  HeapSortByFirstKey(0, e);
  EXPECT_EQ(EntryValue(e[0], 1), 5);
  HeapSortByFirstKey(2, e);
  EXPECT_EQ(EntryValue(e[0], 1), 1);
}

// Read as unsigned, -1 would be 65535 and come last; compared by its low byte, 300 would count as
// 44.
TEST(PrintPositionSort, NegativeColumnsSortAsSignedIntegers) {
  std::vector<std::string> e = {SortEntry({3, 1}), SortEntry({-1, 2}), SortEntry({300, 3})};
  HeapSortByFirstKey(3, e);
  EXPECT_EQ(EntryValue(e[0], 1), -1);
  EXPECT_EQ(EntryValue(e[2], 1), 300);
}

}  // namespace
}  // namespace smts
