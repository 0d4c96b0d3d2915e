// The starter chart of accounts that a new installation may take: the accounts that the posting
// programs need for one division, the special accounts of GLSPACCT pointing at them and the
// first reserved pair (sales and cost of sales), so that the first invoice can be posted as soon
// as the code tables and a customer exist. The numbers are four-digit ones scaled to the
// installation's account digits (1000 is 100000 with six digits, 100 with three).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "suite/chart_files.h"

namespace suite {

struct StarterAccount {
  int base;                 // the four-digit number
  std::string description;  // for country U; the taxes are named by the country
  std::string kind;
  std::string balance_kind;
  int special_record;  // its GLSPACCT record; 0 none
};

// Whether the starter chart can number its accounts with that many digits.
bool StarterChartFits(int digits);

// The starter accounts for the country code, numbered with digits digits.
std::vector<ChartChange> StarterChartChanges(std::string_view country, int digits,
                                             std::string_view division,
                                             std::string_view profit_centre);

// Writes the starter chart (the accounts with the division's slot), the special accounts that are
// not set up yet and, when there is none, the first reserved pair. "" when written, else why
// nothing was; refused when the chart already holds accounts.
std::string WriteStarterChart(std::string_view country, int digits, std::string_view division,
                              std::string_view profit_centre);

// KESTOVAN's question on a new installation, asked of levels 8 and 9 while the chart is empty:
// whether to set up the starter chart for the block's current division and profit centre. Gives
// the line that tells what was done, "" when nothing was asked or the answer was no.
std::string OfferStarterChart();

}  // namespace suite
