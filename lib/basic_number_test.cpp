/*
 * Runs the number reader and the digit functions over tables of inputs and expected results. The
 * rounding test sends a value through ShortestDigits, RoundDigits and then the two layout
 * functions, the order in which their results feed each other. The table loops use EXPECT checks
 * that print the input, so one failing row neither hides the others nor leaves its own text in
 * doubt. Numbers are compared exactly, which holds because both sides are the double nearest to
 * the same decimal.
 */
#include "lib/basic_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace lib {
namespace {

TEST(ReadNumber, ReadsTheLeadingNumberLikeVal) {
  struct Case {
    const char* text;
    double expected;
  };
  const Case cases[] = {
      {"12", 12},
      {"  12.5", 12.5},
      {"\t7", 7},
      {"-3", -3},
      {"+4.25", 4.25},
      {".5", 0.5},
      {"-.5", -0.5},
      {"5.", 5},
      {"007", 7},
      {"0.1", 0.1},
      {"12.5kg", 12.5},
      {"1,234", 1},
      {"1.2.3", 1.2},
      {"1 2", 1},
      {"12.5 E3", 12.5},
      {"1E3", 1000},
      {"1.5D2", 150},
      {"2e-2", 0.02},
      {"2d+1", 20},
      {"1E", 1},
      {"1E+", 1},
      {"3Dx", 3},
      {"12.5days", 12.5},
      {"-1.25E-1", -0.125},
      {"99999999999999999999", 1e20},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadNumber(c.text), c.expected) << "[" << c.text << "]";
}

// These fail for want of a digit in the mantissa: a second sign, a blank after the sign or a bare
// exponent such as "E5" stops the scan before one is seen.
TEST(ReadNumber, TextThatIsNotANumberReadsAsZero) {
  const char* cases[] = {"", "   ", "abc", ".", "-", "+", "- 5", "+-5", "E5", ",5", "$12"};
  for (const char* text : cases) EXPECT_EQ(ReadNumber(text), 0) << "[" << text << "]";
}

TEST(ReadNumber, OutOfRangeReadsAsZeroNeverAsInfinity) {
  EXPECT_EQ(ReadNumber("1E999"), 0);
  EXPECT_EQ(ReadNumber("-9D99999"), 0);
  EXPECT_EQ(ReadNumber("1E-999"), 0);
  // Leading zeros do not count towards the exponent's size, so this is 1E2 and not an overflow.
  EXPECT_EQ(ReadNumber("1E00000000000000000002"), 100);
}

TEST(ShortestDigits, GivesTheDigitsOfTheValueAtItsOwnPrecision) {
  struct Case {
    double value;
    bool negative;
    const char* digits;
    int point;
  };
  // The sum 0.1 + 0.2 covers the cut to 16 digits, and -0.0 shows that a zero comes back without
  // its sign.
  const Case cases[] = {
      {2.675, false, "2675", 1}, {0.25, false, "25", 0}, {1e-5, false, "1", -4},
      {1200, false, "12", 4},    {-7.5, true, "75", 1},  {0.1 + 0.2, false, "3", 0},
      {0, false, "", 0},         {-0.0, false, "", 0},
  };
  for (const Case& c : cases) {
    const DecimalDigits d = ShortestDigits(c.value);
    EXPECT_EQ(d.Negative, c.negative) << c.value;
    EXPECT_EQ(d.Digits, c.digits) << c.value;
    EXPECT_EQ(d.PointPosition, c.point) << c.value;
  }
  EXPECT_EQ(ShortestDigits(0.1f).Digits, "1");
  EXPECT_EQ(ShortestDigits(2.675f).Digits, "2675");
  EXPECT_EQ(ShortestDigits(12345.678f).Digits, "1234568");  // seven digits for a single
  EXPECT_TRUE(ShortestDigits(std::nan("")).IsZero());
  EXPECT_TRUE(ShortestDigits(std::numeric_limits<double>::infinity()).IsZero());
}

// The rows cover a carry that lengthens the number (999.5 to 1000), values that vanish together
// with their sign (-0.004) and padding beyond the digits there are (1.25 at five places).
TEST(RoundDigits, RoundsHalvesAwayFromZeroAndCarries) {
  struct Case {
    double value;
    int places;
    const char* fixed;  // integer digits "." fraction digits
    bool negative;
  };
  const Case cases[] = {
      {0.5, 0, "1.", false},          {2.675, 2, "2.68", false},   {-2.675, 2, "2.68", true},
      {9.995, 2, "10.00", false},     {999.5, 0, "1000.", false},  {0.004, 2, ".00", false},
      {-0.004, 2, ".00", false},      {0.05, 1, ".1", false},      {0.005, 1, ".0", false},
      {123.4549, 2, "123.45", false}, {1.25, 5, "1.25000", false},
  };
  for (const Case& c : cases) {
    const DecimalDigits r = RoundDigits(ShortestDigits(c.value), c.places);
    EXPECT_EQ(IntegerDigits(r) + "." + FractionDigits(r, c.places), c.fixed) << c.value;
    EXPECT_EQ(r.Negative, c.negative) << c.value;
  }
}

}  // namespace
}  // namespace lib
