// What the terminal back end sends for a screen, as pure functions: the cells that changed
// since the screen last shown, each as its Unicode glyph and terminal colours. The ncurses side
// (terminal.cpp) only copies these out.
#pragma once

#include <string>
#include <vector>

#include "platform/console.h"

namespace platform {

struct CellUpdate {
  int row = 1;  // from 1
  int column = 1;
  char32_t glyph = U' ';
  uint8_t attribute = 0x07;
  bool operator==(const CellUpdate&) const = default;
};

// Cells of now that differ from shown, row by row; every cell when shown is null.
std::vector<CellUpdate> ChangedCells(const ScreenState* shown, const ScreenState& now);

// A PC palette number (0-15) as the terminal's colour number: ANSI order, 8-15 bright.
int TerminalColour(int pc_colour);

// Colours of an attribute on a terminal with `colours` colours. With fewer than 16 a bright
// foreground is shown bold and a bright background as its dark colour.
struct TerminalPen {
  int foreground = 7;
  int background = 0;
  bool bold = false;
  bool operator==(const TerminalPen&) const = default;
};
TerminalPen PenFor(uint8_t attribute, int colours);

// The colour pair number of a pen among colours x colours pairs; light grey on black, the
// terminal's own pair 0, keeps number 0.
int PairNumber(const TerminalPen& pen, int colours);

// The text shown on a terminal smaller than the screen.
std::string TooSmallMessage(int rows, int columns);

}  // namespace platform
