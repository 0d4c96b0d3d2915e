// The sequences of xterm, the VT terminals and the Linux console, as DOS key texts.
#include "platform/key_decoder.h"

#include "platform/codepage437.h"
#include "platform/keyboard.h"

namespace platform {
namespace {

// Longer than any sequence a keyboard sends; a runaway sequence ends here as one unknown key.
constexpr std::size_t kLongestSequence = 32;

DecodedKey Key(const std::string& key, std::size_t consumed) { return DecodedKey{key, consumed}; }
DecodedKey Unknown(std::size_t consumed) { return DecodedKey{keys::kUnknown, consumed}; }

uint8_t At(std::string_view bytes, std::size_t i) { return static_cast<uint8_t>(bytes[i]); }

// The key of a CSI or SS3 sequence with its parameters and final byte.
std::string SequenceKey(bool csi, std::string_view params, char final) {
  const bool plain = params.empty() || params == "1";
  if (plain) {
    switch (final) {
      case 'A':
        return keys::kUp;
      case 'B':
        return keys::kDown;
      case 'C':
        return keys::kRight;
      case 'D':
        return keys::kLeft;
      case 'H':
        return keys::kHome;
      case 'F':
        return keys::kEnd;
      case 'P':
        return keys::kF1;
      case 'Q':
        return keys::kF2;
      case 'R':
        return keys::kF3;
      case 'S':
        return keys::kF4;
      default:
        break;
    }
    if (!csi && final == 'M' && params.empty()) return keys::kEnter;  // keypad Enter
  }
  if (csi && final == '~') {
    static const struct {
      std::string_view params;
      const std::string* key;
    } kTilde[] = {
        {"1", &keys::kHome},   {"2", &keys::kInsert},   {"3", &keys::kDelete}, {"4", &keys::kEnd},
        {"5", &keys::kPageUp}, {"6", &keys::kPageDown}, {"7", &keys::kHome},   {"8", &keys::kEnd},
        {"11", &keys::kF1},    {"12", &keys::kF2},      {"13", &keys::kF3},    {"14", &keys::kF4},
        {"15", &keys::kF5},    {"17", &keys::kF6},      {"18", &keys::kF7},    {"19", &keys::kF8},
        {"20", &keys::kF9},    {"21", &keys::kF10},
    };
    for (const auto& entry : kTilde) {
      if (entry.params == params) return *entry.key;
    }
  }
  return keys::kUnknown;
}

// bytes starts with ESC.
std::optional<DecodedKey> DecodeEscape(std::string_view bytes, bool wait_over) {
  if (bytes.size() == 1) {
    if (wait_over) return Key(keys::kEsc, 1);
    return std::nullopt;
  }
  const char second = bytes[1];
  if (second == '\x1b') return Key(keys::kEsc, 1);        // Esc twice: the second starts anew
  if (second != '[' && second != 'O') return Unknown(2);  // Alt with a key
  const bool csi = second == '[';
  // The Linux console's F1-F5: ESC [ [ A to ESC [ [ E.
  if (csi && bytes.size() >= 3 && bytes[2] == '[') {
    if (bytes.size() < 4) {
      if (wait_over) return Unknown(bytes.size());
      return std::nullopt;
    }
    const char letter = bytes[3];
    if (letter >= 'A' && letter <= 'E')
      return Key(keys::Extended(static_cast<char>(';' + letter - 'A')), 4);
    return Unknown(4);
  }
  // Parameter and intermediate bytes 0x20-0x3F, then one final byte 0x40-0x7E.
  std::size_t i = 2;
  while (i < bytes.size() && i < kLongestSequence) {
    const uint8_t byte = At(bytes, i);
    if (byte >= 0x40 && byte <= 0x7e) {
      return Key(SequenceKey(csi, bytes.substr(2, i - 2), static_cast<char>(byte)), i + 1);
    }
    if (byte < 0x20 || byte > 0x3f) return Unknown(i);  // broken off: keep the byte for later
    ++i;
  }
  if (i >= kLongestSequence || wait_over) return Unknown(i);
  return std::nullopt;
}

std::optional<DecodedKey> DecodeUtf8(std::string_view bytes, bool wait_over) {
  const uint8_t lead = At(bytes, 0);
  std::size_t length = 0;
  char32_t code = 0;
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
    code = lead & 0x1fu;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    code = lead & 0x0fu;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    code = lead & 0x07u;
  } else {
    return Unknown(1);  // a stray continuation byte or a byte UTF-8 never uses
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= bytes.size()) {
      if (wait_over) return Unknown(i);
      return std::nullopt;
    }
    const uint8_t byte = At(bytes, i);
    if ((byte & 0xc0u) != 0x80u) return Unknown(i);
    code = (code << 6) | (byte & 0x3fu);
  }
  const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  if (overlong || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return Unknown(length);
  // A character of code page 437 arrives as its byte, the way the PC keyboard delivered it.
  if (const auto cp437 = UnicodeToCp437High(code)) {
    return Key(std::string(1, static_cast<char>(*cp437)), length);
  }
  return Key(std::string(bytes.substr(0, length)), length);
}

}  // namespace

std::optional<DecodedKey> DecodeKey(std::string_view bytes, bool wait_over) {
  if (bytes.empty()) return std::nullopt;
  const uint8_t first = At(bytes, 0);
  switch (first) {
    case 0x1b:
      return DecodeEscape(bytes, wait_over);
    case 0x7f:
    case 0x08:
      return Key(keys::kBackspace, 1);
    case '\n':
    case '\r':
      return Key(keys::kEnter, 1);
    case 0x00:
      return Key(keys::Extended('\x03'), 1);  // Ctrl-@, as DOS gave it
    default:
      break;
  }
  if (first < 0x80) return Key(std::string(1, static_cast<char>(first)), 1);
  return DecodeUtf8(bytes, wait_over);
}

void KeyDecoder::Feed(std::string_view bytes, Clock::time_point now) {
  if (bytes.empty()) return;
  pending_.append(bytes);
  last_byte_ = now;
}

std::optional<std::string> KeyDecoder::Next(Clock::time_point now) {
  auto decoded = DecodeKey(pending_, now - last_byte_ >= kEscapeWait);
  if (!decoded) return std::nullopt;
  pending_.erase(0, decoded->consumed);
  return std::move(decoded->key);
}

std::optional<KeyDecoder::Clock::time_point> KeyDecoder::Deadline() const {
  if (pending_.empty()) return std::nullopt;
  return last_byte_ + kEscapeWait;
}

}  // namespace platform
