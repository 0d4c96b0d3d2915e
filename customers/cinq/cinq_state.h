// The program state of CINQ that its modules share: the tables read at start, the open files,
// the display range and the customer on the screen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "customers/cinq/cinq.h"
#include "customers/code_tables.h"
#include "customers/customer_file.h"
#include "lib/data_file.h"
#include "lib/spindex.h"

namespace cinq {

// The customer on the screen.
struct ShownCustomer {
  std::string code;
  std::string bill_to_code;
  int record = 0;
  bool is_bill_to = false;
  int ledger_head = 0;    // of its bill-to; 0 when the bill-to is not found
  bool ledger_ok = true;  // false when the chain could not be walked (damaged)
  int order_head = 0;
  int32_t history_head = 0;
};

struct Inquiry {
  bool cost_display = false;
  lib::ParameterFile params;
  customers::TermsTable terms;
  customers::TypeTable types;
  customers::SalesrepTable salesreps;

  lib::DataFile index, overflow, customers, ledger;
  int index_count = 0;
  int overflow_count = 0;
  lib::OverflowList overflow_list;
  int customer_count = 0;

  std::string start_date, end_date;  // DisplayStartDate, DisplayEndDate
  int sales_year = 0;                // fiscal year whose ARSALE file holds the current sales
  std::string print_requested;       // PrintRequested: "Y" or ""

  ShownCustomer shown;
  std::string last_code = std::string(6, ' ');
  std::string last_name = std::string(30, ' ');
  int16_t last_choice = 0;
};

// "January" .. "December"; "" for another month.
std::string MonthName(int month);
// TransactionTypeNames(1..8), and the posting's names for the codes above (never out of range).
std::string TransactionTypeNameOf(int code);

// Customer screen (cinq_screen.cpp).
void ShowCustomerScreen(Inquiry& q);
void ShowCustomerValues(Inquiry& q, const customers::CustomerRecord& c);

// Ledger display (cinq_ledger.cpp): may change the dates; sets print_requested.
void ShowLedgerRange(Inquiry& q);

// Orders and sales history (cinq_orders.cpp).
enum class DisplayKind { kOrders, kHistory };
void ShowOrdersAndHistory(Inquiry& q, DisplayKind kind);

// Shared by the displays.
void HighlightColours();
void NormalColours();
void PutAt(int row, int column, std::string_view text);
// A refusal at a question: beep and the message on row 24 until the space bar.
void Refuse(const std::string& message);
// The page prompt of a display; true for the next page, false when the user left.
bool AskNextPage(const std::string& prompt, int prompt_column, int16_t field_column);
// Rows 5..20 blank between the separators of the grid of these widths (frame colour).
void ClearGridBody(const std::vector<int16_t>& widths);

// One paged display: rows 5..20 of a grid of these widths, the page number under the third head.
struct PagedGrid {
  std::vector<int16_t> widths;
  std::vector<int16_t> head_columns;
  int row = 4;
  int page = 1;
  bool left = false;
};
void ShowPageNumber(const PagedGrid& g);
// A date of a display's range asked at row 23, column; false when it was left (date unchanged).
bool AskRangeDate(int16_t column, std::string& date);
// Moves to the next row; past row 20 asks for the next page (AskNextPage's columns), then clears
// the grid and shows the new page number. False once the user left.
bool NextGridRow(PagedGrid& g, int prompt_column, int16_t field_column);

}  // namespace cinq
