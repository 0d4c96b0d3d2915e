/*
 * Clears the screen, writes two title lines in mode 0, draws the shared frame and fills one row
 * per field. The cells come after the frame because its inner rows are printed whole, blanks
 * included.
 */
#include "statements/stsu/spstdet.h"

#include "lib/common.h"
#include "lib/sphelp.h"
#include "platform/console.h"
#include "statements/stsu/field_table_frame.h"
#include "statements/stsu/stsu_screen.h"

namespace stsu {
void FormDetailFieldTable(const std::string& title, int16_t count,
                          const std::vector<std::string>& captions,
                          const std::vector<int16_t>& columns, const std::vector<int16_t>& lengths,
                          int16_t mode) {
  auto& console = platform::TheConsole();
  const lib::CommonBlock& b = lib::Common();
  ClearScreen();
  if (mode == 0) {
    console.Colour(15, b.ColourBackground);
    WriteAt(1, 25, "Statement Form Initialization");
    // The 18 characters of "Detail Information" start at column 40 - 9 = 31.
    const int column =
        static_cast<int>(lib::RoundHalfEven(40 - static_cast<double>(title.size()) / 2));
    WriteAt(3, column < 1 ? 1 : column, title);
  }
  const int rows = count < 0 ? 0 : count;
  // The verticals stand on columns 1, 35, 55 and 79, so a 30-character caption from column 5 ends
  // right before the second.
  DrawFieldTableFrame({33, 19, 23}, rows);
  WriteAt(kTableHeadingRow, 5, "Field Name");
  WriteAt(kTableHeadingRow, 40, "Column #");
  WriteAt(kTableHeadingRow, 60, "Max. Print Length");
  for (int i = 0; i < rows; ++i) {
    const int row = kTableFirstFieldRow + i;
    WriteAt(row, 5, lib::PadRight(At(captions, i), 30));
    WriteAt(row, 40, lib::PadRight(NumberText(At(columns, i)), 3));
    WriteAt(row, 60, lib::PadRight(NumberText(At(lengths, i)), 3));
  }
  console.Colour(b.ColourText, b.ColourBackground);
}

}  // namespace stsu
