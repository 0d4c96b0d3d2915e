/*
 * Checks the index search, load and walk procedures against small index files built byte by byte.
 * Lists of Entry become a file image in IndexBytes, Make writes that image and opens it, and the
 * procedure under test reads it back through a DataFile. Search results are compared whole, so a
 * miss must also give the right position and record number. Walk repeats single steps, passing the
 * two positions from one to the next, and turns what it sees into strings; PairWalk compares those
 * with an order worked out from the raw entries. The last tests open one file twice to play two
 * stations and their locks.
 */
#include "lib/spindex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "lib/common.h"
#include "platform/host_path.h"
#include "platform/recovery.h"
#include "tests/support/data_dir_fixture.h"

namespace lib {
namespace {

// One index entry as a test writes it. A record number below 1 makes a main-index entry deleted;
// in an overflow index the marker key does that.
struct Entry {
  std::string key;
  int16_t record_number;
};

// The bytes of an index file: header with the count (bytes 3-8 blank), then the entries.
std::string IndexBytes(int16_t count, const std::vector<Entry>& entries) {
  // The count is written as given, not taken from the entries, so a test can build a header that
  // disagrees with its file, such as 50 or -5 over three entries.
  RecordView header(kIndexRecordLength);
  header.SetInt16(1, count);
  header.SetText(3, 6, "");
  std::string bytes = header.bytes();
  for (const Entry& e : entries) {
    RecordView record(kIndexRecordLength);
    record.SetText(1, 6, e.key);
    record.SetInt16(7, e.record_number);
    bytes += record.bytes();
  }
  return bytes;
}
// The header that agrees with its file. Deleted entries are counted too, since they keep their
// place. The cast holds up to 32767; the largest file built here has 30000 entries.
std::string IndexBytes(const std::vector<Entry>& entries) {
  return IndexBytes(static_cast<int16_t>(entries.size()), entries);
}

// The list element LoadOverflowIndex should build for this code: six key characters and the two
// stored bytes, 8 in all. The length 2 in the append matters because a record number such as 5 has
// a zero byte, where an append of a C string would stop.
std::string Element(std::string key, int16_t record_number) {
  key.resize(6, ' ');
  char bytes[2];
  StoreInt16(bytes, record_number);
  return key.append(bytes, 2);
}

using testing_support::EndAtOnce;

// A data directory on drive K: in a fresh temporary directory; index files written as bytes.
class IndexTest : public testing_support::DataDirTest {
 protected:

  // Writes NAME.RND and opens it as an index file.
  void Make(DataFile& file, const std::string& name, const std::string& bytes) {
    // The name is passed without its extension: the bytes go to NAME.RND, while Open gets the bare
    // name. A second DataFile opened under the same bare name is therefore a second station on the
    // same file.
    dir_.Write(name + ".RND", bytes);
    file.Open(name, kIndexRecordLength);
  }

};

TEST(IndexFormat, BisectionMiddleRoundsHalvesToEven) {
  struct Case {
    int low, high, mid;
  };
  // The sums show which rounding is meant: 1 and 4 give 2.5 and so 2, 1 and 6 give 3.5 and so 4.
  // Integer division would give 3 for the second pair, rounding halves up 3 for the first. 15001 +
  // 30000 is 45001, more than an int16 holds, so the sum needs int.
  for (const Case c : {Case{1, 4, 2}, Case{1, 6, 4}, Case{2, 3, 2}, Case{3, 4, 4}, Case{1, 1, 1},
                       Case{1, 3, 2}, Case{1, 30000, 15000}, Case{15001, 30000, 22500}}) {
    EXPECT_EQ(BisectionMiddle(c.low, c.high), c.mid) << c.low << " " << c.high;
  }
}

TEST(IndexFormat, DeletedKeyMarkerIsTheStarAtPatternCutToTheKeyWidth) {
  EXPECT_EQ(DeletedKeyMarker(6), kDeletedKey);
  EXPECT_EQ(DeletedKeyMarker(4), "*@*@");
  EXPECT_EQ(DeletedKeyMarker(5), "*@*@*");
  EXPECT_TRUE(IsDeletedKey("*@*@*@", 6));
  EXPECT_TRUE(IsDeletedKey("*@*@12", 4));  // an account index read at width 4
  // Width decides: the four-character marker padded with blanks is an ordinary key at width 6, and
  // a key shorter than the width does not count as the marker.
  EXPECT_FALSE(IsDeletedKey("*@*@  ", 6));
  EXPECT_FALSE(IsDeletedKey("*@*", 6));
}

TEST_F(IndexTest, EntryCountIsReadFromTheHeaderAndBoundedByTheFile) {
  struct Case {
    const char* what;
    std::string bytes;
    int count;
  };
  const std::vector<Entry> three = {{"A", 2}, {"B", 3}, {"C", 4}};
  // The bound follows from the file length. Three entries and the header make 32 bytes or 4
  // records, so a count of 50 is cut to 3. A single byte is not even a whole header record and
  // gives 0, whatever it contains.
  const Case cases[] = {
      {"file of length 0", "", 0},
      {"header only", IndexBytes(0, {}), 0},
      {"three entries", IndexBytes(three), 3},
      {"count beyond the file", IndexBytes(50, three), 3},
      {"negative count", IndexBytes(-5, three), 0},
      {"header cut short", std::string("\x02", 1), 0},
  };
  for (const Case& c : cases) {
    DataFile index;
    Make(index, "ARINDEX", c.bytes);
    EXPECT_EQ(ReadIndexEntryCount(index), c.count) << c.what;
  }
}

// Main index: two deleted entries, one of them the last below a searched key.
const std::vector<Entry> kMain = {{"AAA100", 2}, {"BBB200", -3}, {"CCC300", 4},
                                  {"DDD400", 5}, {"EEE500", -6}, {"FFF600", 7}};

TEST_F(IndexTest, BinarySearchFindsLiveEntriesAndOtherwiseTheGreatestLiveEntryBelow) {
  DataFile index;
  Make(index, "ARINDEX", IndexBytes(kMain));
  struct Case {
    const char* key;
    IndexSearch want;
  };
  // Positions are file records, one more than the entry number. EEE500 is entry 5 but deleted, so
  // the answer falls back to DDD400, entry 4 in record 5. CCC3 is padded with blanks, which sort
  // below digits, and lands before CCC300; the next entry down, BBB200, is deleted, so the result
  // is AAA100 in record 2.
  const Case cases[] = {
      {"AAA100", {true, 2, 2}},  {"CCC300", {true, 4, 4}},  {"DDD400", {true, 5, 5}},
      {"FFF600", {true, 7, 7}},  {"BBB200", {false, 2, 2}},  // deleted
      {"EEE500", {false, 5, 5}},                             // deleted, live one below
      {"CCC350", {false, 4, 4}},                             // between two entries
      {"000000", {false, 1, 0}},                             // below every key
      {"ZZZZZZ", {false, 7, 7}},                             // above every key
      {"CCC3", {false, 2, 2}},                               // padded: "CCC3  " < "CCC300"
      {"*@*@*@", {false, 1, 0}},                             // the marker is no code
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BinarySearchIndex(6, 0, 6, index, c.key), c.want) << c.key;
  }
  // The caller's count bounds the search even though the file holds six entries. With a count of 0
  // the miss is 0, 0, not the 1, 0 given when entries exist but none lies below the key.
  EXPECT_EQ(BinarySearchIndex(6, 0, 0, index, "AAA100"), (IndexSearch{false, 0, 0}));
}

TEST_F(IndexTest, BinarySearchTreatsADeletedFirstEntryAndAMarkerKeyAsAbsent) {
  DataFile first_deleted;
  // The way back to a live entry can run out at the front. AZZZZZ lies between the two keys and
  // the one key below it is deleted, so the result is position 1 with record number 0, the same as
  // for a code below the whole index.
  Make(first_deleted, "ARINDEX", IndexBytes({{"AAA100", -2}, {"BBB200", 3}}));
  EXPECT_EQ(BinarySearchIndex(6, 0, 2, first_deleted, "AAA100"), (IndexSearch{false, 1, 0}));
  EXPECT_EQ(BinarySearchIndex(6, 0, 2, first_deleted, "AZZZZZ"), (IndexSearch{false, 1, 0}));

  // A damaged main index holding the marker as a live key: still never found.
  DataFile damaged;
  // An asterisk sorts below digits and capitals, so the marker stands correctly in first place
  // here, and its record number 5 looks live. The search must refuse it by its key, while AAA100
  // behind it in record 3 is still found.
  Make(damaged, "GLINDEX", IndexBytes({{"*@*@*@", 5}, {"AAA100", 2}}));
  EXPECT_EQ(BinarySearchIndex(6, 0, 2, damaged, "*@*@*@"), (IndexSearch{false, 1, 0}));
  EXPECT_EQ(BinarySearchIndex(6, 0, 2, damaged, "AAA100"), (IndexSearch{true, 3, 2}));
  EXPECT_EQ(BinarySearchIndex(6, 0, 2, damaged, "ZZZZZZ"), (IndexSearch{false, 3, 2}));
}

TEST_F(IndexTest, BinarySearchWithKeyAndFillerWidthsComparesOnlyTheKey) {
  DataFile index;
  // Width 4 plus filler 2 plus the 2 number bytes fill the 8-byte record. The search for 2000 must
  // match 2000BB, so BB may not enter the comparison. Widths 6 and 2 would need 10 bytes, hence
  // the all-zero result in the last check.
  Make(index, "GLINDEX", IndexBytes({{"1000AA", 2}, {"2000BB", 3}, {"3000CC", 4}}));
  EXPECT_EQ(BinarySearchIndex(4, 2, 3, index, "2000"), (IndexSearch{true, 3, 3}));
  EXPECT_EQ(BinarySearchIndex(4, 2, 3, index, "2500"), (IndexSearch{false, 3, 3}));
  // Widths the records cannot hold find nothing and read nothing.
  EXPECT_EQ(BinarySearchIndex(6, 2, 3, index, "2000"), IndexSearch{});
}

TEST_F(IndexTest, BinarySearchOfADamagedCountReadsOnlyWhatTheFileHolds) {
  DataFile index;
  Make(index, "ARINDEX", IndexBytes(30000, {{"AAA100", 2}, {"CCC300", 4}}));
  // The read counter runs from program start across all tests, so only the difference between two
  // readings means anything.
  const int64_t before = IndexRecordReads();
  // The file has 3 records, header included. Bisecting 1 to 30000 would first probe entry 15000,
  // far past the end; with the count clipped to 2 both searches together stay within 6 reads.
  EXPECT_EQ(BinarySearchIndex(6, 0, 30000, index, "CCC300"), (IndexSearch{true, 3, 4}));
  EXPECT_EQ(BinarySearchIndex(6, 0, 30000, index, "BBB"), (IndexSearch{false, 2, 2}));
  EXPECT_LE(IndexRecordReads() - before, 6);
}

TEST_F(IndexTest, BinarySearchOfThirtyThousandEntriesReadsAtMostSixteenRecords) {
  std::vector<Entry> entries;
  for (int i = 0; i < 30000; ++i) {
    char key[8];
    // Five digits with leading zeros make key order equal to number order, as bisection requires.
    // The codes run over even numbers from C00000 to C59998, which leaves each odd number free as
    // a code between or above entries. The highest record number, 30001, still fits an int16.
    std::snprintf(key, sizeof key, "C%05d", i * 2);
    entries.push_back({key, static_cast<int16_t>(i + 2)});
  }
  DataFile index;
  Make(index, "ARINDEX", IndexBytes(entries));
  for (int i = 0; i < 30000; i += 97) {
    for (const int offset : {0, 1}) {  // a key on file, and one between two entries
      char key[8];
      std::snprintf(key, sizeof key, "C%05d", i * 2 + offset);
      const int64_t before = IndexRecordReads();
      const IndexSearch found = BinarySearchIndex(6, 0, 30000, index, key);
      EXPECT_EQ(found.found, offset == 0) << key;
      // The same record number is expected for both offsets: the odd code misses, and the greatest
      // live entry below it is the even code just before it.
      EXPECT_EQ(found.record_number, i + 2) << key;
      // Halving 30000 entries takes at most 15 probes, since 2 to the power 15 is 32768; the limit
      // leaves one further read.
      EXPECT_LE(IndexRecordReads() - before, 16) << key;
    }
  }
}

// Overflow index in file order: a deleted entry, a second entry of one key, a record number 0.
const std::vector<Entry> kOverflow = {
    {"CCC", 7}, {"*@*@*@", 8}, {"AAA", 9}, {"CCC", 10}, {"ZZZ", 0}};

TEST_F(IndexTest, LinearSearchTakesTheFirstEntryOfTheKeyAndNeverTheMarker) {
  DataFile overflow;
  Make(overflow, "AROVER", IndexBytes(kOverflow));
  struct Case {
    const char* key;
    IndexSearch want;
  };
  // CCC stands in records 2 and 5, and the first one decides, giving record number 7 and not 10.
  // ZZZ is entry 5 with record number 0: not found, but position 6 is kept, which tells it apart
  // from QQQ, a code with no entry at all and position 0.
  const Case cases[] = {
      {"CCC", {true, 2, 7}},       {"AAA   ", {true, 4, 9}},
      {"ZZZ", {false, 6, 0}},  // record number below 1: not found, values kept
      {"QQQ", {false, 0, 0}},      {"*@*@*@", {false, 0, 0}},
      {"*@*@*@XY", {false, 0, 0}},  // typed longer: cut to the key width, still the marker
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LinearSearchIndex(6, 0, 5, overflow, c.key), c.want) << c.key;
  }
  EXPECT_EQ(LinearSearchIndex(6, 0, 0, overflow, "CCC"), IndexSearch{});
  // The count 99 is cut to the five entries on file, so the last entry is still reached and
  // nothing is read beyond it.
  EXPECT_EQ(LinearSearchIndex(6, 0, 99, overflow, "ZZZ"), (IndexSearch{false, 6, 0}));
}

TEST_F(IndexTest, LoadOverflowIndexKeepsFirstEntriesOfLiveKeysInKeyOrder) {
  struct Case {
    const char* what;
    std::string bytes;
    int count;
    OverflowList want;
  };
  // In the first case B 4, A 5, B 6 loads as A 5, B 4: the later B is dropped and the rest sorted.
  // Dropping goes by key alone, so K with -9 stays in the list with its number unchanged, although
  // a main-index entry with that number would count as deleted.
  const Case cases[] = {
      {"B, A, B",
       IndexBytes({{"B", 4}, {"A", 5}, {"B", 6}}),
       3,
       {Element("A", 5), Element("B", 4)}},
      {"every entry deleted", IndexBytes({{"*@*@*@", 4}, {"*@*@*@", 5}}), 2, {}},
      {"leading deleted, then in order",
       IndexBytes({{"*@*@*@", 4}, {"CASH", 2}, {"HOUSE", 3}}),
       3,
       {Element("CASH", 2), Element("HOUSE", 3)}},
      {"deleted entries between",
       IndexBytes({{"D", 2}, {"*@*@*@", 3}, {"C", 4}, {"*@*@*@", 5}}),
       4,
       {Element("C", 4), Element("D", 2)}},
      {"damaged count beyond the file",
       IndexBytes(40, {{"Y", 2}, {"X", 3}}),
       40,
       {Element("X", 3), Element("Y", 2)}},
      {"negative record number kept as stored", IndexBytes({{"K", -9}}), 1, {Element("K", -9)}},
      {"count 0", IndexBytes({{"K", 2}}), 0, {}},
  };
  for (const Case& c : cases) {
    DataFile overflow;
    Make(overflow, "AROVER", c.bytes);
    // The list starts with a stale element to show that loading replaces the contents, also when
    // the result is empty.
    OverflowList list = {"left over"};
    // The return value is the number of elements kept, which can be lower than the count passed
    // in: four entries with two marked deleted give 2.
    EXPECT_EQ(LoadOverflowIndex(6, 0, overflow, c.count, list), static_cast<int>(c.want.size()))
        << c.what;
    EXPECT_EQ(list, c.want) << c.what;
  }
}

TEST_F(IndexTest, LoadOverflowIndexHoldsEveryEntryBeyondTwoHundred) {
  std::vector<Entry> entries;
  OverflowList want;
  // The file is written from K1250 down to K1001, the reverse of key order, so the load has to
  // sort it. Adding 1000 gives all numbers four digits, which makes text order and number order
  // agree; inserting at the front builds the expected list ascending.
  for (int i = 250; i >= 1; --i) {
    const std::string key = "K" + std::to_string(1000 + i);
    entries.push_back({key, static_cast<int16_t>(i + 1)});
    want.insert(want.begin(), Element(key, static_cast<int16_t>(i + 1)));
  }
  DataFile overflow;
  Make(overflow, "AROVER", IndexBytes(entries));
  OverflowList list;
  EXPECT_EQ(LoadOverflowIndex(6, 0, overflow, 250, list), 250);
  EXPECT_EQ(list, want);
}

TEST(OverflowList, InsertKeepsKeyOrderAndMarkingHidesTheElement) {
  OverflowList list = {Element("B", 2), Element("D", 3)};
  // The three inserts cover the middle, the front and the end of the list; the new count is
  // returned after each.
  EXPECT_EQ(InsertOverflowElement(6, "C", 4, list), 3);
  EXPECT_EQ(InsertOverflowElement(6, "A", 5, list), 4);
  EXPECT_EQ(InsertOverflowElement(6, "E", 6, list), 5);
  EXPECT_EQ(list, (OverflowList{Element("A", 5), Element("B", 2), Element("C", 4), Element("D", 3),
                                Element("E", 6)}));
  MarkOverflowElementsDeleted(6, "C", list);
  // Marking overwrites the key in place. The record number 4 and the list's size stay as they
  // were, so element positions held by a walk keep their meaning.
  EXPECT_EQ(list[2], Element("*@*@*@", 4));
  // A marked element is out of the order and does not count for the next insert.
  EXPECT_EQ(InsertOverflowElement(6, "BB", 7, list), 6);
  // BB goes to the fourth place, directly before D, the first live key above it. The marker in
  // third place sorts below B, so the list as a whole is no longer in byte order and an insert
  // must pass over marked elements when it looks for its place.
  EXPECT_EQ(list, (OverflowList{Element("A", 5), Element("B", 2), Element("*@*@*@", 4),
                                Element("BB", 7), Element("D", 3), Element("E", 6)}));
  EXPECT_EQ(OverflowElementRecordNumber(list[0], 6), 5);
  EXPECT_EQ(OverflowElementRecordNumber("ABCDEF", 6), 0);
}

// What a walk gave: "key>rn main|list".
std::string Seen(const NextKey& k) {
  // A step with neither source set must also have an empty key and record number 0. Otherwise it
  // shows up as BAD, which does not end a walk and so spoils the comparison.
  if (!k.from_main && !k.from_list) return k.key.empty() && k.record_number == 0 ? "end" : "BAD";
  return k.key + ">" + std::to_string(k.record_number) + (k.from_main ? " main" : " list");
}

// Runs one pair in either direction. It holds pointers, so the index and the list must outlive it.
// The main count is separate from the file so that tests can pass one that is too large.
struct Walk {
  DataFile* index;
  const OverflowList* list;
  int main_count;

  // The positions come in by value and the steps advance these local copies by reference, so one
  // Walk can be run again from any start.
  std::vector<std::string> Up(float main_position, float list_position) const {
    std::vector<std::string> seen;
    // The guard turns a step that fails to advance into a failed comparison with up to 1000
    // strings, where an open loop would hang the test run.
    for (int guard = 0; guard < 1000; ++guard) {
      const NextKey k = NextKeyUp(6, 0, index, *list, 1, 1, main_count,
                                  static_cast<int>(list->size()), main_position, list_position);
      seen.push_back(Seen(k));
      if (seen.back() == "end") break;
    }
    return seen;
  }
  std::vector<std::string> Down(float main_position, float list_position) const {
    std::vector<std::string> seen;
    for (int guard = 0; guard < 1000; ++guard) {
      const NextKey k = NextKeyDown(6, 0, index, *list, 1, 1, main_count,
                                    static_cast<int>(list->size()), main_position, list_position);
      seen.push_back(Seen(k));
      if (seen.back() == "end") break;
    }
    return seen;
  }
};

TEST_F(IndexTest, AscendingWalkMergesTheMainIndexAndTheList) {
  DataFile index;
  // B is deleted in the main index but live in the list, so the walk must skip record number -3
  // and give the 9 from the list in the same place.
  Make(index, "ARINDEX", IndexBytes({{"A", 2}, {"B", -3}, {"C", 4}}));
  const OverflowList list = {Element("B", 9)};
  const Walk walk{&index, &list, 3};
  EXPECT_EQ(walk.Up(0, 0),
            (std::vector<std::string>{"A     >2 main", "B     >9 list", "C     >4 main", "end"}));
  // A full descending walk starts one past each end: three entries give 4, one element gives 2.
  EXPECT_EQ(walk.Down(4, 2),
            (std::vector<std::string>{"C     >4 main", "B     >9 list", "A     >2 main", "end"}));
}

TEST_F(IndexTest, EqualKeysGiveTheMainEntryFirstInBothDirections) {
  DataFile index;
  Make(index, "ARINDEX", IndexBytes({{"K", 2}}));
  const OverflowList list = {Element("K", 3)};
  const Walk walk{&index, &list, 1};
  EXPECT_EQ(walk.Up(0, 0), (std::vector<std::string>{"K     >2 main", "K     >3 list", "end"}));
  // Because the main entry comes first here too, a descending walk is not the exact reverse of an
  // ascending one.
  EXPECT_EQ(walk.Down(2, 2), (std::vector<std::string>{"K     >2 main", "K     >3 list", "end"}));
}

TEST_F(IndexTest, WalksOfAnEmptyPairAndOfTheListAloneEnd) {
  DataFile empty;
  Make(empty, "ARINDEX", "");
  const OverflowList none;
  const Walk empty_pair{&empty, &none, 0};
  EXPECT_EQ(empty_pair.Up(0, 0), std::vector<std::string>{"end"});
  EXPECT_EQ(empty_pair.Down(1, 1), std::vector<std::string>{"end"});

  const OverflowList list = {Element("A", 2), Element("*@*@*@", 3), Element("C", 4)};
  // With no index the main count of 5 must have no effect. The marked element in the middle is
  // passed over in both directions.
  const Walk list_only{nullptr, &list, 5};
  EXPECT_EQ(list_only.Up(0, 0),
            (std::vector<std::string>{"A     >2 list", "C     >4 list", "end"}));
  EXPECT_EQ(list_only.Down(0, 4),
            (std::vector<std::string>{"C     >4 list", "A     >2 list", "end"}));
}

TEST_F(IndexTest, WalkPastTheEndStaysAtTheEndAndBadPositionsStartAfresh) {
  DataFile index;
  Make(index, "ARINDEX", IndexBytes({{"A", 2}, {"B", 3}}));
  const OverflowList list;
  float main_position = 0;
  float list_position = 0;
  // These two steps use up A and B. The steps after them must go on reporting the end, without
  // starting over.
  for (int i = 0; i < 2; ++i)
    NextKeyUp(6, 0, &index, list, 1, 1, 2, 0, main_position, list_position);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Seen(NextKeyUp(6, 0, &index, list, 1, 1, 2, 0, main_position, list_position)), "end");
  }
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // NaN is in the list because every ordering comparison with it is false, so a plain range check
  // can let it through. Both positions are set again for each value, as the step before has
  // changed them.
  for (const float bad : {-3.0f, 2E9f, nan}) {
    main_position = bad;
    list_position = bad;
    EXPECT_EQ(Seen(NextKeyUp(6, 0, &index, list, 1, 1, 2, 0, main_position, list_position)),
              "A     >2 main")
        << bad;
  }
  // Descending from a position above the count starts at the last entry; a damaged count larger
  // than the file walks only what the file holds.
  main_position = 500;
  // 500 is far above the count of 2, and the walk down starts at B. The left-over list position
  // does not matter, since the list is empty and its count is 0.
  EXPECT_EQ(Seen(NextKeyDown(6, 0, &index, list, 1, 1, 2, 0, main_position, list_position)),
            "B     >3 main");
  const Walk damaged{&index, &list, 30000};
  EXPECT_EQ(damaged.Up(0, 0), (std::vector<std::string>{"A     >2 main", "B     >3 main", "end"}));
  EXPECT_EQ(damaged.Down(30001, 1),
            (std::vector<std::string>{"B     >3 main", "A     >2 main", "end"}));
}

// The pair every walk test below runs over: deleted entries at both ends of the main index and in
// its middle, a damaged marker key in it, and a list with its own codes, a code also in the main
// index, and an element marked deleted in memory.
class PairWalk : public IndexTest {
 protected:
  // The base set-up comes first because Make writes into the fixture's directory. GGG is marked
  // only after the list is built, which leaves a marker between EEF and ZZZ, as a deletion in
  // memory does.
  void SetUp() override {
    IndexTest::SetUp();
    Make(index_, "ARINDEX", IndexBytes(main_));
    list_ = {Element("AAB", 20), Element("CCC", 21), Element("EEF", 22), Element("GGG", 23),
             Element("ZZZ", 24)};
    MarkOverflowElementsDeleted(6, "GGG", list_);
  }

  // Every live code in ascending order, the main entry first on equal keys.
  std::vector<std::pair<std::string, std::string>> Reference() const {
    std::vector<std::pair<std::string, std::string>> all;
    for (const Entry& e : main_) {
      std::string key = e.key;
      key.resize(6, ' ');
      if (e.record_number >= 1 && key != kDeletedKey) {
        all.push_back({key, key + ">" + std::to_string(e.record_number) + " main"});
      }
    }
    for (const std::string& element : list_) {
      const std::string key = element.substr(0, 6);
      if (key == kDeletedKey) continue;
      all.push_back(
          {key, key + ">" + std::to_string(OverflowElementRecordNumber(element, 6)) + " list"});
    }
    // The sort must be stable: main entries were added first, so on equal keys such as CCC they
    // stay ahead of the list's.
    std::stable_sort(all.begin(), all.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return all;
  }

  const std::vector<Entry> main_ = {{"*@*@*@", 3}, {"AAA", -2}, {"BBB", 4}, {"CCC", 5},
                                    {"DDD", -6},   {"EEE", 7},  {"FFF", 8}, {"YYY", -9}};
  DataFile index_;
  OverflowList list_;
};

TEST_F(PairWalk, FullWalksNeverRepeatSkipOrReturnTheMarker) {
  const Walk walk{&index_, &list_, static_cast<int>(main_.size())};
  std::vector<std::string> up;
  for (const auto& [key, seen] : Reference()) up.push_back(seen);
  std::vector<std::string> down;
  {
    // Sorted again in descending order instead of reversed: reversing would put the list's CCC
    // before the main one, against the rule for equal keys.
    auto reference = Reference();
    std::stable_sort(reference.begin(), reference.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [key, seen] : reference) down.push_back(seen);
  }
  up.push_back("end");
  down.push_back("end");
  EXPECT_EQ(walk.Up(0, 0), up);
  EXPECT_EQ(walk.Down(static_cast<float>(main_.size() + 1), static_cast<float>(list_.size() + 1)),
            down);
}

// From a searched code, as the code look-up starts its walks: the next code above it and the next
// below it, from codes on file in either source, deleted codes, codes between and beyond.
TEST_F(PairWalk, WalksFromEveryKindOfSearchedPositionGiveTheCodesBeyondIt) {
  const int main_count = static_cast<int>(main_.size());
  const Walk walk{&index_, &list_, main_count};
  const auto reference = Reference();
  for (const char* probe : {"AAA", "AAB", "BBB", "CCC", "DDD", "EEF", "FFF", "GGG", "YYY", "ZZZ",
                            "*@*@*@", "A", "CCD", "000000", "ZZZZZZ"}) {
    std::string code(probe);
    code.resize(6, ' ');
    const IndexSearch s = BinarySearchIndex(6, 0, main_count, index_, code);
    // The look-up's scan of the list: up to the first element whose key is not below the code.
    int list_up = 0;  // elements with keys up to and including the code
    int list_below = 0;
    for (size_t i = 0; i < list_.size(); ++i) {
      const std::string key = list_[i].substr(0, 6);
      // The order of these steps gives the two counts their meaning. For CCC, element 2, list_up
      // becomes 2 and the loop ends before list_below follows, leaving 1. For CCD, which is not in
      // the list, both are 2. A marked element sorts below the letters and is counted as passed,
      // which does no harm because the walks skip it.
      if (key > code) break;
      list_up = static_cast<int>(i + 1);
      if (key == code) break;
      list_below = list_up;
    }
    std::vector<std::string> want_up;
    std::vector<std::string> want_down;
    for (const auto& [key, seen] : reference) {
      if (key > code) want_up.push_back(seen);
    }
    for (auto it = reference.rbegin(); it != reference.rend(); ++it) {
      if (it->first < code) want_down.push_back(it->second);
    }
    // Equal keys below the code come main first in a descending walk too.
    for (size_t i = 0; i + 1 < want_down.size(); ++i) {
      // Reading the reference backwards puts the list's CCC before the main one; the swap restores
      // main first. The pair then begins with a main line, so it is not swapped again.
      if (want_down[i].substr(0, 6) == want_down[i + 1].substr(0, 6) &&
          want_down[i].ends_with("list")) {
        std::swap(want_down[i], want_down[i + 1]);
      }
    }
    want_up.push_back("end");
    want_down.push_back("end");
    // The main position is a file record, one above the entry number, so subtracting 0.5 lands
    // just above the entry. CCC is entry 4 in record 5: the walk starts at 4.5, skips the deleted
    // DDD and gives EEE.
    EXPECT_EQ(walk.Up(static_cast<float>(s.position) - 0.5f, static_cast<float>(list_up)), want_up)
        << probe;
    // When the code was found, its own entry must be left out, hence one more off: CCC starts at
    // 3.5 and gives BBB. When it was not found, as with CCD, the search already stopped at the
    // entry below, CCC, and starting at 4.5 includes it.
    EXPECT_EQ(walk.Down(static_cast<float>(s.position) - 0.5f - (s.found ? 1.0f : 0.0f),
                        static_cast<float>(list_below + 1)),
              want_down)
        << probe;
  }
}

TEST_F(IndexTest, KeyBetweenTwoEntriesWalksToTheUpperAndTheLowerEntry) {
  DataFile index;
  Make(index, "ARINDEX", IndexBytes({{"ABC100", 2}, {"ABD200", 3}}));
  // Padded to six, ABC9 sorts above ABC100 because 9 is above 1, and below ABD200. The search
  // stops at entry 1 in record 2, and 2 - 0.5 = 1.5 stands between the two entries, so one start
  // serves both directions.
  const IndexSearch s = BinarySearchIndex(6, 0, 2, index, "ABC9");
  ASSERT_EQ(s, (IndexSearch{false, 2, 2}));
  const OverflowList list;
  float main_position = static_cast<float>(s.position) - 0.5f;
  float list_position = 0;
  EXPECT_EQ(Seen(NextKeyUp(6, 0, &index, list, 1, 1, 2, 0, main_position, list_position)),
            "ABD200>3 main");
  // The step up has moved both positions, so the step down needs its own start; 1 is one past the
  // end of the empty list.
  main_position = static_cast<float>(s.position) - 0.5f;
  list_position = 1;
  EXPECT_EQ(Seen(NextKeyDown(6, 0, &index, list, 1, 1, 2, 0, main_position, list_position)),
            "ABC100>2 main");
}

// Two stations on one index pair.
TEST_F(IndexTest, LockedSearchUsesTheCountReadUnderTheLock) {
  DataFile station1;
  Make(station1, "ARINDEX", IndexBytes({{"AAA", 2}, {"BBB", 3}}));
  const int remembered = ReadIndexEntryCount(station1);

  // The other station merges a new code into the index.
  DataFile station2;
  station2.Open("ARINDEX", kIndexRecordLength);
  station2.Lock();
  RecordView entry(kIndexRecordLength);
  entry.SetText(1, 6, "CCC");
  entry.SetInt16(7, 4);
  // Entry 3 belongs in record 4. It is written before the header raises the count to 3, so the
  // count does not cover an entry that is not yet there.
  station2.Write(4, entry);
  RecordView header(kIndexRecordLength);
  header.SetInt16(1, 3);
  header.SetText(3, 6, "");
  station2.Write(1, header);
  station2.Unlock();

  // The remembered count of 2 hides the new entry although the file now holds it. The locked
  // search reads the count again and finds CCC; it also hands back the 3 and leaves the file
  // unlocked.
  EXPECT_FALSE(BinarySearchIndex(6, 0, remembered, station1, "CCC").found);
  const LockedSearch locked = LockedBinarySearchIndex(6, 0, station1, "CCC");
  EXPECT_EQ(locked.search, (IndexSearch{true, 4, 4}));
  EXPECT_EQ(locked.entry_count, 3);
  EXPECT_FALSE(station1.IsLocked());
}

TEST_F(IndexTest, LookUpSearchesTheOverflowOnlyWhenTheMainIndexLacksTheCode) {
  DataFile main_index;
  DataFile overflow;
  Make(main_index, "ARINDEX", IndexBytes({{"AAA", 2}, {"BBB", -3}}));
  Make(overflow, "AROVER", IndexBytes({{"*@*@*@", 5}, {"BBB", 6}}));
  DataFile other;
  other.Open("AROVER", kIndexRecordLength);
  // This second station keeps the overflow locked, so a look-up that touched it needlessly would
  // run into the lock.
  other.Lock();

  // Found in the main index: the overflow, locked elsewhere, is not touched.
  const CodeLookUp in_main = LookUpCode(6, 0, main_index, overflow, "AAA");
  EXPECT_TRUE(in_main.found_in_main());
  EXPECT_FALSE(in_main.overflow_searched);
  EXPECT_EQ(in_main.record_number(), 2);
  EXPECT_EQ(in_main.main.entry_count, 2);

  // Not there: the overflow's lock is waited for (here: the program ends at once).
  EndAtOnce policy;
  // The policy is a local object installed by address, so it is taken out again below, before it
  // goes out of scope.
  platform::InstallErrorPolicy(&policy);
  // BBB is deleted in the main index, which sends the look-up on to the locked overflow.
  EXPECT_THROW(LookUpCode(6, 0, main_index, overflow, "BBB"), platform::ProgramEnded);
  EXPECT_EQ(policy.seen.Number(), 70);
  platform::InstallErrorPolicy(nullptr);
  // Holds even though the look-up ended by an exception: the main index must be unlocked before
  // the overflow's lock is asked for.
  EXPECT_FALSE(main_index.IsLocked());
  other.Unlock();

  const CodeLookUp in_overflow = LookUpCode(6, 0, main_index, overflow, "BBB");
  EXPECT_FALSE(in_overflow.found_in_main());
  EXPECT_TRUE(in_overflow.found_in_overflow());
  // BBB is the second overflow entry, so it is found in record 3; its record number 6 becomes the
  // look-up's answer.
  EXPECT_EQ(in_overflow.overflow.search, (IndexSearch{true, 3, 6}));
  EXPECT_EQ(in_overflow.overflow.entry_count, 2);
  EXPECT_EQ(in_overflow.record_number(), 6);
  EXPECT_FALSE(overflow.IsLocked());

  // The overflow does hold an entry with this key and record number 5, yet a typed marker must
  // find nothing in either index.
  const CodeLookUp marker = LookUpCode(6, 0, main_index, overflow, "*@*@*@");
  EXPECT_FALSE(marker.found());
  EXPECT_EQ(marker.record_number(), 0);

  // Neither file holds anything yet (both of length 0).
  DataFile empty_main;
  DataFile empty_overflow;
  Make(empty_main, "GLINDEX", "");
  Make(empty_overflow, "GLOVER", "");
  const CodeLookUp nothing = LookUpCode(6, 0, empty_main, empty_overflow, "AAA");
  EXPECT_FALSE(nothing.found());
  EXPECT_TRUE(nothing.overflow_searched);
  EXPECT_EQ(nothing.main.entry_count, 0);
  EXPECT_EQ(nothing.overflow.entry_count, 0);
}

}  // namespace
}  // namespace lib
