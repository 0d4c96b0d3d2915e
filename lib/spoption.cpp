// The option window. The window is laid out once (Layout), drawn, then driven by one key at a
// time until a key closes it; only the two rows whose highlight changed are redrawn.
#include "lib/spoption.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "lib/basic_number.h"
#include "lib/common.h"
#include "lib/sphelp.h"
#include "lib/spshell.h"
#include "lib/spwindow.h"
#include "platform/console.h"
#include "platform/keyboard.h"

namespace lib {
namespace {

using platform::kScreenColumns;
using platform::kScreenRows;

constexpr int16_t kWindowBackground = 8;
constexpr int16_t kShadowBackground = 1;
constexpr int kMaxWidth = 78;  // with its shadow the widest window still fits in 79 columns
constexpr std::string_view kToggleHint = "Press <space> to toggle 'on' and 'off'.";

// True when the text ends in brackets around exactly one character, whatever that character is.
// The length test comes first because the indexes count back from the end.
bool IsToggle(const std::string& option) {
  const std::size_t n = option.size();
  return n >= 3 && option[n - 3] == '[' && option[n - 1] == ']';
}

// CommonBlock.ColourBackground is the window's while it is open, and the caller's again when it
// closes, also when a key read or the shell leaves by an exception.
class WindowBackground {
 public:
  WindowBackground() : saved_(Common().ColourBackground) {
    Common().ColourBackground = kWindowBackground;
  }
  ~WindowBackground() { PutBack(); }
  WindowBackground(const WindowBackground&) = delete;
  WindowBackground& operator=(const WindowBackground&) = delete;
  // May run more than once, since it writes the same saved value again. OptionWindow calls it
  // before its last Colour call, and the destructor then repeats it harmlessly.
  void PutBack() { Common().ColourBackground = saved_; }
  int16_t saved() const { return saved_; }

 private:
  int16_t saved_;
};

// Hides the cursor for as long as the object lives and then gives it back the visibility it had
// before, also when an exception unwinds OptionWindow. A caller that had the cursor hidden gets it
// back hidden.
class CursorKeeper {
 public:
  CursorKeeper() : visible_(platform::TheConsole().CursorVisible()) {
    platform::TheConsole().ShowCursor(false);
  }
  ~CursorKeeper() { platform::TheConsole().ShowCursor(visible_); }
  CursorKeeper(const CursorKeeper&) = delete;
  CursorKeeper& operator=(const CursorKeeper&) = delete;

 private:
  bool visible_;
};

// What LayOut works out once from the arguments. Window keeps a reference to it, so it must
// outlive the window and stay unchanged while the window is open.
struct Layout {
  bool digit_mode = true;
  bool plus_minus = false;
  bool no_prefix = false;
  bool toggle = false;
  bool toggle_hint = false;
  int separator_before = 0;  // option number, 0 = none
  bool blank_row = false;    // the digit window's spare row when it has no separator
  int count = 0;
  int width = 0;
  int height = 0;
};

Layout LayOut(const std::string& title, int16_t& count, const std::vector<std::string>& options,
              const std::string& mode) {
  Layout layout;
  const double value = ReadNumber(mode);
  // A mode that is not empty and does not read as a number above 0 means letter mode. "3" is digit
  // mode with a separator before option 3; "A" is letter mode.
  layout.digit_mode = mode.empty() || value > 0.0;
  const int most = layout.digit_mode ? 10 : 26;
  // Cuts the caller's count to the list and to the hot keys there are: 12 of 12 options in digit
  // mode become 10, a count of 5 with two options becomes 2, and a negative count becomes 0. Later
  // indexing into options relies on this.
  count = static_cast<int16_t>(
      std::clamp<int>(count, 0, std::min<int>(most, static_cast<int>(options.size()))));
  const int n = count;
  layout.count = n;
  // A single option with a mark turns the whole list into a toggle list, which changes what Enter,
  // space and Esc do in OptionWindow.
  for (int i = 0; i < n; ++i) layout.toggle = layout.toggle || IsToggle(options[i]);
  if (layout.digit_mode) {
    const int k = static_cast<int>(value);
    // A number with a fraction, or one past the last option, gives no separator; the window then
    // gets the blank row instead, so its height in digit mode is the same either way.
    if (static_cast<double>(k) == value && k >= 1 && k <= n) layout.separator_before = k;
    layout.blank_row = layout.separator_before == 0;
  } else {
    layout.plus_minus = mode.compare(0, 3, "+/-") == 0;
    layout.no_prefix = mode.size() >= 4 && mode[3] == ')';
    if (layout.toggle) {
      const auto letter = std::find_if(mode.begin(), mode.end(), [](char c) {
        return std::isalpha(static_cast<unsigned char>(c));
      });
      // The first letter found anywhere in mode counts, in either case: "C" gives 3. With three
      // options "X" gives 24, which is out of range, so neither the separator nor the hint is
      // shown.
      if (letter != mode.end()) {
        const int k = std::toupper(static_cast<unsigned char>(*letter)) - 'A' + 1;
        if (k >= 1 && k <= n) {
          layout.separator_before = k;
          layout.toggle_hint = true;
        }
      }
    }
  }
  std::size_t longest = title.size();
  for (int i = 0; i < n; ++i) longest = std::max(longest, options[i].size());
  // The 8 are two frame columns, two blanks before the prefix, three characters of prefix and one
  // blank after the text; without a prefix three fall away. A longest text of 14 gives 22 with
  // prefixes.
  layout.width = std::min<int>(static_cast<int>(longest) + (layout.no_prefix ? 5 : 8), kMaxWidth);
  // The 4 are the top frame, the title, the rule below it and the bottom frame. Four options in
  // digit mode make 4 + 4 + 1 = 9 rows.
  layout.height = n + 4 + (layout.separator_before > 0 || layout.blank_row ? 1 : 0);
  return layout;
}

// The caller's place, or the lower right corner when the window would leave rows 1-24 or
// columns 1-79 from there; never off the screen.
void Place(const Layout& layout, int16_t& top, int16_t& left) {
  // A height of 9 gives top 14: the frame ends on row 22 and its shadow on row 23. A height of 23
  // gives 0, which the next line raises to 1.
  if (top < 1 || top + layout.height - 1 > 24) top = static_cast<int16_t>(23 - layout.height);
  if (top < 1) top = 1;
  // Comes before the range test, so that the test sees the column really used. The fallback below
  // can still end at column 1: a width of 78 gives 76 - 78 = -2, which is raised to 1.
  if (left == 1) left = 2;
  if (left < 1 || left + layout.width - 1 > 79) left = static_cast<int16_t>(76 - layout.width);
  if (left < 1) left = 1;
}

// Draws the window and looks up its hot keys; which option is selected is kept by OptionWindow and
// passed in. Layout, title and options are held by reference and must outlive the object. Option
// numbers run from 1 in its methods.
class Window {
 public:
  Window(const Layout& layout, int top, int left, const std::string& title,
         std::vector<std::string>& options)
      : layout_(layout), top_(top), left_(left), title_(title), options_(options) {
    // The first option stands below the top frame, the title and the rule. With top 5 and a
    // separator before option 3, the options get rows 8, 9 and 11, and row 10 is left for the
    // separator that Draw puts there.
    int row = top_ + 3;
    for (int i = 1; i <= layout_.count; ++i) {
      if (i == layout_.separator_before) ++row;
      option_rows_.push_back(row++);
    }
  }

  // Takes its background from Common(), so WindowBackground must already be in force when this
  // runs.
  void Draw(int selected) const {
    const CommonBlock& c = Common();
    const int inner = layout_.width - 2;
    const int bottom = top_ + layout_.height - 1;
    auto frame = [&](int row, const std::string& l, const std::string& fill, const std::string& r) {
      PutInColours(row, left_,
                   std::string(1, FrameChar(l)) +
                       std::string(static_cast<std::size_t>(inner), FrameChar(fill)) + FrameChar(r),
                   c.ColourMessage, c.ColourBackground);
    };
    frame(top_, c.Frame1TopLeft, c.Frame1Horizontal, c.Frame1TopRight);
    // Title row.
    const std::string title = title_.substr(0, static_cast<std::size_t>(inner));
    // The halves go to the even number: a title of 14 in a width of 22 gives (22 - 14 - 1) / 2 =
    // 3.5, so 4 blanks stand before it and 2 after.
    const int lead =
        static_cast<int>(RoundHalfEven((layout_.width - static_cast<int>(title.size()) - 1) / 2.0));
    PutInColours(top_ + 1, left_, std::string(1, FrameChar(c.Frame1Vertical)), c.ColourMessage,
                 c.ColourBackground);
    PutInColours(
        top_ + 1, left_ + 1,
        PadRight(std::string(static_cast<std::size_t>(std::max(lead, 0)), ' ') + title, inner),
        c.ColourHighlight1, c.ColourHighlight2);
    PutInColours(top_ + 1, left_ + layout_.width - 1, std::string(1, FrameChar(c.Frame1Vertical)),
                 c.ColourMessage, c.ColourBackground);
    frame(top_ + 2, c.Frame2Joint9, c.Frame2Horizontal, c.Frame2Joint7);
    for (int i = 1; i <= layout_.count; ++i) {
      if (i == layout_.separator_before) {
        frame(option_rows_[static_cast<std::size_t>(i - 1)] - 1, c.Frame1Vertical,
              c.Frame2Horizontal, c.Frame1Vertical);
      }
      DrawOption(i, i == selected);
    }
    if (layout_.blank_row) frame(bottom - 1, c.Frame1Vertical, " ", c.Frame1Vertical);
    frame(bottom, c.Frame1BottomLeft, c.Frame1Horizontal, c.Frame1BottomRight);
    // Shadow.
    DrawShadow(top_ + 1, bottom, left_ + 1, left_ + layout_.width, kShadowBackground);
  }

  void DrawOption(int i, bool selected) const {
    const CommonBlock& c = Common();
    const int row = option_rows_[static_cast<std::size_t>(i - 1)];
    const std::string vertical(1, FrameChar(c.Frame1Vertical));
    PutInColours(row, left_, vertical, c.ColourMessage, c.ColourBackground);
    const std::string text = "  " + Prefix(i) + options_[static_cast<std::size_t>(i - 1)];
    int foreground = c.ColourText;
    int background = c.ColourBackground;
    // With ScreenMode 0 the selected row changes both colours; otherwise it changes its foreground
    // and keeps the window's background.
    if (selected) {
      foreground = c.ScreenMode != 0 ? c.ColourInput : c.ColourHighlight1;
      background = c.ScreenMode != 0 ? c.ColourBackground : c.ColourHighlight2;
    }
    PutInColours(row, left_ + 1, PadRight(text, layout_.width - 2), foreground, background);
    PutInColours(row, left_ + layout_.width - 1, vertical, c.ColourMessage, c.ColourBackground);
  }

  // The option of a hot key, or 0.
  int HotKey(const std::string& key) const {
    if (key.size() != 1) return 0;
    const int typed = std::toupper(static_cast<unsigned char>(key[0]));
    // The lowest option wins when two share a hot key, which can happen without prefixes, where
    // the first character of the text counts. An empty option or one starting with a blank has no
    // hot key.
    for (int i = 1; i <= layout_.count; ++i) {
      const std::string& option = options_[static_cast<std::size_t>(i - 1)];
      int hot = 0;
      if (layout_.digit_mode) {
        hot = i == 10 ? '0' : '0' + i;
      } else if (layout_.no_prefix) {
        hot = option.empty() ? 0 : std::toupper(static_cast<unsigned char>(option[0]));
      } else {
        hot = 'A' + i - 1;
      }
      if (hot != 0 && hot != ' ' && hot == typed) return i;
    }
    return 0;
  }

  void Flip(int i) {
    std::string& option = options_[static_cast<std::size_t>(i - 1)];
    // Enter and space reach this for plain options in a toggle list too; those stay as they are.
    if (!IsToggle(option)) return;
    char& mark = option[option.size() - 2];
    mark = mark == '*' ? ' ' : '*';
  }

 private:
  // Must agree with HotKey, since it shows the key the user is to press: option 10 is "0. " in
  // digit mode and "J. " in letter mode.
  std::string Prefix(int i) const {
    if (layout_.digit_mode)
      return std::string(1, static_cast<char>(i == 10 ? '0' : '0' + i)) + ". ";
    if (layout_.no_prefix) return "";
    return std::string(1, static_cast<char>('A' + i - 1)) + ". ";
  }

  const Layout& layout_;
  int top_;
  int left_;
  const std::string& title_;
  std::vector<std::string>& options_;
  std::vector<int> option_rows_;
};

}  // namespace

void OptionWindow(int16_t& top_row, int16_t& left_column, const std::string& title, int16_t& count,
                  std::vector<std::string>& options, std::string& mode, int16_t& choice) {
  const Layout layout = LayOut(title, count, options, mode);
  const int n = layout.count;
  // Returns before anything is saved or drawn, so nothing has to be put back. It also guarantees n
  // >= 1 for the clamp of selected below.
  if (n == 0) {
    platform::TheConsole().Bell();
    mode = Common().KeyEscape;
    choice = 0;
    return;
  }
  Place(layout, top_row, left_column);
  const int top = top_row;
  const int left = left_column;
  auto& console = platform::TheConsole();

  WindowBackground background;
  CursorKeeper cursor;
  std::string saved;
  // Takes one row and one column more than the frame, for the shadow, and must run before the
  // first drawing. Top 14, left 54, height 9 and width 22 save rows 14 to 23 and columns 54 to 76.
  SaveScreenArea(static_cast<int16_t>(top), static_cast<int16_t>(left),
                 static_cast<int16_t>(std::min(top + layout.height, kScreenRows)),
                 static_cast<int16_t>(std::min(left + layout.width, kScreenColumns)), saved);
  // The hint line is put back as it was, not blanked: the window leaves nothing behind.
  std::string saved_hint;
  const int hint_column = left + 6;
  if (layout.toggle_hint && hint_column <= kScreenColumns) {
    SaveScreenArea(kScreenRows, static_cast<int16_t>(hint_column), kScreenRows,
                   static_cast<int16_t>(std::min<int>(hint_column + 39, kScreenColumns)),
                   saved_hint);
    // ColourBackground already holds the window's colour here, so the hint takes the caller's from
    // background.saved().
    PutInColours(kScreenRows, hint_column, kToggleHint, Common().ColourScreen, background.saved());
  }

  Window window(layout, top, left, title, options);
  int selected = std::clamp<int>(choice, 1, n);
  window.Draw(selected);

  const CommonBlock& c = Common();
  const std::string& previous = layout.plus_minus ? c.KeyLeft : c.KeyUp;
  const std::string& next = layout.plus_minus ? c.KeyRight : c.KeyDown;
  // Repaints the old row before the new one, so a move to the same option, as in a list of one,
  // still ends highlighted.
  auto move_to = [&](int to) {
    window.DrawOption(selected, false);
    selected = to;
    window.DrawOption(selected, true);
  };
  std::string closing_key;
  int chosen = 0;
  for (;;) {
    const std::string key = platform::TheKeyboard().ReadKey();
    if (key == platform::keys::kEsc || IsKey(key, c.KeyEscape)) {
      // Outside a toggle list Esc leaves with choice 0. In a toggle list it works only on the last
      // option and elsewhere is ignored without a beep. The caller gets KeyEscape in mode
      // whichever of the two keys was pressed.
      if (!layout.toggle) {
        closing_key = c.KeyEscape;
        break;
      }
      if (selected == n) {
        closing_key = c.KeyEscape;
        chosen = n;
        break;
      }
    } else if (key == platform::keys::kEnter || (layout.toggle && key == " ")) {
      if (!layout.toggle) {
        chosen = selected;
        break;
      }
      // The last option of a toggle list is its way out: it is never flipped, and it closes with
      // KeyEscape and its own number. Past this test selected is below n, so selected + 1 exists.
      if (selected == n) {
        closing_key = c.KeyEscape;
        chosen = n;
        break;
      }
      // Flips first, because move_to then repaints this row with its new mark.
      window.Flip(selected);
      move_to(selected + 1);
    } else if (IsKey(key, previous)) {
      move_to(selected == 1 ? n : selected - 1);
    } else if (IsKey(key, next)) {
      move_to(selected == n ? 1 : selected + 1);
    } else if (layout.plus_minus &&
               (IsKey(key, c.KeyUp) || IsKey(key, c.KeyDown) || IsKey(key, c.KeyHome) ||
                IsKey(key, c.KeyEnd) || IsKey(key, c.KeyFunction1) || IsKey(key, c.KeyFunction2) ||
                IsKey(key, c.KeyFunction7) || IsKey(key, c.KeyFunction8) ||
                IsKey(key, c.KeyPageUp) || IsKey(key, c.KeyPageDown))) {
      closing_key = key;
      chosen = selected;
      break;
    } else if (!layout.plus_minus &&
               (IsKey(key, c.KeyFunction1) || IsKey(key, c.KeyFunction7) ||
                IsKey(key, c.KeyPageUp) || IsKey(key, c.KeyPageDown) || IsKey(key, c.KeyHome))) {
      // chosen stays 0 here, whereas the "+/-" branch above returns the highlighted option along
      // with the key.
      closing_key = key;
      break;
    } else if (IsKey(key, c.KeyShell)) {
      DosShell();
    } else if (const int hot = window.HotKey(key); hot > 0) {
      move_to(hot);
      chosen = hot;
      break;
    } else {
      console.Bell();
    }
  }

  // Both areas were saved before anything was drawn, so each holds the caller's cells even where
  // the window's area reaches row 25.
  RestoreScreenArea(static_cast<int16_t>(top), static_cast<int16_t>(left), saved);
  if (!saved_hint.empty()) {
    RestoreScreenArea(kScreenRows, static_cast<int16_t>(hint_column), saved_hint);
  }
  // Has to come before the Colour call, which reads the caller's background back from Common().
  background.PutBack();
  console.Colour(Common().ColourText, Common().ColourBackground);
  // Set last, so a call left by an exception has not changed mode or choice, though count and the
  // place may already be written.
  mode = closing_key;
  choice = static_cast<int16_t>(chosen);
}

}  // namespace lib
