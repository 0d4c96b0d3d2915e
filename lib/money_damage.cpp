// Money fields that are not finite numbers.
#include "lib/money_damage.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "lib/record_view.h"

namespace lib {

bool IsFiniteField(std::string_view bytes) {
  if (bytes.size() == 8) return std::isfinite(LoadDouble(bytes.data()));  // one load
  uint64_t bits = 0;
  // Going from the last byte to the first puts bytes[0] lowest: 00 00 80 7F becomes 0x7F800000, an
  // infinity as a single.
  for (size_t i = bytes.size(); i-- > 0;) bits = bits << 8 | static_cast<unsigned char>(bytes[i]);
  if (bytes.size() == 8) return std::isfinite(std::bit_cast<double>(bits));
  if (bytes.size() == 4) return std::isfinite(std::bit_cast<float>(static_cast<uint32_t>(bits)));
  return true;
}

std::string MoneyDamageMarker(int width) {
  constexpr std::string_view kMarker = "DAMAGED";
  if (width <= 0) return {};
  // Width 5 gives "*****": part of the word could be misread.
  if (width < static_cast<int>(kMarker.size())) return std::string(static_cast<size_t>(width), '*');
  // Right-aligned like a number: width 10 gives three blanks, then the word.
  return std::string(static_cast<size_t>(width) - kMarker.size(), ' ') + std::string(kMarker);
}

}  // namespace lib
