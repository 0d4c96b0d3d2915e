// SPHELP: the small helpers every program carries. Money and rate rounding, reading a stored
// number out of a record field, padding and centring, number texts, the dotted date, the leap
// year and the data-file paths. All are pure; the screen-writing CentreText and ShowLineAt sit
// with the console and call CentredText for their text.
//
// Two rounding rules live here, on purpose apart:
//  - money and rates: sign(x) * floor(|x| * 10^n + 0.500001) / 10^n with the bias and the 1E-6
//    zero limit held as singles, as the stored figures were always rounded (RoundToPlaces);
//  - screen geometry: halves to the even number (RoundHalfEven), as the centring always came out.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lib {

struct CommonBlock;

// The two constants of the money rounding, exactly as the singles they always were.
inline constexpr double kZeroLimit = static_cast<double>(1E-6f);
inline constexpr double kRoundingBias = static_cast<double>(0.500001f);
inline constexpr double kSingleTextBias = static_cast<double>(0.50001f);

// Rounds x to n decimals, halves (and anything within a millionth of a unit below a half) away
// from zero; |x| below the zero limit gives 0. Infinities and NaN come back as they are.
double RoundToPlaces(double x, int16_t n);

// A double or single stored little-endian in a record field, rounded to n decimals (n outside
// 1..5 means 5). A field shorter than the value counts its missing bytes as zero, as a read past
// the end of a file does; a damaged field holding an infinity or NaN reads as 0, so it cannot
// spread into every total.
double FieldToRoundedDouble(std::string_view field, int16_t n);
float FieldToRoundedSingle(std::string_view field, int16_t n);

// Rates: x rounded to four decimals by the money rule, as a single.
float RoundToFour(float x);

// Exactly n characters: s left-justified and cut on the right / right-justified and cut on the
// left. n of 0 or less gives the empty text.
std::string PadRight(std::string_view s, int n);
std::string PadLeft(std::string_view s, int n);
// s without its trailing blanks: how stored, blank-padded texts are shown and compared.
std::string TrimRight(std::string s);
// s without its leading and trailing blanks.
std::string Trimmed(std::string s);
// True when s holds nothing but blanks (or nothing at all).
inline bool IsBlank(std::string_view s) { return s.find_first_not_of(' ') == s.npos; }
// s with the letters a to z in upper case; every other byte as it is.
std::string UpperCase(std::string s);
// count copies of c; none for a count below 1.
std::string Repeat(char c, int count);
// s without the blanks, tabs and carriage returns around it: a line of a settings text file.
std::string_view TrimLine(std::string_view s);

// Halves to the even number: 0.5 -> 0, 1.5 -> 2, -0.5 -> 0, 34.5 -> 34. Screen geometry only.
double RoundHalfEven(double x);

// The text CentreText shows: (79 - length) / 2 blanks, halves to even, then t. Texts of 80
// characters or more get no blanks.
std::string CentredText(std::string_view t);
// CentredText(t), after setting the foreground to CommonBlock.ColourScreen (and leaving it so).
std::string CentreText(std::string_view t);
// Writes t at row, col in CommonBlock.ColourScreen and blanks up to column 79, then sets the
// foreground back to CommonBlock.ColourText. A text that would pass column 79 is cut there, and
// the row is kept on the screen, so nothing wraps or scrolls. Returns the empty text, so that it
// can stand inside an expression.
std::string ShowLineAt(int16_t row, int16_t col, std::string_view t);

// yymmdd -> yy.mm.dd: characters 1-2, 3-4 and the last two, each as far as the text has them
// ("" gives "..", "9301" gives "93.01.01").
std::string DottedDate(std::string_view d);

// The stored rule: yy is 1900 + yy, so 00 is not a leap year. Kept as it always was, since
// stored results may rest on it. It differs from IsLeapYearOfDate only for 00, which the date
// entry never accepts (years 11 to 99); code that decides the leap year of a present-day date
// (words, weekdays, day counts) uses IsLeapYearOfDate, so that 2000 counts as one.
bool IsLeapYear(int16_t yy);

// The century of a present-day two-digit year: 50-99 are 19yy, 00-49 are 20yy. The date entry
// takes years 11 to 99; 00 to 10 can only come from stored data, which was written in the 2000s,
// so they count as 2000 to 2010. Values outside 0..99 are taken as 1900 + yy, as the stored rule.
int FullYear(int16_t yy);
// A fiscal year's code as a year in a heading: two digits through FullYear ("26" -> "2026"),
// any other code as it stands.
std::string YearOfCode(std::string_view code);

// The leap year of a present-day date's two-digit year, through FullYear (00 is 2000: a leap
// year). For words, weekdays and day counts of present-day dates.
bool IsLeapYearOfDate(int16_t yy);

// a when a > b, else b / a when a <= b, else b.
double LargerOf(double a, double b);
double SmallerOf(double a, double b);

// Number texts: no leading blank, no leading zero before the point (.25), no trailing zeros and
// no point for whole values; "-" in front when the value is below 0; the first w characters.
// DoubleToText rounds to five decimals and SingleToText to four, halves away from zero. Values
// of 10^16 (double) or 10^7 (single) and above are written in BASIC's exponent form ("1D+16",
// "1.5E+07").
std::string DoubleToText(double x, int w);
// C's printf "%<width>.<decimals>f" of x, as the listings print limits and rates: the digits of
// the exact binary value, ties to even, blanks before it up to width.
std::string FixedText(double x, int width, int decimals);
std::string IntegerToText(int16_t n, int w);
std::string SingleToText(float x, int w);

// Whether name may become part of a path: one or more letters, digits, "_", "-" or "$". Names
// come from the programs' constants and from checked codes; anything else (a blank, a point, a
// separator, a typed text) is refused.
bool IsSafeFileName(std::string_view name);

// [drive:][directory\]NAME.RND and .NEW, the DOS path the platform maps to the host. The name is
// upper-cased. Drive and directory are taken without surrounding blanks; an all-blank directory
// is the drive's current directory (no directory part, never the root), a directory already
// ending in "\" gets no second one, and a drive given as "F:" gets no second colon. A name that
// IsSafeFileName refuses gives the empty path, which every open refuses.
std::string DataFilePath(std::string_view drive, std::string_view directory, std::string_view name);
std::string WorkFilePath(std::string_view drive, std::string_view directory, std::string_view name);
std::string DataFilePath(const CommonBlock& block, std::string_view name);
std::string WorkFilePath(const CommonBlock& block, std::string_view name);

}  // namespace lib
