// The command interpreter on Linux: the shell runs as a child with the program's terminal, and
// the program waits for it as DOS's SHELL did.
#include "platform/child_signals.h"
#include "platform/command_shell.h"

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

Result<int> RunChild(const std::string& path, std::vector<std::string> arguments,
                     const TerminalLoan& terminal) {
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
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

BatchFileState CheckBatchFile(std::string_view name) {
  if (!IsPlainName(name)) return BatchFileState::kMissing;
  struct stat info {};
  if (::stat(std::string(name).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return BatchFileState::kMissing;
  }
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
  if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return MakeError(DosCode::kFileNotFound, "batch file " + file + " not found");
  }
  // "./NAME" so that the shell reads this file, not one it would look for along PATH.
  return RunChild(kPosixShell, {"sh", "./" + file}, terminal);
}

std::string InteractiveShellPath() {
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
