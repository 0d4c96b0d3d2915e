// The print-mask formatter: the mask is split into literal runs and fields, then the values are
// laid into the fields in order.
#include "lib/print_mask.h"

#include <cstdlib>
#include <vector>

#include "lib/sphelp.h"

namespace lib {

namespace {

struct MaskItem {
  enum class Kind { kLiteral, kNumber, kFixedText, kWholeText };
  Kind kind = Kind::kLiteral;
  std::string literal;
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

std::vector<MaskItem> ParseMask(std::string_view mask) {
  std::vector<MaskItem> items;
  auto literal = [&items](char c) {
    if (items.empty() || items.back().kind != MaskItem::Kind::kLiteral) items.emplace_back();
    items.back().literal += c;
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
      literal(c);
      ++i;
    }
  }
  return items;
}

std::string WithThousands(const std::string& digits) {
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string FormatNumber(const MaskItem& field, const DecimalDigits& value) {
  const DecimalDigits r = RoundDigits(value, field.decimals);
  std::string prefix = r.Negative ? "-" : "";
  if (field.dollar) prefix += '$';
  std::string digits = IntegerDigits(r);
  if (field.comma) digits = WithThousands(digits);
  const std::string fraction = field.point ? "." + FractionDigits(r, field.decimals) : "";
  std::string text = prefix + digits + fraction;
  if (digits.empty()) {
    text = prefix + "0" + fraction;
    // The zero before the point gives way to the sign when the field has no room for both.
    if (text.size() > field.width && !fraction.empty() &&
        prefix.size() + fraction.size() <= field.width) {
      text = prefix + fraction;
    }
  }
  if (text.size() > field.width) return "%" + text;
  return std::string(field.width - text.size(), ' ') + text;
}

std::string FormatField(const MaskItem& field, const MaskValue& value) {
  switch (field.kind) {
    case MaskItem::Kind::kNumber:
      return FormatNumber(
          field, value.IsText() ? ShortestDigits(ReadNumber(value.Text()), 16) : value.Number());
    case MaskItem::Kind::kFixedText:
      return PadRight(value.Text(), static_cast<int>(field.width));
    case MaskItem::Kind::kWholeText:
      return value.Text();
    case MaskItem::Kind::kLiteral:
      break;
  }
  return field.literal;
}

}  // namespace

MaskValue::MaskValue(double value)
    : number_(ShortestDigits(value, 16)), text_(DoubleToText(value, 40)) {}

MaskValue::MaskValue(float value)
    : number_(ShortestDigits(value, 7)), text_(SingleToText(value, 40)) {}

MaskValue::MaskValue(std::string_view text) : is_text_(true), text_(text) {}

MaskValue MaskValue::FromInteger(long long value) {
  MaskValue out;
  const unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                                 : static_cast<unsigned long long>(value);
  std::string digits = std::to_string(magnitude);
  out.text_ = value < 0 ? "-" + digits : digits;
  out.number_.PointPosition = static_cast<int>(digits.size());
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  out.number_.Digits = digits;
  out.number_.Negative = value < 0;
  if (digits.empty()) out.number_ = DecimalDigits{};
  return out;
}

std::string FormatMask(std::string_view mask, std::span<const MaskValue> values) {
  const std::vector<MaskItem> items = ParseMask(mask);
  bool has_field = false;
  for (const MaskItem& item : items) has_field |= item.kind != MaskItem::Kind::kLiteral;
  if (!has_field) return std::string(mask);

  std::string out;
  size_t next = 0;
  do {
    for (const MaskItem& item : items) {
      if (item.kind == MaskItem::Kind::kLiteral) {
        out += item.literal;
      } else if (next == values.size()) {
        return out;
      } else {
        out += FormatField(item, values[next++]);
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
