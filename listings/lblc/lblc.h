// LBLC, customer address labels: one to four across on continuous label stock, for the
// customers of a code range that pass the filters, in customer-code or postal (zip) order.
//
//   start --> code tables (empty: TTRP) --> question screen, questions 1..15
//     --> "Are the above correct" --Y--> [postal order: CollectLabelKeys, spilled runs]
//            --> PrintAddressLabels (alignment question after the second row) --> leave
//                                    --other--> question 1
//   leave key in a question --> leave.  Every way out: ReturnKey STICKERS, the sort runs
//   removed, MENU or (after a screen report) SCRV.
#pragma once

#include <string_view>

namespace lblc {

inline constexpr std::string_view kProgramCode = "LBLC";

void LblcMain();

}  // namespace lblc
