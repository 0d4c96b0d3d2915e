// The screen pieces STSU's jobs share: texts at a place, centred hints, whole-number entries and
// the field cursor of the customizing screens.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace stsu {

// The decimal digits of n, without the leading blank (NumberText).
std::string NumberText(int n);

// Text at row, column in the current colours.
void WriteAt(int row, int column, std::string_view text);
// Clears the row and shows text centred on it in CommonBlock.ColourScreen, then goes back to
// CommonBlock.ColourText.
void ShowCentred(int16_t row, std::string_view text);
// Clears the whole screen in the text colours.
void ClearScreen();

// A whole-number entry of max_length digits at row, column: the default shown is current's
// digits (empty for 0), an empty entry is 0. Anything but digits (a sign, a point, a blank
// between digits) beeps and is taken again. exit_keys as InputField's. Returns the last key
// ("" for Enter) and puts the number in `entered`.
std::string EnterNumber(int16_t row, int16_t column, int16_t max_length, int16_t exit_keys,
                        int16_t current, int16_t& entered);
// A text entry of max_length characters, the value in and out as typed (not padded).
std::string EnterText(int16_t row, int16_t column, int16_t max_length, int16_t upper_case,
                      int16_t exit_keys, std::string& value);
// An entered number shown again one column left of its entry: a blank and its digits in 4
// columns.
void ShowEnteredNumber(int16_t row, int16_t column, int16_t value);
// Beeps and shows the refusal with PressSpaceMessage on row 24.
void RefuseEntry(const std::string& message);

// The field cursor of a customizing screen (MoveFieldCursor).
enum class ScreenExit {
  kBackward,  // PgUp: leave the screen backwards
  kForward,   // PgDn: leave forwards without the confirmation
  kPastLast,  // the cursor passed the last field (also the leave key)
};
struct FieldCursor {
  int field = 1;
  int part = 1;  // 1 line or caption, 2 column (screens 1 and 3)
};
// Moves the cursor for the key that ended an entry of a field with `parts` parts (1 or 2).
// Enter goes forward (part 1 to part 2, then the next field); up, down, Home and End change the
// field and keep the part; returns the exit when the key leaves the screen or the cursor passed
// the last field, else nothing to do but enter the next field.
bool MoveFieldCursor(const std::string& key, int parts, int last, FieldCursor& cursor,
                     ScreenExit& exit);
// Runs the fields of a screen from field 1 until it is left. enter(field, part) takes one entry
// and returns its last key; parts(field) is 1 or 2.
ScreenExit RunScreenFields(int last, const std::function<int(int field)>& parts,
                           const std::function<std::string(int field, int part)>& enter);

}  // namespace stsu
