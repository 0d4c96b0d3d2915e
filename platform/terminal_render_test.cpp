#include "platform/terminal_render.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <set>
#include <string>

#include "platform/codepage437.h"
#include "platform/terminal.h"

namespace platform {
namespace {

std::string Utf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

struct GlyphCase {
  uint8_t cp437;
  char32_t unicode;
};
constexpr GlyphCase kGlyphs[] = {{201, U'\u2554'}, {205, U'\u2550'}, {186, U'\u2551'},
                                 {176, U'\u2591'}, {24, U'\u2191'},  {25, U'\u2193'},
                                 {26, U'\u2192'},  {7, U'\u2022'},   {27, U'\u2190'}};

TEST(TerminalRender, CellsComeOutAsTheirUnicodeGlyphs) {
  ScreenState screen;
  for (std::size_t i = 0; i < std::size(kGlyphs); ++i) screen.cells[i].character = kGlyphs[i].cp437;
  const auto updates = ChangedCells(nullptr, screen);
  ASSERT_EQ(updates.size(), 2000u);
  for (std::size_t i = 0; i < std::size(kGlyphs); ++i) {
    EXPECT_EQ(updates[i].glyph, kGlyphs[i].unicode) << int(kGlyphs[i].cp437);
    EXPECT_EQ(updates[i].row, 1);
    EXPECT_EQ(updates[i].column, static_cast<int>(i) + 1);
  }
}

TEST(TerminalRender, NoByteMapsToAControlCharacterAndEachToItsOwnGlyph) {
  std::set<char32_t> seen;
  for (int byte = 0; byte < 256; ++byte) {
    const char32_t glyph = Cp437ToUnicode(static_cast<uint8_t>(byte));
    EXPECT_FALSE(glyph < 0x20 || (glyph >= 0x7F && glyph <= 0x9F)) << byte;
    // 0 and 255 show as blanks, like 32; every other byte has a glyph of its own.
    if (byte != 0 && byte != 255) {
      EXPECT_TRUE(seen.insert(glyph).second) << byte;
    }
  }
  EXPECT_EQ(UnicodeToCp437High(U'\u2554'), 201);
  EXPECT_EQ(UnicodeToCp437High(U'\u20AC'), std::nullopt);
}

TEST(TerminalRender, OnlyChangedCellsAreSent) {
  ScreenState before;
  ScreenState after = before;
  EXPECT_TRUE(ChangedCells(&before, after).empty());
  after.cells[24 * 80 + 79] = Cell{'X', 0x1F};  // row 25, column 80
  after.cells[80] = Cell{' ', 0x70};            // colour alone changed
  after.cursor_row = 9;                         // the cursor is not a cell
  const auto updates = ChangedCells(&before, after);
  ASSERT_EQ(updates.size(), 2u);
  EXPECT_EQ(updates[0], (CellUpdate{2, 1, U' ', 0x70}));
  EXPECT_EQ(updates[1], (CellUpdate{25, 80, U'X', 0x1F}));
}

TEST(TerminalRender, PcPaletteMapsToTerminalColoursWithBrightBackgrounds) {
  EXPECT_EQ(PenFor(0x07, 16), (TerminalPen{7, 0, false}));
  EXPECT_EQ(PenFor(0x1E, 16), (TerminalPen{11, 4, false}));  // yellow on blue
  EXPECT_EQ(PenFor(0xC4, 16), (TerminalPen{1, 9, false}));   // red on bright red
  EXPECT_EQ(PenFor(0x36, 16), (TerminalPen{3, 6, false}));   // brown on cyan
  EXPECT_EQ(PenFor(0xCE, 8), (TerminalPen{3, 1, true}));     // eight colours: bold, dark back
  for (int colours : {8, 16}) {
    std::set<int> pairs;
    for (int f = 0; f < colours; ++f) {
      for (int b = 0; b < colours; ++b) {
        const int pair = PairNumber(TerminalPen{f, b}, colours);
        EXPECT_TRUE(pair >= 0 && pair < colours * colours);
        pairs.insert(pair);
      }
    }
    EXPECT_EQ(pairs.size(), static_cast<std::size_t>(colours * colours));
    EXPECT_EQ(PairNumber(TerminalPen{7, 0}, colours), 0);
  }
}

// The real back end on a pseudo-terminal: the bytes it writes for a screen of glyphs whose
// code page 437 bytes are control codes.
std::string RenderOnPty(const ScreenState& screen) {
  int master = -1;
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  const pid_t child = forkpty(&master, nullptr, nullptr, &size);
  if (child == 0) {
    setenv("TERM", "xterm-256color", 1);
    const Status started = StartTerminal(&screen);
    StopTerminal();
    _exit(started.ok() ? 0 : 3);
  }
  std::string output;
  char buffer[4096];
  for (;;) {
    const ssize_t count = read(master, buffer, sizeof buffer);
    if (count <= 0) break;
    output.append(buffer, static_cast<std::size_t>(count));
  }
  int status = 0;
  waitpid(child, &status, 0);
  close(master);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  return output;
}

// Drops escape sequences (CSI, OSC and two-byte ones), leaving what the terminal would show
// or obey as single bytes.
std::string WithoutEscapeSequences(const std::string& bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\x1b') {
      out += bytes[i];
      continue;
    }
    if (i + 1 >= bytes.size()) break;
    const char kind = bytes[++i];
    if (kind == '[') {
      while (++i < bytes.size() && !(bytes[i] >= 0x40 && bytes[i] <= 0x7E)) {
      }
    } else if (kind == ']') {
      while (++i < bytes.size() && bytes[i] != '\x07' && bytes[i] != '\x1b') {
      }
    } else if (kind == '(' || kind == ')') {
      ++i;
    }
  }
  return out;
}

TEST(TerminalRender, RealTerminalGetsGlyphsAndNoControlBytes) {
  ScreenState screen;
  for (int i = 0; i < 2000; ++i) {
    screen.cells[i] = Cell{kGlyphs[i % std::size(kGlyphs)].cp437, 0x1E};
  }
  screen.cells[1999] = Cell{'\x1b', 0x4F};  // the last cell: Esc's glyph, no scrolling
  const std::string output = RenderOnPty(screen);
  for (const GlyphCase& g : kGlyphs) {
    EXPECT_NE(output.find(Utf8(g.unicode)), std::string::npos) << int(g.cp437);
  }
  const std::string plain = WithoutEscapeSequences(output);
  for (char byte : plain) {
    const auto code = static_cast<unsigned char>(byte);
    // Cursor motion may use CR, LF and BS; no cell byte (7, 24-27) ever goes out raw.
    const bool motion = byte == '\r' || byte == '\n' || byte == '\b';
    EXPECT_TRUE(code >= 0x20 || motion) << "control byte " << int(code);
  }
}

}  // namespace
}  // namespace platform
