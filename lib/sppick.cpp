// The pick list over a table. Each pass of the loop takes one entry with the field editor and
// then acts on the key that ended it; only a chosen code or a key for the caller ends the loop.
#include "lib/sppick.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "lib/common.h"
#include "lib/sphelp.h"
#include "lib/spinput.h"
#include "lib/spwindow.h"
#include "platform/console.h"

namespace lib {
namespace {

// The rows the caller's count covers; a count past the table's end stops at the end.
class Table {
 public:
  // The count is clamped to 0 up to the number of rows: 5 over three rows becomes 3, and a
  // negative count becomes 0. The rows are held by reference, so the caller's vector must outlive
  // the Table.
  Table(const std::vector<std::string>& rows, int16_t count, int16_t key_width)
      : rows_(rows),
        count_(std::clamp<int>(count, 0, static_cast<int>(rows.size()))),
        key_width_(std::max<int>(key_width, 0)) {}

  int Count() const { return count_; }
  // Rows are numbered from 1, and the row must lie in 1 to Count(). With a key width of 2, "01Net
  // 30 days" splits into the key "01" and the description "Net 30 days"; a row no longer than the
  // key width has an empty description.
  std::string Key(int row) const { return PadRight(Row(row), key_width_); }
  std::string Description(int row) const {
    const std::string& text = Row(row);
    return text.size() > static_cast<std::size_t>(key_width_)
               ? text.substr(static_cast<std::size_t>(key_width_))
               : std::string();
  }
  // The widest description, so that a shorter one covers what a longer one left.
  int DescriptionWidth() const {
    int width = 0;
    for (int row = 1; row <= count_; ++row) {
      width = std::max(width, static_cast<int>(Description(row).size()));
    }
    return width;
  }

 private:
  const std::string& Row(int row) const { return rows_[static_cast<std::size_t>(row - 1)]; }

  const std::vector<std::string>& rows_;
  int count_;
  int key_width_;
};

// Picker fills this by position from a brace list. All five members have the same type, so a
// changed order here would still compile and hand the editor the wrong values.
struct EntryFlags {
  int16_t row, column, length, upper, digits;
};

// The flags come in as a copy and the other settings are fresh locals, so each pass starts the
// editor with the same values whatever it does with its arguments. Only key and value reach the
// caller; the switch characters are dropped.
void TakeEntry(EntryFlags f, bool switch_editor, std::string& key, std::string& value) {
  int16_t yes_no = 0;
  int16_t masked = 0;
  int16_t exit_keys = -1;
  int16_t width = f.length;
  if (switch_editor) {
    std::string switch_chars;
    SwitchInputField(f.row, f.column, f.length, f.upper, f.digits, yes_no, masked, exit_keys, width,
                     switch_chars, key, value);
  } else {
    InputField(f.row, f.column, f.length, f.upper, f.digits, yes_no, masked, exit_keys, width, key,
               value);
  }
}

// The shared state and steps of both pickers.
class Picker {
 public:
  Picker(std::vector<std::string>& table, int16_t count, int16_t description_row,
         int16_t description_column, int16_t field_row, int16_t field_column,
         int16_t padded_width, int16_t key_width, bool upper_case, bool digits_only, bool& found,
         float& position, std::string& exit_key, std::string& code)
      : table_(table, count, key_width),
        entry_{field_row, field_column, key_width, upper_case ? int16_t{1} : int16_t{0},
               digits_only ? int16_t{1} : int16_t{0}},
        description_row_(description_row),
        description_column_(description_column),
        description_width_(table_.DescriptionWidth()),
        padded_width_(std::max<int>(padded_width, 0)),
        found_(found),
        position_(position),
        exit_key_(exit_key),
        code_(code) {}

  const Table& table() const { return table_; }

  // One entry in the field; the key that ended it comes back.
  std::string Take(bool switch_editor) {
    std::string key;
    TakeEntry(entry_, switch_editor, key, code_);
    return key;
  }

  // Pads the entry and finds it: position = the row of an equal code, else the last row below
  // it + 0.5, else 0. The switch form stops at the first row above the code.
  void Scan(bool stop_above) {
    // Padding comes before the comparison because the table's keys are padded too: at width 2 a
    // typed "1" can only equal a key as "1 ".
    code_ = PadRight(code_, padded_width_);
    found_ = false;
    position_ = 0.0f;
    for (int row = 1; row <= table_.Count(); ++row) {
      const std::string key = table_.Key(row);
      // With the keys 01, 02 and 05 and the code 03, row 1 sets 1.5, row 2 sets 2.5 and row 3
      // changes nothing, so 2.5 stands for the gap between rows 2 and 3.
      if (code_ > key) {
        position_ = static_cast<float>(row) + 0.5f;
      } else if (code_ == key) {
        position_ = static_cast<float>(row);
        found_ = true;
        description_ = table_.Description(row);
        return;
      } else if (stop_above) {
        return;
      }
    }
  }

  // Needs at least one row, since std::clamp must not get an upper bound below its lower one; both
  // pickers deal with an empty table first. A step past either end lands on the end row. found_ is
  // left alone: the Scan of a later pass sets it.
  void Show(int row) {
    row = std::clamp(row, 1, table_.Count());
    position_ = static_cast<float>(row);
    code_ = PadRight(table_.Key(row), padded_width_);
    description_ = table_.Description(row);
  }

  // Nothing to pick from: the caller leaves.
  void LeaveEmpty() {
    platform::TheConsole().Bell();
    exit_key_ = Common().KeyEscape;
    code_ = std::string(static_cast<std::size_t>(padded_width_), ' ');
    found_ = false;
    description_.clear();
  }

  void ShowDescription() const {
    if (description_row_ > 0) {
      PutInColours(description_row_, description_column_,
                   PadRight(description_, std::max<int>(description_width_,
                                                        static_cast<int>(description_.size()))),
                   Common().ColourText);
    }
  }

  std::string& code() { return code_; }
  float position() const { return position_; }
  bool found() const { return found_; }

 private:
  // Must stay declared before description_width_: members are initialised in declaration order,
  // and that width is computed from this table.
  Table table_;
  EntryFlags entry_;
  int16_t description_row_;
  int16_t description_column_;
  int description_width_;
  int padded_width_;
  // These four references are the caller's own variables. That is why the pickers can read found,
  // code and position directly after a call to Scan or Show.
  bool& found_;
  float& position_;
  std::string& exit_key_;
  std::string& code_;
  std::string description_;
};

}  // namespace

// The form of std::mismatch with both end iterators stops at the end of the shorter string, so
// lengths may differ and an empty string gives 0.
int AgreeingCharacters(const std::string& a, const std::string& b) {
  const auto [end_a, end_b] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  return static_cast<int>(end_a - a.begin());
}

// A view key or a replaced code does not end the call: Show puts the new code into the field and
// the next pass offers it for editing. A following Enter then finds it in the table and returns.
// Enter arrives here as an empty key.
void PickListItem(std::vector<std::string>& table, int16_t& count, int16_t& description_row,
                  int16_t& description_column, int16_t& field_row, int16_t& field_column,
                  int16_t& padded_width, int16_t& key_width, bool& upper_case, bool& digits_only,
                  bool& blank_allowed, bool& found, float& position, std::string& exit_key,
                  std::string& code) {
  const CommonBlock& common = Common();
  // Copied before the loop, because exit_key is also the output and is cleared on every pass.
  const std::string program = exit_key;
  Picker pick(table, count, description_row, description_column, field_row, field_column,
              padded_width, key_width, upper_case, digits_only, found, position, exit_key, code);
  const int n = pick.table().Count();
  for (;;) {
    const std::string key = pick.Take(false);
    // Runs before the key is looked at, so a return on another key also reports the padded code,
    // found and position.
    pick.Scan(false);
    exit_key.clear();
    const bool blank = IsBlank(code);
    if (IsKey(key, common.KeyFunction3) || IsKey(key, common.KeyFunction4)) {
      if (n == 0) {
        pick.LeaveEmpty();
        pick.ShowDescription();
        return;
      }
      const float at = pick.position();
      int row = 0;
      // From found row 3 the step gives 2; from 2.5 truncation gives 2, the row below the gap.
      // Found row 1 gives 0, which Show raises to 1. A blank field starts from the last row.
      if (IsKey(key, common.KeyFunction3)) {
        // Below every row (position 0) the walk stays on row 1.
        row = found ? static_cast<int>(at) - 1 : (blank ? n : static_cast<int>(at));
      } else {
        // Position 2 and position 2.5 both lead to row 3, and position 0 leads to row 1. At or
        // past the last row the walk stays there.
        row = blank ? 1 : (at < static_cast<float>(n) ? static_cast<int>(at + 1.0f) : n);
      }
      pick.Show(row);
    } else if (!key.empty()) {
      exit_key = key;
      pick.ShowDescription();
      return;
    } else if (found || (blank && blank_allowed) || code.find('?') != std::string::npos) {
      pick.ShowDescription();
      // Tested before the empty-table case, so that this program can enter the first code of an
      // empty table.
      return;
    } else if (program == "TTRP") {
      found = false;
      pick.ShowDescription();
      return;
    } else if (n == 0) {
      pick.LeaveEmpty();
      pick.ShowDescription();
      return;
    } else {
      const std::string typed = code;
      // No match was found, so the position is 0 or k + 0.5 and truncation gives the row below.
      // Typing 23 between the keys 19 and 24 picks 24, which agrees in one character against none;
      // a tie keeps the row below. The test of above against n comes first, so no key past the
      // last row is read.
      const int below = static_cast<int>(pick.position());
      const int above = below + 1;
      int row = below;
      if (below < 1) {
        row = above;
      } else if (above <= n && AgreeingCharacters(pick.table().Key(above), typed) >
                                   AgreeingCharacters(pick.table().Key(below), typed)) {
        row = above;
      }
      pick.Show(row);
      platform::TheConsole().Bell();
    }
    pick.ShowDescription();
  }
}

// Unlike PickListItem, a view key here does not scan the field: it steps from position, which on
// the first pass is the caller's value, and overwrites what was typed. A refused code stays in the
// field, and its scan leaves the position from which the next view key steps.
void SwitchPickListItem(std::vector<std::string>& table, int16_t& count, int16_t& description_row,
                        int16_t& description_column, int16_t& field_row, int16_t& field_column,
                        int16_t& padded_width, int16_t& key_width, bool& upper_case,
                        bool& digits_only, bool& blank_allowed, bool& found, float& position,
                        std::string& exit_key, std::string& code) {
  const CommonBlock& common = Common();
  Picker pick(table, count, description_row, description_column, field_row, field_column,
              padded_width, key_width, upper_case, digits_only, found, position, exit_key, code);
  const int n = pick.table().Count();
  for (;;) {
    const std::string key = pick.Take(true);
    exit_key.clear();
    if (IsKey(key, common.KeyFunction3) || IsKey(key, common.KeyFunction4)) {
      if (n == 0) {
        pick.LeaveEmpty();
        pick.ShowDescription();
        return;
      }
      // The walk goes on from where the last pass left it; a position k + 0.5 steps back to
      // row k, forward to row k + 1.
      float at = position;
      // Going back, 2 becomes floor(1.5) = 1 and 2.5 becomes floor(2.0) = 2. Going forward, 2 and
      // 2.5 both become 3. A position of 0 is not stepped back; Show turns it into row 1.
      if (IsKey(key, common.KeyFunction3)) {
        if (at > 1.0f) at = std::floor(at - 1.0f + 0.5f);
      } else if (at < static_cast<float>(n)) {
        at = std::floor(at + 1.0f);
      }
      pick.Show(static_cast<int>(at));
    } else if (!key.empty()) {
      pick.Scan(true);
      exit_key = key;
      pick.ShowDescription();
      return;
    } else {
      pick.Scan(true);
      if (found || (IsBlank(code) && blank_allowed)) {
        pick.ShowDescription();
        return;
      }
      // Comes after the accepting test, so an allowed blank is still taken when the table is
      // empty.
      if (n == 0) {
        pick.LeaveEmpty();
        pick.ShowDescription();
        return;
      }
      platform::TheConsole().Bell();
    }
    pick.ShowDescription();
  }
}

}  // namespace lib
