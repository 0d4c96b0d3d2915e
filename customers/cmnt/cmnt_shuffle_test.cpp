// The index merge: main and overflow contents to the merged bytes, and a station's append right
// after a merge.
#include "customers/cmnt/cmnt_fixture.h"
#include "lib/counted_file.h"

namespace cmnt::testing {
namespace {

namespace f = customers::fixtures;

struct Entry {
  std::string key;
  int record;  // negative: a deleted ARINDEX entry; key "*@*@*@": a deleted AROVER entry
};
// Entries are written in the order given, so the same helper builds the unsorted overflow input
// and the exact bytes expected of the merged index.
std::string IndexFile(const std::vector<Entry>& entries) {
  f::CustomerIndexBuilder b;
  for (const Entry& e : entries) b.Entry(e.key, e.record);
  return b.Bytes();
}

// A customer file whose records hold the codes the entries give them (records 2..8).
std::string CustomersOf(const std::vector<Entry>& main, const std::vector<Entry>& over) {
  // ShuffleIndices checks the index pair against the customer file and returns without merging if
  // it finds damage, so the records must carry the codes the entries name. Seven codes stand for
  // records 2 to 8, hence the index r - 2; records without an entry keep a distinct "X" code.
  std::vector<std::string> codes(7);
  for (int i = 0; i < 7; ++i) codes[static_cast<size_t>(i)] = "X" + std::to_string(i);
  for (const auto* entries : {&main, &over}) {
    for (const Entry& e : *entries) {
      // A deleted entry still names its record: -3 gives record 3 its code.
      const int r = e.record < 0 ? -e.record : e.record;
      if (e.key != "*@*@*@" && r >= 2 && r <= 8) codes[static_cast<size_t>(r - 2)] = e.key;
    }
  }
  f::CustomerFileBuilder file;
  for (const std::string& code : codes) file.Add(f::BillTo(code));
  return file.Bytes();
}

class ShuffleTest : public CmntTest {
 protected:
  // The three files must be written before this call. The overflow list is loaded last because it
  // is read from the file just opened.
  void Open() {
    m_ = std::make_unique<Maintenance>();
    OpenCustomerFiles(*m_);
    lib::LoadOverflowIndex(6, 0, m_->overflow, m_->overflow_count, m_->overflow_list);
  }
  std::unique_ptr<Maintenance> m_;
};

TEST_F(ShuffleTest, MergesTheOverflowIntoTheSortedIndex) {
  struct Case {
    std::string name;
    std::vector<Entry> main, over, merged;
  };
  // In the interleaved case the sorted overflow is AAA, CCC, EEE, ZZZ and the merge fills
  // positions 7 down to 1: ZZZ, FFF, EEE, DDD, CCC, BBB, and then AAA from the loop for leftover
  // overflow entries. With an empty main index only that last loop runs.
  const std::vector<Case> cases = {
      {"main empty",
       {},
       {{"DDD   ", 5}, {"AAA   ", 3}, {"CCC   ", 4}},
       {{"AAA   ", 3}, {"CCC   ", 4}, {"DDD   ", 5}}},
      {"overflow empty, holes closed",
       {{"AAA   ", 2}, {"BBB   ", -3}, {"CCC   ", 4}, {"DDD   ", -5}},
       {},
       {{"AAA   ", 2}, {"CCC   ", 4}}},
      {"lower, higher and interleaved",
       {{"BBB   ", 2}, {"DDD   ", 3}, {"FFF   ", 4}},
       {{"ZZZ   ", 5}, {"AAA   ", 6}, {"EEE   ", 7}, {"CCC   ", 8}},
       {{"AAA   ", 6},
        {"BBB   ", 2},
        {"CCC   ", 8},
        {"DDD   ", 3},
        {"EEE   ", 7},
        {"FFF   ", 4},
        {"ZZZ   ", 5}}},
      {"deleted on both sides, a code deleted and added again",
       {{"AAA   ", 2}, {"BBB   ", -3}, {"CCC   ", 4}},
       {{"*@*@*@", 5}, {"BBB   ", 6}, {"*@*@*@", 7}},
       {{"AAA   ", 2}, {"BBB   ", 6}, {"CCC   ", 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case's Maintenance is dropped before its files are written anew.
    m_.reset();
    WriteFile("ARINDEX", IndexFile(c.main));
    WriteFile("AROVER", IndexFile(c.over));
    WriteFile("ARCUSTS", CustomersOf(c.main, c.over));
    Open();
    ShuffleIndices(*m_);
    // Comparing whole files also proves the truncation: when four entries shrink to two, no old
    // entry may remain behind the count.
    EXPECT_EQ(ReadFile("ARINDEX"), IndexFile(c.merged));
    EXPECT_EQ(ReadFile("AROVER"), "");
    EXPECT_EQ(CustomerHeader().CustomerCount(), static_cast<int>(c.merged.size()));
    // Only the customer count changes; the merge writes the record count back as it read it.
    EXPECT_EQ(CustomerHeader().RecordCount(), 7);
    EXPECT_EQ(m_->index_count, static_cast<int>(c.merged.size()));
    EXPECT_EQ(m_->overflow_count, 0);
    EXPECT_TRUE(m_->overflow_list.empty());
    EXPECT_EQ(Row(24), "");
  }
}

TEST_F(ShuffleTest, AnAppendByAnotherStationRightAfterTheMergeIsKept) {
  WriteFile("ARINDEX", IndexFile({{"BBB   ", 2}}));
  WriteFile("AROVER", IndexFile({{"AAA   ", 3}}));
  WriteFile("ARCUSTS", CustomersOf({{"BBB   ", 2}}, {{"AAA   ", 3}}));
  Open();
  // The other station has AROVER open from before the merge and appends after it.
  lib::DataFile other;
  // Opening before the merge is the point of the test: had AROVER been replaced instead of
  // emptied, this handle would append to a file the first station no longer reads.
  customers::OpenCustomerOverflow(other);
  ShuffleIndices(*m_);
  ASSERT_TRUE(lib::AppendRecord(other, customers::CustomerIndexEntry("CCC   ", 4).Record()).ok());
  other.Close();
  // The file was emptied in place, so the append went into it (a fresh header, count 1).
  EXPECT_EQ(ReadFile("AROVER"),
            std::string("\x01\0\0\0\0\0\0\0", 8) + "CCC   \x04" + std::string(1, '\0'));
  // The lookup goes through the first station's own handles, so it finds CCC only if both stations
  // share one file.
  const customers::CustomerLookUp found = customers::LookUpCustomer(m_->index, m_->overflow, "CCC");
  EXPECT_TRUE(found.found_in_overflow);
  EXPECT_EQ(found.record_number, 4);
}

TEST_F(ShuffleTest, MergeRunsAtTwoHundredOverflowEntriesOrADeletedIndexEntry) {
  std::vector<Entry> over;
  // The 199 entries use records 2 to 200, clear of 300 and 301 in the index.
  for (int i = 0; i < 199; ++i) over.push_back({"C" + std::to_string(1000 + i), i + 2});
  WriteFile("AROVER", IndexFile(over));
  WriteFile("ARINDEX", IndexFile({{"AAA   ", 300}}));
  Open();
  EXPECT_FALSE(MergeWanted(*m_));
  // MergeWanted takes the overflow count from memory, so setting it is enough; the file still
  // holds 199 entries.
  m_->overflow_count = 200;
  EXPECT_TRUE(MergeWanted(*m_));
  m_.reset();
  // Reopening loads the count of 199 again, which leaves the negative record number of BBB as the
  // sole reason to merge.
  WriteFile("ARINDEX", IndexFile({{"AAA   ", 300}, {"BBB   ", -301}}));
  Open();
  EXPECT_TRUE(MergeWanted(*m_));
}

}  // namespace
}  // namespace cmnt::testing
