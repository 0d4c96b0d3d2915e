// The table editor of TTRP: pages, lines, fields and the movement keys of the first field.
#include "customers/ttrp/table_editor.h"

#include <algorithm>
#include <cmath>

#include "lib/basic_number.h"
#include "lib/common.h"
#include "lib/print_mask.h"
#include "lib/record_view.h"
#include "lib/sphelp.h"
#include "lib/spinput.h"
#include "lib/spmessage.h"
#include "lib/spwindow.h"
#include "platform/console.h"

namespace ttrp {

// The defaults for a table without rules of its own: each field is asked, each entry accepted, and
// each help text shown unchanged. CommissionRules replaces these three.
int TableRules::Before(int, FieldValues&) { return 0; }
bool TableRules::Check(int, double, const std::string&, const FieldValues&) { return true; }
std::string TableRules::Help(int, const FieldValues&, const std::string& help) { return help; }
bool TableRules::ShownBlank(int, const FieldValues&) { return false; }
// The values are all empty, so JoinRow supplies blanks for text and zero for numbers.
std::string TableRules::BlankRow(const EditorScreen& screen) {
  FieldValues values(screen.fields.size());
  return JoinRow(screen, values);
}

// The length in the stored row, which differs from the length on the screen: a single shown as
// ####.## takes 7 columns but 4 bytes. SplitRow and JoinRow both go by it, so they cut and build
// at the same places.
int ByteWidth(const EditorField& field) {
  switch (field.kind) {
    case FieldKind::kInteger:
      return 2;
    case FieldKind::kSingle:
      return 4;
    case FieldKind::kDouble:
      return 8;
    case FieldKind::kText:
      break;
  }
  return field.max_length;
}

// Gives each row its original position, counted from 1. Rows that the editor adds get 0, so a
// caller can tell them apart and see which ones were moved or removed.
EditedTable LoadedTable(std::vector<std::string> rows) {
  EditedTable table;
  table.rows = std::move(rows);
  for (size_t i = 0; i < table.rows.size(); ++i) table.origins.push_back(static_cast<int>(i) + 1);
  return table;
}

double FieldNumber(const EditorField& field, const std::string& bytes) {
  // Too few bytes count as zero. Without this test the loads below would read past the end of a
  // field not yet entered.
  if (bytes.size() < static_cast<size_t>(ByteWidth(field))) return 0;
  switch (field.kind) {
    case FieldKind::kInteger:
      return lib::LoadInt16(bytes.data());
    case FieldKind::kSingle:
      return lib::LoadSingle(bytes.data());
    case FieldKind::kDouble:
      return lib::LoadDouble(bytes.data());
    case FieldKind::kText:
      break;
  }
  return lib::ReadNumber(bytes);
}

std::string FieldBytes(const EditorField& field, double number, const std::string& text) {
  std::string bytes(static_cast<size_t>(ByteWidth(field)), '\0');
  switch (field.kind) {
    case FieldKind::kInteger: {
      // Rounded and held within the range of two bytes: 40000 is stored as 32767 instead of
      // wrapping to a negative number.
      const double rounded = std::clamp(std::round(number), -32768.0, 32767.0);
      lib::StoreInt16(bytes.data(), static_cast<int16_t>(rounded));
      break;
    }
    case FieldKind::kSingle:
      lib::StoreSingle(bytes.data(), static_cast<float>(number));
      break;
    case FieldKind::kDouble:
      lib::StoreDouble(bytes.data(), number);
      break;
    case FieldKind::kText:
      bytes = lib::PadRight(text, field.max_length);
      break;
  }
  return bytes;
}

std::string ZeroBytes(const EditorField& field) { return FieldBytes(field, 0, ""); }

// A row that is too short gives empty strings for the fields it does not reach; JoinRow fills
// these up again.
FieldValues SplitRow(const EditorScreen& screen, const std::string& row) {
  FieldValues values;
  size_t at = 0;
  for (const EditorField& field : screen.fields) {
    const size_t width = static_cast<size_t>(ByteWidth(field));
    values.push_back(at < row.size() ? row.substr(at, width) : std::string());
    at += width;
  }
  return values;
}

std::string JoinRow(const EditorScreen& screen, const FieldValues& values) {
  std::string row;
  for (size_t i = 0; i < screen.fields.size(); ++i) {
    const EditorField& field = screen.fields[i];
    // Both branches give a string by value, so this is a copy that the reference keeps alive to
    // the end of the pass.
    const std::string& value = i < values.size() ? values[i] : std::string();
    const size_t width = static_cast<size_t>(ByteWidth(field));
    // A value of the wrong length would shift all fields behind it, so text is padded and a number
    // is replaced by zero.
    if (value.size() == width) {
      row += value;
    } else if (field.kind == FieldKind::kText) {
      row += lib::PadRight(value, field.max_length);
    } else {
      row += ZeroBytes(field);
    }
  }
  return row;
}

namespace {

class Editor {
 public:
  Editor(const EditorScreen& screen, TableRules& rules, EditedTable& table)
      : s_(screen), rules_(rules), t_(table), lines_(std::max(screen.lines, 2)) {}

  void Run() {
    count_ = static_cast<int>(t_.rows.size());
    page_ = FirstPage();
    last_page_ = page_;
    requested_ = 0;
    DrawGrid();
    while (page_ >= 1 && page_ <= s_.pages) {
      ShowPageNumber();
      in_use_ = LinesInUse();
      for (int l = 1; l <= lines_; ++l) ShowLine(l);
      line_ = requested_ > 0 ? requested_ : (page_ > 1 ? 2 : 1);
      RowLoop();
      // No key has changed the page, so the last line was completed and the next page follows.
      if (!page_changed_) ++page_;
      last_page_ = std::clamp(std::max(last_page_, page_), 1, s_.pages);
      // Escape (page 0), running past the last page and too many rows all lead to the same
      // question. "N" starts again on page 1; any other answer ends the editor.
      if (page_ == 0 || page_ > s_.pages || count_ > s_.max_rows) {
        std::string answer;
        int16_t column = 0;
        lib::AskYesNo("Are the entries correct", lib::kPromptLine, column, 1, answer, 0);
        lib::ClearLine(lib::kPromptLine);
        if (answer != "N") break;
        page_ = 1;
        requested_ = 0;
      }
    }
  }

 private:
  // kImpossible asks the same field again, kActed ends the row after the entry has been looked at,
  // and kNotAKey lets the entry pass as if completed normally.
  enum class KeyEffect { kNotAKey, kActed, kImpossible };

  int Row() const { return (page_ - 1) * (lines_ - 1) + line_; }
  int RowOf(int line) const { return (page_ - 1) * (lines_ - 1) + line; }
  int Fields() const { return static_cast<int>(s_.fields.size()); }

  int FirstPage() const {
    int p = count_ / lines_ + 1;
    p = (p + count_ - 1) / lines_ + 1;
    return std::clamp(p, 1, s_.pages);
  }
  // The line of the last row on the last page: 13 rows on page 2 give 14 % 13 = 1. A remainder of
  // 0 is the bottom line, or 0 for an empty table.
  int LastRowLine() const {
    const int m = (last_page_ + count_ - 1) % lines_;
    return m == 0 && count_ > 0 ? lines_ : m;
  }
  int LinesInUse() const { return last_page_ > page_ ? lines_ : LastRowLine(); }

  void DrawGrid() {
    auto& console = platform::TheConsole();
    console.Locate(s_.title_row, 1);
    std::vector<std::string> heads = s_.heads;
    std::vector<int16_t> widths = s_.widths;
    value_columns_.clear();
    lib::DrawGridBody(static_cast<int16_t>(s_.grid_top - 2), static_cast<int16_t>(lines_),
                      static_cast<int16_t>(s_.titles.size()), s_.titles,
                      static_cast<int16_t>(heads.size()), heads, widths, value_columns_);
    console.Colour(lib::Common().ColourText);
  }

  void ShowHighlighted(int index, const std::string& text) {
    // A screen without such a title passes -1 and nothing is shown.
    if (index < 0 || static_cast<size_t>(index) >= value_columns_.size()) return;
    const lib::CommonBlock& b = lib::Common();
    auto& console = platform::TheConsole();
    console.Colour(b.ColourHighlight1, b.ColourHighlight2);
    console.Locate(s_.title_row, value_columns_[static_cast<size_t>(index)]);
    console.Print(text);
    console.Colour(b.ColourText, b.ColourBackground);
  }
  void ShowPageNumber() { ShowHighlighted(s_.page_title, lib::FormatMask("##", page_)); }
  void ShowRowNumber() {
    if (s_.row_title >= 0) ShowHighlighted(s_.row_title, lib::FormatMask("###", Row()));
  }

  std::string Shown(size_t i, const FieldValues& values) {
    const EditorField& field = s_.fields[i];
    const std::string& value = values[i];
    const std::string blanks(static_cast<size_t>(field.width), ' ');
    if (value.empty()) return blanks;
    if (field.numeric && field.kind != FieldKind::kText) {
      const double number = FieldNumber(field, value);
      // Zero is shown as blank, so unused figures do not fill the grid.
      if (number == 0 || rules_.ShownBlank(static_cast<int>(i) + 1, values)) return blanks;
      std::string text;
      if (field.format.empty()) {
        text = lib::DoubleToText(number, field.width);
      } else if (field.kind == FieldKind::kSingle) {
        text = lib::FormatMask(field.format, static_cast<float>(number));
      } else {
        text = lib::FormatMask(field.format, number);
      }
      // A text longer than the field is kept whole rather than cut to a wrong number.
      return lib::PadRight(text, std::max<int>(field.width, static_cast<int>(text.size())));
    }
    return lib::PadRight(value, field.width);
  }

  void ShowValues(int line, const FieldValues& values) {
    auto& console = platform::TheConsole();
    console.Colour(lib::Common().ColourText, lib::Common().ColourBackground);
    for (size_t i = 0; i < s_.fields.size(); ++i) {
      console.Locate(s_.grid_top + line, s_.fields[i].column);
      console.Print(Shown(i, values));
    }
  }
  void ShowLine(int line) {
    const int row = RowOf(line);
    // A line behind the last row is drawn with empty values, which wipes what stood there before.
    // The deletion of a row relies on this.
    if (row >= 1 && row <= count_) {
      ShowValues(line, SplitRow(s_, t_.rows[static_cast<size_t>(row - 1)]));
    } else {
      ShowValues(line, FieldValues(s_.fields.size()));
    }
  }

  void ShowHelp(const std::string& help) {
    if (help.empty()) return;
    // A bar splits the help over two screen lines. ClearHelp must get the same text, so that it
    // clears the lines that were used.
    const size_t bar = help.find('|');
    if (bar == std::string::npos) {
      lib::ShowLineAt(lib::kPromptLine, 1, lib::CentredText(help));
    } else {
      lib::ShowLineAt(lib::kConfirmLine, 1, lib::CentredText(help.substr(0, bar)));
      lib::ShowLineAt(lib::kPromptLine, 1, lib::CentredText(help.substr(bar + 1)));
    }
  }
  static void ClearHelp(const std::string& help) {
    if (help.find('|') != std::string::npos) lib::ClearLine(lib::kConfirmLine);
    if (!help.empty()) lib::ClearLine(lib::kPromptLine);
  }

  std::string Offered(const EditorField& field, const std::string& value) {
    // For a number, blank means that there are no bytes yet. A stored zero is offered as a number
    // and not replaced by the default.
    const bool blank = field.kind == FieldKind::kText
                           ? value.find_first_not_of(' ') == std::string::npos
                           : value.empty();
    if (blank) return field.default_value;
    switch (field.kind) {
      case FieldKind::kInteger:
        return lib::IntegerToText(static_cast<int16_t>(FieldNumber(field, value)),
                                  field.max_length);
      case FieldKind::kSingle:
        return lib::SingleToText(static_cast<float>(FieldNumber(field, value)), field.max_length);
      case FieldKind::kDouble:
        return lib::DoubleToText(FieldNumber(field, value), field.max_length);
      case FieldKind::kText:
        break;
    }
    return lib::TrimRight(value);
  }

  void RecomputeLastPage() {
    last_page_ = FirstPage();
    in_use_ = LinesInUse();
  }

  KeyEffect HandleKey(const std::string& key) {
    const lib::CommonBlock& b = lib::Common();
    const int row = Row();
    if (lib::IsKey(key, b.KeyUp)) {
      if (line_ > 2 || (line_ > 1 && page_ == 1)) {
        --line_;
      } else if (page_ > 1) {
        --page_;
        requested_ = lines_;
        MovePage();
      } else {
        return KeyEffect::kImpossible;
      }
    } else if (lib::IsKey(key, b.KeyDown)) {
      // The line just behind the last row can be reached, as new rows are typed there, but nothing
      // below it.
      if (row > count_) return KeyEffect::kImpossible;
      if (line_ < lines_) {
        ++line_;
      } else if (page_ < s_.pages) {
        ++page_;
        requested_ = 2;
        MovePage();
      } else {
        return KeyEffect::kImpossible;
      }
    } else if (lib::IsKey(key, b.KeyPageUp)) {
      if (page_ <= 1) return KeyEffect::kImpossible;
      --page_;
      MovePage();
    } else if (lib::IsKey(key, b.KeyPageDown)) {
      if (page_ >= count_ / lines_ + 1 || page_ >= s_.pages) return KeyEffect::kImpossible;
      ++page_;
      MovePage();
    } else if (lib::IsKey(key, b.KeyHome)) {
      page_ = 1;
      MovePage();
    } else if (lib::IsKey(key, b.KeyEnd)) {
      page_ = last_page_;
      // For an empty table this is 0, and Run then chooses the line itself.
      requested_ = LastRowLine();
      MovePage();
    } else if (lib::IsKey(key, b.KeyEscape)) {
      // Page 0 ends the loop in Run unless the user answers that the entries are not correct.
      page_ = 0;
      MovePage();
    } else if (lib::IsKey(key, b.KeyFunction1)) {
      page_changed_ = true;
      if (count_ >= s_.max_rows || row > count_) return KeyEffect::kImpossible;
      const auto at = static_cast<std::ptrdiff_t>(row - 1);
      // The new row takes the place of the current one, which moves down. Rows and origins must
      // change together, or the origins would belong to the wrong rows.
      t_.rows.insert(t_.rows.begin() + at, rules_.BlankRow(s_));
      t_.origins.insert(t_.origins.begin() + at, 0);
      ++count_;
      edited_rows_ = true;
      for (int l = line_ + 1; l <= std::min(in_use_ + 1, lines_); ++l) ShowLine(l);
      RecomputeLastPage();
    } else if (lib::IsKey(key, b.KeyFunction2)) {
      page_changed_ = true;
      if (row > count_) return KeyEffect::kImpossible;
      const auto at = static_cast<std::ptrdiff_t>(row - 1);
      t_.rows.erase(t_.rows.begin() + at);
      t_.origins.erase(t_.origins.begin() + at);
      --count_;
      edited_rows_ = true;
      // The rows below move up by one, and the line that becomes free at the end of the table is
      // drawn blank. The current line is included here, while after an insertion RowLoop draws it.
      for (int l = line_; l <= std::max(in_use_, line_); ++l) ShowLine(l);
      RecomputeLastPage();
    } else {
      return KeyEffect::kNotAKey;
    }
    return KeyEffect::kActed;
  }
  void MovePage() {
    page_changed_ = true;
    page_moved_ = true;
  }

  void RowLoop() {
    page_moved_ = false;
    while (line_ >= 1 && line_ <= lines_ && !page_moved_) {
      requested_ = 0;  // asked for by the move that led here; the next move asks afresh
      const int row = Row();
      // The fields are edited in a copy; the table gets it when FieldLoop has returned.
      FieldValues values = row <= count_ ? SplitRow(s_, t_.rows[static_cast<size_t>(row - 1)])
                                         : FieldValues(s_.fields.size());
      ShowRowNumber();
      ShowValues(line_, values);
      in_use_ = LinesInUse();
      edited_rows_ = false;
      std::string key = FieldLoop(row, values);
      if (edited_rows_) continue;  // insert or delete: the row is taken afresh
      ShowValues(line_, values);
      // An existing row is stored even when it is left with a movement key. A row behind the last
      // one is added when it was completed, so looking at the empty line does not create a row.
      if (row <= count_ || !row_left_) {
        if (row > count_) {
          // Blank rows fill the gap when the completed row does not directly follow the last one.
          while (count_ < row - 1) {
            t_.rows.push_back(rules_.BlankRow(s_));
            t_.origins.push_back(0);
            ++count_;
          }
          t_.rows.push_back(JoinRow(s_, values));
          t_.origins.push_back(0);
          count_ = row;
        } else {
          t_.rows[static_cast<size_t>(row - 1)] = JoinRow(s_, values);
        }
      }
      // A movement key has already set line_, so the step to the next line is for a completed row.
      if (key.empty()) ++line_;
    }
  }

  // Returns the key that ended the row ("" when it was completed).
  std::string FieldLoop(int row, FieldValues& values) {
    int field = 1;
    std::string key;
    while (field >= 1 && field <= Fields()) {
      page_changed_ = false;
      row_left_ = false;
      key.clear();
      const EditorField& f = s_.fields[static_cast<size_t>(field - 1)];
      std::string& value = values[static_cast<size_t>(field - 1)];
      // A rule may fill values and send the editor elsewhere. It has to name a later field, since
      // returning the same one would repeat without end; a number behind the last field completes
      // the row.
      const int next = rules_.Before(field, values);
      if (next != 0) {
        field = next;
        continue;
      }
      std::string entry = Offered(f, value);
      const std::string help = rules_.Help(field, values, f.help);
      ShowHelp(help);
      int16_t row_on_screen = static_cast<int16_t>(s_.grid_top + line_);
      int16_t column = f.column, max_length = f.max_length, upper = f.upper ? 1 : 0,
              numeric = f.numeric ? 1 : 0, yes_no = 0, masked = 0, exit_keys = f.exit_keys ? 1 : 0,
              width = f.width;
      lib::InputField(row_on_screen, column, max_length, upper, numeric, yes_no, masked, exit_keys,
                      width, key, entry);
      ClearHelp(help);
      if (!key.empty() && f.exit_keys) {
        const KeyEffect effect = HandleKey(key);
        if (effect == KeyEffect::kImpossible) {
          if (edited_rows_) return key;
          continue;
        }
        if (effect == KeyEffect::kActed) {
          row_left_ = true;
          if (edited_rows_) return key;
          // Field 0 ends the loop, but the entry is still checked and stored below, so what was
          // typed before the movement key is kept if it is valid.
          field = 0;
        } else {
          key.clear();
        }
      } else {
        key.clear();
      }
      const double number = f.numeric ? lib::ReadNumber(entry) : 0;
      // A refused entry leaves the old value in place, and the same field is offered again with
      // it.
      if (rules_.Check(field == 0 ? FieldIndex(f) : field, number, entry, values)) {
        value = FieldBytes(f, number, entry);
        if (key.empty()) ++field;
      } else if (field != 0) {
        if (row <= count_) platform::TheConsole().Bell();
      }
    }
    return key;
  }
  // Works by the address, so f must be a reference into s_.fields and not a copy.
  int FieldIndex(const EditorField& f) const { return static_cast<int>(&f - s_.fields.data()) + 1; }

  const EditorScreen& s_;
  TableRules& rules_;
  // The caller's table, changed directly as rows are completed, inserted or deleted; there is no
  // way back to its first state. count_ follows the size of its rows.
  EditedTable& t_;
  const int lines_;
  int count_ = 0;
  int page_ = 1;
  int line_ = 1;
  // The line to start on after a change of page; 0 leaves the choice to Run.
  int requested_ = 0;
  int last_page_ = 1;
  int in_use_ = 0;
  bool page_changed_ = false;
  bool page_moved_ = false;
  bool row_left_ = false;
  bool edited_rows_ = false;
  std::vector<int16_t> value_columns_;
};

}  // namespace

void TableEditor(const EditorScreen& screen, TableRules& rules, EditedTable& table) {
  // Insertion and deletion use one index for both lists, so they must start with equal lengths.
  // Missing origins become 0, as for new rows.
  if (table.origins.size() != table.rows.size()) table.origins.resize(table.rows.size(), 0);
  Editor(screen, rules, table).Run();
}

}  // namespace ttrp
