// The menu window. The window is laid out and drawn once, then driven by one key at a time; only
// the two action rows whose highlight changed are redrawn. The date and division changes work on
// the prompt line (row 24) and leave the window standing.
#include "lib/spmenu.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string_view>

#include "lib/basic_number.h"
#include "lib/common.h"
#include "lib/spdate.h"
#include "lib/spheap.h"
#include "lib/sphelp.h"
#include "lib/spmessage.h"
#include "lib/sppick.h"
#include "lib/spprint.h"
#include "lib/spshell.h"
#include "lib/spwindow.h"
#include "lib/sysparam.h"
#include "platform/console.h"
#include "platform/keyboard.h"

namespace lib {
namespace {

using platform::kScreenColumns;
using platform::kScreenRows;

// One digit key for each action: 1 to 9, then 0 for the tenth.
constexpr int kMostActions = 10;
// Room for the prompt: it starts two columns in and is 32 long, so the cursor stands on the 35th
// of 37 inner columns.
constexpr int kMinWidth = 37;
// Columns an action line needs besides its text: five in front, five for the number as in " 1.  ",
// one for the question mark and two blank at the end.
constexpr int kWidthOverText = 13;
// The frame's left side stands on column left - 1 = 75 - w: wider would leave the screen.
constexpr int kMaxWidth = 74;
// Column of the right frame. It stays fixed, and wider windows grow to the left.
constexpr int kRightSide = 76;
constexpr int kBottomRow = 20;
constexpr int kPromptRow = 18;
constexpr int kDivisionNameRow = 22;
constexpr int kDivisionRoom = 34;  // CommonBlock.DivisionList(1..34)
constexpr int kShadowBackground = 0;

constexpr std::string_view kPrompt = "Enter number of desired action: ";
constexpr std::string_view kAskDate = "What is the accounting date?";
constexpr std::string_view kAskDivision = "Which division are you working on now?";
constexpr std::string_view kAskProfitCentre = "Which profit center are you working on now?";
constexpr std::string_view kNoFiscalYears = "The fiscal years are not set up.";
constexpr std::string_view kNoFiscalDates = "The fiscal periods hold no date that can be taken.";
constexpr std::array<std::string_view, 4> kProgressWords = {"wait", "Printing", "Working",
                                                            "Relinking"};

// A row cleared the system's way, in the text colours.
void ClearRow(int row) {
  platform::TheConsole().Colour(Common().ColourText, Common().ColourBackground);
  ClearLine(static_cast<int16_t>(row));
}

// One of the words anywhere in the row clears the whole row. The match is case-sensitive, so the
// words must stay spelled as they appear on the screen.
void ClearLeftoverProgress(int row) {
  const std::string text = platform::TheConsole().RowText(row);
  for (std::string_view word : kProgressWords) {
    if (text.find(word) != std::string::npos) {
      ClearRow(row);
      return;
    }
  }
}

// Letters are taken in either case; an extended key stays as it is, so that no scan code turns
// into another key.
std::string UpperKey(const std::string& key) {
  if (key.size() != 1) return key;
  // The cast to unsigned char is required: toupper is undefined for the negative values that
  // characters above 127 have where char is signed.
  return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(key[0]))));
}

void ShowHint() {
  const CommonBlock& c = Common();
  const std::string hint = MenuHint(c);
  ClearRow(kPromptLine);
  // Centred on 79 columns with the hint's trailing blanks counted: the short hint is 25 long, so
  // it starts in column (79 - 25) / 2 + 1 = 28.
  PutInColours(kPromptLine, static_cast<int>((79 - static_cast<int>(hint.size())) / 2) + 1, hint,
               c.ColourScreen, c.ColourBackground);
}

// The entries of the division list that the count covers, each as a whole record; an entry
// shorter than a record (damaged) reads its missing bytes as blanks.
std::vector<DivisionRecord> DivisionRecords(const CommonBlock& block) {
  std::vector<DivisionRecord> records;
  // The list is used from element 1, and the count is clamped so that a bad value cannot read past
  // the 34th.
  const int n = std::clamp<int>(block.DivisionCount, 0, kDivisionRoom);
  for (int i = 1; i <= n; ++i) {
    std::string bytes = block.DivisionList[static_cast<std::size_t>(i)];
    // An entry with no bytes at all is left out, whereas a short one is kept and filled up.
    if (bytes.empty()) continue;
    bytes.resize(kParameterRecordLength, ' ');
    records.emplace_back(RecordView(std::move(bytes)));
  }
  return records;
}

// Returns a place counted from 1, or 0 when the code is missing. ChangeDivision relies on the 0 to
// reject a current centre that belongs to another division.
int PlaceInList(const std::vector<std::string>& list, const std::string& code) {
  const std::string padded = PadRight(code, DivisionRecord::kDivisionWidth);
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i] == padded) return static_cast<int>(i) + 1;
  }
  return 0;
}

// A code of the table, picked on the prompt line at column; false when the user left with Esc.
bool PickCode(std::vector<std::string>& table, int column, const std::string& start,
              std::string& picked) {
  const CommonBlock& c = Common();
  int16_t count = static_cast<int16_t>(table.size());
  int16_t description_row = 0, description_column = 0;
  int16_t field_row = kPromptLine, field_column = static_cast<int16_t>(column);
  int16_t padded_width = DivisionRecord::kDivisionWidth, key_width = DivisionRecord::kDivisionWidth;
  bool upper_case = true, digits_only = false, blank_allowed = false, found = false;
  float position = static_cast<float>(PlaceInList(table, start));
  // Declared outside the loop together with the position, so a repeated question goes on from what
  // the last pass left in the field. picked is written only on success.
  std::string code = start;
  for (;;) {
    // No program code goes in: a code that is not in the table becomes the nearest one.
    std::string exit_key;
    PickListItem(table, count, description_row, description_column, field_row, field_column,
                 padded_width, key_width, upper_case, digits_only, blank_allowed, found, position,
                 exit_key, code);
    if (IsKey(exit_key, c.KeyEscape) || exit_key == platform::keys::kEsc) return false;
    // Movement keys and a code with "?" in it take nothing: the question is asked again.
    if (exit_key.empty() && found) {
      picked = code;
      return true;
    }
  }
}

// Layout and drawing of the window. Right side, bottom and prompt row are fixed, and the top moves
// up one row for each action. The object does not change after construction; MenuWindow keeps
// track of the highlighted action.
class Menu {
 public:
  // The count must not exceed the number of actions, since the loop indexes by it; MenuWindow
  // clamps it first. Title and actions are cut to 74 - 13 = 61 characters.
  Menu(int count, const std::string& title, const std::vector<std::string>& actions)
      : count_(count), title_(title.substr(0, kMaxWidth - kWidthOverText)) {
    std::size_t longest = title_.size();
    for (int i = 0; i < count_; ++i) {
      actions_.push_back(
          actions[static_cast<std::size_t>(i)].substr(0, kMaxWidth - kWidthOverText));
      longest = std::max(longest, actions_.back().size());
    }
    // A longest text of 20 asks for 33 and gets the minimum of 37, so the inside starts in column
    // 39; one of 40 gets 53 and starts in column 23.
    width_ = std::clamp(static_cast<int>(longest) + kWidthOverText, kMinWidth, kMaxWidth);
    left_ = kRightSide - width_;
  }

  int count() const { return count_; }

  void Draw(int highlighted) const {
    const CommonBlock& c = Common();
    // Ten actions put the top frame on row 1, the highest it can go; four put it on row 7.
    const int top = 11 - count_;
    const std::string h(static_cast<std::size_t>(width_), FrameChar(c.Frame1Horizontal));
    const std::string v(1, FrameChar(c.Frame1Vertical));
    const std::string blanks(static_cast<std::size_t>(width_), ' ');
    PutInColours(top, left_ - 1, FrameChar(c.Frame1TopLeft) + h + FrameChar(c.Frame1TopRight),
                 c.ColourFrame, c.ColourBackground);
    // These rows also wipe what stood under the window, so title, actions and prompt have to be
    // drawn after them.
    for (int row = top + 1; row < kBottomRow; ++row) {
      PutInColours(row, left_ - 1, v + blanks + v, c.ColourFrame, c.ColourBackground);
    }
    PutInColours(kBottomRow, left_ - 1,
                 FrameChar(c.Frame1BottomLeft) + h + FrameChar(c.Frame1BottomRight), c.ColourFrame,
                 c.ColourBackground);

    DrawShadow(top + 1, kBottomRow, left_ + 1, kRightSide + 1, kShadowBackground);

    // The middle can fall on a half column: width 37, left 39 and a title of 10 give 39 + 18.5 - 5
    // = 52.5, which rounds to the even column 52.
    const int title_column = static_cast<int>(
        RoundHalfEven(left_ + width_ / 2.0 - static_cast<double>(title_.size()) / 2.0));
    PutInColours(13 - count_, title_column, title_, c.ColourText, c.ColourBackground);
    PutInColours(15 - count_, left_ + 2, "Would you like to", c.ColourText, c.ColourBackground);
    for (int i = 1; i <= count_; ++i) DrawAction(i, i == highlighted);
    PutInColours(kPromptRow, left_ + 2, kPrompt, c.ColourText, c.ColourBackground);
    CursorToPrompt();
  }

  // The last action stands on row 16 whatever the count: with four actions they take rows 13 to
  // 16. A number outside the menu is ignored, which lets an empty menu be drawn with highlight 1.
  void DrawAction(int i, bool highlighted) const {
    if (i < 1 || i > count_) return;
    const CommonBlock& c = Common();
    const std::string text =
        std::string(" ") + Digit(i) + ".  " + actions_[static_cast<std::size_t>(i - 1)] + "?";
    PutInColours(16 - count_ + i, left_ + 5, text, highlighted ? c.ColourHighlight1 : c.ColourText,
                 highlighted ? c.ColourHighlight2 : c.ColourBackground);
  }

  // Has to follow whatever prints or moves the cursor, as it restores the text colours and the
  // cursor's visibility as well as its place after the prompt.
  void CursorToPrompt() const {
    auto& console = platform::TheConsole();
    console.Colour(Common().ColourText, Common().ColourBackground);
    console.Locate(kPromptRow, left_ + 2 + static_cast<int>(kPrompt.size()));
    console.ShowCursor(true);
  }

  // The action of a digit key, or 0.
  int ActionOfKey(const std::string& key) const {
    // Longer strings are extended keys, whose bytes must not be taken for a digit.
    if (key.size() != 1) return 0;
    for (int i = 1; i <= count_; ++i) {
      if (key[0] == Digit(i)) return i;
    }
    return 0;
  }

 private:
  static char Digit(int i) { return static_cast<char>(i == 10 ? '0' : '0' + i); }

  int count_;
  std::string title_;
  std::vector<std::string> actions_;
  int width_ = kMinWidth;
  int left_ = kRightSide - kMinWidth;
};

// The division name shown at the right end of row 22, kept up to date after a division change.
class DivisionNameOnScreen {
 public:
  // Looks once, before any change, whether the current name stands at the right end of the row.
  // Names end in column 77, so one of 10 letters starts in column 68. If it is not found there,
  // Update does nothing for the life of this object.
  DivisionNameOnScreen() {
    const std::string& name = Common().CurrentDivisionName;
    const int first = 78 - static_cast<int>(name.size());
    if (name.empty() || first < 1) return;
    const std::string row = platform::TheConsole().RowText(kDivisionNameRow);
    shown_ = row.substr(static_cast<std::size_t>(first - 1)).find(name) != std::string::npos;
    if (shown_) width_ = static_cast<int>(name.size());
  }

  void Update() {
    if (!shown_) return;
    const CommonBlock& c = Common();
    // The old name goes first, so that a shorter new one leaves none of it behind.
    PutInColours(kDivisionNameRow, 78 - width_, std::string(static_cast<std::size_t>(width_), ' '),
                 c.ColourText, c.ColourBackground);
    const std::string& name = c.CurrentDivisionName;
    // At most 77 characters, so that the start column stays at 1 or more. Going from 12 letters to
    // 5 blanks columns 66 to 77 and then writes 73 to 77.
    width_ = std::min(static_cast<int>(name.size()), 77);
    PutInColours(kDivisionNameRow, 78 - width_, name.substr(0, static_cast<std::size_t>(width_)),
                 c.ColourText, c.ColourBackground);
  }

 private:
  bool shown_ = false;
  int width_ = 0;
};

void ShowDateOnCompanyLine(const std::string& date) {
  const CommonBlock& c = Common();
  const std::string& name = c.CompanyName;
  // The length test also keeps the count given to substr below from going under zero.
  if (name.empty() || 2 + name.size() > 78) return;
  const std::string row = platform::TheConsole().RowText(2);
  // The date is drawn only where the company name already stands from column 3 of row 2; other
  // screens are left alone.
  if (row.compare(2, name.size(), name) != 0) return;
  // A frame running on after the name means the line is someone else's.
  const std::string after = row.substr(2 + name.size(), 78 - (2 + name.size()));
  for (const int frame : {201, 205, 186}) {
    if (after.find(static_cast<char>(frame)) != std::string::npos) return;
  }
  PutInColours(2, 58, PadLeft(ReportDateText(date), 20) + " ", c.ColourText, c.ColourBackground);
}

// A notice on the prompt line that puts the line back as it was.
void PromptLineNotice(std::string_view message) {
  std::string saved;
  SaveScreenArea(kPromptLine, 1, kPromptLine, kScreenColumns, saved);
  platform::TheConsole().Bell();
  PressSpaceMessage(std::string(message), kPromptLine, Common().ColourMessage);
  RestoreScreenArea(kPromptLine, 1, saved);
}

void ChangeAccountingDate() {
  CommonBlock& c = Common();
  if (!AccountingDateCanChange(c)) {
    // Tells the two refusals apart: no fiscal year set up at all, or years set up whose period
    // ends are all refused.
    bool any = false;
    for (int y = 1; y <= 3; ++y) any = any || FiscalYearSetUp(c, y);
    PromptLineNotice(any ? kNoFiscalDates : kNoFiscalYears);
    return;
  }
  ClearRow(kPromptLine);
  PutInColours(kPromptLine, 23, kAskDate, c.ColourText, c.ColourBackground);
  // Column 52 leaves one blank after the question, which starts in column 23 and is 28 long. A
  // reworded question needs a new column.
  int16_t row = kPromptLine, column = 52, exit_on_keys = 0, check_mode = kCheckPickFromCalendar;
  std::string exit_key;
  std::string date = c.AccountingDate;
  InputDate(row, column, exit_on_keys, check_mode, exit_key, date);
  ClearRow(kPromptLine);
  // Date and period are stored together, so that CurrentPeriod goes with the new AccountingDate.
  c.AccountingDate = date;
  c.CurrentPeriod = c.EnteredPeriod;
  ShowDateOnCompanyLine(date);
  ShowHint();
}

// Asks for the division, then for the profit centre if there is a choice. Nothing in the common
// block is written until both answers are in, so Esc at either question leaves the old pair whole
// and puts the prompt line back.
void ChangeDivision(DivisionNameOnScreen& name_on_screen) {
  CommonBlock& c = Common();
  // Kept in the order of the list, while the codes below are sorted for the question; finding the
  // division's first record depends on that order.
  const std::vector<DivisionRecord> records = DivisionRecords(c);
  std::vector<std::string> divisions = DivisionCodes(c);
  if (divisions.empty()) {
    platform::TheConsole().Bell();
    return;
  }
  HeapSortStrings(1, DivisionRecord::kDivisionWidth, static_cast<int16_t>(divisions.size()),
                  divisions);
  std::string saved;
  SaveScreenArea(kPromptLine, 1, kPromptLine, kScreenColumns, saved);
  auto leave_unchanged = [&] { RestoreScreenArea(kPromptLine, 1, saved); };

  ClearRow(kPromptLine);
  PutInColours(kPromptLine, 20, kAskDivision, c.ColourText, c.ColourBackground);
  std::string division;
  if (!PickCode(divisions, 59, c.CurrentDivision, division)) return leave_unchanged();

  std::vector<std::string> centres = ProfitCentres(c, division);
  // A division with a single centre takes it without a second question.
  std::string centre = centres.empty() ? std::string() : centres.front();
  if (centres.size() > 1) {
    HeapSortStrings(1, DivisionRecord::kProfitCentreWidth, static_cast<int16_t>(centres.size()),
                    centres);
    // The current centre is offered only when it is one of this division's.
    const std::string start =
        PlaceInList(centres, c.CurrentProfitCentre) > 0 ? c.CurrentProfitCentre : centres.front();
    ClearRow(kPromptLine);
    PutInColours(kPromptLine, 17, kAskProfitCentre, c.ColourText, c.ColourBackground);
    if (!PickCode(centres, 61, start, centre)) return leave_unchanged();
  }

  // Division and profit centre are written together, from the division's first record.
  const auto first = std::find_if(records.begin(), records.end(), [&](const DivisionRecord& r) {
    return r.Division() == division;
  });
  c.CurrentDivision = division;
  c.CurrentProfitCentre = centre;
  // Name and tax rates come from the division's first record even when the chosen centre belongs
  // to a later one.
  if (first != records.end()) {
    std::string name = first->DivisionName();
    // For a name of blanks only, find_last_not_of gives npos, and npos + 1 is 0, so the whole
    // string is erased.
    name.erase(name.find_last_not_of(' ') + 1);
    c.CurrentDivisionName = name;
    c.TaxRate1 = MenuTaxRate(first->TaxRate1());
    c.TaxRate2 = MenuTaxRate(first->TaxRate2());
  }
  ShowHint();
  name_on_screen.Update();
}

}  // namespace

std::string MenuHint(const CommonBlock& block) {
  std::string hint = "(M)aster menu.  (D)ate.  ";
  // The same condition guards the P key in MenuWindow; the two must change together, or the hint
  // offers a key that only beeps.
  if (block.DivisionCount > 1) {
    hint += "(P)rofit ";
    hint += block.CountryCode == "C" ? "centre" : "center";
    hint += " and divsion.  ";
  }
  return hint;
}

// Each code once, in the order of first appearance. A division with several profit centres has
// several records, so repeats are normal.
std::vector<std::string> DivisionCodes(const CommonBlock& block) {
  std::vector<std::string> codes;
  for (const DivisionRecord& record : DivisionRecords(block)) {
    std::string code = record.Division();
    if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
  }
  return codes;
}

// A blank centre counts as a centre like any other. The division is padded because the records
// hold it at full width.
std::vector<std::string> ProfitCentres(const CommonBlock& block, const std::string& division) {
  const std::string padded = PadRight(division, DivisionRecord::kDivisionWidth);
  std::vector<std::string> centres;
  for (const DivisionRecord& record : DivisionRecords(block)) {
    if (record.Division() != padded) continue;
    std::string centre = record.ProfitCentre();
    if (std::find(centres.begin(), centres.end(), centre) == centres.end()) {
      centres.push_back(centre);
    }
  }
  return centres;
}

// In single precision throughout, as the rates were always rounded: 0.00005 as a single is just
// below the half, and comes out as 0.0001 only in singles.
float MenuTaxRate(float x) {
  // NaN and infinity become 0, so they cannot reach the rates in the common block.
  if (!std::isfinite(x)) return 0.0f;
  const float magnitude = std::fabs(x);
  if (static_cast<double>(magnitude) < kZeroLimit) return 0.0f;
  const float rounded = std::floor(magnitude * 10000.0f + 0.5f) / 10000.0f;
  // The magnitude was rounded, so halves go away from zero on both sides: 0.08254 gives 0.0825 and
  // -0.08256 gives -0.0826.
  return x < 0 ? -rounded : rounded;
}

// Tries the end dates of up to 36 periods, three years of twelve, and stops at the first that
// passes. The check works on the caller's block, so EnteredPeriod is saved first and put back
// whatever the outcome.
bool AccountingDateCanChange(CommonBlock& block) {
  const int16_t entered = block.EnteredPeriod;
  bool can = false;
  for (int y = 1; y <= 3 && !can; ++y) {
    for (int m = 1; m <= 12 && !can; ++m) {
      const std::string end = FiscalPeriodEnd(block, y, m);
      // The calendar test comes first, so an end that is no date is not handed to
      // CheckEnteredDate.
      can = IsCalendarDate(end) &&
            CheckEnteredDate(block, end, kCheckPickFromCalendar) == DateCheck::kPassed;
    }
  }
  block.EnteredPeriod = entered;
  return can;
}

// Returns the result in key and choice: a chosen action gives its number and an empty key, M gives
// "M" and an empty key, and leaving gives KeyEscape with choice as it came in. The count is also
// written back, clamped.
void MenuWindow(int16_t& count, const std::string& title, const std::vector<std::string>& actions,
                std::string& key, std::string& choice) {
  count = static_cast<int16_t>(
      std::clamp<int>(count, 0, std::min<int>(kMostActions, static_cast<int>(actions.size()))));
  const CommonBlock& c = Common();
  auto& console = platform::TheConsole();
  // Must come before the drawing, since with ten actions the window's top frame stands on row 1.
  for (int row : {1, 23, 24}) ClearLeftoverProgress(row);
  DivisionNameOnScreen name_on_screen;

  const Menu menu(count, title, actions);
  const int n = menu.count();
  const double asked = ReadNumber(choice);
  int highlighted = 1;
  // An incoming choice of "3" opens the menu on action 3; anything outside 1 to n opens it on the
  // first. The range is tested before the cast, so a huge number cannot overflow the int.
  if (asked >= 1 && asked <= n) highlighted = static_cast<int>(asked);
  menu.Draw(highlighted);

  auto move_to = [&](int to) {
    if (n == 0) return;
    // The old action is redrawn before the variable changes; afterwards its number would be lost
    // and two rows would stay highlighted.
    menu.DrawAction(highlighted, false);
    highlighted = to;
    menu.DrawAction(highlighted, true);
    menu.CursorToPrompt();
  };
  int chosen = 0;
  for (;;) {
    const std::string raw = platform::TheKeyboard().ReadKey();
    // Control keys are compared as read and letters in upper case, so both forms of the key are
    // kept.
    const std::string typed = UpperKey(raw);
    if (raw == platform::keys::kEsc || IsKey(raw, c.KeyEscape) || IsKey(raw, c.KeyPageUp)) {
      key = c.KeyEscape;
      break;
    }
    // The window is not drawn again after the shell, only the cursor is set, so this relies on
    // DosShell giving the screen back.
    if (IsKey(raw, c.KeyShell)) {
      DosShell();
      menu.CursorToPrompt();
    } else if (IsKey(raw, c.KeyUp)) {
      // Up on the first action goes to the last and Down on the last to the first. In an empty
      // menu move_to returns before drawing.
      move_to(highlighted == 1 ? n : highlighted - 1);
    } else if (IsKey(raw, c.KeyDown)) {
      move_to(highlighted == n ? 1 : highlighted + 1);
    } else if (IsKey(raw, c.KeyHome)) {
      move_to(1);
    } else if (IsKey(raw, c.KeyEnd)) {
      move_to(n);
    } else if (typed == "M") {
      choice = "M";
      key.clear();
      break;
    } else if (typed == "D") {
      ChangeAccountingDate();
      menu.CursorToPrompt();
    } else if (typed == "P" && c.DivisionCount > 1) {
      ChangeDivision(name_on_screen);
      menu.CursorToPrompt();
    } else if (const int action = menu.ActionOfKey(typed); action > 0) {
      // A digit takes its action at once, without Enter and without moving the highlight.
      chosen = action;
      break;
    } else if ((raw == platform::keys::kEnter || IsKey(raw, c.KeyPageDown)) && n > 0) {
      // Reached only with at least one action; in an empty menu Enter falls through to the beep.
      chosen = highlighted;
      break;
    } else {
      console.Bell();
    }
  }
  // Zero means the loop ended by leaving or by M, and both have already set their own results.
  if (chosen > 0) {
    choice = std::to_string(chosen);
    key.clear();
  }
  console.Colour(c.ColourText, c.ColourBackground);
}

}  // namespace lib
