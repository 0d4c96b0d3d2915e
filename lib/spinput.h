// The field editor: every question and entry screen takes its input through InputField, which
// edits one value on one screen row and tells the caller which key ended the input.
// SwitchInputField is the same editor for the posting screens, with switch characters that end
// the input as soon as one is typed and a shell of its own.
//
// Every parameter is by reference, as the programs pass their own variables:
//   row, column   where the field starts (1-based)
//   max_length    the most characters the value may hold
//   upper_case    nonzero: letters typed into a text field become upper case
//   numeric       nonzero: only ".-1234567890" are taken
//   yes_no        nonzero: Y, y, 1 are taken as "Y" and N, n, 0 as "N", nothing else
//   masked        nonzero: every character of the value shows as "."
//   exit_keys     0: the movement keys are ignored; nonzero: they end the input; -2 (InputField
//                 only): Right and Left end it too, and the variable becomes -1
//   width         columns the field occupies (at least max_length); 0: the value is not shown
//                 at the start
//   switch_chars  characters that end the input once the value holds one of them
//   exit_key      out: the common block's text of the key that ended the input; empty for
//                 Enter, a filled one-character field or a switch character
//   value         in and out: the value shown at the start and the one returned
//
// The shell key runs DosShell (InputField; the field then goes on in ColourText, the colour
// DosShell leaves) or the switch editor's own shell (the field keeps its input colours), and the
// input goes on at the same place.
#pragma once

#include <cstdint>
#include <string>

namespace lib {

void InputField(int16_t& row, int16_t& column, int16_t& max_length, int16_t& upper_case,
                int16_t& numeric, int16_t& yes_no, int16_t& masked, int16_t& exit_keys,
                int16_t& width, std::string& exit_key, std::string& value);

void SwitchInputField(int16_t& row, int16_t& column, int16_t& max_length, int16_t& upper_case,
                      int16_t& numeric, int16_t& yes_no, int16_t& masked, int16_t& exit_keys,
                      int16_t& width, std::string& switch_chars, std::string& exit_key,
                      std::string& value);

}  // namespace lib
