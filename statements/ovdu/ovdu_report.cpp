// OVDU's report: the walk over the bill-to customers, the open items of each, their aging, the
// customer lines, the page heading and the totals.
#include <cmath>
#include <cstdlib>

#include "lib/common.h"
#include "lib/print_mask.h"
#include "lib/spdate.h"
#include "lib/sphelp.h"
#include "lib/spmessage.h"
#include "lib/spprint.h"
#include "lib/spready.h"
#include "platform/console.h"
#include "platform/recovery.h"
#include "statements/ovdu/ovdu.h"

namespace ovdu {

namespace {

using statements::AgedSums;
using statements::AgingColumn;
using statements::AgingMethod;

constexpr int kReportWidth = 132;
constexpr int16_t kDefaultPageLength = 66;
constexpr std::string_view kMoneyMask = "#,###,###.##";
constexpr std::string_view kPercentMask = "####.#%";
constexpr std::string_view kBlankLineInstallation = "731804";
// Print columns: code, name, terms, telephone, current, over 1, over 2, over 3, balance.
constexpr int kColumnCode = 1, kColumnName = 8, kColumnTerms = 39, kColumnTelephone = 46;
// The first four follow the order of AgedSums::columns, since the loops use one index for both;
// the fifth is the balance.
constexpr int kMoneyColumns[5] = {60, 74, 90, 104, 118};
constexpr int kPercentColumns[4] = {65, 79, 95, 109};
constexpr int kCancelColumn = 52;

// Padded on the left to nine characters each, so the column headings stay in place whatever the
// month. PrintAgedHeading indexes this with month - 1, so a month outside 1 to 12 must not reach
// it.
const char* const kMonthNames[12] = {"  January", " February", "    March", "    April",
                                     "      May", "     June", "     July", "   August",
                                     "September", "  October", " November", " December"};

bool IsCreditKind(int16_t type) {
  return type == posting::kCreditAdjustment || type == posting::kOverpayment ||
         type == posting::kDeposit;
}

// State of one printing, passed to the helpers below. The line count decides the page breaks, so
// code that prints a line has to raise it as well.
struct Report {
  explicit Report(Run& r) : run(r) {}
  Run& run;
  int16_t page = 0;
  int16_t line = 0;
  bool printed = false;  // a customer line was printed
  AgedSums totals;
  std::string suffix;
  int report_month = 1;
};

lib::PrintOutput& Out() { return lib::PrintDestination(); }

// A credit is shown by "cr" after the absolute amount: -75.50 prints as 75.50cr. The totals in
// PrintReportEnd go to the mask directly and carry no "cr".
std::string Money(double v) {
  return lib::FormatMask(kMoneyMask, std::fabs(v)) + (v < 0 ? "cr" : "");
}

std::string LimitText(int limit) { return " " + std::to_string(limit); }

// Prints the page heading and leaves the line count at its length. It runs for the first customer
// with an open amount and again from PrintAgedCustomer when a page is full.
void PrintAgedHeading(Report& r) {
  const lib::CommonBlock& b = lib::Common();
  const Selection& s = r.run.selection;
  report_kit::StartWidePage(r.page, r.line);
  lib::PrintOutput& out = Out();
  out.PrintLine(s.division == kAll ? std::string("Division : All Divisions")
                                   : "Division : " + s.division);
  // Territory and salesrep share one printed line, which the PrintLine after them ends.
  out.Print(s.territory == kAllTerritories ? std::string("Territory : All Territories.")
                                           : "Territory : " + s.territory);
  out.PrintAt(107, s.salesrep == kAll ? std::string("Salesrep : All Sales Reps.")
                                      : "Salesrep : " + s.salesrep_name);
  out.PrintLine();
  out.Print(lib::DottedDate(b.AccountingDate));
  lib::PrintTitleLine("Aged Accounts Receivable Report", kReportWidth, b.CondensedPrint);
  const bool by_days = s.method == AgingMethod::kDays;
  const std::string method_text =
      (by_days ? "(Aged exactly by days" : "(Aged by months") + r.suffix + ")";
  // The start column moves left by half the length of the suffix and its closing bracket. By days
  // with no suffix, 55 - 0.5 = 54.5 rounds to the even 54; with ", deposits only" (15 characters)
  // it is 55 - 8 = 47.
  const double centre = (by_days ? 55.0 : 59.0) - static_cast<double>(r.suffix.size() + 1) / 2.0;
  out.PrintAt(static_cast<int>(lib::RoundHalfEven(centre)), method_text);
  out.PrintLine();
  lib::PrintTitleLine(lib::ReportDateText(s.report_date), kReportWidth, b.CondensedPrint);
  out.PrintLine();
  std::string head = "Code   C u s t o m e r   N a m e      Terms       ";
  if (by_days) {
    head += "Telephone     Current      Over " + LimitText(s.limits.first) + "        Over " +
            LimitText(s.limits.second) + "      Over " + LimitText(s.limits.third) +
            "       Balance";
  } else {
    // Counts back from the report month and across the year end: for March, 0 to 3 months back
    // give March, February, January and December.
    auto month = [&](int back) {
      return std::string(kMonthNames[statements::MonthBefore(r.report_month, back) - 1]);
    };
    head += "Telephone   " + month(0) + "     " + month(1) + "       " + month(2) + "     " +
            month(3) + "       Balance";
  }
  out.PrintLine(head);
  // Starts in column 127, as the second line of the "Balance" heading.
  out.PrintLine(std::string(126, ' ') + "Due");
  out.PrintLine(std::string(kReportWidth, '-'));
  out.PrintLine();
  // Must equal the number of lines the heading takes. A line added to or removed from it changes
  // this number too, or the page breaks drift.
  r.line = 11;
}

// Column 47 is the first place inside the brackets: "Printing bill to [" is 18 characters starting
// at column 29. The closing bracket is written again after the code.
void ShowBillTo(const std::string& code) { lib::ShowLineAt(lib::kConfirmLine, 47, code + "]"); }

void PrintAgedCustomer(Report& r, const customers::CustomerRecord& c, const AgedSums& sums) {
  if (lib::RoundToPlaces(sums.balance, 2) == 0) return;
  if (r.line + 1 > lib::Common().LinesPerPage - 6) PrintAgedHeading(r);
  ++r.line;
  lib::PrintOutput& out = Out();
  out.PrintAt(kColumnCode, c.CustomerCode());
  out.PrintAt(kColumnName, c.Name());
  out.PrintAt(kColumnTerms, TermsText(r.run.terms, c.TermsNumber()));
  // Trailing blanks go first, so that the padding to 14 lines the numbers up on the right.
  out.PrintAt(kColumnTelephone, lib::PadLeft(lib::TrimRight(c.StoredTelephone()), 14));
  for (int i = 0; i < 4; ++i) {
    out.PrintAt(kMoneyColumns[i], Money(sums.columns[static_cast<size_t>(i)]));
  }
  out.PrintAt(kMoneyColumns[4], Money(sums.balance));
  out.PrintLine();
  if (lib::TrimRight(lib::Common().InstallationNumber) == kBlankLineInstallation) {
    out.PrintLine();
    ++r.line;
  }
}

// Closes the report. Without a customer line it prints nothing and sends no form feed.
void PrintReportEnd(Report& r, bool with_totals) {
  lib::PrintOutput& out = Out();
  if (r.printed) {
    out.PrintLine(std::string(kReportWidth, '-'));
    ++r.line;
    const double total = r.totals.balance;
    // The percentages divide by the total balance, so debits and credits that cancel out to 0
    // leave out both total lines.
    if (with_totals && total != 0) {
      out.PrintAt(kColumnName, "Total");
      for (int i = 0; i < 4; ++i) {
        out.PrintAt(kMoneyColumns[i],
                    lib::FormatMask(kMoneyMask, r.totals.columns[static_cast<size_t>(i)]));
      }
      out.PrintAt(kMoneyColumns[4], lib::FormatMask(kMoneyMask, total));
      out.PrintLine();
      out.PrintAt(kColumnName, "Percent Total");
      for (int i = 0; i < 4; ++i) {
        // A share can be negative or exceed 100. With totals of -75.50, 300.00, 0 and 150.25 the
        // balance is 374.75, and the first two shares are about -20.1 and 80.1.
        out.PrintAt(kPercentColumns[i],
                    lib::FormatMask(kPercentMask,
                                    r.totals.columns[static_cast<size_t>(i)] / total * 100.0));
      }
      out.PrintLine();
      r.line = static_cast<int16_t>(r.line + 2);
    }
    int16_t page = r.page;
    lib::TopOfForm(page, r.line);
  }
}

// The cancel line (counted) when Esc is waiting.
bool Cancelled(Report& r) {
  if (!lib::CheckReportCancel(lib::kReportCancelledLine, kCancelColumn)) return false;
  ++r.line;
  return true;
}

// The aged sums of one customer; false when its ledger chain is damaged.
bool AgeCustomer(Report& r, const customers::CustomerRecord& c, AgedSums& sums,
                 platform::DosError& damage) {
  const Selection& s = r.run.selection;
  // The gatherer keeps a reference to the selection, which lives in the run and so outlasts it.
  // The country code is trimmed because Converted compares it with a trimmed currency.
  AgedItemGatherer gatherer(s, c.BillToCode(), lib::TrimRight(lib::Common().CountryCode),
                            r.run.exchange_rate);
  // The callback returns true even for postings the gatherer passes over, so skipping one does not
  // end the walk.
  const platform::Result<int> walked = posting::WalkLedgerChain(
      r.run.ledger, c.LedgerHead(), [&](int record, const posting::LedgerRecord& entry) {
        gatherer.Visit(record, entry);
        return true;
      });
  if (!walked.ok()) {
    damage = walked.error();
    return false;
  }
  std::vector<statements::AgingItem> items;
  double balance = 0;
  for (const OpenItem& item : gatherer.Items()) {
    // Rounding after each addition removes binary residue, so the test against exactly 0 below
    // works: 0.10 + 0.20 - 0.30 comes to 0.
    balance = lib::RoundToPlaces(balance + item.amount, 2);
    // The date is that of the posting that opened the item, so a part payment lowers the amount in
    // the column of the invoice's age, not of its own.
    items.push_back({item.date, item.amount});
  }
  // Items that net to nothing leave the customer out of the report and its totals.
  if (balance == 0) items.clear();
  sums = statements::AgeItems(items, s.report_date, s.method, s.limits);
  return true;
}

}  // namespace

// Walks the bill-to keys in order and, for each customer that passes the filter, gathers, ages,
// totals and prints. The run ends at the last key, past the range, on Esc or at a damaged chain;
// the closing steps after the loop run in all four cases.
void PrintAgedReport(Run& run) {
  lib::CommonBlock& b = lib::Common();
  Report r(run);
  b.LinesPerPage = kDefaultPageLength;
  report_kit::BeginPrinting(lib::kConfirmLine, lib::PrinterTableVariant::kAgedReport);
  if (b.CondensedPrint != 0) Out().Print(b.PrinterInit);
  lib::ClearLine(lib::kConfirmLine);
  lib::ShowLineAt(lib::kConfirmLine, 29, "Printing bill to [      ]");
  lib::ShowLineAt(lib::kPromptLine, 1, lib::CentredText("Press <esc> to cancel report printing."));

  const Selection& s = run.selection;
  r.report_month = lib::DateField(s.report_date, 3);
  // Keeps the index into kMonthNames within the array when the date holds no valid month.
  if (r.report_month < 1 || r.report_month > 12) r.report_month = 1;
  r.suffix = s.detail == "D" ? ", deposits only" : (s.detail == "R" ? ", receivables only" : "");

  // The report reads the files as they stand now, in one pass.
  const lib::FilePass pass({&run.index, &run.overflow, &run.customers, &run.ledger});
  lib::CodeField field = run.CodeField(kProgramCode);
  lib::WalkPositions at = lib::StartAround(field, s.first_bill_to, lib::WalkFrom::kFrom);
  const int on_file = customers::CustomerRecordsOnFile(run.customers);
  bool complete = true;
  platform::DosError damage;
  std::string damaged_bill_to;
  for (;;) {
    if (Cancelled(r)) break;
    const lib::NextKey key = lib::WalkStep(field, true, at);
    if (key.key.empty() && !key.from_main && !key.from_list) break;
    const std::string code = customers::PadCustomerCode(key.key);
    // The walk may start just before the range, so lower codes are skipped. Both ends of the range
    // are included, and stopping at the first higher code relies on ascending keys.
    if (code < s.first_bill_to) continue;
    if (code > s.last_bill_to) break;
    const customers::CustomerRecord c = platform::Recover(
        [&] { return customers::ReadCustomer(run.customers, key.record_number, on_file); });
    if (!c.IsBillTo() || c.CustomerCode() == customers::kCashCustomerCode ||
        !FilterCustomer(c, s)) {
      continue;
    }
    AgedSums sums;
    if (!AgeCustomer(r, c, sums, damage)) {
      complete = false;
      damaged_bill_to = c.CustomerCode();
      break;
    }
    // Must come before the totals and the first heading, so that a selection with nothing open
    // starts no page.
    if (lib::RoundToPlaces(sums.balance, 2) == 0) continue;
    // Asked again because Esc may have been pressed while the ledger chain was read. Stopping
    // here, before the totals are raised, keeps them equal to the printed lines.
    if (Cancelled(r)) break;
    ShowBillTo(c.CustomerCode());
    r.totals.Add(sums);
    if (!r.printed) {
      PrintAgedHeading(r);
      r.printed = true;
    }
    PrintAgedCustomer(r, c, sums);
  }
  if (!complete) {
    // A damaged chain stops the report: totals without that customer would be wrong.
    const std::string text =
        "The ledger of bill to '" + lib::TrimRight(damaged_bill_to) + "' is damaged. Report stopped.";
    // The message goes into the report itself as well as on the screen, so the printout shows why
    // it ends early.
    Out().PrintAt(kColumnName, "- " + text + " -");
    Out().PrintLine();
    ++r.line;
    platform::TheConsole().Bell();
    lib::PressSpaceMessage(text, lib::kPromptLine, b.ColourMessage);
  }
  PrintReportEnd(r, complete);
  // Undoes PrinterInit from the start, and has to be sent before the job is handed to the spooler.
  if (b.CondensedPrint != 0) Out().Print(b.PrinterReset);
  lib::SpoolPrintJob(1, b.SpoolMode, 0);
  lib::ShowLineAt(lib::kPromptLine, 1, std::string(24, ' '));
}

// --- the pure parts ---------------------------------------------------------------------------

AgedItemGatherer::AgedItemGatherer(const Selection& selection, std::string bill_to,
                                   std::string country_code, double exchange_rate)
    : selection_(selection),
      bill_to_(std::move(bill_to)),
      country_code_(std::move(country_code)),
      exchange_rate_(exchange_rate) {}

// Amounts in the home currency stay as they are; any other currency is multiplied by the one rate
// and rounded to cents, so 100.00 at 1.25 becomes 125.00.
double AgedItemGatherer::Converted(const posting::LedgerRecord& posting) const {
  const double amount = posting.Amount();
  if (lib::TrimRight(posting.Currency()) == country_code_) return amount;
  return lib::RoundToPlaces(amount * exchange_rate_, 2);
}

// Relies on chain order: a posting either opens an item or belongs to the one opened last, which
// invoice_ and reference_ identify. Credits share one invoice number, so their reference tells
// them apart.
void AgedItemGatherer::Visit(int record, const posting::LedgerRecord& p) {
  const int16_t type = p.TransactionType();
  // Dates are "yymmdd" text compared as strings; a posting on the report date itself counts.
  // Postings dropped here leave the current item untouched.
  if (type == posting::kRetired || p.BillToCode() != bill_to_ ||
      p.Date() > selection_.report_date) {
    return;
  }
  const std::string invoice = p.InvoiceNumber();
  const std::string reference = p.Reference();
  // The order matters: a new reference ends the deposit first, then a deposit posting sets the
  // flag again. Later postings with the same reference therefore still count as part of the
  // deposit.
  if (reference != reference_) deposit_ = false;
  if (type == posting::kDeposit) deposit_ = true;
  if ((selection_.detail == "D" && !deposit_) || (selection_.detail == "R" && deposit_)) return;
  const bool credit = invoice == posting::kCreditInvoice;
  const bool starter = type == posting::kInvoice ||
                       (IsCreditKind(type) && credit && reference != reference_) ||
                       (type == posting::kNsfCheque && invoice != invoice_);
  if (starter) {
    // Forgetting the current numbers makes the payments that follow match nothing, so they drop
    // out with their invoice. The division is tested on the opening posting only.
    if (selection_.division != kAll && p.Division() != selection_.division) {
      invoice_.clear();
      reference_.clear();
      return;
    }
    items_.push_back({Converted(p), record, p.Date()});
    invoice_ = invoice;
    if (credit) reference_ = reference;
    return;
  }
  if (items_.empty()) {
    invoice_.clear();
    reference_.clear();
    return;
  }
  // Added to the item opened last, whose date stays. A posting that matches neither number is
  // dropped.
  if (invoice == invoice_ || (IsCreditKind(type) && credit && reference == reference_)) {
    OpenItem& last = items_.back();
    last.amount = lib::RoundToPlaces(last.amount + Converted(p), 2);
  }
}

bool TerritoryMatches(std::string_view pattern, std::string_view territory) {
  return report_kit::PatternMatches(pattern, territory);
}

bool FilterCustomer(const customers::CustomerRecord& c, const Selection& s) {
  if (c.IsDeleted()) return false;
  if (!TerritoryMatches(s.territory, c.Territory())) return false;
  return report_kit::MatchesTableAnswers(c, s.type, s.terms, s.salesrep, s.currency);
}

double ExchangeRateOf(const lib::PeriodCloseRecord& period_close) {
  if (!period_close.HasCurrencyConversion()) return 1.0;
  // Four decimals are kept, so 0.00004 becomes 0 and then counts as no rate; multiplying by it
  // would wipe out the foreign amounts.
  const double rate = lib::RoundToPlaces(static_cast<double>(period_close.ExchangeRate()), 4);
  if (lib::RoundToPlaces(rate, 5) == 0) return 1.0;
  return rate;
}

std::string TermsText(const customers::TermsTable& terms, int terms_number) {
  const customers::TermsRecord* row = terms.Row(terms_number);
  if (row == nullptr) return "C.O.D.";
  // The due day wins when a row has both a due day and net days.
  if (row->DueDay() != 0) return "Due " + std::to_string(row->DueDay());
  if (row->NetDays() != 0) return "Net " + std::to_string(row->NetDays());
  return "C.O.D.";
}

}  // namespace ovdu
