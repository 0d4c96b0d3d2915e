// The report sort over a mapped data directory: orders with and without spilled runs, equal
// keys, the unsorted order, the cancel, an empty input and the run files removed afterwards.
#include "sales/external_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "tests/support/data_dir_fixture.h"

namespace sales {
namespace {

class ExternalSortTest : public testing_support::DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    platform::InstallClock(&clock_);
    clock_.Set(10 * 3600 + 7 * 60 + 33);
  }
  void TearDown() override {
    platform::InstallClock(nullptr);
    DataDirTest::TearDown();
  }
  int FilesInDirectory() const {
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
      (void)entry;
      ++n;
    }
    return n;
  }
  // Gathers value(i) for i = 0..n-1 with customer record i + 2; gives the customer records in
  // print order.
  std::vector<int> SortAndPrint(ExternalSort& sort, int n, double (*value)(int)) {
    for (int i = 0; i < n; ++i) sort.Add(ExternalSort::SlanKey(value(i), i + 2, i));
    sort.FinishGathering();
    std::vector<int> order;
    sort.Merge(
        [] { return false; },
        [&](const std::string& key) { order.push_back(ExternalSort::KeyCustomerRecord(key)); });
    return order;
  }

  platform::SetClock clock_;
};

double Scrambled(int i) { return static_cast<double>((i * 7919) % 1703) - 500.25; }

// Every key printed once, largest value first, for tables that fit, fill and spill.
TEST_F(ExternalSortTest, SortedPrintIsDescendingAndHandsEveryKeyOnce) {
  for (int n : {0, 1, 799, 800, 801, 1700, 2400}) {
    ExternalSort sort(SortSpec{});
    const std::vector<int> order = SortAndPrint(sort, n, Scrambled);
    ASSERT_EQ(static_cast<int>(order.size()), n) << n;
    EXPECT_EQ(sort.Runs(), n / kSortTableSize) << n;
    std::vector<bool> seen(static_cast<size_t>(n) + 2, false);
    for (size_t k = 0; k < order.size(); ++k) {
      EXPECT_FALSE(seen[static_cast<size_t>(order[k])]) << n;
      seen[static_cast<size_t>(order[k])] = true;
      if (k > 0) {
        EXPECT_GE(Scrambled(order[k - 1] - 2), Scrambled(order[k] - 2)) << n << " at " << k;
      }
    }
    sort.DeleteWorkFiles();
    EXPECT_EQ(FilesInDirectory(), 0) << n;
  }
}

TEST_F(ExternalSortTest, LargestOfEightHundredAndOneIsFirstWhereverItLies) {
  for (int where : {0, 400, 799, 800}) {
    ExternalSort sort(SortSpec{});
    for (int i = 0; i <= 800; ++i) {
      sort.Add(ExternalSort::SlanKey(i == where ? 1e6 : -static_cast<double>(i), i + 2, 0));
    }
    sort.FinishGathering();
    std::vector<int> order;
    sort.Merge(
        [] { return false; },
        [&](const std::string& key) { order.push_back(ExternalSort::KeyCustomerRecord(key)); });
    ASSERT_EQ(order.size(), 801u);
    EXPECT_EQ(order.front(), where + 2);
    EXPECT_EQ(order.back(), (where == 800 ? 799 : 800) + 2);  // the most negative last
  }
}

// Equal values across runs: the lower-numbered run wins, the keys in memory come after all runs;
// nothing is lost or doubled.
TEST_F(ExternalSortTest, EqualKeysGoToTheLowerRunFirstAndTheTableLast) {
  ExternalSort sort(SortSpec{});
  for (int i = 0; i < 1700; ++i) sort.Add(ExternalSort::SlanKey(5.0, i + 2, i / 800 + 1));
  sort.FinishGathering();
  ASSERT_EQ(sort.Runs(), 2);
  std::vector<int> sources;
  sort.Merge(
      [] { return false; },
      [&](const std::string& key) { sources.push_back(ExternalSort::KeyHistoryRecord(key)); });
  ASSERT_EQ(sources.size(), 1700u);
  EXPECT_TRUE(std::is_sorted(sources.begin(), sources.end()));
  EXPECT_EQ(std::count(sources.begin(), sources.end(), 3), 100);
}

// Values equal to two decimals merge as equal (the comparison reads them rounded).
TEST_F(ExternalSortTest, MergeComparesValuesRoundedToCents) {
  ExternalSort sort(SortSpec{});
  for (int i = 0; i < 800; ++i) sort.Add(ExternalSort::SlanKey(1.001, 2, 1));
  sort.Add(ExternalSort::SlanKey(1.004, 3, 2));
  sort.FinishGathering();
  std::vector<int> order;
  sort.Merge([] { return false; },
             [&](const std::string& key) { order.push_back(ExternalSort::KeyHistoryRecord(key)); });
  EXPECT_EQ(order.back(), 2);  // the table's 1.004 is 1.00, as the run's keys: after them
}

TEST_F(ExternalSortTest, UnsortedPrintKeepsTheGatheringOrderAcrossRuns) {
  SortSpec sort_spec;
  sort_spec.sorted = false;
  ExternalSort sort(sort_spec);
  const std::vector<int> order = SortAndPrint(sort, 1700, Scrambled);
  ASSERT_EQ(order.size(), 1700u);
  for (int i = 0; i < 1700; ++i) EXPECT_EQ(order[static_cast<size_t>(i)], i + 2);
}

TEST_F(ExternalSortTest, AscendingTextKeysMergeSmallestFirst) {
  SortSpec sort_spec;
  sort_spec.key_length = 8;
  sort_spec.key_type = SortKeyType::kText;
  sort_spec.value_start = 1;
  sort_spec.value_length = 6;
  sort_spec.direction = SortDirection::kAscending;
  ExternalSort sort(sort_spec);
  std::vector<std::string> keys;
  for (int i = 0; i < 1000; ++i) {
    std::string k = std::to_string(100000 + (i * 389) % 1000) + "xy";
    keys.push_back(k);
    sort.Add(k);
  }
  sort.FinishGathering();
  std::vector<std::string> printed;
  sort.Merge([] { return false; }, [&](const std::string& key) { printed.push_back(key); });
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(printed, keys);
}

TEST_F(ExternalSortTest, CancelStopsBeforeTheNextKey) {
  ExternalSort sort(SortSpec{});
  for (int i = 0; i < 900; ++i) sort.Add(ExternalSort::SlanKey(i, i + 2, 0));
  sort.FinishGathering();
  int asked = 0, printed = 0;
  const MergeEnd end =
      sort.Merge([&] { return ++asked > 3; }, [&](const std::string&) { ++printed; });
  EXPECT_EQ(end, MergeEnd::kCancelled);
  EXPECT_EQ(printed, 3);
}

// Runs spilled in the same second get files of their own; all go with the sort.
TEST_F(ExternalSortTest, RunsOfOneSecondTakeTheNextNameAndAreRemoved) {
  {
    ExternalSort sort(SortSpec{});
    for (int i = 0; i < 2400; ++i) sort.Add(ExternalSort::SlanKey(i, i + 2, 0));
    EXPECT_EQ(sort.RunNames(), (std::vector<std::string>{"MS100733", "MS100734", "MS100735"}));
    EXPECT_EQ(FilesInDirectory(), 3);
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
      EXPECT_EQ(std::filesystem::file_size(entry.path()), 800u * 12u);
    }
  }
  EXPECT_EQ(FilesInDirectory(), 0);  // the destructor removed them
}

TEST_F(ExternalSortTest, EmptyInputPrintsNothingAndLeavesNoFile) {
  ExternalSort sort(SortSpec{});
  sort.FinishGathering();
  int printed = 0;
  EXPECT_EQ(sort.Merge([] { return false; }, [&](const std::string&) { ++printed; }),
            MergeEnd::kComplete);
  EXPECT_EQ(printed, 0);
  EXPECT_EQ(FilesInDirectory(), 0);
}

}  // namespace
}  // namespace sales
