/*
 * Runs the counted-file functions against real files in the fixture's data directory and checks
 * both the returned values and the exact bytes left on disk. A test builds a file image with
 * CountedBytes, writes it through dir_, opens it as a DataFile under its base name and then
 * compares the .RND file with the bytes it expects. Two DataFile objects on one name stand for two
 * stations. The order of writes is observed from an error policy that looks at the file after each
 * successful operation, and CountDamage is tested on plain numbers without a file.
 */
#include "lib/counted_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/common.h"
#include "platform/host_path.h"
#include "platform/recovery.h"
#include "tests/support/data_dir_fixture.h"

namespace lib {
namespace {

std::string Int16Bytes(int16_t v) {
  std::string s(2, '\0');
  StoreInt16(s.data(), v);
  return s;
}

// A 4-byte record: the count in bytes 1-2 of the header, "hd" after it; data records "dNNN".
std::string CountedBytes(int16_t stored, int records_after_header) {
  // The two arguments are independent, which is how damage is built: CountedBytes(9, 2) gives 12
  // bytes whose count says 9 over the records d101 and d102.
  std::string bytes = Int16Bytes(stored) + "hd";
  // Starting from 101 keeps the number three digits wide, so a data record is exactly 4 bytes.
  for (int i = 1; i <= records_after_header; ++i) bytes += "d" + std::to_string(100 + i);
  return bytes;
}

// The text must be as long as the file's records, since AppendRecord asserts equal sizes and pads
// nothing.
RecordView Rec(std::string_view four) { return RecordView(std::string(four)); }

using CountedFileTest = testing_support::DataDirTest;

using testing_support::EndAtOnce;

// After every file operation that succeeded, what another station reading the file's bytes
// would find: the stored count and the whole records behind the header.
class WatchEveryStep final : public platform::ErrorPolicy {
 public:
  WatchEveryStep(const testing_support::TempDir& dir, std::string file, size_t record_length)
      : dir_(dir), file_(std::move(file)), record_length_(record_length) {}
  platform::Recovery Decide(const platform::DosError&) override {
    return platform::Recovery::kEndProgram;
  }
  void Succeeded() override {
    // Reads the bytes through dir_ and not through a DataFile, whose read would pass the retry
    // point and come back into this function.
    const std::string bytes = dir_.Read(file_);
    const int16_t stored = bytes.size() >= 2 ? LoadInt16(bytes.data()) : int16_t{0};
    // Division drops a record that is only partly there, and the header is not counted: 12 bytes
    // of 4-byte records are 3 whole records, so 2 data records. A file without a header gives 0,
    // not -1.
    const auto whole = static_cast<int>(bytes.size() / record_length_);
    steps.push_back({stored, whole > 0 ? whole - 1 : 0});
  }
  struct Step {
    int16_t stored;
    int data_records;
  };
  std::vector<Step> steps;

 private:
  // Held by reference, so the directory must outlive the policy.
  const testing_support::TempDir& dir_;
  std::string file_;
  size_t record_length_;
};

TEST_F(CountedFileTest, EmptyFileCountsAsNoRecordsAndIsNotRead) {
  DataFile file;
  file.Open("CNTEMPTY", 4);
  const RecordCountInfo info = ReadRecordCount(file);
  EXPECT_EQ(info.stored, 0);
  EXPECT_EQ(info.count, 0);
  EXPECT_FALSE(info.damaged);
  // Still length 0: asking for the count must not create a header.
  EXPECT_EQ(dir_.Read("CNTEMPTY.RND"), "");
}

TEST_F(CountedFileTest, AppendWritesTheRecordBeforeTheCountThatCoversIt) {
  dir_.Write("CNTORDER.RND", CountedBytes(2, 2));
  DataFile file;
  file.Open("CNTORDER", 4);
  WatchEveryStep watch(dir_, "CNTORDER.RND", 4);
  // Installed after Open, so that steps holds the append's operations only.
  platform::InstallErrorPolicy(&watch);
  const auto appended = AppendRecord(file, Rec("NEW!"));
  // Taken out before the first ASSERT, which leaves the test on failure while watch is a local
  // about to be destroyed.
  platform::InstallErrorPolicy(nullptr);
  ASSERT_TRUE(appended.ok());
  EXPECT_EQ(*appended, 3);
  // At no step does the count cover a record the file does not hold, and the record is on disk
  // while the count still says 2.
  bool record_seen_uncounted = false;
  // The steps go from (2, 2) to (2, 3) after the record is written and to (3, 3) after the header.
  // Writing the count first would show (3, 2) and fail here.
  for (const auto& step : watch.steps) {
    EXPECT_LE(step.stored, step.data_records);
    if (step.stored == 2 && step.data_records == 3) record_seen_uncounted = true;
  }
  // Needed beside the loop's comparison, which would also pass if no step had been recorded.
  EXPECT_TRUE(record_seen_uncounted);
  EXPECT_EQ(dir_.Read("CNTORDER.RND"), Int16Bytes(3) + "hd" + "d101" + "d102" + "NEW!");
  EXPECT_FALSE(file.IsLocked());
}

TEST_F(CountedFileTest, AppendToAnEmptyFileWritesRecordTwoAndTheCount) {
  DataFile file;
  file.Open("CNTNEW", 4);
  const auto appended = AppendRecord(file, Rec("ROW1"));
  ASSERT_TRUE(appended.ok());
  EXPECT_EQ(*appended, 1);
  // The header comes from the all-zero record used for a file of length 0, so bytes 3-4 are zero.
  // ROW1 is written first, at offset 4, and the header goes in front of it afterwards.
  EXPECT_EQ(dir_.Read("CNTNEW.RND"), Int16Bytes(1) + std::string(2, '\0') + "ROW1");
}

TEST_F(CountedFileTest, AppendReadsTheCountInsideTheLockNotBeforeIt) {
  dir_.Write("CNTTWO.RND", CountedBytes(0, 0));
  DataFile station1;
  DataFile station2;
  station1.Open("CNTTWO", 4);
  station2.Open("CNTTWO", 4);
  // Station 1 sees 0 here. An append relying on that count would write record 2 again and
  // overwrite ST2a; the one below must find 1 and return 2.
  EXPECT_EQ(CountedRecords(station1), 0);
  ASSERT_TRUE(AppendRecord(station2, Rec("ST2a")).ok());
  const auto appended = AppendRecord(station1, Rec("ST1a"));
  ASSERT_TRUE(appended.ok());
  EXPECT_EQ(*appended, 2);
  EXPECT_EQ(dir_.Read("CNTTWO.RND"), Int16Bytes(2) + "hd" + "ST2a" + "ST1a");
}

TEST_F(CountedFileTest, AppendKeepsTheCallersLockAndWaitsForAnotherStations) {
  dir_.Write("CNTLOCK.RND", CountedBytes(1, 1));
  DataFile mine;
  DataFile other;
  mine.Open("CNTLOCK", 4);
  other.Open("CNTLOCK", 4);
  mine.Lock();
  // The lock is already held, so the append takes none and must release none.
  ASSERT_TRUE(AppendRecord(mine, Rec("MINE")).ok());
  EXPECT_TRUE(mine.IsLocked());

  EndAtOnce policy;
  platform::InstallErrorPolicy(&policy);
  // The caller's lock is still on the file, so the second station fails at Lock, before it reads
  // the count or writes. The policy receives error 70 and the end of the program arrives as an
  // exception.
  EXPECT_THROW((void)AppendRecord(other, Rec("LOST")), platform::ProgramEnded);
  EXPECT_EQ(policy.seen.Number(), 70);
  EXPECT_EQ(dir_.Read("CNTLOCK.RND"), Int16Bytes(2) + "hd" + "d101" + "MINE");
}

// 2-byte records, so that a file reaching record 32,767 stays small.
TEST_F(CountedFileTest, AppendBeyondRecord32767IsRefusedBeforeAnyWrite) {
  struct Case {
    int16_t stored;
    bool accepted;
  };
  // With 32765 the new record becomes data record 32766 in file record 32,767, the last one. 32766
  // is exactly full. 32767 matches its file and so is not damage, which is why the limit is tested
  // with >= and not with equality.
  for (const Case c : {Case{32765, true}, Case{32766, false}, Case{32767, false}}) {
    SCOPED_TRACE(c.stored);
    // The body holds as many records as the count says, so a refusal comes from the limit and not
    // from the damage check. The header is the 2-byte count alone.
    std::string bytes = Int16Bytes(c.stored) + std::string(size_t{2} * c.stored, 'x');
    dir_.Write("CNTFULL.RND", bytes);
    DataFile file;
    file.Open("CNTFULL", 2);
    const auto appended = AppendRecord(file, RecordView(std::string("ab")));
    // Checked for both outcomes, because the refusing path returns early and has to release the
    // lock itself.
    EXPECT_FALSE(file.IsLocked());
    if (c.accepted) {
      ASSERT_TRUE(appended.ok());
      EXPECT_EQ(*appended, 32766);
      EXPECT_EQ(file.RecordCount(), 32767);
      EXPECT_EQ(CountedRecords(file), 32766);
    } else {
      ASSERT_FALSE(appended.ok());
      EXPECT_EQ(appended.error().Number(), 63);
      EXPECT_NE(appended.error().detail.find("CNTFULL"), std::string::npos);
      EXPECT_EQ(dir_.Read("CNTFULL.RND"), bytes);
    }
  }
}

TEST_F(CountedFileTest, DamagedCountIsClippedForReadersAndRefusedForAppends) {
  struct Case {
    const char* what;
    int16_t stored;
    int records_after_header;
    int count;
    bool damaged;
    int appended_as;  // 0: refused with nothing written
  };
  const Case cases[] = {
      {"count beyond the file", 9, 2, 2, true, 0},
      {"count beyond an empty-bodied file", 500, 0, 0, true, 0},
      {"largest count, no records", 32767, 0, 0, true, 0},
      {"negative count", -1, 2, 0, true, 0},
      {"most negative count", -32768, 1, 0, true, 0},
      {"count below the file: leftover records ignored", 1, 3, 1, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string bytes = CountedBytes(c.stored, c.records_after_header);
    dir_.Write("CNTBAD.RND", bytes);
    DataFile file;
    file.Open("CNTBAD", 4);
    const RecordCountInfo info = ReadRecordCount(file);
    EXPECT_EQ(info.stored, c.stored);
    EXPECT_EQ(info.count, c.count);
    EXPECT_EQ(info.damaged, c.damaged);
    // The two agree here because these files end on a record boundary; a file cut inside a record
    // is damage to CheckCountedFile only.
    EXPECT_EQ(CheckCountedFile(file).has_value(), c.damaged);

    const auto appended = AppendRecord(file, Rec("APND"));
    if (c.appended_as != 0) {
      ASSERT_TRUE(appended.ok());
      EXPECT_EQ(*appended, c.appended_as);
      const std::string after = dir_.Read("CNTBAD.RND");
      // Data record n is file record n + 1 and so starts at 4 * n. For the last case, n = 2 gives
      // offset 8, where the leftover d102 is overwritten.
      const size_t at = static_cast<size_t>(4 * c.appended_as);
      // Starts at byte 2 because the count in front of it changes; "hd" and the earlier records
      // must not.
      EXPECT_EQ(after.substr(2, at - 2), bytes.substr(2, at - 2));
      EXPECT_EQ(after.substr(at, 4), "APND");
      EXPECT_EQ(LoadInt16(after.data()), c.appended_as);
    } else {
      ASSERT_FALSE(appended.ok());
      EXPECT_EQ(appended.error().Number(), 63);
      EXPECT_NE(appended.error().detail.find("CNTBAD"), std::string::npos);
      EXPECT_EQ(dir_.Read("CNTBAD.RND"), bytes);
    }
  }
}

TEST(CountDamage, NamesTheFaultAndFitsTheNotice) {
  struct Case {
    int16_t stored;
    int64_t length;
    const char* what;  // "" = sound
  };
  // The cut is tested before the count: 10 bytes are 2 whole records and 2 bytes over, so the
  // notice names record 3, although a count of 2 is also beyond the 1 data record on file.
  const Case cases[] = {
      {0, 0, ""},
      {2, 12, ""},
      {1, 12, ""},
      {3, 12, "record count 3, but 2 records on file"},
      {30000, 4, "record count 30000, but 0 records on file"},
      {-4, 12, "its record count is -4"},
      {2, 10, "the file ends inside record 3"},
      {0, 3, "the file ends inside record 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DamageCheck d = CountDamage("ARCUSTS", c.stored, c.length, 4);
    if (std::string(c.what).empty()) {
      EXPECT_FALSE(d.has_value());
      continue;
    }
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->what, c.what);
    EXPECT_EQ(d->file, "ARCUSTS");
    EXPECT_TRUE(DamageNoticeFits(*d));
  }
  // The widest the counts can make it.
  EXPECT_TRUE(DamageNoticeFits(*CountDamage("ARSALE99", -32768, 8388608, 350)));
  EXPECT_TRUE(DamageNoticeFits(*CountDamage("ARSALE99", 32767, 350, 350)));
}

TEST_F(CountedFileTest, ReadDataRecordTakesIndexFromOne) {
  dir_.Write("CNTREAD.RND", CountedBytes(2, 2));
  DataFile file;
  file.Open("CNTREAD", 4);
  EXPECT_EQ(ReadDataRecord(file, 1).bytes(), "d101");
  EXPECT_EQ(ReadDataRecord(file, 2).bytes(), "d102");
  // Both indexes lie outside 1 to 32,766, so the all-zero record comes back without a read.
  EXPECT_EQ(ReadDataRecord(file, 0), RecordView(4));
  EXPECT_EQ(ReadDataRecord(file, 40000), RecordView(4));
}

TEST_F(CountedFileTest, WriteRecordCountKeepsTheHeadersOtherBytesAndRefusesOutOfRange) {
  dir_.Write("CNTSET.RND", CountedBytes(2, 2));
  DataFile file;
  file.Open("CNTSET", 4);
  // WriteRecordCount asserts that its caller holds the lock.
  file.Lock();
  // A count below the records on file is allowed; d102 stays in the file as a leftover.
  ASSERT_TRUE(WriteRecordCount(file, 1).ok());
  EXPECT_FALSE(WriteRecordCount(file, -1).ok());
  // 32767 fits the 16-bit field but is one more than kMaxDataRecords. The bytes checked below
  // still carry the 1 from the accepted call.
  EXPECT_FALSE(WriteRecordCount(file, 32767).ok());
  file.Unlock();
  EXPECT_EQ(dir_.Read("CNTSET.RND"), Int16Bytes(1) + "hd" + "d101" + "d102");
}

}  // namespace
}  // namespace lib
