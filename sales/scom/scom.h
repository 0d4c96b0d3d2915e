// SCOM, the sales, commission and profit report: the profit records (ARPROF + period) of the
// chosen periods that pass the selection, sorted by customer, invoice, date, salesrep or
// territory, printed in detail or summarized with six levels of totals. The commission printed
// is the one the posting stored; SCOM computes none. Started from MENU, or from the order-entry
// ("IV") or point-of-sale ("PS") report menus, to which it hands back.
//
// The run (ScomMain):
//   start-up (rights checked by the frame) --> tables and files --> question screen
//     --> questions 1..16 --Esc--> LeaveToMenu (never SCRV)
//                  \--"Are the above correct" not Y--> question 1, each default again
//                  \--Y--> GatherInvoices --cancelled--> LeaveToMenu
//                                \--> PrintCommissionReport --> LeaveToMenu (SCRV after a
//                                     screen report)
//
// The report reads ARPROF, ARCUSTS, its indexes and ARBKET without locks (the index searches
// take theirs) and writes only its own sort work file, which every way out removes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lib/data_file.h"
#include "report_kit/report_run.h"
#include "report_kit/work_file.h"
#include "lib/spindex.h"
#include "posting/sales_history.h"

namespace scom {

inline constexpr std::string_view kProgramCode = "SCOM";
inline constexpr std::string_view kAll = "><";
inline constexpr std::string_view kAllPattern = "???";
inline constexpr std::string_view kLastInvoiceOnFile = "~~~~~~";
// Entries held in memory, and the runs the merge has read positions for (20 with the memory).
inline constexpr int kMemoryEntries = 800;
inline constexpr int kMaxRuns = 19;

// The answers of the question screen.
struct CommissionSelection {
  std::string first_bill_to, last_bill_to;  // 6 characters
  bool first_bill_to_typed = false;
  std::string first_invoice;  // "" or right-justified in 6
  std::string last_invoice = std::string(kLastInvoiceOnFile);
  std::string division = std::string(kAll);
  std::string profit_centre = std::string(kAll);
  std::string territory_pattern = std::string(kAllPattern);
  std::string salesrep_pattern = std::string(kAllPattern);
  std::string start_date, end_date;      // "yymmdd"
  int start_period = 0, end_period = 0;  // 1..36
  std::string paid_only = "N";
  bool cost_details = false;
  bool include_non_sale = true;
  std::string sort_order = "I";   // C I D S T
  std::string report_type = "D";  // D S M
  bool bill_to_totals = false;
  std::string new_page_per_salesrep = "N";
  std::array<int, 12> column_tab{};
};

// The print columns 1..12 (index 0..11) of a sort order.
std::array<int, 12> ColumnTabFor(std::string_view sort_order);

// The sort entry layout of a sort order.
struct KeyLayout {
  int key_length = 0;
  int entry_length = 0;
};
KeyLayout LayoutFor(std::string_view sort_order, bool bill_to_totals);

using report_kit::PatternMatches;

// The margin percent column: "" for 0, ">10000", "<-1000" or "####.#". On a detail line the
// percent is taken only when net > 0, on a total line when net is not 0.
std::string MarginPercentText(double margin, double net, bool detail_line);

// The salesrep table entry: code (3) + commission structure digit (1).
using SalesrepTable = std::vector<std::string>;

// The sort runs of one gathering: one work file "MS" + hhmmss (NAME.RND in the data directory),
// run r in records (r - 1) x 800 + 1 .. r x 800. The file is removed on every way out,
// the printer dialog's leave to the menu included (the destructor runs while the hand-over
// unwinds), so no run file is left in the data directory.
using SortWorkFile = report_kit::StampedWorkFile;

// Everything the run holds.
struct Run : report_kit::CustomerFiles {
  lib::DataFile ledger, profit;
  SalesrepTable salesreps;
  std::vector<std::string> divisions;  // code (2) + name (29)
  bool cost_allowed = false;
  bool cancelled = false;
  CommissionSelection selection;
  // The gathering's result.
  KeyLayout layout;
  std::vector<std::string> memory;  // sorted entries left in memory
  int run_count = 0;
  SortWorkFile work;
  int open_period = 0;          // the profit file open now (0 none)
  std::string last_territory;   // of the record the filter looked up last ("" none)
  std::string damaged_bill_to;  // a bill-to whose ledger chain could not be walked
};

// What FindCustomerRecord gives for a profit record's bill-to.
struct FoundBillTo {
  bool found = false;
  int ledger_head = 0;
  std::string territory = "NON";
};
FoundBillTo FindCustomerRecord(Run& run, const posting::ProfitRecord& record);

struct PaidTest {
  int structure = 0;  // the salesrep's commission structure digit, 0 when not in the table
  bool paid = false;
};
PaidTest IsInvoicePaid(Run& run, const posting::ProfitRecord& record);
bool PassesInvoiceFilter(Run& run, const posting::ProfitRecord& record);
// The bill-to of a profit record: its customer code when the bill-to reads "SAME" (the
// customer is its own bill-to), so that such records sort, select and total under their
// real bill-to and not under a bill-to "SAME" of their own.
std::string EffectiveBillTo(const posting::ProfitRecord& record);
// Invoice amount less the two taxes and the other charges, each read rounded to 2 decimals.
double NetAmount(const posting::ProfitRecord& record);

// The entry of a profit record: sort key, the period ("01".."36"), the record number (I2).
std::string CommissionSortKey(const CommissionSelection& s, const posting::ProfitRecord& record,
                              std::string_view territory, int period, int record_number);

void GatherInvoices(Run& run);
// The profit record at hand on the confirm line: its bill-to, document and salesrep.
void ShowProfitRecord(const posting::ProfitRecord& p);
void PrintCommissionReport(Run& run);

void ScomMain();

}  // namespace scom
