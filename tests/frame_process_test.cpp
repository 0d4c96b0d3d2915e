// The frame across real processes: a lock held by another process, the fatal end's exit status
// and report, and a real hand-over chain SMPGO -> PRBA -> PRBB.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "lib/common.h"
#include "lib/data_file.h"
#include "lib/spframe.h"
#include "lib/suite_settings.h"
#include "platform/host_path.h"
#include "platform/program_start.h"
#include "platform/shared_file.h"
#include "platform/user_account.h"
#include "tests/support/data_dir_fixture.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using Seconds = std::chrono::duration<double>;

// A second station: a child process that takes the whole-file lock, says so through a pipe, and
// keeps it for hold_seconds (or until it is killed).
class LockHolder {
 public:
  // Returns only once the child holds the lock: the read blocks until the child's byte arrives,
  // and that is written after Lock() succeeded. A test can therefore start its own wait knowing
  // the file is taken.
  LockHolder(const std::string& path, double hold_seconds) {
    int ready[2];
    EXPECT_EQ(pipe(ready), 0);
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      auto file = platform::SharedFile::Open(path, 8);
      // _exit, not exit: the forked copy must not run the test program's exit handlers or flush
      // its buffered output a second time.
      if (!file.ok() || !file->Lock().ok()) _exit(2);
      (void)!write(ready[1], "L", 1);
      // 0.5 becomes 500000 microseconds. No destructor runs at _exit; the lock goes when the
      // system closes the ended process's descriptors.
      usleep(static_cast<useconds_t>(hold_seconds * 1e6));
      _exit(0);
    }
    // With the parent's write end closed, a child that ends without the lock gives end of file, so
    // the read returns 0 and the expectation fails instead of hanging.
    close(ready[1]);
    char byte = 0;
    EXPECT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
  }
  // The waitpid reaps the child, so the process and its lock are gone when this returns, whether
  // it was killed here or had already ended by itself.
  ~LockHolder() {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }

 private:
  pid_t pid_ = -1;
};

class FrameProcessTest : public testing_support::ScreenDataDirTest {
 protected:
  void SetUp() override {
    ScreenDataDirTest::SetUp();
    platform::InstallErrorPolicy(&handler_);
  }
  lib::ErrorHandler handler_{"TRNP"};
};

TEST_F(FrameProcessTest, ALockFreedByTheOtherProcessDuringTheWaitIsTakenSilently) {
  lib::Common().LockWaitSeconds = 10;
  lib::DataFile file;
  file.Open("ARSHARE", 8);
  // Taken before the holder starts, so the measured time covers its fork and the whole 0.5
  // seconds; the lower bound of 0.3 leaves slack.
  const auto start = std::chrono::steady_clock::now();
  {
    LockHolder other(dir_.File("ARSHARE.RND"), 0.5);
    lib::WholeFileLock(file);
  }
  const double waited = Seconds(std::chrono::steady_clock::now() - start).count();
  EXPECT_TRUE(file.IsLocked());
  EXPECT_GE(waited, 0.3);
  // Well under the 10 seconds allowed, which shows that the lock was taken when it came free and
  // not at the end of the wait.
  EXPECT_LT(waited, 5.0);
  EXPECT_EQ(Bells(), 0);
  EXPECT_EQ(Row(25), "");
}

TEST_F(FrameProcessTest, ALockKeptByTheOtherProcessLeadsToTheQuestionAndNRestarts) {
  lib::Common().LockWaitSeconds = 1;
  lib::DataFile file;
  file.Open("ARSHARE", 8);
  // 60 seconds outlasts both waits of 1 second; the destructor ends the child early, so the test
  // does not last that long.
  LockHolder other(dir_.File("ARSHARE.RND"), 60);
  Keys({"Y", "N"});
  const auto start = std::chrono::steady_clock::now();
  EXPECT_THROW(lib::WholeFileLock(file), platform::SuiteRestartRequested);
  const double waited = Seconds(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(waited, 2.0);  // two full silent waits, one before each question
  EXPECT_EQ(Bells(), 2);
  EXPECT_TRUE(KeysUsedUp());
  EXPECT_FALSE(file.IsLocked());
}

using FrameFatalDeathTest = FrameProcessTest;

// A program whose data file is missing: the fatal end.
int RunFailingProgram() {
  const lib::CommonBlock block = testing_support::StandardBlock();
  lib::FrameSides sides;
  sides.starter = std::make_unique<platform::RecordingProgramStarter>();
  sides.terminal = false;
  sides.read_settings = false;
  // Stands in for the program before this one. It captures block by reference, which holds because
  // block lives until RunProgram has returned.
  sides.receive = [&]() -> platform::Result<platform::CarriedState> {
    return platform::CarriedState{lib::EncodeCommonBlock(block, lib::BlockForm::kStandard), ""};
  };
  lib::ProgramSpec program_spec;
  program_spec.code = "TRNP";
  return lib::RunProgram(
      program_spec,
      [] {
        lib::DataFile file;
        file.Open("NOTHERE", 8, platform::OpenMode::kMustExist);
        file.Lock();
        file.Write(2, lib::RecordView(8));
      },
      std::move(sides));
}

TEST_F(FrameFatalDeathTest, AFatalErrorEndsTheProcessNonZeroWithTheReport) {
  // The statement runs in a child process, so std::exit does not end the test run; the pattern is
  // matched against what that child wrote to stderr.
  EXPECT_EXIT(std::exit(RunFailingProgram()), testing::ExitedWithCode(lib::kExitFatal),
              "TRNP: Error code +[0-9]+ occured at line +[0-9]+\\.");
}

std::string ProgramsDirectory() {
  auto dir = platform::ProgramDirectory();
  // An empty result makes the launcher "/SMPGO", which the access check in the test then reports.
  return dir.ok() ? *dir + "/../bin" : "";
}

TEST(FrameExec, HandOverCarriesBlockAndScreenAndNoDescriptorSurvives) {
  testing_support::TempDir dir;
  dir.Write("site.conf", "drive.K = " + dir.path().string() + "\n");
  const auto me = platform::RealLoginName();
  ASSERT_TRUE(me.has_value());
  dir.Write("users.conf", *me + " = 9\n");
  // Set outright so that the umask does not decide: a group-writable mode such as 0664 could get
  // the file refused.
  std::filesystem::permissions(dir.File("users.conf"), std::filesystem::perms(0644));
  std::filesystem::permissions(dir.File("site.conf"), std::filesystem::perms(0644));
  const std::string launcher = ProgramsDirectory() + "/SMPGO";
  ASSERT_EQ(access(launcher.c_str(), X_OK), 0) << launcher;
  const pid_t child = fork();
  if (child == 0) {
    // 126 and 127 tell a failed chdir from a failed exec when the exit status is checked below.
    if (chdir(dir.path().c_str()) != 0) _exit(126);
    setenv(lib::kSettingsVariable, dir.File("site.conf").c_str(), 1);
    execl(launcher.c_str(), "SMPGO", "PRBA", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(dir.Read("descriptors.txt"), "0 1 2");
  EXPECT_EQ(dir.Read("return_key.txt"), "PRBA");
  EXPECT_EQ(dir.Read("row5.txt").substr(0, 12), "left by PRBA");
  EXPECT_NE(dir.Read("row24.txt").find("Loading PRBB. Please wait ..."), std::string::npos);
  // PRBA's data file was made through the drive map that the settings gave the new process.
  EXPECT_TRUE(std::filesystem::exists(dir.File("PROBE.RND")));
}

}  // namespace
