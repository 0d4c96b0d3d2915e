// YRFG's report: the walk over the customers in code order, the two half-year blocks of each
// selected customer, the page heading and the grand totals.
#include <array>
#include <cstdlib>

#include "lib/common.h"
#include "lib/print_mask.h"
#include "lib/sphelp.h"
#include "lib/spmessage.h"
#include "lib/spprint.h"
#include "lib/spready.h"
#include "platform/console.h"
#include "report_kit/report_run.h"
#include "platform/recovery.h"
#include "sales/yrfg/yrfg.h"

namespace yrfg {

namespace {

constexpr int kWidth = 132;
// Both masks are 12 characters wide, so amounts and percents line up under each other, and a
// period step of 13 leaves one blank between columns. The sixth period starts at 41 + 5 * 13 =
// 106, and the total at 121 ends exactly in column 132.
constexpr std::string_view kAmount = "#########.##";
constexpr std::string_view kPercent = "    #####.##";
constexpr int kCaptionColumn = 34, kFirstPeriodColumn = 41, kPeriodStep = 13, kTotalColumn = 121,
              kCancelColumn = 57;
constexpr int16_t kProgressRow = 20;
const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

lib::PrintOutput& Out() { return lib::PrintDestination(); }

// Sales and cost: [0] the prior year (bucket 1), [1..12] the periods.
struct YearFigures {
  std::array<double, 13> sales{}, cost{};
  // Adds the twelve periods and leaves out index 0, the prior year. Rounding after each addition
  // keeps binary fractions from building up into a wrong cent.
  double YearSales() const {
    double sum = 0;
    for (int m = 1; m <= 12; ++m) sum = lib::RoundToPlaces(sum + sales[static_cast<size_t>(m)], 2);
    return sum;
  }
  double YearCost() const {
    double sum = 0;
    for (int m = 1; m <= 12; ++m) sum = lib::RoundToPlaces(sum + cost[static_cast<size_t>(m)], 2);
    return sum;
  }
};

// State of one print run. Nothing counts the printed lines automatically: whoever prints must add
// to line, because PageTest decides from it. The labels hold one text of six characters per
// period, such as "Jan 93".
struct Report {
  explicit Report(Run& r) : run(r) {}
  Run& run;
  std::array<std::string, 12> labels;
  int16_t page = 0, line = 0;
  YearFigures totals;
};

using Line = report_kit::ReportLine;

// Row 20 lies inside the question frame: written in place, so the frame's right edge stays.
void ShowProgress(int column, const std::string& text) {
  auto& console = platform::TheConsole();
  console.Locate(kProgressRow, static_cast<int16_t>(column));
  console.Print(text);
}

// Leaves line at 5, the count from which the blocks go on.
void PrintAnnualHeading(Report& r) {
  const lib::CommonBlock& b = lib::Common();
  report_kit::StartWidePage(r.page, r.line);
  lib::PrintOutput& out = Out();
  out.Print(lib::DottedDate(b.AccountingDate));
  lib::PrintTitleLine("Annual Sales Figures", kWidth, b.CondensedPrint);
  lib::PrintTitleLine("Fiscal " + lib::YearOfCode(r.run.selection.year_code), kWidth,
                      b.CondensedPrint);
  out.PrintLine();
  out.PrintLine();
  r.line = 5;
}

// Called before each half-year block, so a customer's two blocks may fall on different pages but
// one block is not split. With 66 lines per page the limit is 55: a block starting at 55 still
// fits and ends at 61 or 62, while 56 starts a new page.
void PageTest(Report& r) {
  if (r.line > lib::Common().LinesPerPage - 11) PrintAnnualHeading(r);
}

// first is 1 or 7, so l(1) is labels[0] or labels[6]. Six dashes-and-blank characters, a
// six-character label and a blank make 13, the same as kPeriodStep; a change to one must follow in
// the other or the headings drift off their columns.
std::string MonthHeading(const Report& r, int first, bool this_year) {
  const auto l = [&](int m) { return r.labels[static_cast<size_t>(first + m - 2)]; };
  return "----- " + l(1) + " ----- " + l(2) + " ----- " + l(3) + " " + "----- " + l(4) + " ----- " +
         l(5) + " ----- " + l(6) + (this_year ? "  This Yr Total" : "  Last Yr Total");
}

std::string Percent(double sales, double cost) {
  // The percent is left blank for a loss, for break-even and for zero sales. The zero test is
  // needed separately: sales of 0 with a negative cost would pass the second test and divide by
  // zero. Sales 300 and cost 100 give 66.67.
  if (sales == 0 || !(sales > cost)) return "";
  return lib::FormatMask(kPercent, lib::RoundToPlaces((sales - cost) / sales * 100.0, 2));
}

// The four amount lines of a block: periods first..first+5 and the total column.
std::array<Line, 4> AmountLines(const YearFigures& f, int first, double total_sales,
                                double total_cost) {
  std::array<Line, 4> lines;
  lines[0].At(kCaptionColumn, "Sales");
  lines[1].At(kCaptionColumn, "Cost ");
  lines[2].At(kCaptionColumn, "Margin");
  lines[3].At(kCaptionColumn, "   %");
  auto put = [&](int column, double sales, double cost) {
    lines[0].At(column, lib::FormatMask(kAmount, sales));
    lines[1].At(column, lib::FormatMask(kAmount, cost));
    // Subtracting two doubles can leave a tiny remainder, so the margin is rounded to cents before
    // it is formatted.
    lines[2].At(column, lib::FormatMask(kAmount, lib::RoundToPlaces(sales - cost, 2)));
    lines[3].At(column, Percent(sales, cost));
  };
  for (int k = 0; k < 6; ++k) {
    const auto m = static_cast<size_t>(first + k);
    put(kFirstPeriodColumn + kPeriodStep * k, f.sales[m], f.cost[m]);
  }
  put(kTotalColumn, total_sales, total_cost);
  return lines;
}

// Does not touch r.line; PrintBlocks adds the lines of a whole block at once.
void Emit(Report& r, const Line& line) {
  Out().PrintLine(line.Text());
  (void)r;
}

// Prints one customer, or the grand totals when c is null; the totals get the same 13 lines with
// the name and address parts left empty. Customer details go into the columns left of the
// captions, spread over both blocks.
void PrintBlocks(Report& r, const YearFigures& f, const customers::CustomerRecord* c) {
  // First block: six lines.
  PageTest(r);
  std::array<Line, 4> a = AmountLines(f, 1, f.sales[0], f.cost[0]);
  Line head;
  head.At(kFirstPeriodColumn, MonthHeading(r, 1, false));
  Emit(r, head);
  if (c != nullptr) {
    a[0].At(1, "Bill to    : " + c->BillToCode());
    a[1].At(1, "Deliver to : " + c->CustomerCode());
    a[2].At(1, c->Name());
    a[3].At(1, c->Address1());
  } else {
    a[0].At(1, "TOTAL      : ");
  }
  for (const Line& l : a) Emit(r, l);
  Line sixth;
  if (c != nullptr) sixth.At(1, c->Address2());
  // Printed even when empty, so the block keeps its six lines: heading, four amount lines and this
  // one.
  Emit(r, sixth);
  r.line = static_cast<int16_t>(r.line + 6);
  // Second block: seven lines.
  PageTest(r);
  std::array<Line, 4> b = AmountLines(f, 7, f.YearSales(), f.YearCost());
  Line head2;
  if (c != nullptr) head2.At(1, c->Address3());
  head2.At(kFirstPeriodColumn, MonthHeading(r, 7, true));
  Emit(r, head2);
  if (c != nullptr) b[0].At(1, "Salesrep   : " + c->SalesrepCode());
  for (const Line& l : b) Emit(r, l);
  Emit(r, Line());
  Emit(r, Line());
  // Heading, four amount lines and two blank lines. This number and the 6 above must follow any
  // change in the lines emitted, or the page test works with a wrong position.
  r.line = static_cast<int16_t>(r.line + 7);
}

void PrintCustomerYear(Report& r, const customers::CustomerRecord& c,
                       const posting::SalesHistoryRecord& h) {
  ShowProgress(47, c.CustomerCode());
  // The history record must name the same customer and the same bill-to. If it does not, it is
  // neither printed nor added to the totals.
  if (h.CustomerCode() != c.CustomerCode() || h.BillToCode() != c.BillToCode()) return;
  YearFigures f;
  bool any = false;
  // Bucket 1 is the prior year and goes to index 0, buckets 2 to 13 are periods 1 to 12. A
  // prior-year amount alone does not set any: a record with just 555.55 there prints no blocks,
  // yet the 555.55 is in the grand total.
  for (int i = 1; i <= 13; ++i) {
    const auto at = static_cast<size_t>(i - 1);
    f.sales[at] = h.Sales(i);
    f.cost[at] = h.Cost(i);
    r.totals.sales[at] = lib::RoundToPlaces(r.totals.sales[at] + f.sales[at], 2);
    r.totals.cost[at] = lib::RoundToPlaces(r.totals.cost[at] + f.cost[at], 2);
    if (i > 1 && (f.sales[at] != 0 || f.cost[at] != 0)) any = true;
  }
  // Counted in the totals above, printed only with something in the year.
  if (!any) return;
  PrintBlocks(r, f, &c);
}

void PrintAnnualTotals(Report& r) {
  Out().PrintLine();
  // 99 dashes from column 34 reach column 132, the right edge of the report.
  Out().PrintAt(kCaptionColumn, std::string(99, '-'));
  Out().PrintLine();
  Out().PrintLine();
  r.line = static_cast<int16_t>(r.line + 3);
  PrintBlocks(r, r.totals, nullptr);
}

// Called at the top of the walk and again just before a customer is printed. The cancel line takes
// up a line of the page, so it is counted.
bool Cancelled(Report& r) {
  if (!lib::CheckReportCancel(lib::kReportCancelledLine, kCancelColumn)) return false;
  ++r.line;
  return true;
}

}  // namespace

bool FilterCustomer(const customers::CustomerRecord& c, const Selection& s) {
  if (c.IsDeleted()) return false;
  // In the pattern "?" stands for any character: "?B?" accepts "ABC" and "?C?" does not.
  if (s.territory != kAll && !report_kit::PatternMatches(s.territory, c.Territory())) {
    return false;
  }
  return report_kit::MatchesTableAnswers(c, s.type, s.terms, s.salesrep, s.currency);
}

// A year outside 1 to 3 gives 0, which the walk skips like a customer without history.
int HistoryRecordOf(const customers::CustomerRecord& c, int year) {
  return year == 1   ? c.SalesRecordLastYear()
         : year == 2 ? c.SalesRecordCurrentYear()
         : year == 3 ? c.SalesRecordNextYear()
                     : 0;
}

// Needs the state question 8 leaves behind: year from 1 to 3, year_code set and run.history open
// on that year's file. Otherwise the index into run.years is out of range.
void PrintAnnualFigures(Run& run) {
  lib::CommonBlock& b = lib::Common();
  const Selection& s = run.selection;
  Report r(run);
  const lib::FiscalYearRecord& year = run.years[static_cast<size_t>(s.year - 1)];
  for (int m = 1; m <= 12; ++m) {
    const std::string end = year.PeriodEnd(m);
    // The period end has the year in its first two characters and the month in the next two: an
    // end starting "9301" becomes "Jan 93". A short text or a month outside 1 to 12 gives three
    // blanks for the name, so the label keeps its width.
    const int month = end.size() >= 4 ? std::atoi(end.substr(2, 2).c_str()) : 0;
    r.labels[static_cast<size_t>(m - 1)] =
        (month >= 1 && month <= 12 ? std::string(kMonths[month - 1]) : std::string("   ")) + " " +
        lib::PadRight(end.substr(0, std::min<size_t>(2, end.size())), 2);
  }
  // With 11 or fewer the limit in PageTest would be zero or negative and each block would start a
  // new page. The value is changed in the common block itself, not in a copy.
  if (b.LinesPerPage <= 11) b.LinesPerPage = 66;
  report_kit::BeginPrinting(kProgressRow);
  // The report reads the files as they stand now, in one pass.
  const lib::FilePass pass({&run.index, &run.overflow, &run.customers, &run.history});
  if (b.CondensedPrint != 0) Out().Print(b.PrinterInit);
  ShowProgress(2, std::string(77, ' '));
  // The opening bracket falls in column 46, so the six blanks start at 47, where PrintCustomerYear
  // writes the customer code.
  ShowProgress(26, "Printing deliver to [      ]");
  lib::ShowLineAt(lib::kPromptLine, 1, lib::CentredText("Press <esc> to halt printing."));
  // Printed before the walk, so a selection that matches nobody still gives a page with heading
  // and totals.
  PrintAnnualHeading(r);

  const int on_file = customers::CustomerRecordsOnFile(run.customers);
  const int64_t history_records = run.history.RecordCount();
  // Every customer in code order; the range test is on the bill-to code, so a ship-to is found
  // whatever its own code.
  const lib::CodeField field = run.CodeField(kProgramCode);
  lib::WalkPositions at = lib::StartAtFirst(field);
  for (;;) {
    if (Cancelled(r)) break;
    const lib::NextKey key = lib::WalkStep(field, true, at);
    if (!key.from_main && !key.from_list) break;
    if (key.record_number < customers::kFirstCustomerRecord || key.record_number > on_file + 1) {
      continue;
    }
    const customers::CustomerRecord c = platform::Recover(
        [&] { return customers::ReadCustomer(run.customers, key.record_number, on_file); });
    const int record = HistoryRecordOf(c, s.year);
    // Checked before the read, so Read is given only numbers from 2 to the record count.
    if (record < 2 || record > history_records) continue;
    const posting::SalesHistoryRecord h(run.history.Read(record));
    const std::string bill_to = c.BillToCode();
    // Both limits are included. A bill-to past the stop code skips the customer instead of ending
    // the walk, because the walk follows the customer's own code and a later ship-to may still
    // belong to a bill-to in range.
    if (c.IsDeleted() || bill_to < s.start_code || bill_to > s.stop_code ||
        bill_to == customers::kCashCustomerCode) {
      continue;
    }
    if (!FilterCustomer(c, s)) continue;
    if (Cancelled(r)) break;
    PrintCustomerYear(r, c, h);
  }
  // Reached after a cancel too; the totals then cover the customers handled up to that point.
  PrintAnnualTotals(r);
  report_kit::EndPrinting(r.page, r.line);
}

}  // namespace yrfg
