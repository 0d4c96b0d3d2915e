#include "platform/shared_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <utility>
#include <string>

#include "tests/support/temp_dir.h"

namespace platform {
namespace {

constexpr int kLen = 8;

std::string Rec(char c) { return std::string(kLen, c); }

SharedFile OpenOrDie(const std::string& path, OpenMode mode = OpenMode::kCreate) {
  Result<SharedFile> file = SharedFile::Open(path, kLen, mode);
  EXPECT_TRUE(file.ok()) << (file.ok() ? "" : file.error().detail);
  return std::move(file).value();
}

// Another station: a child process running `body`, talking to the test over two pipes.
class Station {
 public:
  explicit Station(const std::function<int(Station&)>& body) {
    if (pipe(to_child_) != 0 || pipe(to_parent_) != 0) std::abort();
    pid_ = fork();
    if (pid_ == 0) {
      close(to_child_[1]);
      close(to_parent_[0]);
      _exit(body(*this));
    }
    close(to_child_[0]);
    close(to_parent_[1]);
  }
  ~Station() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      Wait();
    }
    close(to_child_[1]);
    close(to_parent_[0]);
  }
  // Child side.
  void Say(char c) { (void)!write(to_parent_[1], &c, 1); }
  char Hear() {
    char c = 0;
    return read(to_child_[0], &c, 1) == 1 ? c : '\0';
  }
  // Parent side.
  char Await() {
    char c = 0;
    return read(to_parent_[0], &c, 1) == 1 ? c : '\0';
  }
  void Tell(char c) { (void)!write(to_child_[1], &c, 1); }
  void Kill() { kill(pid_, SIGKILL); }
  // Exit code, or 128 + signal.
  int Wait() {
    int status = 0;
    if (pid_ <= 0 || waitpid(pid_, &status, 0) != pid_) return -1;
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

 private:
  int to_child_[2]{-1, -1};
  int to_parent_[2]{-1, -1};
  pid_t pid_ = -1;
};

// A station that opens the file, locks it, says 'L', and unlocks on 'u' (saying 'U').
int HoldLock(const std::string& path, Station& self) {
  Result<SharedFile> file = SharedFile::Open(path, kLen);
  if (!file || !file->Lock()) return 1;
  if (!file->Write(1, Rec('H'))) return 2;
  self.Say('L');
  if (self.Hear() != 'u') return 3;
  if (!file->Unlock()) return 4;
  self.Say('U');
  self.Hear();
  return 0;
}

TEST(SharedFile, ReadsPastTheEndAndShortRecordsAsZeroBytes) {
  testing_support::TempDir dir;
  dir.Write("A.RND", Rec('a') + "bbbb");  // one record and half of another
  SharedFile file = OpenOrDie(dir.File("A.RND"));
  EXPECT_EQ(*file.RecordCount(), 2);
  EXPECT_EQ(*file.Read(1), Rec('a'));
  EXPECT_EQ(*file.Read(2), std::string("bbbb") + std::string(4, '\0'));
  EXPECT_EQ(*file.Read(3), std::string(kLen, '\0'));
  EXPECT_EQ(*file.Read(32767), std::string(kLen, '\0'));

  ASSERT_TRUE(file.Write(4, Rec('d')));  // beyond the end: the gap reads as zeros
  EXPECT_EQ(*file.LengthBytes(), 4 * kLen);
  EXPECT_EQ(*file.Read(3), std::string(kLen, '\0'));
  EXPECT_EQ(*file.Read(4), Rec('d'));

  ASSERT_TRUE(file.Truncate(1));
  EXPECT_EQ(*file.RecordCount(), 1);
  EXPECT_EQ(*file.Read(2), std::string(kLen, '\0'));
  EXPECT_TRUE(file.Flush());
  EXPECT_TRUE(file.Close());
  EXPECT_EQ(dir.Read("A.RND"), Rec('a'));
}

TEST(SharedFile, BadRecordNumbersRefusedBeforeAnythingIsWritten) {
  testing_support::TempDir dir;
  dir.Write("A.RND", Rec('a'));
  SharedFile file = OpenOrDie(dir.File("A.RND"));
  for (const int64_t record : {int64_t{0}, int64_t{-1}, int64_t{-32768}, int64_t{32768}}) {
    SCOPED_TRACE(record);
    Status written = file.Write(record, Rec('x'));
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().Number(), 63);
    Result<std::string> read = file.Read(record);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().Number(), 63);
  }
  EXPECT_EQ(file.Truncate(-1).error().Number(), 63);
  EXPECT_EQ(file.Write(1, "short").error().Number(), 54);  // a record is written whole
  EXPECT_EQ(dir.Read("A.RND"), Rec('a'));

  // Files whose record numbers are not stored in 16 bits go further.
  Result<SharedFile> big =
      SharedFile::Open(dir.File("B.RND"), kLen, OpenMode::kCreate, RecordLimit::kNone);
  ASSERT_TRUE(big);
  EXPECT_TRUE(big->Write(40000, Rec('z')));
  EXPECT_EQ(*big->Read(40000), Rec('z'));
  EXPECT_EQ(big->Read(0).error().Number(), 63);
}

TEST(SharedFile, MustExistOpenOfMissingFileIsEmptyAndCreatesNothing) {
  testing_support::TempDir dir;
  SharedFile file = OpenOrDie(dir.File("IVTOP.RND"), OpenMode::kMustExist);
  EXPECT_TRUE(file.absent());
  EXPECT_EQ(*file.RecordCount(), 0);
  EXPECT_EQ(*file.Read(1), std::string(kLen, '\0'));
  EXPECT_EQ(file.Write(1, Rec('x')).error().Number(), 53);
  EXPECT_TRUE(file.Lock());
  EXPECT_TRUE(file.Unlock());
  EXPECT_FALSE(std::filesystem::exists(dir.File("IVTOP.RND")));
}

TEST(SharedFile, MissingDirectoryIsPathNotFound) {
  testing_support::TempDir dir;
  for (const OpenMode mode : {OpenMode::kCreate, OpenMode::kMustExist}) {
    Result<SharedFile> file = SharedFile::Open(dir.File("NODIR/A.RND"), kLen, mode);
    ASSERT_FALSE(file);
    EXPECT_EQ(file.error().Number(), 76);
  }
  dir.Write("PLAIN", "x");  // a file where a directory should be
  EXPECT_EQ(SharedFile::Open(dir.File("PLAIN/A.RND"), kLen).error().Number(), 76);
  EXPECT_EQ(DeleteFile(dir.File("GONE.RND")).error().Number(), 53);
}

TEST(SharedFile, FilesAreGroupReadableAndWritableWhateverTheUmask) {
  // Others get read only where the directory lets them in, never write.
  for (const auto& [directory_mode, file_mode] : {std::pair{0770u, 0660u}, {0755u, 0664u}}) {
    testing_support::TempDir dir;
    ASSERT_EQ(chmod(dir.path().c_str(), directory_mode), 0);
    const mode_t saved = umask(077);
    {
      SharedFile data = OpenOrDie(dir.File("A.RND"));
      Result<SharedFile> work = SharedFile::CreateExclusive(dir.File("CRCPIV12.NEW"), kLen);
      ASSERT_TRUE(work);
    }
    umask(saved);
    for (const char* name : {"A.RND", "CRCPIV12.NEW"}) {
      struct stat info {};
      ASSERT_EQ(stat(dir.File(name).c_str(), &info), 0);
      EXPECT_EQ(info.st_mode & 0777, file_mode) << name << " in a directory " << directory_mode;
    }
  }
}

TEST(SharedFile, OnlyPlainFilesOfTheDirectoryAreOpened) {
  testing_support::TempDir dir;
  testing_support::TempDir elsewhere;
  elsewhere.Write("ARCUSTS.RND", std::string(kLen, 'x'));
  ASSERT_EQ(symlink(elsewhere.File("ARCUSTS.RND").c_str(), dir.File("LINKED.RND").c_str()), 0);
  ASSERT_EQ(symlink(elsewhere.File("NONE.RND").c_str(), dir.File("DANGLING.RND").c_str()), 0);
  ASSERT_EQ(link(elsewhere.File("ARCUSTS.RND").c_str(), dir.File("HARD.RND").c_str()), 0);
  ASSERT_EQ(mkdir(dir.File("FOLDER.RND").c_str(), 0770), 0);
  ASSERT_EQ(mkfifo(dir.File("PIPE.RND").c_str(), 0660), 0);
  for (const char* name : {"LINKED.RND", "DANGLING.RND", "HARD.RND", "FOLDER.RND", "PIPE.RND"}) {
    for (OpenMode mode : {OpenMode::kCreate, OpenMode::kMustExist}) {
      Result<SharedFile> file = SharedFile::Open(dir.File(name), kLen, mode);
      ASSERT_FALSE(file) << name;
      // Refused at once: not the lock conflict that the error handler would wait out.
      EXPECT_EQ(file.error().Number(), 64) << name;
      EXPECT_FALSE(file.error().IsLockConflict()) << name;
      EXPECT_NE(file.error().detail.find(name), std::string::npos) << file.error().detail;
    }
  }
  // Nothing was written through a link.
  EXPECT_EQ(elsewhere.Read("ARCUSTS.RND"), std::string(kLen, 'x'));
  EXPECT_FALSE(std::filesystem::exists(elsewhere.File("NONE.RND")));
}

TEST(SharedFile, ARebuiltFileKeepsTheGroupAndModeOfTheFileItReplaces) {
  testing_support::TempDir dir;
  {
    SharedFile old = OpenOrDie(dir.File("ARCUSTS.RND"));
  }
  // The group of another group of ours where the test may give one (root may give any).
  const gid_t group = getuid() == 0 ? 12345 : getgid();
  ASSERT_EQ(chown(dir.File("ARCUSTS.RND").c_str(), static_cast<uid_t>(-1), group), 0);
  ASSERT_EQ(chmod(dir.File("ARCUSTS.RND").c_str(), 0640), 0);
  {
    Result<SharedFile> rebuilt = SharedFile::CreateExclusive(dir.File("ARCUSTS.NEW"), kLen);
    ASSERT_TRUE(rebuilt);
  }
  ASSERT_TRUE(ReplaceFile(dir.File("ARCUSTS.NEW"), dir.File("ARCUSTS.RND")));
  struct stat info {};
  ASSERT_EQ(stat(dir.File("ARCUSTS.RND").c_str(), &info), 0);
  EXPECT_EQ(info.st_gid, group);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST(SharedFile, ExclusiveCreationReportsAnExistingWorkFile) {
  testing_support::TempDir dir;
  ASSERT_TRUE(SharedFile::CreateExclusive(dir.File("X12.NEW"), kLen));
  Result<SharedFile> again = SharedFile::CreateExclusive(dir.File("X12.NEW"), kLen);
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error().Number(), 58);
  EXPECT_TRUE(SharedFile::CreateExclusive(dir.File("X13.NEW"), kLen));
}

// A work file of its own under its lock: a run of neighbouring records waits in memory, is seen
// by this open's reads and length at once, and reaches the file in one write when the run ends or
// the lock is let go. Any other file writes through at once.
TEST(SharedFile, OwnLockedWorkFileKeepsARunOfWritesUntilTheRunEnds) {
  testing_support::TempDir dir;
  Result<SharedFile> work = SharedFile::CreateExclusive(dir.File("W1.NEW"), kLen);
  ASSERT_TRUE(work);
  ASSERT_TRUE(work->Lock());
  ASSERT_TRUE(work->Write(1, Rec('a')));
  ASSERT_TRUE(work->Write(2, Rec('b')));
  ASSERT_TRUE(work->Write(1, Rec('c')));  // rewritten inside the run
  EXPECT_TRUE(work->has_writes_behind());
  EXPECT_EQ(dir.Read("W1.NEW"), "");
  EXPECT_EQ(*work->Read(1), Rec('c'));
  EXPECT_EQ(*work->Read(3), std::string(kLen, '\0'));
  EXPECT_EQ(*work->RecordCount(), 2);
  ASSERT_TRUE(work->Write(5, Rec('e')));  // not next to the run: the run goes out first
  EXPECT_EQ(dir.Read("W1.NEW"), Rec('c') + Rec('b'));
  EXPECT_EQ(*work->RecordCount(), 5);
  EXPECT_EQ(*work->Read(4), std::string(kLen, '\0'));
  ASSERT_TRUE(work->Unlock());
  EXPECT_FALSE(work->has_writes_behind());
  EXPECT_EQ(dir.Read("W1.NEW"), Rec('c') + Rec('b') + std::string(2 * kLen, '\0') + Rec('e'));
  ASSERT_TRUE(work->Write(6, Rec('f')));  // unlocked: straight to the file
  EXPECT_EQ(dir.Read("W1.NEW").size(), 6u * kLen);

  // Truncate, snapshot and close each write the run out first.
  ASSERT_TRUE(work->Lock());
  ASSERT_TRUE(work->Write(7, Rec('g')));
  ASSERT_TRUE(work->Truncate(7));
  EXPECT_EQ(dir.Read("W1.NEW").substr(6 * kLen), Rec('g'));
  ASSERT_TRUE(work->Write(8, Rec('h')));
  ASSERT_TRUE(work->TakeSnapshot());
  EXPECT_EQ(dir.Read("W1.NEW").substr(7 * kLen), Rec('h'));
  work->EndSnapshot();
  ASSERT_TRUE(work->Write(9, Rec('i')));
  ASSERT_TRUE(work->Close());
  EXPECT_EQ(dir.Read("W1.NEW").substr(8 * kLen), Rec('i'));

  // A data file under the whole-file lock keeps nothing back: its write order is its safety.
  dir.Write("ARPROF.RND", "");
  SharedFile data = OpenOrDie(dir.File("ARPROF.RND"));
  ASSERT_TRUE(data.Lock());
  ASSERT_TRUE(data.Write(1, Rec('x')));
  EXPECT_FALSE(data.has_writes_behind());
  EXPECT_EQ(dir.Read("ARPROF.RND"), Rec('x'));
}

// A run is kept to kWriteBehindBytes: the record beyond starts a new one.
TEST(SharedFile, KeptWritesAreBounded) {
  testing_support::TempDir dir;
  Result<SharedFile> work = SharedFile::CreateExclusive(dir.File("W2.NEW"), kLen);
  ASSERT_TRUE(work);
  ASSERT_TRUE(work->Lock());
  const int64_t held = static_cast<int64_t>(kWriteBehindBytes / kLen);
  for (int64_t r = 1; r <= held + 1; ++r) ASSERT_TRUE(work->Write(r, Rec('a')));
  EXPECT_EQ(dir.Read("W2.NEW").size(), kWriteBehindBytes);
}

TEST(SharedFile, WholeFileLockRefusesSecondStationUntilReleased) {
  testing_support::TempDir dir;
  const std::string path = dir.File("ARBKET.RND");
  SharedFile mine = OpenOrDie(path);
  ASSERT_TRUE(mine.Write(1, Rec('a')));
  Station other([&](Station& self) { return HoldLock(path, self); });
  ASSERT_EQ(other.Await(), 'L');

  EXPECT_EQ(mine.Lock().error().Number(), 70);
  EXPECT_FALSE(mine.locked());
  EXPECT_EQ(mine.Read(1).error().Number(), 70);  // a reader waits out the update
  EXPECT_EQ(mine.Read(9).error().Number(), 70);  // beyond the end as well
  EXPECT_EQ(mine.Write(2, Rec('b')).error().Number(), 70);
  EXPECT_EQ(mine.Truncate(0).error().Number(), 70);

  other.Tell('u');
  ASSERT_EQ(other.Await(), 'U');
  EXPECT_EQ(*mine.Read(1), Rec('H'));
  ASSERT_TRUE(mine.Lock());
  EXPECT_TRUE(mine.Write(2, Rec('b')));
  EXPECT_TRUE(mine.Unlock());
  other.Tell('q');
  EXPECT_EQ(other.Wait(), 0);
}

TEST(SharedFile, SecondOpenInOneProgramIsAnotherStation) {
  testing_support::TempDir dir;
  SharedFile first = OpenOrDie(dir.File("A.RND"));
  SharedFile second = OpenOrDie(dir.File("A.RND"));
  ASSERT_TRUE(first.Lock());
  EXPECT_TRUE(first.Lock());  // taking it again is harmless
  EXPECT_EQ(second.Lock().error().Number(), 70);
  EXPECT_EQ(second.Read(1).error().Number(), 70);
  ASSERT_TRUE(first.Unlock());
  EXPECT_TRUE(second.Lock());
  EXPECT_EQ(first.Write(1, Rec('x')).error().Number(), 70);
  ASSERT_TRUE(second.Close());  // closing drops the lock
  EXPECT_TRUE(first.Lock());
}

TEST(SharedFile, ForwardScanNeverReadsPastAnotherStationsLockAndRereadsSeeNewBytes) {
  testing_support::TempDir dir;
  std::string ten;
  for (char c = '0'; c <= '9'; ++c) ten += Rec(c);
  dir.Write("ARBKET.RND", ten);
  SharedFile report = OpenOrDie(dir.File("ARBKET.RND"));
  SharedFile update = OpenOrDie(dir.File("ARBKET.RND"));

  // The scan's next chunk is read under a shared lock: while an update holds the file, 70.
  ASSERT_EQ(*report.Read(1), Rec('0'));
  ASSERT_TRUE(update.Lock());
  EXPECT_EQ(report.Read(2).error().Number(), 70);
  ASSERT_TRUE(update.Write(2, Rec('b')));
  ASSERT_TRUE(update.Write(6, Rec('f')));
  ASSERT_TRUE(update.Unlock());
  EXPECT_EQ(*report.Read(2), Rec('b'));    // the whole update, once it is done
  ASSERT_TRUE(update.Write(4, Rec('d')));  // written after the scan passed record 2
  EXPECT_EQ(*report.Read(3), Rec('2'));
  EXPECT_EQ(*report.Read(4), Rec('3'));  // as the file stood when the scan read its chunk
  EXPECT_EQ(*report.Read(4), Rec('d'));  // a read again goes to the file
  EXPECT_EQ(*report.Read(6), Rec('f'));

  // Own writes and the whole-file lock always see the file itself.
  ASSERT_EQ(*report.Read(7), Rec('6'));
  ASSERT_EQ(*report.Read(8), Rec('7'));
  ASSERT_TRUE(update.Write(9, Rec('i')));
  ASSERT_TRUE(report.Lock());
  EXPECT_EQ(*report.Read(9), Rec('i'));
  ASSERT_TRUE(report.Write(10, Rec('j')));
  ASSERT_TRUE(report.Unlock());
  EXPECT_EQ(*report.Read(10), Rec('j'));
  // Records appended after a chunk was read are not taken for "past the end".
  ASSERT_EQ(*report.Read(1), Rec('0'));
  ASSERT_EQ(*report.Read(2), Rec('b'));
  ASSERT_TRUE(update.Write(11, Rec('k')));
  for (int64_t r = 3; r <= 10; ++r) ASSERT_TRUE(report.Read(r));
  EXPECT_EQ(*report.Read(11), Rec('k'));
}

TEST(SharedFile, SnapshotWaitsOutAnUpdateAndThenShowsOneMomentOfAllItsFiles) {
  testing_support::TempDir dir;
  dir.Write("ARCUSTS.RND", Rec('c') + Rec('1'));
  dir.Write("ARBKET.RND", Rec('l') + Rec('1') + Rec('1'));
  SharedFile customers = OpenOrDie(dir.File("ARCUSTS.RND"));
  SharedFile ledger = OpenOrDie(dir.File("ARBKET.RND"));
  SharedFile update = OpenOrDie(dir.File("ARBKET.RND"));
  SharedFile* pass[] = {&customers, &ledger};

  // An update holding the ledger: the pass waits (70) and holds nothing meanwhile.
  ASSERT_TRUE(update.Lock());
  EXPECT_EQ(SharedFile::TakeSnapshots(pass).error().Number(), 70);
  EXPECT_FALSE(customers.has_snapshot());
  SharedFile other_customers = OpenOrDie(dir.File("ARCUSTS.RND"));
  EXPECT_TRUE(other_customers.Lock());  // the customer file's shared lock was let go
  ASSERT_TRUE(other_customers.Unlock());
  ASSERT_TRUE(update.Write(3, Rec('2')));
  ASSERT_TRUE(update.Unlock());

  ASSERT_TRUE(SharedFile::TakeSnapshots(pass));
  // Writes after the snapshot do not show in it; the locks were let go, so they are not held up.
  ASSERT_TRUE(update.Write(2, Rec('x')));
  ASSERT_TRUE(update.Write(4, Rec('y')));
  EXPECT_EQ(*ledger.Read(2), Rec('1'));
  EXPECT_EQ(*ledger.Read(3), Rec('2'));
  EXPECT_EQ(*ledger.Read(4), std::string(kLen, '\0'));
  EXPECT_EQ(*ledger.RecordCount(), 3);
  EXPECT_EQ(*customers.Read(2), Rec('1'));
  EXPECT_EQ(ledger.Read(32768).error().Number(), 63);  // record numbers checked as ever
  ledger.EndSnapshot();
  EXPECT_EQ(*ledger.Read(2), Rec('x'));
  EXPECT_EQ(*ledger.RecordCount(), 4);

  // A write or a lock through the snapshot's own descriptor ends it first.
  ASSERT_TRUE(customers.has_snapshot());
  ASSERT_TRUE(update.Write(1, Rec('z')));
  ASSERT_TRUE(ledger.TakeSnapshot());
  ASSERT_TRUE(ledger.Lock());
  EXPECT_FALSE(ledger.has_snapshot());
  EXPECT_EQ(*ledger.Read(1), Rec('z'));
  ASSERT_TRUE(ledger.Unlock());
  ASSERT_TRUE(customers.Write(2, Rec('w')));
  EXPECT_FALSE(customers.has_snapshot());
  EXPECT_EQ(*customers.Read(2), Rec('w'));

  // Under this open's own whole-file lock (housekeeping) the snapshot is read under that lock.
  ASSERT_TRUE(customers.Lock());
  ASSERT_TRUE(customers.TakeSnapshot());
  EXPECT_TRUE(customers.has_snapshot());
  EXPECT_TRUE(customers.locked());
  EXPECT_EQ(*customers.Read(2), Rec('w'));
  EXPECT_EQ(other_customers.Read(1).error().Number(), 70);  // the lock is still held
  ASSERT_TRUE(customers.Unlock());
}

TEST(SharedFile, SnapshotReadsTheFileThatReplacedTheOneOpened) {
  testing_support::TempDir dir;
  dir.Write("ARCUSTS.RND", Rec('o'));
  SharedFile report = OpenOrDie(dir.File("ARCUSTS.RND"));
  dir.Write("ARCUSTS.NEW", Rec('n') + Rec('n'));
  ASSERT_EQ(std::rename(dir.File("ARCUSTS.NEW").c_str(), dir.File("ARCUSTS.RND").c_str()), 0);
  ASSERT_TRUE(report.TakeSnapshot());
  EXPECT_EQ(*report.RecordCount(), 2);
  EXPECT_EQ(*report.Read(1), Rec('n'));
}

TEST(SharedFile, HolderKilledWithSigkillFreesTheLock) {
  testing_support::TempDir dir;
  const std::string path = dir.File("ARCUSTS.RND");
  SharedFile mine = OpenOrDie(path);
  Station other([&](Station& self) { return HoldLock(path, self); });
  ASSERT_EQ(other.Await(), 'L');
  EXPECT_EQ(mine.Lock().error().Number(), 70);
  other.Kill();
  EXPECT_EQ(other.Wait(), 128 + SIGKILL);
  EXPECT_TRUE(mine.Lock());
  EXPECT_EQ(*mine.Read(1), Rec('H'));
}

TEST(SharedFile, DeleteRenameAndReplaceRefusedWhileAnotherStationHasTheFileOpen) {
  testing_support::TempDir dir;
  const std::string path = dir.File("ARTERM.RND");
  dir.Write("ARTERM.RND", Rec('o'));
  dir.Write("ARTERM.NEW", Rec('n'));
  Station other([&](Station& self) {
    Result<SharedFile> file = SharedFile::Open(path, kLen);
    if (!file) return 1;
    self.Say('O');
    self.Hear();
    return file->Close() ? 0 : 2;
  });
  ASSERT_EQ(other.Await(), 'O');
  EXPECT_EQ(DeleteFile(path).error().Number(), 70);
  EXPECT_EQ(RenameFile(path, dir.File("OTHER.RND")).error().Number(), 70);
  EXPECT_EQ(ReplaceFile(dir.File("ARTERM.NEW"), path).error().Number(), 70);
  EXPECT_EQ(dir.Read("ARTERM.RND"), Rec('o'));
  EXPECT_TRUE(std::filesystem::exists(dir.File("ARTERM.NEW")));

  other.Tell('c');
  EXPECT_EQ(other.Wait(), 0);
  ASSERT_TRUE(ReplaceFile(dir.File("ARTERM.NEW"), path));
  EXPECT_EQ(dir.Read("ARTERM.RND"), Rec('n'));
  EXPECT_FALSE(std::filesystem::exists(dir.File("ARTERM.NEW")));
  ASSERT_TRUE(RenameFile(path, dir.File("OTHER.RND")));
  dir.Write("ARTERM.RND", Rec('p'));
  EXPECT_EQ(RenameFile(path, dir.File("OTHER.RND")).error().Number(), 58);  // never over a file
  ASSERT_TRUE(DeleteFile(dir.File("OTHER.RND")));
  EXPECT_FALSE(std::filesystem::exists(dir.File("OTHER.RND")));
}

TEST(SharedFile, FilesReplacedTogetherAreRefusedWholeWhileAnyIsOpenElsewhere) {
  testing_support::TempDir dir;
  dir.Write("ARCUSTS.RND", Rec('o'));
  dir.Write("ARCUSTS.NEW", Rec('n'));
  dir.Write("ARINDEX.RND", Rec('p'));
  dir.Write("ARINDEX.NEW", Rec('q'));
  const std::vector<FileReplacement> pair = {
      {dir.File("ARCUSTS.NEW"), dir.File("ARCUSTS.RND")},
      {dir.File("ARINDEX.NEW"), dir.File("ARINDEX.RND")}};
  Station other([&](Station& self) {
    Result<SharedFile> index = SharedFile::Open(dir.File("ARINDEX.RND"), kLen);
    if (!index) return 1;
    self.Say('O');
    self.Hear();
    return index->Close() ? 0 : 2;
  });
  ASSERT_EQ(other.Await(), 'O');
  // Only the second file is open elsewhere: the first is not replaced either.
  EXPECT_EQ(ReplaceFiles(pair).error().Number(), 70);
  EXPECT_EQ(dir.Read("ARCUSTS.RND"), Rec('o'));
  EXPECT_EQ(dir.Read("ARINDEX.RND"), Rec('p'));

  other.Tell('c');
  EXPECT_EQ(other.Wait(), 0);
  ASSERT_TRUE(ReplaceFiles(pair));
  EXPECT_EQ(dir.Read("ARCUSTS.RND"), Rec('n'));
  EXPECT_EQ(dir.Read("ARINDEX.RND"), Rec('q'));
  EXPECT_FALSE(std::filesystem::exists(dir.File("ARCUSTS.NEW")));
  EXPECT_FALSE(std::filesystem::exists(dir.File("ARINDEX.NEW")));
}

TEST(SharedFile, OwnSecondOpenAlsoRefusesDelete) {
  testing_support::TempDir dir;
  SharedFile open = OpenOrDie(dir.File("A.RND"));
  EXPECT_EQ(DeleteFile(dir.File("A.RND")).error().Number(), 70);
  ASSERT_TRUE(open.Close());
  EXPECT_TRUE(DeleteFile(dir.File("A.RND")));
}

TEST(SharedFile, StationReopensTheNewFileAtItsNextLock) {
  testing_support::TempDir dir;
  const std::string path = dir.File("ARTYPE.RND");
  dir.Write("ARTYPE.RND", Rec('o'));
  SharedFile mine = OpenOrDie(path);
  EXPECT_EQ(*mine.Read(1), Rec('o'));
  // Another station puts a new file under the name (a restore, or a program that did not check).
  Station other([&](Station&) {
    const std::string fresh = dir.File("FRESH");
    std::FILE* out = std::fopen(fresh.c_str(), "wb");
    std::fputs((Rec('n') + Rec('m')).c_str(), out);
    std::fclose(out);
    return std::rename(fresh.c_str(), path.c_str()) == 0 ? 0 : 1;
  });
  ASSERT_EQ(other.Wait(), 0);
  EXPECT_EQ(*mine.Read(1), Rec('o'));  // reads without a lock still see the file it opened
  ASSERT_TRUE(mine.Lock());
  EXPECT_EQ(*mine.Read(1), Rec('n'));
  EXPECT_EQ(*mine.RecordCount(), 2);
  ASSERT_TRUE(mine.Write(3, Rec('w')));
  ASSERT_TRUE(mine.Unlock());
  EXPECT_EQ(dir.Read("ARTYPE.RND"), Rec('n') + Rec('m') + Rec('w'));

  // A must-exist file that another station creates is opened at the next lock.
  SharedFile later = OpenOrDie(dir.File("IVBODY.RND"), OpenMode::kMustExist);
  ASSERT_TRUE(later.absent());
  dir.Write("IVBODY.RND", Rec('i'));
  ASSERT_TRUE(later.Lock());
  EXPECT_FALSE(later.absent());
  EXPECT_EQ(*later.Read(1), Rec('i'));
}

// The rebuilder: writes the .NEW file record by record and replaces the data file, killing
// itself where the test says.
enum class KillAt { kNever, kHalfWritten, kFlushed, kOldHeld, kRenamed, kDirFlushed };

int Rebuild(const std::string& new_path, const std::string& data_path, KillAt at) {
  Result<SharedFile> work = SharedFile::CreateExclusive(new_path, kLen);
  if (!work) return 1;
  for (int r = 1; r <= 20; ++r) {
    if (r == 10 && at == KillAt::kHalfWritten) raise(SIGKILL);
    if (!work->Write(r, Rec('n'))) return 2;
  }
  if (!work->Flush() || !work->Close()) return 3;
  const auto reached = [at](ReplaceStep step) {
    if ((step == ReplaceStep::kNewFileFlushed && at == KillAt::kFlushed) ||
        (step == ReplaceStep::kOldFileHeld && at == KillAt::kOldHeld) ||
        (step == ReplaceStep::kRenamed && at == KillAt::kRenamed) ||
        (step == ReplaceStep::kDirectoryFlushed && at == KillAt::kDirFlushed)) {
      raise(SIGKILL);
    }
  };
  return ReplaceFile(new_path, data_path, reached) ? 0 : 4;
}

void ExpectOldOrNewWhole(const testing_support::TempDir& dir) {
  std::string old_file;
  for (int r = 0; r < 5; ++r) old_file += Rec('o');
  std::string new_file;
  for (int r = 0; r < 20; ++r) new_file += Rec('n');
  const std::string now = dir.Read("ARSALREP.RND");
  EXPECT_TRUE(now == old_file || now == new_file) << now.size() << " bytes";
}

TEST(SharedFile, InterruptedReplaceLeavesTheOldOrTheNewFileWhole) {
  for (const KillAt at : {KillAt::kNever, KillAt::kHalfWritten, KillAt::kFlushed, KillAt::kOldHeld,
                          KillAt::kRenamed, KillAt::kDirFlushed}) {
    SCOPED_TRACE(static_cast<int>(at));
    testing_support::TempDir dir;
    std::string old_file;
    for (int r = 0; r < 5; ++r) old_file += Rec('o');
    dir.Write("ARSALREP.RND", old_file);
    Station rebuilder(
        [&](Station&) { return Rebuild(dir.File("ARSALREP.NEW"), dir.File("ARSALREP.RND"), at); });
    const int status = rebuilder.Wait();
    EXPECT_EQ(status, at == KillAt::kNever ? 0 : 128 + SIGKILL);
    ExpectOldOrNewWhole(dir);
    const bool renamed =
        at == KillAt::kNever || at == KillAt::kRenamed || at == KillAt::kDirFlushed;
    EXPECT_EQ(dir.Read("ARSALREP.RND") == old_file, !renamed);
    // A reader opening the name after the kill gets a whole file and no lock left behind.
    SharedFile reader = OpenOrDie(dir.File("ARSALREP.RND"));
    EXPECT_TRUE(reader.Lock());
  }
  // And killed at arbitrary moments.
  for (int round = 0; round < 20; ++round) {
    testing_support::TempDir dir;
    std::string old_file;
    for (int r = 0; r < 5; ++r) old_file += Rec('o');
    dir.Write("ARSALREP.RND", old_file);
    Station rebuilder([&](Station& self) {
      self.Say('s');
      return Rebuild(dir.File("ARSALREP.NEW"), dir.File("ARSALREP.RND"), KillAt::kNever);
    });
    ASSERT_EQ(rebuilder.Await(), 's');
    usleep(static_cast<useconds_t>(round * 50));
    rebuilder.Kill();
    rebuilder.Wait();
    ExpectOldOrNewWhole(dir);
  }
}

TEST(SharedFile, FullDiskIsErrorSixtyOneWithTheFileUnchanged) {
  testing_support::TempDir dir;
  std::string nine;
  for (int r = 0; r < 9; ++r) nine += Rec('a');
  dir.Write("ARPROF.RND", nine);
  const std::string path = dir.File("ARPROF.RND");
  // A file-size limit stands in for a full disk: EFBIG once the limit is reached.
  Station writer([&](Station& self) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{10 * kLen + kLen / 2, 10 * kLen + kLen / 2};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 100;
    Result<SharedFile> file = SharedFile::Open(path, kLen);
    if (!file) return 101;
    if (!file->Write(10, Rec('b'))) return 102;
    Status overflow = file->Write(11, Rec('c'));  // half of it fits
    self.Say(overflow ? 'k' : static_cast<char>(overflow.error().Number()));
    Status beyond = file->Write(12, Rec('d'));  // none of it fits
    self.Say(beyond ? 'k' : static_cast<char>(beyond.error().Number()));
    return 0;
  });
  EXPECT_EQ(writer.Await(), 61);
  EXPECT_EQ(writer.Await(), 61);
  EXPECT_EQ(writer.Wait(), 0);
  EXPECT_EQ(dir.Read("ARPROF.RND"), nine + Rec('b'));
}

// Kept records that the full disk refuses: the call that writes them out gets 61, the file keeps
// its length, and a later write-out (the retry) still has them.
TEST(SharedFile, FullDiskRefusesKeptWritesWhenTheyGoOut) {
  testing_support::TempDir dir;
  const std::string path = dir.File("W3.NEW");
  Station writer([&](Station& self) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{3 * kLen, 3 * kLen};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 100;
    Result<SharedFile> file = SharedFile::CreateExclusive(path, kLen);
    if (!file || !file->Lock()) return 101;
    for (int r = 1; r <= 4; ++r) {
      if (!file->Write(r, Rec('a'))) return 102;  // kept: nothing refused yet
    }
    Status out = file->Unlock();
    self.Say(out ? 'k' : static_cast<char>(out.error().Number()));
    self.Say(file->has_writes_behind() ? 'y' : 'n');
    return 0;
  });
  EXPECT_EQ(writer.Await(), 61);
  EXPECT_EQ(writer.Await(), 'y');
  EXPECT_EQ(writer.Wait(), 0);
  EXPECT_EQ(dir.Read("W3.NEW"), "");
}

}  // namespace
}  // namespace platform
