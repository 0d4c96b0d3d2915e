// SMTS, the customer statements: balance-forward or open-item statements on the form that STSU
// set up, one per selected bill-to customer, printed straight on LPT1. Started from MENU; one
// batch of statements per run.
//
// The run (SmtsMain):
//   start-up (rights checked by the frame) --> code tables --> an empty one --> TTRP
//     --> the form --> not set up --> "Statements are not set up." --> STSU
//     --> files, work files SMT1..3 (locked for the run) --> question screen
//     --> no customers --> MENU
//     --> questions 1..15 --Esc--> MENU
//                  \--"Are the above correct" N--> question 1, defaults again
//                  \--Y--> SortPrintPositions, PrintStatements --> MENU
//   Every way to MENU removes the work files; the hand-overs to TTRP and STSU come before they
//   exist. The printer dialog's way to the menu removes them too.
//
// SMTS reads ARINDEX, AROVER, ARCUSTS, ARBKET, the code tables and SYSPARAM without locks and
// writes only its own work files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "customers/code_tables.h"
#include "customers/customer_file.h"
#include "lib/data_file.h"
#include "report_kit/report_run.h"
#include "lib/spindex.h"
#include "lib/spscroll.h"
#include "statements/smts/spstheap.h"
#include "statements/smts/statement_aging.h"
#include "statements/statement_form.h"

namespace smts {

inline constexpr std::string_view kProgramCode = "SMTS";
inline constexpr std::string_view kAllTypes = "><";
inline constexpr std::string_view kAllSalesreps = "><>";
inline constexpr std::string_view kAllCurrencies = ">";
inline constexpr std::string_view kAllTerritories = "???";
inline constexpr std::string_view kWorkFilePrefixes[3] = {"SMT1", "SMT2", "SMT3"};

// The answers of the question screen, held for the run.
struct Selection {
  std::string balance_forward = "N";  // "Y" balance forward, "N" open item
  std::string start_date, end_date;   // "yymmdd"
  std::string first_bill_to, last_bill_to;
  std::string credit_balances = "Y";
  std::string paid_invoices = "N";
  std::string territory = std::string(kAllTerritories);
  std::string type = std::string(kAllTypes);  // the row number as 2 characters
  std::string terms = std::string(kAllTypes);
  std::string salesrep = std::string(kAllSalesreps);
  std::string currency = std::string(kAllCurrencies);
  FinanceChargeAnswers finance;
};

// Whether the customer just read gets a statement.
bool FilterCustomer(const customers::CustomerRecord& customer, const Selection& selection);

// Everything the run holds.
struct Run : report_kit::CustomerFiles {
  lib::DataFile ledger;
  lib::DataFile work[3];  // SMT1, SMT2, SMT3
  std::string work_names[3];
  bool work_open = false;
  customers::TermsTable terms;
  statements::StatementFormSetup form;
  PrintPositions positions;
  bool client_case = false;
  Selection selection;
  std::vector<int16_t> answer_columns;  // of the 18 labels
};

// The 18 labels of the question screen (three empty).
const std::vector<std::string>& QuestionLabels();


// The statements of the run (smts_print.cpp).
void PrintStatements(Run& run);

// The question loop; true when confirmed, false on the leave key.
bool AskQuestions(Run& run, std::vector<std::string>& types, std::vector<std::string>& terms,
                  std::vector<std::string>& salesreps);

void SmtsMain();

}  // namespace smts
