// OVDU, the aged receivables report: one line per selected bill-to customer with its open amount
// split into a current column and three older ones, by days or by calendar month, and the report
// totals with their percentages. Started from MENU; one report per run.
//
// The run (OvduMain):
//   start-up (rights checked by the frame) --> code tables --> an empty one --> TTRP
//     --> files --> question screen --> no customers --> MENU
//     --> questions 1..last --Esc--> MENU
//                  \--"Are the above correct" N--> question 1, answers kept
//                  \--Y--> PrintAgedReport --> SCRV after a screen report, else MENU
//
// The report reads ARCUSTS and ARBKET without locks and writes no data file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "customers/code_tables.h"
#include "customers/customer_file.h"
#include "lib/data_file.h"
#include "lib/spindex.h"
#include "lib/spscroll.h"
#include "lib/sysparam.h"
#include "posting/ledger_file.h"
#include "report_kit/report_run.h"
#include "statements/aging.h"

namespace ovdu {

inline constexpr std::string_view kProgramCode = "OVDU";
// "All" of a pick-list selection.
inline constexpr std::string_view kAll = report_kit::kAll;
inline constexpr std::string_view kAllTerritories = "???";

// The answers of the question screen, as the report reads them.
struct Selection {
  statements::AgingMethod method = statements::AgingMethod::kDays;
  std::string detail = "B";  // "R" receivables, "D" deposits, "B" both
  std::string division = std::string(kAll);
  std::string report_date;  // "yymmdd"
  std::string first_bill_to, last_bill_to;
  std::string territory = std::string(kAllTerritories);  // "?" any character
  std::string type = std::string(kAll);                  // the row number as 2 characters
  std::string type_name;
  std::string terms = std::string(kAll);
  std::string terms_name;
  std::string salesrep = std::string(kAll);  // 3-character code
  std::string salesrep_name;
  std::string currency = std::string(kAll);  // "U", "C"
  statements::AgingLimits limits;
};

// One open item of a customer: its amount in the home currency and its first posting.
struct OpenItem {
  double amount = 0;
  int record = 0;
  std::string date;
};

// The grouping of a bill-to's ledger postings into open items (one per invoice, credit or
// deposit), fed the chain in order.
class AgedItemGatherer {
 public:
  AgedItemGatherer(const Selection& selection, std::string bill_to, std::string country_code,
                   double exchange_rate);
  void Visit(int record, const posting::LedgerRecord& posting);
  const std::vector<OpenItem>& Items() const { return items_; }

 private:
  double Converted(const posting::LedgerRecord& posting) const;

  const Selection& selection_;
  std::string bill_to_;
  std::string country_code_;
  double exchange_rate_;
  std::vector<OpenItem> items_;
  std::string invoice_;    // the current invoice number ("" none)
  std::string reference_;  // the current credit reference ("" none)
  bool deposit_ = false;
};

// The customer test of the report (territory pattern, type, terms, salesrep, currency).
bool FilterCustomer(const customers::CustomerRecord& customer, const Selection& selection);
// The territory pattern with each "?" taken from the territory matches it.
bool TerritoryMatches(std::string_view pattern, std::string_view territory);

// The rate foreign-currency postings are multiplied by: the parameter file's rate with currency
// conversion set up, else (or when it is 0 to five decimals) 1.
double ExchangeRateOf(const lib::PeriodCloseRecord& period_close);

// "Due 15", "Net 30" or "C.O.D." for a customer's terms number.
std::string TermsText(const customers::TermsTable& terms, int terms_number);

// Everything the report needs, held for the run: the customer files and the ledger.
struct Run : report_kit::CustomerFiles {
  lib::DataFile ledger;
  customers::TermsTable terms;
  double exchange_rate = 1.0;
  Selection selection;
};


// The report from the printer dialog to the totals (ovdu_report.cpp).
void PrintAgedReport(Run& run);

// The program.
void OvduMain();

}  // namespace ovdu
