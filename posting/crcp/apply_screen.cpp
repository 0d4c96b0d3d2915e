// The apply screen: a grid of apply lines on rows 10 to 15 where cash, discount and credit are
// applied to the open items, the automatic application of "Pay all" and "Pay oldest", the two
// questions on leaving, and the ledger search both the grid and the posting use.
#include <algorithm>
#include <cmath>

#include "lib/basic_number.h"
#include "lib/common.h"
#include "lib/print_mask.h"
#include "lib/sphelp.h"
#include "lib/spmessage.h"
#include "lib/spwindow.h"
#include "platform/console.h"
#include "posting/crcp/crcp.h"
#include "posting/ledger_file.h"

namespace crcp {
namespace {

using posting::OpenItemLine;

constexpr int kFirstGridRow = 10;
constexpr int kGridRows = 6;

using posting::R2;

// These types turn the screen round: amounts are added back to debit items, cash may be entered on
// deposit and overpayment credits, and the credit field is not asked.
bool IsReceiptReversal(const std::string& type) { return type == "C" || type == "N"; }
bool IsDepositOrOverpayment(const OpenItemLine& l) {
  return l.IsCredit() && (l.CreditKind() == "DP #" || l.CreditKind() == "OP #");
}

// What the lines leave over. remaining_credit is the credit released by credit lines less the
// credit used on debit lines, so it must be zero before the screen can be left.
struct Totals {
  double remaining_cash = 0;
  double remaining_credit = 0;
};

// Recomputed from all lines each time, so no running total can drift. With 100.00 received, an
// invoice taking 60.00 cash and 20.00 credit, and a credit line giving 20.00, it yields 40.00 cash
// and 0.00 credit. Lines without an item number do not count.
Totals ComputeTotals(const Crcp& c) {
  const lib::CommonBlock& b = lib::Common();
  const bool reversal = IsReceiptReversal(b.Receipt.TransactionType);
  Totals t;
  t.remaining_cash = b.Receipt.CashAmount;
  for (const OpenItemLine& l : c.lines) {
    if (lib::PadRight(l.InvoiceNumber(), 6) == "      ") continue;
    if (!l.IsCredit()) {
      t.remaining_cash -= l.CashApplied();
      t.remaining_credit -= l.CreditApplied();
    } else {
      t.remaining_credit += l.CreditApplied();
      if (reversal && IsDepositOrOverpayment(l)) t.remaining_cash -= l.CashApplied();
    }
  }
  t.remaining_cash = R2(t.remaining_cash);
  t.remaining_credit = R2(t.remaining_credit);
  return t;
}

using posting::PrintAt;

void ShowTotals(const Crcp& c) {
  const lib::CommonBlock& b = lib::Common();
  const Totals t = ComputeTotals(c);
  platform::TheConsole().Colour(15, b.ColourBackground);
  PrintAt(6, 43, lib::FormatMask("#######.##", t.remaining_cash));
  PrintAt(6, 69, lib::FormatMask("#######.##", t.remaining_credit));
  platform::TheConsole().Colour(b.ColourText, b.ColourBackground);
  PrintAt(4, 66, lib::FormatMask("#######.##", b.Receipt.CashAmount));
}

std::string Money(double v, int width) {
  if (R2(v) == 0) return std::string(static_cast<size_t>(width), ' ');
  // Cuts the mask from the left so that the decimals stay: width 9 gives "######.##". The width
  // may not exceed the 13 characters of the full mask.
  const std::string mask = std::string("##########.##").substr(static_cast<size_t>(13 - width));
  return lib::FormatMask(mask, v);
}

void ShowLine(const Crcp& c, int index, int row) {
  const lib::CommonBlock& b = lib::Common();
  platform::TheConsole().Colour(b.ColourText, b.ColourBackground);
  // Rows past the last line are painted blank, which also wipes what an earlier page or a deleted
  // line left there.
  if (index >= static_cast<int>(c.lines.size())) {
    PrintAt(row, 2, std::string(6, ' '));
    PrintAt(row, 9, std::string(8, ' '));
    PrintAt(row, 18, std::string(12, ' '));
    PrintAt(row, 31, Money(0, 9));
    PrintAt(row, 41, Money(0, 9));
    PrintAt(row, 51, Money(0, 8));
    PrintAt(row, 60, Money(0, 9));
    PrintAt(row, 70, Money(0, 9));
    return;
  }
  const OpenItemLine& l = c.lines[static_cast<size_t>(index)];
  PrintAt(row, 2, l.InvoiceNumber());
  PrintAt(row, 9, l.ItemDate());
  PrintAt(row, 18, l.TermsText());
  PrintAt(row, 31, Money(l.OpenBalance(), 9));
  PrintAt(row, 41, Money(l.CashApplied(), 9));
  PrintAt(row, 51, Money(l.DiscountTaken(), 8));
  PrintAt(row, 60, Money(l.CreditApplied(), 9));
  PrintAt(row, 70, Money(l.NewBalance(), 9));
}

// Pages step by five lines but show six, so neighbours share a line: page 1 shows indexes 0 to 5,
// page 2 shows 5 to 10. The paging in ApplyScreen relies on this overlap.
int FirstOfPage(int page) { return 5 * (page - 1); }

void ShowPage(const Crcp& c, int page) {
  for (int k = 0; k < kGridRows; ++k) ShowLine(c, FirstOfPage(page) + k, kFirstGridRow + k);
}

void ClearGrid(const Crcp& c) {
  // An empty Crcp sends each row through the blank branch of ShowLine, while the real lines stay
  // untouched.
  Crcp empty;
  for (int k = 0; k < kGridRows; ++k) ShowLine(empty, 0, kFirstGridRow + k);
  (void)c;
}

// An item of CRCPIV as a line; a credit item shows its balances positive.
OpenItemLine AsLine(const OpenItemLine& item) {
  OpenItemLine l = item;
  if (l.IsCredit()) {
    l.SetOpenBalance(-l.OpenBalance());
    l.SetNewBalance(-l.NewBalance());
  }
  return l;
}

// AskPostToInvoice: the number of the new debit item of the leftover; false on leave.
bool AskPostToInvoice(Crcp& c, double remaining) {
  const lib::CommonBlock& b = lib::Common();
  for (;;) {
    lib::ClearLine(24);
    PrintAt(24, 23, lib::FormatMask("Post $$#####.## to invoice?", remaining));
    const FieldAnswer a = AskField(24, 51, 6, true, false, "", false);
    std::string number = posting::RightJustifiedNumber(a.value);
    number = lib::PadLeft(number, 6);
    // The whole chain is walked because the highest NC number may stand anywhere in it; a search
    // that stops at the insertion point could miss it.
    const LedgerSearch s = FindInvoiceInLedger(c, number, "", true);
    if (number == "      ") number = lib::PadLeft(NextNumberAfter("NC", s.highest_nc_number), 6);
    // The second search covers the number just generated as well as a typed one, since
    // NextNumberAfter can start over at a number already in use. "CREDIT" is refused because the
    // ledger and the grid use it to mark credit items.
    const LedgerSearch again = FindInvoiceInLedger(c, number, "", true);
    if (again.found || number == "CREDIT") {
      lib::ClearLine(24);
      lib::PressSpaceMessage("Invoice '" + number + "' exist.", 24, 0);
      continue;
    }
    (void)b;
    c.new_item_number = number;
    lib::ClearLine(24);
    return true;
  }
}

double EnterFinanceCharge(double remaining) {
  for (;;) {
    lib::ClearLine(24);
    PrintAt(24, 28, "Finance charge:");
    const FieldAnswer a =
        AskField(24, 44, 10, false, true, lib::DoubleToText(remaining, 12), false);
    const double v = R2(lib::ReadNumber(a.value));
    // From nothing up to the whole leftover may be charged, and the field proposes all of it. What
    // is not charged goes on to the overpayment or the new item: of 12.50 left, a charge of 2.50
    // passes on 10.00.
    if (v >= 0 && v <= remaining) {
      lib::ClearLine(24);
      return v;
    }
    platform::TheConsole().Bell();
  }
}

// Writes the applied lines back to CRCPIV with bytes 83-84 = 0; totals of the posting.
void WriteBackLines(Crcp& c) {
  lib::CommonBlock& b = lib::Common();
  const bool reversal = IsReceiptReversal(b.Receipt.TransactionType);
  std::vector<OpenItemLine> kept;
  // The totals are cleared here because they are summed anew from the lines that are kept.
  c.discount_total = c.deposit_applied = c.credit_reversed = 0;
  c.credits_used.clear();
  double cash_sum = 0;
  for (OpenItemLine l : c.lines) {
    if (lib::PadRight(l.InvoiceNumber(), 6) == "      ") continue;
    // A line that was entered but applies nothing is dropped, so neither the file nor the posting
    // sees it.
    if (R2(l.CashApplied() + l.DiscountTaken() + l.CreditApplied()) <= 0) continue;
    c.discount_total = R2(c.discount_total + l.DiscountTaken());
    if (l.IsCredit() && l.CreditKind() == "DP #") {
      c.deposit_applied = R2(c.deposit_applied + l.CreditApplied());
    }
    if (reversal && l.IsCredit()) c.credit_reversed = R2(c.credit_reversed + l.CashApplied());
    // A credit line's applied credit is what it gives to the invoices; each such credit is noted
    // by reference together with the amount used.
    if (l.IsCredit() && l.CreditApplied() > 0) {
      c.credits_used.push_back({l.CreditReference(), l.CreditApplied()});
    }
    cash_sum = R2(cash_sum + l.CashApplied());
    l.SetNewItemType(0);
    kept.push_back(l);
  }
  // Without a typed amount the receipt is worth what its kept lines apply in cash. A typed amount
  // stays, since its excess has already been placed as finance charge, overpayment or leftover.
  if (!c.amount_typed) b.Receipt.CashAmount = cash_sum;
  posting::WriteOpenItemLines(c.open_items, kept);
  // The count must follow the lines just written, because reads of the open item file are bounded
  // by it.
  c.item_count = static_cast<int>(kept.size());
  c.lines = kept;
}

}  // namespace

std::string NextNumberAfter(const std::string& prefix, int highest) {
  // Keeps the number at four digits: 1041 gives 1042 and 9998 gives 9999, but 9999 or anything
  // below 1000 starts over at 1001. The result may therefore be taken already, and a caller has to
  // check it.
  if (highest < 1000 || highest > 9998) highest = 1000;
  return prefix + std::to_string(highest + 1);
}

LedgerSearch FindInvoiceInLedger(Crcp& c, const std::string& invoice_number,
                                 const std::string& reference, bool whole_chain) {
  const lib::CommonBlock& b = lib::Common();
  LedgerSearch s;
  // For a cash customer no ledger chain is read: nothing is found, and the currency comes from the
  // country code.
  if (c.cash_customer) {
    s.currency = b.CountryCode.substr(0, 1);
    c.search_currency = s.currency;
    return s;
  }
  const customers::CustomerRecord head(c.customers.Read(b.Receipt.CustomerRecord));
  const std::string sought = lib::PadLeft(invoice_number, 6);
  const bool credit = sought == posting::kCreditInvoice;
  // Reads the four characters after a two-character prefix, so "NC1041" gives 1041. The text must
  // be at least two characters long, or substr throws.
  auto digits = [](std::string_view t) {
    const std::string part(t.substr(2, 4));
    return static_cast<int>(lib::ReadNumber(part));
  };
  (void)posting::WalkLedgerChain(
      c.ledger, head.LedgerHead(), [&](int record, const posting::LedgerRecord& r) {
        const std::string number = r.InvoiceNumber();
        // Retired entries neither count as found nor raise the highest numbers, but they remain
        // links of the chain and can still be the insertion point below.
        if (!r.IsRetired()) {
          if (number == sought) {
            s.found = true;
            s.found_record = record;
            s.salesrep = r.SalesrepCode();
            s.currency = r.Currency().substr(0, 1);
            // Credit items share one invoice number, so found says merely that some credit exists;
            // credit_found needs the reference to match too.
            if (credit && r.Reference() == lib::PadLeft(reference, 6)) {
              s.credit_found = true;
              s.credit_record = record;
            }
          }
          if (number == posting::kCreditInvoice) {
            s.highest_credit_reference =
                std::max(s.highest_credit_reference, digits(r.Reference()));
          }
          if (number.substr(0, 2) == "NC") {
            s.highest_nc_number = std::max(s.highest_nc_number, digits(number));
          }
        }
        // Without whole_chain the walk ends at the first larger number: seeking 250 in 100, 200,
        // 300 leaves the insertion point at 200. Equal numbers are passed, so a new entry goes
        // behind them. With whole_chain the insertion point is simply the last record walked, not
        // a sorted place.
        if (whole_chain || sought >= number) {
          s.insertion_point = record;
          return true;
        }
        return whole_chain;
      });
  c.search_currency = s.currency;
  return s;
}

void DrawApplyGrid(Crcp& c) {
  (void)c;
  const std::vector<std::string> heads;
  std::vector<std::string> column_heads = {"Inv#",      "Date",     "Terms",  "Open Bal",
                                           "CashApply", "Discount", "Credit", "New Bal"};
  // These widths, with one column between them, give the columns 2, 9, 18, 31, 41, 51, 60 and 70
  // where ShowLine prints. Change both together.
  const std::vector<int16_t> widths = {6, 8, 12, 9, 9, 8, 9, 9};
  std::vector<int16_t> head_columns;
  lib::DrawGridBody(7, kGridRows, 0, heads, static_cast<int16_t>(widths.size()), column_heads,
                    widths, head_columns);
}

double AutoApply(Crcp& c) {
  lib::CommonBlock& b = lib::Common();
  const std::string method = b.Receipt.ApplyMethod;
  c.lines.clear();
  // Other methods start with an empty grid that the user fills by hand.
  if (method != "P" && method != "O") return ComputeTotals(c).remaining_cash;
  // "Pay all" starts with an amount so large that cash does not limit its lines; "Pay oldest"
  // spends the amount received, line by line in file order.
  double remaining = method == "P" ? 10000000.0 : b.Receipt.CashAmount;
  double available_credit = 0, pool = 0, open_total = 0;
  for (const OpenItemLine& item : posting::ReadOpenItemLines(c.open_items, c.item_count)) {
    OpenItemLine l = AsLine(item);
    if (item.IsCredit()) {
      available_credit = R2(available_credit - item.OpenBalance());
    } else {
      // An item whose balance no longer equals its first amount was already changed by an earlier
      // posting, so it loses its discount.
      if (R2(l.OpenBalance()) != R2(l.FirstAmount())) {
        l.SetDiscountAvailable(0);
        l.SetDiscountTaken(0);
      }
      if (method == "O") open_total = R2(open_total + l.OpenBalance());
    }
    c.lines.push_back(l);
  }
  const bool collect = method == "P" && !c.amount_typed;
  if (collect) b.Receipt.CashAmount = 0;
  if (method == "O") {
    // "Pay oldest" uses just the credit needed beyond the cash. With 500.00 open, 400.00 received
    // and 250.00 of credits, 100.00 of credit is used; if the cash covers everything, none is.
    available_credit =
        std::max(0.0, std::min(available_credit, R2(open_total - b.Receipt.CashAmount)));
  }
  for (OpenItemLine& l : c.lines) {
    if (!l.IsCredit()) {
      const double open = l.OpenBalance();
      double d = l.DiscountTaken();
      // Credit is used before cash, and each is capped by what the line still needs. An invoice of
      // 100.00 with 2.00 discount and 30.00 credit at hand takes 30.00 credit and 68.00 cash. The
      // credit goes into pool, to be drawn from the credit lines.
      const double used_credit = std::max(0.0, std::min(R2(open - d), available_credit));
      const double k = std::max(0.0, std::min(R2(open - d - used_credit), remaining));
      if (available_credit > 0) {
        available_credit = R2(available_credit - used_credit);
        pool = R2(pool + used_credit);
      }
      remaining = R2(remaining - k);
      // The discount holds only if the item is settled in full, with a cent of tolerance. With
      // 50.00 cash on 100.00 and 2.00 discount, the discount falls to 0 and 50.00 stays open.
      if (std::fabs(l.FirstAmount() - k - d - used_credit) > 0.01) d = 0;
      l.SetCashApplied(k);
      l.SetDiscountTaken(d);
      l.SetCreditApplied(used_credit);
      l.SetNewBalance(R2(open - k - d - used_credit));
      if (collect) b.Receipt.CashAmount = R2(b.Receipt.CashAmount + k);
    } else if (pool > 0) {
      // A credit line gives up to its own balance from what the lines before it put into pool, so
      // credit used and credit given match when the credit lines come after the invoices.
      const double u = std::min(l.OpenBalance(), pool);
      pool = R2(pool - u);
      l.SetCreditApplied(u);
      l.SetNewBalance(R2(l.OpenBalance() - u));
    }
  }
  return method == "P" ? 0 : remaining;
}

void ApplyScreen(Crcp& c) {
  lib::CommonBlock& b = lib::Common();
  const std::string type = b.Receipt.TransactionType;
  const bool reversal = IsReceiptReversal(type);
  const bool manual = b.Receipt.ApplyMethod == "S";
  AutoApply(c);
  // The sign makes one balance formula serve both directions: applied amounts lower a debit
  // balance on a receipt and raise it on a reversal.
  c.sign = reversal ? -1 : 1;
  const int s = c.sign;
  // Marks lines whose item was just chosen, so that the fields propose computed amounts instead of
  // stored ones. It runs parallel to c.lines, so each insertion or removal must be made in both,
  // and it is sized after AutoApply has filled the lines.
  std::vector<bool> fresh(c.lines.size(), false);
  std::vector<double> previous_cash_of(c.lines.size(), 0), previous_credit_of(c.lines.size(), 0);
  // With no amount typed ("Select manually" left empty, or "Pay all invoices", which asks none)
  // the amount is what the lines apply: a "Pay all" line changed by hand must not leave cash
  // that was never received to become a finance charge or an overpayment, and unbalance the G/L.
  const bool amount_from_lines = manual || b.Receipt.ApplyMethod == "P";
  auto recompute = [&] {
    if (amount_from_lines && !c.amount_typed) {
      double sum = 0;
      for (const OpenItemLine& l : c.lines) sum = R2(sum + l.CashApplied());
      b.Receipt.CashAmount = sum;
    }
    ShowTotals(c);
  };
  recompute();

  int page = 1;
  int cur = 0;
  ShowPage(c, page);
  for (;;) {
    // Leaving is decided in field 1; the loop below edits one line.
    const int row = kFirstGridRow + (cur - FirstOfPage(page));
    // The cursor may stand one past the last line; an empty line is then added to take the entry.
    if (cur >= static_cast<int>(c.lines.size())) {
      c.lines.emplace_back();
      fresh.push_back(false);
    }
    fresh.resize(c.lines.size(), false);
    // The reference is taken after the append and holds for this pass only, because adding or
    // removing lines can move the vector's elements.
    OpenItemLine& line = c.lines[static_cast<size_t>(cur)];
    const std::string hint = c.item_count > kItemsPerListPage
                                 ? "Enter 'CREDIT' for credit note. Press <f3> <f4> to view."
                                 : "Enter 'CREDIT' for credit note.";
    lib::ClearLine(24);
    PrintAt(24, 1, lib::CentredText(hint).substr(0, 79));
    // The line's present amounts are already taken off the totals, so the limits below add them
    // back. With 40.00 cash left and 60.00 on this line, up to 100.00 may be entered.
    const double previous_cash = line.IsCredit() ? 0 : line.CashApplied();
    const double previous_credit = line.IsCredit() ? 0 : line.CreditApplied();
    std::string shown = line.InvoiceNumber();
    shown.erase(0, shown.find_first_not_of(' ') == std::string::npos
                       ? shown.size()
                       : shown.find_first_not_of(' '));
    FieldAnswer a = AskField(row, 2, 6, true, false, shown);
    lib::ClearLine(24);
    const std::string entered = lib::PadLeft(posting::RightJustifiedNumber(a.value), 6);
    PrintAt(row, 2, entered);  // the entry as it is taken, right-justified
    const bool blank = entered == "      ";
    auto drop_trailing_blank = [&] {
      if (c.lines.size() > 0 && lib::PadRight(c.lines.back().InvoiceNumber(), 6) == "      " &&
          R2(c.lines.back().CashApplied()) == 0) {
        c.lines.pop_back();
        fresh.pop_back();
      }
    };
    const int last_page = static_cast<int>(c.lines.size()) / 6 + 1;
    // A key moves or leaves only when the field is blank or unchanged. After a changed number, the
    // entry is looked up as an item instead, whatever key ended it.
    if (!a.key.empty() && (blank || entered == line.InvoiceNumber())) {
      if (Is(a.key, b.KeyEscape)) {
        drop_trailing_blank();
        // Leaving the grid.
        recompute();
        // Cleared on each attempt to leave, so that amounts from an earlier attempt cannot reach
        // the posting.
        c.overpayment = c.finance_charge = c.leftover = 0;
        c.new_item_number.clear();
        const Totals t = ComputeTotals(c);
        // Credit must balance exactly, since credit left over or used without a source has nowhere
        // to go. Either refusal returns the cursor to the first line.
        if (t.remaining_credit != 0) {
          lib::PressSpaceMessage("Unapplied credit.", 24, 0);
          page = 1;
          cur = 0;
          ShowPage(c, page);
          continue;
        }
        if (t.remaining_cash < 0) {
          lib::PressSpaceMessage("Payment negative.", 24, 0);
          page = 1;
          cur = 0;
          ShowPage(c, page);
          continue;
        }
        double remaining = t.remaining_cash;
        if (remaining > 0) {
          c.finance_charge = EnterFinanceCharge(remaining);
          remaining = R2(remaining - c.finance_charge);
        }
        if (remaining > 0) {
          // What the finance charge leaves of the cash becomes a new debit item on a reversal and
          // an overpayment otherwise.
          if (reversal) {
            AskPostToInvoice(c, remaining);
            c.leftover = remaining;
          } else {
            lib::PressSpaceMessage("Post $" + lib::DoubleToText(remaining, 12) + " to overpayment.",
                                   24, 0);
            c.overpayment = remaining;
          }
        }
        WriteBackLines(c);
        // WriteBackLines has to run first, because it drops the empty lines this test looks at and
        // sets the totals of the posting.
        if (!c.lines.empty() || c.overpayment > 0 || c.leftover > 0) PostReceipt(c);
        ClearGrid(c);
        ShowOpenItems(c, false);
        platform::TheConsole().Locate(6, 43);
        platform::TheConsole().Print(std::string(12, ' '));
        platform::TheConsole().Locate(6, 69);
        platform::TheConsole().Print(std::string(11, ' '));
        return;
      }
      int to = cur;
      int to_page = page;
      const int n = static_cast<int>(c.lines.size());
      if (Is(a.key, b.KeyUp)) {
        if (cur > 0) to = cur - 1;
      } else if (Is(a.key, b.KeyDown)) {
        // Down may step to the place just past the last line, where the next pass adds an empty
        // one.
        if (cur < n) to = cur + 1;
      } else if (Is(a.key, b.KeyPageUp)) {
        to_page = std::max(1, page - 1);
      } else if (Is(a.key, b.KeyPageDown)) {
        to_page = std::min(last_page, page + 1);
      } else if (Is(a.key, b.KeyHome)) {
        to_page = 1;
      } else if (Is(a.key, b.KeyEnd)) {
        to_page = last_page;
      } else if (Is(a.key, b.KeyFunction3) || Is(a.key, b.KeyFunction4)) {
        const int pages = std::max(1, (c.item_count + kItemsPerListPage - 1) / kItemsPerListPage);
        c.list_page = Is(a.key, b.KeyFunction3) ? std::max(1, c.list_page - 1)
                                                : std::min(pages, c.list_page + 1);
        ShowOpenItems(c, true);
      } else if (Is(a.key, b.KeyFunction1)) {
        if (n < kMaxApplyLines) {
          // The new line goes before the current one and takes the cursor, as cur does not change.
          c.lines.insert(c.lines.begin() + cur, OpenItemLine());
          fresh.insert(fresh.begin() + cur, false);
        }
      } else if (Is(a.key, b.KeyFunction2)) {
        if (cur < n) {
          c.lines.erase(c.lines.begin() + cur);
          fresh.erase(fresh.begin() + cur);
        }
        recompute();
      }
      if (to_page != page) {
        page = to_page;
        // From page 2 on, the first row repeats the last line of the page before, so the cursor
        // goes to the second row: index 6 on page 2. Moving up from there to index 5 turns back to
        // page 1, where that line is the bottom row.
        to = FirstOfPage(page) + (page > 1 ? 1 : 0);
      } else if (to < FirstOfPage(page) + (page > 1 ? 1 : 0) && page > 1) {
        page -= 1;
      } else if (to >= FirstOfPage(page) + kGridRows) {
        page += 1;
      }
      // A line may be added up to 180; a receipt that applies more items pages through them all.
      const int lines_allowed = std::max(kMaxApplyLines, n);
      if (to >= lines_allowed) to = lines_allowed - 1;
      cur = to;
      ShowPage(c, page);
      continue;
    }

    // Field 1: the item of the line.
    if (blank) {
      // A blank entry without a movement key changes nothing; the redraw puts back the number it
      // had wiped. A line is removed with KeyFunction2.
      ShowLine(c, cur, row);
      continue;
    }
    std::vector<OpenItemLine> items = posting::ReadOpenItemLines(c.open_items, c.item_count);
    int item = -1;
    if (entered == "CREDIT") {
      PrintAt(24, 27, "Credit note number?");
      const std::string def = line.IsCredit() ? line.CreditReference() : "";
      const FieldAnswer ref = AskField(24, 47, 6, true, false, def, false);
      lib::ClearLine(24);
      const std::string wanted = lib::PadLeft(posting::RightJustifiedNumber(ref.value), 6);
      for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].IsCredit() && items[i].CreditReference() == wanted) item = static_cast<int>(i);
      }
    } else {
      for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i].IsCredit() && items[i].InvoiceNumber() == entered) item = static_cast<int>(i);
      }
    }
    if (item < 0) {
      lib::PressSpaceMessage("Not found.", 24, 0);
      ShowLine(c, cur, row);
      continue;
    }
    const OpenItemLine& chosen = items[static_cast<size_t>(item)];
    // Credit items share an invoice number, so they are told apart by their reference. Typing the
    // number already on the line counts as the same item and keeps its amounts for editing.
    const auto same = [&](const OpenItemLine& l) {
      return l.InvoiceNumber() == chosen.InvoiceNumber() &&
             (!chosen.IsCredit() || l.CreditReference() == chosen.CreditReference());
    };
    if (!same(line)) {
      // An item may stand on one line only, or its balance could be applied twice.
      bool elsewhere = false;
      for (size_t i = 0; i < c.lines.size(); ++i) {
        if (static_cast<int>(i) != cur && same(c.lines[i])) elsewhere = true;
      }
      if (elsewhere) {
        lib::PressSpaceMessage("Applied.", 24, 0);
        ShowLine(c, cur, row);
        continue;
      }
      // The item comes with all its fields, the discount taken (its discount available) too.
      line = chosen;
      // The sign of a credit's balance is turned before the new balance is copied from it, so both
      // show positive.
      if (chosen.IsCredit()) line = AsLine(chosen);
      line.SetCashApplied(0);
      line.SetCreditApplied(0);
      line.SetNewBalance(line.OpenBalance());
      fresh[static_cast<size_t>(cur)] = true;
    }
    ShowLine(c, cur, row);

    // Fields 6, 8 and 9, then the computed new balance. A field whose check fails stays open:
    // the loop comes back to the same field, never to the cash of a discount or credit refused.
    bool restart = false;
    int field = 6;
    for (;;) {
      const Totals t = ComputeTotals(c);
      const double open = line.OpenBalance();
      const bool is_fresh = fresh[static_cast<size_t>(cur)];
      // Field 6: cash.
      const bool cash_asked = !line.IsCredit() || (reversal && IsDepositOrOverpayment(line));
      if (field == 6 && cash_asked) {
        double def = line.CashApplied();
        if (is_fresh && line.IsCredit()) {
          def = std::min(t.remaining_cash, open);
        } else if (is_fresh) {
          // The proposal is the balance less discount and less credit still unused, capped by the
          // cash at hand. For 100.00 open, 2.00 discount and 30.00 credit it is 68.00; with just
          // 50.00 received it is 50.00.
          def = R2(open - line.DiscountAvailable());
          if (t.remaining_credit > 0) def = std::max(0.0, R2(def - t.remaining_credit));
          if (manual || c.amount_typed) def = std::min(def, R2(t.remaining_cash + previous_cash));
          def = std::max(0.0, def);
        }
        const FieldAnswer cash = AskField(row, 41, 9, false, true, lib::DoubleToText(def, 12));
        const double v = R2(lib::ReadNumber(cash.value));
        // The limits hold for debit items on receipts. A reversal raises the balance, so what is
        // open now is no limit to it.
        if (!line.IsCredit() && s == 1) {
          if (v != 0 && v > open) {
            lib::PressSpaceMessage("Exceed balance.", 24, 0);
            continue;
          }
          // The cash limit is enforced here only for manual application of a typed amount; in
          // other cases too much cash shows up as a negative payment on leaving.
          if (manual && v != 0 && v > R2(t.remaining_cash + previous_cash) && c.amount_typed) {
            lib::PressSpaceMessage("Not enough cash.", 24, 0);
            continue;
          }
        }
        line.SetCashApplied(v);
      }
      if (field == 6) field = 8;
      // Field 8: discount.
      if (field == 8) {
        // Cash that covers the whole balance leaves no room for a discount, so the field is
        // skipped and the discount set to zero.
        if (!line.IsCredit() && R2(line.CashApplied()) != R2(open)) {
          double def = line.DiscountTaken();
          // Cash of exactly the balance less the available discount suggests that the discount was
          // taken: 98.00 on 100.00 with 2.00 available proposes 2.00.
          if (R2(line.CashApplied()) == R2(open - line.DiscountAvailable())) {
            def = line.DiscountAvailable();
          }
          const FieldAnswer d = AskField(row, 51, 8, false, true, lib::DoubleToText(def, 12));
          const double v = R2(lib::ReadNumber(d.value));
          // On a reversal the open balance may already be down to nothing, so the item's first
          // amount is the limit.
          const double limit = reversal ? line.FirstAmount() : open;
          if (v != 0 && R2(v + line.CashApplied()) > limit) {
            lib::PressSpaceMessage("Exceed balance.", 24, 0);
            continue;
          }
          line.SetDiscountTaken(v);
        } else if (!line.IsCredit()) {
          line.SetDiscountTaken(0);
        }
        field = 9;
      }
      // Field 9: credit.
      const Totals t2 = ComputeTotals(c);
      field = 9;
      // Credit is asked for while the line is not yet settled by cash and discount; a debit item
      // also needs some credit to be left, counting what it holds itself.
      const bool credit_asked =
          !reversal && R2(open) != R2(line.CashApplied() + line.DiscountTaken()) &&
          (line.IsCredit() || R2(t2.remaining_credit + line.CreditApplied()) > 0);
      if (credit_asked) {
        double def = line.CreditApplied();
        if (is_fresh && !line.IsCredit()) {
          def = std::max(0.0, std::min(R2(t2.remaining_credit + line.CreditApplied()),
                                       R2(open - line.CashApplied() - line.DiscountTaken())));
        } else if (is_fresh) {
          def = open;
        }
        const FieldAnswer cr = AskField(row, 60, 9, false, true, lib::DoubleToText(def, 12));
        const double v = R2(lib::ReadNumber(cr.value));
        // An invoice cannot use more credit than is left plus what it held before this edit. A
        // credit line must therefore be entered before the invoice that uses it.
        if (!line.IsCredit() && v > R2(t2.remaining_credit + previous_credit)) {
          lib::PressSpaceMessage("Not enough credit.", 24, 0);
          continue;
        }
        if (line.IsCredit() && v != 0 && v > open) {
          lib::PressSpaceMessage("Exceed original.", 24, 0);
          continue;
        }
        line.SetCreditApplied(v);
      }
      // Field 10.
      double nb;
      if (!line.IsCredit()) {
        // On a receipt, 100.00 open with 68.00 cash, 2.00 discount and 30.00 credit leaves 0.00.
        // On a reversal, 40.00 open with 60.00 cash gives 100.00.
        nb =
            R2(open - s * line.CashApplied() - s * line.DiscountTaken() - s * line.CreditApplied());
      } else if (reversal) {
        nb = R2(open + s * line.CashApplied());
      } else {
        nb = R2(open - line.CreditApplied());
      }
      // A negative balance sends the user back to the item field of the same line. The amounts
      // typed stay on the line, and as fresh is cleared below, they come up again as the
      // proposals.
      if (nb < 0) {
        platform::TheConsole().Bell();
        restart = true;
        break;
      }
      line.SetNewBalance(nb);
      break;
    }
    fresh[static_cast<size_t>(cur)] = false;
    previous_cash_of.resize(c.lines.size());
    previous_credit_of.resize(c.lines.size());
    ShowLine(c, cur, row);
    // Done before the restart test, since the line's amounts have changed in either case.
    recompute();
    if (restart) continue;
    ++cur;
    // Index 6 after page 1 opens page 2 and lands on its second row, below the repeated line.
    if (cur >= FirstOfPage(page) + kGridRows) {
      ++page;
      ShowPage(c, page);
    }
    const int lines_allowed = std::max(kMaxApplyLines, static_cast<int>(c.lines.size()));
    if (cur >= lines_allowed) cur = lines_allowed - 1;
  }
}

}  // namespace crcp
