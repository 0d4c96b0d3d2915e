/*
 * Runs real batch files and shells in a temporary working directory and checks exit statuses,
 * error codes and the files the scripts leave behind. The fixture moves the whole process into
 * that directory, because batch files are looked up by plain name, and restores the directory and
 * SHELL afterwards. A recording loan shows whether the terminal was lent: a refused batch file
 * must leave the record empty, while a shell that fails to start must still give "suspend" and
 * then "resume".
 */
#include "platform/command_shell.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace platform {
namespace {

// The working directory and the environment belong to the process, so tests of this fixture cannot
// run side by side in threads of one process.
class CommandShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_dir_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
    if (const char* shell = std::getenv("SHELL")) saved_shell_ = shell;
  }
  // Runs before dir_ is destroyed, so the process has already left the temporary directory by
  // then.
  void TearDown() override {
    std::filesystem::current_path(saved_dir_);
    if (saved_shell_) {
      setenv("SHELL", saved_shell_->c_str(), 1);
    } else {
      // SHELL was unset at the start, which differs from being set to an empty string.
      unsetenv("SHELL");
    }
  }
  // A loan that notes each move, so a test sees the terminal handed out and taken back.
  TerminalLoan Loan() {
    return {[this] { moves_.push_back("suspend"); }, [this] { moves_.push_back("resume"); }};
  }
  void Executable(const std::string& name, const std::string& text) {
    dir_.Write(name, text);
    // Sets the mode explicitly, so the execute bits do not depend on the umask.
    chmod(dir_.File(name).c_str(), 0755);
  }

  testing_support::TempDir dir_;
  std::filesystem::path saved_dir_;
  std::optional<std::string> saved_shell_;
  std::vector<std::string> moves_;
};

TEST_F(CommandShellTest, BatchFileRunsInTheWorkingDirectoryAndGivesItsExitStatus) {
  // pwd -P prints the path with links resolved, hence the canonical path in the comparison below;
  // the temporary directory may itself lie behind a link.
  dir_.Write("LOCAL1.BAT", "pwd -P > where.txt\nexit 7\n");
  Result<int> status = RunBatchFile("LOCAL1.BAT", Loan());
  ASSERT_TRUE(status.ok()) << status.error().detail;
  EXPECT_EQ(*status, 7);
  EXPECT_EQ(dir_.Read("where.txt"), std::filesystem::canonical(dir_.path()).string() + "\n");
  EXPECT_EQ(moves_, (std::vector<std::string>{"suspend", "resume"}));

  // The shell kills itself, so it ends by signal 9 and has no exit status of its own; RunBatchFile
  // reports 128 + 9 = 137.
  dir_.Write("KOSSHELL.BAT", "kill -9 $$\n");
  // Without a loan both callbacks are empty and must be skipped.
  status = RunBatchFile("KOSSHELL.BAT");
  ASSERT_TRUE(status.ok());
  EXPECT_EQ(*status, 128 + 9);
}

TEST_F(CommandShellTest, BatchFileThatIsNotThereOrNotAPlainNameIsRefused) {
  std::filesystem::create_directory(dir_.path() / "sub");
  // The file exists, so sub/X.BAT is refused for the path in its name and not because it is
  // missing.
  dir_.Write("sub/X.BAT", "exit 0\n");
  const struct {
    const char* name;
    DosCode code;
  } cases[] = {
      {"MISSING.BAT", DosCode::kFileNotFound},
      {"sub", DosCode::kBadFileName},  // a directory is no batch file
      {"sub/X.BAT", DosCode::kBadFileName},
      {"../X.BAT", DosCode::kBadFileName},
      {"", DosCode::kBadFileName},
  };
  for (const auto& c : cases) {
    Result<int> status = RunBatchFile(c.name, Loan());
    ASSERT_FALSE(status.ok()) << c.name;
    EXPECT_EQ(status.error().code, c.code) << c.name;
  }
  EXPECT_TRUE(moves_.empty());  // the terminal was never handed out
}

TEST_F(CommandShellTest, BatchFileIsSetUpWhenItExistsAndIsNotEmpty) {
  dir_.Write("LOCAL2.BAT", "");
  dir_.Write("NETWORK1.BAT", "lp -d office\n");
  EXPECT_EQ(CheckBatchFile("NETWORK2.BAT"), BatchFileState::kMissing);
  EXPECT_EQ(CheckBatchFile("LOCAL2.BAT"), BatchFileState::kEmpty);
  EXPECT_EQ(CheckBatchFile("NETWORK1.BAT"), BatchFileState::kSetUp);
  // The file would not be looked for at all: a name with a path counts as missing here, whereas
  // RunBatchFile reports it as a bad name.
  EXPECT_EQ(CheckBatchFile("../NETWORK1.BAT"), BatchFileState::kMissing);

  // All three calls succeed, but only the empty file is deleted; one with content and one that is
  // missing are both left as they are without an error.
  ASSERT_TRUE(RemoveEmptyBatchFile("LOCAL2.BAT").ok());
  ASSERT_TRUE(RemoveEmptyBatchFile("NETWORK1.BAT").ok());
  ASSERT_TRUE(RemoveEmptyBatchFile("NETWORK2.BAT").ok());
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "LOCAL2.BAT"));
  EXPECT_TRUE(std::filesystem::exists(dir_.path() / "NETWORK1.BAT"));
}

// A batch file runs as the user who presses the key: one another user could have planted or
// changed is named with the reason and never run.
TEST_F(CommandShellTest, ABatchFileOthersCouldHavePlantedIsNotRun) {
  const std::string ran = "touch ran.txt\n";
  // The target of the symbolic link below. It is an ordinary script, so the link alone is the
  // reason for the refusal.
  dir_.Write("mine.sh", ran);
  struct Case {
    const char* name;
    // Turns an acceptable batch file into the one under test; it gets the full path.
    std::function<void(const std::string&)> make;
    const char* why;
  };
  const std::vector<Case> cases = {
      {"KOSSHELL.BAT", [](const std::string& p) { chmod(p.c_str(), 0666); },
       "KOSSHELL.BAT not used: it is writable by others."},
      {"LOCAL1.BAT", [](const std::string& p) { chmod(p.c_str(), 0664); },
       "LOCAL1.BAT not used: it is writable by others."},
      {"LOCAL2.BAT",
       [&](const std::string& p) {
         std::filesystem::remove(p);
         std::filesystem::create_symlink(dir_.File("mine.sh"), p);
       },
       "LOCAL2.BAT not used: it is not a plain file."},
      {"NETWORK1.BAT",
       [](const std::string& p) {
         std::filesystem::remove(p);
         // Opening a FIFO for reading normally waits for a writer. The non-blocking open returns
         // at once, so the case ends in a refusal and not in a hang.
         mkfifo(p.c_str(), 0600);
       },
       "NETWORK1.BAT not used: it is not a plain file."},
  };
  for (const Case& c : cases) {
    dir_.Write(c.name, ran);
    // Each case starts from a mode that is accepted, whatever the umask, so only the change made
    // next can cause the refusal.
    chmod(dir_.File(c.name).c_str(), 0644);
    c.make(dir_.File(c.name));
    std::string why;
    EXPECT_EQ(CheckBatchFile(c.name, &why), BatchFileState::kUntrusted) << c.name;
    EXPECT_EQ(why, c.why);
    Result<int> status = RunBatchFile(c.name, Loan());
    ASSERT_FALSE(status.ok()) << c.name;
    EXPECT_EQ(status.error().detail, c.why);
  }
  // Giving a file to another user needs root, so this case is left out for ordinary users.
  if (getuid() == 0) {
    dir_.Write("NETWORK2.BAT", ran);
    chmod(dir_.File("NETWORK2.BAT").c_str(), 0644);
    ASSERT_EQ(chown(dir_.File("NETWORK2.BAT").c_str(), 12345, 12345), 0);
    std::string why;
    EXPECT_EQ(CheckBatchFile("NETWORK2.BAT", &why), BatchFileState::kUntrusted);
    EXPECT_EQ(why, "NETWORK2.BAT not used: it is another user's.");
    EXPECT_FALSE(RunBatchFile("NETWORK2.BAT").ok());
  }
  // Every script here would have created this file, so its absence shows that none was run.
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "ran.txt"));
  EXPECT_TRUE(moves_.empty());
}

TEST_F(CommandShellTest, InteractiveShellIsAnAbsoluteExecutableShellElsePosixShell) {
  Executable("myshell", "#!/bin/sh\nexit 0\n");
  dir_.Write("notexecutable", "#!/bin/sh\n");
  const struct {
    std::optional<std::string> shell;
    std::string expected;
  } cases[] = {
      {dir_.File("myshell"), dir_.File("myshell")},
      {std::nullopt, "/bin/sh"},
      {"myshell", "/bin/sh"},  // relative: would be looked up, so not taken
      {dir_.File("notexecutable"), "/bin/sh"},
      {dir_.path().string(), "/bin/sh"},
      {"/no/such/shell", "/bin/sh"},
  };
  for (const auto& c : cases) {
    if (c.shell) {
      setenv("SHELL", c.shell->c_str(), 1);
    } else {
      unsetenv("SHELL");
    }
    EXPECT_EQ(InteractiveShellPath(), c.expected) << c.shell.value_or("(unset)");
  }
}

TEST_F(CommandShellTest, InteractiveShellRunsWithTheTerminalLentAndTakenBack) {
  // The script writes a file as well as its status, which shows that the program named in SHELL
  // ran and not /bin/sh.
  Executable("myshell", "#!/bin/sh\necho ran > shell.txt\nexit 5\n");
  setenv("SHELL", dir_.File("myshell").c_str(), 1);
  Result<int> status = RunInteractiveShell(Loan());
  ASSERT_TRUE(status.ok()) << status.error().detail;
  EXPECT_EQ(*status, 5);
  EXPECT_EQ(dir_.Read("shell.txt"), "ran\n");
  EXPECT_EQ(moves_, (std::vector<std::string>{"suspend", "resume"}));
}

TEST_F(CommandShellTest, ShellThatCannotStartIsAnErrorAndTheTerminalComesBack) {
  // The literal is split because E is a hexadecimal digit and would otherwise be read as part of
  // the \x7f escape. The file is executable, so InteractiveShellPath accepts it, and the failure
  // comes only when it is started.
  Executable("broken",
             "\x7f"
             "ELF, but not a program");
  setenv("SHELL", dir_.File("broken").c_str(), 1);
  Result<int> status = RunInteractiveShell(Loan());
  ASSERT_FALSE(status.ok());
  // Only a missing program gives kFileNotFound; other failures to start are reported with this
  // code.
  EXPECT_EQ(status.error().code, DosCode::kDeviceIoError);
  EXPECT_NE(status.error().detail.find("broken"), std::string::npos);
  EXPECT_EQ(moves_, (std::vector<std::string>{"suspend", "resume"}));
}

}  // namespace
}  // namespace platform
