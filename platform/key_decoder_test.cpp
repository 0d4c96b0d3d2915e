/*
 * Pins down how terminal bytes become DOS key texts, first through DecodeKey, which looks at one
 * buffer, then through KeyDecoder, which gathers bytes over time. DecodeKey gives no value while
 * more bytes could still complete a key, and otherwise one key with the number of bytes it used
 * up. The decoder tests pass every time point in by hand, so they check the escape wait without
 * sleeping.
 */
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include "platform/keyboard.h"

namespace platform {
namespace {

// One row of the table: the input, whether the wait for more bytes has run out, and the key and
// byte count expected. The texts are std::string rather than char pointers because DOS extended
// keys begin with a NUL byte.
struct DecodeCase {
  const char* name;
  std::string bytes;
  bool wait_over;
  std::string key;
  std::size_t consumed;
};

TEST(KeyDecoder, TerminalSequencesBecomeDosKeys) {
  using namespace std::string_literals;
  // The consumed count shows what stays behind for the next key. "\x1b[99;5~z" has eight bytes and
  // uses seven, so the "z" remains, and "\x1b[1\x01" uses three, so the control byte that broke
  // the sequence is still delivered as a key of its own. Rows holding a NUL need the s suffix,
  // since a plain literal would end at it.
  const DecodeCase cases[] = {
      {"lone Esc after the wait", "\x1b", true, keys::kEsc, 1},
      {"Esc twice", "\x1b\x1b", false, keys::kEsc, 1},
      {"Backspace as 127", "\x7f", false, keys::kBackspace, 1},
      {"Backspace as 8", "\x08", false, keys::kBackspace, 1},
      {"LF", "\n", false, keys::kEnter, 1},
      {"CR", "\r", false, keys::kEnter, 1},
      {"Tab", "\t", false, keys::kTab, 1},
      {"Ctrl-C is a key", "\x03", false, "\x03", 1},
      {"Ctrl-Z is a key", "\x1a", false, "\x1a", 1},
      {"Ctrl-S is a key", "\x13", false, "\x13", 1},
      {"printable", "a", false, "a", 1},
      {"one key at a time", "ab", false, "a", 1},
      {"xterm F1", "\x1bOP", false, keys::kF1, 3},
      {"xterm F4", "\x1bOS", false, keys::kF4, 3},
      {"VT F1", "\x1b[11~", false, keys::kF1, 5},
      {"F5", "\x1b[15~", false, keys::kF5, 5},
      {"F6", "\x1b[17~", false, keys::kF6, 5},
      {"F9", "\x1b[20~", false, keys::kF9, 5},
      {"F10", "\x1b[21~", false, keys::kF10, 5},
      {"Linux console F1", "\x1b[[A", false, keys::kF1, 4},
      {"Linux console F5", "\x1b[[E", false, keys::kF5, 4},
      {"Up", "\x1b[A", false, keys::kUp, 3},
      {"Down", "\x1b[B", false, keys::kDown, 3},
      {"Right", "\x1b[C", false, keys::kRight, 3},
      {"Left", "\x1b[D", false, keys::kLeft, 3},
      {"Up in application mode", "\x1bOA", false, keys::kUp, 3},
      {"Home xterm", "\x1b[H", false, keys::kHome, 3},
      {"End xterm", "\x1b[F", false, keys::kEnd, 3},
      {"Home application", "\x1bOH", false, keys::kHome, 3},
      {"Home VT", "\x1b[1~", false, keys::kHome, 4},
      {"End VT", "\x1b[4~", false, keys::kEnd, 4},
      {"Home rxvt", "\x1b[7~", false, keys::kHome, 4},
      {"End rxvt", "\x1b[8~", false, keys::kEnd, 4},
      {"Ins", "\x1b[2~", false, keys::kInsert, 4},
      {"Del", "\x1b[3~", false, keys::kDelete, 4},
      {"PgUp", "\x1b[5~", false, keys::kPageUp, 4},
      {"PgDn", "\x1b[6~", false, keys::kPageDown, 4},
      {"a key after a sequence stays", "\x1b[6~x", false, keys::kPageDown, 4},
      {"unknown CSI consumed whole", "\x1b[99;5~z", false, keys::kUnknown, 7},
      {"modified arrow is unknown", "\x1b[1;5C", false, keys::kUnknown, 6},
      {"unknown SS3", "\x1bOz", false, keys::kUnknown, 3},
      {"Alt with a letter", "\x1bx", false, keys::kUnknown, 2},
      {"cut off sequence after the wait", "\x1b[1", true, keys::kUnknown, 3},
      {"sequence broken by a byte", "\x1b[1\x01", false, keys::kUnknown, 3},
      {"UTF-8 of code page 437 (e acute)", "\xc3\xa9", false, "\x82", 2},
      {"UTF-8 of code page 437 (box)", "\xe2\x95\x94", false, "\xc9", 3},
      {"UTF-8 outside code page 437", "\xe2\x82\xac", false, "\xe2\x82\xac", 3},
      {"four-byte UTF-8", "\xf0\x9f\x98\x80", false, "\xf0\x9f\x98\x80", 4},
      {"stray continuation byte", "\x80", false, keys::kUnknown, 1},
      {"broken UTF-8", "\xc3x", false, keys::kUnknown, 1},
      {"overlong UTF-8", "\xe0\x80\xaf", false, keys::kUnknown, 3},
      {"cut off UTF-8 after the wait", "\xe2\x82", true, keys::kUnknown, 2},
      {"NUL as DOS gave Ctrl-@", "\0"s, false, "\0\x03"s, 1},
  };
  for (const auto& c : cases) {
    // All rows fail at the same source lines, so the trace names the row in the message.
    SCOPED_TRACE(c.name);
    const auto decoded = DecodeKey(c.bytes, c.wait_over);
    // ASSERT leaves the test here, because the lines below dereference the optional. One row
    // without a key therefore also ends the rows after it.
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->key, c.key);
    EXPECT_EQ(decoded->consumed, c.consumed);
  }
}

TEST(KeyDecoder, WaitsForTheRestOfAKey) {
  // Each text is a proper beginning of a longer key, so with the wait still running the decoder
  // must hold back rather than guess.
  for (const char* start : {"\x1b", "\x1b[", "\x1b[1", "\x1b[15", "\x1bO", "\x1b[[", "\xe2\x82"}) {
    SCOPED_TRACE(start);
    EXPECT_FALSE(DecodeKey(start, false).has_value());
  }
  // With no bytes at all there is no key, even when the wait is over.
  EXPECT_FALSE(DecodeKey("", true).has_value());
}

TEST(KeyDecoder, RunawaySequenceEndsAsOneKey) {
  // 102 bytes of a sequence whose final byte never comes. The decoder must give up by length
  // alone, since wait_over is false, or endless parameters would block the keyboard.
  const std::string runaway = "\x1b[" + std::string(100, '1');
  const auto decoded = DecodeKey(runaway, false);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(decoded->key, keys::kUnknown);
  // A bound, not an exact count, so the decoder's limit may change below 40 without touching the
  // test.
  EXPECT_LE(decoded->consumed, 40u);
}

TEST(KeyDecoder, LoneEscIsAKeyOnlyAfterTheWait) {
  using Clock = KeyDecoder::Clock;
  // The clock's epoch serves as a fixed start; only differences from it matter.
  const Clock::time_point start{};
  KeyDecoder decoder;
  decoder.Feed("\x1b", start);
  EXPECT_FALSE(decoder.Next(start + kEscapeWait / 2).has_value());
  ASSERT_TRUE(decoder.Deadline().has_value());
  // The deadline tells a caller how long it may sleep before asking Next again.
  EXPECT_EQ(*decoder.Deadline(), start + kEscapeWait);
  // The deadline itself already counts as over: at exactly start + kEscapeWait the Esc is
  // delivered.
  EXPECT_EQ(decoder.Next(start + kEscapeWait), keys::kEsc);
  EXPECT_TRUE(decoder.Empty());
  // With the buffer empty there is nothing left to time, so the deadline goes too.
  EXPECT_FALSE(decoder.Deadline().has_value());
}

TEST(KeyDecoder, SequenceSplitAcrossReadsIsOneKey) {
  using Clock = KeyDecoder::Clock;
  const Clock::time_point start{};
  KeyDecoder decoder;
  decoder.Feed("\x1b", start);
  EXPECT_FALSE(decoder.Next(start + kEscapeWait / 2).has_value());
  // Fed at half a wait, this moves the deadline to one and a half waits, so the Next at one full
  // wait still finds the sequence open.
  decoder.Feed("[2", start + kEscapeWait / 2);
  // The wait counts from the last byte, so a slow line does not break a sequence.
  EXPECT_FALSE(decoder.Next(start + kEscapeWait).has_value());
  // The "~" completes Ins and the "a" arrives in the same read, so two calls of Next must give two
  // keys without another Feed.
  decoder.Feed("~a", start + kEscapeWait);
  EXPECT_EQ(decoder.Next(start + kEscapeWait), keys::kInsert);
  EXPECT_EQ(decoder.Next(start + kEscapeWait), "a");
  EXPECT_FALSE(decoder.Next(start + 10 * kEscapeWait).has_value());
}

}  // namespace
}  // namespace platform
