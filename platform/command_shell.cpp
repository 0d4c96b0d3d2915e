// The command interpreter on Linux: the shell runs as a child with the program's terminal, and
// the program waits for it as DOS's SHELL did.
#include "platform/child_signals.h"
#include "platform/command_shell.h"
#include "platform/user_account.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

extern char** environ;

namespace platform {
namespace {

constexpr const char* kPosixShell = "/bin/sh";

bool IsPlainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

// While the shell runs, Ctrl-C and Ctrl-\ at its prompt reach the whole foreground group; the
// program ignores them meanwhile, as system() does, so that they end the shell's command and
// not the program behind it.
class ShellSignals {
 public:
  ShellSignals() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &old_int_);
    sigaction(SIGQUIT, &ignore, &old_quit_);
  }
  ~ShellSignals() {
    sigaction(SIGINT, &old_int_, nullptr);
    sigaction(SIGQUIT, &old_quit_, nullptr);
  }
  ShellSignals(const ShellSignals&) = delete;
  ShellSignals& operator=(const ShellSignals&) = delete;

 private:
  struct sigaction old_int_ {};
  struct sigaction old_quit_ {};
};

// An interactive shell with job control makes itself the terminal's foreground group and may
// leave it so; the program takes the terminal back, or its next terminal call would stop it.
void TakeTerminalBack() {
  if (tcgetpgrp(STDIN_FILENO) == getpgrp()) return;
  sigset_t ttou, old;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  pthread_sigmask(SIG_BLOCK, &ttou, &old);
  tcsetpgrp(STDIN_FILENO, getpgrp());
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

// script_fd, when given, becomes the child's descriptor 3 (the batch file it reads).
Result<int> RunChild(const std::string& path, std::vector<std::string> arguments,
                     const TerminalLoan& terminal, int script_fd = -1) {
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (script_fd >= 0) posix_spawn_file_actions_adddup2(&actions, script_fd, 3);
  posix_spawn_file_actions_addclosefrom_np(&actions, script_fd >= 0 ? 4 : 3);
  posix_spawnattr_t attributes;
  InitChildAttributes(&attributes);

  const bool foreground = isatty(STDIN_FILENO) == 1 && tcgetpgrp(STDIN_FILENO) == getpgrp();
  if (terminal.suspend) terminal.suspend();
  int status = 0;
  int failure = 0;
  {
    ShellSignals signals;
    pid_t pid = -1;
    failure = ::posix_spawn(&pid, path.c_str(), &actions, &attributes, argv.data(), environ);
    if (failure == 0) {
      while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
          failure = errno;
          break;
        }
      }
    }
  }
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (foreground) TakeTerminalBack();
  if (terminal.resume) terminal.resume();

  if (failure != 0) {
    const DosCode code = failure == ENOENT ? DosCode::kFileNotFound : DosCode::kDeviceIoError;
    return MakeError(code, "cannot run " + path + ": " + std::strerror(failure));
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + WTERMSIG(status);
}

}  // namespace

namespace {

// Opens the batch file without following a link or blocking; *why is set when it is untrusted.
Result<int> OpenBatchFile(const std::string& file, struct stat* info, std::string* why) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
  if (fd < 0 && errno == ENOENT) {
    return MakeError(DosCode::kFileNotFound, "batch file " + file + " not found");
  }
  std::optional<std::string> untrusted;
  if (fd < 0) {
    untrusted = errno == ELOOP ? "is not a plain file" : std::string(std::strerror(errno));
  } else if (::fstat(fd, info) != 0) {
    untrusted = std::strerror(errno);
  } else {
    untrusted = WhyNotTrusted(*info);
  }
  if (!untrusted) return fd;
  if (fd >= 0) ::close(fd);
  *why = file + " not used: it " + *untrusted + ".";
  return MakeError(DosCode::kBadFileName, *why);
}

}  // namespace

BatchFileState CheckBatchFile(std::string_view name, std::string* why) {
  if (!IsPlainName(name)) return BatchFileState::kMissing;
  struct stat info {};
  std::string reason;
  const Result<int> fd = OpenBatchFile(std::string(name), &info, &reason);
  if (!fd.ok()) {
    if (reason.empty()) return BatchFileState::kMissing;
    if (why != nullptr) *why = reason;
    return BatchFileState::kUntrusted;
  }
  ::close(*fd);
  return info.st_size > 0 ? BatchFileState::kSetUp : BatchFileState::kEmpty;
}

Status RemoveEmptyBatchFile(std::string_view name) {
  if (!IsPlainName(name)) return MakeError(DosCode::kBadFileName, std::string(name));
  if (CheckBatchFile(name) != BatchFileState::kEmpty) return {};
  if (::unlink(std::string(name).c_str()) != 0 && errno != ENOENT) {
    // Not 75: that is the lock conflict the error handler waits out.
    return MakeError(DosCode::kDeviceIoError,
                     "cannot delete " + std::string(name) + ": " + std::strerror(errno));
  }
  return {};
}

Result<int> RunBatchFile(std::string_view name, const TerminalLoan& terminal) {
  if (!IsPlainName(name)) {
    return MakeError(DosCode::kBadFileName, "not a batch file name: " + std::string(name));
  }
  const std::string file(name);
  struct stat info {};
  std::string why;
  const Result<int> fd = OpenBatchFile(file, &info, &why);
  if (!fd.ok()) return fd.error();
  // The shell reads the file through the descriptor that was checked: a file put in its place
  // since then is never run.
  const Result<int> run = RunChild(kPosixShell, {"sh", "/dev/fd/3"}, terminal, *fd);
  ::close(*fd);
  return run;
}

std::string InteractiveShellPath() {
  if (RunningSetGroupId()) return kPosixShell;
  const char* shell = std::getenv("SHELL");
  if (shell != nullptr && shell[0] == '/') {
    struct stat info {};
    if (::stat(shell, &info) == 0 && S_ISREG(info.st_mode) && ::access(shell, X_OK) == 0) {
      return shell;
    }
  }
  return kPosixShell;
}

Result<int> RunInteractiveShell(const TerminalLoan& terminal) {
  const std::string shell = InteractiveShellPath();
  const size_t slash = shell.rfind('/');
  return RunChild(shell, {shell.substr(slash + 1)}, terminal);
}

}  // namespace platform
