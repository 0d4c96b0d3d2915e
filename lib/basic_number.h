// Numbers to and from text the way the programs' BASIC did it: reading a typed or stored number
// out of a text (`ReadNumber`, BASIC's VAL) and the decimal digits of a double or a single at its
// own precision, which the number texts of sphelp and the print masks lay out.
#pragma once

#include <string>
#include <string_view>

namespace lib {

// Reads the number at the start of text, as VAL did: leading blanks (and tabs) are skipped, then
// an optional "+" or "-", digits with at most one ".", and an optional exponent ("E" or "D", either
// case, an optional sign and digits). Reading stops at the first character that does not fit, so
// "12.5kg" reads 12.5, "1,234" reads 1 and "1.2.3" reads 1.2. Text that does not start with a
// number ("", "abc", ".", "-", "- 5") reads as 0. Unlike VAL, blanks inside the number end it
// ("1 2" reads 1). A number too large for a double reads as 0 rather than as an infinity that would
// spread through every total it touches.
double ReadNumber(std::string_view text);

// A value as decimal digits: value = 0.Digits x 10^PointPosition, i.e. the decimal point stands
// after the first PointPosition digits (negative or beyond the digits: implied zeros). Digits has
// no leading or trailing zeros; it is empty for zero.
struct DecimalDigits {
  bool Negative = false;
  std::string Digits;
  int PointPosition = 0;

  bool IsZero() const { return Digits.empty(); }
};

// The shortest digits that give the value back at its type's precision, cut (rounded to nearest)
// to at most max_digits significant digits: 16 for a double and 7 for a single are the precisions
// the programs print. Non-finite values give zero digits.
DecimalDigits ShortestDigits(double value, int max_digits = 16);
DecimalDigits ShortestDigits(float value, int max_digits = 7);

// Rounds the digits to `places` decimals, halves away from zero (the digits are already the
// shortest decimal of the value, so 2.675 counts as the half it was typed as). A result of zero
// loses its sign.
DecimalDigits RoundDigits(DecimalDigits value, int places);

// The digits before the point ("" when there are none) and exactly `places` digits after it.
std::string IntegerDigits(const DecimalDigits& value);
std::string FractionDigits(const DecimalDigits& value, int places);

}  // namespace lib
