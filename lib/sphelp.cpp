// SPHELP: rounding, field reading, padding, centring, number texts, dates and data-file paths.
#include "lib/sphelp.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "lib/basic_number.h"
#include "lib/common.h"
#include "lib/common_block.h"
#include "lib/record_view.h"
#include "platform/console.h"

namespace lib {

namespace {

// 10^n as the decimal 1 followed by n zeros: exact up to 10^22, the nearest double beyond. A
// product of ten-factors would drift in the last bit from 10^23 on.
double PowerOfTen(int n) {
  static constexpr std::array<double, 23> kExact = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                    1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                    1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  // The range test comes before the cast, so a negative n never becomes a huge index.
  if (n >= 0 && n < static_cast<int>(kExact.size())) return kExact[static_cast<size_t>(n)];
  // Reached for n below 0 or above 22. If the power is out of a double's range, from_chars leaves
  // value at 0, which RoundMagnitude takes as a sign to return its number unrounded.
  std::string text = "1e" + std::to_string(n);
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// sign(x) * floor(|x| * 10^n + bias) / 10^n, in double arithmetic. No zero limit here: the
// callers that have one apply it first.
double RoundMagnitude(double x, int n, double bias) {
  if (!std::isfinite(x)) return x;
  const double scale = PowerOfTen(n);
  if (!std::isfinite(scale) || scale == 0) return x;
  // The bias is slightly more than a half to make up for decimals that binary cannot hold. 1.005 *
  // 100 comes to 100.49999999999999; adding 0.500001 passes 101, so the result is 1.01, where a
  // plain 0.5 could miss it.
  const double scaled = std::fabs(x) * scale + bias;
  // A product too large for a double would turn a finite amount into infinity; such an x has no
  // decimals left to round anyway.
  if (!std::isfinite(scaled)) return x;
  // floor() by the integer conversion where that is exact: every report rounds every amount.
  const double whole = scaled >= 0 && scaled < 0x1p62
                           ? static_cast<double>(static_cast<int64_t>(scaled))
                           : std::floor(scaled);
  const double r = whole / scale;
  // The sign is put back last, so -1.005 rounds to -1.01, away from zero like its positive twin.
  // Flooring the signed value would treat the two differently.
  return x < 0 ? -r : r;
}

// 0 also means 5, so the field readers cannot round to whole units; RoundToPlaces itself takes n
// as given.
int16_t StoredPlaces(int16_t n) { return n < 1 || n > 5 ? int16_t{5} : n; }

// The field's bytes as an unsigned little-endian integer of Size bytes; missing bytes are zero.
template <size_t Size>
uint64_t LittleEndianBits(std::string_view field) {
  // A whole field is one load; a short one is put together byte by byte.
  if constexpr (Size == 8) {
    if (field.size() >= 8) return LoadU64(field.data());
  } else if constexpr (Size == 4) {
    if (field.size() >= 4) return LoadU32(field.data());
  }
  uint64_t bits = 0;
  for (size_t i = 0; i < Size && i < field.size(); ++i) {
    // The step through unsigned char matters: a byte of 0x80 or more could otherwise be
    // sign-extended and set all the bits above it. Widening to 64 bits before the shift keeps the
    // upper bytes. The bytes 01 02 give 0x0201.
    bits |= static_cast<uint64_t>(static_cast<unsigned char>(field[i])) << (8 * i);
  }
  return bits;
}

// Step 15's decimal text: ".25", "12", "1234.56789"; BASIC's exponent form past the digits the
// type holds.
std::string NumberText(const DecimalDigits& d, int type_digits, char exponent_letter) {
  if (d.IsZero()) return "0";
  // PointPosition counts the digits before the point. For 1.5E+07 the digits are "15" and the
  // position is 8, above the 7 digits of a single, so the exponent is 8 - 1 = 7. It is positive
  // whenever this branch is taken, hence the fixed plus sign.
  if (d.PointPosition > type_digits) {
    std::string text(1, d.Digits[0]);
    if (d.Digits.size() > 1) text += "." + d.Digits.substr(1);
    const int exponent = d.PointPosition - 1;
    text += exponent_letter;
    text += '+';
    if (exponent < 10) text += '0';
    text += std::to_string(exponent);
    return text;
  }
  // Digits "123456789" with the point at 4 leave 5 decimals. Digits "12" with the point at 4 stand
  // for 1200: the difference is -2, and the limit of 0 keeps a point from being written.
  const int after_point = std::max(0, static_cast<int>(d.Digits.size()) - d.PointPosition);
  std::string text = IntegerDigits(d);
  if (after_point > 0) text += "." + FractionDigits(d, after_point);
  return text;
}

// The cut counts a minus sign and does not spare digits before the point: "-1234" at w = 3 becomes
// "-12". Callers must pass a w wide enough for the value.
std::string FirstChars(std::string text, int w) {
  if (w <= 0) return {};
  if (text.size() > static_cast<size_t>(w)) text.resize(static_cast<size_t>(w));
  return text;
}

// Tabs and zero bytes count as blanks here, unlike in TrimRight and Trimmed, which take off spaces
// only.
std::string_view TrimBlanks(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\0'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

std::string FilePath(std::string_view drive, std::string_view directory, std::string_view name,
                     std::string_view extension) {
  // The name is checked before anything is built, so a refused name yields the empty path and not
  // a bare drive or directory.
  if (!IsSafeFileName(name)) return {};
  std::string path;
  drive = TrimBlanks(drive);
  // The colon is taken off and added again below, so "F" and "F:" both give "F:". With the
  // directory DATA and the name sortwork, the data file becomes F:DATA\SORTWORK.RND; no backslash
  // is put after the drive.
  if (!drive.empty() && drive.back() == ':') drive.remove_suffix(1);
  if (!drive.empty()) {
    path.append(drive);
    path += ':';
  }
  // An all-blank directory is no directory: the drive's current one, as with an empty one.
  directory = TrimBlanks(directory);
  if (!directory.empty()) {
    path.append(directory);
    if (directory.back() != '\\') path += '\\';
  }
  for (char c : name) path += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  path.append(extension);
  return path;
}

}  // namespace

double RoundToPlaces(double x, int16_t n) {
  // The limit applies whatever n is: at n = 8 a value of 0.0000005 would otherwise survive the
  // rounding. A NaN fails this comparison and passes through RoundMagnitude unchanged.
  if (std::fabs(x) < kZeroLimit) return 0;
  return RoundMagnitude(x, n, kRoundingBias);
}

double FieldToRoundedDouble(std::string_view field, int16_t n) {
  const double x = std::bit_cast<double>(LittleEndianBits<8>(field));
  // This must come before the rounding, which hands infinities and NaN back as they are.
  if (!std::isfinite(x)) return 0;
  return RoundToPlaces(x, StoredPlaces(n));
}

float FieldToRoundedSingle(std::string_view field, int16_t n) {
  const float x = std::bit_cast<float>(static_cast<uint32_t>(LittleEndianBits<4>(field)));
  if (!std::isfinite(x)) return 0;
  // The rounding runs in double and is narrowed once at the end, so the result is the single
  // nearest to the rounded decimal.
  return static_cast<float>(RoundToPlaces(static_cast<double>(x), StoredPlaces(n)));
}

float RoundToFour(float x) { return static_cast<float>(RoundToPlaces(static_cast<double>(x), 4)); }

std::string PadRight(std::string_view s, int n) {
  if (n <= 0) return {};
  std::string out(s.substr(0, static_cast<size_t>(n)));
  // substr stops at the end of s, so out is never longer than n and the subtraction cannot wrap
  // around.
  out.append(static_cast<size_t>(n) - out.size(), ' ');
  return out;
}

std::string TrimRight(std::string s) {
  // For an all-blank s the search gives npos, and npos + 1 wraps to 0, so everything is erased.
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

std::string UpperCase(std::string s) {
  for (char& c : s) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return s;
}

std::string Repeat(char c, int count) {
  return count > 0 ? std::string(static_cast<std::size_t>(count), c) : std::string();
}

std::string_view TrimLine(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r");
  // Without this exit an all-blank line would reach substr with npos as its start, which throws.
  // Past it, a last non-blank character is sure to exist.
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

std::string Trimmed(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  // An all-blank s is already empty here and the search gives npos; the min turns that into 0
  // characters to erase.
  s.erase(0, std::min(s.find_first_not_of(' '), s.size()));
  return s;
}

std::string PadLeft(std::string_view s, int n) {
  if (n <= 0) return {};
  const size_t width = static_cast<size_t>(n);
  // The right end is kept: "12345" at n = 3 gives "345".
  if (s.size() >= width) return std::string(s.substr(s.size() - width));
  return std::string(width - s.size(), ' ') + std::string(s);
}

double RoundHalfEven(double x) {
  const double below = std::floor(x);
  const double fraction = x - below;
  if (fraction < 0.5) return below;
  if (fraction > 0.5) return below + 1;
  // The fraction is exactly a half, and the even neighbour wins. For -0.5, below is -1, whose
  // remainder is -1 and not 0, so the result is -1 + 1 = 0.
  return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

std::string CentredText(std::string_view t) {
  // The size is subtracted as a double because an unsigned subtraction would wrap for texts over
  // 79 characters. Ten characters give 69 / 2 = 34.5, so 34 blanks; 82 give -1.5, rounded to -2,
  // which the test below turns into none.
  const double blanks = RoundHalfEven((79.0 - static_cast<double>(t.size())) / 2.0);
  std::string out(blanks > 0 ? static_cast<size_t>(blanks) : 0, ' ');
  out.append(t);
  return out;
}

std::string CentreText(std::string_view t) {
  platform::TheConsole().Colour(Common().ColourScreen);
  return CentredText(t);
}

std::string ShowLineAt(int16_t row, int16_t col, std::string_view t) {
  auto& console = platform::TheConsole();
  const int at_row = std::clamp<int>(row, 1, platform::kScreenRows);
  const int at_col = std::clamp<int>(col, 1, 79);
  // At column 70 there is room for 10 characters. The line is always filled to exactly this width,
  // so an empty t clears the row from at_col to column 79.
  const auto room = static_cast<size_t>(80 - at_col);  // columns at_col to 79
  std::string line(t.substr(0, std::min(room, t.size())));
  line.append(room - line.size(), ' ');
  console.Colour(Common().ColourScreen);
  console.Locate(at_row, at_col);
  console.Print(line);
  console.Colour(Common().ColourText);
  return {};
}

std::string DottedDate(std::string_view d) {
  std::string out(d.substr(0, 2));
  out += '.';
  // substr throws when its start lies past the end, so texts shorter than two characters must not
  // get here. The last part is counted from the end, so a four-character text repeats its
  // characters 3-4.
  if (d.size() > 2) out.append(d.substr(2, 2));
  out += '.';
  out.append(d.substr(d.size() >= 2 ? d.size() - 2 : 0));
  return out;
}

bool IsLeapYear(int16_t yy) {
  const int y = 1900 + yy;
  return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
}

std::string YearOfCode(std::string_view code) {
  // Both characters must be digits before the arithmetic; a code such as "9A" or "2026" is
  // returned as it stands.
  if (code.size() == 2 && code[0] >= '0' && code[0] <= '9' && code[1] >= '0' && code[1] <= '9') {
    return std::to_string(FullYear(static_cast<int16_t>((code[0] - '0') * 10 + (code[1] - '0'))));
  }
  return std::string(code);
}

int FullYear(int16_t yy) { return yy >= 0 && yy <= 49 ? 2000 + yy : 1900 + yy; }

bool IsLeapYearOfDate(int16_t yy) {
  const int y = FullYear(yy);
  return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
}

// When either value is NaN the comparison is false and b comes back, here and in SmallerOf: a NaN
// in a is dropped, while one in b is passed on. The order of the arguments therefore matters, and
// std::max or std::min would answer differently.
double LargerOf(double a, double b) { return a > b ? a : b; }

double SmallerOf(double a, double b) { return a <= b ? a : b; }

std::string FixedText(double x, int width, int decimals) {
  // That longest text has 309 digits, a sign, a point and 60 decimals, 371 characters in all, so
  // the direct conversion fits.
  char buffer[400];  // the longest finite double in fixed form with 60 decimals
  if (std::isfinite(x) && decimals >= 0 && decimals <= 60) {
    // to_chars' fixed form is printf's, without its format parsing and locale.
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, decimals);
    if (ec == std::errc{}) {
      const auto length = static_cast<size_t>(end - buffer);
      const size_t blanks = width > 0 && static_cast<size_t>(width) > length
                                ? static_cast<size_t>(width) - length
                                : 0;
      std::string text(blanks, ' ');
      text.append(buffer, length);
      return text;
    }
  }
  // Takes infinities, NaN and decimals outside 0 to 60. snprintf returns the length the full text
  // would need, which can exceed the buffer; the min limits the copy to the characters really
  // written, without the closing zero byte.
  const int n = std::snprintf(buffer, sizeof buffer, "%*.*f", width, decimals, x);
  return n < 0 ? std::string()
               : std::string(buffer, std::min(static_cast<size_t>(n), sizeof buffer - 1));
}

std::string DoubleToText(double x, int w) {
  // Rounding the magnitude and adding the sign afterwards keeps NumberText free of negative
  // values. For 2.0 / 3 the scaled sum is about 66667.17, so the text is ".66667".
  const double r = RoundMagnitude(std::fabs(x), 5, kRoundingBias);
  std::string text = NumberText(ShortestDigits(r, 16), 16, 'D');
  if (x < 0) text.insert(text.begin(), '-');
  return FirstChars(std::move(text), w);
}

std::string IntegerToText(int16_t n, int w) {
  // Widening to int first matters for -32768, whose magnitude 32768 does not fit in an int16_t.
  std::string text = std::to_string(std::abs(static_cast<int>(n)));
  if (n < 0) text.insert(text.begin(), '-');
  return FirstChars(std::move(text), w);
}

std::string SingleToText(float x, int w) {
  // The rounding is done in double, but the result is narrowed before its digits are taken, so
  // that they are those of a single: 0.1f gives ".1" and not the extra digits its double value
  // shows.
  const float r =
      static_cast<float>(RoundMagnitude(std::fabs(static_cast<double>(x)), 4, kSingleTextBias));
  std::string text = NumberText(ShortestDigits(r, 7), 7, 'E');
  if (x < 0) text.insert(text.begin(), '-');
  return FirstChars(std::move(text), w);
}

bool IsSafeFileName(std::string_view name) {
  if (name.empty()) return false;
  // Spelled-out ranges do not depend on the locale. As points, colons and backslashes fail, a name
  // cannot bring its own extension, drive or directory into FilePath.
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '$';
  });
}

std::string DataFilePath(std::string_view drive, std::string_view directory,
                         std::string_view name) {
  return FilePath(drive, directory, name, ".RND");
}

// For the same arguments this differs from DataFilePath only in the extension, so a work file lies
// beside its data file.
std::string WorkFilePath(std::string_view drive, std::string_view directory,
                         std::string_view name) {
  return FilePath(drive, directory, name, ".NEW");
}

std::string DataFilePath(const CommonBlock& block, std::string_view name) {
  return DataFilePath(block.DataDrive, block.DataDirectory, name);
}

std::string WorkFilePath(const CommonBlock& block, std::string_view name) {
  return WorkFilePath(block.DataDrive, block.DataDirectory, name);
}

}  // namespace lib
