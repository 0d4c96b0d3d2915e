// CINQ's ledger display: the bill-to's chain for a date range, grouped by document. A group is
// the run of consecutive chain entries that carry one invoice number (credit items without an
// invoice: one reference); it is listed when it had an entry in the range or a balance at the
// range's start, entry by entry up to the end date, and closed by its balance. The page ends
// with the grand total and the question whether LDRP is to print the ledger.
#include <string>
#include <vector>

#include "customers/cinq/cinq_state.h"
#include "lib/common.h"
#include "lib/print_mask.h"
#include "lib/spdate.h"
#include "lib/sphelp.h"
#include "lib/spmessage.h"
#include "lib/spwindow.h"
#include "platform/console.h"

namespace cinq {
namespace {

using posting::LedgerRecord;

constexpr std::string_view kMoneyMask = "#,###,###.##";
constexpr int kDebitColumn = 54;
constexpr int kCreditColumn = 67;

const std::vector<int16_t>& LedgerWidths() {
  static const std::vector<int16_t> widths = {8, 14, 2, 6, 10, 6, 12, 12};
  return widths;
}

// The group key of an entry: its invoice number, or its reference for a credit item.
std::string_view GroupKey(const LedgerRecord& e) {
  return e.InvoiceNumberView() == posting::kCreditInvoice ? e.ReferenceView()
                                                          : e.InvoiceNumberView();
}
bool BelongsTo(const LedgerRecord& e, std::string_view key) { return GroupKey(e) == key; }

// Moves to the next row of the ledger; false when the user left.
bool NextLedgerRow(PagedGrid& p) { return NextGridRow(p, 15, 66); }

void PutAmount(int row, double amount) {
  PutAt(row, amount >= 0 ? kDebitColumn : kCreditColumn,
        lib::FormatMask(kMoneyMask, amount >= 0 ? amount : -amount));
}

void ShowLedgerLine(PagedGrid& p, const LedgerRecord& e) {
  if (!NextLedgerRow(p)) return;
  NormalColours();
  PutAt(p.row, 2, lib::DottedDate(e.Date()));
  PutAt(p.row, 11, lib::PadRight(TransactionTypeNameOf(e.TransactionType()), 14));
  PutAt(p.row, 26, e.Division());
  PutAt(p.row, 29, e.InvoiceNumber());
  PutAt(p.row, 39, e.PurchaseOrder());
  PutAt(p.row, 47, e.Reference());
  PutAmount(p.row, e.Amount());
}

void ShowGroupTotal(PagedGrid& p, double balance) {
  if (!NextLedgerRow(p)) return;
  HighlightColours();
  int column = 2;
  for (int16_t width : LedgerWidths()) {
    PutAt(p.row, column, std::string(static_cast<size_t>(width), ' '));
    column += width + 1;
  }
  PutAmount(p.row, balance);
  NormalColours();
}

void ShowLedgerTotal(double total) {
  HighlightColours();
  PutAt(22, total >= 0 ? 53 : 66, lib::FormatMask(" #,###,###.## ", total >= 0 ? total : -total));
  NormalColours();
}

// AskLedgerStartDate: a date of a fiscal year that is not set up is refused.
bool AskLedgerStartDate(Inquiry& q) {
  for (;;) {
    std::string date = q.start_date;
    if (!AskRangeDate(53, date)) return false;
    const int16_t period = lib::Common().EnteredPeriod;
    if (period >= 1 && period < 13 && !q.params.Year(1).IsSetUp()) {
      Refuse("Last fiscal year has not been set up.");
    } else if (period > 24 && !q.params.Year(3).IsSetUp()) {
      Refuse("Next fiscal year has not been set up.");
    } else {
      q.start_date = date;
      NormalColours();
      PutAt(lib::kConfirmLine, 53, lib::DottedDate(date));
      return true;
    }
  }
}

bool AskLedgerEndDate(Inquiry& q) {
  for (;;) {
    std::string date = q.end_date;
    if (!AskRangeDate(66, date)) return false;
    if (date < q.start_date) {
      Refuse("Must be earlier or same as starting date.");
      continue;
    }
    q.end_date = date;
    NormalColours();
    PutAt(lib::kConfirmLine, 66, lib::DottedDate(date));
    return true;
  }
}

}  // namespace

LedgerListing BuildLedgerListing(const std::vector<posting::ChainEntry>& chain,
                                 const std::optional<std::string>& ship_to_code,
                                 std::string_view start, std::string_view end) {
  LedgerListing listing;
  const size_t n = chain.size();
  size_t i = 0;
  while (i < n) {
    const LedgerRecord& first = chain[i].entry;
    if (ship_to_code && first.CustomerCode() != *ship_to_code) {
      ++i;
      continue;
    }
    const std::string key(GroupKey(first));
    double opening = 0, balance = 0;
    bool shown = false;
    std::vector<size_t> members;
    size_t next = n;
    for (size_t j = i; j < n; ++j) {
      const LedgerRecord& e = chain[j].entry;
      const bool member = BelongsTo(e, key);
      if (e.IsRetired()) {
        if (!member) {  // a retired stranger ends the group and is passed over with it
          next = j + 1;
          break;
        }
        continue;
      }
      if (!member) {
        next = j;
        break;
      }
      const double amount = e.Amount();
      const std::string date = e.Date();
      if (date >= start && date <= end) shown = true;
      if (date <= end) {
        balance = lib::RoundToPlaces(balance + amount, 2);
        listing.grand_total = lib::RoundToPlaces(listing.grand_total + amount, 2);
      }
      if (date < start) opening = lib::RoundToPlaces(opening + amount, 2);
      members.push_back(j);
    }
    if (!shown && opening != 0) shown = true;
    if (shown) {
      for (size_t j : members) {
        const LedgerRecord& e = chain[j].entry;
        if (e.Date() <= end) listing.lines.push_back({false, e, e.Amount()});
      }
      listing.lines.push_back({true, LedgerRecord(), balance});
    }
    i = next;
  }
  return listing;
}

double BalanceToEndDate(const std::vector<posting::ChainEntry>& chain,
                        const std::optional<std::string>& ship_to_code, std::string_view end) {
  double balance = 0;
  for (const posting::ChainEntry& c : chain) {
    const LedgerRecord& e = c.entry;
    if (e.IsRetired() || e.Date() > end) continue;
    if (ship_to_code && e.CustomerCode() != *ship_to_code) continue;
    balance = lib::RoundToPlaces(balance + e.Amount(), 2);
  }
  return balance;
}

void ShowLedgerRange(Inquiry& q) {
  const lib::CommonBlock& b = lib::Common();
  auto& console = platform::TheConsole();
  const ShownCustomer& s = q.shown;
  q.print_requested.clear();

  NormalColours();
  console.Cls();
  PagedGrid p;
  p.widths = LedgerWidths();
  std::vector<std::string> heads = {"Ship to       ", "Bill to       ", "Page    "};
  std::vector<std::string> column_heads = {
      "Date",    "Trans. Type", "Dv", "Inv#", " PO ", b.CountryCode == "U" ? "Ck#" : "Chq#",
      " Debit ", "Credit"};
  console.Locate(1, 1);
  lib::DrawGridBody(2, 16, 3, heads, 8, column_heads, LedgerWidths(), p.head_columns);
  HighlightColours();
  PutAt(1, p.head_columns[0], s.code);
  NormalColours();
  PutAt(1, p.head_columns[1] - 9, " Bill to " + s.bill_to_code + " ");
  ShowPageNumber(p);
  PutAt(lib::kConfirmLine, 8,
        "Display all transactions outstanding between " + lib::DottedDate(q.start_date) + " and " +
            lib::DottedDate(q.end_date) + ".");

  const bool start_taken = AskLedgerStartDate(q);
  const bool end_taken = AskLedgerEndDate(q);  // asked in every case

  LedgerListing listing;
  if (start_taken && end_taken && s.ledger_head > 0) {
    auto chain = posting::ReadLedgerChain(q.ledger, s.ledger_head, true);
    if (!chain.ok()) {
      Refuse(lib::NoticeWithDetail("The ledger chain is damaged", chain.error().detail));
      return;
    }
    const std::optional<std::string> own =
        s.is_bill_to ? std::nullopt : std::optional<std::string>(s.code);
    listing = BuildLedgerListing(*chain, own, q.start_date, q.end_date);
  }
  for (const LedgerLine& line : listing.lines) {
    if (line.total) {
      ShowGroupTotal(p, line.amount);
    } else {
      ShowLedgerLine(p, line.entry);
    }
    if (p.left) return;  // PrintRequested stays empty
  }

  ShowLedgerTotal(listing.grand_total);
  lib::ClearLine(lib::kPromptLine);
  lib::PressSpaceMessage("End of transaction detail display.", lib::kPromptLine, 0);
  int16_t column = 0;
  std::string answer;
  lib::AskYesNo("Print report", lib::kPromptLine, column, 1, answer, 0);
  q.print_requested = answer == "Y" ? "Y" : "";
}

}  // namespace cinq
