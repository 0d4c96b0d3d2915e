// Notices and yes/no questions.
#include "lib/spmessage.h"

#include <string_view>

#include "lib/common.h"
#include "lib/sphelp.h"
#include "platform/console.h"
#include "platform/keyboard.h"

namespace lib {
namespace {

constexpr std::string_view kNoticeTail = " Press <space> to continue. ";
constexpr std::string_view kYesKeys = "Yy1";
constexpr std::string_view kNoKeys = "Nn0";

int16_t ColourOrText(int16_t colour) { return colour > 0 ? colour : Common().ColourText; }

// A screen row never passes 25, whatever the caller's row.
int16_t OnScreen(int row) {
  return static_cast<int16_t>(row < 1 ? 1 : (row > platform::kScreenRows ? platform::kScreenRows
                                                                         : row));
}

// Rounds a centred position to a whole column, halves going to the even one, and lifts anything
// below 1 to 1, so text too wide to centre starts at the left edge. For 80 characters in
// PressSpaceMessage, (79 - 80) / 2 + 1 = 0.5 rounds to 0 and becomes 1.
int16_t StartColumn(double centred) {
  const auto column = static_cast<long>(RoundHalfEven(centred));
  return static_cast<int16_t>(column < 1 ? 1 : column);
}

void WaitForSpace() {
  for (;;) {
    const std::string key = platform::TheKeyboard().ReadKey();
    if (key == " " || key == "\r") return;
  }
}

}  // namespace

void ClearLine(int16_t row) {
  auto& console = platform::TheConsole();
  console.Locate(OnScreen(row), 1);
  console.Print(std::string(79, ' '));
}

std::string NoticeWithDetail(const std::string& text, const std::string& detail) {
  const std::size_t frame = text.size() + 4;  // " (" and ")."
  // The test keeps the unsigned subtraction from wrapping. Only detail is cut, never text: 25
  // characters of text leave 79 - 29 = 50 for it, and 75 or more leave none.
  const std::size_t room = kLongestNotice > frame ? kLongestNotice - frame : 0;
  return text + " (" + detail.substr(0, room) + ").";
}

void PressSpaceMessage(const std::string& message, int16_t row, int16_t colour) {
  auto& console = platform::TheConsole();
  console.Colour(ColourOrText(colour));
  const auto length = static_cast<double>(message.size());
  if (message.size() > 50) {
    // Two rows; the second stays on the screen even when the caller asked for row 25.
    const int16_t first = OnScreen(row < platform::kScreenRows ? row : platform::kScreenRows - 1);
    const int16_t column = StartColumn((79.0 - length) / 2.0 + 1.0);
    console.Locate(first, column);
    // The cut ends the message at column 80 at the latest; from column 1 at most 80 characters are
    // printed.
    console.Print(message.substr(0, static_cast<std::size_t>(81 - column)));
    console.Locate(static_cast<int16_t>(first + 1), column);
    console.ShowCursor(true);
    console.Print(kNoticeTail);
    WaitForSpace();
    console.ShowCursor(false);
    ClearLine(first);
    ClearLine(static_cast<int16_t>(first + 1));
  } else {
    const int16_t at = OnScreen(row);
    // 52 is 80 less the 28 characters of the tail, so notice and tail are centred together. At 50
    // characters they fill columns 2 to 79, which ClearLine blanks whole.
    console.Locate(at, StartColumn((52.0 - length) / 2.0 + 1.0));
    console.ShowCursor(true);
    console.Print(message);
    console.Print(kNoticeTail);
    WaitForSpace();
    console.ShowCursor(false);
    ClearLine(at);
  }
  console.Colour(Common().ColourText);
}

void AskYesNo(const std::string& prompt, int16_t row, int16_t& column, int16_t erase,
              std::string& answer, int16_t colour) {
  auto& console = platform::TheConsole();
  answer.clear();
  console.Colour(ColourOrText(colour));
  // The column found here goes back to the caller, so a later call with the same variable keeps
  // that place instead of centring its own prompt. 68 is 79 less 8 characters for " (y/n)? " and 3
  // for the answer.
  if (column == 0) {
    column = StartColumn((68.0 - static_cast<double>(prompt.size())) / 2.0 + 1.0);
  }
  const int16_t at = OnScreen(row);
  console.Locate(at, column);
  console.ShowCursor(true);
  console.Print(prompt);
  console.Print(" (y/n)");
  console.Print("? ");
  std::string key;
  for (;;) {
    key = platform::TheKeyboard().ReadKey();
    // The length test passes over longer key strings and keeps key[0] from being read on an empty
    // one.
    if (key.size() == 1 && (kYesKeys.find(key[0]) != std::string_view::npos ||
                            kNoKeys.find(key[0]) != std::string_view::npos)) {
      break;
    }
  }
  console.Colour(Common().ColourText);
  console.ShowCursor(false);
  if (kYesKeys.find(key[0]) != std::string_view::npos) {
    answer = "Y";
    console.Print("Yes");
  } else {
    answer = "N";
    // The trailing blank makes both answers three cells wide, which the erase width below counts
    // on.
    console.Print("No ");
  }
  if (erase != 0) {
    console.Colour(Common().ColourBackground);
    console.Locate(at, column);
    console.Print(std::string(prompt.size() + 11, ' '));
  }
  console.Colour(Common().ColourText);
}

}  // namespace lib
