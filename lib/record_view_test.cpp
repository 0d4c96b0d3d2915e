/*
 * Checks the record byte view by writing a field through one accessor and reading the raw bytes
 * back through another, so the stored encoding is tested apart from the round trip. Patterned
 * records and comparisons with a saved copy show any write that strays outside its field.
 * Positions are 1-based, as the accessors take them. A field outside the record behaves
 * differently per build, so the last part compiles one of two tests, depending on NDEBUG.
 */
#include "lib/record_view.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace lib {
namespace {

std::string Hex(std::string_view bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (const char c : bytes) {
    // Through unsigned char, because a signed char of 0x80 or more would shift to a negative index
    // into digits.
    const auto b = static_cast<unsigned char>(c);
    if (!out.empty()) out += ' ';
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

// A record whose every byte differs, so that a stray write shows.
RecordView Patterned(size_t length) {
  std::string bytes(length, '\0');
  // Byte i holds 0xA0 + i, so a record of 9 runs from A0 to A8. The values stay distinct up to a
  // length of 256.
  for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>(0xA0 + i);
  return RecordView(bytes);
}

TEST(RecordView, Int16IsLittleEndianTwosComplement) {
  const struct {
    int16_t value;
    const char* bytes;
  } cases[] = {
      {0, "00 00"},  {1, "01 00"},     {256, "00 01"},    {-1, "FF FF"},
      {-2, "FE FF"}, {32767, "FF 7F"}, {-32768, "00 80"}, {-300, "D4 FE"},
  };
  for (const auto& c : cases) {
    RecordView r(6);
    r.SetInt16(3, c.value);
    EXPECT_EQ(Hex(r.Bytes(3, 2)), c.bytes) << c.value;
    EXPECT_EQ(r.Int16(3), c.value);
    // The field takes bytes 3 and 4 of 6; the pairs on both sides must still be zero.
    EXPECT_EQ(Hex(r.Bytes(1, 2)), "00 00");
    EXPECT_EQ(Hex(r.Bytes(5, 2)), "00 00");
  }
}

TEST(RecordView, SingleAndDoubleAreIeeeLittleEndian) {
  const struct {
    float value;
    const char* bytes;
  } singles[] = {
      {0.0f, "00 00 00 00"}, {1.0f, "00 00 80 3F"},  {-2.5f, "00 00 20 C0"},
      {0.1f, "CD CC CC 3D"}, {-0.0f, "00 00 00 80"}, {1e6f, "00 24 74 49"},
  };
  for (const auto& c : singles) {
    RecordView r(9);
    r.SetSingle(2, c.value);
    EXPECT_EQ(Hex(r.Bytes(2, 4)), c.bytes) << c.value;
    // Compared as bits, because -0.0f == 0.0f would hide a lost sign.
    EXPECT_EQ(std::bit_cast<uint32_t>(r.Single(2)), std::bit_cast<uint32_t>(c.value));
  }
  const struct {
    double value;
    const char* bytes;
  } doubles[] = {
      {0.0, "00 00 00 00 00 00 00 00"},    {1.0, "00 00 00 00 00 00 F0 3F"},
      {-0.5, "00 00 00 00 00 00 E0 BF"},   {0.1, "9A 99 99 99 99 99 B9 3F"},
      {100.25, "00 00 00 00 00 10 59 40"}, {-1234.56, "0A D7 A3 70 3D 4A 93 C0"},
  };
  for (const auto& c : doubles) {
    RecordView r(11);
    r.SetDouble(3, c.value);
    EXPECT_EQ(Hex(r.Bytes(3, 8)), c.bytes) << c.value;
    EXPECT_EQ(std::bit_cast<uint64_t>(r.Double(3)), std::bit_cast<uint64_t>(c.value));
  }
}

TEST(RecordView, NumbersReadFromStoredBytes) {
  // Bytes as another program wrote them, at odd positions.
  RecordView r(std::string("\x01\xFE\xFF\x00\x00\x20\xC0\x00\x00\x00\x00\x00\x00\xF0\xBF", 15));
  // The 15 bytes are one filler, then an int16 at 2..3, a single at 4..7 and a double at 8..15.
  EXPECT_EQ(r.Int16(2), -2);
  EXPECT_EQ(r.Single(4), -2.5f);
  EXPECT_EQ(r.Double(8), -1.0);
}

TEST(RecordView, TextIsPaddedWithBlanksOrCutToWidth) {
  const struct {
    std::string text;
    std::string stored;
  } cases[] = {
      {"", "     "},
      {"AB", "AB   "},
      {"ABCDE", "ABCDE"},
      {"ABCDEFGH", "ABCDE"},
      {std::string("A\0B", 3), std::string("A\0B  ", 5)},
      {"\xC9\xCD", "\xC9\xCD   "},  // code page 437 bytes stay bytes
  };
  for (const auto& c : cases) {
    RecordView r = Patterned(9);
    r.SetText(3, 5, c.text);
    EXPECT_EQ(r.Text(3, 5), c.stored);
    // The field is bytes 3..7 of 9, so bytes 1..2 and 8..9 must keep the pattern, even when the
    // text is longer than the field.
    EXPECT_EQ(r.bytes().substr(0, 2), Patterned(9).bytes().substr(0, 2));
    EXPECT_EQ(r.bytes().substr(7), Patterned(9).bytes().substr(7));
  }
  RecordView r(4);
  r.SetText(1, 4, "ab  ");
  EXPECT_EQ(r.Text(1, 4), "ab  ") << "reads give the field as stored, blanks included";
}

TEST(RecordView, UntouchedBytesSurviveEveryWrite) {
  RecordView r = Patterned(40);
  const RecordView before = r;
  r.SetText(1, 6, "C1");
  r.SetInt16(10, -5);
  r.SetSingle(15, 3.5f);
  r.SetDouble(25, 42.0);
  r.SetBytes(35, std::string("\0\1", 2));
  for (int pos = 1; pos <= 40; ++pos) {
    // SetText pads "C1" to its full width, so all of bytes 1..6 count as written.
    const bool written = pos <= 6 || (pos >= 10 && pos <= 11) || (pos >= 15 && pos <= 18) ||
                         (pos >= 25 && pos <= 32) || (pos >= 35 && pos <= 36);
    if (!written) {
      EXPECT_EQ(r.Bytes(pos, 1), before.Bytes(pos, 1)) << "byte " << pos;
    }
  }
  EXPECT_EQ(r.size(), 40u);
  EXPECT_EQ(Hex(r.Bytes(35, 2)), "00 01");
}

TEST(RecordView, FieldsAtTheRecordEdgesAreInside) {
  RecordView r(10);
  r.SetDouble(3, 7.0);
  EXPECT_EQ(r.Double(3), 7.0);
  // Overwrites the last two bytes of the double, which has already been checked.
  r.SetInt16(9, 513);
  EXPECT_EQ(r.Int16(9), 513);
  r.SetText(1, 10, "0123456789");
  EXPECT_EQ(r.Text(1, 10), "0123456789");
  EXPECT_TRUE(r.Holds(10, 1));
  // An empty field just past the end still fits: 10 + 0 <= 10, while two bytes at 10 need 9 + 2 =
  // 11.
  EXPECT_TRUE(r.Holds(11, 0));
  EXPECT_FALSE(r.Holds(10, 2));
  EXPECT_FALSE(r.Holds(0, 1));
  EXPECT_FALSE(r.Holds(1, -1));
}

#ifdef NDEBUG
// Built only with NDEBUG, since otherwise the assert in Check would end the run at the first call.
TEST(RecordView, OutOfRangeFieldsNeverTouchTheBuffer) {
  RecordView r = Patterned(8);
  const RecordView before = r;
  r.SetInt16(8, -1);         // one byte past the end
  r.SetSingle(0, 1.0f);      // position 0
  r.SetDouble(2, 1.0);       // 2..9 of 8
  r.SetText(5, 5, "XXXXX");  // 5..9 of 8
  // A negative width must be refused before it is converted to size_t, where it would become huge.
  r.SetText(1, -1, "X");
  r.SetBytes(8, "XY");
  EXPECT_EQ(r, before);
  EXPECT_EQ(r.Int16(8), 0);
  EXPECT_EQ(r.Single(-3), 0.0f);
  EXPECT_EQ(r.Double(2), 0.0);
  // Bytes 6..8 exist, but a field that fits only in part reads as empty, not shortened.
  EXPECT_EQ(r.Text(6, 4), "");
}
#else
TEST(RecordViewDeathTest, OutOfRangeFieldIsCaughtInDebug) {
  RecordView r(8);
  // EXPECT_DEATH runs the call in a child process and looks for this text in its error output,
  // which the assert's message supplies.
  EXPECT_DEATH(r.SetInt16(8, 1), "outside the record");
  EXPECT_DEATH((void)r.Double(2), "outside the record");
  EXPECT_DEATH(r.SetText(0, 2, "X"), "outside the record");
}
#endif

}  // namespace
}  // namespace lib
