// Terminal bytes to DOS key texts (see keyboard.h). Decoding is a function of the bytes waiting
// and of whether the short wait for the rest of an escape sequence is over; KeyDecoder adds the
// clock so that a lone Esc is told from the start of a sequence.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct DecodedKey {
  std::string key;           // the DOS key text
  std::size_t consumed = 0;  // bytes of the input it took
};

// The first key of bytes; empty when bytes may be the start of a longer key and the wait for
// its rest is not over (wait_over false). With wait_over, every non-empty input gives a key.
std::optional<DecodedKey> DecodeKey(std::string_view bytes, bool wait_over);

// How long the rest of an escape sequence may take after its last byte before the Esc counts
// as a key of its own.
inline constexpr std::chrono::milliseconds kEscapeWait{100};

class KeyDecoder {
 public:
  using Clock = std::chrono::steady_clock;

  void Feed(std::string_view bytes, Clock::time_point now);
  // The next key if one is complete at this time.
  std::optional<std::string> Next(Clock::time_point now);
  // When Next() will give up waiting for the rest of a sequence; empty when nothing waits.
  std::optional<Clock::time_point> Deadline() const;
  bool Empty() const { return pending_.empty(); }

 private:
  std::string pending_;
  Clock::time_point last_byte_{};
};

}  // namespace platform
