// CINQ's customer screen: the labels in the country's wording, and one customer's values with
// its sales of the month and the year from the current year's sales history and its balance up
// to the end of the display range from the ledger chain. Every value is written at its full
// width, so that nothing of the customer shown before stays on the screen.
#include <string>

#include "customers/cinq/cinq_state.h"
#include "lib/common.h"
#include "lib/counted_file.h"
#include "lib/file_damage.h"
#include "lib/money_damage.h"
#include "lib/print_mask.h"
#include "lib/spdate.h"
#include "lib/sphelp.h"
#include "lib/spmessage.h"
#include "lib/spwindow.h"
#include "platform/console.h"
#include "posting/sales_history.h"

namespace cinq {
namespace {

constexpr std::string_view kAmountMask = "$$,###,###.##";
constexpr int kAmountColumn = 65;

struct SalesFigures {
  bool file_empty = true;
  double mtd_sales = 0, mtd_cost = 0, ytd_sales = 0, ytd_cost = 0;
};

int SalesRecordOf(const customers::CustomerRecord& c, int y) {
  switch (y) {
    case 1:
      return c.SalesRecordLastYear();
    case 2:
      return c.SalesRecordCurrentYear();
    default:
      return c.SalesRecordNextYear();
  }
}

// The month and year to date of the current period from ARSALE + the current year's code. The
// file is only read: a missing one is not created.
SalesFigures ReadSalesFigures(const Inquiry& q, const customers::CustomerRecord& c) {
  SalesFigures f;
  const auto name = posting::SalesHistoryFileName(q.params.years, q.sales_year);
  if (!name) return f;
  lib::DataFile file;
  file.Open(*name, posting::kSalesHistoryRecordLength, platform::OpenMode::kMustExist);
  f.file_empty = file.RecordCount() == 0;
  const int p = lib::PeriodInYear(lib::Common().CurrentPeriod);
  const int record = SalesRecordOf(c, q.sales_year);
  // A record number beyond the file (or a period outside the calendar) shows no sales.
  if (f.file_empty || p < 1 || record < 2 || record > lib::CountedRecords(file) + 1) return f;
  const posting::SalesHistoryRecord history(file.Read(record));
  f.mtd_sales = history.Sales(p + 1);
  f.mtd_cost = history.Cost(p + 1);
  for (int i = 2; i <= p + 1; ++i) {
    f.ytd_sales = lib::RoundToPlaces(f.ytd_sales + history.Sales(i), 2);
    f.ytd_cost = lib::RoundToPlaces(f.ytd_cost + history.Cost(i), 2);
  }
  return f;
}

std::string Amount(double value) { return lib::FormatMask(kAmountMask, value); }
std::string Blanks(std::string_view mask) { return std::string(mask.size(), ' '); }

std::string EndingText(const std::string& end) {
  if (end.size() != 6) return "";
  const int16_t yy = lib::DateField(end, 1);
  const std::string month = MonthName(lib::DateField(end, 3));
  if (month.empty()) return "";
  // The century from the one rule of the system, so that present-day dates read right.
  return "Ending " + month + " " + end.substr(4, 2) + ", " + std::to_string(lib::FullYear(yy));
}

}  // namespace

void ShowCustomerScreen(Inquiry& q) {
  const lib::CommonBlock& b = lib::Common();
  auto& console = platform::TheConsole();
  const std::string& country = b.CountryCode;
  NormalColours();
  console.Cls();
  HighlightColours();
  PutAt(1, 2, " Ship to        ");
  NormalColours();
  PutAt(1, 26, " Bill to        ");
  HighlightColours();
  PutAt(1, 57, lib::FormatMask(" No of Customer ##### ", q.customer_count));
  lib::DrawBorder(2, 19);
  NormalColours();
  PutAt(3, 3, "Name     :");
  PutAt(4, 3, "Address  :");
  PutAt(5, 3, "         :");
  PutAt(6, 3, "         :");
  PutAt(7, 3, country == "B" || country == "C" ? "Postal   :" : "Zip Code :");
  PutAt(8, 3, "Phone    :");
  PutAt(9, 3, "Fax      :");
  console.Colour(15, b.ColourBackground);
  PutAt(3, 53, EndingText(q.end_date));
  const char line = b.Frame2Horizontal.empty() ? '-' : b.Frame2Horizontal[0];
  PutAt(4, 53, std::string(25, line));
  NormalColours();
  if (q.cost_display) {
    PutAt(5, 53, "MTD Sales :");
    PutAt(6, 53, "    Cost  :");
    PutAt(7, 53, "YTD Sales :");
    PutAt(8, 53, "    Cost  :");
    PutAt(10, 53, "Balance   :");
  } else {
    PutAt(5, 53, "MTD Sales :");
    PutAt(6, 53, "YTD Sales :");
    PutAt(8, 53, "Balance   :");
  }
  PutAt(10, 3, "Territory            :");
  PutAt(11, 3, "Person to Contact    :");
  PutAt(12, 3, "Sales Representative :");
  PutAt(13, 3, "Type                 :");
  PutAt(14, 3, "Term                 :");
  PutAt(15, 3, "Credit Limit         :");
  PutAt(16, 3,
        country == "B"   ? "City Tax Status      :"
        : country == "C" ? "PST Status           :"
                         : "State Tax Status     :");
  PutAt(17, 3,
        country == "B"   ? "VAT Status           :"
        : country == "C" ? "GST Status           :"
                         : "City Tax Status      :");
  PutAt(18, 3, "Statement Option     :");
  PutAt(19, 3, "Delivery             :");
  PutAt(20, 3, "Ship Via             :");
  PutAt(21, 3, "Comment              :");
  PutAt(23, 10, "Enter customer code: " + q.last_code + " - " + q.last_name);
}

void ShowCustomerValues(Inquiry& q, const customers::CustomerRecord& c) {
  ShownCustomer& s = q.shown;
  const SalesFigures sales = ReadSalesFigures(q, c);

  double balance = 0;
  if (s.ledger_head > 0) {
    auto chain = posting::ReadLedgerChain(q.ledger, s.ledger_head, true);
    if (chain.ok()) {
      const std::optional<std::string> own =
          s.is_bill_to ? std::nullopt : std::optional<std::string>(s.code);
      balance = BalanceToEndDate(*chain, own, q.end_date);
    } else {
      s.ledger_ok = false;
      Refuse(lib::NoticeWithDetail("The ledger chain is damaged", chain.error().detail));
    }
  }

  HighlightColours();
  PutAt(1, 11, c.CustomerCode());
  NormalColours();
  PutAt(1, 35, c.BillToCode());
  PutAt(3, 14, c.Name());
  PutAt(4, 14, c.Address1());
  PutAt(5, 14, c.Address2());
  PutAt(6, 14, c.Address3());
  PutAt(7, 14, c.PostalCode());
  PutAt(8, 14, lib::PadRight(c.Telephone(), customers::CustomerRecord::kTelephoneWidth));
  PutAt(9, 14, lib::PadRight(c.Fax(), customers::CustomerRecord::kTelephoneWidth));
  PutAt(10, 26, c.Territory());
  PutAt(11, 26, c.Contact());

  // A damaged chain gives no balance: the marker, not blanks or 0 (the message said why).
  const std::string balance_text =
      s.ledger_ok ? Amount(balance) : lib::MoneyDamageMarker(static_cast<int>(kAmountMask.size()));
  auto mtd = [&](double v) { return sales.file_empty ? Blanks(kAmountMask) : Amount(v); };
  if (q.cost_display) {
    PutAt(5, kAmountColumn, mtd(sales.mtd_sales));
    PutAt(6, kAmountColumn, mtd(sales.mtd_cost));
    PutAt(7, kAmountColumn, Amount(sales.ytd_sales));
    PutAt(8, kAmountColumn, Amount(sales.ytd_cost));
    PutAt(10, kAmountColumn, balance_text);
  } else {
    PutAt(5, kAmountColumn, mtd(sales.mtd_sales));
    PutAt(6, kAmountColumn, Amount(sales.ytd_sales));
    PutAt(8, kAmountColumn, balance_text);
  }

  PutAt(12, 26, std::string(30, ' '));
  const customers::SalesrepRecord* rep = q.salesreps.Find(c.SalesrepCode());
  PutAt(12, 26, rep != nullptr ? rep->Name() : std::string(25, ' '));
  // A row number that names no row of the table shows blank.
  PutAt(13, 26, q.types.Description(c.TypeNumber()).value_or(std::string(12, ' ')));
  PutAt(14, 26, q.terms.Description(c.TermsNumber()).value_or(std::string(12, ' ')));
  const double limit = c.CreditLimit();
  if (!lib::IsFiniteField(c.Record().Bytes(customers::CustomerRecord::kCreditLimitPos, 8))) {
    PutAt(15, 26, lib::MoneyDamageMarker(10));
    Refuse("The credit limit of " + lib::QuotedCode(c.CustomerCode()) + " is damaged.");
  } else {
    PutAt(15, 26, limit == 0 ? std::string("No Limit  ") : lib::FormatMask("$$,###,###", limit));
  }
  const std::string currency = c.Currency();
  // Every currency but Canadian and sterling funds, a blank one included, is U.S. funds.
  PutAt(15, 37,
        currency == "C"   ? std::string("(Cdn $) ")
        : currency == "B" ? std::string("(Stg. ") + '\x9c' + ")"
                          : std::string("(U.S. $)"));

  const std::string tax1 = c.TaxStatus1(), tax2 = c.TaxStatus2();
  PutAt(16, 26, lib::TrimRight(tax1) == "E" ? std::string("Extra   ") : tax1);
  PutAt(17, 26,
        lib::TrimRight(tax2) == "E"   ? std::string("Extra   ")
        : lib::TrimRight(tax2) == "I" ? std::string("Included")
                                      : tax2);
  const float rate = c.TaxRate2();
  PutAt(17, 40, rate == 0 ? std::string(7, ' ') : lib::FormatMask("##.## %", rate));
  const std::string option = c.StatementOption();
  PutAt(18, 26,
        option == "1"   ? "No Statement           "
        : option == "2" ? "With finance charges   "
                        : "With no finance charges");
  PutAt(19, 26, c.Delivery());
  PutAt(20, 26, c.ShipVia());
  PutAt(21, 26, c.Comment());
}

}  // namespace cinq
