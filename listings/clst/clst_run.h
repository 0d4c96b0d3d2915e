// CLST's shared state: the files, the tables and the answers that its questions, its summary
// set-up and its printing read and write.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "customers/code_tables.h"
#include "lib/data_file.h"
#include "listings/customer_selection.h"

namespace clst {

// A row of the summary field table.
struct SummaryField {
  std::string label;
  int width = 0;
  std::string heading;
  int field = 0;  // CustomerRecord field number
  bool selected = false;
  int order = 0;  // print order 1..n among the selected
};

struct Listing {
  listings::CustomerFiles files;
  std::array<lib::DataFile, 3> history;  // ARSALE of fiscal years 1, 2, 3
  std::array<bool, 3> history_open{};
  std::array<std::string, 3> year_records;  // FiscalYear1..3 when set up, else ""
  customers::TermsTable terms_table;
  customers::TypeTable type_table;
  std::vector<std::string> terms, types, salesreps;
  std::vector<std::string> labels;
  std::vector<int16_t> answer_columns;
  bool pellor = false;  // "PELLOR TURF": ship via in place of the contact

  // The answers.
  std::string first = "      ", last = "      ";
  listings::CustomerFilter filter;
  int activity = 0;  // 0 all, 1 inactive, 2 active
  int months = 12;
  std::string kind = "D";
  std::string order = "B";
  int key_length = 6;
  std::string caption1 = "Bill to    ", caption2 = "Ship to";

  // The summary layout.
  std::vector<SummaryField> fields;
  int maximum = 80;
  int total = 0;
  std::vector<int> columns;  // start column of the k-th printed field

  // The report.
  int width = 132;
  int16_t page = 0;
  int16_t line = 0;
  int printed = 0;
  std::string start_date, end_date;
};

// The fields of the summary layout (Listing::fields filled, none selected).
std::vector<SummaryField> SummaryFieldTable(bool pellor);
// The summary set-up window; false when it was left with the leave key.
bool SetUpSummaryListing(Listing& run);
// The listing itself.
void PrintCustomerListing(Listing& run);
// The activity dates of the heading (empty when a year is not set up).
void ActivityDateRange(Listing& run);

}  // namespace clst
