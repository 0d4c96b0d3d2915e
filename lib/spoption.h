// The option window (SPOPTWIN): the system's pop-up menu. A framed window with a title and up to
// 26 options, one highlighted, chosen with the cursor keys and Enter or with the option's hot
// key; with options ending in a bracketed mark ("Print totals [*]") it is a list of on/off
// toggles. The screen under the window (and its shadow) is saved and put back byte for byte.
//
// Every parameter is by reference:
//   top_row, left_column  where the frame's top left corner stands; 0 (or a place from which the
//                         window would leave the screen) puts it in the lower right corner
//                         (top 23 - height, left 76 - width), always inside the screen; 1 as the
//                         left column becomes 2. Written back.
//   title                 shown centred on the first inner row
//   count                 options 1 .. count; at most 10 in digit mode and 26 in letter mode,
//                         never more than options holds (the cut count is written back)
//   options               option i (1-based) is options[i - 1]; toggle marks change in place
//   mode                  in: "" or a number above 0 = digit mode (options 1. to 9. and 0. for
//                         the tenth; a separator line before the option of that number); any
//                         other text = letter mode (A. B. ...; "+/-" first: Left and Right move
//                         and Up, Down, Home, End, F1, F2, F7, F8, PgUp, PgDn close; ")" as the
//                         fourth character: no prefix, the first character is the hot key; in a
//                         toggle list the first letter names the option the separator stands
//                         before, A = option 1).
//                         out: the key that closed the window ("" for Enter or a hot key)
//   choice                in: the option highlighted first; out: the option chosen, or 0
//
// While the window is open CommonBlock.ColourBackground is 8; it is put back when the window
// closes, however it closes. A list with no options has nothing to choose: a beep, mode =
// CommonBlock.KeyEscape and choice 0, the caller's leave path.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lib {

void OptionWindow(int16_t& top_row, int16_t& left_column, const std::string& title, int16_t& count,
                  std::vector<std::string>& options, std::string& mode, int16_t& choice);

}  // namespace lib
