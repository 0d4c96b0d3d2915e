// The record browse window. The page is a list of rows, each remembering where its code came from
// (main index or list) and its record number, so that the row the user chooses is returned as it
// was shown, whatever a later walk found. Pages are taken by walks that start around a row's code
// (StartAround), never from positions left over from another walk.
#include "lib/spscroll.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "lib/basic_number.h"
#include "lib/common.h"
#include "lib/print_mask.h"
#include "lib/sphelp.h"
#include "lib/spinput.h"
#include "lib/spwindow.h"
#include "platform/console.h"

namespace lib {
namespace {

using platform::kScreenColumns;
using platform::kScreenRows;

constexpr int16_t kWindowBackground = 8;
constexpr int kDefaultRows = 8;
constexpr int kFewestCodes = 4;  // with fewer codes the field's own walk keys are enough
// Character 16 is the right-pointing triangle in the PC character set.
constexpr char kSelector = 16;
constexpr int kMaxWidth = 78;

// Gives a field without a list an empty one, so that the code below needs no null checks. It is
// static because a reference to it is returned.
const OverflowList& ListOf(const CodeField& field) {
  static const OverflowList kNone;
  return field.list != nullptr ? *field.list : kNone;
}
// Holds the stated count within the list's real size, so loops up to it can index without a
// further check: 12 stated over 10 elements gives 10, and a missing list or negative count gives
// 0.
int ListCount(const CodeField& field) {
  return std::clamp<int>(field.list_count, 0, static_cast<int>(ListOf(field).size()));
}
// An index that is absent, closed or without entries counts as no index at all, so the binary
// search and the walks are not run on it.
bool HasMain(const CodeField& field) {
  return field.main_index != nullptr && field.main_index->IsOpen() && field.main_count > 0;
}

// The positions in at are those after the step that found this row. They go back to the caller
// with the chosen row, so that a walk can be taken up from there.
struct Row {
  std::string code;
  bool from_main = false;
  bool from_list = false;
  int16_t record_number = 0;
  WalkPositions at;
};

// A heading cut to its column, spread out when it is less than half as wide, and centred.
std::string Heading(std::string text, int width) {
  if (static_cast<int>(text.size()) > width) text.resize(static_cast<std::size_t>(width));
  // Spreading n characters takes 2n - 1 places, so the test makes sure the result fits. "Code" in
  // 10 columns becomes "C o d e", while in 8 columns it stays as it is.
  if (!text.empty() && 2 * static_cast<int>(text.size()) < width) {
    std::string spread;
    for (char c : text) {
      if (!spread.empty()) spread += ' ';
      spread += c;
    }
    text = spread;
  }
  // Halves are rounded to the even number: 3 spare places put 2 in front, and 5 also put 2.
  const int lead = static_cast<int>(RoundHalfEven((width - static_cast<int>(text.size())) / 2.0));
  return PadRight(Repeat(' ', lead) + text, width);
}

// Builds one extra column's cell: text is aligned left and numbers right. A missing file or record
// gives blanks of the full width, so the columns after it stay in line.
std::string ExtraText(const BrowseColumn& column, int width, int record_number) {
  if (column.file == nullptr || record_number < 1) return PadRight("", width);
  const std::string raw = RecordText(column.file, record_number, column.offset, column.width);
  if (column.kind.empty()) return PadRight(raw, width);
  // The size tests keep the loads from reading past a short raw text. When a binary number cannot
  // be read in full, or the kind is not one of these, the value stays 0 and is shown as such.
  double value = 0.0;
  if (column.kind == "V") {
    value = ReadNumber(raw);
  } else if (column.kind == "I" && raw.size() >= 2) {
    value = LoadInt16(raw.data());
  } else if (column.kind == "S" && raw.size() >= 4) {
    value = LoadSingle(raw.data());
  } else if (column.kind == "D" && raw.size() >= 8) {
    value = LoadDouble(raw.data());
  }
  const std::string shown = column.number_format.empty()
                                ? DoubleToText(value, width)
                                : FormatMask(column.number_format, MaskValue(value));
  return PadLeft(shown, width);
}

// Holds the window's layout, fixed by the constructor, and the page shown with its selected row.
// The moving methods change page_ and selected_ without drawing, so DrawRows must follow before
// the user sees the change. The field is kept by reference, as are its extra columns, and has to
// outlive the object.
class Browser {
 public:
  Browser(const CodeField& field, int rows) : field_(field), rows_(rows) {
    const CommonBlock& c = Common();
    // The order of widths_ is fixed: code, name, then the extra columns in use. DrawRows relies on
    // it when it takes extra column e at index e + 2.
    widths_.push_back(std::max<int>(field.key_width, field.window.code_column_width));
    widths_.push_back(std::max<int>(field.name_width, 0));
    for (const BrowseColumn* extra : {&field.window.first_extra, &field.window.second_extra}) {
      if (extra->file != nullptr) {
        extras_.push_back(extra);
        widths_.push_back(extra->column_width > 0 ? extra->column_width : extra->width);
      }
    }
    // A window wider than the screen gives up name places.
    int area = 1;
    // The area starts with one space, and each column brings one more behind it: widths 6 and 20
    // give 1 + 7 + 21 = 29.
    for (int w : widths_) area += w + 1;
    // The 4 are the two outer frame lines, the selector column and the line beside it. With widths
    // 6 and 90 the area is 99, the window would be 103 wide, and the name gives up 25 to leave 65.
    if (area + 4 > kMaxWidth) {
      widths_[1] = std::max(0, widths_[1] - (area + 4 - kMaxWidth));
      area = kMaxWidth - 4;
    }
    area_ = area;
    width_ = area_ + 4;
    // Beside the rows there are six lines: top border, headings, separator, second separator,
    // entry line and bottom border.
    height_ = rows_ + 6;
    int16_t top = field.window.top_row;
    int16_t left = field.window.left_column;
    // A window without a row of its own, or one that would run below row 24, is placed to end on
    // row 22 with its shadow on 23: 8 rows make a height of 14 and a top of 9. From a height of 23
    // on this yields 0 or less, so the next line starts it on row 1.
    if (top < 1 || top + height_ - 1 > 24) top = static_cast<int16_t>(23 - height_);
    if (top < 1) top = 1;
    if (left == 1) left = 2;
    // The same for columns: the default ends the window in column 75, so a width of 33 starts in
    // column 43.
    if (left < 1 || left + width_ - 1 > 79) left = static_cast<int16_t>(76 - width_);
    if (left < 1) left = 1;
    top_ = top;
    left_ = left;
    frame_colour_ = c.ScreenMode > 0 ? 4 : 7;
    entry_row_ = top_ + rows_ + 4;
    // The prompt starts at left + 4 and is followed by a question mark and one blank. A
    // four-letter prompt in a window at column 43 puts the entry in column 53.
    entry_column_ = left_ + 4 + static_cast<int>(field.window.prompt.size()) + 2;
  }

  int top() const { return top_; }
  int left() const { return left_; }
  // The shadow reaches one row below and one column right of the frame, cut at the screen's edge.
  // The saved area has to include it, or closing the window would leave it standing.
  int bottom_with_shadow() const { return std::min(top_ + height_, kScreenRows); }
  int right_with_shadow() const { return std::min(left_ + width_, kScreenColumns); }

  // Walks at most `most` steps from the given positions, which are a copy, so the caller's stay as
  // they were. A step that comes from neither index nor list is the end of the codes. A downward
  // walk finds the codes in falling order and is turned round, so a page is in rising order
  // whichever way it was gathered.
  std::vector<Row> Collect(WalkPositions at, bool up, int most) const {
    std::vector<Row> rows;
    while (static_cast<int>(rows.size()) < most) {
      const NextKey next = WalkStep(field_, up, at);
      if (!next.from_main && !next.from_list) break;
      rows.push_back(Row{next.key, next.from_main, next.from_list,
                         static_cast<int16_t>(next.record_number), at});
    }
    if (!up) std::reverse(rows.begin(), rows.end());
    return rows;
  }

  // Shows the page that starts at key, or at the next higher code if key does not exist. When
  // fewer than rows_ codes remain, the page is topped up from below: with 8 rows and 3 codes left,
  // 5 earlier ones come first and the selector is on index 5. If no code is as high as key, the
  // last code is selected.
  void FillAround(const std::string& key) {
    if (IsBlank(key)) {
      Home();
      return;
    }
    std::vector<Row> after = Collect(StartAround(field_, key, WalkFrom::kFrom), true, rows_);
    std::vector<Row> before;
    if (static_cast<int>(after.size()) < rows_) {
      before = Collect(StartAround(field_, key, WalkFrom::kBelow), false,
                       rows_ - static_cast<int>(after.size()));
    }
    page_ = before;
    page_.insert(page_.end(), after.begin(), after.end());
    selected_ =
        after.empty() ? static_cast<int>(page_.size()) - 1 : static_cast<int>(before.size());
  }
  void Home() {
    page_ = Collect(StartAtFirst(field_), true, rows_);
    selected_ = 0;
  }
  void End() {
    page_ = Collect(StartAtLast(field_), false, rows_);
    selected_ = static_cast<int>(page_.size()) - 1;
  }
  // The codes after the bottom row, the selector on its first row; false at the last code. Near
  // the end the page is short: it shows only codes not yet seen.
  bool NextPage() {
    if (page_.empty()) return false;
    // Starting above the bottom row's code passes over that code in both the index and the list,
    // so it is not shown again on the new page.
    std::vector<Row> more =
        Collect(StartAround(field_, page_.back().code, WalkFrom::kAbove), true, rows_);
    if (more.empty()) return false;
    // The page is replaced after the empty check, so at the last code both page and selector stay
    // as they are.
    page_ = std::move(more);
    selected_ = 0;
    return true;
  }
  // The codes before the top row, the selector on the last of them; false at the first code.
  bool PreviousPage() {
    if (page_.empty()) return false;
    std::vector<Row> more =
        Collect(StartAround(field_, page_.front().code, WalkFrom::kBelow), false, rows_);
    if (more.empty()) return false;
    page_ = std::move(more);
    selected_ = static_cast<int>(page_.size()) - 1;
    return true;
  }
  // On the top row this turns the page. PreviousPage selects its last row, so the selector still
  // moves back by exactly one code; at the first code nothing changes. Down does the same the
  // other way.
  void Up() {
    if (selected_ > 0) {
      --selected_;
    } else {
      PreviousPage();
    }
  }
  void Down() {
    if (selected_ + 1 < static_cast<int>(page_.size())) {
      ++selected_;
    } else {
      NextPage();
    }
  }
  bool HasRows() const { return !page_.empty(); }
  // Needs a page with rows, since selected_ is not checked here; ask HasRows first.
  const Row& Selected() const { return page_[static_cast<std::size_t>(selected_)]; }

  void DrawFrame() const {
    const CommonBlock& c = Common();
    const int bg = c.ColourBackground;
    const char h = FrameChar(c.Frame2Horizontal);
    const std::string v(1, FrameChar(c.Frame2Vertical));
    auto line = [&](int row, const std::string& l, const std::string& joint, const std::string& r) {
      PutInColours(
          row, left_,
          std::string(1, FrameChar(l)) + h + FrameChar(joint) + Repeat(h, area_) + FrameChar(r),
          frame_colour_, bg);
    };
    line(top_, c.Frame2TopLeft, c.Frame2Joint1, c.Frame2TopRight);
    PutInColours(top_ + 1, left_, v + " " + v, frame_colour_, bg);
    std::string headings = " ";
    for (std::size_t i = 0; i < widths_.size(); ++i) {
      headings += Heading(i < 4 ? field_.window.headings[i] : "", widths_[i]) + " ";
    }
    PutInColours(top_ + 1, left_ + 3, headings, c.ColourHighlight1, c.ColourHighlight2);
    PutInColours(top_ + 1, left_ + width_ - 1, v, frame_colour_, bg);
    line(top_ + 2, c.Frame2Joint4, c.Frame2Joint5, c.Frame2Joint2);
    line(top_ + 3 + rows_, c.Frame2Joint4, c.Frame2Joint3, c.Frame2Joint2);
    PutInColours(entry_row_, left_, v + Repeat(' ', width_ - 2) + v, frame_colour_, bg);
    PutInColours(entry_row_, left_ + 4, field_.window.prompt + "?", c.ColourText, bg);
    PutInColours(entry_row_ + 1, left_,
                 std::string(1, FrameChar(c.Frame2BottomLeft)) + Repeat(h, width_ - 2) +
                     FrameChar(c.Frame2BottomRight),
                 frame_colour_, bg);
    DrawShadow(top_ + 1, entry_row_ + 1, left_ + 1, left_ + width_, 1);
  }

  void DrawRows() const {
    const CommonBlock& c = Common();
    const int bg = c.ColourBackground;
    const std::string v(1, FrameChar(c.Frame2Vertical));
    // Draws all rows_ lines, also those past the end of a short page, so that rows from the page
    // before are blanked.
    for (int i = 0; i < rows_; ++i) {
      const int row = top_ + 3 + i;
      PutInColours(row, left_, v, frame_colour_, bg);
      const bool selected = i == selected_;
      PutInColours(row, left_ + 1, std::string(1, selected ? kSelector : ' '),
                   selected ? c.ColourHighlight1 : c.ColourText,
                   selected ? c.ColourHighlight2 : bg);
      PutInColours(row, left_ + 2, v, frame_colour_, bg);
      std::string text = " ";
      if (i < static_cast<int>(page_.size())) {
        const Row& r = page_[static_cast<std::size_t>(i)];
        text += PadRight(r.code, widths_[0]) + " ";
        // Name and extra columns are read from the data file at each drawing by the row's record
        // number, while the code is the one remembered in the row.
        text += PadRight(RecordText(field_.data_file, r.record_number, field_.name_offset,
                                    field_.name_width),
                         widths_[1]) +
                " ";
        for (std::size_t e = 0; e < extras_.size(); ++e) {
          text += ExtraText(*extras_[e], widths_[e + 2], r.record_number) + " ";
        }
      }
      PutInColours(row, left_ + 3, PadRight(text, area_), c.ColourText, bg);
      PutInColours(row, left_ + width_ - 1, v, frame_colour_, bg);
    }
  }

  // One entry on the entry line, starting with the selected row's code.
  std::string TakeEntry(std::string& value) const {
    int16_t row = static_cast<int16_t>(entry_row_), column = static_cast<int16_t>(entry_column_);
    int16_t length = field_.key_width, upper = field_.upper_case ? 1 : 0;
    int16_t digits = field_.digits_only ? 1 : 0, yes_no = 0, masked = 0, exit_keys = -1;
    int16_t width = field_.key_width;
    std::string key;
    InputField(row, column, length, upper, digits, yes_no, masked, exit_keys, width, key, value);
    // InputField may leave the value shorter than the key. Padding it lets RecordWindow compare it
    // directly with the selected row's code.
    value = PadRight(value, field_.key_width);
    return key;
  }

 private:
  const CodeField& field_;
  int rows_;
  std::vector<int> widths_;
  std::vector<const BrowseColumn*> extras_;
  int area_ = 0;
  int width_ = 0;
  int height_ = 0;
  int top_ = 0;
  int left_ = 0;
  int frame_colour_ = 7;
  int entry_row_ = 0;
  int entry_column_ = 0;
  std::vector<Row> page_;
  // Index into page_, counted from 0. It becomes -1 when End or FillAround finds no codes, which
  // is why HasRows comes before Selected.
  int selected_ = 0;
};

// CommonBlock.ColourBackground is the window's while it is open and the caller's again after,
// however the window is left; the cursor comes back where it was.
class WindowState {
 public:
  WindowState()
      : background_(Common().ColourBackground),
        row_(platform::TheConsole().CursorRow()),
        column_(platform::TheConsole().CursorColumn()),
        visible_(platform::TheConsole().CursorVisible()) {
    Common().ColourBackground = kWindowBackground;
  }
  ~WindowState() {
    // The common block is put back before the Colour call below, which reads the background from
    // it.
    Common().ColourBackground = background_;
    auto& console = platform::TheConsole();
    console.Locate(row_, column_);
    console.ShowCursor(visible_);
    console.Colour(Common().ColourText, Common().ColourBackground);
  }
  // A copy would restore the saved state a second time when it is destroyed, over whatever was set
  // in between.
  WindowState(const WindowState&) = delete;
  WindowState& operator=(const WindowState&) = delete;

 private:
  int16_t background_;
  int row_;
  int column_;
  bool visible_;
};

}  // namespace

// Works out where a walk has to start in the main index and in the list so that its first step
// meets the wanted code. kFrom and kAbove are used for walks up, with and without the code itself;
// kBelow and kUpTo are the start points for walks down, without it and with it.
WalkPositions StartAround(const CodeField& field, const std::string& key, WalkFrom from) {
  const int width = std::max<int>(field.key_width, 0);
  const std::string code = PadRight(key, width);
  WalkPositions at;
  if (HasMain(field)) {
    const IndexSearch search =
        BinarySearchIndex(width, field.filler_width, field.main_count, *field.main_index, code);
    // Position P - 0.5 stands between the entry of P (the code, or the last one below it) and the
    // next; one entry lower when the code itself is to be walked over.
    float position = static_cast<float>(search.position) - 0.5f;
    if (search.found && (from == WalkFrom::kFrom || from == WalkFrom::kBelow)) position -= 1.0f;
    // If the code is the first entry and is to be walked over, 1 - 0.5 - 1 gives -0.5; it is held
    // at 0, which is also where StartAtFirst begins for a first_main of 1.
    at.main_position = std::max(position, 0.0f);
  }
  const OverflowList& list = ListOf(field);
  int below = 0;
  int up_to = 0;
  // The list must be in rising order, since the scan stops at the first greater code. Deleted
  // elements are passed over and neither move the marks nor end the scan. Afterwards below is the
  // last element smaller than the code, and up_to the last one not greater.
  for (int i = 1; i <= ListCount(field); ++i) {
    const std::string element_key = PadRight(list[static_cast<std::size_t>(i - 1)], width);
    if (IsDeletedKey(element_key, width)) continue;
    if (element_key < code) {
      below = up_to = i;
    } else if (element_key == code) {
      up_to = i;
    } else {
      break;
    }
  }
  // For the list B, D, D, F and the code D, below is 1 and up_to is 3. Walks up then start at 3
  // (first step to F) or at 1 (first step to D), and walks down at 2 (first step to B) or at 4
  // (first step to D). Without a D in the list both marks are equal.
  switch (from) {
    case WalkFrom::kAbove:
      at.list_position = static_cast<float>(up_to);
      break;
    case WalkFrom::kFrom:
      at.list_position = static_cast<float>(below);
      break;
    case WalkFrom::kBelow:
      at.list_position = static_cast<float>(below + 1);
      break;
    case WalkFrom::kUpTo:
      at.list_position = static_cast<float>(up_to + 1);
      break;
  }
  return at;
}

// Stands one place before the first entry of each source, so that the first step up lands on it;
// StartAtLast likewise stands one place behind the last.
WalkPositions StartAtFirst(const CodeField& field) {
  return {static_cast<float>(std::max<int>(field.first_main - 1, 0)),
          static_cast<float>(std::max<int>(field.first_list - 1, 0))};
}

WalkPositions StartAtLast(const CodeField& field) {
  return {static_cast<float>(HasMain(field) ? field.main_count + 1 : 0),
          static_cast<float>(ListCount(field) + 1)};
}

// Takes one step through index and list merged, and moves `at` on for the next one. Without a
// usable index a null pointer goes together with a count of 0, so the walk runs over the list
// alone.
NextKey WalkStep(const CodeField& field, bool up, WalkPositions& at) {
  DataFile* index = HasMain(field) ? field.main_index : nullptr;
  const int main_count = index != nullptr ? field.main_count : 0;
  const int first_main = std::max<int>(field.first_main, 0);
  const int first_list = std::max<int>(field.first_list, 0);
  return up ? NextKeyUp(field.key_width, field.filler_width, index, ListOf(field), first_main,
                        first_list, main_count, ListCount(field), at.main_position,
                        at.list_position)
            : NextKeyDown(field.key_width, field.filler_width, index, ListOf(field), first_main,
                          first_list, main_count, ListCount(field), at.main_position,
                          at.list_position);
}

// Offsets count from 0 here and from 1 in the record, hence the + 1. A closed file, a record
// number out of range or a field reaching past the record gives an empty text, which callers pad
// to their column. The text is copied, so it does not depend on the record view.
std::string RecordText(DataFile* file, int record_number, int offset, int width) {
  if (file == nullptr || !file->IsOpen() || record_number < 1 || width <= 0 || offset < 0) {
    return "";
  }
  if (record_number > file->RecordCount()) return "";
  const RecordView record = file->Read(record_number);
  if (!record.Holds(offset + 1, width)) return "";
  return std::string(record.TextView(offset + 1, width));
}

void RecordWindow(const CodeField& field, CodeChoice& choice) {
  const CommonBlock& c = Common();
  WindowState state;
  int rows = field.window.rows < 1 ? kDefaultRows : field.window.rows;
  // This first Browser is used for counting and is never drawn, because the number of rows, and
  // with it the layout, is not settled yet. Looking for 2 x rows + 1 codes, 17 for 8 rows, is
  // enough to tell whether they fit in two pages without walking a whole file.
  Browser counter(field, rows);
  const int available =
      static_cast<int>(counter.Collect(StartAtFirst(field), true, 2 * rows + 1).size());
  // With too few codes no window is opened: both found flags are cleared and the rest of choice is
  // left as the caller set it.
  if (available < kFewestCodes) {
    choice.found_in_main = choice.found_in_list = false;
    return;
  }
  if (available < 2 * rows + 1) rows = available;  // up to 2 x rows codes: all of them at once

  Browser browser(field, rows);
  std::string saved;
  // Has to come before DrawFrame, since it keeps what lies under the window and its shadow.
  SaveScreenArea(static_cast<int16_t>(browser.top()), static_cast<int16_t>(browser.left()),
                 static_cast<int16_t>(browser.bottom_with_shadow()),
                 static_cast<int16_t>(browser.right_with_shadow()), saved);
  browser.DrawFrame();
  browser.FillAround(choice.code);

  std::string closing_key;
  bool blank_chosen = false;
  for (;;) {
    // FillAround can come back empty if the codes have gone meanwhile, so one more try is made
    // from the first code before giving up.
    if (!browser.HasRows()) browser.Home();
    if (!browser.HasRows()) break;  // every code went while the window was open
    browser.DrawRows();
    // The entry starts afresh from the selected code on each pass, so text typed before a moving
    // key is dropped.
    std::string value = browser.Selected().code;
    const std::string key = browser.TakeEntry(value);
    if (IsKey(key, c.KeyUp)) {
      browser.Up();
    } else if (IsKey(key, c.KeyDown)) {
      browser.Down();
    } else if (IsKey(key, c.KeyPageUp)) {
      browser.PreviousPage();
    } else if (IsKey(key, c.KeyPageDown)) {
      browser.NextPage();
    } else if (IsKey(key, c.KeyHome)) {
      browser.Home();
    } else if (IsKey(key, c.KeyEnd)) {
      browser.End();
    } else if (IsKey(key, c.KeyEscape) || IsKey(key, c.KeyFunction5)) {
      closing_key = key;
      break;
    } else if (key.empty()) {
      // An empty key means the entry was finished normally. A blank is accepted as an answer where
      // the field allows it; otherwise it differs from the selected code and FillAround goes to
      // the first page.
      if (IsBlank(value) && field.blank_allowed) {
        blank_chosen = true;
        break;
      }
      // Unchanged text chooses the selected row. Changed text moves the page to that code first,
      // so a typed code takes a second Enter to be chosen, and what is returned is a row that was
      // shown.
      if (value == browser.Selected().code) break;
      browser.FillAround(value);
    }
  }
  RestoreScreenArea(static_cast<int16_t>(browser.top()), static_cast<int16_t>(browser.left()),
                    saved);
  // Empty when a row or a blank was chosen, otherwise the Escape or F5 key that closed the window.
  choice.exit_key = closing_key;
  if (blank_chosen || !browser.HasRows()) {
    choice.found_in_main = choice.found_in_list = false;
    choice.main_position = choice.list_position = 0.0f;
    choice.record_number = 0;
    choice.code = std::string(static_cast<std::size_t>(std::max<int>(field.key_width, 0)), ' ');
    return;
  }
  // This is reached after Escape and F5 too, so choice then holds the row under the selector, and
  // exit_key is what tells the caller that the window was left.
  const Row& row = browser.Selected();
  choice.code = row.code;
  choice.found_in_main = row.from_main;
  choice.found_in_list = row.from_list;
  choice.main_position = row.at.main_position;
  choice.list_position = row.at.list_position;
  choice.record_number = row.record_number;
}

}  // namespace lib
