// CLST's summary layout: the report width, the fields and their print order chosen in a window,
// then the start columns laid out.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "lib/common.h"
#include "lib/sphelp.h"
#include "lib/spmessage.h"
#include "lib/spwindow.h"
#include "listings/clst/clst.h"
#include "listings/clst/clst_run.h"
#include "report_kit/question_screen.h"
#include "report_kit/screen_fields.h"
#include "platform/console.h"
#include "platform/keyboard.h"

namespace clst {

using report_kit::PrintAt;

// An entry's place in this table is also its place on the screen, since the window draws entry i
// on row 7 + i. The order here is therefore the order of the questions and the print order first
// offered.
std::vector<SummaryField> SummaryFieldTable(bool pellor) {
  std::vector<SummaryField> fields = {
      {"Ship To Code", 6, "Code", 1},
      {"Customer Name", 30, "", 3},
      {"Address Line 1", 30, "Address", 4},
      {"Address Line 2", 30, "Address", 5},
      {"Address Line 3", 30, "Address", 6},
      {"Postal Code", 14, "", 7},
      {"Phone Number", 14, "Phone", 8},
      {"Fax Number", 14, "Fax", 33},
      {"Contact Name", 30, "", 10},
      {"Salesrep", 3, "Rep", 11},
      {"Territory", 4, "Terr", 9},
      {"Type", 12, "", 12},
      {"Terms", 12, "", 13},
  };
  // The entry is changed by position: index 8 is Contact Name, so a row added above it would move
  // the change to another field. This comes before the headings are filled in, so the heading
  // becomes Ship Via too.
  if (pellor) {
    fields[8].label = "Ship Via";
    fields[8].field = 21;
  }
  for (SummaryField& f : fields) {
    if (f.heading.empty()) f.heading = f.label;
  }
  return fields;
}

// The total passed in must be the widths plus one blank between neighbours. As long as it does not
// exceed maximum, each gap comes out at 1 or more.
std::vector<int> LayOutSummaryColumns(const std::vector<int>& widths, int maximum, int total) {
  const int n = static_cast<int>(widths.size());
  std::vector<int> columns;
  if (n == 0) return columns;
  // One field is placed from total alone, whatever the maximum: 30 gives floor(12.5) = 12, and 6
  // gives 0, which is raised to 1.
  if (n == 1) {
    // A column below 1 prints at column 1.
    columns.push_back(std::max(1, static_cast<int>(std::floor((total - 6) / 2.0 + 0.5))));
    return columns;
  }
  // The total already holds n - 1 blanks, so they are added back to get the room for gaps: widths
  // 30, 30 and 15 in 80 columns have total 77 and spare 3 + 80 - 77 - 1 = 5.
  const int spare = n + maximum - total - 1;
  columns.push_back(1);
  for (int k = 1; k < n; ++k) {
    // The first spare % (n - 1) gaps are one wider. A spare of 5 over two gaps gives 3 and 2, so
    // widths 30, 30 and 15 start at 1, 34 and 66. The early returns keep the divisor above zero.
    int gap = spare / (n - 1) + (k <= spare % (n - 1) ? 1 : 0);
    gap = std::min(gap, 3);
    columns.push_back(columns.back() + widths[static_cast<size_t>(k - 1)] + gap);
  }
  return columns;
}

namespace {

// The thirteen fields take rows 7 to 19, and row 20 is the grid's lower edge, so one more field
// would be drawn over it.
constexpr int kFirstFieldRow = 7;

void ShowTotal(const Listing& run) {
  PrintAt(21, 31, " Max:     ");
  PrintAt(21, 37, lib::PadLeft(std::to_string(run.maximum), 3));
  PrintAt(21, 47, " Total:     ");
  PrintAt(21, 55, lib::PadLeft(std::to_string(run.total), 3));
}

void DrawWindow(const Listing& run) {
  const lib::CommonBlock& b = lib::Common();
  const std::string v = b.Frame2Vertical.substr(0, 1), h = b.Frame2Horizontal.substr(0, 1);
  auto line = [&](int row, const std::string& left, const std::string& fill,
                  const std::string& right) {
    PrintAt(row, 27, left);
    for (int c = 28; c < 78; ++c) PrintAt(row, c, fill);
    PrintAt(row, 78, right);
  };
  line(2, b.Frame2TopLeft.substr(0, 1), h, b.Frame2TopRight.substr(0, 1));
  // These rows blank columns 28 to 77, so the grid and the texts have to be drawn after them.
  for (int row = 3; row <= 21; ++row) line(row, v, " ", v);
  line(22, b.Frame2BottomLeft.substr(0, 1), h, b.Frame2BottomRight.substr(0, 1));
  PrintAt(3, 31, " Summarized Master Listing ");
  // The inner grid: columns of 20, 8, 5 and 8 between rows 4 and 20.
  const int bars[] = {30, 51, 60, 66, 75};
  for (int row = 4; row <= 20; ++row) {
    for (int c : bars) PrintAt(row, c, row == 4 || row == 6 || row == 20 ? h : v);
  }
  for (int c = 31; c < 75; ++c) {
    PrintAt(4, c, h);
    PrintAt(6, c, h);
    PrintAt(20, c, h);
  }
  PrintAt(5, 31, "     F i e l d      ");
  PrintAt(5, 52, " Length ");
  PrintAt(5, 61, " Y/N ");
  PrintAt(5, 67, " Column ");
  for (size_t i = 0; i < run.fields.size(); ++i) {
    const int row = kFirstFieldRow + static_cast<int>(i);
    PrintAt(row, 32, run.fields[i].label);
    PrintAt(row, 54, lib::PadLeft(std::to_string(run.fields[i].width), 4));
    PrintAt(row, 62, run.fields[i].selected ? "Yes" : "No ");
  }
}

// The moves within the window's rows; false on the leave key.
bool StepRow(const std::string& key, int& row, int last) {
  switch (report_kit::MoveOfKey(key)) {
    case report_kit::Move::kLeave:
      return false;
    case report_kit::Move::kBack:
      row = std::max(0, row - 1);
      break;
    case report_kit::Move::kFirst:
      row = 0;
      break;
    case report_kit::Move::kLast:
      row = last;
      break;
    case report_kit::Move::kOn:
      // The row may go past last: that ends the caller's loop and brings up the confirmation.
      ++row;
      break;
    case report_kit::Move::kRepeat:
      break;
  }
  return true;
}

// An answer other than Y sends both callers round their rows again, with the choices made so far
// kept.
bool Confirmed() {
  report_kit::ClearRow(lib::kPromptLine);
  int16_t column = 0;
  std::string answer;
  lib::AskYesNo("Is the above correct", lib::kPromptLine, column, 1, answer, 0);
  return answer == "Y";
}

// Keeps run.total equal to the selected widths plus one blank between neighbours, and never lets a
// new field take it above run.maximum.
bool SelectSummaryFields(Listing& run) {
  const int last = static_cast<int>(run.fields.size()) - 1;
  for (;;) {
    report_kit::Hint("Select which fields to include.");
    int i = 0;
    while (i <= last) {
      SummaryField& f = run.fields[static_cast<size_t>(i)];
      const int row = kFirstFieldRow + i;
      std::string typed = f.selected ? "Y" : "N";
      const std::string key = report_kit::InputText({row, 62, 1, true, false, true, 3}, typed);
      const bool want = typed == "Y";
      if (want && !f.selected) {
        const int selected = static_cast<int>(std::count_if(run.fields.begin(), run.fields.end(),
                                                            [](auto& x) { return x.selected; }));
        // The first field adds only its width, later ones a separating blank as well: 30, then 30
        // + 31 = 61, then 61 + 15 = 76 for widths 30, 30 and 14.
        const int added = f.width + (selected > 0 ? 1 : 0);
        if (run.total + added > run.maximum) {
          report_kit::Beep();
          PrintAt(row, 62, "No ");
          // Skips StepRow, so the key that ended the entry moves nothing and the same row is asked
          // again, starting from N.
          continue;
        }
        f.selected = true;
        run.total += added;
      } else if (!want && f.selected) {
        f.selected = false;
        // Counted after the flag is cleared, so the last field to go gives back its width without
        // a blank and the total returns to 0.
        const int remaining = static_cast<int>(std::count_if(run.fields.begin(), run.fields.end(),
                                                             [](auto& x) { return x.selected; }));
        run.total -= f.width + (remaining > 0 ? 1 : 0);
      }
      PrintAt(row, 62, f.selected ? "Yes" : "No ");
      ShowTotal(run);
      if (!StepRow(key, i, last)) return false;
    }
    if (Confirmed()) return true;
  }
}

void ShowOrder(const Listing& run, size_t i) {
  const SummaryField& f = run.fields[i];
  PrintAt(kFirstFieldRow + static_cast<int>(i), 70,
          f.selected ? lib::PadLeft(std::to_string(f.order), 2) : "  ");
}

// The orders start as 1 to n down the table and change only by swaps, so they stay a permutation
// of 1 to n without gaps or duplicates.
bool SelectPrintOrder(Listing& run) {
  std::vector<size_t> chosen;
  for (size_t i = 0; i < run.fields.size(); ++i) {
    run.fields[i].order = 0;
    if (run.fields[i].selected) {
      chosen.push_back(i);
      run.fields[i].order = static_cast<int>(chosen.size());
    }
    ShowOrder(run, i);
  }
  const int n = static_cast<int>(chosen.size());
  // With nothing selected there is no order to ask for; the set-up still succeeds and the columns
  // come out empty.
  if (n == 0) return true;
  for (;;) {
    report_kit::Hint("Select print order.");
    int k = 0;
    while (k < n) {
      SummaryField& f = run.fields[chosen[static_cast<size_t>(k)]];
      const int row = kFirstFieldRow + static_cast<int>(chosen[static_cast<size_t>(k)]);
      std::string typed = std::to_string(f.order);
      // Up to nine fields need one digit, typed in column 71 where ShowOrder puts the units; ten
      // or more use columns 70 and 71.
      const std::string key = report_kit::InputText(
          {row, n < 10 ? 71 : 70, n < 10 ? 1 : 2, true, true, false, n < 10 ? 1 : 2}, typed);
      const int value = static_cast<int>(report_kit::TypedValue(typed));
      if (value < 1 || value > n) {
        report_kit::Beep();
        continue;
      }
      if (value != f.order) {
        // SwapPrintOrder: the row that held the number takes this row's old one.
        for (size_t j : chosen) {
          if (run.fields[j].order == value) {
            run.fields[j].order = f.order;
            ShowOrder(run, j);
          }
        }
        // Set only after the loop, which still needs the old number to hand over. With orders 1,
        // 2, 3, typing 3 on the first row gives 3, 2, 1.
        f.order = value;
      }
      ShowOrder(run, chosen[static_cast<size_t>(k)]);
      // k counts selected fields, not table rows, so the moves pass over the unselected ones.
      if (!StepRow(key, k, n - 1)) return false;
    }
    if (Confirmed()) return true;
  }
}

}  // namespace

bool SetUpSummaryListing(Listing& run) {
  std::string saved;
  lib::SaveScreenArea(2, 27, 22, 80, saved);
  DrawWindow(run);
  PrintAt(21, 29, "Print report in (1) 80 (2) 132 (3) 255 columns? ");
  bool ok = false;
  for (;;) {
    std::string key = platform::TheKeyboard().ReadKey();
    if (report_kit::IsLeaveKey(key)) break;
    static const std::string kWidths = "080132255";
    if (key == "1" || key == "2" || key == "3") {
      // Each choice owns three digits of the string: key 2 starts at offset 3 and gives 132.
      // std::stoi reads base 10, so 080 is 80.
      run.maximum = std::stoi(kWidths.substr(static_cast<size_t>(key[0] - '1') * 3, 3));
      ok = true;
      break;
    }
  }
  if (ok) {
    PrintAt(21, 28, std::string(50, ' '));
    ShowTotal(run);
    ok = SelectSummaryFields(run) && SelectPrintOrder(run);
  }
  if (ok) {
    std::vector<const SummaryField*> in_order;
    for (const SummaryField& f : run.fields) {
      if (f.selected) in_order.push_back(&f);
    }
    // The orders are distinct, so the sort has no ties to settle. The pointers stay valid because
    // run.fields is not resized here.
    std::sort(in_order.begin(), in_order.end(),
              [](const SummaryField* a, const SummaryField* b) { return a->order < b->order; });
    std::vector<int> widths;
    for (const SummaryField* f : in_order) widths.push_back(f->width);
    run.columns = LayOutSummaryColumns(widths, run.maximum, run.total);
  }
  // Reached by success and by the leave key alike, so the screen under the window is put back in
  // both cases.
  report_kit::ClearRow(lib::kPromptLine);
  lib::RestoreScreenArea(2, 27, saved);
  return ok;
}

}  // namespace clst
