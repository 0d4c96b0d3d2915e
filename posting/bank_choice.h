// The bank questions CRCP and MCSH ask alike before a receipt is posted: which of the receipt's
// banks takes the deposit, and whether a foreign-currency deposit is entered converted.
#pragma once

#include <string>

#include "lib/common_block.h"

namespace posting {

// The pick of the option window among BankList(1..count), asked until one is picked.
int PickBank(const lib::ReceiptHandOff& receipt, int count);

// The question on row 24 whether the bank is the other country's (US for a Canadian suite,
// Canadian otherwise); on "N" the row shows the prompt for the converted deposit amount and
// the answer is true.
bool AskConvertedDeposit(const std::string& bank_description, bool canadian);

}  // namespace posting
