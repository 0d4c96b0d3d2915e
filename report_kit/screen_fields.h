// The field side of a report's question screen as the listing and label
// programs ask it: text at a place, the answer echo, one-field entry from a
// field's description and the moves of a question loop. (The hint line is Hint of
// question_screen.h.)
#pragma once

#include <string>
#include <string_view>

namespace report_kit {

void Beep();
// Text at row, column in the text colour.
void PrintAt(int row, int column, std::string_view text);
void ClearRow(int row);
// A question's answer (or its label again): column 5 of the row, blank-padded
// to 70 columns, so that the frame of the question screen stays.
void Echo(int row, std::string_view text);

struct FieldSpec {
  int row = 0;
  int column = 0;
  int max_length = 1;
  bool upper_case = true;
  bool numeric = false;
  bool yes_no = false;
  int width = 0;  // 0: max_length
};
// Edits value at the field's place (the value passed in is the default);
// returns the key that ended the entry ("" for Enter), movement keys included.
std::string InputText(const FieldSpec &field, std::string &value);

// The moves of a question loop after a question's last key.
enum class Move { kBack, kOn, kFirst, kLast, kLeave, kRepeat };
Move MoveOfKey(const std::string &key);
bool IsLeaveKey(const std::string &key);
// The next question of 1..last (kLeave and kRepeat keep it).
int NextQuestion(int current, int last, Move move);

// "Are the above correct" on the confirm line, cleared again after; whether the answer was Y.
bool AnswersConfirmed();

// The text without its trailing blanks.
std::string Trim(std::string_view text);
// A number as the system shows a signed whole number: a leading blank for 0 and
// above.
std::string SignedNumber(long value);
// The value of a typed number (as VAL: the leading number, 0 when none).
double TypedValue(std::string_view text);

}  // namespace report_kit
