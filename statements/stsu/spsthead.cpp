/*
 * Centres a form type name and title on row 3, then draws the shared frame and fills a row per
 * field with caption, line, column and print length. The frame must come first, since its blank
 * inner rows would wipe the cells.
 */
#include "statements/stsu/spsthead.h"

#include "lib/common.h"
#include "lib/sphelp.h"
#include "platform/console.h"
#include "statements/stsu/field_table_frame.h"
#include "statements/stsu/stsu_screen.h"

namespace stsu {
std::string FormTypeName(int16_t form_type) {
  switch (form_type) {
    case 1:
      return "Invoice";
    case 2:
      return "Picking Slip";
    case 3:
      return "Packing Slip";
    case 4:
      return "Receipt";
    case 5:
      return "Employee Cheque";
    case 6:
      return "Vendor";
    case 7:
      return "Purchase Order Form Setup";
    case 8:
      return "Employee Deposit Slip";
    // Type 0, which the customer screen passes, ends here.
    default:
      return "Statement";
  }
}

void FormHeaderFieldTable(const std::string& title, int16_t count,
                          const std::vector<std::string>& captions,
                          const std::vector<int16_t>& lines, const std::vector<int16_t>& columns,
                          const std::vector<int16_t>& lengths, int16_t form_type) {
  auto& console = platform::TheConsole();
  const lib::CommonBlock& b = lib::Common();
  const std::string heading = FormTypeName(form_type) + " " + title;
  // "Statement Customer Information" has 30 characters: 31 / 2 = 15.5 rounds to the even 16, so it
  // starts at column 24.
  const int column =
      40 - static_cast<int>(lib::RoundHalfEven(static_cast<double>(heading.size() + 1) / 2));
  console.Colour(15, b.ColourBackground);
  WriteAt(3, column < 1 ? 1 : column, heading);

  const int rows = count < 0 ? 0 : count;
  // The verticals stand on columns 1, 30, 45, 60 and 79. A 25-character caption from column 5 ends
  // at 29; wider captions or other runs would overwrite a vertical.
  DrawFieldTableFrame({28, 14, 14, 18}, rows);
  WriteAt(kTableHeadingRow, 5, "Field Name");
  WriteAt(kTableHeadingRow, 35, "Line #");
  WriteAt(kTableHeadingRow, 50, "Column #");
  WriteAt(kTableHeadingRow, 62, "Max. Print Length");
  for (int i = 0; i < rows; ++i) {
    const int row = kTableFirstFieldRow + i;
    WriteAt(row, 5, lib::PadRight(At(captions, i), 25));
    WriteAt(row, 36, lib::PadRight(NumberText(At(lines, i)), 3));
    WriteAt(row, 52, lib::PadRight(NumberText(At(columns, i)), 3));
    WriteAt(row, 68, lib::PadRight(NumberText(At(lengths, i)), 3));
  }
  console.Colour(b.ColourText, b.ColourBackground);
}

}  // namespace stsu
