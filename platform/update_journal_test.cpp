/*
 * Runs updates on two small files in a temporary directory and checks by their bytes that an
 * update ends whole or not at all. A crash is played by a forked child that gets SIGKILL, at a
 * fixed point or at the k-th file step counted by a hook; the parent then acts as the next station
 * and compares the files. A live second station is just another open in the test's own process, so
 * those tests need locks that conflict between two opens of one process. The rebuild fixture
 * extends the in-place one and shares its files.
 */
#include "platform/update_journal.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "platform/recovery.h"
#include "platform/terminal.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

// Record length in bytes. Records count from 1, so record 2 is bytes 4 to 7, and A.RND with its
// three records is 12 bytes long.
constexpr int kLen = 4;

std::string Rec(char c) { return std::string(kLen, c); }

// Locks before handing the file on, because Attach refuses an unlocked one. The move out of here
// comes before any Attach, after which the object must stay where it is.
SharedFile OpenLocked(const std::string& path) {
  Result<SharedFile> file = SharedFile::Open(path, kLen);
  EXPECT_TRUE(file.ok());
  EXPECT_TRUE(file->Lock().ok());
  return std::move(file).value();
}

int JournalCount(const testing_support::TempDir& dir) {
  int n = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    if (e.path().extension() == ".JNL") ++n;
  }
  return n;
}

// Runs body in a child process, which ends it with Die(): a station killed mid-update.
[[noreturn]] void Die() {
  // SIGKILL cannot be caught, so no destructor runs and the journal gets no chance to roll back;
  // the kernel drops the locks with the process.
  raise(SIGKILL);
  _exit(3);
}
void RunAndKill(const std::function<void()>& body) {
  const pid_t pid = fork();
  if (pid == 0) {
    body();
    // A failed ASSERT in body returns from body only and lands here. The parent then sees a normal
    // exit instead of a signal and fails the test.
    _exit(3);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
}

int g_kill_at = 0;
int g_steps = 0;
// Counts before comparing, so the first step is 1 and a g_kill_at of 0 never fires. With 3, two
// steps pass and the third call kills. The counter rises only in the child's copy, so the next
// child starts from 0 again.
void KillAtStep(FileStep, const std::string&) {
  if (++g_steps == g_kill_at) raise(SIGKILL);
}

class UpdateJournalTest : public ::testing::Test {
 protected:
  // The crash loops call this again to put both files back before a round. B is 6 bytes, so
  // undoing an update must restore a length that is no multiple of kLen.
  void SetUp() override {
    dir_.Write("A.RND", Rec('a') + Rec('b') + Rec('c'));
    dir_.Write("B.RND", Rec('x') + "yy");  // a short last record
  }
  std::string A() const { return dir_.File("A.RND"); }
  std::string B() const { return dir_.File("B.RND"); }
  std::string Dir() const { return dir_.path().string(); }

  // The update of the tests: overwrites A's record 2, appends to A, cuts B to nothing, appends
  // to B.
  void Update(UpdateJournal& journal, SharedFile& a, SharedFile& b) {
    // A grows from 12 to 16 bytes; B goes from 6 to 0 to 4. Record 4 lies beyond A's length at
    // Attach, so undoing it is a cut, while A's record 2 and B's old bytes have to come back from
    // the journal.
    ASSERT_TRUE(journal.Attach(a).ok());
    ASSERT_TRUE(journal.Attach(b).ok());
    ASSERT_TRUE(a.Write(2, Rec('B')).ok());
    ASSERT_TRUE(a.Write(4, Rec('D')).ok());
    ASSERT_TRUE(b.Truncate(0).ok());
    ASSERT_TRUE(b.Write(1, Rec('X')).ok());
  }
  // A station killed in its update once it has changed A's record 2, holding B's lock too when
  // asked.
  void KillMidUpdateOfA(bool holding_b = false) {
    RunAndKill([&] {
      SharedFile a = OpenLocked(A());
      std::optional<SharedFile> b;
      if (holding_b) b = OpenLocked(B());
      Result<UpdateJournal> journal = UpdateJournal::Begin(Dir());
      ASSERT_TRUE(journal->Attach(a).ok());
      ASSERT_TRUE(a.Write(2, Rec('B')).ok());
      Die();
    });
  }
  void ExpectOld() {
    EXPECT_EQ(dir_.Read("A.RND"), Rec('a') + Rec('b') + Rec('c'));
    EXPECT_EQ(dir_.Read("B.RND"), Rec('x') + "yy");
  }
  void ExpectNew() {
    EXPECT_EQ(dir_.Read("A.RND"), Rec('a') + Rec('B') + Rec('c') + Rec('D'));
    EXPECT_EQ(dir_.Read("B.RND"), Rec('X'));
  }

  testing_support::TempDir dir_;
};

TEST_F(UpdateJournalTest, CommitKeepsTheWholeUpdateAndRemovesTheJournal) {
  SharedFile a = OpenLocked(A());
  SharedFile b = OpenLocked(B());
  Result<UpdateJournal> journal = UpdateJournal::Begin(Dir());
  ASSERT_TRUE(journal.ok());
  EXPECT_EQ(JournalCount(dir_), 1);
  Update(*journal, a, b);
  ASSERT_TRUE(journal->Commit().ok());
  EXPECT_EQ(JournalCount(dir_), 0);
  ExpectNew();
}

TEST_F(UpdateJournalTest, AnEndSignalDuringTheUpdateEndsTheProgramAtItsCommit) {
  SharedFile a = OpenLocked(A());
  SharedFile b = OpenLocked(B());
  Result<UpdateJournal> journal = UpdateJournal::Begin(Dir());
  ASSERT_TRUE(journal.ok());
  Update(*journal, a, b);
  NoteEndSignal(SIGTERM);  // arrives half way: the update goes on to its end
  EXPECT_THROW((void)journal->Commit(), ProgramEnded);
  // Clears the noted signal, which would otherwise outlast this test within the process.
  NoteEndSignal(0);
  EXPECT_EQ(JournalCount(dir_), 0);
  ExpectNew();
}

TEST_F(UpdateJournalTest, RollbackAndDestructorRestoreEveryFile) {
  // The second round starts from the files the first one restored, with no SetUp between them. The
  // journal lives in the inner block so that its destructor runs while a and b are still open and
  // locked.
  for (const bool explicit_rollback : {true, false}) {
    SCOPED_TRACE(explicit_rollback);
    SharedFile a = OpenLocked(A());
    SharedFile b = OpenLocked(B());
    {
      Result<UpdateJournal> journal = UpdateJournal::Begin(Dir());
      ASSERT_TRUE(journal.ok());
      Update(*journal, a, b);
      ASSERT_TRUE(journal->Keep(a, 3).ok());  // declared, never written
      if (explicit_rollback) {
        ASSERT_TRUE(journal->Rollback().ok());
      }
    }
    EXPECT_EQ(JournalCount(dir_), 0);
    ExpectOld();
  }
}

TEST_F(UpdateJournalTest, AttachRefusesAFileWithoutItsLock) {
  Result<SharedFile> a = SharedFile::Open(A(), kLen);
  Result<UpdateJournal> journal = UpdateJournal::Begin(Dir());
  ASSERT_TRUE(journal.ok());
  EXPECT_FALSE(journal->Attach(*a).ok());
}

// A station killed after every single step of the update: the next station to open a file sees
// the files all old or all new, and the journal is gone.
TEST_F(UpdateJournalTest, KillAfterAnyStepLeavesAllOldOrAllNew) {
  for (const bool flushes : {true, false}) {
    int k = 1;
    // Each round lets the child live one step longer, until a child has fewer than k steps and
    // exits by itself.
    for (;; ++k) {
      SCOPED_TRACE(testing::Message() << "flushes " << flushes << " step " << k);
      SetUp();
      bool finished = false;
      const pid_t pid = fork();
      if (pid == 0) {
        SetUpdateFlushes(flushes);
        g_kill_at = k;
        SetFileStepHook(KillAtStep);
        SharedFile a = OpenLocked(A());
        SharedFile b = OpenLocked(B());
        Result<UpdateJournal> journal = UpdateJournal::Begin(Dir());
        Update(*journal, a, b);
        (void)journal->Commit();
        // Leaves without running destructors or the rest of the test in the child. The exit code
        // is 0 whatever Commit returned; the parent judges by the files.
        _exit(0);
      }
      int status = 0;
      waitpid(pid, &status, 0);
      finished = WIFEXITED(status);
      // The next station: opening a file puts the dead update right.
      Result<SharedFile> reader = SharedFile::Open(A(), kLen);
      ASSERT_TRUE(reader.ok());
      EXPECT_EQ(JournalCount(dir_), 0);
      if (finished) {
        ExpectNew();
        break;
      }
      // B picks the side and both files must then match it. A half state, such as B cut to
      // nothing, counts as old here and fails in ExpectOld.
      if (dir_.Read("B.RND") == Rec('X')) {
        ExpectNew();
      } else {
        ExpectOld();
      }
    }
    // A finish at round k means k - 1 steps, so this demands at least six. Without it, a hook that
    // is never reached would finish at k = 1 and pass.
    EXPECT_GT(k, 6);
  }
}

// A station that had the file open before the update died reads the restored records, not the
// half update: its read without the lock looks for dead updates first.
TEST_F(UpdateJournalTest, OpenReaderNeverSeesADeadUpdatesHalf) {
  // Opened before the crash on purpose: an open made afterwards would do the recovery itself, and
  // the read would prove nothing.
  Result<SharedFile> reader = SharedFile::Open(A(), kLen);
  ASSERT_TRUE(reader.ok());
  KillMidUpdateOfA(true);
  EXPECT_EQ(JournalCount(dir_), 1);
  Result<std::string> second = reader->Read(2);
  ASSERT_TRUE(second.ok());
  EXPECT_EQ(*second, Rec('b'));
  EXPECT_EQ(JournalCount(dir_), 0);
}

TEST_F(UpdateJournalTest, LiveUpdateIsNotTouchedByOtherStations) {
  SharedFile a = OpenLocked(A());
  Result<UpdateJournal> journal = UpdateJournal::Begin(Dir());
  ASSERT_TRUE(journal->Attach(a).ok());
  ASSERT_TRUE(a.Write(2, Rec('B')).ok());
  // Another station (another open) reads B and looks at the directory.
  Result<SharedFile> other = SharedFile::Open(B(), kLen);
  ASSERT_TRUE(other.ok());
  EXPECT_TRUE(other->Read(1).ok());
  Result<bool> dead = DeadUpdatePending(Dir());
  ASSERT_TRUE(dead.ok());
  EXPECT_FALSE(*dead);
  // Succeeds with nothing to do: a journal whose owner still lives is passed over, not reported as
  // an error, and stays in place.
  EXPECT_TRUE(RecoverDeadUpdates(Dir()).ok());
  EXPECT_EQ(JournalCount(dir_), 1);
  ASSERT_TRUE(journal->Commit().ok());
  EXPECT_EQ(dir_.Read("A.RND"), Rec('a') + Rec('B') + Rec('c'));
}

TEST_F(UpdateJournalTest, LockingAnyFileOfTheDirectoryPutsADeadUpdateRight) {
  KillMidUpdateOfA();
  {
    // The dead update wrote only A, yet locking B undoes it: the directory is what gets looked at,
    // not the file being locked.
    SharedFile held = OpenLocked(B());  // lock without looking: the lock itself looks
    EXPECT_EQ(JournalCount(dir_), 0);
  }
  ExpectOld();
}

TEST_F(UpdateJournalTest, DeadUpdatesWorkFilesAreRemoved) {
  RunAndKill([&] {
    Result<UpdateJournal> journal = UpdateJournal::Begin(Dir());
    ASSERT_TRUE(journal->AddWorkFile(dir_.File("A.NEW")).ok());
    Result<SharedFile> work = SharedFile::CreateExclusive(dir_.File("A.NEW"), kLen);
    ASSERT_TRUE(work.ok());
    ASSERT_TRUE(work->Write(1, Rec('n')).ok());
    Die();
  });
  // Shows that the kill left the work file behind, so its absence below is the recovery's doing.
  // No data file is attached here; the journal holds just the name.
  EXPECT_TRUE(std::filesystem::exists(dir_.File("A.NEW")));
  ASSERT_TRUE(RecoverDeadUpdates(Dir()).ok());
  EXPECT_FALSE(std::filesystem::exists(dir_.File("A.NEW")));
  EXPECT_EQ(JournalCount(dir_), 0);
}

TEST_F(UpdateJournalTest, TornJournalEndIsIgnored) {
  KillMidUpdateOfA();
  for (const auto& e : std::filesystem::directory_iterator(dir_.path())) {
    if (e.path().extension() == ".JNL") {
      // The entries before these bytes are whole and must still be undone, so A's record 2 returns
      // to b. The hex escape ends at the g; a word starting with a to f would be drawn into it.
      // The temporary stream closes, and so flushes, at the end of the statement.
      std::ofstream(e.path(), std::ios::binary | std::ios::app) << "R\x40garbage";
    }
  }
  ASSERT_TRUE(RecoverDeadUpdates(Dir()).ok());
  ExpectOld();
}

// A rebuild: A.NEW replaces A.RND and B.NEW replaces B.RND.
class ReplaceTest : public UpdateJournalTest {
 protected:
  // Each work file is closed at the end of its loop pass, since ReplaceFiles wants them whole and
  // closed. Only A's entry can name an open of the caller's own; any open of B counts as another
  // station. plan_ keeps the pointer, so held_a must outlive its use.
  void Rebuild(UpdateJournal& journal, SharedFile* held_a) {
    for (const char* name : {"A.NEW", "B.NEW"}) {
      ASSERT_TRUE(journal.AddWorkFile(dir_.File(name)).ok());
      Result<SharedFile> work = SharedFile::CreateExclusive(dir_.File(name), kLen);
      ASSERT_TRUE(work.ok());
      ASSERT_TRUE(work->Write(1, Rec(name[0] == 'A' ? 'N' : 'M')).ok());
    }
    plan_ = {{dir_.File("A.NEW"), A(), held_a}, {dir_.File("B.NEW"), B(), nullptr}};
  }
  void ExpectRebuilt() {
    EXPECT_EQ(dir_.Read("A.RND"), Rec('N'));
    EXPECT_EQ(dir_.Read("B.RND"), Rec('M'));
    EXPECT_FALSE(std::filesystem::exists(dir_.File("A.NEW")));
    EXPECT_FALSE(std::filesystem::exists(dir_.File("B.NEW")));
  }
  std::vector<JournalReplacement> plan_;
};

TEST_F(ReplaceTest, RefusedWhileAnotherStationHasAnOldFileOpenAndChangesNothing) {
  SharedFile a = OpenLocked(A());  // the rebuilder's own lock for the whole run
  Result<UpdateJournal> journal = UpdateJournal::Begin(Dir());
  ASSERT_TRUE(journal->Attach(a).ok());
  ASSERT_TRUE(a.Write(1, Rec('Z')).ok());  // an in-place change that belongs to the rebuild
  Rebuild(*journal, &a);
  {
    Result<SharedFile> other = SharedFile::Open(B(), kLen);  // another station in B
    Status refused = journal->ReplaceFiles(plan_);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().code, DosCode::kPermissionDenied);
    EXPECT_EQ(dir_.Read("B.RND"), Rec('x') + "yy");
    // Still held: nobody else may lock A during the wait.
    Result<SharedFile> intruder = SharedFile::Open(A(), kLen);
    EXPECT_FALSE(intruder->Lock().ok());
  }
  // The other open of B ended with the block, so the same plan now goes through without
  // rebuilding. A ends as N, not Z: the renamed file replaces the in-place change too.
  ASSERT_TRUE(journal->ReplaceFiles(plan_).ok());
  ASSERT_TRUE(journal->Commit().ok());
  ExpectRebuilt();
  EXPECT_EQ(JournalCount(dir_), 0);
}

TEST_F(ReplaceTest, RollbackAfterARefusalRestoresAndRemovesTheWorkFiles) {
  SharedFile a = OpenLocked(A());
  Result<UpdateJournal> journal = UpdateJournal::Begin(Dir());
  ASSERT_TRUE(journal->Attach(a).ok());
  ASSERT_TRUE(a.Write(1, Rec('Z')).ok());
  Rebuild(*journal, &a);
  // Stays open through the rollback, which must work although B is still in use elsewhere.
  Result<SharedFile> other = SharedFile::Open(B(), kLen);
  ASSERT_FALSE(journal->ReplaceFiles(plan_).ok());
  ASSERT_TRUE(journal->Rollback().ok());
  ExpectOld();
  EXPECT_FALSE(std::filesystem::exists(dir_.File("A.NEW")));
  EXPECT_FALSE(std::filesystem::exists(dir_.File("B.NEW")));
}

TEST_F(ReplaceTest, KillAtAnyStepEndsWithAllOldOrAllNewFiles) {
  for (int k = 1;; ++k) {
    SCOPED_TRACE(k);
    SetUp();
    // CreateExclusive needs both names free in every round; removing a file that is not there is
    // no error.
    std::filesystem::remove(dir_.File("A.NEW"));
    std::filesystem::remove(dir_.File("B.NEW"));
    const pid_t pid = fork();
    if (pid == 0) {
      g_kill_at = k;
      SetFileStepHook(KillAtStep);
      SharedFile a = OpenLocked(A());
      Result<UpdateJournal> journal = UpdateJournal::Begin(Dir());
      Rebuild(*journal, &a);
      // Exit code 2 keeps a refusal apart from a finished run; the parent fails on any exit code
      // but 0.
      if (!journal->ReplaceFiles(plan_).ok()) _exit(2);
      (void)journal->Commit();
      _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) || WIFSIGNALED(status));
    ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) != 0);
    Result<SharedFile> reader = SharedFile::Open(B(), kLen);
    ASSERT_TRUE(reader.ok());
    EXPECT_EQ(JournalCount(dir_), 0);
    // As above, one file picks the side. A rename of A without B's would show N here and fail on B
    // in ExpectRebuilt.
    if (dir_.Read("A.RND") == Rec('N')) {
      ExpectRebuilt();
    } else {
      ExpectOld();
      EXPECT_FALSE(std::filesystem::exists(dir_.File("A.NEW")));
      EXPECT_FALSE(std::filesystem::exists(dir_.File("B.NEW")));
    }
    if (WIFEXITED(status)) {
      EXPECT_GT(k, 5);
      break;
    }
  }
}

}  // namespace
}  // namespace platform
