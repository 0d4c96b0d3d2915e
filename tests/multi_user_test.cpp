// Two login users of one machine on one shared data directory: what another user could plant or
// carry is refused, and the set-group-id installation keeps a user outside its group at the
// level of the table. The programs run as real processes under the two uids, so the tests need
// root (CI runs as root); they make their users and groups themselves and remove them again.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "lib/suite_settings.h"
#include "platform/command_shell.h"
#include "platform/printer_port.h"
#include "platform/shared_file.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

int Shell(const std::string& command) {
  const int status = std::system(("{ " + command + "; } >/dev/null 2>&1").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// useradd and groupadd lock the password files: another test process may hold them a moment.
bool ShellRetried(const std::string& command) {
  for (int attempt = 0; attempt < 50; ++attempt) {
    if (Shell(command) == 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct User {
  std::string name;
  uid_t uid = 0;
  gid_t gid = 0;
};

struct Ran {
  int status = -1;  // the exit status; -1 when the program had to be killed
  std::string output;
};

// The environment of a login shell of the user, and nothing of the test's.
std::vector<std::string> Environment(const std::vector<std::string>& extra) {
  std::vector<std::string> env = {"PATH=/usr/bin:/bin", "TERM=xterm", "HOME=/tmp", "LANG=C.UTF-8"};
  // The sanitizer build's options.
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
  }
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

[[noreturn]] void BecomeAndExec(const User& user, const std::string& cwd,
                                const std::vector<std::string>& argv,
                                const std::vector<std::string>& env) {
  if (initgroups(user.name.c_str(), user.gid) != 0 || setgid(user.gid) != 0 ||
      setuid(user.uid) != 0 || chdir(cwd.c_str()) != 0) {
    _exit(125);
  }
  std::vector<char*> args, vars;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const std::string& v : env) vars.push_back(const_cast<char*>(v.c_str()));
  vars.push_back(nullptr);
  execve(args[0], args.data(), vars.data());
  _exit(127);
}

// Runs a program as the user; with a terminal (a pty of 80 x 25, a key sent now and then so that
// any "press a key" goes by), or with stdin from /dev/null and the output caught. A program that
// is still running after `seconds` is killed: it hung.
Ran RunAs(const User& user, const std::string& cwd, const std::vector<std::string>& argv,
          const std::vector<std::string>& extra_env, bool terminal, double seconds = 15) {
  const std::vector<std::string> env = Environment(extra_env);
  int output_fd = -1;
  pid_t pid = -1;
  if (terminal) {
    struct winsize size {};
    size.ws_row = 25;
    size.ws_col = 80;
    pid = forkpty(&output_fd, nullptr, nullptr, &size);
    if (pid == 0) BecomeAndExec(user, cwd, argv, env);
  } else {
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) return {};
    pid = fork();
    if (pid == 0) {
      const int none = open("/dev/null", O_RDONLY);
      dup2(none, 0);
      dup2(pipe_fds[1], 1);
      dup2(pipe_fds[1], 2);
      close(pipe_fds[0]);
      BecomeAndExec(user, cwd, argv, env);
    }
    close(pipe_fds[1]);
    output_fd = pipe_fds[0];
  }
  Ran ran;
  const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  auto next_key = Clock::now() + std::chrono::milliseconds(500);
  int status = 0;
  bool ended = false;
  while (Clock::now() < deadline) {
    struct pollfd wait_for {output_fd, POLLIN, 0};
    if (poll(&wait_for, 1, 100) > 0) {
      char buffer[4096];
      const ssize_t n = read(output_fd, buffer, sizeof buffer);
      if (n > 0) ran.output.append(buffer, static_cast<size_t>(n));
    }
    if (terminal && Clock::now() > next_key) {
      (void)!write(output_fd, "x", 1);
      next_key = Clock::now() + std::chrono::milliseconds(500);
    }
    if (waitpid(pid, &status, WNOHANG) == pid) {
      ended = true;
      break;
    }
  }
  if (!ended) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  // What was still on its way.
  for (;;) {
    struct pollfd rest {output_fd, POLLIN, 0};
    if (poll(&rest, 1, 50) <= 0) break;
    char buffer[4096];
    const ssize_t n = read(output_fd, buffer, sizeof buffer);
    if (n <= 0) break;
    ran.output.append(buffer, static_cast<size_t>(n));
  }
  close(output_fd);
  ran.status = ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return ran;
}

// Runs a piece of the platform as the user, in a child process; its result is the exit status.
int AsUser(const User& user, const std::string& cwd, const std::function<int()>& work) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (initgroups(user.name.c_str(), user.gid) != 0 || setgid(user.gid) != 0 ||
        setuid(user.uid) != 0 || chdir(cwd.c_str()) != 0) {
      _exit(125);
    }
    _exit(work());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ProgramsDirectory() {
  // The test binary stands in build/tests; the programs in build/bin.
  return fs::canonical("/proc/self/exe").parent_path().parent_path() / "bin";
}

// Two users, anna (the administrator) and bert, each with a primary group of their own and both
// in the stations' group; a group of the set-group-id installation that neither is in.
class MultiUserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (getuid() != 0) GTEST_SKIP() << "needs root: the programs run as two users";
    if (Shell("command -v useradd && command -v groupadd") != 0) {
      GTEST_SKIP() << "needs useradd and groupadd";
    }
    const std::string tag = std::to_string(getpid());
    stations_ = "kvst" + tag;
    installation_ = "kvin" + tag;
    ASSERT_TRUE(ShellRetried("groupadd " + stations_));
    groups_.push_back(stations_);
    ASSERT_TRUE(ShellRetried("groupadd " + installation_));
    groups_.push_back(installation_);
    anna_ = MakeUser("kva" + tag);
    bert_ = MakeUser("kvb" + tag);

    // The programs these tests start, where both users may run them (the build may stand in a
    // directory of root's alone).
    fs::permissions(root_.path(), fs::perms(0755));
    bin_ = root_.File("bin");
    fs::create_directory(bin_);
    for (const char* program : {"KESTOVAN", "SMPGO", "PRBL"}) {
      fs::copy_file(ProgramsDirectory() + "/" + program, bin_ + "/" + program);
      fs::permissions(bin_ + "/" + program, fs::perms(0755));
    }

    // The shared data directory of the stations' group (no set-group-id bit: that is what the
    // programs must make up for), anna's, with the level table.
    shared_ = root_.File("shared");
    fs::create_directory(shared_);
    Own(shared_, anna_, stations_, 0770);
    WriteAs(shared_ + "/users.conf", anna_.name + " = 9\n" + bert_.name + " = 3\n", anna_,
            anna_.name, 0644);
    WriteAs(shared_ + "/ARCUSTS.RND", "original", anna_, stations_, 0660);
    WriteAs(shared_ + "/SYSPARAM.RND", "", anna_, stations_, 0660);

    // Each user's own start directory, with settings mapping drive K to the shared directory.
    anna_start_ = StartDirectory(anna_, shared_);
    bert_start_ = StartDirectory(bert_, shared_);
  }

  void TearDown() override {
    for (const std::string& name : users_) Shell("userdel " + name);
    for (const std::string& name : groups_) Shell("groupdel " + name);
  }

  User MakeUser(const std::string& name) {
    User user;
    EXPECT_TRUE(ShellRetried("useradd -M -U -G " + stations_ + " -s /usr/sbin/nologin " + name));
    users_.push_back(name);
    groups_.push_back(name);  // the user's own group, should userdel leave it
    if (const passwd* entry = getpwnam(name.c_str())) {
      user = {name, entry->pw_uid, entry->pw_gid};
    }
    return user;
  }

  static gid_t Gid(const std::string& group) {
    const struct group* entry = getgrnam(group.c_str());
    return entry != nullptr ? entry->gr_gid : static_cast<gid_t>(-1);
  }
  static void Own(const std::string& path, const User& user, const std::string& group,
                  mode_t mode) {
    ASSERT_EQ(lchown(path.c_str(), user.uid, Gid(group)), 0) << path;
    if (!fs::is_symlink(path)) {
      ASSERT_EQ(chmod(path.c_str(), mode), 0) << path;
    }
  }
  void WriteAs(const std::string& path, const std::string& text, const User& user,
               const std::string& group, mode_t mode) {
    WriteText(path, text);
    Own(path, user, group, mode);
  }
  std::string StartDirectory(const User& user, const std::string& data) {
    const std::string start = root_.File("start-" + user.name);
    fs::create_directory(start);
    Own(start, user, user.name, 0755);
    WriteAs(start + "/kestovan.conf", "drive.K = " + data + "\ndata.drive = K\n", user,
            user.name, 0644);
    return start;
  }
  static std::string Install(const std::string& prefix, const std::string& group) {
    return std::string(KESTOVAN_SOURCE_DIR) + "/tools/install.sh " +
           fs::path(ProgramsDirectory()).parent_path().string() + " " + prefix + " " + group;
  }
  static std::string Read(const std::string& path) {
    return ReadText(path);
  }
  // A program of the suite started with a common block at `level`, as MENU would start it.
  Ran StartWithBlock(const std::string& bin, const User& user, const std::string& cwd,
                     const std::string& level, const std::vector<std::string>& env = {}) {
    return RunAs(user, cwd, {bin + "/SMPGO", "PRBL", level}, env, false);
  }

  testing_support::TempDir root_;
  std::string stations_, installation_;
  std::vector<std::string> users_, groups_;
  User anna_, bert_;
  std::string bin_, shared_, anna_start_, bert_start_;
};

// (1) A common block saved where the user stands at 9, carried into a program on the shared
// directory: the program takes the level from that directory's table, which never raises it.
TEST_F(MultiUserTest, ACarriedLevelNeverRaisesTheTables) {
  Ran ran = StartWithBlock(bin_, bert_, bert_start_, "9");
  ASSERT_EQ(ran.status, 0) << ran.output;
  EXPECT_EQ(Read(bert_start_ + "/level.txt"), "3");
  EXPECT_EQ(Read(shared_ + "/ARCUSTS.RND"), "level 3 ");
  // A lower carried level holds; anna's own is 9.
  ran = StartWithBlock(bin_, anna_, anna_start_, "1");
  ASSERT_EQ(ran.status, 0) << ran.output;
  EXPECT_EQ(Read(anna_start_ + "/level.txt"), "1");
  ran = StartWithBlock(bin_, anna_, anna_start_, "9");
  EXPECT_EQ(Read(anna_start_ + "/level.txt"), "9");
  // A user the table does not list does not start at all.
  WriteAs(shared_ + "/users.conf", anna_.name + " = 9\n", anna_, anna_.name, 0644);
  ran = StartWithBlock(bin_, bert_, bert_start_, "9");
  EXPECT_EQ(ran.status, 1);
  EXPECT_NE(ran.output.find("User " + bert_.name + " is not in the level table."),
            std::string::npos)
      << ran.output;
}

// (2) A directory of the user's own, with a table giving him 9 and links (symbolic or hard) to
// the shared files: the links are refused, and the shared files stay as they were.
TEST_F(MultiUserTest, LinksToTheSharedFilesFromADirectoryOfOnesOwnAreRefused) {
  for (const bool hard : {false, true}) {
    SCOPED_TRACE(hard ? "hard links" : "symbolic links");
    const std::string own = root_.File(hard ? "own-hard" : "own-soft");
    fs::create_directory(own);
    Own(own, bert_, bert_.name, 0755);
    WriteAs(own + "/users.conf", bert_.name + " = 9\n", bert_, bert_.name, 0644);
    const int made = AsUser(bert_, own, [&] {
      for (const char* name : {"ARCUSTS.RND", "SYSPARAM.RND"}) {
        const std::string from = shared_ + "/" + name;
        if ((hard ? link(from.c_str(), name) : symlink(from.c_str(), name)) != 0) return 1;
      }
      return 0;
    });
    ASSERT_EQ(made, 0);
    const std::string start = StartDirectory(bert_, own);
    fs::rename(start, start + (hard ? "-hard" : "-soft"));
    const std::string cwd = start + (hard ? "-hard" : "-soft");
    Ran ran = StartWithBlock(bin_, bert_, cwd, "9");
    EXPECT_EQ(ran.status, 1) << ran.output;
    EXPECT_NE(ran.output.find(hard ? "has another name (a hard link)" : "is not a plain file"),
              std::string::npos)
        << ran.output;
    // KESTOVAN itself, on the terminal: SYSPARAM is refused the same way.
    ran = RunAs(bert_, cwd, {bin_ + "/KESTOVAN"}, {}, true);
    EXPECT_EQ(ran.status, 1) << ran.output;
    EXPECT_NE(ran.output.find("SYSPARAM.RND"), std::string::npos) << ran.output;
    EXPECT_EQ(Read(shared_ + "/ARCUSTS.RND"), "original");
    EXPECT_EQ(Read(shared_ + "/SYSPARAM.RND"), "");
  }
}

// (3) and (6) Settings another user wrote or may change, and a FIFO in their place: refused at
// once, naming the file and why, and no program starts.
TEST_F(MultiUserTest, SettingsOthersCouldHavePlantedStopTheStartAtOnce) {
  const std::string common = root_.File("common");
  fs::create_directory(common);
  Own(common, anna_, stations_, 0775);
  const std::string marker = root_.File("ran-as-bert");
  WriteAs(common + "/kestovan.conf", "printer.LPT1 = command:touch " + marker + "\n", anna_,
          stations_, 0664);
  const std::string fifo_dir = root_.File("fifo");
  fs::create_directory(fifo_dir);
  Own(fifo_dir, anna_, stations_, 0775);
  ASSERT_EQ(mkfifo((fifo_dir + "/kestovan.conf").c_str(), 0666), 0);
  Own(fifo_dir + "/kestovan.conf", anna_, stations_, 0666);
  const std::string settings_variable = std::string(lib::kSettingsVariable) + "=";
  const struct {
    User user;
    std::string cwd;
    std::vector<std::string> env;
    std::string why;
  } cases[] = {
      {bert_, common, {}, "is another user's"},
      {bert_, bert_start_, {settings_variable + common + "/kestovan.conf"}, "is another user's"},
      {anna_, common, {}, "is writable by others"},
      {bert_, fifo_dir, {}, "is not a plain file"},
  };
  for (const auto& c : cases) {
    for (const std::string program : {"KESTOVAN", "SMPGO"}) {
      SCOPED_TRACE(c.user.name + " in " + c.cwd + ": " + program);
      const auto started = Clock::now();
      std::vector<std::string> argv = {bin_ + "/" + program};
      if (program == "SMPGO") argv = {bin_ + "/SMPGO", "PRBL", "3"};
      const Ran ran = RunAs(c.user, c.cwd, argv, c.env, false);
      EXPECT_EQ(ran.status, 1) << ran.output;
      EXPECT_LT(Clock::now() - started, std::chrono::seconds(5));
      EXPECT_NE(ran.output.find("kestovan.conf " + c.why + ": it is not used"), std::string::npos)
          << ran.output;
    }
  }
  EXPECT_FALSE(fs::exists(marker));
}

// (4) KOSSHELL.BAT, a spool batch file and a printer port file planted by anna in a start
// directory bert shares: the batch files are named and not run, and the report does not go
// through anna's link to a file of bert's.
TEST_F(MultiUserTest, BatchFilesAndPortFilesPlantedByAnotherUserAreNotUsed) {
  const std::string common = root_.File("common");
  fs::create_directory(common);
  Own(common, anna_, stations_, 0775);
  const std::string marker = root_.File("batch-ran");
  for (const char* name : {"KOSSHELL.BAT", "LOCAL1.BAT"}) {
    WriteAs(common + "/" + name, "touch " + marker + "\n", anna_, stations_, 0644);
  }
  WriteAs(bert_start_ + "/notes.txt", "bert's\n", bert_, bert_.name, 0600);
  ASSERT_EQ(symlink((bert_start_ + "/notes.txt").c_str(), (common + "/LPT1.PRN").c_str()), 0);
  Own(common + "/LPT1.PRN", anna_, stations_, 0777);
  const int refused = AsUser(bert_, common, [] {
    int wrong = 0;
    std::string why;
    if (platform::CheckBatchFile("KOSSHELL.BAT", &why) != platform::BatchFileState::kUntrusted ||
        why != "KOSSHELL.BAT not used: it is another user's.") {
      wrong |= 1;
    }
    if (platform::RunBatchFile("KOSSHELL.BAT").ok()) wrong |= 2;
    if (platform::RunBatchFile("LOCAL1.BAT").ok()) wrong |= 4;
    platform::PrinterOutput out;
    if (out.Open(platform::PrinterPortName::kLpt1).ok()) wrong |= 8;
    return wrong;
  });
  EXPECT_EQ(refused, 0);
  EXPECT_FALSE(fs::exists(marker));
  EXPECT_EQ(Read(bert_start_ + "/notes.txt"), "bert's\n");
}

// (5) A rebuild by anna, whose own group is not the stations': the rebuilt file keeps the group
// and mode of the file it replaced, and a new file takes the directory's group, so bert goes on
// opening both for writing.
TEST_F(MultiUserTest, RebuiltAndNewFilesStayTheStationsGroups) {
  const int rebuilt = AsUser(anna_, shared_, [&] {
    {
      auto work = platform::SharedFile::CreateExclusive(shared_ + "/ARCUSTS.NEW", 8);
      if (!work.ok() || !work->Write(1, "rebuilt!").ok()) return 1;
    }
    if (!platform::ReplaceFile(shared_ + "/ARCUSTS.NEW", shared_ + "/ARCUSTS.RND").ok()) return 2;
    return platform::SharedFile::Open(shared_ + "/ARINDEX.RND", 8).ok() ? 0 : 3;
  });
  ASSERT_EQ(rebuilt, 0);
  for (const char* name : {"ARCUSTS.RND", "ARINDEX.RND"}) {
    struct stat info {};
    ASSERT_EQ(stat((shared_ + "/" + name).c_str(), &info), 0);
    EXPECT_EQ(info.st_gid, Gid(stations_)) << name;
    EXPECT_EQ(info.st_mode & 0777, 0660u) << name;
    EXPECT_EQ(AsUser(bert_, shared_,
                     [&] {
                       auto file = platform::SharedFile::Open(shared_ + "/" + name, 8);
                       return file.ok() && file->Write(2, "by bert!").ok() ? 0 : 1;
                     }),
              0)
        << name;
  }
}

// (7) A mistyped drive mapping: the directory is not made, nor anything in it.
TEST_F(MultiUserTest, AMissingDataDirectoryIsRefusedAndNeverMade) {
  const std::string missing = root_.File("no-such-data");
  WriteAs(bert_start_ + "/kestovan.conf", "drive.K = " + missing + "\ndata.drive = K\n", bert_,
          bert_.name, 0644);
  Ran ran = RunAs(bert_, bert_start_, {bin_ + "/KESTOVAN"}, {}, true);
  EXPECT_EQ(ran.status, 2) << ran.output;
  EXPECT_FALSE(fs::exists(missing));
  ran = StartWithBlock(bin_, bert_, bert_start_, "9");
  EXPECT_EQ(ran.status, 1);
  EXPECT_NE(ran.output.find("The data directory does not exist."), std::string::npos)
      << ran.output;
  EXPECT_FALSE(fs::exists(missing));
}

// The set-group-id installation: the data files belong to the installation's group, mode 0660,
// and bert is outside it. He cannot touch the files himself, the programs take his level from
// the installation's table whatever he carries or sets, and what they start for him runs
// without the group.
TEST_F(MultiUserTest, TheSetGroupIdInstallationHoldsTheLevelForAUserOutsideItsGroup) {
  struct statvfs mount {};
  ASSERT_EQ(statvfs(root_.path().c_str(), &mount), 0);
  if ((mount.f_flag & ST_NOSUID) != 0) GTEST_SKIP() << "the test directory is mounted nosuid";
  const std::string prefix = root_.File("installed");
  ASSERT_EQ(Shell(Install(prefix, installation_)), 0);
  const std::string bin = prefix + "/bin";
  struct stat program {};
  ASSERT_EQ(stat((bin + "/HSKP").c_str(), &program), 0);
  EXPECT_EQ(program.st_mode & 07777, 02755u);
  EXPECT_EQ(program.st_gid, Gid(installation_));
  // The probes are never installed; the test puts them beside the programs as installed.
  EXPECT_FALSE(fs::exists(bin + "/PRBL"));
  for (const char* probe : {"SMPGO", "PRBL"}) {
    fs::copy_file(ProgramsDirectory() + "/" + probe, bin + "/" + probe);
    ASSERT_EQ(chown((bin + "/" + probe).c_str(), 0, Gid(installation_)), 0);
    ASSERT_EQ(chmod((bin + "/" + probe).c_str(), 02755), 0);
  }

  const std::string data = root_.File("company");
  fs::create_directory(data);
  ASSERT_EQ(chown(data.c_str(), 0, Gid(installation_)), 0);
  ASSERT_EQ(chmod(data.c_str(), 02770), 0);
  WriteText(data + "/users.conf", bert_.name + " = 3\n");
  ASSERT_EQ(chmod((data + "/users.conf").c_str(), 0644), 0);
  WriteText(data + "/ARCUSTS.RND", "original");
  ASSERT_EQ(chown((data + "/ARCUSTS.RND").c_str(), 0, Gid(installation_)), 0);
  ASSERT_EQ(chmod((data + "/ARCUSTS.RND").c_str(), 0660), 0);
  WriteText(bin + "/kestovan.conf", "drive.K = " + data + "\n");
  ASSERT_EQ(chmod((bin + "/kestovan.conf").c_str(), 0644), 0);

  // Bert's own directory where his table gives him 9, which his settings name.
  const std::string own = root_.File("bert-own");
  fs::create_directory(own);
  Own(own, bert_, bert_.name, 0755);
  WriteAs(own + "/users.conf", bert_.name + " = 9\n", bert_, bert_.name, 0644);
  WriteAs(bert_start_ + "/kestovan.conf", "drive.K = " + own + "\n", bert_, bert_.name, 0644);
  WriteAs(bert_start_ + "/KOSSHELL.BAT", "id -G > groups.txt\n", bert_, bert_.name, 0644);

  EXPECT_NE(AsUser(bert_, bert_start_,
                   [&] { return open((data + "/ARCUSTS.RND").c_str(), O_RDWR) >= 0 ? 0 : 1; }),
            0)
      << "bert can write the data files directly";
  const std::string settings_variable = std::string(lib::kSettingsVariable) + "=";
  const Ran ran = StartWithBlock(bin, bert_, bert_start_, "9",
                                 {settings_variable + bert_start_ + "/kestovan.conf"});
#ifndef __SANITIZE_ADDRESS__
  // (The leak check of the sanitizer build cannot trace a set-group-id program and fails its
  // exit; what the program did is checked all the same.)
  EXPECT_EQ(ran.status, 0) << ran.output;
#endif
  EXPECT_EQ(Read(bert_start_ + "/level.txt"), "3") << ran.output;
  EXPECT_EQ(Read(data + "/ARCUSTS.RND"), "level 3 ");
  EXPECT_FALSE(fs::exists(own + "/ARCUSTS.RND"));
  // The batch file ran as bert with his own groups only.
  const std::string groups = Read(bert_start_ + "/groups.txt");
  ASSERT_FALSE(groups.empty());
  EXPECT_EQ((" " + groups).find(" " + std::to_string(Gid(installation_))), std::string::npos)
      << groups;
}

}  // namespace
