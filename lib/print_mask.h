// The print masks through which numbers and texts go on screens and in reports, the way PRINT
// USING laid them out. A mask is literal text with fields in it:
//
//   #        a digit position; leading positions without a digit print as blanks
//   .        the decimal point; the number is rounded to the "#" after it, halves away from zero
//   ,        between digit positions: thousands separators (a "," counts as a position)
//   $$       one "$" directly before the first digit; the pair counts as two positions
//   \  \     a text field as wide as the run from one backslash to the next
//   &        a text, whole
//
// Every other character prints as itself ("%", "-", "+", a single "$", "!"). A number wider than
// its field prints in full with "%" in front. A negative number's "-" takes a position before the
// first digit (before the "$"), so "##.##" holds -9.99 but not -10. One digit position before the
// point shows "0" for values below 1 (" 0.50"), unless that position is needed for the sign
// ("-.50" in "#.##"). A value that rounds to zero prints without a sign.
//
// A mask with several fields takes the values in order; more values than fields start the mask
// again, and when the values run out the literal text up to the next field is still printed.
// A text given to a number field is read with ReadNumber, a number given to a text field prints
// as its number text; PRINT USING stopped with a type mismatch there, the port prints instead.
#pragma once

#include <concepts>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "lib/basic_number.h"

namespace lib {

// One value for a mask: a number (digits taken at its own type's precision, so a single prints
// as the single it is) or a text. A number keeps its value; its digits and its number text are
// worked out only by the field that prints it.
class MaskValue {
 public:
  // Implicit, so that values can be listed as they are.
  MaskValue(double value) : kind_(Kind::kDouble), double_(value) {}  // NOLINT
  MaskValue(float value) : kind_(Kind::kSingle), single_(value) {}   // NOLINT
  template <std::integral T>
  MaskValue(T value) : kind_(Kind::kInteger), integer_(static_cast<long long>(value)) {}  // NOLINT
  MaskValue(std::string_view text) : kind_(Kind::kText), text_(text) {}                   // NOLINT
  MaskValue(const std::string& text) : MaskValue(std::string_view(text)) {}               // NOLINT
  MaskValue(const char* text) : MaskValue(std::string_view(text)) {}                      // NOLINT

  bool IsText() const { return kind_ == Kind::kText; }
  // The text, or the number's text (DoubleToText, SingleToText, the integer's digits).
  std::string Text() const;

 private:
  enum class Kind : unsigned char { kDouble, kSingle, kInteger, kText };
  friend struct MaskValueAccess;

  Kind kind_;
  double double_ = 0;
  float single_ = 0;
  long long integer_ = 0;
  std::string text_;
};

std::string FormatMask(std::string_view mask, std::span<const MaskValue> values);
std::string FormatMask(std::string_view mask, std::initializer_list<MaskValue> values);
std::string FormatMask(std::string_view mask, const MaskValue& value);

}  // namespace lib
