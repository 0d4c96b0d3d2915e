// TORV: the special accounts screen.
#include "suite/torv.h"

#include "lib/common.h"
#include "lib/spframe.h"
#include "lib/sphelp.h"
#include "lib/spinput.h"
#include "lib/spmessage.h"
#include "platform/console.h"
#include "lib/spindex.h"
#include "lib/splookup.h"
#include "suite/ldgm.h"
#include "suite/suite_programs.h"

namespace suite {
namespace {

// The eleven accounts of AccountsUsed fill rows 5 to 15, right down to the title of the pairs on
// row 16; a twelfth would be drawn over it.
constexpr int kFirstAccountRow = 5;
constexpr int kAccountColumn = 34;
constexpr int kPairTitleRow = 16;
constexpr int kFirstPairRow = 17;
constexpr int kPairRows = 4;
// These are the columns of the first accounts. The pair's number starts 4 to the left and the
// second account 8 to the right, so the pair at 10 covers columns 6 to 23. Rows times columns must
// give kPairsShown.
constexpr std::array<int, 3> kPairColumns = {10, 34, 58};

// One field of the screen: an account of a record, or one side of a pair.
struct Field {
  int row;
  int column;
  // Points into TorvMain's edited accounts or its list of pairs, so neither may be resized or
  // moved while the fields are in use.
  std::string* value;
};

bool MayChange() { return LevelMayChange(); }

// Draws the fixed text only; ShowField puts the accounts in afterwards.
void DrawScreen(const std::vector<SpecialAccountUse>& used) {
  auto& console = platform::TheConsole();
  DrawProgramScreen("General ledger special accounts");
  for (size_t i = 0; i < used.size(); ++i) {
    console.Locate(kFirstAccountRow + static_cast<int>(i), 6);
    console.Print(lib::PadRight(std::to_string(used[i].record), 3) + used[i].name);
  }
  console.Locate(kPairTitleRow, 6);
  console.Print("Reserved account pairs");
  for (int i = 0; i < kPairsShown; ++i) {
    // Pairs run down a column before the next one starts: i = 5 is the pair numbered 6, on row 18
    // with its number at column 30.
    console.Locate(kFirstPairRow + i % kPairRows,
                   kPairColumns[static_cast<size_t>(i / kPairRows)] - 4);
    console.Print(lib::PadLeft(std::to_string(i + 1), 2) + ".");
  }
  console.Colour(lib::Common().ColourScreen);
  PrintCentred(21, MayChange()
                       ? "<Enter> and the arrows to move, <f5> to look up, <f10> or <Esc> to leave."
                       : "Your level may look at the accounts only. <f10> or <Esc> to leave.");
  console.Colour(lib::Common().ColourText);
}

void ShowField(const Field& field) {
  auto& console = platform::TheConsole();
  console.Colour(lib::Common().ColourInput);
  console.Locate(field.row, field.column);
  // Padding to the full width wipes what is left of a longer account shown there before.
  console.Print(lib::PadRight(*field.value, kAccountWidth));
  console.Colour(lib::Common().ColourText);
}

// A pair is whole or empty; the pairs end at the first empty one.
bool PairsComplete(const std::vector<AccountPair>& pairs) {
  for (const AccountPair& pair : pairs) {
    if (pair.first.empty() != pair.second.empty()) return false;
  }
  return true;
}

// Closes the gaps that blank pairs leave and keeps the order: with 1 and 3 filled and 2 blank, the
// third becomes the second, so the counted records run on without a hole.
std::vector<AccountPair> PairsToSave(const std::vector<AccountPair>& pairs) {
  std::vector<AccountPair> kept;
  for (const AccountPair& pair : pairs) {
    if (!pair.first.empty()) kept.push_back(pair);
  }
  return kept;
}

// The entry of a field: the chart's look-up field (<f5> browses it) once the chart holds accounts.
std::string EnterAccount(ChartFiles& chart, const Field& field, std::string& value) {
  // Stays empty unless the input field sets it; TorvMain takes an empty key as a move down.
  std::string key;
  if (lib::ReadIndexEntryCount(chart.index) == 0) {
    int16_t row = static_cast<int16_t>(field.row), column = static_cast<int16_t>(field.column);
    int16_t length = kAccountWidth, upper = 1, numeric = 0, yes_no = 0, masked = 0;
    int16_t exit_keys = 1, width = kAccountWidth;
    lib::InputField(row, column, length, upper, numeric, yes_no, masked, exit_keys, width, key,
                    value);
    return key;
  }
  lib::CodeField look_up = ChartLookUpField(chart, field.row, field.column, 0);
  // The look-up starts from the account already in the field, and the code it gives back replaces
  // it.
  lib::CodeChoice choice = lib::PickRecordFrom(look_up, value);
  value = choice.code;
  return choice.exit_key;
}

// Why an account cannot be a special account: not in the chart, or not one that takes postings.
std::string ChartRefusal(ChartFiles& chart, const std::string& account) {
  // Blank has to pass, since clearing the field is how an account is taken away.
  if (account.empty()) return "";
  const int record = FindChartAccount(chart, account);
  // Record 0 means not found, and must be dealt with before the number is used to read the
  // accounts file.
  if (record == 0) return "Account " + account + " is not in the chart of accounts (LDGM).";
  if (!posting::AccountRecord(chart.accounts.Read(record)).IsPostingAccount()) {
    return "Account " + account + " is a heading or total account.";
  }
  return "";
}

}  // namespace

// Blanks pass in any position and lower case does not. TorvMain trims the entry first, so blanks
// around an account do not count towards the six.
bool IsAccountText(std::string_view text) {
  if (text.size() > kAccountWidth) return false;
  for (char c : text) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ';
    if (!ok) return false;
  }
  return true;
}

void TorvMain() {
  lib::StartUpScreen(lib::StartUpStyle::kScreenColour);
  lib::DataFile file;
  file.Open(kSpecialAccountFile, kSpecialAccountLength);
  ChartFiles chart;
  chart.Open(false);
  const SpecialAccounts as_read = ReadSpecialAccounts(file);
  // The copy is edited and as_read stays untouched, both to tell whether anything changed and to
  // supply the pairs that are not shown.
  SpecialAccounts edited = as_read;
  // The screen shows the first pairs; those after them are kept as they are.
  const size_t shown_pairs = std::min<size_t>(edited.pairs.size(), kPairsShown);
  // Has its full size from the start, which gives unused rows something to edit and keeps the
  // pointers in fields valid.
  std::vector<AccountPair> pairs(kPairsShown);
  for (size_t i = 0; i < shown_pairs; ++i) pairs[i] = edited.pairs[i];

  const std::vector<SpecialAccountUse> used = AccountsUsed(lib::Common().CountryCode);
  std::vector<Field> fields;
  for (size_t i = 0; i < used.size(); ++i) {
    // The accounts are indexed by record number, not by screen row: the fourth row edits
    // account[7]. The order of fields is also the order in which the keys move.
    fields.push_back({kFirstAccountRow + static_cast<int>(i), kAccountColumn,
                      &edited.account[static_cast<size_t>(used[i].record)]});
  }
  for (size_t i = 0; i < kPairsShown; ++i) {
    const int row = kFirstPairRow + static_cast<int>(i % kPairRows);
    const int column = kPairColumns[i / kPairRows];
    fields.push_back({row, column, &pairs[i].first});
    fields.push_back({row, column + kAccountWidth + 2, &pairs[i].second});
  }
  DrawScreen(used);
  for (const Field& field : fields) ShowField(field);

  const lib::CommonBlock& block = lib::Common();
  if (!MayChange()) {
    // Without the right to change, nothing is entered or saved; the loop only waits for a leave
    // key.
    for (;;) {
      if (IsLeaveKey(ReadMenuKey())) break;
    }
  } else {
    size_t at = 0;
    for (;;) {
      Field& field = fields[at];
      // Work on a copy, so that a refused entry never reaches the field. After a refusal the same
      // field is entered again, starting from its last accepted account.
      std::string value = *field.value;
      const std::string key = EnterAccount(chart, field, value);
      value = lib::Trimmed(value);
      if (!IsAccountText(value)) {
        ShowNotice("An account is up to six letters and digits.");
        continue;
      }
      if (const std::string why = ChartRefusal(chart, value); !why.empty()) {
        ShowNotice(why);
        continue;
      }
      ClearNotice();
      *field.value = value;
      ShowField(field);
      // Tested after the checks, so Escape does not leave while the entry is one they refuse.
      if (key == block.KeyEscape) break;
      if (key == block.KeyUp) {
        at = at == 0 ? fields.size() - 1 : at - 1;
      } else if (key.empty() || key == block.KeyDown) {
        at = at + 1 == fields.size() ? 0 : at + 1;
      }
    }
    std::vector<AccountPair> all = pairs;
    // Puts back the pairs the screen has no room for: with 14 read, those at index 12 and 13
    // follow the twelve shown. Without this a save would drop them.
    for (size_t i = kPairsShown; i < as_read.pairs.size(); ++i) all.push_back(as_read.pairs[i]);
    edited.pairs = PairsToSave(all);
    if (!PairsComplete(all)) {
      lib::PressSpaceMessage("A pair with one account is left out.", lib::kPromptLine, 0);
    }
    // Compares contents, not keystrokes: an account changed and then typed back raises no
    // question. Any answer but "Y" drops the edits.
    if (!(edited == as_read)) {
      int16_t column = 0;
      std::string answer;
      lib::AskYesNo("Save the special accounts", lib::kPromptLine, column, 1, answer,
                    block.ColourMessage);
      if (answer == "Y") WriteSpecialAccounts(file, edited);
    }
  }
  chart.Close();
  lib::ClearLine(lib::kPromptLine);
  lib::HandOver("MENU", "Returning to accounts receivable menu. Please wait ...");
}

}  // namespace suite
