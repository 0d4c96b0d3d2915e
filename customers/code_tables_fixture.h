// Test fixture: ARTERM, ARTYPE, ARSALREP and IVSPCUST built in code, byte-exact.
//
//   dir.Write("ARTERM.RND", fixtures::TableBuilder(kTermsRecordLength)
//                               .Record(fixtures::Terms("Net 30 Days", 0, 0, 30, 0).Record())
//                               .Bytes());
#pragma once

#include <cstdint>
#include <string_view>

#include "customers/code_tables.h"
#include "customers/counted_fixture.h"

namespace customers::fixtures {

// A code table: blanks after the count in the header, as the set-up writes it.
using TableBuilder = CountedFileBuilder;

inline TermsRecord Terms(std::string_view description, float discount_percent,
                         int16_t discount_days, int16_t net_days, int16_t due_day) {
  TermsRecord t;
  t.SetDescription(description);
  t.SetDiscountPercent(discount_percent);
  t.SetDiscountDays(discount_days);
  t.SetNetDays(net_days);
  t.SetDueDay(due_day);
  return t;
}

inline CustomerTypeRecord Type(std::string_view description, std::string_view base,
                               float discount1 = 0, double sales_over1 = 0, float discount2 = 0,
                               double sales_over2 = 0, float discount3 = 0,
                               std::string_view price_level = "0") {
  CustomerTypeRecord t;
  t.SetDescription(description);
  t.SetPricingBase(base);
  t.SetDiscount1(discount1);
  t.SetSalesOver1(sales_over1);
  t.SetDiscount2(discount2);
  t.SetSalesOver2(sales_over2);
  t.SetDiscount3(discount3);
  t.SetPriceLevel(price_level);
  return t;
}
// A base "7" type with the pricing program's integer in bytes 14-15.
inline CustomerTypeRecord SpecialPriceType(std::string_view description, int16_t tag) {
  CustomerTypeRecord t = Type(description, "7");
  t.SetPricingTag(tag);
  return t;
}

inline SalesrepRecord Salesrep(std::string_view code, std::string_view name,
                               std::string_view structure, std::string_view product_line,
                               float base_commission = 0) {
  SalesrepRecord s;
  s.SetSalesrepCode(code);
  s.SetName(name);
  s.SetCommissionStructure(structure);
  s.SetProductLine(product_line);
  s.SetFigure(1, base_commission);
  return s;
}

// A special price: the keys and the pricing program's bytes 13-70 (zero-padded).
inline SpecialPriceRecord SpecialPrice(std::string_view key1, std::string_view key2,
                                       std::string_view price_bytes = "") {
  SpecialPriceRecord p;
  p.SetKey1(key1);
  p.SetKey2(key2);
  p.Record().SetBytes(SpecialPriceRecord::kPricePos, price_bytes.substr(0, 58));
  return p;
}

}  // namespace customers::fixtures
