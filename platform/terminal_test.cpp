// The terminal back end on a real pseudo-terminal: a child process takes it and reports every
// key it reads through a pipe, while the parent plays the user at the other end.
#include "platform/terminal.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "platform/keyboard.h"

namespace platform {
namespace {

class PtyStation {
 public:
  PtyStation() {
    int report[2];
    if (pipe(report) != 0) return;
    winsize size{25, 80, 0, 0};
    child_ = forkpty(&master_, nullptr, nullptr, &size);
    if (child_ == 0) {
      close(report[0]);
      setenv("TERM", "xterm", 1);
      if (!StartTerminal().ok()) _exit(2);
      Say(report[1], "ready\n");
      for (;;) Say(report[1], TheKeyboard().ReadKey() + "\n");
    }
    close(report[1]);
    report_ = report[0];
  }
  ~PtyStation() {
    if (child_ > 0) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    if (report_ >= 0) close(report_);
  }
  bool started() const { return child_ > 0 && master_ >= 0 && report_ >= 0; }

  void Resize(unsigned short rows, unsigned short columns) {
    winsize size{rows, columns, 0, 0};
    ioctl(master_, TIOCSWINSZ, &size);
  }
  void Type(const std::string& bytes) { (void)!write(master_, bytes.data(), bytes.size()); }

  // The next line the child reported, draining its screen output meanwhile; "" after timeout_ms.
  std::string NextReport(int timeout_ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
      const size_t end = reported_.find('\n');
      if (end != std::string::npos) {
        std::string line = reported_.substr(0, end);
        reported_.erase(0, end + 1);
        return line;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          until - std::chrono::steady_clock::now());
      if (left.count() <= 0) return "";
      pollfd fds[2] = {{report_, POLLIN, 0}, {master_, POLLIN, 0}};
      if (poll(fds, 2, static_cast<int>(left.count())) <= 0) continue;
      char bytes[4096];
      if ((fds[0].revents & POLLIN) != 0) {
        const ssize_t n = read(report_, bytes, sizeof bytes);
        if (n <= 0) return "";
        reported_.append(bytes, static_cast<size_t>(n));
      }
      if ((fds[1].revents & POLLIN) != 0) (void)!read(master_, bytes, sizeof bytes);
    }
  }
  // Lets the child take in a resize while its screen output is drained.
  void Settle() { EXPECT_EQ(NextReport(300), ""); }

 private:
  static void Say(int fd, const std::string& text) { (void)!write(fd, text.data(), text.size()); }

  pid_t child_ = -1;
  int master_ = -1;
  int report_ = -1;
  std::string reported_;
};

TEST(TerminalTest, KeysTypedWhileTheWindowIsTooSmallAreDropped) {
  PtyStation station;
  ASSERT_TRUE(station.started());
  ASSERT_EQ(station.NextReport(5000), "ready");
  station.Resize(10, 40);
  station.Settle();
  station.Type("ace");  // typed blind: the notice covers the screen
  station.Settle();
  station.Resize(25, 80);
  station.Settle();
  station.Type("x");
  EXPECT_EQ(station.NextReport(5000), "x");
}

}  // namespace
}  // namespace platform
