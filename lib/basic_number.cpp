// Reading numbers out of texts and writing their decimal digits, as the programs' BASIC did.
#include "lib/basic_number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace lib {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Parses to_chars' scientific form, "-d.ddde+xx", into digits and point position.
DecimalDigits ParseScientific(std::string_view text) {
  DecimalDigits out;
  size_t i = 0;
  if (i < text.size() && text[i] == '-') {
    out.Negative = true;
    ++i;
  }
  // Digits from both sides of the point run together. Scientific form has a single digit before
  // the point, so the exponent alone fixes where the point stands.
  for (; i < text.size() && text[i] != 'e'; ++i) {
    if (IsDigit(text[i])) out.Digits += text[i];
  }
  int exponent = 0;
  if (i < text.size()) {
    std::string_view exp_text = text.substr(i + 1);
    // from_chars takes a leading "-" but not a "+", so "e+03" would otherwise leave the exponent
    // at 0.
    if (!exp_text.empty() && exp_text[0] == '+') exp_text.remove_prefix(1);
    std::from_chars(exp_text.data(), exp_text.data() + exp_text.size(), exponent);
  }
  // d.ddd x 10^e equals 0.dddd x 10^(e+1): "2.675e+00" gives "2675" with point 1, and "1e-05"
  // gives "1" with point -4.
  out.PointPosition = exponent + 1;
  while (!out.Digits.empty() && out.Digits.back() == '0') out.Digits.pop_back();
  if (out.Digits.empty()) out = DecimalDigits{};
  return out;
}

// A template, so that a single is converted at its own precision: 0.1f gives "1", where widening
// it to a double first would bring out the digits of its binary error.
template <class T>
DecimalDigits Shortest(T value, int max_digits) {
  if (!std::isfinite(value) || value == 0) return DecimalDigits{};
  max_digits = std::max(max_digits, 1);
  char buffer[64];
  auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  DecimalDigits out = ParseScientific(std::string_view(buffer, static_cast<size_t>(end - buffer)));
  // 0.1 + 0.2 needs 17 digits (0.30000000000000004), so with a limit of 16 it is converted again
  // with 15 decimals and ends as "3". The value itself is rounded, not the digits already found,
  // which avoids rounding twice.
  if (static_cast<int>(out.Digits.size()) > max_digits) {
    auto [end2, ec2] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                     std::chars_format::scientific, max_digits - 1);
    out = ParseScientific(std::string_view(buffer, static_cast<size_t>(end2 - buffer)));
  }
  return out;
}

}  // namespace

double ReadNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // Rebuilt in the form from_chars reads: it takes neither "+" nor "D".
  std::string number;
  bool seen_digit = false;
  bool seen_point = false;
  for (; i < text.size(); ++i) {
    if (IsDigit(text[i])) {
      seen_digit = true;
    } else if (text[i] == '.' && !seen_point) {
      seen_point = true;
    } else {
      break;
    }
    number += text[i];
  }
  if (!seen_digit) return 0;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    size_t j = i + 1;
    // Held apart until a digit follows, so that "1E+" still reads as 1. A "D" becomes "e" here.
    std::string exponent = "e";
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
    size_t first_digit = j;
    while (j < text.size() && IsDigit(text[j])) exponent += text[j++];
    if (j > first_digit) number += exponent;
  }
  double value = 0;
  auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  // from_chars reports too large and too small alike, so "1E999" and "1E-999" both read as 0.
  if (ec != std::errc{} || !std::isfinite(value)) return 0;
  return negative ? -value : value;
}

DecimalDigits ShortestDigits(double value, int max_digits) { return Shortest(value, max_digits); }

DecimalDigits ShortestDigits(float value, int max_digits) { return Shortest(value, max_digits); }

DecimalDigits RoundDigits(DecimalDigits value, int places) {
  if (value.IsZero()) return DecimalDigits{};
  // The count of digits that stay: 2.675 is "2675" with point 1, so two places keep 3 digits, and
  // the "5" after them rounds "267" up to "268".
  const long keep = static_cast<long>(value.PointPosition) + places;
  if (keep >= static_cast<long>(value.Digits.size())) return value;
  // The first digit lies at least one place beyond the one that decides, so the value is below a
  // tenth of the last place and cannot round up.
  if (keep < 0) return DecimalDigits{};
  const bool round_up = value.Digits[static_cast<size_t>(keep)] >= '5';
  value.Digits.resize(static_cast<size_t>(keep));
  if (round_up) {
    long i = keep - 1;
    while (i >= 0 && value.Digits[static_cast<size_t>(i)] == '9') {
      value.Digits[static_cast<size_t>(i)] = '0';
      --i;
    }
    // The carry ran off the front: 9.995 at two places goes from "999" to "1000" and point 2,
    // which is 10.00. With keep at 0 there are no digits to carry through, and 0.5 at no places
    // becomes "1" with point 1.
    if (i < 0) {
      value.Digits.insert(value.Digits.begin(), '1');
      ++value.PointPosition;
    } else {
      ++value.Digits[static_cast<size_t>(i)];
    }
  }
  while (!value.Digits.empty() && value.Digits.back() == '0') value.Digits.pop_back();
  if (value.Digits.empty()) return DecimalDigits{};
  return value;
}

std::string IntegerDigits(const DecimalDigits& value) {
  if (value.IsZero() || value.PointPosition <= 0) return {};
  const size_t count = static_cast<size_t>(value.PointPosition);
  std::string out = value.Digits.substr(0, count);
  out.append(count - out.size(), '0');
  return out;
}

std::string FractionDigits(const DecimalDigits& value, int places) {
  std::string out;
  for (int j = 0; j < places; ++j) {
    // A negative index is an implied zero after the point: 0.05 is "5" with point -1, so two
    // places give "05".
    const long index = static_cast<long>(value.PointPosition) + j;
    out += index >= 0 && index < static_cast<long>(value.Digits.size())
               ? value.Digits[static_cast<size_t>(index)]
               : '0';
  }
  return out;
}

}  // namespace lib
