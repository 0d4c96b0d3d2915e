// Screen model to terminal cells: the diff, the glyphs and the colours.
#include "platform/terminal_render.h"

#include "platform/codepage437.h"

namespace platform {

std::vector<CellUpdate> ChangedCells(const ScreenState* shown, const ScreenState& now) {
  std::vector<CellUpdate> updates;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      // Rows and columns count from 1 but cells from 0: row 25, column 80 gives 24 * 80 + 79 =
      // 1999.
      const std::size_t index = static_cast<std::size_t>((row - 1) * kScreenColumns + column - 1);
      const Cell& cell = now.cells[index];
      // A change of colour alone also counts; the cursor is not compared, so Draw places it each
      // time.
      if (shown != nullptr && shown->cells[index] == cell) continue;
      updates.push_back(CellUpdate{row, column, Cp437ToUnicode(cell.character), cell.attribute});
    }
  }
  return updates;
}

int TerminalColour(int pc_colour) {
  // PC order: black blue green cyan red magenta brown grey; ANSI swaps blue/red, cyan/brown.
  static constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  // The brightness bit bypasses the table: 14 gives kAnsi[6] + 8 = 11.
  return kAnsi[pc_colour & 7] + (pc_colour & 8);
}

TerminalPen PenFor(uint8_t attribute, int colours) {
  const int foreground = attribute & 15;
  const int background = (attribute >> 4) & 15;
  if (colours >= 16) return TerminalPen{TerminalColour(foreground), TerminalColour(background)};
  // Brightness survives only as bold: 0xCE gives foreground 14, so 6, then 3 with bold, and
  // background 12, so 4, then 1.
  return TerminalPen{TerminalColour(foreground & 7), TerminalColour(background & 7),
                     foreground >= 8};
}

int PairNumber(const TerminalPen& pen, int colours) {
  const int base = colours >= 16 ? 16 : 8;
  const int pair = (pen.foreground % base) * base + pen.background % base;
  const int grey_on_black = 7 * base;
  if (pair == grey_on_black) return 0;
  // Black on black takes the number grey on black gave up (112 with 16 colours, 56 with 8), so no
  // two pens share a pair.
  if (pair == 0) return grey_on_black;
  return pair;
}

std::string TooSmallMessage(int rows, int columns) {
  // Width comes first in the text, unlike the parameters.
  return "This window is " + std::to_string(columns) + " x " + std::to_string(rows) +
         ". The programs need " + std::to_string(kScreenColumns) + " x " +
         std::to_string(kScreenRows) + ": please enlarge it to go on.";
}

}  // namespace platform
