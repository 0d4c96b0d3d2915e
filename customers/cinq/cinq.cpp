// CINQ's frame: the start-up with its tables and files, the default display range from the
// fiscal calendar, the selection loop with its option window, and the leaving for LDRP or MENU.
#include "customers/cinq/cinq.h"

#include <algorithm>
#include <array>
#include <string>

#include "customers/cinq/cinq_state.h"
#include "customers/index_pair_check.h"
#include "lib/common.h"
#include "lib/print_mask.h"
#include "lib/spdate.h"
#include "lib/spframe.h"
#include "lib/sphelp.h"
#include "lib/spinput.h"
#include "lib/splookup.h"
#include "lib/spmessage.h"
#include "lib/spoption.h"
#include "platform/console.h"

namespace cinq {
namespace {

// Runs the customer inquiry from start-up to the hand-over to the next program. CinqMain fills one
// Inquiry with parameters, code tables, open files and default dates, and InquiryLoop and the
// display routines then share it. Each turn of the loop picks a customer, rebuilds the
// shown-customer part, offers the displays that customer has data for and runs the chosen one. The
// date helpers work on YYMMDD text, compared as strings. The grid and prompt helpers keep their
// place in a PagedGrid and put the normal colours back when done.
constexpr int kKeyWidth = customers::kCustomerCodeWidth;
constexpr std::string_view kLedgerOption = "Display A/R ledger";
constexpr std::string_view kOrdersOption = "Display sales orders";
constexpr std::string_view kHistoryOption = "Display sales history";

bool IsDigits(std::string_view s) {
  // Empty text is not a number here, although all_of alone would accept it.
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The latest set-up year (3, else 2, else 1), or 0.
int LatestSetUpYear(const FiscalYears& years) {
  for (int y = 3; y >= 1; --y) {
    if (years[static_cast<size_t>(y - 1)].IsSetUp()) return y;
  }
  return 0;
}

// CostDisplay: the numeric value of the user level above 5.
bool CostDisplayOf(std::string_view level) {
  // Reads leading digits only and stops at the first other character: "7A" gives 7 and shows
  // costs, while "A7" or an empty level gives 0 and does not.
  int value = 0;
  for (char c : level) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
  }
  return value > 5;
}

// ARTERM, ARTYPE and ARSALREP, each read and closed; an empty one ends CINQ for TTRP.
void LoadCodeTables(Inquiry& q) {
  // One file object serves all three tables in turn, so each is closed before the next is opened,
  // and before a hand-over that an empty table causes.
  lib::DataFile file;
  customers::OpenTermsFile(file);
  q.terms = customers::LoadTermsTable(file);
  file.Close();
  if (q.terms.empty()) lib::HandOverToTableSetUp("Customer terms are not set up.");
  customers::OpenCustomerTypeFile(file);
  q.types = customers::LoadTypeTable(file);
  file.Close();
  if (q.types.empty()) lib::HandOverToTableSetUp("Customer types are not set up.");
  customers::OpenSalesrepFile(file);
  q.salesreps = customers::LoadSalesrepTable(file);
  file.Close();
  if (q.salesreps.empty()) lib::HandOverToTableSetUp("Sales representatives are not set up.");
}

// The index counts and the memory overflow list as they stand now.
void RefreshIndexView(Inquiry& q) {
  lib::ReadIndexPairView(kKeyWidth, q.index, q.overflow, q.index_count, q.overflow_count,
                         q.overflow_list);
}

void OpenFiles(Inquiry& q) {
  customers::OpenCustomerIndex(q.index);
  customers::OpenCustomerOverflow(q.overflow);
  customers::OpenCustomerFile(q.customers);
  posting::OpenLedgerFile(q.ledger);
  // The count comes from the customer file's header, so that file must be open first; CinqMain
  // uses it to refuse an empty file.
  q.customer_count = customers::ReadCustomerFileHeader(q.customers).CustomerCount();
  RefreshIndexView(q);
}

void SetDefaultDates(Inquiry& q) {
  platform::TheConsole().Cls();
  const std::string& today = lib::Common().AccountingDate;
  q.start_date = PeriodStartDate(q.params.years, today);
  q.end_date = PeriodEndDate(q.params.years, today);
  // Without a calendar the range is the accounting date itself.
  if (q.end_date.empty()) q.start_date = q.end_date = today;
  const int16_t period = lib::Common().CurrentPeriod;
  // Periods run on across three years of twelve: 12 is still year 1, 13 to 24 are year 2, and 25
  // onwards is year 3.
  q.sales_year = period < 13 ? 1 : period < 25 ? 2 : 3;
}

// The bill-to's ledger head for a ship-to: 0 when the bill-to is not on file (or no bill-to).
int FindBillToRecord(Inquiry& q, const std::string& bill_to_code) {
  auto found = customers::FindCustomer(q.index, q.overflow, q.customers, bill_to_code);
  // A failed look-up also gives 0, as does a record that is not itself a bill-to. The caller then
  // just leaves out the ledger option.
  if (!found.ok() || !found->has_value()) return 0;
  const customers::CustomerRecord& bill_to = (*found)->record;
  return bill_to.IsBillTo() ? bill_to.LedgerHead() : 0;
}

// The outcome of one customer prompt. A record of 0 means the code has no record; leave takes
// precedence, as InquiryLoop tests it first.
struct Picked {
  std::string code;
  int record = 0;
  bool leave = false;
};

Picked AskCustomerCode(Inquiry& q) {
  const lib::CommonBlock& b = lib::Common();
  // The index is read afresh before every prompt, so the look-up works with the counts and
  // overflow list of this moment and not those of start-up.
  RefreshIndexView(q);
  lib::CodeField field = customers::CustomerLookUpField(q.index, q.overflow_list, q.index_count,
                                                        q.customers, kProgramCode);
  field.PlaceAt(lib::kConfirmLine, 31, 40);
  lib::CodeChoice choice = lib::PickRecordFrom(field, q.last_code);
  Picked p;
  p.code = customers::PadCustomerCode(choice.code);
  p.record = choice.record_number;
  // A blank code leaves just like the escape key. The comparison is with exactly six blanks, so it
  // depends on the code having been padded first.
  p.leave = choice.exit_key == b.KeyEscape || p.code == std::string(6, ' ');
  return p;
}

void InquiryLoop(Inquiry& q) {
  const lib::CommonBlock& b = lib::Common();
  q.last_code = std::string(6, ' ');
  q.last_name = std::string(30, ' ');
  ShowCustomerScreen(q);
  for (;;) {
    const Picked picked = AskCustomerCode(q);
    q.last_code = picked.code;
    if (picked.leave) {
      lib::ClearLine(lib::kConfirmLine);
      return;
    }
    // A code the look-up left without a record ("CASH" not on file): nothing to show.
    if (picked.record <= 0) {
      platform::TheConsole().Bell();
      continue;
    }
    auto read = customers::ReadCustomer(q.customers, picked.record);
    if (!read.ok()) {
      Refuse(lib::NoticeWithDetail("Customer record cannot be read", read.error().detail));
      continue;
    }
    if (read->IsDeleted()) {
      platform::TheConsole().Bell();
      continue;
    }
    ShownCustomer& s = q.shown;
    // Everything kept about the previous customer is dropped first, so none of its chain heads can
    // let an option through for this one.
    s = ShownCustomer{};
    s.record = picked.record;
    s.code = read->CustomerCode();
    s.bill_to_code = read->BillToCode();
    s.is_bill_to = read->IsBillTo();
    s.ledger_head = s.is_bill_to ? read->LedgerHead() : FindBillToRecord(q, s.bill_to_code);
    // Read again: the bill-to look-up may have waited for another station.
    auto again = customers::ReadCustomer(q.customers, picked.record);
    // If the second read fails, the first copy is shown instead.
    const customers::CustomerRecord c = again.ok() ? *again : *read;
    q.last_name = c.Name();
    ShowCustomerValues(q, c);
    s.order_head = c.OrderHead();
    // Without module 13 the history head is held at 0, whatever the record says.
    s.history_head = b.ModuleFlag[13] == "Y" ? c.HistoryHead() : 0;

    std::vector<std::string> options;
    // Only displays with something to show are listed, so an option's number depends on the
    // customer: without a ledger, orders can be choice 1. That is why the choice is turned back
    // into its text below and compared by that.
    if (s.ledger_head > 0 && s.ledger_ok) options.emplace_back(kLedgerOption);
    if (b.ModuleFlag[8] == "Y" && s.order_head > 0) options.emplace_back(kOrdersOption);
    if (b.ModuleFlag[13] == "Y" && s.history_head > 0) options.emplace_back(kHistoryOption);
    if (options.empty()) continue;
    int16_t top = 12, left = 48;
    auto count = static_cast<int16_t>(options.size());
    std::string mode;
    // The previous choice is offered again only if this list is long enough: a remembered 3 with
    // two options becomes 0.
    int16_t choice = q.last_choice > count ? int16_t{0} : q.last_choice;
    lib::OptionWindow(top, left, "Do you wish to", count, options, mode, choice);
    if (choice < 1 || choice > count) continue;  // the leave key does nothing
    q.last_choice = choice;
    const std::string& chosen = options[static_cast<size_t>(choice - 1)];
    if (chosen == kLedgerOption) {
      ShowLedgerRange(q);
      if (q.print_requested == "Y") {
        lib::CommonBlock& block = lib::Common();
        // The ledger program gets its customer and date range through the common block, so these
        // must be set before returning; CinqMain sees the same print flag and hands over.
        block.Ledger.BillToCode = s.bill_to_code;
        block.Ledger.StartDate = q.start_date;
        block.Ledger.EndDate = q.end_date;
        return;
      }
    } else {
      ShowOrdersAndHistory(q,
                           chosen == kOrdersOption ? DisplayKind::kOrders : DisplayKind::kHistory);
    }
    ShowCustomerScreen(q);
  }
}

}  // namespace

// Gives the day after a YYMMDD date: "250131" becomes "250201" and "991231" becomes "000101", as
// the year wraps within two digits. Text that is not six digits, or has a month outside 1 to 12,
// comes back unchanged. The day is not checked: one past the month's end moves to the first of the
// next month.
std::string NextDay(std::string_view yymmdd) {
  if (yymmdd.size() != 6 || !IsDigits(yymmdd)) return std::string(yymmdd);
  int yy = lib::DateField(yymmdd, 1), mm = lib::DateField(yymmdd, 3),
      dd = lib::DateField(yymmdd, 5);
  if (mm < 1 || mm > 12) return std::string(yymmdd);
  ++dd;
  if (dd > lib::MonthLength(static_cast<int16_t>(yy), static_cast<int16_t>(mm))) {
    dd = 1;
    if (++mm > 12) {
      mm = 1;
      yy = (yy + 1) % 100;
    }
  }
  auto two = [](int n) {
    return std::string{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
  };
  return two(yy) + two(mm) + two(dd);
}

// Finds the earliest period end on or after d. The scan runs from the latest period to the
// earliest and each match replaces the last, so with ends 250131, 250228 and 250331, the date
// 250215 takes March first and then settles on 250228. A date after every end keeps period 12 of
// the latest set-up year; with no year set up the result is empty.
std::string PeriodEndDate(const FiscalYears& years, std::string_view d) {
  const int latest = LatestSetUpYear(years);
  if (latest == 0) return "";
  std::string result = years[static_cast<size_t>(latest - 1)].PeriodEnd(12);
  for (int y = 3; y >= 1; --y) {
    const lib::FiscalYearRecord& year = years[static_cast<size_t>(y - 1)];
    if (!year.IsSetUp()) continue;
    for (int m = 12; m >= 1; --m) {
      const std::string end = year.PeriodEnd(m);
      if (end >= d) result = end;
    }
  }
  return result;
}

// The mirror of PeriodEndDate: it scans forward, keeps the last period end before d and returns
// the day after it. With ends 250131 and 250228, the date 250215 keeps 250131 and gives 250201.
std::string PeriodStartDate(const FiscalYears& years, std::string_view d) {
  const int latest = LatestSetUpYear(years);
  if (latest == 0) return "";
  std::string result = years[static_cast<size_t>(latest - 1)].PeriodEnd(12);
  for (int y = 1; y <= 3; ++y) {
    const lib::FiscalYearRecord& year = years[static_cast<size_t>(y - 1)];
    if (!year.IsSetUp()) continue;
    for (int m = 1; m <= 12; ++m) {
      const std::string end = year.PeriodEnd(m);
      if (end < d) result = end;
    }
  }
  result = NextDay(result);
  // A date outside the calendar would give a start after the end: the end's month instead.
  const std::string end = PeriodEndDate(years, d);
  // A date in the very first period gets here too, as no end lies before it. With a calendar of
  // 250131 to 251231, 250110 keeps the starting value 251231, which becomes 260101; that is after
  // the end 250131, so the start becomes 250101.
  if (result > end && end.size() == 6) result = end.substr(0, 4) + "01";
  return result;
}

std::string MonthName(int month) {
  static constexpr std::array<std::string_view, 12> kNames = {
      "January", "February", "March",     "April",   "May",      "June",
      "July",    "August",   "September", "October", "November", "December"};
  if (month < 1 || month > 12) return "";
  return std::string(kNames[static_cast<size_t>(month - 1)]);
}

std::string TransactionTypeNameOf(int code) {
  static constexpr std::array<std::string_view, 8> kNames = {
      "Invoice",        "Payment",      "Dr Adjustment", "Cr Adjustment",
      "Check Reversal", "Over Payment", "Deposit",       "N.S.F. Check"};
  // Codes 1 to 8 are named here; any other code goes to the posting table, which also takes the
  // country code.
  if (code >= 1 && code <= 8) return std::string(kNames[static_cast<size_t>(code - 1)]);
  return posting::TransactionTypeName(code, lib::Common().CountryCode);
}

void HighlightColours() {
  const lib::CommonBlock& b = lib::Common();
  platform::TheConsole().Colour(b.ColourHighlight1, b.ColourHighlight2);
}

void NormalColours() {
  const lib::CommonBlock& b = lib::Common();
  platform::TheConsole().Colour(b.ColourText, b.ColourBackground);
}

void PutAt(int row, int column, std::string_view text) {
  // Text is cut so that it ends at column 79 at the latest: from column 70 ten characters fit. The
  // early return also keeps the length below from going negative, which as a size_t would be huge.
  if (column > 79) return;
  auto& console = platform::TheConsole();
  console.Locate(row, column);
  console.Print(text.substr(0, static_cast<size_t>(80 - column)));
}

void Refuse(const std::string& message) {
  platform::TheConsole().Bell();
  lib::ClearLine(lib::kPromptLine);
  lib::PressSpaceMessage(message, lib::kPromptLine, lib::Common().ColourMessage);
  NormalColours();
}

// Asks at the prompt line until the answer is clear: a blank entry with no exit key gives true,
// the escape key gives false, and anything else rings the bell and asks again. A prompt_column of
// 0 or less centres the prompt.
bool AskNextPage(const std::string& prompt, int prompt_column, int16_t field_column) {
  const lib::CommonBlock& b = lib::Common();
  lib::ClearLine(lib::kPromptLine);
  NormalColours();
  if (prompt_column > 0) {
    PutAt(lib::kPromptLine, prompt_column, prompt);
  } else {
    PutAt(lib::kPromptLine, 1, lib::CentredText(prompt));
  }
  bool next = false;
  for (;;) {
    // Declared inside the loop, so each attempt starts from the same settings and an empty value.
    int16_t row = lib::kPromptLine, column = field_column, length = 1, upper = 0, numeric = 0,
            yes_no = 0, masked = 0, exits = -1, width = 1;
    std::string exit_key, value;
    lib::InputField(row, column, length, upper, numeric, yes_no, masked, exits, width, exit_key,
                    value);
    if (exit_key == b.KeyEscape) break;
    if (exit_key.empty() && value.find_first_not_of(' ') == std::string::npos) {
      next = true;
      break;
    }
    platform::TheConsole().Bell();
  }
  lib::ClearLine(lib::kPromptLine);
  NormalColours();
  return next;
}

// Blanks the grid rows by printing an empty framed line over each, which keeps the vertical bars
// in place. Widths of 8 and 10 give 1 + 8 + 1 + 10 + 1 = 21 characters; a negative width counts as
// 0.
void ClearGridBody(const std::vector<int16_t>& widths) {
  const lib::CommonBlock& b = lib::Common();
  auto& console = platform::TheConsole();
  auto ch = [](const std::string& s) { return s.empty() ? ' ' : s[0]; };
  std::string line(1, ch(b.Frame1Vertical));
  for (size_t c = 0; c < widths.size(); ++c) {
    line += std::string(static_cast<size_t>(std::max<int16_t>(widths[c], 0)), ' ');
    line += c + 1 < widths.size() ? ch(b.Frame2Vertical) : ch(b.Frame1Vertical);
  }
  console.Colour(b.ColourFrame, b.ColourBackground);
  // Rows 5 to 20 are the same body rows NextGridRow pages through; the two ranges must change
  // together.
  for (int row = 5; row <= 20; ++row) PutAt(row, 1, line);
  NormalColours();
}

bool AskRangeDate(int16_t column, std::string& date) {
  int16_t row = lib::kConfirmLine, col = column, exits = -1, check = lib::kCheckCalendar;
  std::string exit_key;
  // The entry is made on a copy, so leaving with the escape key keeps the caller's date as it was.
  std::string entered = date;
  lib::InputDate(row, col, exits, check, exit_key, entered);
  if (exit_key == lib::Common().KeyEscape) return false;
  date = entered;
  return true;
}

void ShowPageNumber(const PagedGrid& g) {
  HighlightColours();
  // Needs at least three entries in head_columns, since the number goes at the third.
  PutAt(1, g.head_columns[2], lib::FormatMask("###", g.page));
  NormalColours();
}

// Called before each row is written: it moves on first, so a caller must start at row 4 to have
// its first line land on row 5. After row 20 it asks for the next page, and on yes it clears the
// body and starts again at row 5.
bool NextGridRow(PagedGrid& g, int prompt_column, int16_t field_column) {
  if (g.left) return false;
  if (++g.row <= 20) return true;
  if (!AskNextPage("Press <space> for the next page, or <Esc> to exit.", prompt_column,
                   field_column)) {
    // Remembered in the grid, so later calls return false at once without asking again.
    g.left = true;
    return false;
  }
  g.row = 5;
  ++g.page;
  ClearGridBody(g.widths);
  ShowPageNumber(g);
  return true;
}

void CinqMain() {
  Inquiry q;
  q.cost_display = CostDisplayOf(lib::Common().UserLevel);
  lib::StartUpScreen(lib::StartUpStyle::kScreenColour);
  q.params = lib::LoadParameterFile();
  if (!q.params.empty) lib::LoadDivisionCount(q.params, lib::Common());
  LoadCodeTables(q);
  OpenFiles(q);
  SetDefaultDates(q);
  // This check comes before the customer count and needs the files OpenFiles has opened; on damage
  // the inquiry is skipped and control goes on to the hand-over.
  if (lib::RefuseIfDamaged(customers::CheckIndexForReading(q.index, q.overflow, q.customers))) {
    // The damage notice was shown: no customer can be trusted to be found.
  } else if (q.customer_count <= 0) {
    lib::PressSpaceMessage("The customer file is empty.", lib::kPromptLine, 0);
  } else {
    InquiryLoop(q);
  }
  // Print_requested is tested after the loop has ended, as InquiryLoop only returns and leaves the
  // hand-over to this point. There is no else, so the menu hand-over below relies on this one not
  // coming back.
  if (q.print_requested == "Y") {
    lib::HandOver("LDRP", "Going to customer ledger printing program. Please wait ...");
  }
  lib::HandOver("MENU", "Returning to accounts receivable menu. Please wait ...");
}

}  // namespace cinq
