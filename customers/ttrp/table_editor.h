// TableEditor: the full-screen editor of TTRP's three tables (terms, customer types and the
// commission lines of one salesrep). The table is held in memory as rows of its record bytes;
// the editor shows it a page at a time in a grid, one row per line, and edits the current row
// field by field. Consecutive pages overlap by one row: line L of page P shows row
// (P - 1) x (lines - 1) + L. Rows beyond what the screens reach stay as loaded.
//
// Each row keeps the number it had when the table was loaded (its origin, 0 for a row added in
// this run), carried along by insert and delete, so that the caller can tell which stored
// numbers a save changes.
//
//   page loop --row loop--> field loop --Enter on the last field--> next line / next page
//      ^            \--Up/Down/PgUp/PgDn/Home/End/F1 insert/F2 delete (first field only)
//      |             \--leave key--> "Are the entries correct" --N--> page 1
//      \------------------------------------------------------------- --Y--> return (caller saves)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ttrp {

enum class FieldKind { kText, kInteger, kSingle, kDouble };

struct EditorField {
  int16_t column = 0;
  int16_t max_length = 0;
  bool upper = false;
  bool numeric = false;
  bool exit_keys = false;
  int16_t width = 0;  // display width
  FieldKind kind = FieldKind::kText;
  std::string format;  // print mask of a numeric field
  std::string default_value;
  std::string help;  // "|" splits it over rows 23 and 24
};

// Bytes of a field in the record: its kind's width, or the text's maximum length.
int ByteWidth(const EditorField& field);

struct EditorScreen {
  std::vector<std::string> titles;  // texts whose values are printed in their trailing blanks
  int row_title = -1;               // index of the title showing the row number, -1 none
  int page_title = 0;               // index of the title showing the page number
  int16_t title_row = 1;
  std::vector<std::string> heads;
  std::vector<int16_t> widths;
  int16_t grid_top = 4;  // line L of a page is on row grid_top + L
  std::vector<EditorField> fields;
  int pages = 1;
  int lines = 1;
  int max_rows = 1;
};

// One string per field in the record's byte form; an empty string is a value not yet given.
using FieldValues = std::vector<std::string>;

// The table's own field rules and checks.
class TableRules {
 public:
  virtual ~TableRules() = default;
  // Before field (1-based) is entered: 0 enters it; any other number skips it and goes on to
  // that field (beyond the last ends the row). The rule may set values.
  virtual int Before(int field, FieldValues& values);
  // Whether an entered value may be stored.
  virtual bool Check(int field, double number, const std::string& text, const FieldValues& values);
  // The help text shown while the field is entered.
  virtual std::string Help(int field, const FieldValues& values, const std::string& help);
  // Whether a numeric field shows as blanks on its line whatever it holds.
  virtual bool ShownBlank(int field, const FieldValues& values);
  // A row inserted by the insert key, or a new line's values before entry.
  virtual std::string BlankRow(const EditorScreen& screen);
};

struct EditedTable {
  std::vector<std::string> rows;
  std::vector<int> origins;  // per row: its number when loaded, 0 when added in this run
};
// rows numbered 1..n as loaded.
EditedTable LoadedTable(std::vector<std::string> rows);

// Byte-form helpers.
double FieldNumber(const EditorField& field, const std::string& bytes);
std::string FieldBytes(const EditorField& field, double number, const std::string& text);
std::string ZeroBytes(const EditorField& field);
FieldValues SplitRow(const EditorScreen& screen, const std::string& row);
std::string JoinRow(const EditorScreen& screen, const FieldValues& values);

// Edits table until the user confirms the entries; the caller saves.
void TableEditor(const EditorScreen& screen, TableRules& rules, EditedTable& table);

}  // namespace ttrp
