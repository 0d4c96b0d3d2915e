// The suite's program catalogue and the stand-ins' screen kit.
#include "suite/suite_programs.h"

#include <filesystem>

#include "lib/common.h"
#include "lib/sphelp.h"
#include "lib/spmessage.h"
#include "lib/spwindow.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/program_start.h"

namespace suite {

// The result points into the constant tables, so it stays valid for the whole run.
std::string_view ProgramName(std::string_view code) {
  for (const auto& entry : kSystemPrograms) {
    if (entry.code == code) return entry.name;
  }
  for (const auto& entry : kSuitePrograms) {
    if (entry.code == code) return entry.name;
  }
  return {};
}

std::string CodeOfReturnKey(std::string_view return_key, std::string_view name_suffix) {
  // The length is compared first because the subtraction is unsigned and would wrap for a key
  // shorter than the suffix. With suffix "X", "OVDUX" gives "OVDU" and "OVDU" gives an empty code.
  if (return_key.size() < name_suffix.size() ||
      return_key.substr(return_key.size() - name_suffix.size()) != name_suffix) {
    return {};
  }
  return std::string(return_key.substr(0, return_key.size() - name_suffix.size()));
}

bool ProgramBuilt(const std::string& program_name) {
  // Tested before the name becomes part of a path.
  if (!platform::IsValidProgramName(program_name)) return false;
  const auto dir = platform::ProgramDirectory();
  if (!dir.ok()) return false;
  // The starter also tries the name in upper and lower case, as DOS knew no case.
  std::string lower = program_name;
  for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  for (const std::string& candidate : {program_name, lower}) {
    std::error_code error;
    const auto status = std::filesystem::status(std::filesystem::path(*dir) / candidate, error);
    // A candidate that is missing or is no regular file does not settle the matter; the lower-case
    // name is still tried.
    if (error || !std::filesystem::is_regular_file(status)) continue;
    using std::filesystem::perms;
    // One execute bit of the three is enough. Whether the current user is the one it applies to is
    // not checked.
    if ((status.permissions() & (perms::owner_exec | perms::group_exec | perms::others_exec)) !=
        perms::none) {
      return true;
    }
  }
  return false;
}

void DrawProgramScreen(std::string_view title) {
  auto& console = platform::TheConsole();
  const lib::CommonBlock& block = lib::Common();
  // The colours are set before Cls so that the cleared screen takes them.
  console.Colour(block.ColourScreen, block.ColourBackground);
  console.Border(block.ColourBorder);
  console.Cls();
  console.ShowCursor(false);
  console.Colour(block.ColourFrame);
  lib::DrawBorder(1, 20);
  std::string company = block.CompanyName;
  // For a name of blanks only, the search gives npos, which plus 1 is 0, so the whole text is
  // erased.
  company.erase(company.find_last_not_of(' ') + 1);
  console.Colour(block.ColourScreen);
  PrintCentred(2, company);
  PrintCentred(3, title);
  console.Colour(block.ColourText);
}

void PrintCentred(int row, std::string_view text) {
  auto& console = platform::TheConsole();
  const std::string centred = lib::CentredText(text);
  // The difference in length is the number of blanks CentredText put in front. Printing starts
  // after them, so column 1 is not overwritten.
  console.Locate(row, 1 + static_cast<int>(centred.size() - text.size()));
  console.Print(text.substr(0, 77));
}

void ShowNotice(std::string_view text) {
  auto& console = platform::TheConsole();
  // Kept and put back at the end, so a notice does not change the colour of what the caller prints
  // next.
  const int foreground = console.Foreground();
  lib::ClearLine(lib::kPromptLine);
  console.Colour(lib::Common().ColourMessage);
  console.Locate(lib::kPromptLine, 1);
  console.Print(lib::CentredText(text));
  console.Colour(foreground);
  console.Bell();
}

void ClearNotice() { lib::ClearLine(lib::kPromptLine); }

bool LevelMayChange() {
  const std::string& level = lib::Common().UserLevel;
  return level == "8" || level == "9";
}

bool IsLeaveKey(const std::string& key) {
  // Takes both a raw Esc and the block's own key. An empty key is ruled out first, since it would
  // match a KeyEscape that is not set.
  return key == platform::keys::kEsc || (!key.empty() && key == lib::Common().KeyEscape);
}

std::string ReadMenuKey() {
  std::string key = platform::TheKeyboard().ReadKey();
  // Lets callers compare with the block's key names alone, as ReportView::Move does.
  if (key == platform::keys::kEsc) key = lib::Common().KeyEscape;
  return key;
}

}  // namespace suite
