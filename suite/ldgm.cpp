// LDGM: the chart of accounts screens.
#include "suite/ldgm.h"

#include <algorithm>

#include "lib/common.h"
#include "lib/spframe.h"
#include "lib/sphelp.h"
#include "lib/spinput.h"
#include "lib/splookup.h"
#include "lib/spmessage.h"
#include "platform/console.h"
#include "suite/suite_programs.h"

namespace suite {

// A digit count outside 1 to kAccountWidth, such as 0 in a block where it was not set, falls back
// to the full width, so callers can use the result as a field length.
int ChartAccountDigits() {
  const int digits = lib::Common().AccountDigits;
  return digits >= 1 && digits <= posting::kAccountWidth ? digits : posting::kAccountWidth;
}

namespace {

constexpr int kHeadingRow = 5;
// The list has rows 6 to 17 before the page line at 18, so kChartRowsShown may not exceed 12
// without the last account and the page line sharing a row.
constexpr int kFirstListRow = 6;
constexpr int kPageRow = 18;
constexpr int kFieldRow = 19;
constexpr int kFieldColumn = 12;
constexpr int kHelpRow = 20;
// Three slots take 18 of the 23 characters that ChartListRow gives them, which leaves room for the
// "+n" count.
constexpr int kShownSlots = 3;
constexpr int kFormColumn = 22;
// A slot takes 6 columns from column 7 on, so the twelfth starts at 7 + 6 * 11 = 73 and its five
// characters end at 77, inside the frame.
constexpr int kSlotsPerRow = 12;
// Fourteen refusals fill rows 6 to 19 and stop just above the help lines at 20.
constexpr int kRefusalsShown = 14;

// Whatever is neither H nor T counts as posting, blank included.
std::string KindWord(std::string_view kind) {
  if (kind == "H") return "Heading";
  if (kind == "T") return "Total";
  return "Posting";
}

// Both codes are padded so that a blank one keeps its place and the slots line up in columns.
std::string SlotText(const ChartSlot& slot) {
  return lib::PadRight(slot.division, 2) + "/" + lib::PadRight(slot.profit_centre, 2);
}

void Put(int row, int column, std::string_view text) {
  auto& console = platform::TheConsole();
  console.Locate(row, column);
  console.Print(text);
}

// Rows first..last inside the frame blanked.
void ClearInside(int first, int last) {
  // From column 2, 77 blanks reach column 78 and leave the frame's sides at 1 and 79 standing.
  for (int row = first; row <= last; ++row) Put(row, 2, std::string(77, ' '));
}

// Ends with the text colour set again, as Input and ShowValue do, because Put prints in whatever
// colour is current.
void ShowHelp(std::string_view line1, std::string_view line2) {
  auto& console = platform::TheConsole();
  ClearInside(kHelpRow, kHelpRow + 1);
  console.Colour(lib::Common().ColourScreen);
  PrintCentred(kHelpRow, line1);
  PrintCentred(kHelpRow + 1, line2);
  console.Colour(lib::Common().ColourText);
}

// Edits value in place and returns the key that ended the field. LdgmMain takes an empty key as
// the entry being complete; other keys are compared with the block's key texts.
std::string Input(int row, int column, int length, bool upper, bool digits, bool yes_no,
                  std::string& value) {
  int16_t r = static_cast<int16_t>(row), c = static_cast<int16_t>(column);
  int16_t max_length = static_cast<int16_t>(length), up = upper ? 1 : 0, numeric = digits ? 1 : 0;
  int16_t yn = yes_no ? 1 : 0, masked = 0, exit_keys = 1, width = max_length;
  std::string key;
  auto& console = platform::TheConsole();
  console.Colour(lib::Common().ColourInput);
  lib::InputField(r, c, max_length, up, numeric, yn, masked, exit_keys, width, key, value);
  console.Colour(lib::Common().ColourText);
  return key;
}

void ShowValue(int row, int column, int length, const std::string& value) {
  auto& console = platform::TheConsole();
  console.Colour(lib::Common().ColourInput);
  // Padding to the field's length wipes what is left of a longer earlier value.
  Put(row, column, lib::PadRight(value, length));
  console.Colour(lib::Common().ColourText);
}

// The list: headings, a page of accounts from entry top and where the page stands.
void DrawList(ChartFiles& files, const std::vector<ChartEntry>& entries, size_t top) {
  ClearInside(kHeadingRow, kPageRow);
  auto& console = platform::TheConsole();
  console.Colour(lib::Common().ColourScreen);
  Put(kHeadingRow, 3, "Acct    Description                     Kind     Bal Divisions/centres");
  console.Colour(lib::Common().ColourText);
  for (int i = 0; i < kChartRowsShown && top + static_cast<size_t>(i) < entries.size(); ++i) {
    const ChartEntry& entry = entries[top + static_cast<size_t>(i)];
    ChartAccount account = ReadChartAccount(files, entry.record);
    // Record 0 means that the index entry led to no account. Its key is still listed, with a note,
    // so that the rows keep matching the entries that are counted and paged.
    if (account.record == 0) {
      account.number = lib::TrimRight(entry.key);
      account.description = "(not in GLACCTS)";
    }
    Put(kFirstListRow + i, 3, ChartListRow(account));
  }
  if (entries.empty()) {
    Put(kFirstListRow, 3, "The chart holds no accounts yet.");
  } else {
    // Rounds up: with 12 rows to a page, 25 entries would give (25 + 11) / 12 = 3 pages. The page
    // number beside it relies on top being a multiple of kChartRowsShown, which PageOf and the
    // page keys in LdgmMain maintain.
    const size_t pages = (entries.size() + kChartRowsShown - 1) / kChartRowsShown;
    const std::string page = "Page " + std::to_string(top / kChartRowsShown + 1) + " of " +
                             std::to_string(pages) + ", " + std::to_string(entries.size()) +
                             " accounts";
    Put(kPageRow, 77 - static_cast<int>(page.size()), page);
  }
}

// Finds the first entry of the page that holds number. The entries must be sorted by key, and
// number is padded to the keys' full width before the search. A number not in the index gives the
// page of the next higher one, or the last page when there is none; an empty index gives 0. With
// 12 rows, entry 14 would give 14 / 12 * 12 = 12.
size_t PageOf(const std::vector<ChartEntry>& entries, std::string_view number) {
  const std::string key = lib::PadRight(number, posting::kAccountWidth);
  const auto at = std::lower_bound(entries.begin(), entries.end(), key,
                                   [](const ChartEntry& e, const std::string& k) { return e.key < k; });
  const size_t i = static_cast<size_t>(at - entries.begin());
  const size_t clipped = entries.empty() ? 0 : std::min(i, entries.size() - 1);
  return clipped / kChartRowsShown * kChartRowsShown;
}

// The account form: one account shown and, for levels 8 and 9, edited. Gives the change to
// write, or none when nothing is to be written.
class AccountForm {
 public:
  AccountForm(ChartAccount account, bool is_new, bool may_change)
      : account_(std::move(account)), is_new_(is_new), may_change_(may_change) {
    // Kinds other than H and T, and balance kinds other than I, are shown as blank. Changed
    // converts the stored values the same way, so opening such an account does not count as a
    // change.
    kind_ = account_.kind == "H" || account_.kind == "T" ? account_.kind : " ";
    balance_ = account_.balance_kind == "I" ? "I" : " ";
    description_ = account_.description;
    // An account without a slot starts with the question answered Y and the current division
    // filled in. Since Y counts as a change, leaving that form untouched still leads to the save
    // question.
    add_ = is_new_ || account_.slots.empty() ? "Y" : "N";
    if (add_ == "Y") {
      division_ = lib::PadRight(lib::Common().CurrentDivision, 2);
      centre_ = lib::PadRight(lib::Common().CurrentProfitCentre, 2);
    }
  }

  std::optional<ChartChange> Run() {
    Draw();
    // Returning here keeps lower levels away from Edit and from the save question, so they can
    // produce no change.
    if (!may_change_) {
      ShowHelp("Your level may look at the accounts only.", "Any key to go back.");
      (void)ReadMenuKey();
      return std::nullopt;
    }
    ShowHelp("<Enter> and the arrow keys to move, <f10> or <Esc> when done.",
             "Kind: blank posting, H heading, T total. Balance kind: I or blank.");
    Edit();
    if (!Changed()) return std::nullopt;
    // The question comes before the check, so a user who gives up with N is not held by a missing
    // description. After a refusal the form is edited again with its values kept, and the question
    // is repeated.
    for (;;) {
      int16_t column = 0;
      std::string answer;
      lib::AskYesNo(is_new_ ? "Add the account" : "Save the account", lib::kPromptLine, column, 1,
                    answer, lib::Common().ColourMessage);
      if (answer != "Y") return std::nullopt;
      const std::string why = Refusal();
      if (why.empty()) break;
      lib::PressSpaceMessage(why, lib::kPromptLine, lib::Common().ColourMessage);
      Edit();
    }
    ChartChange change;
    change.number = account_.number;
    change.description = lib::TrimRight(description_);
    change.kind = kind_;
    change.balance_kind = balance_;
    // One run adds at most one slot; further divisions need the account to be opened again.
    if (add_ == "Y") change.new_slots.push_back({division_, centre_, 0});
    return change;
  }

 private:
  // The order is the order of movement in Edit and the index into kPlaces, so a new field must be
  // added at the same position in both. kAdd is also the number of fields that a viewer sees.
  enum Field { kDescription, kKind, kBalance, kAdd, kDivision, kCentre, kFields };

  struct Place {
    int row, column, length;
  };
  static Place PlaceOf(int field) {
    static constexpr std::array<Place, kFields> kPlaces = {
        {{7, kFormColumn, kDescriptionWidth},
         {8, kFormColumn, 1},
         {9, kFormColumn, 1},
         {15, kFormColumn, 1},
         {16, kFormColumn, 2},
         {16, kFormColumn + 23, 2}}};
    return kPlaces[static_cast<size_t>(field)];
  }
  // Returns a reference so that Edit can store the checked text through it.
  std::string& Value(int field) {
    switch (field) {
      case kDescription: return description_;
      case kKind: return kind_;
      case kBalance: return balance_;
      case kAdd: return add_;
      case kDivision: return division_;
      default: return centre_;
    }
  }

  void Draw() {
    ClearInside(kHeadingRow, kHelpRow + 1);
    Put(5, 5, std::string(is_new_ ? "New account" : "Account") + "     " + account_.number);
    Put(7, 5, "Description");
    Put(8, 5, "Kind");
    Put(8, kFormColumn + 3, "blank = posting, H = heading, T = total");
    Put(9, 5, "Balance kind");
    Put(9, kFormColumn + 3, "I = balances run to the end of each fiscal year");
    Put(11, 5, "Divisions and profit centres");
    if (account_.slots.empty()) Put(12, 7, "none yet: postings cannot reach the account");
    for (size_t i = 0; i < account_.slots.size(); ++i) {
      // Slots run on to a new row after twelve: index 13 lands on row 12 + 1 and column 7 + 6 * 1
      // = 13. Rows 12 to 14 hold 36 slots before the "Add a division" row is reached.
      Put(12 + static_cast<int>(i) / kSlotsPerRow, 7 + 6 * (static_cast<int>(i) % kSlotsPerRow),
          SlotText(account_.slots[i]));
    }
    if (may_change_) {
      Put(15, 5, "Add a division");
      Put(15, kFormColumn + 3, "Y or N");
      Put(16, 5, "Division");
      Put(16, kFormColumn + 8, "Profit centre");
    }
    // A viewer gets the first three fields; the ones for a new division belong to editing.
    for (int f = 0; f < (may_change_ ? kFields : kAdd); ++f) {
      const Place p = PlaceOf(f);
      ShowValue(p.row, p.column, p.length, Value(f));
    }
  }

  bool Skipped(int field) { return (field == kDivision || field == kCentre) && add_ != "Y"; }

  // Works on a copy of the field's value until it has passed its check. A refused entry repeats
  // the same field from the last stored value, and what was typed is dropped.
  void Edit() {
    int at = kDescription;
    for (;;) {
      const Place p = PlaceOf(at);
      std::string value = Value(at);
      const std::string key =
          Input(p.row, p.column, p.length, at != kDescription, false, at == kAdd, value);
      if (at == kDescription && !IsDescriptionText(value)) {
        ShowNotice("A description holds printable characters only.");
        continue;
      }
      if (at == kKind) {
        // P is accepted as a way to type posting, which is kept as a blank.
        value = value == "P" ? " " : lib::PadRight(value, 1);
        if (value != " " && value != "H" && value != "T") {
          ShowNotice("Kind: blank or P posting, H heading, T total.");
          continue;
        }
      }
      if (at == kBalance) {
        value = lib::PadRight(value, 1);
        if (value != " " && value != "I") {
          ShowNotice("Balance kind: I or blank.");
          continue;
        }
      }
      if (at == kAdd && value != "Y") value = "N";
      if ((at == kDivision || at == kCentre)) {
        value = lib::PadRight(value, 2);
        if (!IsSlotCode(value)) {
          ShowNotice("Two letters or digits, or blank.");
          continue;
        }
      }
      ClearNotice();
      Value(at) = value;
      ShowValue(p.row, p.column, p.length, value);
      // The leave keys are looked at after the checks and the storing, so the form cannot be left
      // with an invalid value in the current field, and the last entry is kept.
      if (IsLeaveKey(key)) return;
      // Adding kFields - 1 is one step back in the ring: from the description, (0 + 5) % 6 = 5 is
      // the profit centre. Other keys that do not leave the form move forward.
      const int step = key == lib::Common().KeyUp ? kFields - 1 : 1;
      // While no division is being added, its two fields are passed over in either direction, so
      // stepping back from the description ends at kAdd. The loop ends because the first four
      // fields cannot be skipped.
      do {
        at = (at + step) % kFields;
      } while (Skipped(at));
    }
  }

  bool Changed() const {
    // The field may hand back trailing blanks, so the description is trimmed before it is
    // compared.
    return is_new_ || add_ == "Y" || lib::TrimRight(description_) != account_.description ||
           kind_ != (account_.kind == "H" || account_.kind == "T" ? account_.kind : " ") ||
           balance_ != (account_.balance_kind == "I" ? "I" : " ");
  }

  // Gives the reason why the form cannot be saved, or an empty text. The slot checks apply just
  // when one is to be added, and a duplicate is reported before a full account.
  std::string Refusal() const {
    if (lib::TrimRight(description_).empty()) return "An account needs a description.";
    if (add_ != "Y") return "";
    for (const ChartSlot& slot : account_.slots) {
      if (slot.division == division_ && slot.profit_centre == centre_) {
        return "The account has division " + division_ + " profit centre " + centre_ + ".";
      }
    }
    if (static_cast<int>(account_.slots.size()) >= kMaxSlots) {
      return "The account has all its " + std::to_string(kMaxSlots) + " divisions.";
    }
    return "";
  }

  ChartAccount account_;
  bool is_new_;
  bool may_change_;
  std::string description_, kind_, balance_, add_, division_, centre_;
};

// The refusals of a CSV file, a page at a time.
void ShowRefusals(const std::string& path, const std::vector<CsvRefusal>& refusals) {
  for (size_t first = 0; first < refusals.size(); first += kRefusalsShown) {
    ClearInside(kHeadingRow, kHelpRow + 1);
    Put(kHeadingRow, 3, lib::PadRight("Nothing was loaded from " + path + ":", 76));
    for (size_t i = first; i < refusals.size() && i < first + kRefusalsShown; ++i) {
      const CsvRefusal& r = refusals[i];
      // A refusal with line number 0 belongs to no single line, so it is shown without the prefix.
      const std::string text =
          (r.line > 0 ? "Line " + std::to_string(r.line) + ": " : std::string()) + r.reason;
      // From column 5, 73 characters end at column 77, so a long reason cannot run over the frame.
      Put(kHeadingRow + 1 + static_cast<int>(i - first), 5, text.substr(0, 73));
    }
    const bool more = first + kRefusalsShown < refusals.size();
    ShowHelp(std::to_string(refusals.size()) + " lines are wrong.",
             more ? "Any key for more, <f10> or <Esc> to go back." : "Any key to go back.");
    if (IsLeaveKey(ReadMenuKey())) return;
  }
}

bool MayChange() { return LevelMayChange(); }

}  // namespace

// The field keeps pointers into files, so files must outlive it. With a name column the
// description appears beside the number; with 0 it becomes a column of the look-up window instead.
lib::CodeField ChartLookUpField(ChartFiles& files, int row, int column, int name_column) {
  // Static because the returned field points to it after this function has ended.
  static const lib::OverflowList kNoOverflow;  // GLOVER is not kept
  const int digits = ChartAccountDigits();
  lib::CodeField field;
  field.key_width = static_cast<int16_t>(digits);
  // The typed digits and the filler together make up the full key width of the index.
  field.filler_width = static_cast<int16_t>(posting::kAccountWidth - digits);
  field.main_index = &files.index;
  field.list = &kNoOverflow;
  // The count is read when the field is built, so a field made before accounts were added would
  // carry an old one. LdgmMain builds a new field for each entry.
  field.main_count = static_cast<int16_t>(lib::ReadIndexEntryCount(files.index));
  field.field_row = static_cast<int16_t>(row);
  field.field_column = static_cast<int16_t>(column);
  field.name_row = static_cast<int16_t>(name_column > 0 ? row : 0);
  field.name_column = static_cast<int16_t>(name_column);
  field.data_file = name_column > 0 ? &files.accounts : nullptr;
  field.name_offset = 6;
  field.field_width = static_cast<int16_t>(digits);
  field.digits_only = true;
  field.window.headings = {"Acct", "Description", "", ""};
  field.window.prompt = "Enter account number";
  if (name_column == 0) {
    // No name beside the field: the window shows the description as its column.
    field.window.first_extra = lib::TextColumn(&files.accounts, 6, kDescriptionWidth);
  }
  return field;
}

// The widths match the heading in DrawList: 6 + 2 + 30 + 2 + 7 + 2 + 1 + 3 + 23 = 76 characters,
// columns 3 to 78. Changing one means changing the heading too.
std::string ChartListRow(const ChartAccount& account) {
  std::string slots;
  for (size_t i = 0; i < account.slots.size() && i < kShownSlots; ++i) {
    slots += SlotText(account.slots[i]) + " ";
  }
  // With five slots the first three are shown, followed by "+2".
  if (account.slots.size() > kShownSlots) {
    slots += "+" + std::to_string(account.slots.size() - kShownSlots);
  }
  return lib::PadRight(account.number, 6) + "  " + lib::PadRight(account.description, 30) + "  " +
         lib::PadRight(KindWord(account.kind), 7) + "  " +
         (account.balance_kind == "I" ? "I" : " ") + "   " + lib::PadRight(slots, 23);
}

// Loads the whole file or nothing: the text is parsed completely first, and a single refused line
// ends the load before WriteChartChanges is reached.
void LoadChartFromCsv(ChartFiles& files, const std::string& path) {
  std::string text, why;
  if (!ReadCsvFile(path, text, why)) {
    lib::PressSpaceMessage(why, lib::kPromptLine, lib::Common().ColourMessage);
    return;
  }
  const ChartCsv csv = ParseChartCsv(text, ChartAccountDigits());
  if (!csv.refusals.empty()) {
    ShowRefusals(path, csv.refusals);
    return;
  }
  int16_t column = 0;
  std::string answer;
  lib::AskYesNo("Load " + std::to_string(csv.changes.size()) + " accounts with " +
                    std::to_string(csv.slot_lines) + " divisions",
                lib::kPromptLine, column, 1, answer, lib::Common().ColourMessage);
  if (answer != "Y") return;
  const std::string refused = WriteChartChanges(files, csv.changes);
  // An empty answer from WriteChartChanges means success; otherwise it is the reason to show.
  lib::PressSpaceMessage(refused.empty() ? "The accounts are loaded." : refused, lib::kPromptLine,
                         lib::Common().ColourMessage);
}

// Loops over one account field. Leave keys end the program, page keys move the list, F2 loads a
// CSV file and a completed number opens the form. The entries are a copy of the index and must be
// read again after a write, or the list and PageOf would work on old accounts.
void LdgmMain() {
  lib::StartUpScreen(lib::StartUpStyle::kScreenColour);
  const bool may_change = MayChange();
  ChartFiles files;
  files.Open(may_change);
  const lib::CommonBlock& block = lib::Common();
  const int digits = ChartAccountDigits();
  std::vector<ChartEntry> entries = ReadChartIndex(files);
  size_t top = 0;
  std::string code;
  bool drawn = false;
  for (;;) {
    // The whole screen is drawn again after the form or the CSV prompt has written over it; the
    // page keys redraw just the list.
    if (!drawn) {
      DrawProgramScreen("Chart of accounts");
      DrawList(files, entries, top);
      Put(kFieldRow, 3, "Account");
      if (may_change) {
        ShowHelp("Type an account to change it, a new number to add one; <f5> looks up.",
                 "<PgUp> <PgDn> page, <f2> loads a CSV file, <f10> or <Esc> to leave.");
      } else {
        ShowHelp("Type an account to see it; <f5> looks accounts up.",
                 "<PgUp> <PgDn> page, <f10> or <Esc> to leave.");
      }
      drawn = true;
    }
    std::string key;
    int record = 0;
    if (entries.empty()) {
      // Nothing to look up: the plain field, so that the look-up keys cannot end the program.
      key = Input(kFieldRow, kFieldColumn, digits, true, true, false, code);
    } else {
      lib::CodeField field = ChartLookUpField(files, kFieldRow, kFieldColumn, kFieldColumn + 8);
      field.program = may_change ? "LDGM" : "";
      lib::CodeChoice choice = lib::PickRecordFrom(field, code);
      key = choice.exit_key;
      code = choice.code;
      // Record stays 0 when the number is not in the index, which further down means a new account
      // or, for a viewer, a notice.
      if (choice.found_in_main) record = choice.record_number;
    }
    code = lib::TrimRight(code);
    if (IsLeaveKey(key)) break;
    if (key == block.KeyPageDown || key == block.KeyPageUp) {
      // Paging stops at both ends, and whole steps keep top on a page boundary.
      if (key == block.KeyPageDown && top + kChartRowsShown < entries.size()) top += kChartRowsShown;
      if (key == block.KeyPageUp) top = top >= kChartRowsShown ? top - kChartRowsShown : 0;
      DrawList(files, entries, top);
      continue;
    }
    if (key == block.KeyFunction2 && may_change) {
      std::string path;
      lib::ClearLine(lib::kPromptLine);
      Put(lib::kPromptLine, 1, "CSV file to load:");
      const std::string exit = Input(lib::kPromptLine, 19, 60, false, false, false, path);
      lib::ClearLine(lib::kPromptLine);
      path = lib::TrimRight(path);
      if (!IsLeaveKey(exit) && !path.empty()) {
        LoadChartFromCsv(files, path);
        // Read again whether or not the load went through, since LoadChartFromCsv does not report
        // its outcome.
        entries = ReadChartIndex(files);
      }
      drawn = false;
      continue;
    }
    // Keys without a meaning here, and an empty number, go back to the field with the screen left
    // as it is.
    if (!key.empty() || code.empty()) continue;
    ChartAccount account;
    bool is_new = false;
    if (record > 0) {
      account = ReadChartAccount(files, record);
    } else if (!may_change) {
      ShowNotice("Account not on file.");
      continue;
    } else if (!IsAccountNumber(code, digits)) {
      ShowNotice("An account number is " + std::to_string(digits) + " digits, not all zero.");
      continue;
    } else {
      account.number = code;
      is_new = true;
    }
    ClearNotice();
    const std::optional<ChartChange> change = AccountForm(account, is_new, may_change).Run();
    if (change) {
      const std::string refused = WriteChartChanges(files, {*change});
      if (!refused.empty()) {
        lib::PressSpaceMessage(refused, lib::kPromptLine, block.ColourMessage);
      }
      // Done after a refused write as well, so the list shows what the index holds now.
      entries = ReadChartIndex(files);
    }
    // Turns the list to the page of the account just handled, so this has to come before code is
    // cleared.
    top = PageOf(entries, code);
    code.clear();
    drawn = false;
  }
  // The files are closed before the hand-over, which passes control on to MENU.
  files.Close();
  lib::ClearLine(lib::kPromptLine);
  lib::HandOver("MENU", "Returning to accounts receivable menu. Please wait ...");
}

}  // namespace suite
