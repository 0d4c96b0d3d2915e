/*
 * Runs the heap sorts over small hand-made lists and records and compares the whole result, so
 * that the order of equal keys is checked as well as the order of the keys. One table of text
 * cases feeds both the list test and the work-file test, which must give the same orders. Elements
 * with equal keys carry a tag outside the key, a digit or a source record number, that shows where
 * each one ended up. The file tests write their records through a fixture, sort the open file and
 * read it back.
 */
#include "lib/spheap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "lib/common.h"
#include "lib/data_file.h"
#include "lib/record_view.h"
#include "platform/host_path.h"
#include "platform/recovery.h"
#include "tests/support/data_dir_fixture.h"

namespace lib {
namespace {

// One sort call and its exact outcome. start counts from 1, and count may differ from the size of
// input, so sorted lists the elements beyond count too.
struct SortCase {
  const char* name;
  int16_t start;
  int16_t length;
  int16_t count;
  std::vector<std::string> input;
  std::vector<std::string> sorted;
};

// The orders the stored lists and files were made in, equal keys included.
const std::vector<SortCase>& TextCases() {
  // Why four equal keys give A3 A2 A1 A4: inserting swaps on equality, which turns A1 A2 A3 A4
  // into A4 A3 A2 A1. Moving the root to the end then gives A1 A3 A2 A4, A2 A3 A1 A4 and A3 A2 A1
  // A4, with no sifting between, as no parent is strictly below its child. A stable sort would
  // fail this case.
  static const std::vector<SortCase> cases = {
      {"three keys", 1, 1, 3, {"B", "A", "C"}, {"A", "B", "C"}},
      {"four equal keys", 1, 1, 4, {"A1", "A2", "A3", "A4"}, {"A3", "A2", "A1", "A4"}},
      {"equal keys after a larger one", 1, 1, 3, {"B1", "A1", "A2"}, {"A1", "A2", "B1"}},
      {"key inside the element", 3, 2, 3, {"x:BB.", "y:AB.", "z:BA."}, {"y:AB.", "z:BA.", "x:BB."}},
      {"short elements sort by the key they have",
       1,
       3,
       4,
       {"AB", "A", "", "AAC"},
       {"", "A", "AAC", "AB"}},
      {"code page order above 127", 1, 1, 3, {"\xC9", "Z", "a"}, {"Z", "a", "\xC9"}},
      {"only the first count elements", 1, 1, 2, {"C", "B", "A"}, {"B", "C", "A"}},
      {"count above the list's size", 1, 1, 9, {"C", "B", "A"}, {"A", "B", "C"}},
      {"count 1 changes nothing", 1, 1, 1, {"C", "B"}, {"C", "B"}},
      {"count 0 changes nothing", 1, 1, 0, {"C", "B"}, {"C", "B"}},
  };
  return cases;
}

TEST(HeapSortStrings, SortsByTheKeyInTheSchemesOrderForEqualKeys) {
  for (const SortCase& c : TextCases()) {
    std::vector<std::string> list = c.input;
    HeapSortStrings(c.start, c.length, c.count, list);
    EXPECT_EQ(list, c.sorted) << c.name;
  }
}

TEST(HeapSortStrings, ManyEqualKeysAreKeptAndOrdered) {
  // The fixed seed and the plain remainder, in place of a library distribution, give the same list
  // on every run. The running number makes each element unique.
  std::mt19937 random(7);
  std::vector<std::string> list;
  for (int i = 0; i < 500; ++i) {
    list.push_back(std::string(1, static_cast<char>('A' + random() % 5)) + std::to_string(i));
  }
  std::vector<std::string> sorted = list;
  HeapSortStrings(1, 1, static_cast<int16_t>(list.size()), sorted);
  // Only the key character is compared, since the order inside a group of equal keys is the
  // scheme's own.
  EXPECT_TRUE(
      std::is_sorted(sorted.begin(), sorted.end(),
                     [](const std::string& a, const std::string& b) { return a[0] < b[0]; }));
  // Sorting both lists fully and comparing them shows that no element was lost or doubled, which
  // the order check alone would not notice.
  std::vector<std::string> expected = list;
  std::sort(expected.begin(), expected.end());
  std::vector<std::string> got = sorted;
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, expected);
}

// The eight zero bytes hold the place that StoreDouble then overwrites. The number starts right
// after front, so the matching key_start is front.size() + 1.
std::string NumberElement(double value, const std::string& tag, const std::string& front = "") {
  std::string element = front + std::string(8, '\0') + tag;
  StoreDouble(element.data() + front.size(), value);
  return element;
}

TEST(HeapSortNumbers, ComparesTheStoredDoublesAsNumbers) {
  std::vector<std::string> list = {NumberElement(2.0, "b"), NumberElement(-5.0, "a"),
                                   NumberElement(0.25, "c"), NumberElement(-100.5, "d"),
                                   NumberElement(1e9, "e")};
  // The text of -5.0 sorts above 2.0's: the sign bit is in the last byte.
  ASSERT_GT(list[1], list[0]);
  HeapSortNumbers(1, 8, 5, list);
  EXPECT_EQ(list, (std::vector<std::string>{NumberElement(-100.5, "d"), NumberElement(-5.0, "a"),
                                            NumberElement(0.25, "c"), NumberElement(2.0, "b"),
                                            NumberElement(1e9, "e")}));
}

TEST(HeapSortNumbers, EqualNumbersKeyInsideAndShortElements) {
  std::vector<std::string> equal = {NumberElement(1, "1"), NumberElement(1, "2"),
                                    NumberElement(1, "3"), NumberElement(1, "4")};
  // The tags lie in byte 9, outside the key, and come out 3 2 1 4 as in the text case: both sorts
  // share one scheme.
  HeapSortNumbers(1, 8, 4, equal);
  EXPECT_EQ(equal, (std::vector<std::string>{NumberElement(1, "3"), NumberElement(1, "2"),
                                             NumberElement(1, "1"), NumberElement(1, "4")}));

  std::vector<std::string> inside = {NumberElement(3, "", "xy"), NumberElement(-3, "", "zz")};
  // With two bytes in front the number starts at byte 3. Compared from byte 1, "xy" would have
  // stayed ahead of "zz".
  HeapSortNumbers(3, 8, 2, inside);
  EXPECT_EQ(inside,
            (std::vector<std::string>{NumberElement(-3, "", "zz"), NumberElement(3, "", "xy")}));

  // An element without its number counts as 0.
  std::vector<std::string> shorter = {NumberElement(1.0, ""), "", NumberElement(-1.0, "")};
  HeapSortNumbers(1, 8, 3, shorter);
  EXPECT_EQ(shorter,
            (std::vector<std::string>{NumberElement(-1.0, ""), "", NumberElement(1.0, "")}));
}

// A work file in a data directory on drive K: mapped to a fresh temporary directory.
class HeapSortFileTest : public testing_support::DataDirTest {
 protected:
  // Records of 10 bytes: an 8-character key and the 16-bit record number it came from.
  void WriteRecords(DataFile& file, const std::vector<std::string>& keys) {
    file.Open("SORTWORK", kLength);
    for (std::size_t i = 0; i < keys.size(); ++i)
      file.Write(static_cast<int64_t>(i + 1), Record(keys[i], i + 1));
  }
  // from goes into bytes 9-10, behind the key, so a test can tell which record a key arrived with.
  static RecordView Record(const std::string& key, std::size_t from) {
    RecordView record(kLength);
    record.SetText(1, 8, key);
    record.SetInt16(9, static_cast<int16_t>(from));
    return record;
  }
  static std::vector<std::string> Keys(DataFile& file) {
    std::vector<std::string> keys;
    for (int64_t i = 1; i <= file.RecordCount(); ++i) {
      keys.push_back(file.Read(i).Text(1, 8));
      // For an all-blank key the search gives npos, and npos + 1 is 0, so the whole text is erased
      // and the empty key compares equal again.
      keys.back().erase(keys.back().find_last_not_of(' ') + 1);
    }
    return keys;
  }
  static constexpr int kLength = 10;
};

TEST_F(HeapSortFileTest, SortsTheRecordsInTheSchemesOrderForEqualKeys) {
  for (const SortCase& c : TextCases()) {
    // A key reaching past byte 8 would take in the record number, which the list cases do not
    // have.
    if (c.start + c.length - 1 > 8) continue;
    std::vector<std::string> input;
    for (const std::string& key : c.input) input.push_back(key.substr(0, 8));
    DataFile file;
    WriteRecords(file, input);
    HeapSortFile(c.start, c.length, c.count, file, kLength);
    // Blank-padded keys sort as the list's keys do.
    EXPECT_EQ(Keys(file), c.sorted) << c.name;
    file.Close();
    // Removing the file lets the next case begin without the records of this one; Keys reads up to
    // RecordCount, so leftovers would show in its result.
    std::filesystem::remove(dir_.File("SORTWORK.RND"));
  }
}

TEST_F(HeapSortFileTest, MovesWholeRecordsAndNeverGrowsTheFile) {
  DataFile file;
  WriteRecords(file, {"C", "A", "B"});
  // The count of 7 is above the 3 records written and must be cut to 3. The record numbers below
  // prove that bytes 9-10 travelled with their keys.
  HeapSortFile(1, 8, 7, file, kLength);
  EXPECT_EQ(file.RecordCount(), 3);
  EXPECT_EQ(file.Read(1), Record("A", 2));
  EXPECT_EQ(file.Read(2), Record("B", 3));
  EXPECT_EQ(file.Read(3), Record("C", 1));
}

TEST_F(HeapSortFileTest, KeyIsCutAtTheRecordLength) {
  DataFile file;
  file.Open("SORTWORK", kLength);
  file.Write(1, Record("A", 2));
  file.Write(2, Record("A", 1));
  // Cut at 8 bytes the keys are equal and two equal records stay as they are; the record
  // numbers in bytes 9-10 would have swapped them.
  HeapSortFile(1, 10, 2, file, 8);
  // The pair is in fact swapped twice: once on insertion because the keys are equal, and once when
  // the root moves to the end.
  EXPECT_EQ(file.Read(1), Record("A", 2));
  HeapSortFile(1, 10, 2, file, kLength);
  EXPECT_EQ(file.Read(1), Record("A", 1));
}

}  // namespace
}  // namespace lib
