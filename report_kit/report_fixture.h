// Fixtures of the report programs' tests: the code tables most reports run with, as the bytes of
// ARTERM, ARTYPE and ARSALREP.
#pragma once

#include <string>

#include "customers/code_tables_fixture.h"

namespace report_kit::fixtures {

// "Net 30 Days" and "Due 15th".
inline std::string StandardTerms() {
  namespace cf = customers::fixtures;
  return cf::TableBuilder(customers::kTermsRecordLength)
      .Record(cf::Terms("Net 30 Days", 0, 0, 30, 0).Record())
      .Record(cf::Terms("Due 15th", 0, 0, 0, 15).Record())
      .Bytes();
}

// "Retail" (price level 1) and "Wholesale" (2).
inline std::string StandardTypes() {
  namespace cf = customers::fixtures;
  return cf::TableBuilder(customers::kCustomerTypeRecordLength)
      .Record(cf::Type("Retail", "1").Record())
      .Record(cf::Type("Wholesale", "2").Record())
      .Bytes();
}

// JS Jane Smith and AB Al Brown, commission structure 1, every territory.
inline std::string StandardSalesreps() {
  namespace cf = customers::fixtures;
  return cf::TableBuilder(customers::kSalesrepRecordLength)
      .Record(cf::Salesrep("JS ", "Jane Smith", "1", "???").Record())
      .Record(cf::Salesrep("AB ", "Al Brown", "1", "???").Record())
      .Bytes();
}

}  // namespace report_kit::fixtures
