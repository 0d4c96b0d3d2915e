// The print-mask formatter: the mask is split into literal runs and fields, then the values are
// laid into the fields in order.
//
// A number goes into its field without a heap text: its digits (ShortestDigits' rule) are held in
// a small buffer, rounded there as RoundDigits rounds and written straight into the line. Reports
// print tens of thousands of money fields, and this is where their time went.
#include "lib/print_mask.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "lib/sphelp.h"

namespace lib {

namespace {

struct MaskItem {
  enum class Kind { kLiteral, kNumber, kFixedText, kWholeText };
  Kind kind = Kind::kLiteral;
  size_t literal_at = 0;  // a run of the mask: its place and length
  size_t literal_size = 0;
  size_t width = 0;  // the field's characters; the width a number must fit in
  bool dollar = false;
  bool comma = false;
  bool point = false;
  int decimals = 0;
};

bool At(std::string_view s, size_t i, char c) { return i < s.size() && s[i] == c; }

// A number field from position i: "$$", "#", or "." followed by "#". Returns the position after it.
size_t ParseNumberField(std::string_view mask, size_t i, MaskItem& field) {
  field.kind = MaskItem::Kind::kNumber;
  const size_t start = i;
  if (At(mask, i, '$')) {
    field.dollar = true;
    i += 2;
  }
  for (; i < mask.size(); ++i) {
    const char c = mask[i];
    if (c == '#') {
      if (field.point) ++field.decimals;
    } else if (c == ',' && !field.point && At(mask, i + 1, '#')) {
      field.comma = true;
    } else if (c == '.' && !field.point) {
      field.point = true;
    } else {
      break;
    }
  }
  field.width = i - start;
  return i;
}

void ParseMask(std::string_view mask, std::vector<MaskItem>& items) {
  items.clear();
  // Literal characters stand next to each other in the mask, so a run is a place and a length.
  auto literal = [&](size_t i) {
    if (items.empty() || items.back().kind != MaskItem::Kind::kLiteral) {
      items.emplace_back();
      items.back().literal_at = i;
    }
    ++items.back().literal_size;
  };
  size_t i = 0;
  while (i < mask.size()) {
    const char c = mask[i];
    if (c == '#' || (c == '$' && At(mask, i + 1, '$')) || (c == '.' && At(mask, i + 1, '#'))) {
      MaskItem field;
      i = ParseNumberField(mask, i, field);
      items.push_back(field);
    } else if (c == '&') {
      MaskItem field;
      field.kind = MaskItem::Kind::kWholeText;
      items.push_back(field);
      ++i;
    } else if (c == '\\' && mask.find('\\', i + 1) != std::string_view::npos) {
      const size_t end = mask.find('\\', i + 1);
      MaskItem field;
      field.kind = MaskItem::Kind::kFixedText;
      field.width = end - i + 1;
      items.push_back(field);
      i = end + 1;
    } else {
      literal(i);
      ++i;
    }
  }
}

// A number's decimal digits as DecimalDigits holds them (value = 0.digits x 10^point, no leading
// or trailing zeros, none for zero), in a buffer of its own: a double's shortest form has at most
// 17 digits, an integer at most 20, and rounding adds at most one.
struct SmallDigits {
  bool negative = false;
  int count = 0;
  int point = 0;
  char digits[24] = {};
};

void StripTrailingZeros(SmallDigits& d) {
  while (d.count > 0 && d.digits[d.count - 1] == '0') --d.count;
  if (d.count == 0) d = SmallDigits{};
}

// to_chars' scientific form, "-d.ddde+xx", into digits and point position.
void ParseScientific(const char* text, const char* end, SmallDigits& out) {
  out = SmallDigits{};
  const char* p = text;
  if (p < end && *p == '-') {
    out.negative = true;
    ++p;
  }
  for (; p < end && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9' && out.count < static_cast<int>(sizeof out.digits)) {
      out.digits[out.count++] = *p;
    }
  }
  int exponent = 0;
  if (p < end) {
    ++p;
    if (p < end && *p == '+') ++p;
    std::from_chars(p, end, exponent);
  }
  out.point = exponent + 1;
  StripTrailingZeros(out);
}

// ShortestDigits' rule: the shortest digits that give the value back, cut to max_digits.
template <class T>
SmallDigits Shortest(T value, int max_digits) {
  SmallDigits out;
  if (!std::isfinite(value) || value == 0) return out;
  char buffer[64];
  auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  ParseScientific(buffer, end, out);
  if (out.count > max_digits) {
    auto [end2, ec2] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                     std::chars_format::scientific, max_digits - 1);
    ParseScientific(buffer, end2, out);
  }
  return out;
}

SmallDigits IntegerDigitsOf(long long value) {
  SmallDigits out;
  const unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                                 : static_cast<unsigned long long>(value);
  const auto [end, ec] = std::to_chars(out.digits, out.digits + sizeof out.digits, magnitude);
  out.count = static_cast<int>(end - out.digits);
  out.point = out.count;
  out.negative = value < 0;
  StripTrailingZeros(out);
  return out;
}

// The shortest digits of a double that is the double nearest to n / 10^places for a whole n below
// 2^52, as a money amount rounded to its cents is: those of n, point moved. Its rounding interval
// is then narrower than 10^-places, so no other decimal of as few digits lies in it, and n's is
// the one Shortest would find. Any other value gives false.
bool ScaledDigits(double value, int places, SmallDigits& out) {
  static constexpr std::array<double, 23> kPowers = {
      1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};  // all exact
  if (places < 0 || places >= static_cast<int>(kPowers.size())) return false;
  const double scale = kPowers[static_cast<size_t>(places)];
  const double n = std::nearbyint(std::fabs(value) * scale);
  if (!(n > 0 && n < 0x1p52) || n / scale != std::fabs(value)) return false;
  out = IntegerDigitsOf(static_cast<long long>(n));
  out.point -= places;
  out.negative = value < 0;
  return true;
}

// RoundDigits' rule: to `places` decimals, halves away from zero; a zero loses its sign.
void Round(SmallDigits& d, int places) {
  if (d.count == 0) return;
  const long keep = static_cast<long>(d.point) + places;
  if (keep >= d.count) return;
  if (keep < 0) {
    d = SmallDigits{};
    return;
  }
  const bool round_up = d.digits[keep] >= '5';
  d.count = static_cast<int>(keep);
  if (round_up) {
    long i = keep - 1;
    while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
    if (i < 0) {
      std::memmove(d.digits + 1, d.digits, static_cast<size_t>(d.count));
      d.digits[0] = '1';
      ++d.count;
      ++d.point;
    } else {
      ++d.digits[i];
    }
  }
  StripTrailingZeros(d);
}

// The number in its field, appended to out: blanks before it, or "%" when it is too wide.
void AppendNumber(const MaskItem& field, SmallDigits r, std::string& out) {
  Round(r, field.decimals);
  const size_t prefix = (r.negative ? 1 : 0) + (field.dollar ? 1 : 0);
  const size_t integer = r.count == 0 || r.point <= 0 ? 0 : static_cast<size_t>(r.point);
  const size_t commas = field.comma && integer > 0 ? (integer - 1) / 3 : 0;
  const size_t fraction = field.point ? 1 + static_cast<size_t>(field.decimals) : 0;
  size_t zero = integer == 0 ? 1 : 0;
  // The zero before the point gives way to the sign when the field has no room for both.
  if (zero == 1 && prefix + 1 + fraction > field.width && fraction > 0 &&
      prefix + fraction <= field.width) {
    zero = 0;
  }
  const size_t length = prefix + integer + commas + zero + fraction;
  const size_t lead = length > field.width ? 1 : field.width - length;  // "%" or the blanks
  const size_t at = out.size();
  out.resize(at + lead + length);
  char* p = out.data() + at;
  if (length > field.width) {
    *p++ = '%';
  } else {
    p = std::fill_n(p, lead, ' ');
  }
  if (r.negative) *p++ = '-';
  if (field.dollar) *p++ = '$';
  for (size_t j = 0; j < integer; ++j) {
    if (field.comma && j > 0 && (integer - j) % 3 == 0) *p++ = ',';
    *p++ = j < static_cast<size_t>(r.count) ? r.digits[j] : '0';
  }
  if (zero == 1) *p++ = '0';
  if (field.point) {
    *p++ = '.';
    for (int j = 0; j < field.decimals; ++j) {
      const long index = static_cast<long>(r.point) + j;
      *p++ = index >= 0 && index < r.count ? r.digits[index] : '0';
    }
  }
}

}  // namespace

struct MaskValueAccess {
  // The value's digits for a field of `places` decimals.
  static SmallDigits Digits(const MaskValue& v, int places) {
    SmallDigits out;
    switch (v.kind_) {
      case MaskValue::Kind::kDouble:
        if (ScaledDigits(v.double_, places, out)) return out;
        return Shortest(v.double_, 16);
      case MaskValue::Kind::kSingle:
        return Shortest(v.single_, 7);
      case MaskValue::Kind::kInteger:
        return IntegerDigitsOf(v.integer_);
      case MaskValue::Kind::kText:
        break;
    }
    // A text's number comes through ShortestDigits(.., 16): never more digits than the buffer.
    const DecimalDigits d = ShortestDigits(ReadNumber(v.text_), 16);
    assert(d.Digits.size() < sizeof out.digits);
    out.negative = d.Negative;
    out.count = static_cast<int>(std::min(d.Digits.size(), sizeof out.digits - 1));
    std::memcpy(out.digits, d.Digits.data(), static_cast<size_t>(out.count));
    out.point = d.PointPosition;
    return out;
  }
};

std::string MaskValue::Text() const {
  switch (kind_) {
    case Kind::kDouble:
      return DoubleToText(double_, 40);
    case Kind::kSingle:
      return SingleToText(single_, 40);
    case Kind::kInteger:
      return std::to_string(integer_);
    case Kind::kText:
      break;
  }
  return text_;
}

std::string FormatMask(std::string_view mask, std::span<const MaskValue> values) {
  // The last masks parsed, kept: a report's columns take the same few masks line after line.
  struct Parsed {
    std::string mask;
    std::vector<MaskItem> items;
    bool has_field = false;
  };
  thread_local std::array<Parsed, 8> parsed;
  thread_local size_t next_slot = 0;
  const Parsed* found = nullptr;
  for (const Parsed& p : parsed) {
    if (!p.items.empty() && p.mask == mask) {
      found = &p;
      break;
    }
  }
  if (found == nullptr) {
    Parsed& slot = parsed[next_slot];
    next_slot = (next_slot + 1) % parsed.size();
    ParseMask(mask, slot.items);
    slot.mask.assign(mask);
    slot.has_field = false;
    for (const MaskItem& item : slot.items) slot.has_field |= item.kind != MaskItem::Kind::kLiteral;
    found = &slot;
  }
  const std::vector<MaskItem>& items = found->items;
  const bool has_field = found->has_field;
  if (!has_field) return std::string(mask);

  std::string out;
  size_t next = 0;
  do {
    for (const MaskItem& item : items) {
      if (item.kind == MaskItem::Kind::kLiteral) {
        out.append(mask.substr(item.literal_at, item.literal_size));
        continue;
      }
      if (next == values.size()) return out;
      const MaskValue& value = values[next++];
      switch (item.kind) {
        case MaskItem::Kind::kNumber:
          AppendNumber(item, MaskValueAccess::Digits(value, item.decimals), out);
          break;
        case MaskItem::Kind::kFixedText:
          out += PadRight(value.Text(), static_cast<int>(item.width));
          break;
        case MaskItem::Kind::kWholeText:
          out += value.Text();
          break;
        case MaskItem::Kind::kLiteral:
          break;
      }
    }
  } while (next < values.size());
  return out;
}

std::string FormatMask(std::string_view mask, std::initializer_list<MaskValue> values) {
  return FormatMask(mask, std::span<const MaskValue>(values.begin(), values.size()));
}

std::string FormatMask(std::string_view mask, const MaskValue& value) {
  return FormatMask(mask, std::span<const MaskValue>(&value, 1));
}

}  // namespace lib
