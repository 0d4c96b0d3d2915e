// SPCRCP02: DrawCashReceiptScreen, every frame character from the common block.
#include "posting/crcp/spcrcp02.h"

#include <array>

#include "lib/common.h"
#include "platform/console.h"

namespace crcp {
namespace {

// These widths plus six verticals make a line of 79 columns; the captions and the blank receipt
// line must keep to them.
constexpr std::array<int, 5> kEntryWidths = {20, 15, 10, 12, 16};
// One group is 6 + 8 + 9 plus two inner dividers, 25 columns; three groups and four outer
// verticals again make 79.
constexpr std::array<int, 3> kListWidths = {6, 8, 9};

// Always yields exactly one character, a blank for an empty setting, so a missing or overlong
// frame character cannot shift the columns.
std::string First(const std::string& s) { return s.empty() ? std::string(" ") : s.substr(0, 1); }
std::string Run(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += First(s);
  return out;
}

}  // namespace

void DrawCashReceiptScreen(std::string& cheque_caption, std::string& entry_row,
                           std::string& list_row, int16_t& mode) {
  DrawCashReceiptFrame(cheque_caption, entry_row, list_row, mode, true);
}

void DrawCashReceiptFrame(std::string& cheque_caption, std::string& entry_row,
                          std::string& list_row, int16_t mode, bool clear) {
  const lib::CommonBlock& b = lib::Common();
  auto& console = platform::TheConsole();
  // Both spellings are padded to ten characters, the width of the third entry column.
  cheque_caption = (b.CountryCode == "B" || b.CountryCode == "C") ? "  Cheque  " : "  Check   ";
  // Built before the mode test because callers get this row back in every mode.
  entry_row = First(b.Frame2Vertical);
  for (int w : kEntryWidths)
    entry_row += std::string(static_cast<size_t>(w), ' ') + First(b.Frame2Vertical);

  if (mode == 0) {
    if (clear) {
      console.Cls();
    } else {
      // Back from MCSH the screen is kept, but row 1 still holds the start-up's "Reading data
      // from files..." where the bars below leave columns 1, 43, 55, 79 and 80 untouched.
      console.Colour(b.ColourText, b.ColourBackground);
      console.Locate(1, 1);
      console.Print(std::string(platform::kScreenColumns, ' '));
    }
    // The three bars cover columns 2-42, 44-54 and 56-78, leaving single-column gaps between them.
    console.Colour(b.ColourHighlight1, b.ColourHighlight2);
    console.Locate(1, 2);
    console.Print(std::string(41, ' '));
    console.Locate(1, 44);
    console.Print(std::string(11, ' '));
    console.Locate(1, 56);
    console.Print(std::string(23, ' '));

    // Draws one horizontal line of the receipt box, with a joint wherever a column divider meets
    // it; the colour is set here because each call follows text in other colours.
    auto rule = [&](int row, const std::string& left, const std::string& joint,
                    const std::string& right) {
      console.Colour(b.ColourFrame, b.ColourBackground);
      console.Locate(row, 1);
      std::string line = First(left);
      for (size_t i = 0; i < kEntryWidths.size(); ++i) {
        if (i > 0) line += First(joint);
        line += Run(b.Frame2Horizontal, kEntryWidths[i]);
      }
      console.Print(line + First(right));
    };
    rule(2, b.Frame2TopLeft, b.Frame2Joint1, b.Frame2TopRight);
    const std::array<std::string, 5> captions = {"  Transaction Type  ", " Apply Method  ",
                                                 cheque_caption, "    Date    ",
                                                 "  Cash Receipt  "};
    console.Locate(3, 1);
    // Colours alternate so that the dividers keep the frame colour while the captions are
    // highlighted.
    for (const std::string& caption : captions) {
      console.Colour(b.ColourFrame, b.ColourBackground);
      console.Print(First(b.Frame2Vertical));
      console.Colour(b.ColourHighlight1, b.ColourHighlight2);
      console.Print(caption);
    }
    console.Colour(b.ColourFrame, b.ColourBackground);
    console.Print(First(b.Frame2Vertical));
    console.Locate(4, 1);
    console.Print(entry_row);
    rule(5, b.Frame2BottomLeft, b.Frame2Joint3, b.Frame2BottomRight);
    console.Colour(15, b.ColourBackground);
    console.Locate(6, 1);
    // The padding puts the captions at columns 1, 28 and 56 and fills the row to column 79.
    console.Print(" Balance:" + std::string(18, ' ') + "Unapplied Cash:" + std::string(13, ' ') +
                  "Unapplied Cr:" + std::string(11, ' '));
  }

  // Needed in both paths: mode 0 leaves the totals colour active, and other modes arrive with
  // whatever the caller had set. The box rules below set no colour of their own.
  console.Colour(b.ColourFrame, b.ColourBackground);
  // Two kinds of joint are needed: inner ones between the columns of a group, and between ones
  // where two groups meet.
  auto box_rule = [&](int row, const std::string& left, const std::string& inner,
                      const std::string& between, const std::string& right) {
    std::string line = First(left);
    for (int g = 0; g < 3; ++g) {
      if (g > 0) line += First(between);
      for (size_t i = 0; i < kListWidths.size(); ++i) {
        if (i > 0) line += First(inner);
        line += Run(b.Frame1Horizontal, kListWidths[i]);
      }
    }
    console.Locate(row, 1);
    console.Print(line + First(right));
  };
  box_rule(17, b.Frame1TopLeft, b.Frame2Joint6, b.Frame1Joint1, b.Frame1TopRight);
  console.Locate(18, 1);
  console.Print(First(b.Frame1Vertical));
  const std::array<std::string, 3> heads = {" Inv# ", "  Date  ", " Balance "};
  for (int g = 0; g < 3; ++g) {
    for (size_t i = 0; i < heads.size(); ++i) {
      if (i > 0) {
        console.Colour(b.ColourFrame, b.ColourBackground);
        console.Print(First(b.Frame2Vertical));
      }
      console.Colour(b.ColourHighlight1, b.ColourHighlight2);
      console.Print(heads[i]);
    }
    // Returning to the frame colour after each group also leaves it active for the blank rows and
    // the bottom rule.
    console.Colour(b.ColourFrame, b.ColourBackground);
    console.Print(First(b.Frame1Vertical));
  }
  // The blanks repeat kListWidths as literals, so a change to either must be made in both or the
  // dividers stop meeting the joints.
  list_row = First(b.Frame1Vertical);
  for (int g = 0; g < 3; ++g) {
    list_row += std::string(6, ' ') + First(b.Frame2Vertical) + std::string(8, ' ') +
                First(b.Frame2Vertical) + std::string(9, ' ') + First(b.Frame1Vertical);
  }
  // Four rows of three groups give room for twelve entries.
  for (int row = 19; row <= 22; ++row) {
    console.Locate(row, 1);
    console.Print(list_row);
  }
  box_rule(23, b.Frame1BottomLeft, b.Frame2Joint8, b.Frame1Joint3, b.Frame1BottomRight);
  // Leaves the text colour set, so that the caller's next output does not appear in the frame
  // colour.
  console.Colour(b.ColourText);
}

}  // namespace crcp
