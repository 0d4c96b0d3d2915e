// YRFG, the annual sales figures: for each selected customer with a sales-history record in the
// chosen fiscal year, the sales, cost, margin and margin percent of the twelve periods in two
// half-year blocks beside the prior-year and the year totals, and the grand totals. 132 columns;
// started from MENU; one report per run; reads only.
//
// The run (YrfgMain):
//   start-up (rights checked by the frame) --> terms, type or salesrep table empty --> TTRP
//     --> files --> question screen --> no customers --> MENU
//     --> questions 1..8 --Esc--> MENU
//                 \--"Are the above correct" not Y--> question 1, answers kept
//                 \--Y--> PrintAnnualFigures --> SCRV after a screen report, else MENU
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "customers/code_tables.h"
#include "customers/customer_file.h"
#include "lib/data_file.h"
#include "lib/spindex.h"
#include "lib/spscroll.h"
#include "lib/sysparam.h"
#include "posting/sales_history.h"
#include "report_kit/report_run.h"

namespace yrfg {

inline constexpr std::string_view kProgramCode = "YRFG";
inline constexpr std::string_view kAll = report_kit::kAll;

struct Selection {
  std::string start_code, stop_code;          // 6 characters
  bool start_typed = false;                   // the stop field starts with the typed start
  std::string territory = std::string(kAll);  // 3 characters, "?" any character
  std::string type = std::string(kAll);       // row numbers as 2 characters
  std::string terms = std::string(kAll);
  std::string salesrep = std::string(kAll);
  std::string currency = std::string(kAll);
  int year = 0;  // 1 last, 2 current, 3 next
  std::string year_code;
};

struct Run : report_kit::CustomerFiles {
  lib::DataFile history;
  std::array<lib::FiscalYearRecord, 3> years;
  Selection selection;
};

// The customer test (territory pattern, type, terms, salesrep, currency).
bool FilterCustomer(const customers::CustomerRecord& c, const Selection& s);
// The history record number of the chosen year's field; 0 none.
int HistoryRecordOf(const customers::CustomerRecord& c, int year);

lib::CodeField CustomerCodeField(Run& run);

// The report (yrfg_report.cpp).
void PrintAnnualFigures(Run& run);

void YrfgMain();

}  // namespace yrfg
