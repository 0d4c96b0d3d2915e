// CINQ's order and sales-history displays: the customer's outstanding orders due for shipment in
// a date range, line by line, or its sales history entries of the range, from the order-entry
// module's files. Both displays start from the fiscal period of the accounting date.
#include <cmath>
#include <string>
#include <vector>

#include "customers/cinq/cinq_state.h"
#include "customers/order_files.h"
#include "lib/common.h"
#include "lib/print_mask.h"
#include "lib/spdate.h"
#include "lib/sphelp.h"
#include "lib/spmessage.h"
#include "lib/spwindow.h"
#include "platform/console.h"

namespace cinq {
namespace {

// Thirteen characters, the width of the last grid column in ShowOrdersAndHistory.
constexpr std::string_view kAmountMask = "##########.##";

bool NextDisplayRow(PagedGrid& d) { return NextGridRow(d, 0, 76); }

// The columns follow from the grid widths 8, 6, 35, 11 and 13 with one separator after each: 2,
// 2+9=11, 11+7=18, 18+36=54, 54+12=66. A changed width has to be carried through here as well.
void ShowRow(PagedGrid& d, const std::string& date, const std::string& number,
             const std::string& description, double quantity, double amount) {
  // The row is advanced before anything is written; once the user has left at the page prompt
  // nothing is drawn, and the callers learn of it from d.left.
  if (!NextDisplayRow(d)) return;
  NormalColours();
  PutAt(d.row, 2, lib::DottedDate(date));
  PutAt(d.row, 11, number);
  PutAt(d.row, 18, description);
  PutAt(d.row, 54, QuantityText(quantity));
  PutAt(d.row, 66, lib::FormatMask(kAmountMask, amount));
}

// Quantity and amount are shown without their sign, so a line of -5 appears as 5.
void ShowOrderLine(PagedGrid& d, const customers::OrderHeaderRecord& order,
                   const customers::OrderLineRecord& line) {
  ShowRow(d, order.ShipDate(), order.OrderNumber(), line.Description(),
          std::fabs(static_cast<double>(line.Quantity())),
          lib::RoundToPlaces(std::fabs(line.Amount()), 2));
}

void ShowHistoryLine(PagedGrid& d, const customers::InvoiceHistoryRecord& h) {
  // A sale is a negative stock movement: shown positive, a return negative.
  const double quantity = -static_cast<double>(h.Quantity());
  // The price is rounded to four decimals before the discount and the net to two after it:
  // 12.34567 less 10% becomes 12.3457, then 11.11113, shown as 11.11. It is not multiplied by the
  // quantity.
  const double price = lib::RoundToPlaces(h.Price(), 4);
  const double shown =
      lib::RoundToPlaces((100.0 - static_cast<double>(h.DiscountPercent())) * price / 100.0, 2);
  ShowRow(d, h.Date(), h.InvoiceNumber(), h.Description(), quantity, shown);
}

// A date question at row 23; false when it was left.
bool AskDate(int16_t column, std::string& date) {
  if (!AskRangeDate(column, date)) return false;
  NormalColours();
  PutAt(lib::kConfirmLine, column, lib::DottedDate(date));
  return true;
}

bool AskDisplayStartDate(Inquiry& q, int16_t column) { return AskDate(column, q.start_date); }

bool AskDisplayEndDate(Inquiry& q, int16_t column) {
  for (;;) {
    // The question works on a copy, so a refused date never reaches q.end_date and each new
    // attempt starts from the stored one.
    std::string date = q.end_date;
    if (!AskDate(column, date)) return false;
    if (date < q.start_date) {
      Refuse("Must be earlier or same as starting date.");
      continue;
    }
    q.end_date = date;
    return true;
  }
}

// Both ends belong to the range: with 240301 to 240331, an entry of 240331 is listed and one of
// 240401 is not. The dates are compared as yymmdd text.
bool InRange(const Inquiry& q, const std::string& date) {
  return date >= q.start_date && date <= q.end_date;
}

void ListOrders(Inquiry& q, PagedGrid& d) {
  lib::DataFile ivtop, ivbody;
  customers::OpenOrderFile(ivtop);
  customers::OpenOrderLineFile(ivbody);
  auto orders = customers::ReadCustomerOrders(ivtop, q.shown.order_head);
  if (!orders.ok()) {
    Refuse(lib::NoticeWithDetail("The order file is damaged", orders.error().detail));
    // A damaged file sets left as if the user had gone, which stops the listing and suppresses the
    // closing message.
    d.left = true;
    return;
  }
  for (const auto& order : *orders) {
    if (d.left) break;
    const customers::OrderHeaderRecord& o = order.record;
    // Orders are filtered before their lines are read, so damage in the lines of an order that is
    // not listed does not stop the display.
    if (!o.IsUnprocessed() || !InRange(q, o.ShipDate())) continue;
    auto lines = customers::ReadOrderLines(ivbody, o.FirstLine());
    if (!lines.ok()) {
      Refuse(lib::NoticeWithDetail("The order line file is damaged", lines.error().detail));
      d.left = true;
      return;
    }
    for (const auto& line : *lines) {
      ShowOrderLine(d, o, line.record);
      // This ends only the lines of the current order; the check at the top of the outer loop then
      // ends the listing.
      if (d.left) break;
    }
  }
}

void ListHistory(Inquiry& q, PagedGrid& d) {
  lib::DataFile inbket;
  customers::OpenInvoiceHistoryFile(inbket);
  auto history = customers::ReadCustomerHistory(inbket, q.shown.history_head);
  if (!history.ok()) {
    Refuse(lib::NoticeWithDetail("The sales history file is damaged", history.error().detail));
    d.left = true;
    return;
  }
  for (const auto& entry : *history) {
    if (d.left) break;
    const customers::InvoiceHistoryRecord& h = entry.record;
    // Entries of type 0 are passed over whatever their date.
    if (h.EntryType() == 0 || !InRange(q, h.Date())) continue;
    ShowHistoryLine(d, h);
  }
}

}  // namespace

std::string QuantityText(double quantity) {
  std::string text = lib::DoubleToText(lib::RoundToPlaces(quantity, 4), 40);
  // An empty conversion result is written as 0, so the column is never blank.
  if (text.empty()) text = "0";
  // Pads on the left only: 12.5 gets seven blanks, while a text longer than 11 characters is kept
  // whole and runs past its column.
  if (text.size() < 11) text.insert(0, 11 - text.size(), ' ');
  return text;
}

void ShowOrdersAndHistory(Inquiry& q, DisplayKind kind) {
  const lib::CommonBlock& b = lib::Common();
  auto& console = platform::TheConsole();
  const ShownCustomer& s = q.shown;
  const bool orders = kind == DisplayKind::kOrders;

  PagedGrid d;
  d.widths = {8, 6, 35, 11, 13};
  NormalColours();
  console.Cls();
  std::vector<std::string> heads = {"Ship to       ", "Bill to       ", "Page    "};
  std::vector<std::string> column_heads =
      orders ? std::vector<std::string>{"Date", "Order", "Description", "Quantity", "Amount"}
             : std::vector<std::string>{"Date", "Inv#", "Description", "Quantity", "Price"};
  console.Locate(1, 1);
  lib::DrawGridBody(2, 16, 3, heads, 5, column_heads, d.widths, d.head_columns);
  HighlightColours();
  PutAt(1, d.head_columns[0], s.code);
  PutAt(1, d.head_columns[1], s.bill_to_code);
  ShowPageNumber(d);

  // Whatever range was used before: the fiscal period of the accounting date.
  q.start_date = PeriodStartDate(q.params.years, b.AccountingDate);
  // The range is kept in the shared Inquiry and outlasts this display; ShowLedgerRange offers the
  // same fields as its defaults, and ShowCustomerValues takes its balance up to q.end_date.
  q.end_date = PeriodEndDate(q.params.years, b.AccountingDate);
  // With no fiscal year set up the range shrinks to the accounting date alone.
  if (q.end_date.empty()) q.start_date = q.end_date = b.AccountingDate;

  // The input fields lie exactly over the two dates in the sentence below. For orders the text
  // starts at 2 and has 47 + 9 characters before the first date, giving 58; eight for the date and
  // five for " and " give 71. For sales, 17 + 17 + 9 = 43, then 56.
  const int16_t start_column = orders ? 58 : 43;
  const int16_t end_column = orders ? 71 : 56;
  NormalColours();
  PutAt(lib::kConfirmLine, orders ? 2 : 17,
        std::string(orders ? "Display all outstanding orders due for shipment"
                           : "Display all sales") +
            " between " + lib::DottedDate(q.start_date) + " and " + lib::DottedDate(q.end_date) +
            ".");
  const bool start_taken = AskDisplayStartDate(q, start_column);
  const bool end_taken = AskDisplayEndDate(q, end_column);  // asked in every case

  if (start_taken && end_taken) {
    if (orders) {
      ListOrders(q, d);
    } else {
      ListHistory(q, d);
    }
  }
  // Leaving a date question does not set d.left, so this message then appears under an empty grid.
  if (!d.left) {
    lib::ClearLine(lib::kPromptLine);
    lib::PressSpaceMessage("End of transaction detail display.", lib::kPromptLine, 0);
  }
}

}  // namespace cinq
