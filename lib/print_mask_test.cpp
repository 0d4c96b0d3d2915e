/*
 * Checks FormatMask in two ways. One test compares it byte for byte with a slower reference
 * formatter defined here, over a large set of fixed and generated values; the others list masks
 * with the exact text expected. The reference shares ShortestDigits and RoundDigits with the
 * library but does its own layout, so a difference points at the digit shortcuts, the rounding or
 * the filling of the field in the formatter. A change to the layout rules has to be made in both
 * places.
 */
#include "lib/print_mask.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "lib/sphelp.h"

namespace lib {
namespace {

// The value is a double, so a whole number such as 5 in a table takes the double path too;
// integers and singles are checked by direct calls.
struct NumberCase {
  const char* mask;
  double value;
  const char* expected;
};

void ExpectNumbers(const std::vector<NumberCase>& cases) {
  for (const NumberCase& c : cases) {
    EXPECT_EQ(FormatMask(c.mask, c.value), c.expected) << "[" << c.mask << "] " << c.value;
  }
}

// The number field as the formatter laid it out before numbers went in without heap texts: the
// value's ShortestDigits, RoundDigits, then the texts put together. The fast path must give the
// same bytes for every value.
std::string NumberFieldAsBefore(std::string_view mask, const DecimalDigits& value) {
  // The mask must be one number field and nothing else: the flags come from plain searches and the
  // mask's whole size serves as the field width, so literal text around the field would be counted
  // as positions.
  const bool dollar = mask.starts_with("$$");
  const bool comma = mask.find(',') != std::string_view::npos;
  const size_t point_at = mask.find('.');
  const bool point = point_at != std::string_view::npos;
  // "###." gives 0 decimals but still has a point, so 5 prints as "  5." there.
  const int decimals = point ? static_cast<int>(mask.size() - point_at - 1) : 0;
  // Rounding comes before any layout because it can add a digit: 99.995 at two decimals becomes
  // 100.00, one position wider.
  const DecimalDigits r = RoundDigits(value, decimals);
  std::string prefix = r.Negative ? "-" : "";
  if (dollar) prefix += '$';
  std::string digits = IntegerDigits(r);
  if (comma) {
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
      // A comma goes in wherever a multiple of three digits is left: for 1234567 that is before i
      // = 1 and i = 4, giving 1,234,567.
      if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
      grouped += digits[i];
    }
    digits = grouped;
  }
  const std::string fraction = point ? "." + FractionDigits(r, decimals) : "";
  std::string text = prefix + digits + fraction;
  if (digits.empty()) {
    text = prefix + "0" + fraction;
    // The zero is dropped only if that makes the number fit. For -0.5, "#.##" has four positions,
    // so "-0.50" shrinks to "-.50"; in ".##" even "-.50" is too long, so the zero stays and the
    // result is "%-0.50".
    if (text.size() > mask.size() && !fraction.empty() &&
        prefix.size() + fraction.size() <= mask.size()) {
      text = prefix + fraction;
    }
  }
  if (text.size() > mask.size()) return "%" + text;
  return std::string(mask.size() - text.size(), ' ') + text;
}

// An integer's digits are exact, as its own text gives them.
DecimalDigits IntegerDigitsAsBefore(long long v) {
  DecimalDigits digits;
  digits.Negative = v < 0;
  // Cutting the sign from the text avoids negating the value, which would overflow for the
  // smallest long long.
  digits.Digits = std::to_string(v).substr(v < 0 ? 1 : 0);
  // Taken before the trailing zeros are stripped, as the position must count them: 1000 ends as
  // digits "1" with the point at 4.
  digits.PointPosition = static_cast<int>(digits.Digits.size());
  while (!digits.Digits.empty() && digits.Digits.back() == '0') digits.Digits.pop_back();
  // Zero has lost its only digit by now but still has the point at 1; the reset gives it the same
  // form as any other zero.
  if (digits.Digits.empty()) digits = DecimalDigits{};
  return digits;
}

// Masks of one number field each: money, percentages, counts, the sign's and the zero's edges.
const char* const kNumberMasks[] = {
    "###,###.##", "####,###.##", "##,###,###.##", "#,###,###.##", "$$,###,###.##",
    "$$##.##",    "##.##",       "#.##",          ".##",          "##",
    "#####",      "####.#",      "###.",          "#.#########",  "#"};

TEST(PrintMask, NumbersGiveTheBytesTheyGaveBefore) {
  // Infinities and NaN yield no digits in the formatter, so they are laid out as a plain zero
  // without a sign.
  const double inf = std::numeric_limits<double>::infinity();
  // clang-format off
  std::vector<double> values = {
      0.0, -0.0, 0.005, -0.005, 0.015, 0.045, -0.045, 0.5, -0.5, 1.5, 2.5, -2.5, 1.005, 2.675,
      12.345, 99.995, -99.995, 999.995, 999999.995, -999999.995, 9999999.995, 0.1 + 0.2, 1.0 / 3,
      -2.0 / 3, std::nextafter(0.005, 0.0), std::nextafter(0.005, 1.0),
      std::nextafter(-0.005, 0.0), 0.95, 0.995, 9.995, 32767, -32768, 123456789.125,
      123456789012345.67, 9007199254740993.0, 4503599627370495.0, 4503599627370496.0,
      45035996273704.95, 45035996273704.96, 9.999999999999999e15, 1e15, 1e16, 1e17, 1e20, -1e20,
      1e300, -1e300, std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
      std::numeric_limits<double>::denorm_min(), 1e-7, -1e-7, 1e-22, inf, -inf,
      std::numeric_limits<double>::quiet_NaN()};
  // clang-format on
  // Every cent and every half cent of a range, thirds and halves of amounts as the ledger holds
  // them, and doubles of every size.
  for (int k = -20000; k <= 20000; ++k) {
    // Whole cents from -200.00 to 200.00, the amounts for which the formatter's scaled-integer
    // shortcut is meant.
    values.push_back(k / 100.0);
    values.push_back(k / 1000.0 + 0.0005);
  }
  // The seed is fixed and the standard defines this engine's output, so each run tests the same
  // values and a failure can be repeated.
  std::mt19937_64 random(7);
  for (int k = 0; k < 10000; ++k) {
    values.push_back(static_cast<double>(random() % 10000000000ULL) / 100.0 / 3.0);
    values.push_back(-static_cast<double>(random() % 100000000ULL) / 1000.0);
    // Steps of half a cent rounded to two places give doubles nearest to a whole number of cents,
    // up to 50 million.
    values.push_back(RoundToPlaces(static_cast<double>(random() % 10000000000ULL) / 200.0, 2));
    // The shift leaves 53 bits, which a double holds exactly; the power of two then runs from -80
    // to 39, so both tiny and very large values occur.
    values.push_back(
        std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 120) - 80));
  }
  for (const char* mask : kNumberMasks) {
    for (const double v : values) {
      // ASSERT stops at the first difference; with this many masks and values, EXPECT could flood
      // the output. The limit of 16 digits matches the one the formatter uses for doubles.
      ASSERT_EQ(FormatMask(mask, v), NumberFieldAsBefore(mask, ShortestDigits(v, 16)))
          << "[" << mask << "] " << v;
    }
    // Singles at their own precision, and integers.
    for (const float v : {0.005f, -0.005f, 2.675f, 0.1f, 1234.565f, 99.995f, 16777217.0f, 1e20f,
                          -0.0f, std::numeric_limits<float>::infinity()}) {
      // Seven digits, the formatter's limit for singles; with 16 the reference would show digits
      // that a single does not really hold.
      ASSERT_EQ(FormatMask(mask, v), NumberFieldAsBefore(mask, ShortestDigits(v, 7)))
          << "[" << mask << "] " << v;
    }
    for (const long long v : {0LL, 5LL, -5LL, 1000LL, 32767LL, -32768LL, 1234567890123LL,
                              std::numeric_limits<long long>::min()}) {
      // Integers skip the 16-digit cut, so all 19 digits of the smallest long long must appear.
      ASSERT_EQ(FormatMask(mask, v), NumberFieldAsBefore(mask, IntegerDigitsAsBefore(v)))
          << "[" << mask << "] " << v;
    }
  }
}

TEST(PrintMask, PlainDigitMasks) {
  // Halves are judged on the shortest decimal digits, not on the binary value: 12.345 gives the
  // digits 12345 with the point at 2, the fifth digit is a 5, and the result is 12.35. A carry can
  // run through every digit, as when 9.999 becomes 10.00.
  ExpectNumbers({
      {"##", 5, " 5"},
      {"##", 12, "12"},
      {"##", 1.5, " 2"},  // no point: rounded to a whole number, halves away from zero
      {"###", 0, "  0"},
      {"####", 1234, "1234"},
      {"#####", 32767, "32767"},
      {"######", 123, "   123"},
      {"###.##", 100, "100.00"},
      {"###.##", 0.004, "  0.00"},
      {"####.##", 12.345, "  12.35"},  // 12.345 as typed, though held as 12.3449999...
      {"#####.##", 2.675, "    2.68"},
      {"######.##", 1234.5, "  1234.50"},
      {"#######.##", 999999, " 999999.00"},
      {"########.##", 0.5, "       0.50"},
      {"#########.##", 123456789.125, "123456789.13"},
      {"##########.##", 1.005, "         1.01"},
      {"    #####.##", 45.5, "       45.50"},
      {"###.#", 99.95, "100.0"},
      {"#####.#", 12.25, "   12.3"},
      {"####.#", -0.05, "  -0.1"},
      {"##.##", 9.999, "10.00"},
      {".##", 0.5, ".50"},
      {"#.##", 0.5, "0.50"},
  });
}

TEST(PrintMask, ThousandsSeparators) {
  // The separators in the mask take up width even when the number needs none: "###,###.##" is ten
  // positions, so "1,234.50" gets two blanks in front and "12.00" gets five.
  ExpectNumbers({
      {"###,###.##", 1234.5, "  1,234.50"},
      {"###,###.##", 999999.99, "999,999.99"},
      {"###,###.##", 12, "     12.00"},
      {"####,###.##", 123456.5, " 123,456.50"},
      {"##,###,###", 1234567, " 1,234,567"},
      {"##,###,###", 1234.5, "     1,235"},
      {"##,###,###.##", 1234567.891, " 1,234,567.89"},
      {"#,###,###.##", 1234567.89, "1,234,567.89"},
      {" #,###,###.## ", 0, "         0.00 "},
      {"###,###,###.##", 123456789.5, "123,456,789.50"},
      {"$#,###,###", 12345, "$   12,345"},  // a single "$" prints as itself
  });
}

TEST(PrintMask, DollarSignsStandBeforeTheFirstDigit) {
  // The pair leaves one position for a digit: "$$######.##" is eleven wide and $1234567.50 fills
  // it exactly. With a single "$" the sign stays in place and the blanks come after it.
  ExpectNumbers({
      {"$$,###,###.##", 1234.5, "    $1,234.50"},
      {"$$,###,###.##", 0, "        $0.00"},
      {"$$,###,###", 12345, "   $12,345"},
      {"Cust Bal $$######.##", 1234.5, "Cust Bal    $1234.50"},
      {"Cust Bal $$######.##", 1234567.5, "Cust Bal $1234567.50"},
      {"Inv Bal $$#####.##", 0.07, "Inv Bal      $0.07"},
      {"Post $$#####.## to invoice?", 12.5, "Post     $12.50 to invoice?"},
      {"Balance not distributed $#######.## ", 12.5, "Balance not distributed $     12.50 "},
      {"Balance of invoice outstanding $#######.## ", 1000,
       "Balance of invoice outstanding $   1000.00 "},
  });
}

TEST(PrintMask, PercentAfterAFieldIsText) {
  // The field ends at the "%", which is copied as it stands; the full stop after it is text too,
  // since no "#" follows.
  ExpectNumbers({
      {"##.##%", 5.25, " 5.25%"},
      {"##.## %", 12.345, "12.35 %"},
      {" ##.##%", 7, "  7.00%"},
      {"####.#%", 12.25, "  12.3%"},
      {"Enter the commission paid when the price discount exceeds ###.##%.", 15,
       "Enter the commission paid when the price discount exceeds  15.00%."},
  });
}

TEST(PrintMask, NegativeNumbersTakeAPositionForTheSign) {
  // The sign is decided after rounding: -0.004 rounds to nothing at two decimals and loses its
  // minus, while -0.05 at one decimal would keep it.
  ExpectNumbers({
      {"###,###.##", -1234.5, " -1,234.50"},
      {"##.##", -9.99, "-9.99"},
      {"##.##", -10, "%-10.00"},
      {"#.##", -0.5, "-.50"},  // the zero gives way to the sign
      {".##", -0.5, "%-0.50"},
      {"###.##", -1.5, " -1.50"},
      {"##,###,###.##", -5, "        -5.00"},
      {"$$##.##", -1.5, " -$1.50"},
      {"###.##", -0.004, "  0.00"},  // a zero prints without sign
      {"##", -0.4, " 0"},
  });
  // The int16_t goes in through the integer constructor, unlike the table's values; its sign and
  // five digits need six positions.
  EXPECT_EQ(FormatMask("#####", int16_t{-32768}), "%-32768");
  EXPECT_EQ(FormatMask("######", int16_t{-32768}), "-32768");
}

TEST(PrintMask, TooWideNumbersPrintInFullAfterAPercentSign) {
  // Width is judged on the rounded number with its separators: 999999.995 becomes 1,000,000.00,
  // twelve characters for ten positions. For 1e20 the single digit held is filled up with zeros.
  ExpectNumbers({
      {"##", 123, "%123"},
      {"##.##", 100, "%100.00"},     // a discount of 100 in the types listing
      {"##.##", 99.999, "%100.00"},  // rounding can make it too wide
      {"###,###.##", 1234567.891, "%1,234,567.89"},
      {"###,###.##", 999999.995, "%1,000,000.00"},
      {"####,###.##", 1234567.5, "%1,234,567.50"},  // the separators need room too
      {"Cust Bal $$######.##", 12345678.9, "Cust Bal %$12345678.90"},
      {"##", 1e20, "%100000000000000000000"},
  });
}

TEST(PrintMask, TextFields) {
  // Each "\\" in the source is one backslash of the mask, and both ends count towards the width:
  // two with six blanks between make the eight characters of the date.
  EXPECT_EQ(FormatMask("Month Ending \\      \\", "93.01.31"), "Month Ending 93.01.31");
  EXPECT_EQ(FormatMask("\\  \\|", "ab"), "ab  |");
  EXPECT_EQ(FormatMask("\\  \\|", "abcdef"), "abcd|");
  EXPECT_EQ(FormatMask("\\\\|", "abc"), "ab|");
  EXPECT_EQ(FormatMask("Default length is & lines per page.", "66"),
            "Default length is 66 lines per page.");
  EXPECT_EQ(FormatMask("[&]", ""), "[]");
  EXPECT_EQ(FormatMask("a\\b", "x"), "a\\b");  // a lone backslash prints as itself
}

TEST(PrintMask, MasksWithSeveralFieldsTakeTheValuesInOrder) {
  // The braced list may mix numbers and texts, each turned into a MaskValue of its own kind; the
  // fields take them strictly from left to right.
  EXPECT_EQ(FormatMask("Before these changes, customer type ## - '&' ", {7, "Wholesale"}),
            "Before these changes, customer type  7 - 'Wholesale' ");
  EXPECT_EQ(
      FormatMask("File is in use in program & line #####. Do you wish to wait? ", {"CRCP", 1234}),
      "File is in use in program CRCP line  1234. Do you wish to wait? ");
  EXPECT_EQ(FormatMask("Error code #### occured at line #####.", {70, 1234}),
            "Error code   70 occured at line  1234.");
  EXPECT_EQ(FormatMask("Page ###", 3), "Page   3");
  EXPECT_EQ(FormatMask(" Page ## ", 12), " Page 12 ");
  EXPECT_EQ(FormatMask(" No of Customer ##### ", 250), " No of Customer   250 ");
  EXPECT_EQ(FormatMask("past ## months.", 12), "past 12 months.");
}

TEST(PrintMask, ListingLines) {
  // Terms listing: description, discount percent, discount days, net days.
  EXPECT_EQ(FormatMask("\\          \\           ###.## %         "
                       "### days           ### days           ",
                       {"2% 10 NET 30", 2.0f, 10, 30}),
            std::string("2% 10 NET 30") + "           " + "  2.00 %         " + " 10 days" +
                "           " + " 30 days           ");
  // Types listing: description, base, discounts, sales-over figures and the price level.
  EXPECT_EQ(FormatMask("\\          \\   &    ##.## %   ##,###,###  "
                       "##.## %  ##,###,###  ##.## %      &",
                       {"WHOLESALE", "3", 5.0f, 10000.0, 7.5f, 250000.0, 10.0f, "2"}),
            std::string("WHOLESALE   ") + "   3    " + " 5.00 %   " + "    10,000  " + " 7.50 %  " +
                "   250,000  " + "10.00 %      2");
  // Salesrep first line: code, name, product line and four commission figures.
  EXPECT_EQ(FormatMask("\\ \\  \\                       \\       \\ \\ "
                       "####.## ####.## ####.## ####.##",
                       {"JS", "JOHN SMITH", "AB", 5.0f, 1.5f, 2.25f, 10.0f}),
            std::string("JS ") + "  " + "JOHN SMITH               " + "       " + "AB " + " " +
                "   5.00    1.50    2.25   10.00");
  // An empty text still fills its field, here with 28 blanks, so the figures stay in their
  // columns.
  EXPECT_EQ(FormatMask("     \\                          \\         "
                       "        ###.##  ###.##  ###.##  ###.##",
                       {"", 1.0f, 2.0f, 3.0f, 45.5f}),
            std::string("     ") + std::string(28, ' ') + "         " + "        " +
                "  1.00    2.00    3.00   45.50");
}

TEST(PrintMask, ValuesRunningOutOrOverflowingTheMask) {
  EXPECT_EQ(FormatMask("## and ##", {5}), " 5 and ");        // text up to the next field
  EXPECT_EQ(FormatMask("[##]", {1, 2, 3}), "[ 1][ 2][ 3]");  // the mask starts again
  // A mask without fields comes back once, whatever the values; repeating it would never use one
  // up.
  EXPECT_EQ(FormatMask("no fields", {1, 2}), "no fields");
  const std::vector<MaskValue> none;
  // With no values the output ends at the first field, so the text after that field is not printed
  // either.
  EXPECT_EQ(FormatMask("## and", none), "");
  const std::vector<MaskValue> values = {1.5, 2.25};
  EXPECT_EQ(FormatMask("#.## ", values), "1.50 2.25 ");
}

TEST(PrintMask, SinglesPrintAsTheSinglesTheyAre) {
  // The digits must be taken from the single: its shortest form is 2.675, which rounds up, while
  // the same value widened to a double is just below the half and would give 2.67.
  EXPECT_EQ(FormatMask("#.##", 2.675f), "2.68");  // 2.67499995 as a single
  EXPECT_EQ(FormatMask("##.##", 0.1f), " 0.10");
  EXPECT_EQ(FormatMask("#####.##", 1234.565f), " 1234.57");
}

TEST(PrintMask, MismatchedValuesPrintRatherThanStop) {
  EXPECT_EQ(FormatMask("##.##", "12.5"), "12.50");
  EXPECT_EQ(FormatMask("##.##", "abc"), " 0.00");
  EXPECT_EQ(FormatMask("\\    \\", 12.5), "12.5  ");
  // A number's own text has no zero before the point, unlike a number field with room for one.
  EXPECT_EQ(FormatMask("&", -0.25), "-.25");
  EXPECT_EQ(FormatMask("&", 42), "42");
}

}  // namespace
}  // namespace lib
