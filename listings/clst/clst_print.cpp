// CLST's printing: the walk over the bill-to range, the sort of the other orders, the activity
// test, the page headings, the summary lines and the detailed blocks.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "lib/common.h"
#include "lib/record_view.h"
#include "lib/spheap.h"
#include "lib/sphelp.h"
#include "lib/spmessage.h"
#include "lib/spprint.h"
#include "lib/spready.h"
#include "listings/clst/clst_run.h"
#include "report_kit/question_screen.h"
#include "report_kit/screen_fields.h"
#include "report_kit/report_run.h"
#include "posting/sales_history.h"

namespace clst {

using customers::CustomerRecord;
using report_kit::Trim;

namespace {

constexpr int kCancelColumn = 52;

// The end date of period p (1..36) of the three-year calendar, "" when its year is not set up.
std::string PeriodEndDate(const Listing& run, int p) {
  // Period 14 is year 2, period 2: its date is the 6 characters from offset 7 of that year's
  // record, after the mark and one date.
  if (p < 1 || p > 36) return "";
  const int y = (p - 1) / 12 + 1;
  const int q = p - 12 * (y - 1);
  const std::string& record = run.year_records[static_cast<size_t>(y - 1)];
  if (record.empty()) return "";
  return record.substr(static_cast<size_t>(1 + 6 * (q - 1)), 6);
}

int FirstPeriod(const Listing& run) {
  // Current period 14 with 12 months starts at 2, and the loop over periods runs to 14, the
  // current one included. Period 5 would give -7, so the range stops at 1, where the calendar
  // begins.
  return std::max(1, lib::Common().CurrentPeriod - run.months);
}

bool TestCustomerActivity(Listing& run, const CustomerRecord& c) {
  if (run.activity == 0) return true;
  const std::array<int, 3> records = {c.SalesRecordLastYear(), c.SalesRecordCurrentYear(),
                                      c.SalesRecordNextYear()};
  double sum = 0;
  for (int p = FirstPeriod(run); p <= lib::Common().CurrentPeriod && p <= 36; ++p) {
    const size_t y = static_cast<size_t>((p - 1) / 12);
    const int q = p - 12 * static_cast<int>(y);
    const int record = records[y];
    // A year without a record number or an open file adds nothing, so a customer with no history
    // at all counts as inactive.
    if (record <= 0 || !run.history_open[y]) continue;
    // A record number beyond the file names no history: nothing is read.
    if (record > run.history[y].RecordCount()) continue;
    const posting::SalesHistoryRecord history(run.history[y].Read(record));
    // Rounded at each step, so that amounts which cancel out give exactly 0 and not a tiny binary
    // remainder; the test below compares with 0. Periods of 100 and -100 thus count as no
    // activity.
    sum = lib::RoundToPlaces(sum + history.Sales(q + 1), 2);
  }
  return run.activity == 1 ? sum == 0 : sum != 0;
}

// Gives the text of a summary field by its number in the field table; a number without a case
// prints as blank, as does a type or terms number missing from its table.
std::string FieldText(const Listing& run, const CustomerRecord& c, int field) {
  switch (field) {
    case 1:
      return c.CustomerCode();
    case 3:
      return c.Name();
    case 4:
      return c.Address1();
    case 5:
      return c.Address2();
    case 6:
      return c.Address3();
    case 7:
      return c.PostalCode();
    case 8:
      return c.StoredTelephone();
    case 33:
      return c.StoredFax();
    case 10:
      return c.Contact();
    case 21:
      return c.ShipVia();
    case 11:
      return c.SalesrepCode();
    case 9:
      return c.Territory();
    case 12:
      return run.type_table.Description(c.TypeNumber()).value_or("");
    case 13:
      return run.terms_table.Description(c.TermsNumber()).value_or("");
    default:
      return "";
  }
}

int16_t Wide(const Listing& run) {
  return run.width == 132 ? lib::Common().CondensedPrint : static_cast<int16_t>(0);
}

// Returns pointers into run.fields, so the list must not outlive a change to that vector. Entry k
// belongs to run.columns[k], which is how the heading and the customer lines stay under one
// another.
std::vector<const SummaryField*> FieldsInOrder(const Listing& run) {
  std::vector<const SummaryField*> in_order;
  for (const SummaryField& f : run.fields) {
    if (f.selected) in_order.push_back(&f);
  }
  std::sort(in_order.begin(), in_order.end(),
            [](const SummaryField* a, const SummaryField* b) { return a->order < b->order; });
  return in_order;
}

void PrintListingHeading(Listing& run) {
  const lib::CommonBlock& b = lib::Common();
  lib::PrintOutput& out = lib::PrintDestination();
  lib::TopOfForm(run.page, run.line);
  out.Print(Trim(b.CompanyName));
  out.PrintAt(run.width - 7, "Page " + lib::PadLeft(std::to_string(run.page), 3));
  out.PrintLine();
  const bool summary = run.kind == "S";
  lib::PrintTitleLine(std::string(summary ? "Summarized " : "Detailed ") + "Customer Listing",
                      static_cast<int16_t>(run.width), Wide(run));
  std::string second;
  if (run.activity == 1) {
    second = "No activities between " + lib::DottedDate(run.start_date) + " and " +
             lib::DottedDate(run.end_date);
  } else if (run.activity == 2) {
    second = "Active between " + lib::DottedDate(run.start_date) + " and " +
             lib::DottedDate(run.end_date);
  } else {
    second = lib::ReportDateText(b.AccountingDate);
  }
  lib::PrintTitleLine(second, static_cast<int16_t>(run.width), Wide(run));
  out.PrintLine();
  if (summary) {
    const auto in_order = FieldsInOrder(run);
    for (size_t k = 0; k < in_order.size() && k < run.columns.size(); ++k) {
      out.PrintAt(run.columns[k], in_order[k]->heading);
    }
    out.PrintLine();
  } else {
    const std::string& country = b.CountryCode;
    std::string tail1 = "   Sales Ter  State Tax        Credit Limit";
    std::string tail2 = "         Rep       City Tax             Currency";
    if (country == "C") {
      tail1 = "   Sales Ter  Prov. Tax        Credit Limit";
      tail2 = "         Rep       GST                  Currency";
    } else if (country == "B") {
      tail1 = "   Sales Ter  City Tax         Credit Limit";
      tail2 = "         Rep       VAT                  Currency";
    }
    out.PrintLine(run.caption1 + std::string(21, ' ') + run.caption2 +
                  "                          Customer                " + tail1);
    out.PrintLine(
        "Name and Address                Name and Address"
        "                 Type          Terms" +
        tail2);
  }
  out.PrintLine(std::string(static_cast<size_t>(run.width), '-'));
  out.PrintLine();
  // The lines just used: company, title, dates, blank, field names, rule and blank make 7; the
  // detailed heading has two caption lines and so 8.
  run.line = static_cast<int16_t>(summary ? 7 : 8);
}

// Column 44 is the first place inside the brackets of ShowPrinting's text, whose 18 characters up
// to "[" start at column 26.
void ShowCode(const CustomerRecord& c) { report_kit::PrintAt(23, 44, c.CustomerCode()); }

void PrintSummaryLine(Listing& run, const CustomerRecord& c) {
  ShowCode(c);
  ++run.printed;
  lib::PrintOutput& out = lib::PrintDestination();
  const auto in_order = FieldsInOrder(run);
  for (size_t k = 0; k < in_order.size() && k < run.columns.size(); ++k) {
    out.PrintAt(run.columns[k], FieldText(run, c, in_order[k]->field));
  }
  out.PrintLine();
  ++run.line;
  if (run.line > lib::Common().LinesPerPage - 9) PrintListingHeading(run);
}

std::vector<std::string> NameBlock(const Listing& run, const CustomerRecord& c) {
  std::vector<std::string> block = {c.Name()};
  for (const std::string& a : {c.Address1(), c.Address2(), c.Address3()}) {
    // Empty address lines are dropped and the rest move up, so the height of a block differs from
    // customer to customer. The name goes in regardless, which gives at least one line.
    if (!Trim(a).empty()) block.push_back(a);
  }
  if (!Trim(c.PostalCode()).empty() || !Trim(c.Telephone()).empty()) {
    block.push_back(c.PostalCode() + "  " + Trim(c.StoredTelephone()));
  }
  const std::string contact = Trim(run.pellor ? c.ShipVia() : c.Contact());
  std::string fax = c.Fax();
  fax.erase(std::remove(fax.begin(), fax.end(), ' '), fax.end());
  if (!contact.empty() || !fax.empty()) {
    // Contact and fax share 30 characters: a fax of 10 with its blank leaves 19 for the contact.
    // min keeps the unsigned subtraction from going below 0 with a long fax.
    const size_t room = fax.empty() ? 30 : 30 - std::min<size_t>(30, fax.size() + 1);
    block.push_back(Trim(contact.substr(0, std::min(room, contact.size()))) +
                    (fax.empty() ? "" : " " + fax));
  }
  if (!Trim(c.Comment()).empty()) block.push_back(c.Comment());
  for (std::string& line : block) line = Trim(line);
  return block;
}

// The whole field decides: an exemption number may start with E or I.
std::string TaxText(const std::string& status, bool second) {
  const std::string code = Trim(status);
  if (code == "E") return "Extra";
  if (second && code == "I") return "Included";
  return status;
}

// The most characters a printed number takes (the text buffer the figures were printed into).
constexpr size_t kNumberRoom = 39;

void PrintDetailBlock(Listing& run, const CustomerRecord& c) {
  ShowCode(c);
  const bool ship_to = !c.IsBillTo();
  const std::vector<std::string> own = NameBlock(run, c);
  std::vector<std::string> bill;
  // In bill-to order the ship-to follows its bill-to in the listing, so the second block is looked
  // up just for the other orders. A failed lookup leaves it empty, and the customer prints alone.
  if (ship_to && run.order != "B") {
    auto found = customers::FindCustomer(run.files.index, run.files.overflow, run.files.customers,
                                         c.BillToCode());
    if (found.ok() && found.value()) bill = NameBlock(run, found.value()->record);
  }
  const int height = static_cast<int>(std::max(own.size(), bill.size()));
  // Tested before the first line is printed, so a block stays on one page: with 66 lines and
  // height 5, a new page begins when the count is above 55.
  if (run.line > lib::Common().LinesPerPage - height - 6) PrintListingHeading(run);
  ++run.printed;
  lib::PrintOutput& out = lib::PrintDestination();
  // Line 1: the codes and the codes' fields.
  std::string first = c.CustomerCode(), second = c.BillToCode();
  if (!ship_to) {
    second = "SAME  ";
  } else if (run.order != "B" && run.activity != 1) {
    std::swap(first, second);
  }
  out.PrintAt(1, "[" + first + "]");
  out.PrintAt(33, "[" + second + "]");
  out.PrintAt(66, run.type_table.Description(c.TypeNumber()).value_or(""));
  out.PrintAt(80, run.terms_table.Description(c.TermsNumber()).value_or(""));
  out.PrintAt(94, c.SalesrepCode());
  out.PrintAt(99, c.Territory());
  out.PrintAt(104, TaxText(c.TaxStatus1(), false));
  if (c.CreditLimit() == 0) {
    out.PrintAt(121, "    No limit");
  } else {
    out.PrintAt(121, lib::FixedText(c.CreditLimit(), 12, 2).substr(0, kNumberRoom));
  }
  out.PrintLine();
  // Lines 2 to the height: the name blocks.
  const int own_column = ship_to && run.order == "B" ? 33 : 1;
  for (int i = 0; i < height; ++i) {
    const size_t k = static_cast<size_t>(i);
    // A ship-to under its bill-to is set in the right-hand column. No bill block is looked up in
    // that case, so column 33 is free.
    if (k < own.size()) out.PrintAt(own_column, own[k]);
    if (k < bill.size()) out.PrintAt(33, bill[k]);
    // NameBlock gives at least the name, so height is 1 or more and these fields are printed for
    // each customer.
    if (i == 0) {
      const std::string rate = lib::FixedText(static_cast<double>(c.TaxRate2()), 6, 2) + "%";
      out.PrintAt(104,
                  lib::PadRight(TaxText(c.TaxStatus2(), true), 8) + rate.substr(0, kNumberRoom));
      out.PrintAt(121, c.Currency() == "C" ? "    Canadian" : "       U.S.A");
    }
    out.PrintLine();
  }
  out.PrintLine();
  run.line = static_cast<int16_t>(run.line + height + 2);
}

void PrintOne(Listing& run, const CustomerRecord& c) {
  // Customers that fail the activity test are left out before run.printed is raised, so the total
  // at the end counts printed ones.
  if (!TestCustomerActivity(run, c)) return;
  if (run.kind == "S") {
    PrintSummaryLine(run, c);
  } else {
    PrintDetailBlock(run, c);
  }
}

bool PassedOver(const Listing& run, const CustomerRecord& c) {
  // The range is tested on the bill-to code, so a ship-to belongs to it through its bill-to,
  // whatever its own code.
  const std::string bill = c.BillToCode();
  return c.IsDeleted() || bill < run.first || bill > run.last ||
         bill == customers::kCashCustomerCode || !listings::FilterCustomer(run.filter, c);
}

bool Cancelled(Listing& run) {
  if (!lib::CheckReportCancel(lib::kReportCancelledLine, kCancelColumn)) return false;
  ++run.line;
  return true;
}

void ShowPrinting() {
  report_kit::PrintAt(23, 26, "Printing ship to [      ]");
  report_kit::Hint("Press <esc> to cancel report printing.");
}

std::string SortField(const Listing& run, const CustomerRecord& c) {
  if (run.order == "P") return c.PostalCode();
  if (run.order == "T") return c.Territory();
  // The cut to 5 matches the key length of 11 that SetOrder gives, 5 + 6. For ship-to order the
  // empty text below leaves the customer code as the whole key.
  if (run.order == "V") return run.pellor ? c.ShipVia().substr(0, 5) : c.ShipVia();
  return "";
}

}  // namespace

void ActivityDateRange(Listing& run) {
  run.start_date = PeriodEndDate(run, FirstPeriod(run));
  // The record holds period ends, so the first day is made from the end: "960229" becomes
  // "960201". A year that is not set up gives "" and is left so.
  if (run.start_date.size() == 6) run.start_date = run.start_date.substr(0, 4) + "01";
  run.end_date = PeriodEndDate(run, lib::Common().CurrentPeriod);
}

void PrintCustomerListing(Listing& run) {
  lib::CommonBlock& b = lib::Common();
  run.width = run.kind == "S" && run.maximum == 80 ? 80 : 132;
  run.page = 0;
  run.line = 0;
  run.printed = 0;
  if (run.activity != 0) ActivityDateRange(run);
  lib::SpoolPrintJob(1, b.SpoolMode, -1);
  int16_t mode = 1, change = -1, spare = -1, row = 23;
  lib::PrinterReady(mode, change, spare, row);
  report_kit::NoteReportDestination();
  lib::PrintOutput& out = lib::PrintDestination();
  // Kept in one flag, so the reset at the end goes out exactly when the init string did.
  const bool condensed = b.CondensedPrint != 0 && run.width == 132;
  if (condensed) out.Print(b.PrinterInit);

  // The listing reads the files as they stand now, in one pass.
  const lib::FilePass pass({&run.files.index, &run.files.overflow, &run.files.customers,
                            &run.history[0], &run.history[1], &run.history[2]});
  listings::CodeRangeWalk walk(run.files, run.first, run.last);
  if (run.order == "B") {
    PrintListingHeading(run);
    ShowPrinting();
    bool stop = false;
    while (!stop) {
      if (Cancelled(run)) break;
      auto step = walk.Next();
      if (!step) break;
      auto c = run.files.Read(step->record_number);
      // Ship-tos that the walk meets are skipped, as they come from their bill-to's chain below. A
      // bill-to that is passed over takes its chain with it.
      if (!c || !c->IsBillTo() || PassedOver(run, *c)) continue;
      PrintOne(run, *c);
      auto chain = customers::ReadShipToChain(run.files.customers, *c);
      if (!chain.ok()) continue;
      for (const customers::ChainCustomer& ship : chain.value()) {
        if (Cancelled(run)) {
          // break leaves just the chain loop; the flag ends the walk.
          stop = true;
          break;
        }
        if (PassedOver(run, ship.record)) continue;
        PrintOne(run, ship.record);
      }
    }
  } else {
    report_kit::PrintAt(23, 34, "[ Sorting ]");
    std::vector<std::string> keys;
    bool cancelled = false;
    for (;;) {
      if (Cancelled(run)) {
        cancelled = true;
        break;
      }
      auto step = walk.Next();
      if (!step) break;
      auto c = run.files.Read(step->record_number);
      if (!c || PassedOver(run, *c)) continue;
      lib::RecordView number(std::string(2, '\0'));
      number.SetInt16(1, static_cast<int16_t>(step->record_number));
      // Key layout in territory order: 3 characters of territory, 6 of customer code, 2 blanks and
      // the record number in 2 bytes, 13 in all. The sort gets key_length 9, so blanks and number
      // ride along behind the compared part.
      keys.push_back(lib::PadRight(SortField(run, *c), run.key_length - 6) + c->CustomerCode() +
                     "  " + number.bytes());
    }
    // A cancel while the keys are gathered, or an empty selection, prints no heading and no
    // customer.
    if (!cancelled && !keys.empty()) {
      lib::HeapSortStrings(1, static_cast<int16_t>(run.key_length),
                           static_cast<int16_t>(std::min<size_t>(keys.size(), 32767)), keys);
      PrintListingHeading(run);
      ShowPrinting();
      for (const std::string& key : keys) {
        if (Cancelled(run)) break;
        // The last two bytes lead back to the customer, which is read again instead of being held
        // in memory during the sort.
        const int record = lib::RecordView(key.substr(key.size() - 2)).Int16(1);
        auto c = run.files.Read(record);
        if (c) PrintOne(run, *c);
      }
    }
  }
  if (run.printed > 0) {
    out.PrintLine();
    out.PrintLine(std::to_string(run.printed) + " customers printed.");
    run.line = static_cast<int16_t>(run.line + 2);
  }
  // The closing TopOfForm ends the last page; the page number is put back after it.
  const int16_t page = run.page;
  lib::TopOfForm(run.page, run.line);
  run.page = page;
  if (condensed) out.Print(b.PrinterReset);
  lib::SpoolPrintJob(1, b.SpoolMode, 0);
  report_kit::ClearRow(23);
  report_kit::ClearRow(lib::kPromptLine);
}

}  // namespace clst
