// The open items of the bill-to: gathered from its ledger chain into CRCPIV, and listed.
#include <optional>

#include "lib/common.h"
#include "lib/print_mask.h"
#include "lib/sphelp.h"
#include "platform/console.h"
#include "posting/crcp/crcp.h"
#include "posting/crcp/spcrcp01.h"
#include "posting/ledger_file.h"

namespace crcp {
namespace {

using posting::LedgerRecord;
using posting::OpenItemLine;

// Gathers a customer's open items by walking the ledger chain, folding each invoice or credit and
// the records behind it into one line, and shows the balance with a page of those lines.
// LoadOpenItems fills the shared Crcp state and the work file, and ShowOpenItems reads the lines
// back, so a gathering load has to come first. The receipt's date and type must stand in the
// common block before gathering: they decide which items are left out, which get a discount and
// whether settled ones are dropped.
std::string TermsTextOf(const Crcp& c, int terms_number) {
  // Terms are numbered from 1; a number outside the table gives blanks of the same width, so the
  // line keeps its columns.
  if (terms_number < 1 || terms_number > c.terms_count) return std::string(12, ' ');
  return lib::PadRight(
      lib::Common().Receipt.TermsTable[static_cast<size_t>(terms_number)].substr(0, 12), 12);
}

// Opens a line with the first record's amount as both open and new balance; LoadOpenItems then
// adds the records that follow it.
OpenItemLine NewItem(const Crcp& c, const LedgerRecord& r) {
  const lib::CommonBlock& b = lib::Common();
  OpenItemLine item;
  const bool credit = r.InvoiceNumberView() == posting::kCreditInvoice;
  item.SetInvoiceNumber(r.InvoiceNumber());
  item.SetItemDate(lib::DottedDate(r.Date()));
  if (credit) {
    const int16_t t = r.TransactionType();
    const std::string kind = t == posting::kOverpayment ? "OP #"
                             : t == posting::kDeposit   ? "DP #"
                                                        : "CN #";
    item.SetTermsText(kind + r.Reference() + "  ");
  } else {
    item.SetTermsText(TermsTextOf(c, r.TermsNumber()));
  }
  item.SetFirstAmount(r.Amount());
  item.SetOpenBalance(r.Amount());
  double discount = 0;
  // Discounts are worked out for payments on invoices alone; in all other cases the available and
  // the taken discount are both 0.
  if (b.Receipt.TransactionType == "P" && !credit) {
    int16_t extra = kExtraDiscountDays;
    int16_t terms = r.TermsNumber();
    double amount = r.OriginalAmount();
    DiscountAvailable(extra, b.Receipt.Date, b.Receipt.TermsTable, terms, r.Date(),
                      r.InvoiceNumber(), amount, discount);
  }
  item.SetDiscountAvailable(discount);
  item.SetDiscountTaken(discount);
  item.SetNewBalance(r.Amount());
  item.BlankNewItemType();
  return item;
}

}  // namespace

// With gather false just the balance is recomputed: item_count ends at 0 and CRCPIV is not
// rewritten. A cash customer has no chain to walk, so its balance is 0 and a gathering load writes
// an empty list.
void LoadOpenItems(Crcp& c, bool gather) {
  lib::CommonBlock& b = lib::Common();
  c.item_count = 0;
  c.balance = 0;
  c.ledger_damaged = false;
  c.open_invoice_count = 0;
  std::vector<OpenItemLine> items;
  if (!c.cash_customer) {
    const int record = b.Receipt.CustomerRecord;
    const customers::CustomerRecord head(c.customers.Read(record));
    std::optional<OpenItemLine> current;
    std::string current_invoice, current_reference;
    const auto walked =
        posting::WalkLedgerChain(c.ledger, head.LedgerHead(), [&](int, const LedgerRecord& r) {
          if (r.IsRetired()) return true;
          // Summed before the date test below, so the balance also holds records dated after the
          // receipt, which the list leaves out.
          c.balance = lib::RoundToPlaces(c.balance + r.Amount(), 2);
          if (!gather) return true;
          const std::string number = r.InvoiceNumber();
          const bool credit = number == posting::kCreditInvoice;
          // The chain keeps the records of one item together. An invoice, a credit with a new
          // reference or an NSF cheque with a new number starts a line; what follows is added to
          // it. An invoice of 100 followed by a payment stored as -40 gives one line with 60 open.
          const bool starts =
              r.TransactionType() == posting::kInvoice ||
              (credit && r.Reference() != current_reference) ||
              (r.TransactionType() == posting::kNsfCheque && number != current_invoice);
          // An item dated after the receipt is not listed. With current empty, the records behind
          // it are passed over too, until another item starts.
          if (starts && r.Date() > b.Receipt.Date) {
            if (current) items.push_back(*current);
            current.reset();
            current_invoice.clear();
            current_reference.clear();
            return true;
          }
          if (starts) {
            if (current) items.push_back(*current);
            current = NewItem(c, r);
            if (credit) {
              current_reference = r.Reference();
              current_invoice.clear();
            } else {
              current_invoice = number;
              current_reference.clear();
            }
            return true;
          }
          if (current) {
            current->SetOpenBalance(current->OpenBalance() + r.Amount());
            current->SetNewBalance(current->NewBalance() + r.Amount());
          }
          return true;
        });
    if (!walked.ok()) {
      // A damaged chain offers nothing to apply; the caller reports it and posts nothing.
      c.ledger_damaged = true;
      items.clear();
      current.reset();
    }
    if (current) items.push_back(*current);
  }
  if (!gather) return;
  const std::string& type = b.Receipt.TransactionType;
  if (type == "P" || type == "D") {
    // Rounding first keeps a tiny binary remainder from holding a settled item in the list.
    // Reversals keep their settled items.
    std::erase_if(
        items, [](const OpenItemLine& i) { return lib::RoundToPlaces(i.OpenBalance(), 2) == 0; });
  }
  // item_count must match what was just written, because readers take that many lines from the
  // file.
  posting::WriteOpenItemLines(c.open_items, items);
  c.item_count = static_cast<int>(items.size());
  for (const OpenItemLine& i : items) {
    // ChooseApplyMethod uses this count to propose a method.
    if (!i.IsCredit() && i.NewBalance() != 0) ++c.open_invoice_count;
  }
}

void ShowBalance(const Crcp& c) {
  const lib::CommonBlock& b = lib::Common();
  auto& console = platform::TheConsole();
  console.Colour(15, b.ColourBackground);
  console.Locate(6, 10);
  // The mask gets the absolute value and the sign becomes a suffix: -125.50 shows as 125.50 cr.
  // Zero prints three blanks, which overwrite an earlier suffix.
  std::string shown = lib::FormatMask("########.##", std::abs(c.balance));
  shown += c.balance > 0 ? " dr" : c.balance < 0 ? " cr" : "   ";
  console.Print(shown);
  console.Colour(b.ColourText, b.ColourBackground);
}

void ShowOpenItems(Crcp& c, bool gather) {
  const lib::CommonBlock& b = lib::Common();
  auto& console = platform::TheConsole();
  ShowBalance(c);
  console.Colour(b.ColourFrame, b.ColourBackground);
  for (int row = 19; row <= 22; ++row) {
    console.Locate(row, 1);
    console.Print(c.list_row);
  }
  if (c.cash_customer || !gather) {
    console.Colour(b.ColourText, b.ColourBackground);
    return;
  }
  const std::vector<posting::OpenItemLine> items =
      posting::ReadOpenItemLines(c.open_items, c.item_count);
  const int first = (c.list_page - 1) * kItemsPerListPage;
  for (int k = 0; k < kItemsPerListPage; ++k) {
    const int i = first + k;
    if (i >= c.item_count) break;
    const posting::OpenItemLine& item = items[static_cast<size_t>(i)];
    // Items fill four rows before moving right: k = 5 lands on row 20, column 28.
    const int row = 19 + k % 4;
    const int column = 2 + 26 * (k / 4);
    console.Locate(row, column);
    if (item.IsCredit()) {
      console.Colour(15, b.ColourBackground);
      console.Print(item.CreditReference());
    } else {
      console.Colour(b.ColourText, b.ColourBackground);
      console.Print(item.InvoiceNumber());
    }
    console.Colour(b.ColourText, b.ColourBackground);
    console.Locate(row, column + 7);
    console.Print(item.ItemDate());
    console.Locate(row, column + 16);
    console.Print(lib::FormatMask("######.##", item.OpenBalance()));
  }
  console.Colour(b.ColourText, b.ColourBackground);
}

}  // namespace crcp
