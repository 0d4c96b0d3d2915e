// CINQ, the customer screen display: one customer at a time with its master data, its sales of
// the month and the year to date and its balance, and on request its receivables ledger for a
// date range, its outstanding sales orders or its sales history. It writes no data file; the
// only locks it takes are those of the bill-to look-up. A printed ledger is LDRP's: CINQ hands
// the bill-to and the date range over through the common block's LedgerHandOff form.
//
// The program's life (CinqMain):
//
//   start --tables empty--> message --> TTRP
//         --customer file empty--> message --> MENU
//         --InquiryLoop--> code prompt --leave key / blank--> MENU
//                          code prompt --customer--> customer screen --option window-->
//                              ledger (ShowLedgerRange) --print "Y"--> LDRP
//                              orders or history (ShowOrdersAndHistory) --> code prompt
//
// The pure parts (the default dates, the grouping of the ledger) are declared here so that
// they can be tested without a screen.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/sysparam.h"
#include "posting/ledger_file.h"

namespace cinq {

inline constexpr std::string_view kProgramCode = "CINQ";

// The main routine, run inside lib::RunProgram with the LedgerHandOff form.
void CinqMain();

using FiscalYears = std::array<lib::FiscalYearRecord, 3>;

// The first day of the fiscal period that holds d: the day after the latest period end below d.
// The last period end of the latest set-up year stands when no end lies below d; a result after
// PeriodEndDate(d) (d outside the calendar) becomes the first day of that end's month, so the
// range never runs backwards. "" when no year is set up.
std::string PeriodStartDate(const FiscalYears& years, std::string_view d);
// The earliest period end on or after d; the last period end of the latest set-up year when
// every end lies before d. "" when no year is set up.
std::string PeriodEndDate(const FiscalYears& years, std::string_view d);
// yymmdd + one day (two digits each, the year modulo 100); a text that is no date stays as it is.
std::string NextDay(std::string_view yymmdd);

// One row of the ledger display: an entry, or the balance of the group above it.
struct LedgerLine {
  bool total = false;
  posting::LedgerRecord entry;  // the entry (lines only)
  double amount = 0;            // the entry's amount, or the group's balance
};
struct LedgerListing {
  std::vector<LedgerLine> lines;
  double grand_total = 0;
};
// The ledger display of a bill-to's chain (in chain order, retired records included) for the
// range start..end: documents grouped by invoice number (credit items by reference), a group
// shown when it had an entry in the range or an opening balance, its entries up to end and its
// balance. For a ship-to (ship_to_code set) only groups that begin with one of its entries.
LedgerListing BuildLedgerListing(const std::vector<posting::ChainEntry>& chain,
                                 const std::optional<std::string>& ship_to_code,
                                 std::string_view start, std::string_view end);
// The balance up to end: every entry not retired and not after end (a ship-to's own only).
double BalanceToEndDate(const std::vector<posting::ChainEntry>& chain,
                        const std::optional<std::string>& ship_to_code, std::string_view end);

// A quantity as the order and history displays write it: rounded to four decimals, the
// shortest decimal form (12.5, 100, .25, -2), right-justified in 11 characters.
std::string QuantityText(double quantity);

}  // namespace cinq
