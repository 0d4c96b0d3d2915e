// Screen areas, frames and grids: saving and restoring a rectangle of the screen for windows that
// close, the full-width frame, the box, the framed question screen and the entry grids. Frame
// characters and colours come from the common block (the first character of each frame text);
// rows and columns count from 1.
//
// Lists: the routines number labels, headings and widths from 1; here element i is [i - 1] of a
// 0-based std::vector (Labels(1) is labels[0]). A count larger than its list reads the missing
// texts as empty and the missing widths as 0; an out list shorter than its count is lengthened
// with zeros, and elements past the count are never touched.
//
// Nothing is drawn outside the 25 x 80 screen: a row below 25 or above 1 is left out and a line
// that runs past column 80 is cut there (it never wraps onto the next row).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lib {

// The first character of a frame text (a blank when the text is empty).
char FrameChar(const std::string& text);

// Text at row, column in the given colours (background -1: the current one), cut at column 80;
// left out when row or column is off the screen.
void PutInColours(int row, int column, std::string_view text, int foreground, int background = -1);

// A pop-up window's shadow in code page 437's light shade, message colour over background: down
// side_column from first_row to last_row, then along the row below from first_column to
// side_column.
void DrawShadow(int first_row, int last_row, int first_column, int side_column, int background);

// Buffer: width - 1, height - 1, then each cell's character and attribute row by row, then two
// spare bytes (2 x width x height + 4 bytes). Out-of-screen corners leave the buffer as it was.
void SaveScreenArea(int16_t top, int16_t left, int16_t bottom, int16_t right, std::string& buffer);
// Writes the cells back with their top left cell at top, left; cells that would fall outside
// the screen are left out. Cursor and colours stay as they are.
void RestoreScreenArea(int16_t top, int16_t left, const std::string& buffer);

// The full-width double frame on rows top_row .. top_row + inner_rows + 1, columns 1 to 79, with
// blank inner rows; leaves the foreground at the text colour.
void DrawBorder(int16_t top_row, int16_t inner_rows);

// A box of width inner columns from column 1; a width below 1 or above 78 becomes 78, also in the
// caller's variable. The cursor stays where it was; the foreground ends at the text colour.
void DrawBox(int16_t top_row, int16_t inner_rows, int16_t& width);

// The framed screen of a report's selection questions on rows 1 to 22: the title in the top line,
// one label per row from row 3, column 5, each followed by "?". answer_columns[i] becomes the
// column two places after label i's "?"; an empty label leaves its answer column as it was. At
// most 19 labels fit; later ones are not drawn and keep their answer columns. A title longer
// than 74 characters is cut to 74.
void DrawQuestionScreen(const std::string& title, int16_t count,
                        const std::vector<std::string>& labels,
                        std::vector<int16_t>& answer_columns);

// An entry table: the heading line on the cursor's row (when head_count is above 0), then from
// top_row a framed grid of column_count columns of the given widths with the column heads in
// the highlight colours, body_rows blank rows and the bottom line, centred (halves to even) or
// from column 1 when the widths add up to more than 78. A column head shorter than half its
// width is spread out ("A B C") and written back into column_heads; a head wider than its
// column is cut to it. head_columns[i] is where the caller puts the entry of heading i.
void DrawGridBody(int16_t top_row, int16_t body_rows, int16_t head_count,
                  const std::vector<std::string>& heads, int16_t column_count,
                  std::vector<std::string>& column_heads, const std::vector<int16_t>& widths,
                  std::vector<int16_t>& head_columns);

// A two-part form from top_row: labels in a left part left_width wide (0 to 76), values on the
// right, one row per label; a label is cut to the left part's left_width - 1 places. The heading
// line as for DrawGridBody. Ends at the text colour.
void DrawHalfGrid(int16_t top_row, int16_t left_width, int16_t head_count,
                  const std::vector<std::string>& heads, int16_t row_count,
                  const std::vector<std::string>& labels, std::vector<int16_t>& head_columns);
// The bottom edge of a two-part form alone, on row, for a form whose edge a hint or a message
// line has just cleared. Ends at the text colour.
void DrawHalfGridBottom(int16_t row, int16_t left_width);

}  // namespace lib
