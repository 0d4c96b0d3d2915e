// The change of the customers' default second sales-tax rate over a range of codes: every
// non-exempt customer (TaxStatus2 "E" or "I" followed by seven blanks) whose code lies between
// the first and the last code, ship-tos included, and whose rate, rounded to 2 decimals, equals
// the old rate (any rate when the old rate is 0) gets the new rate. ARCUSTS is locked for the
// walk; the change is one update through the journal: Esc keeps what was changed up to there, a
// program stopped part-way (a kill, a power cut) keeps nothing.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "lib/data_file.h"
#include "lib/spindex.h"

namespace housekeeping {

struct TaxRateChange {
  std::string first;  // codes, 6 characters
  std::string last;
  float old_rate = 0;  // 0: every rate
  float new_rate = 0;
};

// Whether a TaxStatus2 text is taxed at the default rate.
bool TakesDefaultRate(std::string_view tax_status);

// Gives the number of customers changed. stop is asked before each customer (Esc pressed);
// changed is told each code written.
int ChangeDefaultTaxRate(lib::DataFile& index, lib::DataFile& overflow, lib::DataFile& customers,
                         const TaxRateChange& change, const std::function<bool()>& stop = {},
                         const std::function<void(const std::string&)>& changed = {});

}  // namespace housekeeping
