// SCOM's printing: the merge of the runs with the entries left in memory, the detail lines and
// the six levels of totals at the breaks of the sort order.
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "lib/common.h"
#include "lib/print_mask.h"
#include "lib/spdate.h"
#include "lib/sphelp.h"
#include "lib/spmessage.h"
#include "lib/spprint.h"
#include "lib/spready.h"
#include "platform/console.h"
#include "sales/scom/scom.h"

namespace scom {

namespace {

// Prints the sorted entries in one pass, reading each profit record again by the period and number
// at the end of its entry. PrintCommissionReport picks the entries in key order and hands them to
// PrintInvoiceEntry, which first closes finished groups, days and months, then prints the invoice
// and adds its amounts. The shared Report holds the sums, the counters and the previous entry's
// values; breaks compare against those values, so they are updated after the breaks have run.
// PrintFinalTotals closes what is still open, as no further entry will do it.
constexpr int kWidth = 132;
const char* const kMonths = "Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec ";

// Invoice amount, tax 1, tax 2, other charges, net, commission, cost, margin.
using Sums = std::array<double, 8>;
// The values index Sums directly, so their order and number must stay in step with it.
enum Amount { kInvoice, kTax1, kTax2, kOther, kNet, kCommission, kCost, kMargin };

std::string Trimmed(std::string s) {
  // For a text of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so everything is
  // erased; the min on the next line then keeps the second erase within the empty string.
  s.erase(s.find_last_not_of(' ') + 1);
  s.erase(0, std::min(s.size(), s.find_first_not_of(' ')));
  return s;
}
Sums AmountsOf(const posting::ProfitRecord& p) {
  using P = posting::ProfitRecord;
  const lib::RecordView& r = p.Record();
  Sums a{};
  a[kInvoice] = lib::FieldToRoundedDouble(r.Bytes(P::kInvoiceAmountPos, 8), 2);
  a[kTax1] = lib::FieldToRoundedSingle(r.Bytes(P::kTax1Pos, 4), 2);
  a[kTax2] = lib::FieldToRoundedSingle(r.Bytes(P::kTax2Pos, 4), 2);
  a[kOther] = lib::FieldToRoundedDouble(r.Bytes(P::kOtherChargesPos, 8), 2);
  // The same net as the filter tested, so a line can't show a net that differs from the one it was
  // selected by.
  a[kNet] = NetAmount(p);
  a[kCommission] = lib::FieldToRoundedDouble(r.Bytes(P::kCommissionPos, 8), 2);
  a[kCost] = lib::FieldToRoundedDouble(r.Bytes(P::kCostPos, 8), 2);
  a[kMargin] = lib::RoundToPlaces(a[kNet] - a[kCost], 2);
  return a;
}

void Add(Sums& to, const Sums& a) {
  // Rounding after each addition keeps the totals on whole cents however many invoices are added.
  for (size_t i = 0; i < to.size(); ++i) to[i] = lib::RoundToPlaces(to[i] + a[i], 2);
}

// The state of one printing. The previous_ fields describe the entry last handled and the current_
// fields the one in hand; a total names the former, a new header the latter. It refers to the Run
// and its selection, so it must not outlive them.
struct Report {
  explicit Report(Run& r) : run(r), s(r.selection) {}
  Run& run;
  const CommissionSelection& s;
  int16_t page = 0;
  int16_t line = 0;
  int page_length = 66;
  // How many places a rule stops short of the right edge when the margin columns aren't printed.
  int rule_shortening = 0;
  bool detailed = true;
  bool summarized = false;
  bool first_line = true;
  // PrintInvoiceEntry adds each invoice to all six. The breaks clear the other five as their
  // sections end; grand runs through the whole report.
  Sums group{}, grand{}, day{}, territory{}, month{}, sub{};
  std::string previous_group, previous_bill_to, previous_day, previous_month, previous_date;
  std::string group_name;
  // These count since the last break and decide whether a total is worth a line. customer_count
  // starts at 1 because the first customer of a bill-to causes no subtotal.
  int line_count = 0, day_count = 0, month_count = 0, customer_count = 1;
  // The bill-to of the entry being printed (the next bill-to's header).
  std::string current_bill_to;
  std::string current_group;

  // Columns are numbered from 1, as in the print layout, while the table starts at 0.
  int Column(int n) const { return s.column_tab[static_cast<size_t>(n - 1)]; }
};

lib::PrintOutput& Out() { return lib::PrintDestination(); }
// Body lines must end here, not with PrintLine alone, or r.line falls behind and the page breaks
// come too late.
void EndLine(Report& r) {
  Out().PrintLine();
  ++r.line;
}

std::string MonthText(const std::string& date) {
  const int16_t mm = lib::DateField(date, 3);
  // Each month takes four characters with its blank: "950312" gives month 3, offset 8, and the
  // text "Mar /95". A month outside 1 to 12 prints as four blanks.
  const std::string month = mm >= 1 && mm <= 12 ? std::string(kMonths + (mm - 1) * 4, 4) : "    ";
  return month + "/" + date.substr(0, 2);
}

void PrintCommissionHeading(Report& r) {
  const lib::CommonBlock& b = lib::Common();
  const CommissionSelection& s = r.s;
  report_kit::StartWidePage(r.page, r.line);
  lib::PrintOutput& out = Out();
  out.Print(s.division == kAll ? std::string("Division: All divisions")
                               : "Division: " + s.division);
  const std::string rep = s.salesrep_pattern == kAllPattern
                              ? std::string("Salesrep: All Sales Reps")
                              : "Salesrep: " + s.salesrep_pattern;
  // Ends the text at the right edge: 24 characters start at column 109 and fill up to 132.
  out.PrintAt(kWidth + 1 - static_cast<int>(rep.size()), rep);
  out.PrintLine();
  out.Print(lib::DottedDate(b.AccountingDate));
  const std::string title = s.paid_only == "Y" ? "Commission on Paid Invoices Report"
                            : s.cost_details   ? "Sales and Gross Margin Report"
                                               : "Sales and Commission Report";
  lib::PrintTitleLine(title, kWidth, b.CondensedPrint);
  lib::PrintTitleLine(
      "From " + lib::ReportDateText(s.start_date) + " To " + lib::ReportDateText(s.end_date),
      kWidth, b.CondensedPrint);
  const std::string sort_caption = s.sort_order == "C"   ? "Sorted by customer "
                                   : s.sort_order == "I" ? "Sorted by invoice "
                                   : s.sort_order == "S" ? "Sorted by salesrep "
                                   : s.sort_order == "T" ? "Sorted by territory "
                                                         : "Sorted by date ";
  const std::string type_caption = s.report_type == "D"   ? "(detailed)"
                                   : s.report_type == "M" ? "(summarized monthly)"
                                                          : "(summarized)";
  lib::PrintTitleLine(sort_caption + type_caption, kWidth, b.CondensedPrint);
  out.PrintLine();
  // These captions stand over the columns of PrintInvoiceLine, whose first four change with the
  // sort order, so the two must be changed together.
  std::string part1, part2;
  if (s.sort_order == "C") {
    part1 = "C u s t o m e r   N a m e        Sales I n v o i c e        ";
    part2 = "                                   Rep Number   Date        ";
  } else if (s.sort_order == "I") {
    part1 = "Invoice C u s t o m e r   N a m e       Sales Invoice       ";
    part2 = "Number                                    Rep   Date        ";
  } else if (s.sort_order == "S") {
    part1 = "Sale C u s t o m e r   N a m e         I n v o i c e        ";
    part2 = " Rep                                   Number   Date        ";
  } else if (s.sort_order == "T") {
    part1 = "Terr C u s t o m e r   N a m e         I n v o i c e        ";
    part2 = "itory                                  Number   Date        ";
  } else {
    part1 = "I n v o i c e   C u s t o m e r    N a m e       Sales      ";
    part2 = "Date     Number                                    Rep      ";
  }
  // Countries other than B and C get the state and city tax captions; the amounts below are the
  // same two tax fields in each case.
  const std::string country = lib::TrimRight(b.CountryCode);
  std::string country1, country2;
  if (country == "B") {
    country1 = "Invoice     City     VAT   Other          Net    Commi";
    country2 = " Amount      Tax         Charges       Amount    ssion";
  } else if (country == "C") {
    country1 = "Invoice     Prov.    GST   Other          Net    Commi";
    country2 = " Amount      Tax         Charges       Amount    ssion";
  } else {
    country1 = "Invoice    State    City   Other          Net    Commi";
    country2 = " Amount      Tax     Tax Charges       Amount    ssion";
  }
  out.PrintLine(part1 + country1 + (s.cost_details ? "      M a r g i n" : ""));
  out.PrintLine(part2 + country2 + (s.cost_details ? "      Amount    %" : ""));
  out.PrintLine(std::string(kWidth, '-'));
  out.PrintLine();
  // The heading prints without EndLine, so the line number is set by hand; a heading line added or
  // removed must change it.
  r.line = 10;
}

void PrintAmountColumn(int column, std::string_view mask, double value) {
  Out().PrintAt(column, lib::FormatMask(mask, value));
}

void PrintMarginPercent(Report& r, double margin, double net, bool detail_line) {
  const std::string text = MarginPercentText(margin, net, detail_line);
  // An empty text leaves the column blank, so a percentage that can't be given doesn't show as 0.
  if (!text.empty()) Out().PrintAt(r.Column(12), text);
}

// Detail lines and totals of each level share this, which keeps the amounts under each other.
// Columns 5 to 10 are printed in each report, 11 and 12 with cost details.
void PrintAmounts(Report& r, const Sums& a, bool detail_line) {
  PrintAmountColumn(r.Column(5), "#########.##", a[kInvoice]);
  PrintAmountColumn(r.Column(6), "#####.##", a[kTax1]);
  PrintAmountColumn(r.Column(7), "#####.##", a[kTax2]);
  PrintAmountColumn(r.Column(8), "#####.##", a[kOther]);
  PrintAmountColumn(r.Column(9), "##########.##", a[kNet]);
  PrintAmountColumn(r.Column(10), "#####.##", a[kCommission]);
  if (r.s.cost_details) {
    PrintAmountColumn(r.Column(11), "#########.##", a[kMargin]);
    PrintMarginPercent(r, a[kMargin], a[kNet], detail_line);
  }
}

void Rule(Report& r, char c = '-') {
  const int from = r.Column(5);
  // The + 1 includes both ends: from column 61 with a shortening of 18 the rule has 132 - 18 - 61
  // + 1 = 54 characters and ends at column 114.
  Out().PrintAt(from, std::string(static_cast<size_t>(kWidth - r.rule_shortening - from + 1), c));
  EndLine(r);
}

void BillToHeader(Report& r, const std::string& code, bool leading_blank) {
  const lib::CommonBlock& b = lib::Common();
  if (leading_blank) EndLine(r);
  Out().Print(b.PrinterControl3);
  Out().Print(code);
  EndLine(r);
  Out().Print(b.PrinterControl4);
  // Sent again after PrinterControl4 when condensed print is on, as at the start of the report, so
  // the lines that follow get the same set-up.
  if (b.CondensedPrint != 0) Out().Print(b.PrinterInit);
  EndLine(r);
}

// Clears the group sum and line_count, so a caller that still needs either must use it first.
// final_total says that no bill-to follows, which leaves out the next header.
void PrintTotalFor(Report& r, bool final_total) {
  const CommissionSelection& s = r.s;
  if (r.line > r.page_length - 6) PrintCommissionHeading(r);
  const bool c_sort = s.sort_order == "C";
  // A summarized bill-to with a single customer shrinks to one line with code and name, because a
  // subtotal and a total would show the same amounts.
  const bool one_customer = c_sort && r.summarized && s.bill_to_totals && r.customer_count <= 1;
  if (!r.summarized || (c_sort && s.bill_to_totals && r.customer_count > 1)) Rule(r);
  if (one_customer) {
    Out().PrintAt(
        1, (s.bill_to_totals ? r.previous_bill_to : r.previous_group) + " - " + r.group_name);
  } else {
    Out().PrintAt(14, "T o t a l  for ");
    Out().PrintAt(36, s.sort_order == "D" ? lib::DottedDate(r.previous_group)
                      : s.bill_to_totals  ? r.previous_bill_to
                                          : r.previous_group);
  }
  PrintAmounts(r, r.group, false);
  EndLine(r);
  if (!(r.summarized && s.sort_order == "D")) EndLine(r);
  r.line_count = 0;
  r.group = Sums{};
  if (s.new_page_per_salesrep == "Y") PrintCommissionHeading(r);
  if (c_sort && s.bill_to_totals && (s.report_type == "D" || s.report_type == "M") &&
      !final_total) {
    // PrintInvoiceEntry sets current_bill_to before the breaks run, so this names the bill-to
    // about to start, while the total above named the one that ended.
    BillToHeader(r, r.current_bill_to, true);
  }
}

// Closes one customer, or a salesrep when bill-to totals are on. It clears sub but leaves group,
// which goes on towards the bill-to total.
void PrintSubtotalFor(Report& r) {
  const CommissionSelection& s = r.s;
  if (r.line > r.page_length - 6) PrintCommissionHeading(r);
  if (s.sort_order != "D" && !r.summarized) Rule(r);
  if (s.sort_order == "C" && r.summarized) {
    Out().PrintAt(1, r.previous_group + " - " + r.group_name);
  } else {
    Out().PrintAt(8, "S u b t o t a l  for ");
    Out().PrintAt(36, r.previous_group);
  }
  PrintAmounts(r, r.sub, false);
  EndLine(r);
  if (!r.summarized) EndLine(r);
  r.sub = Sums{};
}

// Leaves the day sum as it is; the callers that go on with further entries clear it. The date is
// that of the last entry handled, thus of the day that ended: "950312" prints as "12 Mar /95".
void PrintDayTotal(Report& r) {
  if (r.line > r.page_length - 10) PrintCommissionHeading(r);
  const std::string& d = r.previous_date;
  Out().PrintAt(
      10, "Day total for " + (d.size() >= 6 ? d.substr(4, 2) : std::string()) + " " + MonthText(d));
  PrintAmounts(r, r.day, false);
  EndLine(r);
}

void PrintMonthTotal(Report& r) {
  if (r.line > r.page_length - 10) PrintCommissionHeading(r);
  if ((r.s.sort_order == "S" || r.s.sort_order == "T") && r.detailed) {
    Out().PrintAt(1, r.previous_group);
  }
  if (!lib::TrimRight(r.previous_date).empty()) {
    Out().PrintAt(11, "Month total for " + MonthText(r.previous_date));
  }
  PrintAmounts(r, r.month, false);
  EndLine(r);
}

void PrintTerritoryTotal(Report& r) {
  if (r.line > r.page_length - 6) PrintCommissionHeading(r);
  // Names the finished territory, so it must run before PrintInvoiceEntry replaces previous_group.
  Out().PrintAt(r.Column(2), "Total for territory '" + r.previous_group + "':");
  PrintAmounts(r, r.territory, false);
  EndLine(r);
  EndLine(r);
  r.territory = Sums{};
}

void PrintGrandTotal(Report& r) {
  if (r.line > r.page_length - 10) PrintCommissionHeading(r);
  Rule(r);
  const bool s_or_t = r.s.sort_order == "S" || r.s.sort_order == "T";
  Out().PrintAt(s_or_t ? 37 : 47, "Total");
  PrintAmounts(r, r.grand, false);
  EndLine(r);
  Rule(r, '=');
}

// The salesrep total when the section held more than one line.
void SalesrepTotal(Report& r) {
  const int counts[3] = {r.line_count, r.day_count, r.month_count};
  int above_zero = 0;
  bool above_one = false;
  for (int c : counts) {
    above_zero += c > 0;
    above_one = above_one || c > 1;
  }
  // A total needs one count above 1 or two counts above zero. One invoice with no day or month
  // counted (1, 0, 0) gets none, as it would repeat the line above; 1, 1, 0 gets one. On this
  // early return the sums are left for the caller to clear.
  if (!above_one && above_zero < 2) return;
  if (r.s.bill_to_totals) {
    PrintSubtotalFor(r);
  } else {
    PrintTotalFor(r, false);
  }
  r.group = Sums{};
  r.sub = Sums{};
}

void DateHeader(Report& r, const std::string& date) {
  // Leaves room below the date, so that it doesn't end up alone at the foot of a page.
  if (r.line + 4 > r.page_length - 10) PrintCommissionHeading(r);
  Out().PrintAt(1, lib::DottedDate(date));
  EndLine(r);
}

void PrintInvoiceLine(Report& r, const posting::ProfitRecord& p, const PaidTest& paid) {
  const CommissionSelection& s = r.s;
  if (r.line + 4 > r.page_length - 7) PrintCommissionHeading(r);
  // Padding to 35 makes sure that position 30 exists; replace throws when it starts beyond the end
  // of the string. The trailing blanks go again after the mark is set.
  std::string name = lib::PadRight(Trimmed(p.CustomerName()), 35);
  const bool when_paid = paid.structure == 3 || paid.structure == 5 || paid.structure == 7;
  if (when_paid && paid.paid) name.replace(30, 4, "PAID");
  name = lib::TrimRight(name);
  const std::string date = lib::DottedDate(p.Date());
  lib::PrintOutput& out = Out();
  if (s.sort_order == "C") {
    // The first bill-to gets its header here; the later ones get theirs from PrintTotalFor, when
    // the bill-to before them is closed.
    if (s.bill_to_totals && r.first_line) BillToHeader(r, EffectiveBillTo(p), false);
    out.PrintAt(r.Column(1), name);
    out.PrintAt(r.Column(2), p.SalesrepCode());
    out.PrintAt(r.Column(3), p.DocumentNumber());
    out.PrintAt(r.Column(4), date);
  } else if (s.sort_order == "S" || s.sort_order == "T") {
    // Column 1 is left out because GroupBreak prints the salesrep or territory there, once per
    // group.
    out.PrintAt(r.Column(2), name);
    out.PrintAt(r.Column(3), p.DocumentNumber());
    out.PrintAt(r.Column(4), date);
  } else if (s.sort_order == "D") {
    out.PrintAt(r.Column(2), p.DocumentNumber());
    out.PrintAt(r.Column(3), name);
    out.PrintAt(r.Column(4), p.SalesrepCode());
  } else {
    out.PrintAt(r.Column(1), p.DocumentNumber());
    out.PrintAt(r.Column(2), name);
    out.PrintAt(r.Column(3), p.SalesrepCode());
    out.PrintAt(r.Column(4), date);
  }
  r.first_line = false;
  PrintAmounts(r, AmountsOf(p), true);
  EndLine(r);
  ++r.line_count;
}

// Runs when the group changes, with the previous_ fields and the sums still those of the old group
// and p already the first record of the new one. Old totals must therefore be printed before
// anything is cleared or renamed. At the first entry previous_group is empty, which holds back
// most of the totals.
void GroupBreak(Report& r, const posting::ProfitRecord& p) {
  const CommissionSelection& s = r.s;
  const std::string date = p.Date();
  const std::string month = date.substr(0, 4);
  if (s.sort_order == "D") {
    if (s.report_type != "M") {
      // A single line needs no total of its own in the detailed report and gets a blank line
      // instead.
      if (r.line_count > 1 || (r.summarized && !r.previous_group.empty())) {
        PrintTotalFor(r, false);
      } else if (r.detailed) {
        EndLine(r);
      }
      // When the month changes too, the header is left to DayAndMonthBreaks, which prints it after
      // the month total; printed here, it would stand above the total of the old month.
      if ((r.previous_month.empty() || month == r.previous_month) && r.detailed) {
        DateHeader(r, date);
      }
    }
    ++r.day_count;
  } else if (s.sort_order == "S") {
    if (!r.previous_day.empty() && (r.summarized || (r.day_count > 0 && r.line_count > 1))) {
      PrintDayTotal(r);
      // Counted after printing, because SalesrepTotal below takes a printed day or month total as
      // a reason for its own line.
      ++r.day_count;
    }
    if (!r.previous_month.empty() &&
        (s.report_type == "M" || (r.month_count > 0 && (r.day_count > 1 || r.line_count > 1)))) {
      PrintMonthTotal(r);
      ++r.month_count;
    }
    SalesrepTotal(r);
    r.month = Sums{};
    // With no previous month, DayAndMonthBreaks can't take the new salesrep's first entry for a
    // month change and print a second month total.
    r.previous_month.clear();
    r.day_count = 0;
    r.month_count = 0;
    // Tested before the code is printed, and more strictly than in PrintInvoiceLine: the detailed
    // report leaves this line open for the first invoice, and a page change in between would part
    // the two.
    if (r.line + 4 > r.page_length - 10) PrintCommissionHeading(r);
    Out().PrintAt(1, p.SalesrepCode());
    if (!r.detailed) EndLine(r);
    // SalesrepTotal may have returned early with the sum uncleared.
    r.sub = Sums{};
  } else if (s.sort_order == "T") {
    if (!r.previous_group.empty()) PrintTerritoryTotal(r);
    if (r.line + 4 > r.page_length - 10) PrintCommissionHeading(r);
    // The territory isn't in the profit record; it was taken from the sort key.
    Out().PrintAt(1, r.current_group);
  } else {  // C
    const bool changed = EffectiveBillTo(p) != r.previous_bill_to;
    // Another customer under the same bill-to closes the previous customer. For a bill-to with
    // customers 1 and 2, reaching 2 prints the subtotal of 1 and raises the count to 2; the next
    // bill-to then prints the subtotal of 2 and the total.
    if (!changed || (!s.bill_to_totals && !r.previous_bill_to.empty())) {
      PrintSubtotalFor(r);
      ++r.customer_count;
    }
    if (changed && !r.previous_bill_to.empty() && s.bill_to_totals) {
      if (r.customer_count > 1) PrintSubtotalFor(r);
      PrintTotalFor(r, false);
      r.group = Sums{};
      r.sub = Sums{};
      r.customer_count = 1;
    }
    if (!s.bill_to_totals) r.customer_count = 1;
  }
  // An empty previous day keeps the first entry of the new group from counting as a day change
  // within it.
  r.previous_day.clear();
  r.day = Sums{};
  r.line_count = 0;
  // With bill-to totals the group sum must run on across the customers of one bill-to;
  // PrintTotalFor clears it when that bill-to ends.
  if (!s.bill_to_totals) r.group = Sums{};
  // Set last, since the totals above still print the old customer's name.
  r.group_name = Trimmed(p.CustomerName());
}

// Must follow GroupBreak, which clears previous_day so that a change of group isn't also handled
// as a change of day.
void DayAndMonthBreaks(Report& r, const std::string& date) {
  const CommissionSelection& s = r.s;
  const std::string month = date.substr(0, 4);
  if (s.report_type != "M" && date != r.previous_day && !r.previous_day.empty()) {
    // A day of one invoice gets no total in the detailed report, and by territory there are no day
    // totals.
    if (s.sort_order != "T" && (r.line_count > 1 || r.summarized)) PrintDayTotal(r);
    if (month == r.previous_month && s.sort_order == "S" && r.detailed) EndLine(r);
    r.day = Sums{};
    ++r.day_count;
    // The next day counts its own lines; left standing, the count would give a single-line day a
    // total.
    r.line_count = 0;
  }
  if (month != r.previous_month && !r.previous_month.empty()) {
    if (r.day_count > 1 || s.report_type == "M") PrintMonthTotal(r);
    if (s.report_type != "M") EndLine(r);
    r.month = Sums{};
    ++r.month_count;
    r.day_count = 0;
    // Takes over the date header that GroupBreak held back for the new month.
    if (s.sort_order == "D" && r.detailed) DateHeader(r, date);
  }
}

void PrintInvoiceEntry(Report& r, const std::string& entry) {
  Run& run = r.run;
  const CommissionSelection& s = r.s;
  const size_t key_length = static_cast<size_t>(run.layout.key_length);
  const int period = std::atoi(entry.substr(key_length, 2).c_str());
  // Read as unsigned, since a byte above 127 in a signed char would turn negative and spoil the
  // number. The bytes 44 and 1 give 44 + 256 = 300.
  const auto lo = static_cast<unsigned char>(entry[key_length + 2]);
  const auto hi = static_cast<unsigned char>(entry[key_length + 3]);
  const int record = static_cast<int16_t>(static_cast<uint16_t>(lo | (hi << 8)));
  // Entries sorted by anything but period can jump between the period files, so the file is
  // changed when the next entry needs another one.
  if (period != run.open_period) {
    run.profit.Close();
    posting::OpenProfitFile(run.profit, period);
    run.open_period = period;
  }
  const posting::ProfitRecord p(run.profit.Read(record));
  ShowProfitRecord(p);
  const Sums a = AmountsOf(p);
  const std::string date = p.Date();
  r.current_bill_to = EffectiveBillTo(p);
  if (s.sort_order != "I") {
    // The territory comes from the front of the key, which saves a customer look-up for each
    // entry.
    const std::string group = s.sort_order == "T"   ? entry.substr(0, 3)
                              : s.sort_order == "S" ? p.SalesrepCode()
                              : s.sort_order == "D" ? date
                                                    : p.CustomerCode();
    r.current_group = group;
    if (group != r.previous_group) GroupBreak(r, p);
    r.previous_group = group;
    r.previous_bill_to = EffectiveBillTo(p);
    if (s.sort_order != "C") DayAndMonthBreaks(r, date);
  }
  // The paid test may walk a ledger chain, so it is left out where no detail line shows its
  // result.
  if (r.detailed) PrintInvoiceLine(r, p, IsInvoicePaid(run, p));
  // Added after the breaks, so that an invoice never counts in the total of the section before it.
  for (Sums* sums : {&r.group, &r.grand, &r.day, &r.territory, &r.month, &r.sub}) Add(*sums, a);
  // From here on this entry is the previous one; set any earlier, the breaks above would compare
  // the entry with itself.
  r.previous_date = date;
  r.previous_month = date.substr(0, 4);
  r.previous_day = date;
}

// Repeats the closing part of the breaks without starting a new section. With one entry printed
// there is no grand total, as it would repeat that entry.
void PrintFinalTotals(Report& r, int printed) {
  const CommissionSelection& s = r.s;
  if (s.sort_order == "D") {
    ++r.day_count;
    if (s.report_type != "M") {
      if (r.line_count > 1 || (r.summarized && !r.previous_group.empty())) {
        PrintTotalFor(r, true);
      } else if (r.detailed) {
        EndLine(r);
      }
    }
    if (s.report_type == "M" || (r.month_count > 0 && (r.day_count > 1 || r.line_count > 1))) {
      PrintMonthTotal(r);
    }
  } else if (s.sort_order == "S") {
    // As at a salesrep break, each counter advances only when its line was printed, so that
    // a last salesrep of one line gets no total either.
    if (r.summarized || (r.line_count > 1 && r.day_count > 1)) {
      PrintDayTotal(r);
      ++r.day_count;
    }
    if (s.report_type == "M" || (r.month_count > 0 && (r.day_count > 1 || r.line_count > 1))) {
      PrintMonthTotal(r);
      ++r.month_count;
    }
    SalesrepTotal(r);
    r.month = Sums{};
    r.line_count = r.day_count = r.month_count = 0;
  } else if (s.sort_order == "C") {
    // A bill-to with one customer goes straight to its total; without bill-to totals the
    // customer's subtotal is the closing line.
    if (r.customer_count > 1 || !s.bill_to_totals) PrintSubtotalFor(r);
    if (s.bill_to_totals) PrintTotalFor(r, true);
  }
  if (printed > 1) {
    if (s.sort_order == "T") PrintTerritoryTotal(r);
    PrintGrandTotal(r);
  }
}

// The Esc test between entries: the cancel line (counted) when Esc is waiting.
bool CancelledAt(Report& r, int column) {
  if (!lib::CheckReportCancel(lib::kReportCancelledLine, column)) return false;
  ++r.line;
  // Tells PrintCommissionReport to leave out the final totals, which would cover part of the
  // entries.
  r.run.cancelled = true;
  return true;
}

}  // namespace

std::string MarginPercentText(double margin, double net, bool detail_line) {
  double percent = 0;
  // A detail line needs a net above zero, a total any net but zero, so there is no division by
  // zero. Margin 25 on net 200 gives 12.5; margin -50 on net -200 gives 25.0 on a total and a
  // blank on a detail line.
  if (detail_line ? net > 0 : net != 0) percent = margin / net * 100.0;
  if (percent == 0) return "";
  // Extreme ratios print as a limit: margin 300 on net 2 would be 15000 percent.
  if (percent > 10000) return ">10000";
  if (percent < -1000) return "<-1000";
  return lib::FormatMask("####.#", percent);
}

void PrintCommissionReport(Run& run) {
  lib::CommonBlock& b = lib::Common();
  Report r(run);
  const CommissionSelection& s = run.selection;
  r.rule_shortening = s.cost_details ? 0 : 18;
  r.detailed = s.report_type == "D";
  r.summarized = !r.detailed;
  report_kit::BeginPrinting(lib::kPromptLine);
  // The report reads the files as they stand now, in one pass.
  const lib::FilePass pass({&run.index, &run.overflow, &run.customers, &run.ledger, &run.profit});
  lib::ClearLine(lib::kPromptLine);
  if (b.CondensedPrint != 0) Out().Print(b.PrinterInit);
  // A page length that isn't set falls back to 66 lines; the page tests subtract from it.
  r.page_length = b.LinesPerPage > 0 ? b.LinesPerPage : 66;
  lib::ShowLineAt(lib::kConfirmLine, 12,
                  "Printing customer [      ] invoice [      ] salesrep [   ]");
  lib::ShowLineAt(lib::kPromptLine, 1, lib::CentredText("Press <esc> to halt printing."));
  PrintCommissionHeading(r);

  const size_t key_length = static_cast<size_t>(run.layout.key_length);
  int printed = 0;
  if (run.run_count > 0) {
    // One read position per run and one for the memory; each run's head is read once per
    // advance. Among equal keys the earliest run wins and the memory comes last.
    std::vector<int> position(static_cast<size_t>(run.run_count), 1);
    std::vector<std::optional<std::string>> head(static_cast<size_t>(run.run_count));
    auto read_head = [&](int r_index) {
      const auto i = static_cast<size_t>(r_index);
      head[i].reset();
      // Spilled runs are full, so the position alone tells when one is used up. Its head then
      // stays empty and the selection below passes over it.
      if (position[i] > kMemoryEntries) return;
      // For run index 1 and position 1 this gives record 801, the place where SpillSortRun wrote
      // that run's first entry.
      const int64_t rec = static_cast<int64_t>(r_index) * kMemoryEntries + position[i];
      head[i] = run.work.File().Read(rec).bytes();
    };
    for (int i = 0; i < run.run_count; ++i) read_head(i);
    size_t memory_position = 0;
    for (;;) {
      if (CancelledAt(r, 50)) break;
      // A winner of 0 or more is a run, -1 the memory, and -2 means none found yet.
      int winner = -2;
      const std::string* smallest = nullptr;
      for (int i = 0; i < run.run_count; ++i) {
        const auto& h = head[static_cast<size_t>(i)];
        if (!h) continue;
        // Compares the key alone; the period and record bytes behind it take no part in the order.
        if (smallest == nullptr || h->compare(0, key_length, *smallest, 0, key_length) < 0) {
          smallest = &*h;
          winner = i;
        }
      }
      if (memory_position < run.memory.size()) {
        const std::string& m = run.memory[memory_position];
        if (smallest == nullptr || m.compare(0, key_length, *smallest, 0, key_length) < 0) {
          smallest = &m;
          winner = -1;
        }
      }
      if (smallest == nullptr) break;
      // A copy, because smallest points into a head that read_head is about to replace.
      const std::string entry = *smallest;
      if (winner == -1) {
        ++memory_position;
      } else {
        ++position[static_cast<size_t>(winner)];
        read_head(winner);
      }
      PrintInvoiceEntry(r, entry);
      ++printed;
    }
    printed = std::max(printed, 2);  // runs on file: the grand total is printed
  } else {
    for (const std::string& entry : run.memory) {
      if (CancelledAt(r, 52)) break;
      PrintInvoiceEntry(r, entry);
    }
    printed = static_cast<int>(run.memory.size());
  }
  // A cancelled report ends without totals, but still goes through EndPrinting below.
  if (!run.cancelled) PrintFinalTotals(r, printed);
  if (!run.damaged_bill_to.empty()) {
    // Names one bill-to: IsInvoicePaid overwrites the field, so after several damaged chains the
    // last one found is shown.
    Out().PrintLine("- The ledger of bill to '" + run.damaged_bill_to +
                    "' is damaged: its invoices count as unpaid. -");
    ++r.line;
  }
  // Gets the line count kept by EndLine, which is why the lines printed outside it, such as the
  // one above, are added by hand.
  report_kit::EndPrinting(0, r.line);
  lib::ShowLineAt(lib::kPromptLine, 1, std::string(24, ' '));
}

}  // namespace scom
