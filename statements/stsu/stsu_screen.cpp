/*
 * Provides the console helpers of the setup screens: placed text, checked entry of numbers and
 * texts, refusal messages and movement between fields. RunScreenFields is the driver: it asks its
 * callbacks for a field's number of parts and for the entry itself, then passes the key that ended
 * the entry to MoveFieldCursor, which picks the next field or the way out. That key is what
 * EnterNumber and EnterText return, so an enter callback can hand it straight on; an empty one
 * means an ordinary end of entry.
 */
#include "statements/stsu/stsu_screen.h"

#include <algorithm>
#include <cctype>

#include "lib/common.h"
#include "lib/sphelp.h"
#include "lib/spinput.h"
#include "lib/spmessage.h"
#include "platform/console.h"

namespace stsu {
namespace {

using lib::Trimmed;

// A whole number of digits only; the empty entry is 0.
bool TakeWholeNumber(const std::string& typed, int16_t& value) {
  const std::string digits = Trimmed(typed);
  // Four digits reach 9999 at most, which fits int16_t; leading zeros count towards the four. On
  // refusal value stays untouched.
  if (digits.size() > 4) return false;
  int n = 0;
  for (char c : digits) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    n = n * 10 + (c - '0');
  }
  value = static_cast<int16_t>(n);
  return true;
}

}  // namespace

std::string NumberText(int n) { return std::to_string(n); }

void WriteAt(int row, int column, std::string_view text) {
  auto& console = platform::TheConsole();
  console.Locate(row, column);
  console.Print(text);
}

void ShowCentred(int16_t row, std::string_view text) {
  lib::ClearLine(row);
  auto& console = platform::TheConsole();
  console.Locate(row, 1);
  console.Print(lib::CentreText(text));
  console.Colour(lib::Common().ColourText);
}

void ClearScreen() {
  auto& console = platform::TheConsole();
  console.Colour(lib::Common().ColourText, lib::Common().ColourBackground);
  console.Cls();
}

std::string EnterNumber(int16_t row, int16_t column, int16_t max_length, int16_t exit_keys,
                        int16_t current, int16_t& entered) {
  // Zero appears as an empty field, matching TakeWholeNumber, which reads an empty field as 0.
  // After a refusal the rejected text stays in value and is offered for correction.
  std::string value = current == 0 ? std::string() : NumberText(current);
  for (;;) {
    int16_t r = row, c = column, length = max_length, upper = 0, numeric = 1, yes_no = 0;
    int16_t masked = 0, keys = exit_keys, width = max_length;
    std::string key;
    lib::InputField(r, c, length, upper, numeric, yes_no, masked, keys, width, key, value);
    platform::TheConsole().Colour(lib::Common().ColourText);
    if (TakeWholeNumber(value, entered)) return key;
    platform::TheConsole().Bell();
  }
}

std::string EnterText(int16_t row, int16_t column, int16_t max_length, int16_t upper_case,
                      int16_t exit_keys, std::string& value) {
  int16_t r = row, c = column, length = max_length, upper = upper_case, numeric = 0, yes_no = 0;
  int16_t masked = 0, keys = exit_keys, width = max_length;
  std::string key;
  lib::InputField(r, c, length, upper, numeric, yes_no, masked, keys, width, key, value);
  platform::TheConsole().Colour(lib::Common().ColourText);
  return key;
}

void ShowEnteredNumber(int16_t row, int16_t column, int16_t value) {
  platform::TheConsole().Colour(lib::Common().ColourText);
  // Writing starts one column early and covers four: 8 at column 36 puts " 8  " in columns 35 to
  // 38, wiping a longer old number. Unlike in EnterNumber, zero is shown as 0.
  WriteAt(row, column - 1, lib::PadRight(" " + NumberText(value), 4));
}

void RefuseEntry(const std::string& message) {
  platform::TheConsole().Bell();
  lib::ClearLine(lib::kPromptLine);
  lib::PressSpaceMessage(message, lib::kPromptLine, lib::Common().ColourMessage);
  platform::TheConsole().Colour(lib::Common().ColourText);
}

// Returns true when the screen is to be left, and only then sets exit. The arrow keys, Home and
// End leave the part alone.
bool MoveFieldCursor(const std::string& key, int parts, int last, FieldCursor& cursor,
                     ScreenExit& exit) {
  const lib::CommonBlock& b = lib::Common();
  auto is = [&key](const std::string& k) { return !k.empty() && key == k; };
  if (key.empty()) {
    if (cursor.part == 1 && parts == 2) {
      cursor.part = 2;
    } else {
      ++cursor.field;
      cursor.part = 1;
    }
  } else if (is(b.KeyUp)) {
    // Up stops at field 1, but Down on the last field runs past it and so leaves the screen.
    cursor.field = std::max(1, cursor.field - 1);
  } else if (is(b.KeyDown)) {
    ++cursor.field;
  } else if (is(b.KeyHome)) {
    cursor.field = 1;
  } else if (is(b.KeyEnd)) {
    cursor.field = last;
  } else if (is(b.KeyPageUp)) {
    exit = ScreenExit::kBackward;
    return true;
  } else if (is(b.KeyPageDown)) {
    exit = ScreenExit::kForward;
    return true;
  } else if (is(b.KeyEscape)) {
    // One beyond the last field triggers the check below, just as moving on from the last field
    // does.
    cursor.field = last + 1;
  }
  // Any other key that ended the entry (a function key) takes the same entry again.
  if (cursor.field > last) {
    exit = ScreenExit::kPastLast;
    return true;
  }
  return false;
}

ScreenExit RunScreenFields(int last, const std::function<int(int field)>& parts,
                           const std::function<std::string(int field, int part)>& enter) {
  FieldCursor cursor;
  for (;;) {
    // The number of parts is asked anew in each round, so it may depend on earlier answers.
    const int field_parts = parts(cursor.field);
    const int part = field_parts == 2 ? cursor.part : 1;
    const std::string key = enter(cursor.field, part);
    FieldCursor at = cursor;
    at.part = part;
    ScreenExit exit = ScreenExit::kPastLast;
    if (MoveFieldCursor(key, field_parts, last, at, exit)) return exit;
    // A field of one part keeps the part the cursor came with.
    if (field_parts == 1 && !key.empty()) at.part = cursor.part;
    cursor = at;
  }
}

}  // namespace stsu
