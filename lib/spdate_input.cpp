// SPDATE on the screen: the date entry in its "yy.mm.dd" mask and the pop-up month calendar.
//
// The mask has seven cursor places: 1-2 the year, 3-4 the month, 5-6 the day (each pair one
// column further right, past the points) and 7 just after the last digit. The text being edited
// may be shorter than six characters (Backspace removes its last character) or hold blanks and
// mask letters; the check runs only on six characters without a blank, and refuses mask letters.
//
//   InputDate (typing)     --Enter/6th digit/exit key, check fails--> message, keep typing
//                          --check passes--> end
//                          --F5, check passes--> MonthCalendar --> check --> end or message
//   InputDate (pick mode)  MonthCalendar --> check --fails--> message --> MonthCalendar again
#include <algorithm>
#include <array>
#include <string_view>

#include "lib/common.h"
#include "lib/spdate.h"
#include "lib/sphelp.h"
#include "lib/spmessage.h"
#include "lib/spshell.h"
#include "lib/spwindow.h"
#include "platform/console.h"
#include "platform/keyboard.h"

namespace lib {
namespace {

// Indexed by position in the date: the tail from the date's length completes a short default, so
// 9301 becomes 9301dd, and Backspace takes the letter to redraw from the same place.
constexpr std::string_view kMaskLetters = "yymmdd";
constexpr int kMessageRow = 25;

// The calendar window: box rows 1-21, columns 49-77, shade in column 78 and row 22.
constexpr int kBoxTop = 1;
constexpr int kBoxLeft = 49;
constexpr int kBoxBottom = 21;
constexpr int kBoxRight = 77;
constexpr int kFirstWeekRow = 6;  // week rows 6, 8, ..., 16
// Six rows are needed when a 31-day month starts on a Saturday: day 31 falls in cell 6 + 30 = 36,
// and 36 / 7 gives row index 5.
constexpr int kWeekRows = 6;
constexpr int kFirstCellColumn = 50;  // cell c at 50 + 4c

// The first character of a frame text of the block, as the frame routines take it.
std::string FrameChar(const std::string& text) { return text.empty() ? " " : text.substr(0, 1); }

void PutText(int row, int column, std::string_view text, int foreground, int background = -1) {
  auto& console = platform::TheConsole();
  console.Colour(foreground, background);
  console.Locate(row, column);
  console.Print(text);
}

bool IsEscapeKey(const std::string& key) {
  return key == platform::keys::kEsc || IsKey(key, Common().KeyEscape);
}

// The pop-up month calendar. Its date is always a real date of years 11 to 99.
class MonthCalendar {
 public:
  // Takes the fields without checking them, so the caller must pass a real date; OpenCalendar gets
  // one from CalendarStartDate. A month outside 1 to 12 would index past the title table in
  // DrawMonth.
  explicit MonthCalendar(std::string_view date)
      : yy_(DateField(date, 1)), mm_(DateField(date, 3)), day_(DateField(date, 5)) {
    const CommonBlock& c = Common();
    if (c.ScreenMode == 0) {
      normal_fg_ = 7;
      normal_bg_ = 0;
      selected_fg_ = 0;
      selected_bg_ = 7;
    } else {
      normal_fg_ = 4;
      normal_bg_ = 7;
      selected_fg_ = 9;
      selected_bg_ = 7;
    }
  }

  // Runs the calendar until Enter or Esc; returns whether Esc closed it. The screen under the
  // window is put back.
  bool Run() {
    auto& console = platform::TheConsole();
    std::string saved;
    // The saved area is one row and one column larger than the box, rows 1 to 22 and columns 49 to
    // 78, because the shade must disappear with it.
    SaveScreenArea(kBoxTop, kBoxLeft, kBoxTop + 21, kBoxRight + 1, saved);
    console.ShowCursor(false);
    DrawWindow();
    DrawMonth();
    bool escaped = false;
    for (;;) {
      console.Locate(kBoxBottom, 76);
      const std::string key = platform::TheKeyboard().ReadKey();
      const CommonBlock& c = Common();
      const int last = MonthLength(yy_, mm_);
      if (key == platform::keys::kEnter) break;
      if (IsEscapeKey(key)) {
        escaped = true;
        break;
      }
      if (IsKey(key, c.KeyRight)) {
        if (day_ < last) Select(day_ + 1);
      } else if (IsKey(key, c.KeyLeft)) {
        if (day_ > 1) Select(day_ - 1);
      } else if (IsKey(key, c.KeyUp)) {
        if (day_ - 7 >= 1) Select(day_ - 7);
      } else if (IsKey(key, c.KeyDown)) {
        // A week's step that would leave the month is dropped, not shortened: from the 25th of a
        // 31-day month Down would give 32, so the day stays.
        if (day_ + 7 <= last) Select(day_ + 7);
      } else if (IsKey(key, c.KeyPageDown)) {
        // The date entry takes no year after 99 nor before 11, so paging stops there.
        if (yy_ < kLastDateYear || mm_ < 12) {
          // December rolls over into January of the next year; the condition above has already
          // ruled out December of year 99. The first day is selected, so 931231 goes to 940101.
          if (++mm_ > 12) {
            mm_ = 1;
            ++yy_;
          }
          day_ = 1;
          DrawMonth();
        }
      } else if (IsKey(key, c.KeyPageUp)) {
        if (yy_ > kFirstDateYear || mm_ > 1) {
          if (--mm_ < 1) {
            mm_ = 12;
            --yy_;
          }
          // Month and year must be settled before this, as the length depends on both: paging back
          // from March 1993 selects day 28.
          day_ = static_cast<int16_t>(MonthLength(yy_, mm_));
          DrawMonth();
        }
      } else if (IsKey(key, c.KeyShell)) {
        DosShell();
        console.ShowCursor(false);
      }
    }
    RestoreScreenArea(kBoxTop, kBoxLeft, saved);
    return escaped;
  }

  // Gives the selected day however the calendar was closed, so Esc also yields a date. Each field
  // fits two digits and keeps its leading zero: 93, 2 and 5 give 930205.
  std::string Date() const {
    auto two = [](int v) {
      return std::string{static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
    };
    return two(yy_) + two(mm_) + two(day_);
  }

 private:
  void DrawWindow() const {
    const CommonBlock& c = Common();
    const std::string v1 = FrameChar(c.Frame1Vertical);
    const std::string v2 = FrameChar(c.Frame2Vertical);
    const std::string h1 = FrameChar(c.Frame1Horizontal);
    const std::string h2 = FrameChar(c.Frame2Horizontal);
    auto repeat = [](const std::string& s, int n) {
      std::string out;
      for (int i = 0; i < n; ++i) out += s;
      return out;
    };
    const int fg = normal_fg_, bg = normal_bg_;
    auto rule = [&](const std::string& left, const std::string& run, const std::string& joint,
                    const std::string& right) {
      std::string line = left;
      for (int col = 0; col < 7; ++col) line += repeat(run, 3) + (col < 6 ? joint : right);
      return line;
    };
    auto framed_blank = [&](int row) {
      PutText(row, kBoxLeft, v1, fg, bg);
      PutText(row, kBoxRight, v1, fg, bg);
    };
    PutText(1, kBoxLeft, FrameChar(c.Frame1TopLeft) + repeat(h1, 27) + FrameChar(c.Frame1TopRight),
            fg, bg);
    framed_blank(2);
    PutText(2, kBoxLeft + 1, std::string(27, ' '), c.ColourHighlight1, c.ColourHighlight2);
    PutText(
        3, kBoxLeft,
        rule(FrameChar(c.Frame1Joint4), h1, FrameChar(c.Frame2Joint6), FrameChar(c.Frame1Joint2)),
        fg, bg);
    static constexpr std::array<const char*, 7> kDays = {"Sun", "Mon", "Tue", "Wed",
                                                         "Thu", "Fri", "Sat"};
    framed_blank(4);
    for (int col = 0; col < 7; ++col) {
      PutText(4, kFirstCellColumn + 4 * col, kDays[static_cast<size_t>(col)], c.ColourHighlight1,
              c.ColourHighlight2);
      if (col < 6) PutText(4, kFirstCellColumn + 4 * col + 3, v2, fg, bg);
    }
    PutText(
        5, kBoxLeft,
        rule(FrameChar(c.Frame1Joint4), h1, FrameChar(c.Frame2Joint10), FrameChar(c.Frame1Joint2)),
        fg, bg);
    for (int week = 0; week < kWeekRows; ++week) {
      const int row = kFirstWeekRow + 2 * week;
      PutText(row, kBoxLeft, v1 + rule("", " ", v2, v1), fg, bg);
      if (week < kWeekRows - 1) {
        PutText(row + 1, kBoxLeft,
                rule(FrameChar(c.Frame2Joint9), h2, FrameChar(c.Frame2Joint5),
                     FrameChar(c.Frame2Joint7)),
                fg, bg);
      }
    }
    PutText(
        17, kBoxLeft,
        rule(FrameChar(c.Frame1Joint4), h1, FrameChar(c.Frame2Joint8), FrameChar(c.Frame1Joint2)),
        fg, bg);
    const std::array<std::string, 3> prompts = {
        std::string("Select date ") + '\x18' + '\x19' + '\x1a' + ' ', " Different month <PgUp/Dn>",
        "  Press <Enter> to confirm"};
    for (int i = 0; i < 3; ++i) {
      const int row = 18 + i;
      PutText(row, kBoxLeft, v1 + std::string(27, ' ') + v1, fg, bg);
      const std::string& prompt = prompts[static_cast<size_t>(i)];
      // Centres the prompt: 16 characters give (28 - 16) / 2 = 6 and column 55, 26 characters give
      // 1 and column 50, just inside the border.
      const int column =
          kBoxLeft +
          static_cast<int>(RoundHalfEven((28.0 - static_cast<double>(prompt.size())) / 2.0));
      PutText(row, column, prompt, c.ColourHighlight1, 7);
    }
    PutText(kBoxBottom, kBoxLeft,
            FrameChar(c.Frame1BottomLeft) + repeat(h1, 27) + FrameChar(c.Frame1BottomRight), fg,
            bg);
    DrawShadow(kBoxTop + 1, kBoxBottom, kBoxLeft + 1, kBoxRight + 1, 0);
  }

  // The title and the day cells of the month, the selected day marked.
  void DrawMonth() const {
    const CommonBlock& c = Common();
    static constexpr std::array<const char*, 12> kTitles = {
        " January ", "February ", "  March  ", "  April  ", "   May   ", "  June   ",
        "  July   ", " August  ", "September", " October ", "November ", "December "};
    // Each title is padded to nine characters, so with the blank and the four-digit year it has a
    // fixed width of 14 and paging overwrites the former title completely.
    PutText(
        2, kBoxLeft + 1 + 6,
        std::string(kTitles[static_cast<size_t>(mm_ - 1)]) + " " + std::to_string(FullYear(yy_)),
        c.ColourHighlight1, c.ColourHighlight2);
    // Blanks the 42 cells first, because the new month may start on another weekday or be shorter,
    // and old numbers would remain in cells it does not use.
    for (int cell = 0; cell < 7 * kWeekRows; ++cell) {
      PutText(CellRow(cell), CellColumn(cell), "   ", normal_fg_, normal_bg_);
    }
    const int last = MonthLength(yy_, mm_);
    for (int d = 1; d <= last; ++d) DrawDay(d, d == day_);
  }

  // The weekday of the 1st is also its cell number. February 1992 starts on a Saturday, so day 29
  // is in cell 6 + 28 = 34: row 14, column 74.
  int FirstCell() const { return Weekday(yy_, mm_, 1); }
  static int CellRow(int cell) { return kFirstWeekRow + 2 * (cell / 7); }
  static int CellColumn(int cell) { return kFirstCellColumn + 4 * (cell % 7); }

  void DrawDay(int d, bool selected) const {
    const int cell = FirstCell() + d - 1;
    PutText(CellRow(cell), CellColumn(cell), PadLeft(std::to_string(d), 3),
            selected ? selected_fg_ : normal_fg_, selected ? selected_bg_ : normal_bg_);
  }

  // Redraws two cells instead of the month. The old day has to be drawn plain before day_ changes,
  // or its mark would stay; d must be a day of the month shown.
  void Select(int d) {
    DrawDay(day_, false);
    day_ = static_cast<int16_t>(d);
    DrawDay(day_, true);
  }

  int16_t yy_, mm_, day_;
  int normal_fg_ = 7, normal_bg_ = 0, selected_fg_ = 0, selected_bg_ = 7;
};

// One date entry: the state of a call of InputDate.
class DateEntry {
 public:
  DateEntry(int16_t row, int16_t column, int16_t exit_on_keys, int16_t check_mode,
            std::string& exit_key, std::string& date)
      : row_(row),
        column_(column),
        exit_on_keys_(exit_on_keys != 0),
        check_mode_(check_mode == kCheckFiscalOrEmpty ? kCheckFiscal : check_mode),
        exit_key_(exit_key),
        date_(date) {}

  void Run() {
    auto& console = platform::TheConsole();
    const CommonBlock& c = Common();
    console.Colour(c.ColourInput);
    date_.resize(std::min<size_t>(date_.size(), 6));
    // For an all-blank default find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
    // text is erased and becomes the bare mask.
    date_.erase(date_.find_last_not_of(' ') + 1);
    exit_key_.clear();
    date_ += kMaskLetters.substr(date_.size());
    if (check_mode_ == kCheckPickFromCalendar) {
      PickFromCalendar();
    } else {
      ShowDate();
      place_ = date_ == kMaskLetters ? 1 : 6;
      CursorToPlace();
      console.ShowCursor(true);
      Type();
    }
    console.Colour(c.ColourText, c.ColourBackground);
    if (check_mode_ != kCheckPickFromCalendar) ShowDate();
    console.ShowCursor(true);
  }

 private:
  // Column of cursor place 1..7: two digits, a point, two digits, a point, two digits, one more.
  int PlaceColumn(int place) const { return column_ + (place - 1) + (place - 1) / 2; }
  // Places skip the points: with the field at column 20, place 3 is column 23 and place 6 is
  // column 27.
  void CursorToPlace() const { platform::TheConsole().Locate(row_, PlaceColumn(place_)); }
  void ShowDate() const {
    auto& console = platform::TheConsole();
    console.Locate(row_, column_);
    console.Print(DottedDate(date_));
  }

  bool IsExitKey(const std::string& key) const {
    const CommonBlock& c = Common();
    for (const std::string* text :
         {&c.KeyUp, &c.KeyDown, &c.KeyPageUp, &c.KeyPageDown, &c.KeyHome, &c.KeyFunction1,
          &c.KeyFunction2, &c.KeyFunction3, &c.KeyFunction4, &c.KeyFunction7, &c.KeyFunction8,
          &c.KeyFunction9, &c.KeyEscape}) {
      if (IsKey(key, *text)) return true;
    }
    return key == platform::keys::kEsc;
  }

  void Type() {
    auto& console = platform::TheConsole();
    const CommonBlock& c = Common();
    for (;;) {
      std::string key = platform::TheKeyboard().ReadKey();
      // Turns a bare Esc into the block's text for it, the form in which exit_key_ hands it back.
      if (key == platform::keys::kEsc && !c.KeyEscape.empty()) key = c.KeyEscape;
      const bool digit = key.size() == 1 && key[0] >= '0' && key[0] <= '9';
      if (digit && place_ <= 6) {
        if (date_.size() < static_cast<size_t>(place_))
          date_.resize(static_cast<size_t>(place_), ' ');
        date_[static_cast<size_t>(place_ - 1)] = key[0];
        console.Print(key);
        ++place_;
        CursorToPlace();
        if (place_ == 7 && Confirm("", false)) return;
      } else if (digit || key == platform::keys::kEnter) {
        // A digit typed at place 7 is not stored; it only repeats the confirm, as Enter does.
        if (Confirm("", false)) return;
      } else if (key == platform::keys::kBackspace) {
        if (place_ > 1) {
          --place_;
          const auto at = static_cast<size_t>(place_ - 1);
          // Only the last character shortens the text; an earlier one turns into a blank, so the
          // later digits keep their places: 930132 with the cursor on place 6 becomes 9301, a
          // blank and 2. Either way Confirm takes no date until the gap is filled.
          if (at + 1 == date_.size()) {
            date_.pop_back();
          } else if (at < date_.size()) {
            date_[at] = ' ';
          }
          CursorToPlace();
          console.Print(kMaskLetters.substr(at, 1));
          CursorToPlace();
        }
      } else if (key == platform::keys::kTab) {
        date_.clear();
        place_ = 1;
        console.Locate(row_, column_);
        console.Print("yy.mm.dd");
        CursorToPlace();
      } else if (IsKey(key, c.KeyRight)) {
        // Right goes no further than one place past the text, so typing leaves no gap.
        if (place_ <= static_cast<int>(date_.size()) && place_ < 7) ++place_;
        CursorToPlace();
      } else if (IsKey(key, c.KeyLeft)) {
        if (place_ > 1) --place_;
        CursorToPlace();
      } else if (IsKey(key, c.KeyFunction5)) {
        if (Confirm("", true)) return;
      } else if (IsKey(key, c.KeyShell)) {
        DosShell();
        console.Colour(c.ColourInput);
        CursorToPlace();
      } else if (IsExitKey(key)) {
        if (exit_on_keys_ && Confirm(key, false)) return;
      }
    }
  }

  // The confirm of a key; true when the input ends.
  bool Confirm(const std::string& key, bool calendar) {
    // Set before the checks, so a refused exit key stays here for a while; typing ends only
    // through a later Confirm, which writes it anew.
    exit_key_ = key;
    // A short text or one with a blank is dropped without bell or message, whereas mask letters
    // get through to the check and are refused there.
    if (date_.size() != 6 || date_.find(' ') != std::string::npos) return false;
    if (!Passes()) return false;
    if (!calendar) return true;
    OpenCalendar();
    // The calendar lets the user page to any year from 11 to 99, so the picked date can lie
    // outside the fiscal years and is checked again.
    if (Passes()) return true;
    CursorToPlace();
    return false;
  }

  bool Passes() {
    // Each call rewrites EnteredPeriod, also for a refused date; the input ends right after a
    // passing call, so the period left there belongs to the returned date.
    const DateCheck result = CheckEnteredDate(Common(), date_, check_mode_);
    if (result == DateCheck::kPassed) return true;
    platform::TheConsole().Bell();
    ShowMessage(DateCheckMessage(result));
    return false;
  }

  void OpenCalendar() {
    auto& console = platform::TheConsole();
    const CommonBlock& c = Common();
    MonthCalendar calendar(CalendarStartDate(c, date_));
    const bool escaped = calendar.Run();
    date_ = calendar.Date();
    console.Colour(c.ColourInput, c.ColourBackground);
    if (check_mode_ != kCheckPickFromCalendar) {
      ShowDate();
      place_ = 6;
      CursorToPlace();
      console.ShowCursor(true);
    }
    // Without exit keys, Esc in the calendar counts as a plain pick and the caller is not told.
    if (exit_on_keys_) exit_key_ = escaped ? c.KeyEscape : std::string();
  }

  void PickFromCalendar() {
    // The refused date stays in date_, so the calendar reopens on it. Esc is no way out either,
    // since the date it leaves must pass too.
    do {
      OpenCalendar();
    } while (!Passes());
  }

  void ShowMessage(const std::string& message) const {
    auto& console = platform::TheConsole();
    // Taken before the notice moves the cursor, so that typing goes on at the same place, or the
    // cursor stays hidden in pick mode.
    const int row = console.CursorRow(), column = console.CursorColumn();
    const bool visible = console.CursorVisible();
    std::string saved;
    SaveScreenArea(kMessageRow, 1, kMessageRow, 80, saved);
    console.Locate(kMessageRow, 1);
    console.Print(std::string(79, ' '));
    PressSpaceMessage(message, kMessageRow, Common().ColourMessage);
    RestoreScreenArea(kMessageRow, 1, saved);
    console.Colour(Common().ColourInput);
    console.Locate(row, column);
    console.ShowCursor(visible);
  }

  int16_t row_, column_;
  bool exit_on_keys_;
  int16_t check_mode_;
  // Both refer to the caller's strings, so editing changes them at once, before a date has passed.
  std::string& exit_key_;
  std::string& date_;
  int place_ = 1;
};

}  // namespace

std::string CalendarStartDate(const CommonBlock& block, std::string_view d) {
  if (IsCalendarDate(d)) return std::string(d);
  const int16_t yy = DateField(d, 1), mm = DateField(d, 3);
  const bool digits =
      d.size() >= 4 && d.substr(0, 4).find_first_not_of("0123456789") == std::string_view::npos;
  if (digits && yy >= kFirstDateYear && mm >= 1 && mm <= 12) {
    // A day past the month's end is pulled back, 930231 to 930228, and a missing or masked day
    // counts as 0 and becomes 1.
    const int dd = std::clamp<int>(DateField(d, 5), 1, MonthLength(yy, mm));
    std::string out(d.substr(0, 4));
    out += static_cast<char>('0' + dd / 10);
    out += static_cast<char>('0' + dd % 10);
    return out;
  }
  // Tries the current year, then the last, then the next. The end of period 1 gives only the
  // month: 920131 leads to 920101. A year not set up gives an empty text, which is no date.
  for (int y : {2, 1, 3}) {
    const std::string end = FiscalPeriodEnd(block, y, 1);
    if (IsCalendarDate(end)) return end.substr(0, 4) + "01";
  }
  return "110101";
}

void InputDate(int16_t& row, int16_t& column, int16_t& exit_on_keys, int16_t& check_mode,
               std::string& exit_key, std::string& date_text) {
  DateEntry(row, column, exit_on_keys, check_mode, exit_key, date_text).Run();
}

}  // namespace lib
