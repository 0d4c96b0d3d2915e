// SPCRCP01: the early-payment discount a customer may take on an invoice on the receipt date.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace crcp {

// The grace beyond the terms' discount days that CRCP gives every customer.
inline constexpr int16_t kExtraDiscountDays = 15;

// The last date the discount may be taken: invoice date + days, the day carried over month ends
// (February by the stored leap rule, 1900 + yy), the year wrapping past 99 to 00. Days of 0 or
// below leave the date as it is.
std::string LastDiscountDate(std::string_view invoice_date, int days);

// terms_table[i] is terms row i (element 0 unused), each the raw 22-byte TermsRecord. A terms
// number that names no row, a "CREDIT" item and a receipt after the last discount date give 0;
// otherwise amount x percent / 100 rounded to two decimals.
void DiscountAvailable(int16_t& extra_days, const std::string& receipt_date,
                       std::span<const std::string> terms_table, int16_t& terms_number,
                       const std::string& invoice_date, const std::string& invoice_number,
                       double& amount, double& discount);

}  // namespace crcp
