// The screen as the programs see it: a 25 x 80 cell model (code page 437 character and DOS
// colour attribute per cell), the cursor and the current colours. The model is the truth;
// reading back cells and saving and restoring areas work on it. A back end (the terminal, or
// none for tests) renders it: Flush() sends only the cells that changed.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;

// Attribute byte: bits 0-3 foreground (PC palette 0-15), bits 4-7 background (0-15, bright
// backgrounds allowed as with blink off). Blinking foregrounds (16-31) show as their colour.
struct Cell {
  uint8_t character = ' ';
  uint8_t attribute = 0x07;
  bool operator==(const Cell&) const = default;
};

// Everything of the screen that outlives a program at a hand-over.
struct ScreenState {
  std::array<Cell, kScreenRows * kScreenColumns> cells{};
  int cursor_row = 1;
  int cursor_column = 1;
  bool cursor_visible = true;
  int foreground = 7;
  int background = 0;
  int border = 0;
  bool operator==(const ScreenState&) const = default;

  std::string Serialize() const;
  // False on bytes that are not a serialized screen; *this is then unchanged.
  bool Parse(std::string_view bytes);
};

class Console;

// Renders the model. The terminal back end lives in terminal_console.cpp.
class ConsoleBackend {
 public:
  virtual ~ConsoleBackend() = default;
  virtual void Render(const ScreenState& screen) = 0;
  virtual void Bell() = 0;
};

class Console {
 public:
  Console();
  ~Console();

  // Rows and columns count from 1.
  void Locate(int row, int column);
  int CursorRow() const { return state_.cursor_row; }
  int CursorColumn() const { return state_.cursor_column; }
  void ShowCursor(bool visible);
  bool CursorVisible() const { return state_.cursor_visible; }

  // Foreground 0-15 (16-31 blinking), background 0-15; a negative value keeps the current one.
  void Colour(int foreground, int background = -1);
  void Border(int colour);
  int Foreground() const { return state_.foreground; }
  int Background() const { return state_.background; }
  int BorderColour() const { return state_.border; }
  uint8_t CurrentAttribute() const;

  // Writes code page 437 bytes at the cursor in the current colours, advancing; wraps at column
  // 80. Every byte is a glyph (no control codes). Writing the last cell of row 25 does not scroll.
  void Print(std::string_view bytes);
  // The DOS line end: column 1 of the next row; on row 25 the screen scrolls up one row.
  void NewLine();
  void Cls();  // blanks in the current colours, cursor home
  void Bell();
  int BellCount() const { return bell_count_; }

  Cell CellAt(int row, int column) const;
  void PutCell(int row, int column, Cell cell);
  // A row's characters as text (80 code page 437 bytes), for tests and the shell's save.
  std::string RowText(int row) const;

  const ScreenState& State() const { return state_; }
  void SetState(const ScreenState& state);

  void AttachBackend(std::unique_ptr<ConsoleBackend> backend);
  void DetachBackend();
  bool HasBackend() const { return backend_ != nullptr; }
  void Flush();
  // Flush() when the last one is 100 ms old: for progress lines of a long run that reads no key.
  void FlushIfDue();

 private:
  ScreenState state_;
  int bell_count_ = 0;
  std::unique_ptr<ConsoleBackend> backend_;
  std::chrono::steady_clock::time_point last_flush_{};
};

// The one screen of the program.
Console& TheConsole();

}  // namespace platform
