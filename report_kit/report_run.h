// The frame of a report program's run, the same in every report and listing
// program:
//
//   StartReportRun (screen-capable mark, start-up screen, nothing printed yet)
//     --> LoadCodeTables / RequireCodeTables --> an empty or too long table -->
//     TTRP
//     --> CustomerFiles::Open --> the program's questions
//     --> BeginPrinting (printer dialog; the run's destination noted) --> the
//     program's report
//     --> LeaveReport: SCRV only after a screen report of this run, else the
//     return target
//
// The questions, the gathering, the line layout and the totals stay in each
// program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "customers/code_tables.h"
#include "customers/customer_file.h"
#include "lib/data_file.h"
#include "lib/spframe.h"
#include "lib/sphelp.h"
#include "lib/spindex.h"
#include "lib/splookup.h"
#include "lib/spready.h"

namespace report_kit {

// "All" of a pick-list selection.
inline constexpr std::string_view kAll = "><";

// The start of every report program: it may print to the screen (PrinterType
// negative while it runs), the start-up screen, and no report of this run yet.
void StartReportRun(lib::StartUpStyle style = lib::StartUpStyle::kScreenColour);

// The customer index pair and the customer file, open for the run.
struct CustomerFiles {
  lib::DataFile index, overflow, customers;
  int index_count = 0;
  lib::OverflowList overflow_list;
  int customer_count = 0;

  // ARINDEX, AROVER and ARCUSTS with their counts, the overflow list loaded.
  void Open();
  // The customer code field over the pair, for look-ups and index walks.
  lib::CodeField CodeField(std::string_view program_code);
  // The same entered on row at column, the customer's name beside it at name_column.
  lib::CodeField CodeField(std::string_view program_code, int16_t row, int16_t column,
                           int16_t name_column, int16_t name_width = 30);
  // Whether a record number names a bill-to customer on file.
  bool IsBillTo(int record_number);
  // The first (up) or last (down) bill-to in code order, not below floor going
  // down; "" when there is none. Bounded by the entries there are, so a damaged
  // index cannot loop.
  std::string EndBillTo(std::string_view program_code, bool up, std::string_view floor = "");
};

// ARTERM, ARTYPE and ARSALREP as a report reads them once and closes again.
struct CodeTables {
  customers::TermsTable terms;
  customers::TypeTable types;
  customers::SalesrepTable salesreps;
  int salesrep_header_count = 0;  // before deleted lines are dropped
};
// The tables a report needs: read by LoadCodeTables; an empty one (or, with a
// limit, a longer one) hands over to TTRP in RequireCodeTables ("Customer terms
// are not set up." ...).
struct TablesNeeded {
  bool terms = true, types = true, salesreps = true;
  int terms_limit = 0, types_limit = 0;  // 0: no limit
  bool salesrep_header = false;          // an empty salesrep header counts as an empty table
};
CodeTables LoadCodeTables(const TablesNeeded &needed = {});
void RequireCodeTables(const CodeTables &tables, const TablesNeeded &needed = {});

// A three-character code (a territory, a salesrep) against a selection's pattern whose "?" stand
// for any character, both taken as 3 characters.
bool PatternMatches(std::string_view pattern, std::string_view value);

// A customer against a selection's table answers, each kAll for all: the type and terms row
// numbers, the salesrep code and the currency.
bool MatchesTableAnswers(const customers::CustomerRecord &c, const std::string &type,
                         const std::string &terms, const std::string &salesrep,
                         const std::string &currency);

// Pick-list texts: terms and types as "nn description" padded to 14, salesreps
// as the code (3) and the name (25).
std::vector<std::string> TermsPickList(const customers::TermsTable &terms);
std::vector<std::string> TypePickList(const customers::TypeTable &types);
std::vector<std::string> SalesrepPickList(const customers::SalesrepTable &salesreps);

// The divisions of CommonBlock.DivisionList (code 2 + name 29), and the profit
// centres of one division (code 2 + name 29): each code once, at most limit
// entries read, in code order.
std::vector<std::string> DivisionPickList(int limit);
std::vector<std::string> ProfitCentrePickList(const std::string &division, int limit);

// The printer dialog of a report: the spool job started, PrinterReady on row
// (Esc there leaves the program), the report's destination noted for the way
// out, PrinterType negative.
void BeginPrinting(int16_t row,
                   lib::PrinterTableVariant variant = lib::PrinterTableVariant::kStandard);
// After a program's own PrinterReady: the report's destination noted for the
// way out, PrinterType negative.
void NoteReportDestination();
// Whether this run's report went to the screen report file.
bool ScreenReportOfThisRun();
// The end of the report: TopOfForm, the spool job ended.
void EndPrinting(int16_t page, int16_t line);

// A wide report's page start: TopOfForm, then the company name with "Page ###" at column 125.
void StartWidePage(int16_t &page, int16_t &line);

// A report line laid out by column (1-based), its trailing blanks dropped.
class ReportLine {
 public:
  ReportLine& At(int column, std::string_view text) {
    const auto at = static_cast<size_t>(column - 1);
    if (text_.size() < at + text.size()) text_.resize(at + text.size(), ' ');
    text_.replace(at, text.size(), text);
    return *this;
  }
  std::string Text() const { return lib::TrimRight(text_); }

 private:
  std::string text_;
};

// The way out: PrinterType positive again; SCRV after a screen report of this
// run (ReturnKey by screen_rule), else the program's return target with its
// message.
[[noreturn]] void LeaveReport(
    std::string_view target = "MENU",
    std::string_view message = "Returning to accounts receivable reports menu. Please wait ...",
    lib::ReturnKeyRule rule = lib::ReturnKeyRule::kOwnCode,
    std::optional<lib::ReturnKeyRule> screen_rule = std::nullopt);

// The end of a label run: ReturnKey STICKERS, PrinterType positive (0, no
// printer chosen yet, stays 0); SCRV after a screen report of this run, else
// MENU.
[[noreturn]] void LeaveWithStickers();

}  // namespace report_kit
