// SPARPASS: the rights check every program but MCSH makes at start. One fixed table, the same in
// every program, says which user levels ("0" to "9", "9" the highest) may run which program.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace lib {

struct AccessRow {
  std::string_view code;
  std::string_view levels;
};

// The answer of a refusal, and the code and levels of the table's end row.
inline constexpr std::string_view kAccessRefused = "@@@@";

// Read in this order; the end row stops the search. YIELDLIST and YLDF belong to programs of the
// suite outside this system; MCSH has no row (it checks nothing), SHLB asks with CLST's code.
inline constexpr std::array<AccessRow, 21> AccessTable = {{
    {"OVDU", "98765"},     {"LBLC", "987654321"}, {"DSLP", "98765"},
    {"TXRT", "98"},        {"LDRP", "98765"},     {"YIELDLIST", "9876"},
    {"CLST", "98765432"},  {"SCOM", "98765"},     {"YLDF", "98765"},
    {"TRNP", "98765"},     {"CRCP", "9876"},      {"SLAN", "98765"},
    {"CINQ", "98765432"},  {"YRFG", "9876"},      {"STSU", "98"},
    {"SHLB", "987654321"}, {"SMTS", "98765"},     {"TTRP", "98"},
    {"CMNT", "98765"},     {"HSKP", "98"},        {kAccessRefused, kAccessRefused},
}};

// Whether a user of user_level may run a program whose row allows levels. Only a level of
// exactly one digit counts: an empty or longer level would otherwise pass as a part of every
// row's digits.
bool LevelAllows(std::string_view levels, std::string_view user_level);

// Result becomes the row's levels when CommonBlock.UserLevel may run program_code, else "@@@@".
// A code with no row is refused without a word; a refused user of a known program sees the
// notice on a cleared screen first. The caller closes its files and restarts the suite.
void CheckUserAccess(std::string_view program_code, std::string& result);

}  // namespace lib
