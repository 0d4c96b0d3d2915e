/*
 * Draws the box that the field tables stand in, with frame 1 and the frame colours of the common
 * block. Every row is built as one string from the run lengths and printed from column 1. The text
 * colours are set at the end, so callers write their cells after the call.
 */
#include "statements/stsu/field_table_frame.h"

#include "lib/common.h"
#include "platform/console.h"

namespace stsu {
namespace {

char First(const std::string& text, char fallback) { return text.empty() ? fallback : text[0]; }

// Runs {33, 19, 23} give 75 fill characters, 2 joints and 2 end characters: 79 columns.
std::string Edge(const std::vector<int>& runs, char left, char fill, char joint, char right) {
  std::string line(1, left);
  for (size_t i = 0; i < runs.size(); ++i) {
    if (i > 0) line += joint;
    line += std::string(static_cast<size_t>(runs[i]), fill);
  }
  return line + right;
}

}  // namespace

void DrawFieldTableFrame(const std::vector<int>& runs, int field_rows) {
  const lib::CommonBlock& b = lib::Common();
  auto& console = platform::TheConsole();
  const char h = First(b.Frame1Horizontal, '-');
  const char v = First(b.Frame1Vertical, '|');
  const char cross = (h == '\xCD' && v == '\xBA') ? '\xCE' : h;
  console.Colour(b.ColourFrame, b.ColourBackground);
  auto put = [&console](int row, const std::string& text) {
    console.Locate(row, 1);
    console.Print(text);
  };
  put(kTableTopRow, Edge(runs, First(b.Frame1TopLeft, '+'), h, First(b.Frame1Joint1, '+'),
                         First(b.Frame1TopRight, '+')));
  const std::string inner = Edge(runs, v, ' ', v, v);
  put(kTableHeadingRow, inner);
  put(kTableHeadingRow + 1,
      Edge(runs, First(b.Frame1Joint4, '+'), h, cross, First(b.Frame1Joint2, '+')));
  for (int i = 0; i < field_rows; ++i) put(kTableFirstFieldRow + i, inner);
  // With no field rows this edge lands on row 7, right under the rule.
  put(kTableFirstFieldRow + field_rows,
      Edge(runs, First(b.Frame1BottomLeft, '+'), h, First(b.Frame1Joint3, '+'),
           First(b.Frame1BottomRight, '+')));
  console.Colour(b.ColourText, b.ColourBackground);
}

}  // namespace stsu
