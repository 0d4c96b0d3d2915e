/*
 * Checks the byte layout of the ARINVNUM records, the reading of the rows and, above all, when the
 * first-run seed may write. Most tests build a file with ArinvnumBuilder or start with none, call
 * the library on it and compare the bytes on disk, so that a stray write shows even where the
 * return value is right. The two lock tests open the file twice in one process to play two
 * stations. They install an error policy whose Decide is called on the lock conflict and settles
 * whether the waiting station tries again or ends.
 */
#include "lib/arinvnum.h"

#include <gtest/gtest.h>

#include <string>

#include "lib/arinvnum_fixture.h"
#include "lib/common.h"
#include "lib/counted_file.h"
#include "platform/host_path.h"
#include "platform/recovery.h"
#include "tests/support/data_dir_fixture.h"

namespace lib {
namespace {

using fixtures::ArinvnumBuilder;

using ArinvnumTest = testing_support::DataDirTest;

// Built by hand rather than through InvoiceNumberRecord, so that a wrong field position in the
// class cannot hide in the expected value. The number goes to offset 4, which is position 5
// counted from 1.
std::string FirstRowBytes() {
  std::string row = "????";
  row.resize(8);
  StoreSingle(row.data() + 4, 1.0f);
  return row;
}

TEST_F(ArinvnumTest, RecordFieldsSitAtTheirPositions) {
  const InvoiceNumberRecord row("01", "A", 1234.0f);
  // The one-letter profit centre is padded with a blank to its width of 2.
  EXPECT_EQ(row.Bytes().substr(0, 4), "01A ");
  EXPECT_EQ(LoadSingle(row.Bytes().data() + 4), 1234.0f);
  EXPECT_FALSE(row.IsDeleted());
  EXPECT_TRUE(InvoiceNumberRecord("*@", "01", 5).IsDeleted());
  EXPECT_EQ(FirstInvoiceNumberRow().Bytes(), FirstRowBytes());
}

TEST_F(ArinvnumTest, SeedOnAnEmptyFileWritesOneRowThenTheCount) {
  DataFile file;
  OpenInvoiceNumberFile(file);
  EXPECT_TRUE(SeedInvoiceNumbers(file));
  EXPECT_FALSE(file.IsLocked());
  std::string count(2, '\0');
  StoreInt16(count.data(), 1);
  // The file must be exactly 16 bytes long: the count, six zero bytes and one row of 8.
  EXPECT_EQ(dir_.Read("ARINVNUM.RND"), count + std::string(6, '\0') + FirstRowBytes());
  const auto rows = ReadInvoiceNumberRows(file);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].DivisionPattern(), "??");
  EXPECT_EQ(rows[0].ProfitCentrePattern(), "??");
  EXPECT_EQ(rows[0].NextNumber(), 1.0f);
  // A second first run finds the row and changes nothing.
  const std::string seeded = dir_.Read("ARINVNUM.RND");
  EXPECT_FALSE(SeedInvoiceNumbers(file));
  EXPECT_EQ(dir_.Read("ARINVNUM.RND"), seeded);
}

// No Row call means a count of 0, with two leftover records behind it. The seed takes record 2,
// the blank one, and "old row!" stays in record 3, which the new count of 1 does not cover.
TEST_F(ArinvnumTest, SeedOfAHeaderWithCountZeroKeepsItsOtherBytes) {
  dir_.Write(
      "ARINVNUM.RND",
      ArinvnumBuilder().HeaderTail("KEEP!!").Leftover("        ").Leftover("old row!").Bytes());
  DataFile file;
  OpenInvoiceNumberFile(file);
  EXPECT_TRUE(SeedInvoiceNumbers(file));
  std::string count(2, '\0');
  StoreInt16(count.data(), 1);
  EXPECT_EQ(dir_.Read("ARINVNUM.RND"), count + "KEEP!!" + FirstRowBytes() + "old row!");
}

TEST_F(ArinvnumTest, SeedChangesNoByteOfAFileThatHasRowsOrADamagedCount) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  // The seed must go by the count as stored. With a count of 4 in a file of the header only, a
  // count clipped to the records present would be 0 and would wrongly allow a seed.
  const Case cases[] = {
      {"rows in use",
       ArinvnumBuilder().HeaderTail("hdr").Row("01", "??", 1500).Row("??", "??", 77).Bytes()},
      {"only deleted rows", ArinvnumBuilder().DeletedRow(12).Bytes()},
      {"count beyond the file", ArinvnumBuilder().RowCount(3).Row("01", "01", 9).Bytes()},
      {"count beyond a file of the header only", ArinvnumBuilder().RowCount(4).Bytes()},
      {"negative count", ArinvnumBuilder().RowCount(-2).Row("01", "01", 9).Bytes()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir_.Write("ARINVNUM.RND", c.bytes);
    DataFile file;
    OpenInvoiceNumberFile(file);
    EXPECT_FALSE(SeedInvoiceNumbers(file));
    EXPECT_FALSE(file.IsLocked());
    // Closed before the comparison, so that the bytes are read back after the station has finished
    // with the file.
    file.Close();
    EXPECT_EQ(dir_.Read("ARINVNUM.RND"), c.bytes);
  }
}

// Station 2 holds the lock when station 1 looks; while station 1 waits, station 2 seeds and
// issues numbers. Station 1 must find the row inside its lock and leave it.
TEST_F(ArinvnumTest, SeedRechecksInsideTheLockAfterTheWait) {
  DataFile station1;
  DataFile station2;
  OpenInvoiceNumberFile(station1);
  OpenInvoiceNumberFile(station2);
  station2.Lock();
  struct OtherStationPosts final : platform::ErrorPolicy {
    platform::Recovery Decide(const platform::DosError& e) override {
      // Only the first lock conflict is answered with a retry. A second one, or any other error,
      // ends the program, so a failure cannot keep the test waiting forever. Other errors are not
      // counted in waits, because the first test already decides them.
      if (!e.IsLockConflict() || waits++ > 0) return platform::Recovery::kEndProgram;
      InvoiceNumberRecord row = FirstInvoiceNumberRow();
      // 42 differs from the seed's 1, so the last check can tell the other station's row from a
      // new seed.
      row.SetNextNumber(42);
      EXPECT_TRUE(AppendRecord(*other, row.Record()).ok());
      other->Unlock();
      return platform::Recovery::kRetry;
    }
    DataFile* other = nullptr;
    int waits = 0;
  } policy;
  // Set before the seed runs, because Decide uses the pointer at the first conflict.
  policy.other = &station2;
  platform::InstallErrorPolicy(&policy);
  EXPECT_FALSE(SeedInvoiceNumbers(station1));
  // Exactly one wait proves that station 1 did meet the lock; without it the test could pass
  // without any conflict.
  EXPECT_EQ(policy.waits, 1);
  const auto rows = ReadInvoiceNumberRows(station1);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].NextNumber(), 42.0f);
}

TEST_F(ArinvnumTest, SeedWaitsForAnotherStationsLock) {
  DataFile holder;
  DataFile seeder;
  OpenInvoiceNumberFile(holder);
  OpenInvoiceNumberFile(seeder);
  holder.Lock();
  // Refusing to wait turns the conflict into ProgramEnded, which makes the wait visible without a
  // second thread.
  struct EndAtOnce final : platform::ErrorPolicy {
    platform::Recovery Decide(const platform::DosError& e) override {
      number = e.Number();
      return platform::Recovery::kEndProgram;
    }
    int number = 0;
  } policy;
  platform::InstallErrorPolicy(&policy);
  EXPECT_THROW((void)SeedInvoiceNumbers(seeder), platform::ProgramEnded);
  EXPECT_EQ(policy.number, 70);
  // The file is still empty, so nothing was written before the lock was obtained.
  EXPECT_EQ(dir_.Read("ARINVNUM.RND"), "");
}

// The count is 3, so the blank fourth record is not read. The deleted row keeps its place in the
// result: rows[i] is record i + 2, a relation that dropping deleted rows would break.
TEST_F(ArinvnumTest, RowsAreReadUpToTheCountOnly) {
  dir_.Write("ARINVNUM.RND", ArinvnumBuilder()
                                 .Row("01", "??", 100)
                                 .DeletedRow()
                                 .Row("02", "01", 200)
                                 .Leftover("        ")
                                 .Bytes());
  DataFile file;
  OpenInvoiceNumberFile(file);
  const auto rows = ReadInvoiceNumberRows(file);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_TRUE(rows[1].IsDeleted());
  EXPECT_EQ(rows[2].DivisionPattern(), "02");
  EXPECT_EQ(rows[2].NextNumber(), 200.0f);
}

}  // namespace
}  // namespace lib
