// The check of a new customer code, shared by every program that adds or changes codes
// (customer maintenance, the housekeeping code change). Some six-character values are not codes
// but marks that the files of the system give a meaning of their own, and a customer holding one
// would be taken for that mark:
//   "*@*@*@"  a deleted customer (BillToCode) and a deleted overflow entry (the key); any code
//             opening with "*@" is refused, as every deleted mark of the files opens so
//   "><><><"  a type price of IVSPCUST (Key1); "><" marks "all" in the listings' selections
//   "SAME"    the customer itself in IVTOP and ARPROF
//   "END"     typed at a code prompt, it ends customer maintenance's loop
//   "?"       a wild card wherever codes are picked or selected
//   blank     no code
// and codes are upper case, printable and without leading blanks (as the look-up pads them).
#pragma once

#include <string>
#include <string_view>

namespace customers {

enum class CodeRefusal {
  kNone,
  kBlank,
  kLeadingBlank,
  kDeletedMark,
  kTypePriceMark,
  kSameMark,
  kEndWord,
  kWildCard,
  kLowerCase,
  kNotPrintable,
  kTooLong,
};

// Why code may not become a customer code, or kNone when it may. The code is taken as typed,
// trailing blanks allowed (it is blank-padded to 6 when it is stored).
CodeRefusal CheckNewCustomerCode(std::string_view code);

// The message a program shows for a refusal ("" for kNone).
std::string CodeRefusalText(CodeRefusal refusal);

}  // namespace customers
