// Screen areas, frames and grids (SPWINDOW).
#include "lib/spwindow.h"

#include <algorithm>
#include <string_view>

#include "lib/common.h"
#include "lib/sphelp.h"
#include "platform/console.h"

namespace lib {

// Packs the area into one string: width - 1, height - 1, then a character and an attribute byte
// for each cell, row by row. An area that is inverted or reaches off the screen leaves buffer as
// it was. The sizes are stored less one, so the whole screen of 80 by 25 starts with the bytes 79
// and 24.
void SaveScreenArea(int16_t top, int16_t left, int16_t bottom, int16_t right, std::string& buffer) {
  if (top < 1 || bottom > platform::kScreenRows || left < 1 || right > platform::kScreenColumns ||
      bottom < top || right < left) {
    return;
  }
  const int width = right - left + 1;
  const int height = bottom - top + 1;
  // The length is two more than header and cells need, 4004 bytes for 80 by 25. The last two stay
  // zero, and RestoreScreenArea does not read them.
  std::string area(static_cast<std::size_t>(2 * width * height + 4), '\0');
  area[0] = static_cast<char>(width - 1);
  area[1] = static_cast<char>(height - 1);
  const auto& console = platform::TheConsole();
  std::size_t at = 2;
  for (int row = top; row <= bottom; ++row) {
    for (int column = left; column <= right; ++column) {
      const platform::Cell cell = console.CellAt(row, column);
      area[at++] = static_cast<char>(cell.character);
      area[at++] = static_cast<char>(cell.attribute);
    }
  }
  buffer = std::move(area);
}

// Takes width and height from the buffer's own header, so the caller gives only the upper left
// corner and may choose another one than the area was saved from. An empty buffer, as left by a
// save that was refused, draws nothing.
void RestoreScreenArea(int16_t top, int16_t left, const std::string& buffer) {
  if (top < 1 || top > platform::kScreenRows || left < 1 || left > platform::kScreenColumns ||
      buffer.size() < 2) {
    return;
  }
  // char may be signed, so the cast to uint8_t comes first; otherwise a stored size above 127
  // would turn negative.
  const int width = static_cast<uint8_t>(buffer[0]) + 1;
  const int height = static_cast<uint8_t>(buffer[1]) + 1;
  auto& console = platform::TheConsole();
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < width; ++c) {
      // With a width of 80, the first cell of the second row (r = 1, c = 0) is at 2 + 2 * 80 =
      // 162.
      const std::size_t at = static_cast<std::size_t>(2 + 2 * (r * width + c));
      // A short or damaged buffer, or an area restored near an edge: clip, never overrun.
      if (at + 1 >= buffer.size()) return;
      const int row = top + r;
      const int column = left + c;
      // Skips only this cell, because the next row of the buffer may still have cells that fall on
      // the screen.
      if (row > platform::kScreenRows || column > platform::kScreenColumns) continue;
      console.PutCell(
          row, column,
          platform::Cell{static_cast<uint8_t>(buffer[at]), static_cast<uint8_t>(buffer[at + 1])});
    }
  }
}

// Frame pieces come from settings and may be empty or longer than one character. Giving exactly
// one character back keeps each frame line at its counted width.
char FrameChar(const std::string& text) { return text.empty() ? ' ' : text.front(); }

// Off the screen nothing happens at all, not even a change of colour. Otherwise the console is
// left in the given colours with its cursor moved, so a caller that needs the earlier ones must
// set them again.
void PutInColours(int row, int column, std::string_view text, int foreground, int background) {
  using platform::kScreenColumns;
  if (row < 1 || row > platform::kScreenRows || column < 1 || column > kScreenColumns) return;
  auto& console = platform::TheConsole();
  console.Colour(foreground, background);
  console.Locate(row, column);
  // Cuts the text at the right edge: from column 78 at most 3 characters are printed.
  console.Print(text.substr(0, static_cast<std::size_t>(kScreenColumns - column + 1)));
}

// Draws one shade character on each row at side_column, then a line under the area from
// first_column to side_column, both included. Columns 5 to 20 give a line of 16. When last_row is
// the bottom row of the screen, PutInColours drops that line.
void DrawShadow(int first_row, int last_row, int first_column, int side_column, int background) {
  constexpr char kShade = static_cast<char>(176);
  const int colour = Common().ColourMessage;
  for (int row = first_row; row <= last_row; ++row) {
    PutInColours(row, side_column, std::string(1, kShade), colour, background);
  }
  const int width = std::max(side_column - first_column + 1, 0);
  PutInColours(last_row + 1, first_column, std::string(static_cast<size_t>(width), kShade), colour,
               background);
}

namespace {

using platform::kScreenColumns;
using platform::kScreenRows;

// Writes text at row, column in the current colours, cut at column 80 and left out on a row off
// the screen; the console's Locate would otherwise pull it onto row 1 or 25.
void PutText(int row, int column, const std::string& text) {
  if (row < 1 || row > kScreenRows || column > kScreenColumns || text.empty()) return;
  std::size_t skip = 0;
  // A start left of the screen loses the characters that would stand there: column -1 skips 2, and
  // the third character lands in column 1.
  if (column < 1) {
    skip = static_cast<std::size_t>(1 - column);
    column = 1;
  }
  if (skip >= text.size()) return;
  auto& console = platform::TheConsole();
  console.Locate(row, column);
  console.Print(
      std::string_view(text).substr(skip, static_cast<std::size_t>(kScreenColumns - column + 1)));
}

// Continues a row from column, which moves on by the text's length even past the edge.
void PutNext(int row, int& column, const std::string& text) {
  PutText(row, column, text);
  column += static_cast<int>(text.size());
}

void FrameColour() { platform::TheConsole().Colour(Common().ColourFrame); }
void TextColours() {
  platform::TheConsole().Colour(Common().ColourText, Common().ColourBackground);
}
void HighlightColours() {
  platform::TheConsole().Colour(Common().ColourHighlight1, Common().ColourHighlight2);
}

// A line of the given corners around inner horizontals (or blanks) of width inner.
std::string FrameLine(const std::string& left, char fill, int inner, const std::string& right) {
  return FrameChar(left) + Repeat(fill, inner) + FrameChar(right);
}

// An index outside the list gives an empty string, so callers may pass fewer headings or labels
// than their count says. The reference may point into list and holds only while that is unchanged.
const std::string& At(const std::vector<std::string>& list, int i) {
  static const std::string kEmpty;
  return i >= 0 && static_cast<std::size_t>(i) < list.size() ? list[static_cast<std::size_t>(i)]
                                                             : kEmpty;
}

// A missing or negative width counts as 0, which keeps the sums of the grid from shrinking.
int WidthAt(const std::vector<int16_t>& widths, int i) {
  if (i < 0 || static_cast<std::size_t>(i) >= widths.size()) return 0;
  return std::max<int>(0, widths[static_cast<std::size_t>(i)]);
}

// Makes list hold at least count elements, new ones 0.
void Lengthen(std::vector<int16_t>& list, int count) {
  if (count > 0 && list.size() < static_cast<std::size_t>(count)) {
    list.resize(static_cast<std::size_t>(count), 0);
  }
}

bool OnlyPlusSigns(const std::string& text) {
  return !text.empty() && text.find_first_not_of('+') == std::string::npos;
}

// Says whether the two blanks drawn around each heading count towards the row's total. Leaving
// them out makes the gaps wider. DrawGridBody counts them, DrawHalfGrid does not.
enum class HeadingTotal { kWithBlanks, kLengthsOnly };

// The heading line above a grid, on the cursor's row: one heading ends at column 77, several
// spread across the row with the last one ending at column 77. head_columns end where the caller
// puts each heading's entry.
void DrawHeadingLine(int head_count, const std::vector<std::string>& heads,
                     std::vector<int16_t>& head_columns, HeadingTotal rule) {
  if (head_count <= 0) return;
  Lengthen(head_columns, head_count);
  for (int i = 0; i < head_count; ++i) head_columns[static_cast<std::size_t>(i)] = 0;
  auto& console = platform::TheConsole();
  const int row = console.CursorRow();
  // Blank, heading, blank ending at column 78, so that the heading itself ends at column 77.
  auto right_aligned = [&](int i) {
    const std::string& head = At(heads, i);
    // "Date" gives column 73: a blank there, the letters in 74 to 77 and a blank in 78. A heading
    // of more than 76 characters starts at column 1.
    const int column = std::max(1, 77 - static_cast<int>(head.size()));
    HighlightColours();
    PutText(row, column, " " + head + " ");
    TextColours();
    head_columns[static_cast<std::size_t>(i)] = static_cast<int16_t>(column);
  };
  if (head_count == 1) {
    right_aligned(0);
  } else {
    int total = 0;
    for (int i = 0; i < head_count; ++i) {
      total += static_cast<int>(At(heads, i).size()) + (rule == HeadingTotal::kWithBlanks ? 2 : 0);
    }
    // BASIC's whole part; headings too wide for the row get no gap at all.
    const int gap = std::max(0, (77 - total) / (head_count - 1));
    int column = console.CursorColumn();
    PutNext(row, column, " ");
    for (int i = 0; i + 1 < head_count; ++i) {
      const std::string& head = At(heads, i);
      head_columns[static_cast<std::size_t>(i)] = static_cast<int16_t>(std::min(column, 32767));
      if (OnlyPlusSigns(head)) {
        // A placeholder keeps the place of blank, heading, blank.
        PutNext(row, column, Repeat(' ', static_cast<int>(head.size()) + 2));
      } else {
        HighlightColours();
        PutNext(row, column, " " + head + " ");
        TextColours();
      }
      PutNext(row, column, Repeat(' ', gap));
    }
    right_aligned(head_count - 1);
  }
  for (int i = 0; i < head_count; ++i) {
    const std::string& head = At(heads, i);
    // The entry goes two places after the heading's text, which ends at the first pair of blanks.
    // Trailing blanks in a heading thus reserve room: "Date" with six blanks after it starts at
    // column 67 and gets its entry at 73, inside the heading.
    const std::size_t pair = head.find("  ");
    const int before = static_cast<int>(pair == std::string::npos ? head.size() : pair);
    auto& column = head_columns[static_cast<std::size_t>(i)];
    column = static_cast<int16_t>(std::min(column + before + 2, 32767));
  }
}

// "ABC" -> "A B C".
std::string SpreadOut(const std::string& text) {
  std::string spread;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i > 0) spread += ' ';
    spread += text[i];
  }
  return spread;
}

// An exact half goes to the even neighbour: 20.5 gives 20 and 1.5 gives 2. The centring in
// DrawGridBody depends on this.
int HalfEven(double x) { return static_cast<int>(RoundHalfEven(x)); }

}  // namespace

// Draws a frame 79 columns wide and blanks its inside. It covers inner_rows + 2 rows; a count of 0
// or less puts the bottom line right under the top one. The cursor is left wherever the drawing
// ended, unlike in DrawBox.
void DrawBorder(int16_t top_row, int16_t inner_rows) {
  const CommonBlock& b = Common();
  FrameColour();
  const char horizontal = FrameChar(b.Frame1Horizontal);
  const std::string vertical(1, FrameChar(b.Frame1Vertical));
  PutText(top_row, 1, FrameLine(b.Frame1TopLeft, horizontal, 77, b.Frame1TopRight));
  for (int i = 1; i <= inner_rows; ++i) {
    PutText(top_row + i, 1, FrameLine(vertical, ' ', 77, vertical));
  }
  PutText(top_row + std::max<int>(inner_rows, 0) + 1, 1,
          FrameLine(b.Frame1BottomLeft, horizontal, 77, b.Frame1BottomRight));
  platform::TheConsole().Colour(b.ColourText);
}

void DrawBox(int16_t top_row, int16_t inner_rows, int16_t& width) {
  const CommonBlock& b = Common();
  auto& console = platform::TheConsole();
  FrameColour();
  const int cursor_row = console.CursorRow();
  const int cursor_column = console.CursorColumn();
  // Any width outside 1 to 78 becomes 78, which with the two sides fills all 80 columns. The
  // caller's variable receives the width used.
  if (width < 1 || width > 78) width = 78;
  const char horizontal = FrameChar(b.Frame1Horizontal);
  const std::string vertical(1, FrameChar(b.Frame1Vertical));
  PutText(top_row, 1, FrameLine(b.Frame1TopLeft, horizontal, width, b.Frame1TopRight));
  for (int i = 1; i <= inner_rows; ++i) {
    PutText(top_row + i, 1, FrameLine(vertical, ' ', width, vertical));
  }
  PutText(top_row + std::max<int>(inner_rows, 0) + 1, 1,
          FrameLine(b.Frame1BottomLeft, horizontal, width, b.Frame1BottomRight));
  console.Locate(cursor_row, cursor_column);
  console.Colour(b.ColourText);
}

// Clears the screen and builds a fixed form: title line on row 1, up to 19 questions on rows 3 to
// 21 and the bottom line on row 22. Further labels are not shown. An empty label gets no "?", and
// its element of answer_columns keeps the value it had.
void DrawQuestionScreen(const std::string& title, int16_t count,
                        const std::vector<std::string>& labels,
                        std::vector<int16_t>& answer_columns) {
  constexpr int kFirstLabelRow = 3;
  constexpr int kLastInnerRow = 21;
  constexpr int kLabelColumn = 5;
  const CommonBlock& b = Common();
  auto& console = platform::TheConsole();
  console.Colour(-1, b.ColourBackground);
  console.Border(b.ColourBorder);
  console.Cls();

  const char horizontal = FrameChar(b.Frame1Horizontal);
  const std::string vertical(1, FrameChar(b.Frame1Vertical));
  const std::string shown = title.substr(0, 74);
  FrameColour();
  // The filler shrinks as the title grows, so the line is 79 wide whatever the title: for 10
  // letters, 1 + 64 here, then 12 for the title with its blanks and 2 for the end. The title's
  // last letter stands in column 76.
  PutText(1, 1,
          FrameChar(b.Frame1TopLeft) + Repeat(horizontal, 74 - static_cast<int>(shown.size())));
  console.Colour(b.ColourText);
  int column = console.CursorColumn();
  PutNext(1, column, " " + shown + " ");
  FrameColour();
  PutNext(1, column, std::string(1, horizontal) + FrameChar(b.Frame1TopRight));

  auto framed_row = [&](int row) {
    FrameColour();
    PutText(row, 1, vertical);
    PutText(row, 79, vertical);
  };
  framed_row(2);
  const int shown_count = std::min<int>(count, kLastInnerRow - kFirstLabelRow + 1);
  if (shown_count > 0) Lengthen(answer_columns, shown_count);
  for (int i = 0; i < shown_count; ++i) {
    const int row = kFirstLabelRow + i;
    framed_row(row);
    // The "?" must stay inside the frame: a label reaches column 77 at most.
    const std::string label = At(labels, i).substr(0, 73);
    if (label.empty()) continue;
    console.Colour(b.ColourText);
    PutText(row, kLabelColumn, label + "?");
    // "Name" takes columns 5 to 8, the "?" column 9, and after one blank the answer starts at 11.
    answer_columns[static_cast<std::size_t>(i)] =
        static_cast<int16_t>(kLabelColumn + static_cast<int>(label.size()) + 2);
  }
  for (int row = kFirstLabelRow + std::max(shown_count, 0); row <= kLastInnerRow; ++row) {
    framed_row(row);
  }
  FrameColour();
  PutText(kLastInnerRow + 1, 1, FrameLine(b.Frame1BottomLeft, horizontal, 77, b.Frame1BottomRight));
  TextColours();
}

void DrawGridBody(int16_t top_row, int16_t body_rows, int16_t head_count,
                  const std::vector<std::string>& heads, int16_t column_count,
                  std::vector<std::string>& column_heads, const std::vector<int16_t>& widths,
                  std::vector<int16_t>& head_columns) {
  // This comes first because it takes its row from the cursor, which the grid's own drawing moves.
  DrawHeadingLine(head_count, heads, head_columns, HeadingTotal::kWithBlanks);
  const CommonBlock& b = Common();
  auto& console = platform::TheConsole();
  const int columns = std::max<int>(column_count, 0);
  int total = 0;
  for (int c = 0; c < columns; ++c) total += WidthAt(widths, c) + 1;
  total = std::min(total, 78);
  // Widths 10, 20 and 5 with a divider each total 38, so the grid starts at 20 + 1 = 21 and, with
  // its left side, ends at 59. The limit of 78 keeps the start at column 1 or more; PutText then
  // cuts a wider grid at the right.
  const int left = HalfEven((78.0 - total) / 2.0 + 1.0);
  const char horizontal = FrameChar(b.Frame1Horizontal);
  const std::string frame1_vertical(1, FrameChar(b.Frame1Vertical));
  const std::string frame2_vertical(1, FrameChar(b.Frame2Vertical));

  // A frame line: first, each column's fill joined by joint, last.
  auto rule = [&](const std::string& first, char fill, const std::string& joint,
                  const std::string& last) {
    std::string line(1, FrameChar(first));
    for (int c = 0; c < columns; ++c) {
      line += Repeat(fill, WidthAt(widths, c));
      line += FrameChar(c + 1 < columns ? joint : last);
    }
    if (columns == 0) line += FrameChar(last);
    return line;
  };

  console.Colour(b.ColourFrame, b.ColourBackground);
  PutText(top_row, left, rule(b.Frame1TopLeft, horizontal, b.Frame2Joint6, b.Frame1TopRight));

  // Column heads in the highlight colours, each over its column's whole width.
  if (column_heads.size() < static_cast<std::size_t>(columns)) {
    column_heads.resize(static_cast<std::size_t>(columns));
  }
  int column = left;
  const int head_row = top_row + 1;
  PutText(head_row, column, frame1_vertical);
  ++column;
  for (int c = 0; c < columns; ++c) {
    const int width = WidthAt(widths, c);
    std::string& head = column_heads[static_cast<std::size_t>(c)];
    // A head shorter than half its column is spread, and the caller's string changes with it. In a
    // width of 8, "QTY" becomes "Q T Y"; in a width of 6 it stays. The spread form always fits,
    // since twice a length below half the width is less than the width.
    if (static_cast<double>(head.size()) < width / 2.0) head = SpreadOut(head);
    const std::string shown = head.substr(0, static_cast<std::size_t>(width));
    // "Q T Y" in a width of 8 leaves 3 blanks; 1.5 rounds to 2, so two go before it and one after.
    const int before = HalfEven((width - static_cast<int>(shown.size())) / 2.0);
    std::string cell = Repeat(' ', before) + shown;
    cell += Repeat(' ', width - static_cast<int>(cell.size()));
    HighlightColours();
    PutText(head_row, column, cell);
    column += width;
    console.Colour(b.ColourFrame, b.ColourBackground);
    PutText(head_row, column, c + 1 < columns ? frame2_vertical : frame1_vertical);
    ++column;
  }
  if (columns == 0) PutText(head_row, column, frame1_vertical);

  PutText(top_row + 2, left, rule(b.Frame1Joint4, horizontal, b.Frame2Joint10, b.Frame1Joint2));
  const std::string body = rule(frame1_vertical, ' ', frame2_vertical, frame1_vertical);
  for (int i = 0; i < body_rows; ++i) PutText(top_row + 3 + i, left, body);
  // With top_row 6 and 5 body rows, the heads are on row 7, the rule on 8, the body on 9 to 13 and
  // this line on 14.
  PutText(top_row + 3 + std::max<int>(body_rows, 0), left,
          rule(b.Frame1BottomLeft, horizontal, b.Frame2Joint8, b.Frame1BottomRight));
  TextColours();
}

void DrawHalfGrid(int16_t top_row, int16_t left_width, int16_t head_count,
                  const std::vector<std::string>& heads, int16_t row_count,
                  const std::vector<std::string>& labels, std::vector<int16_t>& head_columns) {
  DrawHeadingLine(head_count, heads, head_columns, HeadingTotal::kLengthsOnly);
  const CommonBlock& b = Common();
  auto& console = platform::TheConsole();
  // The two parts share 76 columns, which with both sides and the divider makes 79. A left_width
  // of 20 puts labels in columns 2 to 21, the divider in 22 and values in 23 to 78.
  const int left = std::clamp<int>(left_width, 0, 76);
  const int right = 76 - left;
  const char horizontal = FrameChar(b.Frame1Horizontal);
  const std::string vertical(1, FrameChar(b.Frame1Vertical));

  FrameColour();
  PutText(top_row, 1,
          FrameChar(b.Frame1TopLeft) + Repeat(horizontal, left) + FrameChar(b.Frame2Joint6) +
              Repeat(horizontal, right) + FrameChar(b.Frame1TopRight));
  const std::string value_part =
      FrameChar(b.Frame2Vertical) + Repeat(' ', right) + FrameChar(b.Frame1Vertical);
  for (int i = 0; i < row_count; ++i) {
    const int row = top_row + 1 + i;
    FrameColour();
    PutText(row, 1, vertical);
    // The label's place is cleared to the divider, so nothing of an earlier screen shows.
    console.Colour(b.ColourText);
    std::string label =
        " " + At(labels, i).substr(0, static_cast<std::size_t>(std::max(left - 1, 0)));
    label += Repeat(' ', left - static_cast<int>(label.size()));
    // The cut matters when left is 0: the leading blank alone would then cover the divider's
    // column.
    PutText(row, 2, label.substr(0, static_cast<std::size_t>(left)));
    FrameColour();
    PutText(row, left + 2, value_part);
  }
  DrawHalfGridBottom(static_cast<int16_t>(top_row + 1 + std::max<int>(row_count, 0)),
                     left_width);
}

// Limits left_width just as DrawHalfGrid does. The two must agree, or the joint in the bottom line
// would not meet the divider above it.
void DrawHalfGridBottom(int16_t row, int16_t left_width) {
  const CommonBlock& b = Common();
  const int left = std::clamp<int>(left_width, 0, 76);
  const char horizontal = FrameChar(b.Frame1Horizontal);
  FrameColour();
  PutText(row, 1,
          FrameChar(b.Frame1BottomLeft) + Repeat(horizontal, left) + FrameChar(b.Frame2Joint8) +
              Repeat(horizontal, 76 - left) + FrameChar(b.Frame1BottomRight));
  platform::TheConsole().Colour(b.ColourText);
}

}  // namespace lib
