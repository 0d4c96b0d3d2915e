// Printer ports on Linux: the port map, and the three real destinations behind one writer.
#include "platform/child_signals.h"
#include "platform/printer_port.h"
#include "platform/keyboard.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <thread>
#include <utility>

extern char** environ;

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

std::chrono::milliseconds stall_timeout{30000};

std::array<std::optional<PrinterDestination>, 4> destinations;

size_t Index(PrinterPortName port) { return static_cast<size_t>(port); }

std::string Describe(PrinterPortName port, const std::string& what, int error_number) {
  return std::string(PortText(port)) + ": " + what + ": " + std::strerror(error_number);
}

// A write to a pipe whose reader is gone raises SIGPIPE, which would kill the program in the
// middle of a report. The signal is held back for the write and a pending one is taken off
// again, so the write reports EPIPE instead; the program's own disposition is left alone (it is
// inherited by every program started later).
class SigpipeHold {
 public:
  SigpipeHold() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
    sigset_t pending;
    sigpending(&pending);
    was_pending_ = sigismember(&pending, SIGPIPE) == 1;
  }
  ~SigpipeHold() {
    if (!was_pending_) {
      sigset_t pending;
      sigpending(&pending);
      if (sigismember(&pending, SIGPIPE) == 1) {
        const timespec now{0, 0};
        sigtimedwait(&pipe_, nullptr, &now);
      }
    }
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  SigpipeHold(const SigpipeHold&) = delete;
  SigpipeHold& operator=(const SigpipeHold&) = delete;

 private:
  sigset_t pipe_{};
  sigset_t old_{};
  bool was_pending_ = false;
};

using ErrnoMap = DosCode (*)(int error_number);

DosCode FileWriteError(int e) {
  return (e == ENOSPC || e == EDQUOT || e == EFBIG) ? DosCode::kDiskFull : DosCode::kDeviceIoError;
}
// The parallel-port driver reports paper out as ENOSPC.
DosCode DeviceWriteError(int e) {
  if (e == ENOSPC || e == EBUSY || e == ETIMEDOUT) return DosCode::kOutOfPaper;
  if (e == ENXIO || e == ENODEV) return DosCode::kDeviceUnavailable;
  return DosCode::kDeviceIoError;
}
DosCode PipeWriteError(int) { return DosCode::kDeviceIoError; }

// Esc or F10 pressed while the program waits for the printer (other keys are dropped, as the
// report's own Esc check drops them).
bool CancelAsked() {
  const std::string key = TheKeyboard().PollKey();
  return key == keys::kEsc || key == keys::kF10;
}

// Ends a print command and everything it started (its own process group): asked first, then
// made to, then reaped, so that no shell or spooler of the program is left behind.
void StopCommand(pid_t pid) {
  ::kill(-pid, SIGTERM);
  int status = 0;
  const auto deadline = Clock::now() + std::chrono::seconds(1);
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (Clock::now() >= deadline) {
      ::kill(-pid, SIGKILL);
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(-pid, SIGKILL);  // what the shell left running
}

// Waits for the print command to end after its input was closed: up to the stall timeout, or
// until Esc; false when it did not end (the caller stops it).
bool WaitForCommand(pid_t pid, int* status) {
  const auto deadline = Clock::now() + stall_timeout;
  for (;;) {
    const pid_t waited = ::waitpid(pid, status, WNOHANG);
    if (waited == pid) return true;
    if (waited < 0 && errno != EINTR) return false;
    if (Clock::now() >= deadline || CancelAsked()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// Writes all of bytes to a non-blocking descriptor; *sent counts what went out, also on failure.
// A destination that takes nothing for the stall timeout is a printer that is not ready.
Status WriteAll(PrinterPortName port, int fd, std::string_view bytes, size_t* sent, ErrnoMap map) {
  SigpipeHold hold;
  auto deadline = Clock::now() + stall_timeout;
  bool after_ready = false;
  while (*sent < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + *sent, bytes.size() - *sent);
    if (n > 0) {
      *sent += static_cast<size_t>(n);
      deadline = Clock::now() + stall_timeout;
      after_ready = false;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (Clock::now() >= deadline) {
        return MakeError(DosCode::kOutOfPaper,
                         std::string(PortText(port)) + ": the printer is not taking data");
      }
      // While the destination takes nothing the user may give up (Esc) and an end signal ends
      // the program (the key poll is a safe point): nobody waits out the stall in front of a
      // frozen screen.
      if (CancelAsked()) {
        return MakeError(DosCode::kOutOfPaper,
                         std::string(PortText(port)) + ": printing cancelled");
      }
      // Some drivers report a descriptor as always ready; do not spin on them.
      if (after_ready) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      pollfd waiting{fd, POLLOUT, 0};
      after_ready = ::poll(&waiting, 1, 50) > 0;
      continue;
    }
    const int e = n == 0 ? EIO : errno;
    return MakeError(map(e), Describe(port, "write failed", e));
  }
  return {};
}

Status CloseDescriptor(PrinterPortName port, int fd, ErrnoMap map) {
  if (::close(fd) != 0 && errno != EINTR) {
    const int e = errno;
    return MakeError(map(e), Describe(port, "close failed", e));
  }
  return {};
}

}  // namespace

class PrinterOutput::Sink {
 public:
  virtual ~Sink() = default;
  virtual Status Write(std::string_view bytes, size_t* sent) = 0;
  virtual Status Close() = 0;
};

namespace {

// A file (appended) or a device: one descriptor.
class DescriptorSink final : public PrinterOutput::Sink {
 public:
  DescriptorSink(PrinterPortName port, int fd, ErrnoMap map) : port_(port), fd_(fd), map_(map) {}
  ~DescriptorSink() override {
    if (fd_ >= 0) ::close(fd_);
  }
  Status Write(std::string_view bytes, size_t* sent) override {
    return WriteAll(port_, fd_, bytes, sent, map_);
  }
  Status Close() override {
    const int fd = std::exchange(fd_, -1);
    return CloseDescriptor(port_, fd, map_);
  }

 private:
  PrinterPortName port_;
  int fd_;
  ErrnoMap map_;
};

// A print command run with /bin/sh -c, reading the job on its standard input. Its own output
// goes to a memory file, not to the terminal under the program's screen, and its first line
// explains a failure.
class CommandSink final : public PrinterOutput::Sink {
 public:
  CommandSink(PrinterPortName port, std::string command, int pipe_fd, int output_fd, pid_t pid)
      : port_(port),
        command_(std::move(command)),
        pipe_fd_(pipe_fd),
        output_fd_(output_fd),
        pid_(pid) {}
  ~CommandSink() override {
    if (pid_ <= 0) return;
    // An abandoned job: give the command its end of input and a moment to finish, then stop it
    // so that the program never hangs on its way out.
    if (pipe_fd_ >= 0) ::close(pipe_fd_);
    int status = 0;
    try {
      if (!WaitForCommand(pid_, &status)) StopCommand(pid_);
    } catch (...) {  // an end signal seen at the key poll: this is the way out already
      StopCommand(pid_);
    }
    ::close(output_fd_);
  }
  Status Write(std::string_view bytes, size_t* sent) override {
    Status status = WriteAll(port_, pipe_fd_, bytes, sent, PipeWriteError);
    if (!status.ok() && status.error().code == DosCode::kDeviceIoError) {
      status.error().detail = std::string(PortText(port_)) + ": print command \"" + command_ +
                              "\" stopped reading the job";
    }
    return status;
  }
  Status Close() override {
    Status closed = CloseDescriptor(port_, std::exchange(pipe_fd_, -1), PipeWriteError);
    int status = 0;
    const pid_t pid = std::exchange(pid_, -1);
    bool ended = false;
    try {
      ended = WaitForCommand(pid, &status);
    } catch (...) {  // an end signal seen at the key poll: the command goes with the program
      StopCommand(pid);
      ::close(output_fd_);
      throw;
    }
    if (!ended) {
      StopCommand(pid);
      ::close(output_fd_);
      return MakeError(DosCode::kDeviceIoError,
                       std::string(PortText(port_)) + ": print command \"" + command_ +
                           "\" did not end and was stopped");
    }
    std::string output = Output();
    ::close(output_fd_);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return closed;
    std::string how = WIFEXITED(status)
                          ? "exited with status " + std::to_string(WEXITSTATUS(status))
                          : "was ended by signal " + std::to_string(WTERMSIG(status));
    std::string detail =
        std::string(PortText(port_)) + ": print command \"" + command_ + "\" " + how;
    if (!output.empty()) detail += ": " + output;
    return MakeError(DosCode::kDeviceIoError, std::move(detail));
  }

 private:
  std::string Output() const {
    std::array<char, 200> buffer{};
    const ssize_t n = ::pread(output_fd_, buffer.data(), buffer.size(), 0);
    if (n <= 0) return {};
    std::string text(buffer.data(), static_cast<size_t>(n));
    text = text.substr(0, text.find('\n'));
    for (char& c : text) {
      if (static_cast<unsigned char>(c) < 32) c = ' ';
    }
    return text;
  }

  PrinterPortName port_;
  std::string command_;
  int pipe_fd_;
  int output_fd_;
  pid_t pid_;
};

class CaptureSink final : public PrinterOutput::Sink {
 public:
  explicit CaptureSink(std::shared_ptr<PrinterCapture> capture) : capture_(std::move(capture)) {
    ++capture_->opens;
  }
  Status Write(std::string_view bytes, size_t* sent) override {
    if (capture_->failures > 0) {
      --capture_->failures;
      return MakeError(capture_->failure, "captured printer: failure asked for by the test");
    }
    capture_->bytes.append(bytes);
    *sent = bytes.size();
    return {};
  }
  Status Close() override {
    ++capture_->closes;
    return {};
  }

 private:
  std::shared_ptr<PrinterCapture> capture_;
};

Result<std::unique_ptr<PrinterOutput::Sink>> OpenFile(PrinterPortName port,
                                                      const std::string& path) {
  // A report is appended only to a plain file of the user's own: never through a link, and never
  // to a FIFO or another user's file put in its place (a shared working directory).
  const int fd = ::open(path.c_str(),
                        O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK,
                        0660);
  if (fd < 0) {
    const int e = errno;
    if (e == ELOOP || e == ENXIO || e == EISDIR) {
      return MakeError(DosCode::kDeviceUnavailable,
                       std::string(PortText(port)) + ": " + path + " is not a plain file: not used");
    }
    const DosCode code =
        (e == ENOSPC || e == EDQUOT) ? DosCode::kDiskFull : DosCode::kDeviceUnavailable;
    return MakeError(code, Describe(port, "cannot open " + path, e));
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::getuid()) {
    ::close(fd);
    return MakeError(DosCode::kDeviceUnavailable, std::string(PortText(port)) + ": " + path +
                                                      " is not a plain file of yours: not used");
  }
  // Blocking again: the writes wait for the disk as before.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return std::unique_ptr<PrinterOutput::Sink>(
      std::make_unique<DescriptorSink>(port, fd, FileWriteError));
}

// Non-blocking, so that a serial port without carrier cannot hang the open and a printer that
// is off line turns into the not-ready notice instead of a frozen screen.
Result<std::unique_ptr<PrinterOutput::Sink>> OpenDevice(PrinterPortName port,
                                                        const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    const int e = errno;
    DosCode code = DosCode::kDeviceUnavailable;
    if (e == ENOSPC) code = DosCode::kOutOfPaper;
    if (e == EIO) code = DosCode::kDeviceIoError;
    return MakeError(code, Describe(port, "cannot open " + path, e));
  }
  return std::unique_ptr<PrinterOutput::Sink>(
      std::make_unique<DescriptorSink>(port, fd, DeviceWriteError));
}

Result<std::unique_ptr<PrinterOutput::Sink>> OpenCommand(PrinterPortName port,
                                                         const std::string& command) {
  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) {
    return MakeError(DosCode::kDeviceUnavailable, Describe(port, "cannot make a pipe", errno));
  }
  int output = ::memfd_create("kestovan-print-output", MFD_CLOEXEC);
  if (output < 0) output = ::open("/dev/null", O_WRONLY | O_CLOEXEC);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[0], 0);
  if (output >= 0) {
    posix_spawn_file_actions_adddup2(&actions, output, 1);
    posix_spawn_file_actions_adddup2(&actions, output, 2);
  }
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  posix_spawnattr_t attributes;
  InitChildAttributes(&attributes);
  // A process group of its own, so that StopCommand reaches what the shell starts.
  short flags = 0;
  posix_spawnattr_getflags(&attributes, &flags);
  posix_spawnattr_setflags(&attributes, static_cast<short>(flags | POSIX_SPAWN_SETPGROUP));
  posix_spawnattr_setpgroup(&attributes, 0);

  std::string shell = "/bin/sh", name = "sh", dash_c = "-c", line = command;
  char* argv[] = {name.data(), dash_c.data(), line.data(), nullptr};
  pid_t pid = -1;
  const int spawned = ::posix_spawn(&pid, shell.c_str(), &actions, &attributes, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(pipe_fds[0]);
  if (spawned != 0) {
    ::close(pipe_fds[1]);
    if (output >= 0) ::close(output);
    return MakeError(DosCode::kDeviceUnavailable,
                     Describe(port, "cannot start print command \"" + command + "\"", spawned));
  }
  ::fcntl(pipe_fds[1], F_SETFL, ::fcntl(pipe_fds[1], F_GETFL) | O_NONBLOCK);
  return std::unique_ptr<PrinterOutput::Sink>(
      std::make_unique<CommandSink>(port, command, pipe_fds[1], output, pid));
}

}  // namespace

std::string_view PortText(PrinterPortName port) {
  switch (port) {
    case PrinterPortName::kLpt2:
      return "LPT2";
    case PrinterPortName::kCom1:
      return "COM1";
    case PrinterPortName::kCom2:
      return "COM2";
    case PrinterPortName::kLpt1:
      break;
  }
  return "LPT1";
}

PrinterPortName PortFromText(std::string_view text) {
  std::string name;
  for (char c : text) {
    if (c == ' ' || c == ':') break;
    name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  const size_t rest = text.find_first_not_of(" :", name.size());
  if (rest != std::string_view::npos) return PrinterPortName::kLpt1;
  for (auto port : {PrinterPortName::kLpt2, PrinterPortName::kCom1, PrinterPortName::kCom2}) {
    if (name == PortText(port)) return port;
  }
  return PrinterPortName::kLpt1;
}

PrinterDestination PrinterDestination::File(std::string path) {
  return {Kind::kFile, std::move(path), nullptr};
}
PrinterDestination PrinterDestination::Device(std::string path) {
  return {Kind::kDevice, std::move(path), nullptr};
}
PrinterDestination PrinterDestination::Command(std::string command_line) {
  return {Kind::kCommand, std::move(command_line), nullptr};
}
PrinterDestination PrinterDestination::Captured(std::shared_ptr<PrinterCapture> capture) {
  return {Kind::kCapture, {}, std::move(capture)};
}

Result<PrinterDestination> ParsePrinterDestination(std::string_view setting) {
  const size_t colon = setting.find(':');
  const std::string_view kind = setting.substr(0, colon);
  const std::string rest =
      colon == std::string_view::npos ? std::string() : std::string(setting.substr(colon + 1));
  if (rest.empty()) {
    return MakeError(DosCode::kDeviceUnavailable,
                     "printer setting without a destination: \"" + std::string(setting) + "\"");
  }
  if (kind == "file") return PrinterDestination::File(rest);
  if (kind == "device") return PrinterDestination::Device(rest);
  if (kind == "command") return PrinterDestination::Command(rest);
  return MakeError(DosCode::kDeviceUnavailable,
                   "printer setting of unknown kind: \"" + std::string(setting) + "\"");
}

void SetPrinterDestination(PrinterPortName port, PrinterDestination destination) {
  destinations[Index(port)] = std::move(destination);
}

void ResetPrinterDestinations() {
  for (auto& destination : destinations) destination.reset();
}

std::string DefaultPrinterFile(PrinterPortName port) {
  return std::string(PortText(port)) + ".PRN";
}

PrinterDestination PrinterDestinationOf(PrinterPortName port) {
  const auto& destination = destinations[Index(port)];
  return destination ? *destination : PrinterDestination::File(DefaultPrinterFile(port));
}

void SetPrinterStallTimeout(std::chrono::milliseconds timeout) { stall_timeout = timeout; }

PrinterOutput::PrinterOutput() = default;
PrinterOutput::~PrinterOutput() = default;
PrinterOutput::PrinterOutput(PrinterOutput&&) noexcept = default;
PrinterOutput& PrinterOutput::operator=(PrinterOutput&&) noexcept = default;

Status PrinterOutput::Open(PrinterPortName port) {
  Status previous = Close();
  has_failed_ = false;
  const PrinterDestination destination = PrinterDestinationOf(port);
  Result<std::unique_ptr<Sink>> opened = MakeError(DosCode::kDeviceUnavailable);
  switch (destination.kind) {
    case PrinterDestination::Kind::kFile:
      opened = OpenFile(port, destination.target);
      break;
    case PrinterDestination::Kind::kDevice:
      opened = OpenDevice(port, destination.target);
      break;
    case PrinterDestination::Kind::kCommand:
      opened = OpenCommand(port, destination.target);
      break;
    case PrinterDestination::Kind::kCapture:
      if (destination.capture == nullptr) {
        return MakeError(DosCode::kDeviceUnavailable, "captured printer without a capture");
      }
      opened = std::unique_ptr<Sink>(std::make_unique<CaptureSink>(destination.capture));
      break;
  }
  if (!opened.ok()) return opened.error();
  sink_ = std::move(opened).value();
  return previous;
}

Status PrinterOutput::Write(std::string_view bytes) {
  if (sink_ == nullptr) return MakeError(DosCode::kBadFileNumber, "printer port is not open");
  const size_t skip = has_failed_ && bytes == failed_bytes_ ? failed_sent_ : 0;
  has_failed_ = false;
  size_t sent = 0;
  Status status = sink_->Write(bytes.substr(skip), &sent);
  if (!status.ok()) {
    failed_bytes_.assign(bytes);
    failed_sent_ = skip + sent;
    has_failed_ = true;
  }
  return status;
}

Status PrinterOutput::Close() {
  if (sink_ == nullptr) return {};
  Status status = sink_->Close();
  sink_.reset();
  has_failed_ = false;
  return status;
}

}  // namespace platform
