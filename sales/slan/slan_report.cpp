// SLAN's reports: the gathering walk over the customers with the activity filters, the sort, the
// three layouts (volume, margin, comparison) with their headings, groups, page ends and totals.
#include <algorithm>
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
#include "report_kit/report_run.h"
#include "platform/recovery.h"
#include "sales/external_sort.h"
#include "sales/slan/slan.h"

namespace slan {

namespace {

constexpr int kWidth = 132;
constexpr std::string_view kMoney = "##,###,###.##";
constexpr std::string_view kTotalMoney = "###,###,###.##";
constexpr std::string_view kShare = "###.#";
constexpr int16_t kDefaultPageLength = 66;
// Each name is padded to nine characters, so the month can change without moving the headings to
// its right. PrintHeading falls back on nine blanks for the same reason.
const char* const kLongMonths[12] = {" January ", "February ", "  March  ", "  April  ",
                                     "   May   ", "  June   ", "  July   ", " August  ",
                                     "September", " October ", "November ", "December "};
const char* const kShortMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Margin analysis and comparison stops m1..m11.
constexpr int kM[12] = {0, 1, 8, 15, 47, 52, 61, 75, 89, 97, 111, 125};
constexpr int kLastSaleColumn = 52;
constexpr int kVolumeLastSaleColumn = 65;
constexpr int kCancelColumn = 52;

lib::PrintOutput& Out() { return lib::PrintDestination(); }

// Two letters or digits: nothing else becomes part of a file name.
bool IsFileCode(const std::string& code) {
  // The length test is needed because all_of is also true for an empty string.
  return code.size() == 2 && std::all_of(code.begin(), code.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
         });
}

// A report line built in columns.
using Line = report_kit::ReportLine;

std::string Money(double v) { return lib::FormatMask(kMoney, v); }
// A zero total gives a share of 0, not a division by zero. The percentage is rounded to two places
// before the mask cuts it to one: 1 of 3 becomes 33.33 and prints as 33.3.
std::string Share(double v, double total) {
  const double share = total == 0 ? 0 : lib::RoundToPlaces(v / total * 100.0, 2);
  return lib::FormatMask(kShare, share);
}

// The history files of the run, by year code, opened when first read.
class Histories {
 public:
  explicit Histories(std::string report_code) : report_code_(std::move(report_code)) {}
  // report_code_ belongs to report_year, so the distance between the two year numbers is the
  // number of years to go back. With code "93" for year 2, n = 1 gives "92".
  std::string CodeOf(int report_year, int n) const {
    return YearCodeBefore(report_code_, report_year - n);
  }
  // Returns null when the file is not open. A file that failed to open stays in the map as well,
  // so it is tried once per run. The map owns the files, and the pointer is good for as long as
  // this object lives.
  lib::DataFile* File(const std::string& code) {
    auto it = files_.find(code);
    if (it == files_.end()) {
      auto file = std::make_unique<lib::DataFile>();
      // A code that is not two letters or digits names no file.
      if (IsFileCode(code)) {
        file->Open(std::string(posting::kSalesHistoryPrefix) + code,
                   posting::kSalesHistoryRecordLength);
      }
      it = files_.emplace(code, std::move(file)).first;
    }
    return it->second->IsOpen() ? it->second.get() : nullptr;
  }
  // Record numbers below 2 and files that are not open both give a default record, so callers need
  // no test of their own.
  posting::SalesHistoryRecord Read(const std::string& code, int record) {
    if (record < 2) return posting::SalesHistoryRecord();
    lib::DataFile* file = File(code);
    if (file == nullptr) return posting::SalesHistoryRecord();
    return posting::SalesHistoryRecord(file->Read(record));
  }

 private:
  std::string report_code_;
  std::map<std::string, std::unique_ptr<lib::DataFile>> files_;
};

// The amounts of one customer (or one group).
struct Figures {
  double sales = 0, cost = 0;              // year to date
  double month_sales = 0, month_cost = 0;  // the report period
  double last_month = 0, last_ytd = 0;     // the same periods of the year before (comparison)
  bool has_record = false;
  double Margin() const { return lib::RoundToPlaces(sales - cost, 2); }
  double MonthMargin() const { return lib::RoundToPlaces(month_sales - month_cost, 2); }
  // Rounding after each addition keeps the sums at whole cents over many customers. has_record is
  // left as it was, so a sum built from an empty Figures still says false.
  void Add(const Figures& f) {
    auto add = [](double& a, double b) { a = lib::RoundToPlaces(a + b, 2); };
    add(sales, f.sales);
    add(cost, f.cost);
    add(month_sales, f.month_sales);
    add(month_cost, f.month_cost);
    add(last_month, f.last_month);
    add(last_ytd, f.last_ytd);
  }
};

// The state of one run, handed to nearly every function here. It holds references only, so the Run
// and the Histories must outlive it.
struct Report {
  Report(Run& r, Histories& h) : run(r), s(r.selection), histories(h) {}
  Run& run;
  const Selection& s;
  Histories& histories;
  int year = 2;  // 1..3
  int p = 1;     // period within its year
  // Reads a history record by year number (1..3) and record number. PrintSalesReport sets it
  // before the first customer is tested.
  HistoryReader reader;
  int on_file = 0;
  int16_t page = 0, line = 0;
  bool fresh = true;  // the heading or a group's closing empty line was just printed
  bool cancelled = false;
  // Sales, cost and the month's amounts are complete before printing starts, because the share
  // columns divide by them. The amounts of the year before are added entry by entry while
  // printing.
  Figures totals;
  // Running sums in print order, for the accumulated percent columns of the volume report.
  double acc_sales = 0, acc_margin = 0;
};

// Period i is kept in bucket i + 1, so period 3 adds up buckets 2, 3 and 4. Every lookup of a
// period in this report makes the same shift by one.
double YearToDate(const posting::SalesHistoryRecord& h, int p, bool sales) {
  double sum = 0;
  for (int i = 2; i <= p + 1; ++i)
    sum = lib::RoundToPlaces(sum + (sales ? h.Sales(i) : h.Cost(i)), 2);
  return sum;
}

Figures FiguresOf(Report& r, const customers::CustomerRecord& c) {
  Figures f;
  const int record = HistoryRecordOf(c, r.year);
  // Without a history record for the report year the amounts stay zero and has_record stays false;
  // the year before is then not looked at either.
  if (record <= 0) return f;
  const posting::SalesHistoryRecord h = r.reader(r.year, record);
  f.has_record = true;
  f.sales = YearToDate(h, r.p, true);
  f.cost = YearToDate(h, r.p, false);
  f.month_sales = h.Sales(r.p + 1);
  f.month_cost = h.Cost(r.p + 1);
  // Only the comparison prints last year's amounts, so the other reports save this second read.
  // Year 1 has no earlier year to read.
  if (r.s.kind == ReportKind::kComparison && r.year > 1) {
    const int last = HistoryRecordOf(c, r.year - 1);
    if (last > 0) {
      const posting::SalesHistoryRecord l = r.reader(r.year - 1, last);
      f.last_month = l.Sales(r.p + 1);
      f.last_ytd = YearToDate(l, r.p, true);
    }
  }
  return f;
}

bool PassesBoth(Report& r, const customers::CustomerRecord& c) {
  // The filter on the customer's own fields runs first, so history records are read only for
  // customers that pass it.
  return FilterCustomer(c, r.s) && PassesInactivityTest(c, r.s, r.reader);
}

customers::CustomerRecord ReadCustomerAt(Report& r, int record) {
  return platform::Recover(
      [&] { return customers::ReadCustomer(r.run.customers, record, r.on_file); });
}

struct Member {
  customers::CustomerRecord record;
  Figures figures;
};

// The members of a bill-to's group that pass both tests, in chain order; the ship-to count.
std::vector<Member> GroupOf(Report& r, const customers::CustomerRecord& bill_to,
                            bool& has_ship_tos) {
  std::vector<Member> members;
  // The bill-to goes in first and untested: the gathering has already put it through both tests.
  // PrintEntry relies on this place to print the bill-to code on the first line only.
  members.push_back({bill_to, FiguresOf(r, bill_to)});
  const std::vector<customers::ChainCustomer> chain =
      platform::Recover([&] { return customers::ReadShipToChain(r.run.customers, bill_to); });
  // Tells whether the chain holds anybody, before the tests. It can therefore be true while the
  // bill-to is the only member returned.
  has_ship_tos = !chain.empty();
  for (const customers::ChainCustomer& m : chain) {
    if (!PassesBoth(r, m.record)) continue;
    members.push_back({m.record, FiguresOf(r, m.record)});
  }
  return members;
}

Figures Sum(const std::vector<Member>& members) {
  Figures sum;
  for (const Member& m : members) {
    if (m.figures.has_record) sum.Add(m.figures);
  }
  return sum;
}

// The sort letter 'M' means margin in the volume report but month in the other two, where any
// other letter takes the year to date.
double SortValue(const Selection& s, const Figures& f) {
  switch (s.kind) {
    case ReportKind::kVolume:
      return s.sort == 'M' ? f.Margin() : f.sales;
    case ReportKind::kMargin:
      return s.sort == 'M' ? f.MonthMargin() : f.Margin();
    case ReportKind::kComparison:
      return s.sort == 'M' ? f.month_sales : f.sales;
  }
  return 0;
}

// --- headings ---

std::string TypeName(const Run& run, int number) {
  // A type number without a description prints as blanks.
  return run.types.Description(number).value_or("");
}

void PrintHeading(Report& r) {
  const lib::CommonBlock& b = lib::Common();
  const Selection& s = r.s;
  report_kit::StartWidePage(r.page, r.line);
  lib::PrintOutput& out = Out();
  out.Print(s.territory == kAll ? std::string("Territory : All Territories.")
                                : "Territory : " + s.territory);
  out.PrintAt(107, s.salesrep == kAll ? std::string("Salesrep : All Sales Reps.")
                                      : "Salesrep : " + s.salesrep_name);
  out.PrintLine();
  out.Print(s.type == kAll ? std::string("Type : All types") : "Type : " + s.type_name);
  std::string title;
  switch (s.kind) {
    case ReportKind::kVolume:
      title = std::string("Customer ") + (s.sort == 'S' ? "Sales" : "Margin") + " Volume Analysis";
      break;
    case ReportKind::kMargin:
      title = "Customer Margin Analysis";
      break;
    case ReportKind::kComparison:
      title = "Customer Sales Comparison Analysis";
      break;
  }
  lib::PrintTitleLine(title, kWidth, b.CondensedPrint);
  out.Print(lib::DottedDate(s.report_date));
  // An inactivity report shows its own heading in place of the year. Passing the report year twice
  // to CodeOf goes back zero years and so gives the report's own code.
  lib::PrintTitleLine(s.inactive_months > 0
                          ? s.inactive_heading
                          : "Year Ending " + lib::YearOfCode(r.histories.CodeOf(r.year, r.year)),
                      kWidth, b.CondensedPrint);
  out.PrintLine();
  // The date is held as year, month, day, so the month is the third and fourth character: "930315"
  // gives 3 and the name for March.
  const int month = std::atoi(s.report_date.substr(2, 2).c_str());
  const std::string month_name = month >= 1 && month <= 12 ? kLongMonths[month - 1] : "         ";
  if (s.kind == ReportKind::kVolume) {
    Line one, two;
    one.At(1, "Bill").At(8, "Sold").At(15, "C u s t o m e r").At(46, "Sales").At(55, "Type");
    one.At(66, "Last").At(82, "Sales").At(88, "Percent");
    two.At(1, "To").At(8, "To").At(47, "Rep").At(66, "Sale");
    // These three layouts match the three in VolumeAmounts: sorted by margin, sorted by sales, and
    // unsorted without an accumulated column. A column moved here has to be moved there too.
    if (s.sort == 'M') {
      one.At(104, "M a r g i n").At(119, "Percent").At(128, "Accum");
      two.At(90, "Total").At(104, "Amount").At(114, "%").At(120, "Total").At(126, "Percent");
    } else if (s.sort == 'S') {
      one.At(98, "Accum").At(111, "M a r g i n").At(126, "Percent");
      two.At(90, "Total").At(96, "Percent").At(111, "Amount").At(121, "%").At(128, "Total");
    } else {
      one.At(111, "M a r g i n").At(126, "Percent");
      two.At(90, "Total").At(111, "Amount").At(121, "%").At(128, "Total");
    }
    out.PrintLine(one.Text());
    out.PrintLine(two.Text());
  } else if (s.kind == ReportKind::kMargin) {
    out.PrintLine(std::string("Bill   Sold   C u s t o m e r                Sales ") +
                  "Last     ---------   " + month_name + "   ---------   ---------   " +
                  "Year To Date    --------");
    out.PrintLine(std::string("To     To                                     Rep  ") +
                  "Sale         S a l e s   M a r g i n      %      S a l e s   " +
                  "M a r g i n      % ");
  } else {
    out.PrintLine(std::string("Bill   Sold   C u s t o m e r                Sales ") +
                  "Last     ------   " + month_name + "   ------ Percent ----   " +
                  "Year To Date    ---- Percent");
    out.PrintLine(std::string("To     To                                     Rep  ") +
                  "Sale         This Year     Last Year  Change     This Year     " +
                  "Last Year  Change");
  }
  out.PrintLine(std::string(kWidth, '-'));
  out.PrintLine();
  // The heading counts as nine lines whatever was printed above; PageRule measures the page from
  // this number.
  r.line = 9;
  r.fresh = true;
}

// Lines printed through here are counted for the page rule. Text sent straight to Out() has to
// raise r.line itself, as the cancel line does.
void PrintText(Report& r, const std::string& text) {
  Out().PrintLine(text);
  ++r.line;
}

// After an amount line: a new page when this one is full.
void PageRule(Report& r) {
  r.fresh = false;
  // With 66 lines to a page the limit is 57. The heading leaves the count at 9, so the 49th line
  // brings it to 58 and the 50th customer opens the next page.
  if (r.line > lib::Common().LinesPerPage - 9) PrintHeading(r);
}

// --- the lines ---

void CustomerColumns(Report& r, Line& line, const customers::CustomerRecord& c, bool bill_column,
                     bool last_sale) {
  const bool volume = r.s.kind == ReportKind::kVolume;
  if (bill_column) line.At(1, c.BillToCode());
  line.At(8, c.CustomerCode()).At(15, c.Name()).At(47, c.SalesrepCode());
  if (volume) line.At(52, TypeName(r.run, c.TypeNumber()));
  if (last_sale) {
    // The volume report has the customer type at column 52, which pushes its last sale over to
    // column 65.
    line.At(volume ? kVolumeLastSaleColumn : kLastSaleColumn,
            FindLastSale(c, r.s, r.run.years, r.reader));
  }
}

void VolumeAmounts(Report& r, Line& line, const Figures& f, bool accumulate) {
  const char sort = r.s.sort;
  const double margin = f.Margin();
  const Figures& t = r.totals;
  const double total_margin = t.Margin();
  // Subtotal lines pass false: their members have already been added one by one, and adding the
  // sum would count them twice. With a total of 2000.00, entries of 1000.00 and 600.00 show
  // accumulated shares of 50.0 and 80.0.
  if (accumulate) {
    r.acc_sales = lib::RoundToPlaces(r.acc_sales + f.sales, 2);
    r.acc_margin = lib::RoundToPlaces(r.acc_margin + margin, 2);
  }
  line.At(74, Money(f.sales)).At(90, Share(f.sales, t.sales));
  if (sort == 'M') {
    line.At(97, Money(margin)).At(111, PercentText(margin, f.sales));
    line.At(120, Share(margin, total_margin));
    if (accumulate) line.At(128, Share(r.acc_margin, total_margin));
  } else {
    if (sort == 'S' && accumulate) line.At(98, Share(r.acc_sales, t.sales));
    line.At(104, Money(margin)).At(118, PercentText(margin, f.sales));
    line.At(128, Share(margin, total_margin));
  }
}

// The stops are numbered from 1 and kM[0] is a filler, so kM[6] is the sixth stop, column 61.
void MarginAmounts(Line& line, const Figures& f) {
  line.At(kM[6], Money(f.month_sales)).At(kM[7], Money(f.MonthMargin()));
  line.At(kM[8], PercentText(f.MonthMargin(), f.month_sales));
  line.At(kM[9], Money(f.sales)).At(kM[10], Money(f.Margin()));
  line.At(kM[11], PercentText(f.Margin(), f.sales));
}

void ComparisonAmounts(Line& line, const Figures& f) {
  line.At(kM[6], Money(f.month_sales)).At(kM[7], Money(f.last_month));
  // The change is measured against last year: 1200.00 after 1000.00 gives 200 / 1000, or 20.0.
  // With nothing sold last year the column reads N.A.
  line.At(kM[8], PercentText(lib::RoundToPlaces(f.month_sales - f.last_month, 2), f.last_month));
  line.At(kM[9], Money(f.sales)).At(kM[10], Money(f.last_ytd));
  line.At(kM[11], PercentText(lib::RoundToPlaces(f.sales - f.last_ytd, 2), f.last_ytd));
}

// The accumulate flag matters only to the volume report; the other two have no running columns.
void Amounts(Report& r, Line& line, const Figures& f, bool accumulate) {
  switch (r.s.kind) {
    case ReportKind::kVolume:
      VolumeAmounts(r, line, f, accumulate);
      break;
    case ReportKind::kMargin:
      MarginAmounts(line, f);
      break;
    case ReportKind::kComparison:
      ComparisonAmounts(line, f);
      break;
  }
}

void PrintMemberLine(Report& r, const customers::CustomerRecord& c, const Figures& f,
                     bool bill_column, bool last_sale) {
  Line line;
  CustomerColumns(r, line, c, bill_column, last_sale);
  Amounts(r, line, f, true);
  PrintText(r, line.Text());
  // The page is turned after the line that fills it and not before the next one, so the totals can
  // follow directly under a new heading.
  PageRule(r);
}

// Called once for each printed entry, with the customer's own figures or with the sum of its
// group.
void AddLastYear(Report& r, const Figures& f) {
  r.totals.last_month = lib::RoundToPlaces(r.totals.last_month + f.last_month, 2);
  r.totals.last_ytd = lib::RoundToPlaces(r.totals.last_ytd + f.last_ytd, 2);
}

// The sort key brings back only the customer's record number. The record, the group and the
// figures are read again here, with the same tests as in the gathering.
void PrintEntry(Report& r, const std::string& key) {
  const customers::CustomerRecord c =
      ReadCustomerAt(r, sales::ExternalSort::KeyCustomerRecord(key));
  // Column 47 is the first place inside the brackets of the "Printing deliver to" field; the
  // closing bracket is written again behind the code.
  lib::ShowLineAt(lib::kConfirmLine, 47, c.CustomerCode() + "]");
  bool has_ship_tos = false;
  std::vector<Member> members;
  if (r.s.subtotals) members = GroupOf(r, c, has_ship_tos);
  // A bill-to without any ship-tos prints as a single line even when subtotals were asked for.
  if (!r.s.subtotals || !has_ship_tos) {
    const Figures f = FiguresOf(r, c);
    PrintMemberLine(r, c, f, true, true);
    AddLastYear(r, f);
    return;
  }
  // An empty line sets a group off from what stands above it, unless a heading or the previous
  // group has just left one.
  if (!r.fresh) PrintText(r, "");
  for (size_t i = 0; i < members.size(); ++i) {
    const Member& m = members[i];
    // Only the first line of a group carries the bill-to code. A member without a history record
    // for the report year gets no last sale.
    PrintMemberLine(r, m.record, m.figures, i == 0, m.figures.has_record);
  }
  const Figures sum = Sum(members);
  AddLastYear(r, sum);
  // If no ship-to passed the tests, the bill-to stands alone and a subtotal would only repeat its
  // line.
  if (members.size() > 1) {
    Line line;
    line.At(15, "S u b t o t a l :");
    Amounts(r, line, sum, false);
    PrintText(r, line.Text());
    PageRule(r);
    PrintText(r, "");
    // PageRule has cleared the flag for the subtotal line. Setting it again after the empty line
    // keeps the next group from printing a second one.
    r.fresh = true;
  }
}

void PrintTotals(Report& r) {
  const Figures& t = r.totals;
  PrintText(r, std::string(kWidth, '-'));
  Line line;
  line.At(15, "T o t a l :");
  if (r.s.kind == ReportKind::kVolume) {
    const double margin = t.Margin();
    const std::string percent =
        t.sales == 0 ? ""
                     : lib::FormatMask("#####.#", margin / t.sales * 100);
    // The mask for totals is one character wider than the one for customer lines, so each amount
    // starts one column earlier (73 for 74) and the decimals stay in line.
    line.At(73, lib::FormatMask(kTotalMoney, t.sales));
    if (r.s.sort == 'M') {
      line.At(96, lib::FormatMask(kTotalMoney, margin)).At(111, percent);
    } else {
      line.At(103, lib::FormatMask(kTotalMoney, margin)).At(118, percent);
    }
  } else {
    Amounts(r, line, t, false);
  }
  PrintText(r, line.Text());
}

// Draws the whole field again, because SortingMessage clears the same screen row. That is why it
// also serves as the sorter's after_spill step.
void ReadingField() {
  lib::ClearLine(lib::kConfirmLine);
  lib::ShowLineAt(lib::kConfirmLine, 26, "Reading customer [        ]");
}

void SortingMessage() {
  lib::ClearLine(lib::kConfirmLine);
  lib::ShowLineAt(lib::kConfirmLine, 1, lib::CentredText("Please wait while sorting records"));
}

}  // namespace

// Works in two passes. The first tests all customers, adds up the totals and gives the sorter one
// key per entry; the second prints the entries in the sorter's order. The totals must be complete
// before the first line, since the shares are taken from them. Without a valid year code or any
// history records it returns before anything is printed.
void PrintSalesReport(Run& run) {
  lib::CommonBlock& b = lib::Common();
  const Selection& s = run.selection;
  // SelectFiscalYearFile: the report period's year and its history file.
  const int year = lib::FiscalYearOfPeriod(static_cast<int16_t>(s.period));
  // A period outside the fiscal years gives a year of 0 or less, which must not be used as an
  // index.
  const std::optional<std::string> code =
      year > 0 ? run.years[static_cast<size_t>(year - 1)].CheckedYearCode() : std::nullopt;
  if (!code) return;
  Histories histories(*code);
  lib::DataFile* history = histories.File(*code);
  if (history == nullptr || history->RecordCount() == 0) return;
  // The report reads the files as they stand now, in one pass.
  const lib::FilePass pass({&run.index, &run.overflow, &run.customers, history});
  Report r(run, histories);
  r.year = year;
  r.p = lib::PeriodInYear(static_cast<int16_t>(s.period));
  // The reader keeps a reference to r and looks up r.year at each call. It turns a year number
  // into a year code and so into the right history file.
  r.reader = [&r](int n, int record) {
    return r.histories.Read(r.histories.CodeOf(r.year, n), record);
  };
  r.on_file = customers::CustomerRecordsOnFile(run.customers);

  sales::SortSpec sort_spec;
  // Sort letter 'N' switches sorting off, and the entries then come out in the order of the walk,
  // by customer code.
  sort_spec.sorted = s.sort != 'N';
  sort_spec.on_sorting = SortingMessage;
  sort_spec.after_spill = ReadingField;
  sales::ExternalSort sort(sort_spec);

  // The gathering: every customer in code order; the entry test keeps the bill-to range, so a
  // ship-to is found whatever its own code.
  ReadingField();
  lib::CodeField field = run.CodeField(kProgramCode);
  lib::WalkPositions at = lib::StartAtFirst(field);
  for (;;) {
    const lib::NextKey key = lib::WalkStep(field, true, at);
    // The walk is over when neither the main index nor the list yields a key.
    if (!key.from_main && !key.from_list) break;
    // Keys that point outside the customer records are passed over and the walk goes on. The upper
    // bound, on_file + 1, is itself still allowed.
    if (key.record_number < customers::kFirstCustomerRecord || key.record_number > r.on_file + 1) {
      continue;
    }
    const customers::CustomerRecord c = ReadCustomerAt(r, key.record_number);
    // With subtotals, ship-tos enter through their bill-to's group; taking them here as well would
    // count them twice.
    if (s.subtotals && !c.IsBillTo()) continue;
    const std::string bill_to = c.BillToCode();
    // Both ends of the bill-to range are included, and the codes are compared as text. The cash
    // customer is left out whatever the range.
    if (c.IsDeleted() || bill_to == customers::kCashCustomerCode || bill_to < s.first_bill_to ||
        bill_to > s.last_bill_to) {
      continue;
    }
    // With subtotals only bill-tos get this far, so one that fails takes its whole group out of
    // the report, including ship-tos that would have passed.
    if (!PassesBoth(r, c)) continue;
    lib::ShowLineAt(lib::kConfirmLine, 44, bill_to);
    Figures f;
    if (s.subtotals) {
      bool has_ship_tos = false;
      // The group's sum decides its place in the order, so a small bill-to with large ship-tos
      // sorts by what they sold together.
      f = Sum(GroupOf(r, c, has_ship_tos));
    } else {
      f = FiguresOf(r, c);
    }
    sort.Add(sales::ExternalSort::SlanKey(SortValue(s, f), key.record_number,
                                          HistoryRecordOf(c, r.year)));
    r.totals.Add(f);
    // Add has just included last year's amounts. They are cleared because AddLastYear adds them
    // again for each printed entry; otherwise 1000.00 would end up as 2000.00.
    r.totals.last_month = r.totals.last_ytd = 0;  // gathered while printing
  }
  sort.FinishGathering();

  // With nine lines or fewer the limit in PageRule would be zero or less and every line would
  // start a new page. The default is written to the common block, not just used here.
  if (b.LinesPerPage <= 9) b.LinesPerPage = kDefaultPageLength;
  report_kit::BeginPrinting(lib::kConfirmLine);
  if (b.CondensedPrint != 0) Out().Print(b.PrinterInit);
  lib::ClearLine(lib::kConfirmLine);
  lib::ShowLineAt(lib::kConfirmLine, 26, "Printing deliver to [      ]");
  lib::ShowLineAt(lib::kPromptLine, 1, lib::CentredText("Press <esc> to cancel report printing."));
  PrintHeading(r);
  sort.Merge(
      [&] {
        // Returning true ends the printing of entries. The totals, the end of printing and the
        // removal of the work files still follow, so a cancelled report is closed like a full one.
        if (!lib::ReportCancelRequested()) return false;
        Out().PrintAt(kCancelColumn, s.sort == 'N' ? std::string(lib::kReportCancelledLine)
                                                   : std::string("-Report Printing Cancelled-"));
        Out().PrintLine();
        ++r.line;
        r.cancelled = true;
        return true;
      },
      [&](const std::string& key) { PrintEntry(r, key); });
  PrintTotals(r);
  report_kit::EndPrinting(r.page, r.line);
  lib::ClearLine(lib::kPromptLine);
  // The merge reads the work files, so they can go only after the last entry is printed.
  sort.DeleteWorkFiles();
  lib::ClearReportWorkFiles();
}

// --- the pure parts -----------------------------------------------------------------------------

bool PatternMatches(std::string_view pattern, std::string_view value) {
  // The "all" value is accepted before the pattern is looked at, since its characters are not
  // meant to be matched one by one.
  return pattern == kAll || report_kit::PatternMatches(pattern, value);
}

bool FilterCustomer(const customers::CustomerRecord& c, const Selection& s) {
  if (c.IsDeleted()) return false;
  if (!PatternMatches(s.territory, c.Territory())) return false;
  // Types are compared as numbers, so "1" and "01" select the same customers.
  if (s.type != kAll && std::atoi(s.type.c_str()) != c.TypeNumber()) return false;
  if (!PatternMatches(s.salesrep, c.SalesrepCode())) return false;
  if (s.currency != kAll && s.currency != c.Currency()) return false;
  return true;
}

// Year numbers other than 1, 2 and 3 give 0, which the callers treat like a customer without a
// record for that year.
int HistoryRecordOf(const customers::CustomerRecord& c, int n) {
  switch (n) {
    case 1:
      return c.SalesRecordLastYear();
    case 2:
      return c.SalesRecordCurrentYear();
    case 3:
      return c.SalesRecordNextYear();
    default:
      return 0;
  }
}

std::string YearCodeBefore(std::string_view code, int back) {
  // Going back zero years returns the code untouched, even if it is not a number.
  if (back == 0) return std::string(code);
  // The remainder of a negative number is negative in C++, so 100 is added and the remainder taken
  // again: "00" one year back is -1, then 99. The two digits are built singly to keep a leading
  // zero.
  const int year = ((std::atoi(std::string(code).c_str()) - back) % 100 + 100) % 100;
  return std::string(1, static_cast<char>('0' + year / 10)) + static_cast<char>('0' + year % 10);
}

bool PassesInactivityTest(const customers::CustomerRecord& c, const Selection& s,
                          const HistoryReader& read) {
  // Customers that fail the filter return true here, so a true result alone does not select
  // anyone; PassesBoth asks the filter first.
  if (s.inactive_months <= 0 || !FilterCustomer(c, s)) return true;
  // The window ends with the report period and counts it: period 15 with 6 months covers 10 to 15.
  // It never starts before period 1.
  const int first = std::max(1, s.period - s.inactive_months + 1);
  int loaded_year = 0;
  posting::SalesHistoryRecord h;
  for (int q = s.period; q >= first; --q) {
    const int n = lib::FiscalYearOfPeriod(static_cast<int16_t>(q));
    const int record = HistoryRecordOf(c, n);
    if (record <= 0) continue;  // no record for that year: nothing to test
    // The periods run backwards, so each year's record is read once and kept until the walk
    // crosses into the year before.
    if (n != loaded_year) {
      h = read(n, record);
      loaded_year = n;
    }
    // Any amount other than zero counts as activity, a negative one too. FindLastSale differs
    // here: it looks for sales above zero.
    if (h.Sales(lib::PeriodInYear(static_cast<int16_t>(q)) + 1) != 0) return false;
  }
  return true;
}

std::string FindLastSale(const customers::CustomerRecord& c, const Selection& s,
                         const std::array<lib::FiscalYearRecord, 3>& years,
                         const HistoryReader& read) {
  int n = lib::FiscalYearOfPeriod(static_cast<int16_t>(s.period));
  if (n < 1) return "";
  const int p = lib::PeriodInYear(static_cast<int16_t>(s.period));
  // The year label: the year of the report year's first period end.
  int label = std::atoi(years[static_cast<size_t>(n - 1)].Record().Text(2, 2).c_str());
  int m = 0;
  // Returns the latest period up to up_to with sales above zero, or 0 if there is none or the
  // customer has no record for that year.
  auto last_with_sales = [&](int year, int up_to) {
    const int record = HistoryRecordOf(c, year);
    if (record <= 0) return 0;
    const posting::SalesHistoryRecord h = read(year, record);
    for (int k = up_to; k >= 1; --k) {
      if (h.Sales(k + 1) > 0) return k;
    }
    return 0;
  };
  m = last_with_sales(n, p);
  // Searches whole earlier years, at most two and never before year 1. For period 15 it tries
  // periods 3 to 1 of year 2, then 12 to 1 of year 1.
  for (int back = 1; m == 0 && back <= 2 && n > 1; ++back) {
    // Leaving before n and label are lowered keeps the label on the last year that could be
    // searched, which is the one "Prior" then names.
    if (HistoryRecordOf(c, n - 1) <= 0) break;
    --n;
    // Adding 99 and taking the remainder steps back one year without going negative: 93 becomes
    // 92, and 0 becomes 99.
    label = (label + 99) % 100;
    m = last_with_sales(n, 12);
  }
  if (m == 0) {
    return "Prior " + std::string(1, static_cast<char>('0' + label / 10)) +
           static_cast<char>('0' + label % 10);
  }
  const std::string end = years[static_cast<size_t>(n - 1)].PeriodEnd(m);
  // The period end starts with year and month, so "920731" gives "Jul 92". A text too short to
  // hold a month counts as month 0 and leaves the column empty.
  const int month = end.size() >= 4 ? std::atoi(end.substr(2, 2).c_str()) : 0;
  if (month < 1 || month > 12) return "";
  return std::string(kShortMonths[month - 1]) + " " + end.substr(0, 2);
}

std::string PercentText(double part, double base) {
  if (base == 0) return "   N.A.";
  // Through the mask unrounded: only the share columns are rounded to two places first.
  const double v = part / base * 100.0;
  // The mask has room for five digits before the point, and a minus sign takes one of them, hence
  // the lower limit for negative values. All results are seven characters wide.
  if (v > 99999.9) return ">100000";
  if (v < -9999.9) return " <10000";
  return lib::FormatMask("#####.#", v);
}

}  // namespace slan
