/*
 * Runs DataFile and the work-file helpers against real files: a test writes through one object, or
 * puts bytes on the disk through dir_, then looks at the result through another object or on the
 * disk. Two objects open on one name stand for two stations or programs, which is how locks and
 * snapshots show. The record length given to Open fixes the size of what Read returns, so whole
 * RecordViews are compared.
 */
#include "lib/data_file.h"

#include <gtest/gtest.h>

#include "lib/common.h"
#include "lib/counted_file.h"
#include "platform/host_path.h"
#include "platform/recovery.h"
#include "tests/support/data_dir_fixture.h"

namespace lib {
namespace {

// A data directory on drive K: mapped to a fresh temporary directory.
using DataFileTest = testing_support::DataDirTest;

using testing_support::EndAtOnce;

TEST_F(DataFileTest, OpensByNameInTheDataDirectoryAndReadsZerosPastTheEnd) {
  DataFile file;
  file.Open("artest", 8);
  EXPECT_EQ(file.HostPath(), dir_.File("ARTEST.RND"));
  RecordView record(8);
  record.SetText(1, 6, "ABC");
  // Positions count from 1: the text takes bytes 1 to 6 and the two-byte integer bytes 7 and 8,
  // which fills the record.
  record.SetInt16(7, 12);
  // Record 1 is never written, yet the count becomes 2: it follows the highest record on file, not
  // the number of writes.
  file.Write(2, record);
  EXPECT_EQ(file.RecordCount(), 2);
  EXPECT_EQ(file.Read(2), record);
  EXPECT_EQ(file.Read(9), RecordView(8));
}

TEST_F(DataFileTest, CloseAllFilesClosesEveryOpenFile) {
  DataFile first;
  DataFile second;
  first.Open("ONE", 4);
  second.Open("TWO", 4);
  CloseAllFiles();
  EXPECT_FALSE(first.IsOpen());
  EXPECT_FALSE(second.IsOpen());
}

TEST_F(DataFileTest, PassReadsFromItsSnapshotAndStillShowsADamagedCount) {
  // A counted file whose header claims 5 data records where it holds 2.
  RecordView header(8);
  header.SetInt16(kCountPos, 5);
  RecordView data(8);
  data.SetText(1, 8, "DATA");
  dir_.Write("ARTEST.RND", header.bytes() + data.bytes() + data.bytes());
  DataFile report, update, absent;
  report.Open("ARTEST", 8);
  update.Open("ARTEST", 8);
  absent.Open("ARNONE", 8, platform::OpenMode::kMustExist);
  {
    // The absent file joins the pass as well, so a pass must accept a file that was not found and
    // read zeros from it.
    const FilePass pass({&report, &absent});
    RecordView changed(8);
    changed.SetText(1, 8, "CHANGED");
    update.Write(2, changed);
    EXPECT_EQ(report.Read(2), data);
    // The file holds three records of 8 bytes; less the header that leaves 2, the count given in
    // place of the claimed 5.
    const RecordCountInfo count = ReadRecordCount(report);
    EXPECT_TRUE(count.damaged);
    EXPECT_EQ(count.count, 2);
    EXPECT_EQ(absent.Read(1), RecordView(8));
  }
  EXPECT_NE(report.Read(2), data);  // the pass is over: the file as it is now
}

TEST_F(DataFileTest, LockHeldByAnotherStationGoesToTheErrorHandlerWithTheCallersLine) {
  EndAtOnce policy;
  platform::InstallErrorPolicy(&policy);
  DataFile station1;
  DataFile station2;
  station1.Open("SHARED", 4);
  station2.Open("SHARED", 4);
  station1.Lock();
  // Must stay directly above the Lock call, since the expected line is worked out as this one plus
  // 1.
  const int line = __LINE__ + 1;
  EXPECT_THROW(station2.Lock(), platform::ProgramEnded);
  EXPECT_EQ(policy.seen.Number(), 70);
  EXPECT_EQ(policy.seen.line, line);
  station1.Unlock();
  // The refused attempt leaves station2 open and able to take the lock once it is free.
  station2.Lock();
  EXPECT_TRUE(station2.IsLocked());
}

TEST_F(DataFileTest, ReopenAfterWriteUnlocksAndSeesTheFileAgain) {
  DataFile file;
  file.Open("REOPEN", 4);
  file.Lock();
  file.Write(1, RecordView(std::string("WXYZ")));
  file.ReopenAfterWrite();
  EXPECT_TRUE(file.IsOpen());
  EXPECT_FALSE(file.IsLocked());
  EXPECT_EQ(file.Read(1).bytes(), "WXYZ");
}

TEST_F(DataFileTest, WorkFilesAreCreatedOnceAndRemovedEvenWhenMissing) {
  DataFile work;
  EXPECT_TRUE(work.CreateWork("CRCPIV12", 84));
  DataFile again;
  EXPECT_FALSE(again.CreateWork("CRCPIV12", 84));
  // Open at this station's other file: left to it.
  RemoveWorkFile("CRCPIV12");
  EXPECT_TRUE(std::filesystem::exists(dir_.File("CRCPIV12.NEW")));
  work.Close();
  RemoveWorkFile("CRCPIV12");
  EXPECT_FALSE(std::filesystem::exists(dir_.File("CRCPIV12.NEW")));
  // Passes simply by returning: removing a work file that was never made is no error.
  RemoveWorkFile("NEVERMADE");
}

TEST_F(DataFileTest, ReplaceDataFilePutsTheRebuiltFileInPlace) {
  dir_.Write("ARINDEX.RND", "old!");
  dir_.Write("ARINDEX.NEW", "new!");
  ReplaceDataFile("ARINDEX");
  EXPECT_EQ(dir_.Read("ARINDEX.RND"), "new!");
  EXPECT_FALSE(std::filesystem::exists(dir_.File("ARINDEX.NEW")));
}

TEST_F(DataFileTest, MustExistFileOfAModuleNotInstalledCountsAsEmpty) {
  DataFile orders;
  orders.Open("IVTOP", 16, platform::OpenMode::kMustExist);
  EXPECT_EQ(orders.RecordCount(), 0);
  EXPECT_EQ(orders.Read(1), RecordView(16));
  // Opening with kMustExist must not leave an empty file behind.
  EXPECT_FALSE(std::filesystem::exists(dir_.File("IVTOP.RND")));
}

}  // namespace
}  // namespace lib
