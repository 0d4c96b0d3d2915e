// Code page 437, the character set of the PC screen and of every text in the data files, as
// Unicode. Codes 1-31 and 127 are the PC's glyphs (smileys, arrows, the house), not control
// codes: whatever byte a program or a data file puts on the screen is drawn, never obeyed.
#pragma once

#include <cstdint>
#include <optional>

namespace platform {

// The glyph of a code page 437 byte; never a control character.
char32_t Cp437ToUnicode(uint8_t byte);

// The code page 437 byte (128-255) that shows the character, for keys typed as UTF-8; empty
// when code page 437 has no such character above 127.
std::optional<uint8_t> UnicodeToCp437High(char32_t character);

}  // namespace platform
