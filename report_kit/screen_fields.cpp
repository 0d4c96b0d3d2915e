// The field side of a report's question screen (see screen_fields.h).
#include "report_kit/screen_fields.h"

#include <cstdint>

#include "lib/basic_number.h"
#include "lib/common.h"
#include "lib/sphelp.h"
#include "lib/spinput.h"
#include "lib/spmessage.h"
#include "platform/console.h"

namespace report_kit {

// Shows a question's text and answer on the console and turns the key that ends an entry into the
// number of the next question. InputText edits one field and returns its last key, MoveOfKey maps
// that key to a move, and NextQuestion applies the move. Leaving and asking for confirmation are
// up to the caller. The text colour and key codes are read from the shared common block at each
// call.
void Beep() { platform::TheConsole().Bell(); }

void PrintAt(int row, int column, std::string_view text) {
  auto &console = platform::TheConsole();
  console.Colour(lib::Common().ColourText);
  console.Locate(row, column);
  // Never past column 80: a line that would wrap is cut.
  const int room = 81 - column;
  // Column 5 leaves room for 76 characters. From column 81 on nothing is printed; the test also
  // keeps a negative room from becoming a huge size_t.
  console.Print(room <= 0 ? std::string_view{} : text.substr(0, static_cast<size_t>(room)));
}

void ClearRow(int row) { lib::ClearLine(static_cast<int16_t>(row)); }

void Echo(int row, std::string_view text) { PrintAt(row, 5, lib::PadRight(text, 70)); }

std::string InputText(const FieldSpec &field, std::string &value) {
  int16_t row = static_cast<int16_t>(field.row), column = static_cast<int16_t>(field.column),
          max = static_cast<int16_t>(field.max_length), upper = field.upper_case ? 1 : 0,
          numeric = field.numeric ? 1 : 0, yes_no = field.yes_no ? 1 : 0, masked = 0, exits = 1,
          width = static_cast<int16_t>(field.width > 0 ? field.width : field.max_length);
  std::string key;
  lib::InputField(row, column, max, upper, numeric, yes_no, masked, exits, width, key, value);
  return key;
}

bool IsLeaveKey(const std::string &key) {
  // Enter arrives as an empty key and is ruled out first, so it can't match an empty KeyEscape.
  return !key.empty() && (key == lib::Common().KeyEscape || key == "\x1b");
}

Move MoveOfKey(const std::string &key) {
  const lib::CommonBlock &b = lib::Common();
  if (key.empty() || key == b.KeyDown) return Move::kOn;
  if (IsLeaveKey(key)) return Move::kLeave;
  if (key == b.KeyUp) return Move::kBack;
  if (key == b.KeyHome) return Move::kFirst;
  if (key == b.KeyEnd) return Move::kLast;
  // A key with no move of its own asks the same question again.
  return Move::kRepeat;
}

bool AnswersConfirmed() {
  int16_t column = 0;
  std::string answer;
  lib::AskYesNo("Are the above correct", lib::kConfirmLine, column, 0, answer, 0);
  ClearRow(lib::kConfirmLine);
  // Anything but "Y", an empty answer included, counts as no.
  return answer == "Y";
}

int NextQuestion(int current, int last, Move move) {
  switch (move) {
    case Move::kBack:
      return current > 1 ? current - 1 : 1;
    case Move::kOn:
      // With last 5, question 5 gives 6, so the caller must test for a result above last before
      // using it as a question.
      return current + 1;  // past last: the confirmation
    case Move::kFirst:
      return 1;
    case Move::kLast:
      return last;
    case Move::kLeave:
    case Move::kRepeat:
      break;
  }
  return current;
}

std::string Trim(std::string_view text) {
  // Only blanks are cut, so a trailing tab stays; a text of nothing but blanks becomes empty.
  const size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

std::string SignedNumber(long value) {
  // 5 becomes " 5" and -5 stays "-5", the minus sign taking the place of the blank.
  return value >= 0 ? " " + std::to_string(value) : std::to_string(value);
}

double TypedValue(std::string_view text) { return lib::ReadNumber(text); }

}  // namespace report_kit
