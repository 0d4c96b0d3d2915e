// The cell model of the screen and the DOS console's rules for writing to it.
#include "platform/console.h"

#include <algorithm>
#include <utility>

namespace platform {
namespace {

// Rows and columns count from 1 and cells from 0: row 1, column 1 is cell 0, and row 25, column 80
// is 24 * 80 + 79 = 1999. The caller must make sure that the place is on the screen.
int Index(int row, int column) { return (row - 1) * kScreenColumns + (column - 1); }
bool OnScreen(int row, int column) {
  return row >= 1 && row <= kScreenRows && column >= 1 && column <= kScreenColumns;
}

// Serialized screen: a tag, 2000 cells of character and attribute, then cursor row, cursor
// column, cursor visibility, foreground, background and border, one byte each.
constexpr std::string_view kTag = "KSCREEN1";
// 8 bytes of tag, 4000 of cells and 6 of state: 4014 in all.
constexpr std::size_t kSerializedSize = kTag.size() + 2 * kScreenRows * kScreenColumns + 6;

}  // namespace

// The order of the bytes must match Parse, which reads them back by position.
std::string ScreenState::Serialize() const {
  std::string bytes(kTag);
  bytes.reserve(kSerializedSize);
  for (const Cell& cell : cells) {
    bytes.push_back(static_cast<char>(cell.character));
    bytes.push_back(static_cast<char>(cell.attribute));
  }
  for (int value :
       {cursor_row, cursor_column, cursor_visible ? 1 : 0, foreground, background, border}) {
    bytes.push_back(static_cast<char>(value));
  }
  return bytes;
}

bool ScreenState::Parse(std::string_view bytes) {
  // The exact size is checked first, so the reads below need no bounds checks.
  if (bytes.size() != kSerializedSize || bytes.substr(0, kTag.size()) != kTag) return false;
  // Through uint8_t, so that bytes above 127 do not turn negative where char is signed.
  const auto byte = [&](std::size_t at) { return static_cast<uint8_t>(bytes[at]); };
  std::size_t at = kTag.size();
  // Filled apart from the object, which stays unchanged when the bytes are refused.
  ScreenState parsed;
  for (Cell& cell : parsed.cells) {
    cell.character = byte(at++);
    cell.attribute = byte(at++);
  }
  parsed.cursor_row = byte(at++);
  parsed.cursor_column = byte(at++);
  const int visible = byte(at++);
  parsed.foreground = byte(at++);
  parsed.background = byte(at++);
  parsed.border = byte(at++);
  // The cursor must be on the screen because Print uses it as an index without a check of its own.
  if (!OnScreen(parsed.cursor_row, parsed.cursor_column) || visible > 1 || parsed.foreground > 31 ||
      parsed.background > 15 || parsed.border > 15) {
    return false;
  }
  parsed.cursor_visible = visible == 1;
  *this = parsed;
  return true;
}

Console::Console() = default;
Console::~Console() = default;

// Out-of-range places are held to the screen's edge rather than refused, so that a miscounted
// column never loses the text.
void Console::Locate(int row, int column) {
  state_.cursor_row = std::clamp(row, 1, kScreenRows);
  state_.cursor_column = std::clamp(column, 1, kScreenColumns);
}

void Console::ShowCursor(bool visible) { state_.cursor_visible = visible; }

// Out-of-range colours wrap as the colour registers did (foreground mod 32, others mod 16).
void Console::Colour(int foreground, int background) {
  // A negative colour leaves the current one as it is; 33 becomes 1.
  if (foreground >= 0) state_.foreground = foreground % 32;
  if (background >= 0) state_.background = background % 16;
}

void Console::Border(int colour) {
  if (colour >= 0) state_.border = colour % 16;
}

uint8_t Console::CurrentAttribute() const {
  // Background in the high four bits, foreground in the low four. Foregrounds 16-31 lose their
  // fifth bit here: 30 on 1 gives 0x1E, the same as 14 on 1.
  return static_cast<uint8_t>(((state_.background & 15) << 4) | (state_.foreground & 15));
}

void Console::Print(std::string_view bytes) {
  const uint8_t attribute = CurrentAttribute();
  // Each byte fills a cell, carriage return and line feed included; only NewLine starts a new
  // line.
  for (char byte : bytes) {
    state_.cells[Index(state_.cursor_row, state_.cursor_column)] =
        Cell{static_cast<uint8_t>(byte), attribute};
    // The cursor moves on as soon as column 80 is written, not when the next character arrives.
    if (state_.cursor_column < kScreenColumns) {
      ++state_.cursor_column;
    } else if (state_.cursor_row < kScreenRows) {
      state_.cursor_column = 1;
      ++state_.cursor_row;
    }
    // The last cell of row 25: the cursor stays on it and nothing scrolls.
  }
}

void Console::NewLine() {
  state_.cursor_column = 1;
  if (state_.cursor_row < kScreenRows) {
    ++state_.cursor_row;
    return;
  }
  auto& cells = state_.cells;
  // Moves rows 2-25 up by one. The ranges overlap, which is fine front to back because the
  // destination comes first.
  std::move(cells.begin() + kScreenColumns, cells.end(), cells.begin());
  std::fill(cells.end() - kScreenColumns, cells.end(), Cell{' ', CurrentAttribute()});
}

void Console::Cls() {
  state_.cells.fill(Cell{' ', CurrentAttribute()});
  state_.cursor_row = 1;
  state_.cursor_column = 1;
}

void Console::Bell() {
  // Counted even without a backend.
  ++bell_count_;
  if (backend_ != nullptr) {
    // Brings the screen up to date before the bell sounds.
    Flush();
    backend_->Bell();
  }
}

Cell Console::CellAt(int row, int column) const {
  if (!OnScreen(row, column)) return Cell{};
  return state_.cells[Index(row, column)];
}

void Console::PutCell(int row, int column, Cell cell) {
  if (OnScreen(row, column)) state_.cells[Index(row, column)] = cell;
}

std::string Console::RowText(int row) const {
  std::string text;
  if (row < 1 || row > kScreenRows) return text;
  text.reserve(kScreenColumns);
  for (int column = 1; column <= kScreenColumns; ++column) {
    text.push_back(static_cast<char>(state_.cells[Index(row, column)].character));
  }
  return text;
}

// Taken over unchecked: the cursor must lie on the screen, as after a successful Parse.
void Console::SetState(const ScreenState& state) { state_ = state; }

// A backend attached before is destroyed. Nothing is drawn until the next flush.
void Console::AttachBackend(std::unique_ptr<ConsoleBackend> backend) {
  backend_ = std::move(backend);
}

void Console::DetachBackend() { backend_.reset(); }

void Console::Flush() {
  if (backend_ == nullptr) return;
  backend_->Render(state_);
  last_flush_ = std::chrono::steady_clock::now();
}

void Console::FlushIfDue() {
  if (backend_ == nullptr) return;
  // At most one redraw per 100 ms by this path. A direct Flush restarts the interval too, and the
  // steady clock keeps it independent of changes to the system time.
  if (std::chrono::steady_clock::now() - last_flush_ >= std::chrono::milliseconds(100)) Flush();
}

Console& TheConsole() {
  static Console console;
  return console;
}

}  // namespace platform
