// The ncurses side of the terminal back end: taking and giving back the tty, signals, the size
// check, copying the renderer's cells out, and reading key bytes.
//
// Traps avoided here:
// - ncurses only draws; keys are read from fd 0 by this file, so that every byte goes through
//   the key decoder and nothing is left to ncurses' own key table.
// - Only LC_CTYPE is set (ncursesw needs a UTF-8 character type); LC_NUMERIC stays "C" so that
//   no formatted amount ever gets a decimal comma.
// - The signal handlers install before ncurses starts, so that ncurses keeps its hands off
//   SIGWINCH and the resize is handled here, between keys, never inside an update.
#include "platform/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "platform/key_decoder.h"
#include "platform/keyboard.h"
#include "platform/recovery.h"
#include "platform/terminal_render.h"

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <curses.h>

namespace platform {
namespace {

struct TerminalState {
  bool active = false;
  bool suspended = false;
  bool too_small = false;
  SCREEN* screen = nullptr;
  termios shell_modes{};
  int colours = 0;
  std::optional<ScreenState> shown;  // what the terminal holds; empty: repaint all
};
TerminalState g;

// Read by the signal handlers: the bytes that put the terminal back, and the shell's modes.
char g_restore_bytes[256];
std::size_t g_restore_length = 0;
volatile std::sig_atomic_t g_restore_armed = 0;
volatile std::sig_atomic_t g_end_signal = 0;
volatile std::sig_atomic_t g_resized = 0;
volatile std::sig_atomic_t g_continued = 0;

void RestoreTty() {
  if (!g_restore_armed) return;
  ssize_t ignored = write(STDOUT_FILENO, g_restore_bytes, g_restore_length);
  (void)ignored;
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &g.shell_modes);
}

void OnCrash(int signal_number) {
  RestoreTty();
  g_restore_armed = 0;
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

void OnEnd(int signal_number) {
  if (g_end_signal != 0) {  // asked twice: the program is not reading keys; end it now
    OnCrash(signal_number);
    return;
  }
  g_end_signal = signal_number;
}

void OnResize(int) { g_resized = 1; }
void OnContinue(int) {
  g_continued = 1;
  g_resized = 1;
}

void Handle(int signal_number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a waiting key read wakes up and sees the flag
  sigaction(signal_number, &action, nullptr);
}

void InstallSignalHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (int s : {SIGHUP, SIGTERM, SIGINT, SIGQUIT}) Handle(s, OnEnd);
  for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) Handle(s, OnCrash);
  Handle(SIGWINCH, OnResize);
  Handle(SIGCONT, OnContinue);
  std::signal(SIGPIPE, SIG_IGN);
}

void AppendCapability(const char* name) {
  char* text = tigetstr(const_cast<char*>(name));
  if (text == nullptr || text == reinterpret_cast<char*>(-1)) return;
  const std::size_t length = std::strlen(text);
  if (g_restore_length + length > sizeof g_restore_bytes) return;
  std::memcpy(g_restore_bytes + g_restore_length, text, length);
  g_restore_length += length;
}

void SetUpColours() {
  g.colours = 0;
  if (!has_colors() || start_color() == ERR) return;
  if (COLORS >= 16 && COLOR_PAIRS >= 256) {
    g.colours = 16;
  } else if (COLORS >= 8 && COLOR_PAIRS >= 64) {
    g.colours = 8;
  } else {
    return;
  }
  for (int foreground = 0; foreground < g.colours; ++foreground) {
    for (int background = 0; background < g.colours; ++background) {
      const int pair = PairNumber(TerminalPen{foreground, background}, g.colours);
      if (pair != 0) {
        init_pair(static_cast<short>(pair), static_cast<short>(foreground),
                  static_cast<short>(background));
      }
    }
  }
}

void ShowTooSmall() {
  ::werase(stdscr);
  // Word-wrapped to the window, so that every word of it can be read.
  const std::string message = TooSmallMessage(LINES, COLS);
  const std::size_t width = static_cast<std::size_t>(std::max(COLS, 1));
  std::size_t at = 0;
  for (int row = 0; row < LINES && at < message.size(); ++row) {
    std::size_t length = std::min(width, message.size() - at);
    if (at + length < message.size()) {
      const std::size_t blank = message.rfind(' ', at + length);
      if (blank != std::string::npos && blank > at) length = blank - at;
    }
    ::mvwaddnstr(stdscr, row, 0, message.c_str() + at, static_cast<int>(length));
    at += length;
    while (at < message.size() && message[at] == ' ') ++at;
  }
  curs_set(0);
  ::wrefresh(stdscr);
}

// Between keys and at each render: a changed window size or a return from a stop.
void CheckWindow() {
  if (!g.active || g.suspended) return;
  if (g_continued) {
    g_continued = 0;
    reset_prog_mode();
  }
  if (g_resized) {
    g_resized = 0;
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
      resize_term(size.ws_row, size.ws_col);
    }
    ::clearok(curscr, TRUE);
    g.shown.reset();
  }
  const bool small = LINES < kScreenRows || COLS < kScreenColumns;
  if (small) {
    ShowTooSmall();
  } else if (g.too_small) {
    ::werase(stdscr);
    g.shown.reset();
  }
  g.too_small = small;
}

void Draw(const ScreenState& screen) {
  CheckWindow();
  if (!g.active || g.suspended || g.too_small) return;
  for (const CellUpdate& update : ChangedCells(g.shown ? &*g.shown : nullptr, screen)) {
    const TerminalPen pen = PenFor(update.attribute, g.colours);
    attr_t attributes = pen.bold ? A_BOLD : A_NORMAL;
    short pair = 0;
    if (g.colours != 0) {
      pair = static_cast<short>(PairNumber(pen, g.colours));
    } else if ((update.attribute & 0x70) != 0) {
      attributes |= A_REVERSE;  // no colours: a coloured background shows reversed
    }
    const wchar_t text[2] = {static_cast<wchar_t>(update.glyph), L'\0'};
    cchar_t cell;
    setcchar(&cell, text, attributes, pair, nullptr);
    // Without scrolling the last cell of the screen is placed, not scrolled past.
    ::mvwadd_wch(stdscr, update.row - 1, update.column - 1, &cell);
  }
  ::wmove(stdscr, screen.cursor_row - 1, screen.cursor_column - 1);
  curs_set(screen.cursor_visible ? 1 : 0);
  ::wrefresh(stdscr);
  g.shown = screen;
}

class TerminalBackend final : public ConsoleBackend {
 public:
  void Render(const ScreenState& screen) override { Draw(screen); }
  void Bell() override {
    if (g.active && !g.suspended) beep();
  }
};

[[noreturn]] void EndProgram(const std::string& why) {
  throw ProgramEnded{MakeError(DosCode::kDeviceIoError, why)};
}

}  // namespace

bool EndAsked() { return g_end_signal != 0; }

void NoteEndSignal(int signal_number) { g_end_signal = signal_number; }

void EndIfAsked() {
  if (g_end_signal == SIGHUP) EndProgram("the terminal hung up");
  if (g_end_signal != 0) EndProgram("ended by signal " + std::to_string(g_end_signal));
}

namespace {

class TerminalKeyboard final : public Keyboard {
 public:
  std::string ReadKey() override {
    RunKeyWaitHook();
    TheConsole().Flush();
    for (;;) {
      CheckEnd();
      if (auto key = Ready()) return *key;
      int timeout = -1;
      if (const auto deadline = decoder_.Deadline()) {
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(*deadline - KeyDecoder::Clock::now());
        timeout = static_cast<int>(std::max<long>(0, left.count()));
      }
      Wait(timeout);
    }
  }

  std::string PollKey() override {
    TheConsole().Flush();
    CheckEnd();
    Wait(0);
    return Ready().value_or(std::string());
  }

 private:
  void CheckEnd() {
    EndIfAsked();
    if (hung_up_) EndProgram("the terminal hung up");
  }

  // A key while the screen can be seen; none while the window is too small, so that nothing is
  // typed blind.
  std::optional<std::string> Ready() {
    if (g_resized || g_continued) TheConsole().Flush();
    if (g.too_small) return std::nullopt;
    return decoder_.Next(KeyDecoder::Clock::now());
  }

  // Waits up to timeout ms (-1: for ever) for bytes or a signal, and feeds what came. Bytes typed
  // while the window is too small are read and dropped: the user could not see the screen they
  // would act on, and they must not land in a field or move a bar once it is enlarged.
  void Wait(int timeout) {
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    const int ready = poll(&fd, 1, g.too_small ? -1 : timeout);
    if (ready <= 0) return;  // timed out, or a signal to look at
    if ((fd.revents & POLLIN) != 0) {
      char bytes[256];
      const ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
      if (count > 0) {
        // A resize that came with the bytes is taken in first: they were typed at its size.
        if (g_resized || g_continued) TheConsole().Flush();
        if (!g.too_small) {
          decoder_.Feed(std::string_view(bytes, static_cast<std::size_t>(count)),
                        KeyDecoder::Clock::now());
        }
      } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
        hung_up_ = true;
      }
    } else if ((fd.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
      hung_up_ = true;
    }
  }

  KeyDecoder decoder_;
  bool hung_up_ = false;
};

void StopAtExit() { StopTerminal(); }

}  // namespace

Status StartTerminal(const ScreenState* initial) {
  if (g.active) {
    if (initial != nullptr) TheConsole().SetState(*initial);
    TheConsole().Flush();
    return {};
  }
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    return MakeError(DosCode::kDeviceUnavailable, "the console is not a terminal");
  }
  if (tcgetattr(STDIN_FILENO, &g.shell_modes) != 0) {
    return MakeError(DosCode::kDeviceUnavailable, "cannot read the terminal's modes");
  }
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");

  InstallSignalHandlers();
  g.screen = newterm(nullptr, stdout, stdin);
  if (g.screen == nullptr) {
    return MakeError(DosCode::kDeviceUnavailable, "unknown terminal type");
  }
  set_term(g.screen);
  raw();
  noecho();
  nonl();
  ::intrflush(stdscr, FALSE);
  ::keypad(stdscr, FALSE);
  ::scrollok(stdscr, FALSE);
  ::idlok(stdscr, FALSE);
  SetUpColours();

  termios modes{};
  tcgetattr(STDIN_FILENO, &modes);
  modes.c_lflag &= ~static_cast<tcflag_t>(ISIG | IEXTEN | ICANON | ECHO);
  modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &modes);
  def_prog_mode();

  g_restore_length = 0;
  AppendCapability("sgr0");
  AppendCapability("cnorm");
  AppendCapability("rmcup");
  g_restore_armed = 1;

  static bool at_exit_registered = false;
  if (!at_exit_registered) {
    at_exit_registered = true;
    std::atexit(StopAtExit);
  }

  g.active = true;
  g.suspended = false;
  g.too_small = false;
  g.shown.reset();
  g_resized = 0;
  if (initial != nullptr) TheConsole().SetState(*initial);
  TheConsole().AttachBackend(std::make_unique<TerminalBackend>());
  InstallKeyboard(std::make_unique<TerminalKeyboard>());
  TheConsole().Flush();
  return {};
}

void StopTerminal() {
  if (!g.active) return;
  g.active = false;
  g_restore_armed = 0;
  TheConsole().DetachBackend();
  InstallKeyboard(nullptr);
  if (g.suspended) reset_prog_mode();
  endwin();
  delscreen(g.screen);
  g.screen = nullptr;
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &g.shell_modes);
  g.suspended = false;
  g.shown.reset();
}

void SuspendTerminal() {
  if (!g.active || g.suspended) return;
  TheConsole().Flush();
  vid_attr(A_NORMAL, 0, nullptr);
  std::fflush(stdout);
  def_prog_mode();
  tcsetattr(STDIN_FILENO, TCSADRAIN, &g.shell_modes);
  g.suspended = true;
}

void ResumeTerminal() {
  if (!g.active || !g.suspended) return;
  g.suspended = false;
  reset_prog_mode();
  g_resized = 1;  // the size may have changed meanwhile, and the screen holds other text
  TheConsole().Flush();
}

bool TerminalActive() { return g.active; }

}  // namespace platform
