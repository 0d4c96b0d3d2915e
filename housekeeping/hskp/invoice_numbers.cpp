// The next invoice numbers editor: ARINVNUM's rows in a grid of 17 rows a page, at most 34 rows,
// ARINVNUM locked while the grid is open so that the posting programs wait for it.
//
// Save order (the file stays locked; a stop half-way leaves only whole rows within the count):
//  (1) the rows are written over records 2..m+1, each record whole;
//  (2) the header's count becomes m, its bytes 3-8 kept;
//  (3) only then the records m+2..(old count)+1, now beyond the count, become blanks.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "housekeeping/hskp/hskp.h"
#include "lib/arinvnum.h"
#include "lib/common.h"
#include "lib/sphelp.h"
#include "lib/spinput.h"
#include "lib/spmessage.h"
#include "lib/sppick.h"
#include "lib/spwindow.h"
#include "lib/update.h"
#include "platform/console.h"

namespace hskp {

namespace {

constexpr int kMaxRows = 34;
constexpr int kPageRows = 17;
constexpr int kFirstScreenRow = 6;

struct GridRow {
  std::string division;  // 2
  std::string division_name;
  std::string centre;  // 2
  std::string centre_name;
  float number = 0;
};

// Asks a division or profit-centre pattern at (row, column): a pick among table's entries (the
// code, then its name), or typed where the table is empty, until "??" (all) or a code of the
// table is given; code and name are then set (a blank name for "??"). Gives the exit key that
// ended the question instead ("" once a code is taken); code and name are then untouched.
std::string AskPatternCode(std::vector<std::string> table, int16_t row, int16_t column,
                           std::string& code, std::string& name) {
  std::string key;
  for (;;) {
    int16_t count = static_cast<int16_t>(table.size()), drow = 0, dcol = 0, frow = row,
            fcol = column, padded = 2, width = 2;
    bool upper = true, digits = false, blank = true, found = false;
    float position = 0;
    std::string entered = code;
    key.clear();
    if (table.empty()) {
      int16_t length = 2, up = 1, numeric = 0, yes_no = 0, masked = 0, exit_keys = 1;
      lib::InputField(frow, fcol, length, up, numeric, yes_no, masked, exit_keys, width, key,
                      entered);
    } else {
      lib::PickListItem(table, count, drow, dcol, frow, fcol, padded, width, upper, digits, blank,
                        found, position, key, entered);
    }
    if (!key.empty()) return key;
    entered = lib::PadRight(entered, 2);
    if (entered == "??") {
      code = entered;
      name = std::string(29, ' ');
      return key;
    }
    auto it = std::find_if(table.begin(), table.end(),
                           [&](const std::string& e) { return e.compare(0, 2, entered) == 0; });
    if (it != table.end()) {
      code = entered;
      name = lib::PadRight(it->substr(2), 29);
      return key;
    }
  }
}

struct Names {
  std::string division, centre;
};

// Names from the division records whose division and profit centre equal the row's patterns.
Names NamesOf(const std::string& division, const std::string& centre) {
  const lib::CommonBlock& b = lib::Common();
  Names n{std::string(29, ' '), std::string(29, ' ')};
  for (int i = 1; i <= b.DivisionCount && i <= 34; ++i) {
    const lib::DivisionRecord d(
        lib::RecordView(lib::PadRight(b.DivisionList[static_cast<size_t>(i)], 73)));
    if (d.Division() == division && d.ProfitCentre() == centre) {
      n.division = d.DivisionName();
      n.centre = d.ProfitCentreName();
      break;
    }
  }
  return n;
}

// The distinct profit centres of a division: code (2) + name (29), by code.
std::vector<std::string> CentresOf(const std::string& division) {
  const lib::CommonBlock& b = lib::Common();
  std::vector<std::string> list;
  for (int i = 1; i <= b.DivisionCount && i <= 34; ++i) {
    const lib::DivisionRecord d(
        lib::RecordView(lib::PadRight(b.DivisionList[static_cast<size_t>(i)], 73)));
    if (d.Division() != division) continue;
    const std::string entry = d.ProfitCentre() + d.ProfitCentreName();
    if (std::none_of(list.begin(), list.end(),
                     [&](const std::string& e) { return e.compare(0, 2, entry, 0, 2) == 0; })) {
      list.push_back(entry);
    }
  }
  std::stable_sort(list.begin(), list.end(), [](const std::string& x, const std::string& y) {
    return x.compare(0, 2, y, 0, 2) < 0;
  });
  return list;
}

std::string NumberText(float number) {
  if (number == 0) return std::string(6, ' ');
  char text[32];
  std::snprintf(text, sizeof text, "%6.0f", static_cast<double>(number));
  return lib::PadLeft(text, 6);
}

void Hint(const std::string& text) {
  lib::ClearLine(lib::kPromptLine);
  Text(lib::kPromptLine, 1, lib::CentreText(text));
  platform::TheConsole().Colour(lib::Common().ColourText);
}

class Editor {
 public:
  Editor(std::vector<GridRow> rows, int page_column)
      : rows_(std::move(rows)), page_column_(page_column) {}

  // Edits until the user leaves with the entries confirmed; false when nothing is to be saved.
  bool Run() {
    page_ = std::min(static_cast<int>(rows_.size()) / kPageRows, 1);
    row_ = std::min(page_ * kPageRows, static_cast<int>(rows_.size()));
    column_ = 1;
    for (;;) {
      Draw();
      const std::string key = EditCell();
      const lib::CommonBlock& b = lib::Common();
      if (key.empty()) {
        Advance();
        continue;
      }
      if (key == b.KeyEscape) {
        if (rows_.empty()) return false;
        std::string answer;
        int16_t column = 0;
        lib::AskYesNo("Are all the entries correct", lib::kPromptLine, column, 1, answer, 0);
        if (answer == "Y") return true;
        Goto(0);
      } else if (key == b.KeyUp) {
        if (row_ > 0) Goto(row_ - 1);
      } else if (key == b.KeyDown) {
        if (row_ < static_cast<int>(rows_.size())) Goto(row_ + 1);
      } else if (key == b.KeyPageUp) {
        if (page_ > 0) Goto((page_ - 1) * kPageRows);
      } else if (key == b.KeyPageDown) {
        if ((page_ + 1) * kPageRows <= static_cast<int>(rows_.size()))
          Goto((page_ + 1) * kPageRows);
      } else if (key == b.KeyHome) {
        Goto(0);
      } else if (key == b.KeyEnd) {
        Goto(std::max(0, static_cast<int>(rows_.size()) - 1));
      } else if (key == b.KeyFunction1) {
        if (static_cast<int>(rows_.size()) < kMaxRows) {
          rows_.insert(rows_.begin() + std::min<size_t>(static_cast<size_t>(row_), rows_.size()),
                       GridRow{"  ", std::string(29, ' '), "  ", std::string(29, ' '), 0});
          column_ = 1;
        }
      } else if (key == b.KeyFunction2) {
        if (row_ < static_cast<int>(rows_.size())) {
          rows_.erase(rows_.begin() + row_);
          column_ = 1;
        }
      }
    }
  }

  const std::vector<GridRow>& rows() const { return rows_; }

 private:
  void Goto(int row) {
    row_ = std::clamp(row, 0, std::min(static_cast<int>(rows_.size()), kMaxRows - 1));
    page_ = row_ / kPageRows;
    column_ = 1;
  }

  void Advance() {
    if (column_ == 1) {
      column_ = 3;
    } else if (column_ == 3) {
      column_ = 5;
    } else {
      column_ = 1;
      if (row_ < kMaxRows - 1) ++row_;
      page_ = row_ / kPageRows;
    }
  }

  GridRow& Current() {
    if (row_ >= static_cast<int>(rows_.size())) {
      rows_.push_back(GridRow{"  ", std::string(29, ' '), "  ", std::string(29, ' '), 0});
      pending_new_ = true;
    }
    return rows_[static_cast<size_t>(row_)];
  }

  void Draw() {
    char page[16];
    std::snprintf(page, sizeof page, "%2d", page_ + 1);
    Text(1, page_column_, page);
    for (int i = 0; i < kPageRows; ++i) {
      const int r = page_ * kPageRows + i;
      const int screen_row = kFirstScreenRow + i;
      if (r < static_cast<int>(rows_.size())) {
        const GridRow& g = rows_[static_cast<size_t>(r)];
        Text(screen_row, 3, lib::PadRight(g.division, 2));
        Text(screen_row, 7, lib::PadRight(g.division_name, 29));
        Text(screen_row, 38, lib::PadRight(g.centre, 2));
        Text(screen_row, 42, lib::PadRight(g.centre_name, 29));
        Text(screen_row, 73, NumberText(g.number));
      } else {
        Text(screen_row, 3, "  ");
        Text(screen_row, 7, std::string(29, ' '));
        Text(screen_row, 38, "  ");
        Text(screen_row, 42, std::string(29, ' '));
        Text(screen_row, 73, std::string(6, ' '));
      }
    }
  }

  // A row typed past the last one stays only once it is finished.
  void DropUnfinished() {
    if (pending_new_ && !rows_.empty() &&
        rows_.back().division.find_first_not_of(' ') == std::string::npos) {
      rows_.pop_back();
    }
    pending_new_ = false;
  }

  std::string EditCell() {
    HskpState& s = State();
    const bool was_new = row_ >= static_cast<int>(rows_.size());
    GridRow& g = Current();
    const int16_t screen_row = static_cast<int16_t>(kFirstScreenRow + row_ % kPageRows);
    std::string key;
    if (column_ == 1) {
      Hint(
          "Enter division, use '?"
          "?' for all.");
      key = AskPatternCode(s.divisions, screen_row, 3, g.division, g.division_name);
    } else if (column_ == 3) {
      if (g.division == "??") {
        g.centre = "??";
        g.centre_name = std::string(29, ' ');
      } else {
        std::vector<std::string> table = CentresOf(g.division);
        if (table.size() == 1) {
          g.centre = table[0].substr(0, 2);
          g.centre_name = lib::PadRight(table[0].substr(2), 29);
        } else {
          Hint(
              "Enter profit center, use '?"
              "?' for all.");
          key = AskPatternCode(std::move(table), screen_row, 38, g.centre, g.centre_name);
        }
      }
    } else {
      Hint("Enter the next invoice number.");
      for (;;) {
        int16_t frow = screen_row, fcol = 73, length = 6, upper = 0, numeric = 1, yes_no = 0,
                masked = 0, exit_keys = 1, width = 6;
        std::string value = g.number == 0 ? "1" : lib::SingleToText(g.number, 6);
        key.clear();
        lib::InputField(frow, fcol, length, upper, numeric, yes_no, masked, exit_keys, width, key,
                        value);
        if (!key.empty()) break;
        const double v = std::strtod(value.c_str(), nullptr);
        if (v > 0 && v <= 999999) {
          g.number = static_cast<float>(v);
          break;
        }
      }
    }
    if (!key.empty() && was_new) DropUnfinished();
    if (key.empty() && column_ == 5) pending_new_ = false;
    return key;
  }

  std::vector<GridRow> rows_;
  int page_ = 0;
  int row_ = 0;
  int column_ = 1;
  bool pending_new_ = false;
  int page_column_ = 75;
};

}  // namespace

void ResetNextInvoiceNumbers() {
  const lib::CommonBlock& b = lib::Common();
  auto& console = platform::TheConsole();
  console.Colour(b.ColourText, b.ColourBackground);
  console.Cls();
  std::vector<std::string> heads = {"Initialize Invoice Numbers", "Page   "};
  std::vector<std::string> column_heads = {"DV", "Division Name", "PC", "Profit Center Name",
                                           "Number"};
  std::vector<int16_t> widths = {4, 29, 4, 30, 6};
  std::vector<int16_t> head_columns;
  console.Locate(1, 1);
  lib::DrawGridBody(2, 18, 2, heads, 5, column_heads, widths, head_columns);

  lib::DataFile file;
  lib::OpenInvoiceNumberFile(file);
  file.Lock();
  const lib::RecordView old_header = file.RecordCount() > 0
                                         ? file.Read(1)
                                         : lib::RecordView(size_t{lib::kInvoiceNumberRecordLength});
  const std::vector<lib::InvoiceNumberRecord> stored = lib::ReadInvoiceNumberRows(file);
  std::vector<GridRow> rows;
  for (const lib::InvoiceNumberRecord& r : stored) {
    if (r.IsDeleted()) continue;
    const Names n = NamesOf(r.DivisionPattern(), r.ProfitCentrePattern());
    rows.push_back(
        {r.DivisionPattern(), n.division, r.ProfitCentrePattern(), n.centre, r.NextNumber()});
  }
  if (rows.size() > static_cast<size_t>(kMaxRows)) {
    // More rows than the grid holds: editing would lose the rest, so nothing is changed.
    file.Unlock();
    file.Close();
    lib::PressSpaceMessage("The invoice number file has more than 34 rows.", lib::kPromptLine,
                           b.ColourMessage);
    return;
  }
  // The page number stands after the heading "Page".
  const int page_column = head_columns.size() > 1 && head_columns[1] > 0 ? head_columns[1] : 75;
  Editor editor(std::move(rows), page_column);
  const bool save = editor.Run();
  std::vector<GridRow> kept;
  for (const GridRow& g : editor.rows()) {
    if (g.division.find_first_not_of(' ') != std::string::npos) kept.push_back(g);
  }
  if (save && !kept.empty()) {
    lib::ClearLine(lib::kPromptLine);
    Text(lib::kPromptLine, 1, lib::CentreText("Saving data to files. Please wait ..."));
    console.Colour(b.ColourText);
    const int old_count = static_cast<int>(stored.size());
    const int m = static_cast<int>(kept.size());
    // One update: a stop part-way leaves the rows as they were.
    lib::Update update({&file});
    for (int r = 1; r <= std::max(m, old_count) + 1; ++r) update.Keep(file, r);
    for (int i = 0; i < m; ++i) {  // see (1)
      const GridRow& g = kept[static_cast<size_t>(i)];
      file.Write(i + 2, lib::InvoiceNumberRecord(g.division, g.centre, g.number).Record());
    }
    lib::RecordView header = old_header;
    header.SetInt16(1, static_cast<int16_t>(m));
    file.Write(1, header);                          // see (2)
    for (int r = m + 2; r <= old_count + 1; ++r) {  // see (3)
      file.Write(r, lib::RecordView(std::string(8, ' ')));
    }
    update.Commit();
  }
  file.Unlock();
  file.Close();
  lib::ClearLine(lib::kPromptLine);
}

}  // namespace hskp
