// CLST, the customer master listing: detailed (a block per customer, the bill-to's block beside
// a ship-to) or summarized (one line per customer, fields, widths and order chosen), sorted by
// bill-to, ship-to, postal code, territory or ship-via, optionally only customers with or
// without sales in the past 1 to 36 months. It reads only.
//
//   start --> code tables (too long: TTRP) --> question screen, questions 1..11
//     --> [summarized: SetUpSummaryListing] --> "Are the above correct"
//            --Y--> PrintCustomerListing --> leave (SCRV after a screen report, else MENU)
//            --other--> question 1
//   leave key in a question or in the summary set-up --> MENU
#pragma once

#include <string_view>
#include <vector>

namespace clst {

inline constexpr std::string_view kProgramCode = "CLST";

void ClstMain();

// The summary columns: the start column of each field in print order. widths in print order,
// maximum the report width chosen, total the sum of the widths + 1 per field after the first.
std::vector<int> LayOutSummaryColumns(const std::vector<int>& widths, int maximum, int total);

}  // namespace clst
