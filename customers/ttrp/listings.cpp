// The code table listings: terms and types from the rows just saved, the salesrep commission
// list from ARSALREP. Each goes to the report channel, on paper or into SCREEN.REP.
#include <functional>

#include "customers/code_tables.h"
#include "customers/ttrp/ttrp.h"
#include "lib/common.h"
#include "lib/counted_file.h"
#include "lib/print_mask.h"
#include "lib/sphelp.h"
#include "lib/spmessage.h"
#include "lib/spprint.h"
#include "lib/spready.h"
#include "platform/console.h"
#include "report_kit/report_run.h"

namespace ttrp {
namespace {

// Texts and screen positions that set one listing apart from another; Report supplies the page and
// status handling around them.
struct Listing {
  std::string title;
  std::vector<std::string> headings;
  std::string status;  // the row-24 status line
  int16_t status_column = 0;
  // Must be status_column plus the length of the status text up to and including the bracket. For
  // terms, "Printing term [" is 15 characters, so 27 + 15 = 42.
  int16_t entry_column = 0;  // where the entry's text goes between the brackets
  std::string cancel_line;
  // Lines a page heading takes, used as the starting line count of each page. Six goes with one
  // entry in headings; each further entry adds one, and a wrong value shifts the page break.
  int heading_lines = 6;
};


// Runs one listing from start to spooling. The callers pass two callbacks: the first selects an
// entry and gives its screen text, the second prints it and reports its length, from which the
// page breaks are worked out.
class Report {
 public:
  explicit Report(Listing listing) : l_(std::move(listing)) {}

  // each(i) prints entry i and returns the lines it printed; show(i) its text on row 24.
  void Run(int entries, const std::function<std::string(int)>& show,
           const std::function<int(int)>& each) {
    lib::CommonBlock& b = lib::Common();
    lib::MarkScreenCapableProgram();
    report_kit::BeginPrinting(lib::kPromptLine);
    Heading();
    auto& console = platform::TheConsole();
    lib::ClearLine(lib::kPromptLine);
    console.Colour(b.ColourText, b.ColourBackground);
    console.Locate(lib::kPromptLine, l_.status_column);
    console.Print(l_.status);
    for (int i = 1; i <= entries; ++i) {
      // show(i) has to run before each(i): the salesrep listing reads its record in show and
      // prints that same record in each.
      const std::string text = show(i);
      // An empty text means the entry is not wanted: it prints nothing, adds no lines and skips
      // the cancel check.
      if (text.empty()) continue;
      if (lib::CheckReportCancel(l_.cancel_line, 33)) {
        ++line_;
        break;
      }
      console.Locate(lib::kPromptLine, l_.entry_column);
      console.Print(text);
      // The page position is known only from what each returns, so a callback must return exactly
      // the number of lines it printed.
      line_ = static_cast<int16_t>(line_ + each(i));
      // With 66 lines per page the limit is 60. Two-line entries after a six-line heading reach 6
      // + 27 * 2 = 60, which still fits the test, and the 28th makes 62 and starts a new page.
      if (line_ > b.LinesPerPage - 6) Heading();  // after the last entry too
    }
    lib::TopOfForm(page_, line_);
    lib::SpoolPrintJob(1, b.SpoolMode, 0);
    lib::ClearLine(lib::kPromptLine);
  }

 private:
  void Heading() {
    const lib::CommonBlock& b = lib::Common();
    // Called before the page number is printed, and on the first page with both counters still at
    // 0.
    lib::TopOfForm(page_, line_);
    lib::PrintOutput& out = lib::PrintDestination();
    out.Print(b.CompanyName);
    out.PrintAt(73, lib::FormatMask("Page ###", page_));
    out.PrintLine();
    out.Print(lib::DottedDate(b.AccountingDate));
    lib::PrintTitleLine(l_.title, 80, 0);
    out.PrintLine();
    for (const std::string& h : l_.headings) out.PrintLine(h);
    out.PrintLine(std::string(80, '-'));
    out.PrintLine();
    // Counting restarts at the heading's own length, not at 0, because the heading uses up part of
    // the page.
    line_ = static_cast<int16_t>(l_.heading_lines);
  }

  Listing l_;
  int16_t page_ = 0;
  int16_t line_ = 0;
};

// A listing of the table rows just saved: each row (a Row record) shown by its description, its
// line and a blank line printed.
template <class Row>
void PrintRows(Listing l, const std::vector<std::string>& rows,
               const std::function<std::string(const Row&)>& line) {
  // Report counts entries from 1 and the vector from 0. The row is decoded anew on each call, so
  // the two callbacks share no state here.
  auto row = [&](int i) { return Row(lib::RecordView(rows[static_cast<size_t>(i - 1)])); };
  Report report(std::move(l));
  report.Run(
      static_cast<int>(rows.size()), [&](int i) { return row(i).Description(); },
      [&](int i) {
        lib::PrintOutput& out = lib::PrintDestination();
        out.PrintLine(line(row(i)));
        out.PrintLine();
        // The detail line plus the blank line; change it together with the prints above.
        return 2;
      });
}

}  // namespace

void PrintTermsReport(const std::vector<std::string>& rows) {
  PrintRows<customers::TermsRecord>(
      {.title = "Customer Terms",
       .headings = {"Description           Discount            Period           Net           "
                    "Day Due"},
       .status = "Printing term [            ]",
       .status_column = 27,
       .entry_column = 42,
       .cancel_line = "-- Report Printing Cancelled --"},
      rows, [](const customers::TermsRecord& t) {
        std::string text = lib::FormatMask(
            "\\          \\           ###.## %         ### days           ### days           ",
            {t.Description(), t.DiscountPercent(), t.DiscountDays(), t.NetDays()});
        // A due day of 0 or less leaves the last column blank instead of printing a zero.
        if (t.DueDay() > 0) text += lib::FormatMask("##", t.DueDay());
        return text;
      });
}

void PrintTypesReport(const std::vector<std::string>& rows) {
  PrintRows<customers::CustomerTypeRecord>(
      {.title = "Customer Type",
       .headings = {"Description   Base  Discount        Over  Discount       Over  Discount   "
                    "Level"},
       .status = "Printing type [            ]",
       .status_column = 27,
       .entry_column = 42,
       .cancel_line = "- A b o r t e d -"},
      rows, [](const customers::CustomerTypeRecord& t) {
        const std::string base = t.PricingBase();
        // For pricing bases "1" and "7" the discounts, sales limits and price level are printed as
        // zeros, whatever the record holds in those fields.
        const bool none = base == "1" || base == "7";
        return lib::FormatMask(
            "\\          \\   &    ##.## %   ##,###,###  ##.## %  ##,###,###  ##.## %      &",
            {t.Description(), base, none ? 0.0f : t.Discount1(), none ? 0.0 : t.SalesOver1(),
             none ? 0.0f : t.Discount2(), none ? 0.0 : t.SalesOver2(), none ? 0.0f : t.Discount3(),
             none ? std::string("0") : t.PriceLevel()});
      });
}

void PrintSalesrepReport() {
  Listing l;
  l.title = "Salesrep Commission Structure";
  l.headings = {"S a l e s r e p                      Prod   Base   Comm/   Comm/   Comm/     Max",
                "                                     Line   Comm.  Disc%   Disc%   Disc%   Disc%"};
  l.status = "Printing salesrep [   ]";
  l.status_column = 29;
  l.entry_column = 48;
  l.cancel_line = "- Report Printing Cancelled -";
  // One more than the default, because this listing has two heading lines.
  l.heading_lines = 7;
  lib::DataFile file;
  customers::OpenSalesrepFile(file);
  // The smaller of the two counts is used, so a count in State() larger than the file's does not
  // lead to reads past its last record.
  const int n = std::min(State().salesrep_count, lib::CountedRecords(file));
  std::string selection = State().selection;
  // The matching loop below indexes three characters, so a shorter selection is padded first.
  if (selection.size() != 3) selection = lib::PadRight(selection, 3);
  std::string last_printed;
  // Shared by the two callbacks: the first fills it and the second prints from it, which is why
  // the second ignores its index.
  customers::SalesrepRecord current;
  Report report(l);
  report.Run(
      n,
      [&](int i) -> std::string {
        current = customers::SalesrepRecord(lib::ReadDataRecord(file, i));
        if (current.IsDeleted()) return "";
        const std::string code = current.SalesrepCode();
        // Each '?' takes the code's own character at that place, so it matches anything. With
        // "A?1", code "AB1" turns the pattern into "AB1" and is listed, while "AB2" gives the same
        // "AB1" and is skipped.
        std::string wanted = selection;
        for (size_t c = 0; c < 3; ++c) {
          if (wanted[c] == '?') wanted[c] = code[c];
        }
        return wanted == code ? code : "";
      },
      [&](int) {
        const std::string code = current.SalesrepCode();
        // Consecutive printed rows with the same code show the code, name and structure text once.
        // For rows AB1, AB1, AB2 the second has only its product line and figures. Rows that were
        // skipped do not affect this.
        const bool repeated = code == last_printed;
        last_printed = code;
        // The structure is a digit character, so '3' becomes 3. Anything outside 1 to 7 prints a
        // blank text, and the range test also keeps the table index in bounds.
        const int s = current.CommissionStructure()[0] - '0';
        const std::string text =
            repeated || s < 1 || s > 7 ? std::string() : kStructureReportTexts[size_t(s)];
        lib::PrintOutput& out = lib::PrintDestination();
        // Odd-numbered figures go on this line and the even-numbered ones on the next, so each
        // pair such as 1 and 2 stands one above the other.
        out.PrintLine(lib::FormatMask(
            "\\ \\  \\                       \\       \\ \\ ####.## ####.## ####.## ####.##",
            {repeated ? std::string() : code, repeated ? std::string() : current.Name(),
             current.ProductLine(), current.Figure(1), current.Figure(3), current.Figure(5),
             current.Figure(7)}));
        out.PrintLine(lib::FormatMask(
            "     \\                          \\                 ###.##  ###.##  ###.##  ###.##",
            {text, current.Figure(2), current.Figure(4), current.Figure(6), current.Figure(8)}));
        out.PrintLine();
        // Two detail lines and a blank one.
        return 3;
      });
  file.Close();
}

}  // namespace ttrp
