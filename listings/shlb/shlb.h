// SHLB, shipping labels: one delivery per run, a deliver-to address taken from a customer or
// typed in, a number of cartons and labels per carton, one label across at column 10.
//
//   start --> code tables (empty: TTRP) --> form, fields 1..12 --> "Are the above correct"
//     --Y--> PrintShippingLabels (printer dialog, skip lines, labels; "N" to the alignment
//            question before the third label starts over from the dialog) --> leave
//     --N--> the form emptied, field 1
//   leave key in a field --> leave.  Every way out: ReturnKey STICKERS, MENU or (after a screen
//   report) SCRV.
#pragma once

#include <string>
#include <string_view>

namespace shlb {

inline constexpr std::string_view kProgramCode = "SHLB";
// SHLB asks the rights with the customer listing's code.
inline constexpr std::string_view kAccessCode = "CLST";

void ShlbMain();

// The label default of SYSPARAM as SHLB offers it: a value from 1 to 10, else "1".
std::string LabelLengthDefault(const std::string& stored);

}  // namespace shlb
