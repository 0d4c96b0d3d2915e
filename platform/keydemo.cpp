// The key demo: a double frame drawn with the code page 437 frame characters, and every key
// pressed shown as its DOS text in hex with its name. F10 leaves.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/recovery.h"
#include "platform/terminal.h"

namespace {

using platform::Console;
namespace keys = platform::keys;

// Rows 6 to 21 give 16 lines a column. Three columns of 25 start at 4, 29 and 54, and the last
// text ends at column 77, inside the frame at column 80.
constexpr int kFirstListRow = 6;
constexpr int kLastListRow = 21;
constexpr int kColumnWidth = 25;

// The table is searched first, so Enter, Tab, Backspace and Esc get their own names although they
// are control characters too. Only the rest reach the Ctrl rule.
std::string KeyName(const std::string& key) {
  static const std::vector<std::pair<const std::string*, const char*>> kNames = {
      {&keys::kF1, "F1"},
      {&keys::kF2, "F2"},
      {&keys::kF3, "F3"},
      {&keys::kF4, "F4"},
      {&keys::kF5, "F5"},
      {&keys::kF6, "F6"},
      {&keys::kF7, "F7"},
      {&keys::kF8, "F8"},
      {&keys::kF9, "F9"},
      {&keys::kF10, "F10"},
      {&keys::kHome, "Home"},
      {&keys::kUp, "Up"},
      {&keys::kPageUp, "PgUp"},
      {&keys::kLeft, "Left"},
      {&keys::kRight, "Right"},
      {&keys::kEnd, "End"},
      {&keys::kDown, "Down"},
      {&keys::kPageDown, "PgDn"},
      {&keys::kInsert, "Ins"},
      {&keys::kDelete, "Del"},
      {&keys::kEnter, "Enter"},
      {&keys::kBackspace, "Backspace"},
      {&keys::kTab, "Tab"},
      {&keys::kEsc, "Esc"},
      {&keys::kUnknown, "unknown key"},
  };
  for (const auto& [text, name] : kNames) {
    if (key == *text) return name;
  }
  if (key.size() == 1 && static_cast<unsigned char>(key[0]) < 32) {
    // Adding 64 turns a control code into its letter: 3 becomes 67, which is "C".
    return std::string("Ctrl-") + static_cast<char>(key[0] + 64);
  }
  if (key.size() == 1) return "'" + key + "'";
  // A two-byte text that starts with NUL but is not in the table is an extended key; what remains
  // is a character of several bytes.
  return key.size() == 2 && key[0] == '\0' ? "extended key" : "character";
}

std::string Hex(const std::string& key) {
  std::string text;
  // Unsigned, so that a byte such as 0xFF prints as "FF" and is not sign-extended to eight digits.
  for (unsigned char byte : key) {
    // Two hex digits, the space and the closing NUL.
    char digits[4];
    std::snprintf(digits, sizeof digits, "%02X ", byte);
    text += digits;
  }
  return text;
}

void PrintAt(Console& console, int row, int column, const std::string& text) {
  console.Locate(row, column);
  console.Print(text);
}

void DrawScreen(Console& console) {
  console.Colour(14, 1);
  console.Cls();
  // 78 frame characters and two corners fill the 80 columns.
  const std::string horizontal(78, '\xCD');
  PrintAt(console, 1, 1, "\xC9" + horizontal + "\xBB");
  for (int row = 2; row <= 24; ++row) {
    PrintAt(console, row, 1, "\xBA");
    PrintAt(console, row, 80, "\xBA");
  }
  // The whole of row 25, its last cell included: the screen must not scroll.
  PrintAt(console, 25, 1, "\xC8" + horizontal + "\xBC");
  console.Colour(15, 1);
  PrintAt(console, 2, 30, "KESTOVAN key demo");
  console.Colour(7, 1);
  PrintAt(console, 3, 4, "Press keys; each shows as its DOS text in hex. F10 leaves.");
  PrintAt(console, 23, 4,
          "Code page 437: \xB0\xB1\xB2 \x18\x19\x1A\x1B \x07 \x01\x02\x03\x04 \x9B\x9C\x9D "
          "\xE0\xE1\xE3 \xDB\xDC\xDF");
  console.Colour(0, 11);  // a bright background
  PrintAt(console, 24, 4, " bright background ");
  console.Colour(7, 1);
}

// The last keys in three columns, oldest first; the newest also on the "Last key" line.
void ShowKey(Console& console, std::vector<std::string>& lines, const std::string& key) {
  std::string line = Hex(key);
  // F1 gives "00 3B ", padded to ten characters so that the names line up. Padding the whole line
  // to 24 makes it blank out the longer text it may replace.
  line.resize(10, ' ');
  line += KeyName(key);
  line.resize(kColumnWidth - 1, ' ');
  lines.push_back(line);
  const int rows = kLastListRow - kFirstListRow + 1;
  // The list holds 48 lines; the 49th key pushes out the oldest.
  if (lines.size() > static_cast<std::size_t>(3 * rows)) lines.erase(lines.begin());
  console.Colour(15, 1);
  PrintAt(console, 5, 4, "Last key: " + line);
  console.Colour(7, 1);
  // All lines are drawn again, because dropping the oldest moves every other one up a place.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int at = static_cast<int>(i);
    // Fills downwards first: entry 20 goes to row 6 + 4 = 10 and column 4 + 25 = 29.
    PrintAt(console, kFirstListRow + at % rows, 4 + (at / rows) * kColumnWidth, lines[i]);
  }
}

}  // namespace

int main() {
  Console& console = platform::TheConsole();
  DrawScreen(console);
  console.ShowCursor(false);
  const platform::Status started = platform::StartTerminal();
  if (!started) {
    std::fprintf(stderr, "keydemo: %s\n", started.error().detail.c_str());
    return 1;
  }
  try {
    std::vector<std::string> lines;
    for (;;) {
      // ReadKey flushes the console before it waits, which is what brings the previous ShowKey to
      // the screen.
      const std::string key = platform::TheKeyboard().ReadKey();
      ShowKey(console, lines, key);
      if (key == keys::kF10) break;
    }
  } catch (const platform::ProgramEnded& ended) {
    // The terminal is stopped before the message is printed, so that the text does not land on the
    // demo's screen.
    platform::StopTerminal();
    std::fprintf(stderr, "keydemo: %s\n", ended.error.detail.c_str());
    return 1;
  }
  platform::StopTerminal();
  return 0;
}
