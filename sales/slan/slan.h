// SLAN, the customer sales analysis: one of three reports from the sales history of a fiscal
// year up to a report date (kind 1 margin analysis, 2 sales comparison with the year before,
// 3 sales volume), per customer or per bill-to group, sorted largest first or unsorted. Started
// from MENU; one report per run.
//
// The run (SlanMain):
//   start-up (rights checked by the frame) --> type or salesrep table empty --> TTRP
//     --> files --> question screen --> no customers --> MENU
//     --> questions 1..11 --Esc--> MENU
//                  \--"Are the above correct" not Y--> question 1, answers kept
//                  \--Y--> gather (sort, runs) --> print --> SCRV after a screen report, else MENU
//
// The report reads ARCUSTS and the ARSALE files without locks and writes only its sort runs.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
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

namespace slan {

inline constexpr std::string_view kProgramCode = "SLAN";
inline constexpr std::string_view kAll = report_kit::kAll;

enum class ReportKind { kMargin = 1, kComparison = 2, kVolume = 3 };

// The answers of the question screen.
struct Selection {
  ReportKind kind = ReportKind::kMargin;
  std::string report_date;  // "yymmdd"
  int period = 0;           // 1..36 of the report date
  std::string first_bill_to, last_bill_to;
  bool first_typed = false;                   // the last bill-to's field starts with a typed first
  std::string territory = std::string(kAll);  // 3 characters, "?" any character
  std::string type = std::string(kAll);       // the row number as 2 characters
  std::string type_name;
  std::string salesrep = std::string(kAll);  // 3-character code
  std::string salesrep_name;
  std::string currency = std::string(kAll);
  int inactive_months = 0;  // 0: every customer
  std::string inactive_heading;
  char sort = 'N';  // kind 1, 2: 'Y' / 'M'; kind 3: 'S' / 'M'; 'N' unsorted
  bool subtotals = false;
};

// Everything the run holds.
struct Run : report_kit::CustomerFiles {
  customers::TypeTable types;
  std::array<lib::FiscalYearRecord, 3> years;
  Selection selection;
};

// --- the customer tests (pure) ---

// The pattern with each "?" taken from the value matches it; "><" matches everything.
bool PatternMatches(std::string_view pattern, std::string_view value);
bool FilterCustomer(const customers::CustomerRecord& c, const Selection& s);

// The history record number of fiscal year n (1 last, 2 current, 3 next); 0 none.
int HistoryRecordOf(const customers::CustomerRecord& c, int n);
// The two-digit code `back` years before code ("93", 1 -> "92"; "00", 1 -> "99").
std::string YearCodeBefore(std::string_view code, int back);

// Reads record r of the history file of fiscal year n (n may be below 1 for the years before
// year 1: the report year's code less the years back names the file).
using HistoryReader = std::function<posting::SalesHistoryRecord(int n, int record)>;

// No sale in the window of months ending at the report period (absolute periods).
bool PassesInactivityTest(const customers::CustomerRecord& c, const Selection& s,
                          const HistoryReader& read);
// The last-sale column: "Mmm yy" of the last period with sales, or "Prior " + the year label.
std::string FindLastSale(const customers::CustomerRecord& c, const Selection& s,
                         const std::array<lib::FiscalYearRecord, 3>& years,
                         const HistoryReader& read);

// "#####.#" of part / base x 100, "   N.A." for a base of 0, ">100000" and " <10000" beyond.
std::string PercentText(double part, double base);

// The report of the chosen kind, from the gathering to the totals (slan_report.cpp).
void PrintSalesReport(Run& run);

void SlanMain();

}  // namespace slan
