/*
 * Pins the rounding, padding, centring, date, number text and path helpers to exact results,
 * borderline input included. Tables of cases carry the rules, while two tests with random values
 * compare against an independent reference: the plain floor formula for RoundToPlaces and snprintf
 * for FixedText. DoubleField and SingleField build the stored bytes that the field readers take
 * apart again. Nothing is shared between the tests, so they can run in any order.
 */
#include "lib/sphelp.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "lib/common_block.h"

namespace lib {
namespace {

// Shifting the bits out lowest byte first gives the little-endian field on a host of either byte
// order, which copying the double's memory would not.
std::string DoubleField(double x) {
  const uint64_t bits = std::bit_cast<uint64_t>(x);
  std::string field;
  for (int i = 0; i < 8; ++i) field += static_cast<char>((bits >> (8 * i)) & 0xFF);
  return field;
}

std::string SingleField(float x) {
  const uint32_t bits = std::bit_cast<uint32_t>(x);
  std::string field;
  for (int i = 0; i < 4; ++i) field += static_cast<char>((bits >> (8 * i)) & 0xFF);
  return field;
}

TEST(Rounding, ConstantsAreTheSinglesTheFiguresWereRoundedWith) {
  // The comparison is exact on purpose: the doubles 1E-6, 0.500001 and 0.50001 differ slightly
  // from these widened singles, and using them would move the borderline rows of the tables below.
  EXPECT_EQ(kZeroLimit, 9.999999974752427078783512115478515625E-7);
  EXPECT_EQ(kRoundingBias, 0.500001013278961181640625);
  EXPECT_EQ(kSingleTextBias, 0.500010013580322265625);
}

TEST(Rounding, RoundToPlacesTable) {
  struct Case {
    double x;
    int16_t n;
    double expected;
  };
  // How the bias decides: 0.00499999 at 2 places scales to 0.499999, and adding 0.500001013 passes
  // 1, so the floor gives 0.01. 0.0049999 scales to 0.49999, the sum stays at 0.99999 and the
  // result is 0. The sign is put back after the magnitude is rounded.
  const Case cases[] = {
      {2.675, 2, 2.68},    // stored as 2.67499999..., the bias carries it up
      {-2.675, 2, -2.68},  // halves away from zero on both sides
      {123.4549, 2, 123.45},
      {0.5, 0, 1},
      {-0.5, 0, -1},
      {1.005, 2, 1.01},
      {0.00499999, 2, 0.01},  // within a millionth below a half: up
      {0.0049999, 2, 0},      // further below: down
      {0.49999899, 0, 1},     // only the single bias 0.500001013 reaches 1 here
      {0.4999989, 0, 0},
      {0.0000009, 0, 0},
      {0.0000009, 2, 0},
      {0.0000009, 6, 0},  // below the zero limit: 0 even where 6 places would keep it
      {-0.0000009, 6, 0},
      {9.99999996e-7, 6, 0},      // below the single 1E-6
      {9.999999985e-7, 6, 1e-6},  // above the single 1E-6 though below the double one
      {1234567.891, 2, 1234567.89},
      {-1234567.895, 2, -1234567.9},
      {12.3456, 3, 12.346},
      {0.123456789, 9, 0.123456789},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RoundToPlaces(c.x, c.n), c.expected) << c.x << " to " << c.n;
  }
}

// The floor is taken by integer conversion where that is exact; the figures are those of floor().
TEST(Rounding, RoundToPlacesIsTheFloorFormForEveryMagnitude) {
  // The fixed seed gives the same values on each run, so a failure can be repeated.
  std::mt19937_64 random(11);
  for (int k = 0; k < 200000; ++k) {
    const int n = static_cast<int>(random() % 6);
    // The shift leaves 53 bits, which a double holds exactly. The exponent of -60 to 39 then
    // spreads the values from far below one to nearly 2^92, beyond what a 64-bit integer can take,
    // so the range where integer conversion is not possible is covered too.
    const double x =
        std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 100) - 60) *
        (k % 2 == 0 ? 1 : -1);
    if (std::fabs(x) < kZeroLimit) continue;
    const double scale = std::pow(10.0, n);
    const double r = std::floor(std::fabs(x) * scale + kRoundingBias) / scale;
    // ASSERT stops at the first mismatch, where EXPECT could print up to 200000 of them.
    ASSERT_EQ(RoundToPlaces(x, static_cast<int16_t>(n)), x < 0 ? -r : r) << x << " to " << n;
  }
}

TEST(Rounding, NonFiniteValuesPassThroughRoundToPlaces) {
  // NaN is unequal even to itself, so EXPECT_EQ could not pass here.
  EXPECT_TRUE(std::isnan(RoundToPlaces(std::nan(""), 2)));
  EXPECT_EQ(RoundToPlaces(std::numeric_limits<double>::infinity(), 2),
            std::numeric_limits<double>::infinity());
  EXPECT_EQ(RoundToPlaces(1.5, 400), 1.5);  // no scale to round at: the value stays
}

TEST(Rounding, FieldToRoundedDoubleTakesFiveDecimalsOutsideOneToFive) {
  struct Case {
    double stored;
    int16_t n;
    double expected;
  };
  // Only n from 1 to 5 is taken as given: 0, 7 and -3 all round 1.234567 to five places, 1.23457.
  // This differs from RoundToPlaces, where n = 0 means whole numbers.
  const Case cases[] = {
      {2.675, 2, 2.68},        {1.234567, 0, 1.23457}, {1.234567, 7, 1.23457},
      {1.234567, -3, 1.23457}, {1.234567, 5, 1.23457}, {1.234567, 1, 1.2},
      {-99.995, 2, -100},      {0.0000004, 2, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FieldToRoundedDouble(DoubleField(c.stored), c.n), c.expected)
        << c.stored << " n=" << c.n;
  }
}

// RoundToPlaces lets NaN and infinity through, so the field readers have to turn them into 0
// themselves. Otherwise one damaged field would make NaN of every sum it enters.
TEST(Rounding, DamagedOrShortFieldsReadAsZeroNotAsPoison) {
  EXPECT_EQ(FieldToRoundedDouble(DoubleField(std::nan("")), 2), 0);
  EXPECT_EQ(FieldToRoundedDouble(DoubleField(-std::numeric_limits<double>::infinity()), 2), 0);
  EXPECT_EQ(FieldToRoundedDouble("", 2), 0);
  EXPECT_EQ(FieldToRoundedSingle(SingleField(std::nanf("")), 2), 0.0f);
  EXPECT_EQ(FieldToRoundedSingle("", 2), 0.0f);
  // Only the field's own bytes count: bytes past it are not read.
  EXPECT_EQ(FieldToRoundedDouble(DoubleField(2.5) + "garbage", 2), 2.5);
  EXPECT_EQ(FieldToRoundedSingle(SingleField(2.5f) + "xxxx", 2), 2.5f);
}

TEST(Rounding, FieldToRoundedSingleAndRoundToFour) {
  // 2.675 as a single is 2.67499995: further below the half than the bias reaches.
  EXPECT_EQ(FieldToRoundedSingle(SingleField(2.675f), 2), 2.67f);
  // 1.125 is exact in binary, so 112.5 plus the bias passes 113 and the half goes up, unlike 2.675
  // above.
  EXPECT_EQ(FieldToRoundedSingle(SingleField(1.125f), 2), 1.13f);
  EXPECT_EQ(FieldToRoundedSingle(SingleField(0.1f), 2), 0.1f);
  EXPECT_EQ(FieldToRoundedSingle(SingleField(1.234567f), 0), 1.23457f);
  EXPECT_EQ(FieldToRoundedSingle(SingleField(-7.125f), 2), -7.13f);
  EXPECT_EQ(FieldToRoundedSingle(SingleField(5e-7f), 5), 0.0f);

  EXPECT_EQ(RoundToFour(0.12345f), 0.1235f);
  EXPECT_EQ(RoundToFour(-0.00005f), -0.0001f);
  EXPECT_EQ(RoundToFour(1.23454f), 1.2345f);
  EXPECT_EQ(RoundToFour(1e-7f), 0.0f);
  // Negative zero equals 0.0f, so this row fixes the value but not the sign of the zero.
  EXPECT_EQ(RoundToFour(-1e-7f), 0.0f);
}

// When the text is too long, PadRight keeps its start and PadLeft its end: "12345" at 3 gives
// "123" and "345". A width of zero or below gives an empty string.
TEST(Padding, PadRightAndPadLeftGiveExactlyNCharacters) {
  EXPECT_EQ(PadRight("12345", 3), "123");
  EXPECT_EQ(PadLeft("12345", 3), "345");
  EXPECT_EQ(PadRight("ab", 4), "ab  ");
  EXPECT_EQ(PadLeft("ab", 4), "  ab");
  EXPECT_EQ(PadRight("", 2), "  ");
  EXPECT_EQ(PadLeft("abc", 3), "abc");
  EXPECT_EQ(PadRight("abc", 0), "");
  EXPECT_EQ(PadLeft("abc", -1), "");
  // The lengths are passed explicitly because a string built from the bare literal would end at
  // the zero byte.
  EXPECT_EQ(PadRight(std::string("a\0b", 3), 4), std::string("a\0b ", 4));  // bytes stay bytes
}

TEST(Padding, TrimmedDropsOnlyTheBlanksAroundTheText) {
  EXPECT_EQ(Trimmed("  ab c  "), "ab c");
  EXPECT_EQ(Trimmed("      "), "");
  EXPECT_EQ(Trimmed(""), "");
  EXPECT_EQ(Trimmed("\tab\t"), "\tab\t");  // a tab is not a blank of a stored text
  // TrimLine strips tabs and carriage returns as well as blanks, while Trimmed stops at them. The
  // blanks around '=' lie inside the text and stay.
  EXPECT_EQ(TrimLine(" \t key = v \r"), "key = v");
  EXPECT_EQ(TrimLine(" \t\r"), "");
}

TEST(Padding, BlankUpperCaseAndRepeat) {
  EXPECT_TRUE(IsBlank(""));
  EXPECT_TRUE(IsBlank("   "));
  EXPECT_FALSE(IsBlank(" a "));
  EXPECT_FALSE(IsBlank(std::string(2, '\0')));               // a zero record's text is not blank
  EXPECT_EQ(UpperCase("abz AZ 09-\x82"), "ABZ AZ 09-\x82");  // code page 437 letters stay
  EXPECT_EQ(Repeat('*', 3), "***");
  EXPECT_EQ(Repeat('*', 0), "");
  EXPECT_EQ(Repeat('*', -2), "");
}

// Ties go to the even neighbour on both sides of zero, so 1.5 and 2.5 both give 2. RoundToPlaces
// would take 2.5 to 3, so the two cannot stand in for each other.
TEST(Centring, RoundHalfEvenTable) {
  struct Case {
    double x;
    double expected;
  };
  const Case cases[] = {{0.5, 0},   {1.5, 2},   {2.5, 2},   {3.5, 4},   {34.5, 34},
                        {33.5, 34}, {-0.5, 0},  {-1.5, -2}, {-2.5, -2}, {2.4, 2},
                        {2.6, 3},   {-2.6, -3}, {7, 7},     {0, 0}};
  for (const Case& c : cases) EXPECT_EQ(RoundHalfEven(c.x), c.expected) << c.x;
}

TEST(Centring, CentredTextRoundsTheBlanksHalfToEven) {
  struct Case {
    size_t length;
    size_t blanks;
  };
  // (79 - length) / 2: 10 -> 34.5 -> 34, 12 -> 33.5 -> 34, 0 -> 39.5 -> 40, 80 -> -0.5 -> 0.
  const Case cases[] = {{10, 34}, {12, 34}, {11, 34}, {13, 33}, {0, 40},
                        {1, 39},  {79, 0},  {80, 0},  {81, 0},  {90, 0}};
  for (const Case& c : cases) {
    // The text itself is never cut. At length 90 the count is (79 - 90) / 2 = -5.5, which gives no
    // blanks, and all 90 characters come back.
    const std::string t(c.length, 'x');
    EXPECT_EQ(CentredText(t), std::string(c.blanks, ' ') + t) << "length " << c.length;
  }
}

TEST(Dates, DottedDate) {
  EXPECT_EQ(DottedDate("930115"), "93.01.15");
  EXPECT_EQ(DottedDate(""), "..");
  EXPECT_EQ(DottedDate("9301"), "93.01.01");  // the last two characters, as they always were
  // The parts are the first two characters, the two from the third on, and the last two. With one
  // character the first and last parts are both "9" and the middle is empty.
  EXPECT_EQ(DottedDate("9"), "9..9");
}

TEST(Dates, IsLeapYearKeepsTheStoredNineteenHundreds) {
  EXPECT_FALSE(IsLeapYear(0));  // 1900
  EXPECT_TRUE(IsLeapYear(96));
  EXPECT_FALSE(IsLeapYear(97));
  EXPECT_TRUE(IsLeapYear(4));
  EXPECT_FALSE(IsLeapYear(1));
}

TEST(Dates, FullYearAndPresentDayLeapYears) {
  struct Case {
    int16_t yy;
    int year;
    bool leap;
  };
  // The century changes between 49 and 50: 49 is 2049 and 50 is 1950. Year 0 becomes 2000, a leap
  // year because 400 divides it, whereas IsLeapYear(0) answers for 1900.
  const Case cases[] = {{0, 2000, true},   {4, 2004, true},  {10, 2010, false},
                        {11, 2011, false}, {24, 2024, true}, {49, 2049, false},
                        {50, 1950, false}, {96, 1996, true}, {99, 1999, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(FullYear(c.yy), c.year) << c.yy;
    EXPECT_EQ(IsLeapYearOfDate(c.yy), c.leap) << c.yy;
  }
  // Only 00 decides differently from the stored rule.
  for (int16_t yy = 1; yy < 100; ++yy) EXPECT_EQ(IsLeapYearOfDate(yy), IsLeapYear(yy)) << yy;
}

TEST(Dates, YearOfAFiscalYearCode) {
  // Both codes fall in the century that FullYear gives their number.
  EXPECT_EQ(YearOfCode("26"), "2026");
  EXPECT_EQ(YearOfCode("93"), "1993");
  EXPECT_EQ(YearOfCode("A1"), "A1");  // a code that is not a year stays as it is
  EXPECT_EQ(YearOfCode(""), "");
}

TEST(Comparison, LargerOfAndSmallerOf) {
  EXPECT_EQ(LargerOf(1, 2), 2);
  EXPECT_EQ(LargerOf(2, 1), 2);
  EXPECT_EQ(SmallerOf(1, 2), 1);
  EXPECT_EQ(SmallerOf(2, 1), 1);
  EXPECT_EQ(LargerOf(-3.5, -3.25), -3.25);
  EXPECT_EQ(SmallerOf(-3.5, -3.25), -3.5);
}

TEST(NumberText, DoubleToTextTable) {
  struct Case {
    double x;
    int w;
    const char* expected;
  };
  // The value is first rounded to five decimals and stripped of its leading and trailing zeros,
  // then cut at w characters. The cut does not round: 1234.567891 at width 6 gives "1234.5", not
  // "1234.6". Negative zero gets no sign because it is not below zero.
  const Case cases[] = {
      {-0.000001, 10, "-0"},  // the sign comes from x before rounding
      {0.5, 10, ".5"},
      {1234.567891, 6, "1234.5"},
      {1234.567891, 20, "1234.56789"},
      {12, 10, "12"},
      {-12.25, 10, "-12.25"},
      {0, 10, "0"},
      {-0.0, 10, "0"},
      {0.000005, 10, ".00001"},  // half away from zero at the fifth decimal
      {0.0000049, 10, "0"},
      {0.1 + 0.2, 20, ".3"},
      {-0.75, 2, "-."},  // the sign counts in the width
      {123456789.12345, 20, "123456789.12345"},
      {1234567890123.45678, 20, "1234567890123.457"},  // 16 significant digits at most
      {9999999999999999.0, 30, "1D+16"},               // 10^16 and above in the exponent form
      {-2.5e20, 30, "-2.5D+20"},
      {3.25, 0, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(DoubleToText(c.x, c.w), c.expected) << c.x;
}

TEST(NumberText, FixedTextIsCsFixedFormat) {
  const double inf = std::numeric_limits<double>::infinity();
  // 0.125 and 0.375 at two decimals, and 2.5 and 3.5 at none, are exact ties in binary, while
  // 1.005 only looks like one. FixedText has to settle both kinds as the C library does.
  std::vector<double> values = {0.0,    -0.0,   0.125,         0.375, 2.5,   3.5,         0.005,
                                -0.005, 1.005,  99.995,        1e21,  -1e21, 1e300,       1e-7,
                                -1e-7,  5000.0, 123456789.125, inf,   -inf,  std::nan("")};
  std::mt19937_64 random(5);
  for (int k = 0; k < 20000; ++k) {
    // Gives amounts with three decimals between -50000000 and 50000000, so rounding to two
    // decimals often meets a last digit of 5.
    values.push_back(static_cast<double>(random() % 100000000000ULL) / 1000.0 - 5e7);
    values.push_back(
        std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 80) - 60));
  }
  // The width is a minimum, as in printf: {0, 0} and {1, 5} cut nothing, unlike the width of
  // DoubleToText.
  const std::pair<int, int> formats[] = {{12, 2}, {6, 2}, {0, 0}, {1, 5}, {20, 10}};
  for (const auto& [width, decimals] : formats) {
    for (const double v : values) {
      // The longest text is 1e300 with ten decimals: 301 digits, the point and 10 more make 312
      // characters, well inside the buffer.
      char expected[512];
      std::snprintf(expected, sizeof expected, "%*.*f", width, decimals, v);
      ASSERT_EQ(FixedText(v, width, decimals), expected) << v << " %" << width << "." << decimals;
    }
  }
}

TEST(NumberText, IntegerToTextTable) {
  struct Case {
    int16_t n;
    int w;
    const char* expected;
  };
  // -32768 has no positive counterpart in 16 bits, so its row guards against negating the number
  // in its own type. The width cuts from the right and counts the sign: -45 at 2 leaves "-4".
  const Case cases[] = {{-45, 2, "-4"},         {-45, 3, "-45"},   {0, 5, "0"}, {123, 10, "123"},
                        {-32768, 10, "-32768"}, {32767, 3, "327"}, {7, 0, ""}};
  for (const Case& c : cases) EXPECT_EQ(IntegerToText(c.n, c.w), c.expected) << c.n;
}

TEST(NumberText, SingleToTextTable) {
  struct Case {
    float x;
    int w;
    const char* expected;
  };
  // Singles keep four decimals. 4.99995e-5 scales to 0.499995, and with 0.50001 added it passes 1
  // and gives ".0001"; the bias of RoundToPlaces would stop at 0.999996 and give "0". Above seven
  // digits the exponent form takes over.
  const Case cases[] = {
      {0.25f, 10, ".25"},
      {2.5f, 10, "2.5"},
      {12.0f, 10, "12"},
      {0.1f, 10, ".1"},  // the single's own digits, not 0.100000001490116
      {-1.23456f, 10, "-1.2346"},
      {0.00004f, 10, "0"},
      {4.99995e-5f, 10, ".0001"},  // only the bias 0.50001 lifts .499995 to a unit
      {-0.00001f, 10, "-0"},
      {9999999.0f, 10, "9999999"},
      {12345678.0f, 20, "1.234568E+07"},
      {-3.75f, 3, "-3."},
  };
  for (const Case& c : cases) EXPECT_EQ(SingleToText(c.x, c.w), c.expected) << c.x;
}

TEST(Paths, DataAndWorkFilePathsTable) {
  struct Case {
    const char* drive;
    const char* directory;
    const char* name;
    const char* data;
    const char* work;
  };
  // A colon is added only to a drive that lacks one, and a backslash only to a directory that does
  // not end in one, so "F:" and "\\ACCTS\\" are not doubled. A directory without a leading
  // backslash stays relative to the drive. Names come out in upper case.
  const Case cases[] = {
      {"F", "\\ACCTS", "ARTERM", "F:\\ACCTS\\ARTERM.RND", "F:\\ACCTS\\ARTERM.NEW"},
      {"", "", "ARTERM", "ARTERM.RND", "ARTERM.NEW"},
      {"F", "", "ARTERM", "F:ARTERM.RND", "F:ARTERM.NEW"},
      // An all-blank directory is the drive's current directory: no blanks, no root.
      {"F", "    ", "ARTERM", "F:ARTERM.RND", "F:ARTERM.NEW"},
      {"", "    ", "ARTERM", "ARTERM.RND", "ARTERM.NEW"},
      {"F", "\\ACCTS\\", "ARTERM", "F:\\ACCTS\\ARTERM.RND", "F:\\ACCTS\\ARTERM.NEW"},
      {"F", "\\", "ARTERM", "F:\\ARTERM.RND", "F:\\ARTERM.NEW"},
      {"", "\\ACCTS", "ARTERM", "\\ACCTS\\ARTERM.RND", "\\ACCTS\\ARTERM.NEW"},
      {"C", "ACCTS  ", "ARTERM", "C:ACCTS\\ARTERM.RND", "C:ACCTS\\ARTERM.NEW"},
      {"F:", "\\ACCTS", "ARTERM", "F:\\ACCTS\\ARTERM.RND", "F:\\ACCTS\\ARTERM.NEW"},
      {" ", "\\ACCTS", "ARTERM", "\\ACCTS\\ARTERM.RND", "\\ACCTS\\ARTERM.NEW"},
      {"F", "\\ACCTS", "crcpiv12", "F:\\ACCTS\\CRCPIV12.RND", "F:\\ACCTS\\CRCPIV12.NEW"},
      {"F", "\\ACCTS", "MS101530", "F:\\ACCTS\\MS101530.RND", "F:\\ACCTS\\MS101530.NEW"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DataFilePath(c.drive, c.directory, c.name), c.data)
        << "[" << c.drive << "][" << c.directory << "]";
    EXPECT_EQ(WorkFilePath(c.drive, c.directory, c.name), c.work)
        << "[" << c.drive << "][" << c.directory << "]";
  }
}

TEST(Paths, NamesThatAreNotPlainCodesGiveNoPath) {
  // Blanks around a name are refused, not trimmed as they are for the directory. The name with the
  // zero byte needs its length of 4, or it would shrink to the acceptable "AR".
  const std::string refused[] = {"",
                                 "AR TERM",
                                 "..\\ARTERM",
                                 "ARTERM.RND",
                                 "A/B",
                                 "A:B",
                                 "AR*",
                                 "AR?",
                                 " ARTERM",
                                 "ARTERM ",
                                 std::string("AR\0X", 4),
                                 "\xC7TERM"};
  for (const std::string& name : refused) {
    EXPECT_FALSE(IsSafeFileName(name)) << name;
    // An empty path is the only sign of a refused name, so a caller has to test for it before
    // opening the file.
    EXPECT_EQ(DataFilePath("F", "\\ACCTS", name), "") << name;
    EXPECT_EQ(WorkFilePath("F", "\\ACCTS", name), "") << name;
  }
  EXPECT_TRUE(IsSafeFileName("ARSALE95"));
  EXPECT_TRUE(IsSafeFileName("GL_01-$"));
}

TEST(Paths, TakeDriveAndDirectoryFromTheCommonBlock) {
  CommonBlock block;
  block.DataDrive = "F";
  block.DataDirectory = "\\ACCTS";
  EXPECT_EQ(DataFilePath(block, "ARTERM"), "F:\\ACCTS\\ARTERM.RND");
  EXPECT_EQ(WorkFilePath(block, "TTRP1230"), "F:\\ACCTS\\TTRP1230.NEW");
  // A directory field of blanks counts as none here too, so the drive stays and no backslash
  // follows it.
  block.DataDirectory = "    ";
  EXPECT_EQ(DataFilePath(block, "ARTERM"), "F:ARTERM.RND");
}

}  // namespace
}  // namespace lib
