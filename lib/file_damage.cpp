// The damaged-file notice.
#include "lib/file_damage.h"

#include <cassert>

#include "lib/common.h"
#include "lib/spmessage.h"
#include "platform/console.h"
#include "platform/keyboard.h"

namespace lib {

std::string QuotedCode(std::string code) {
  // For a code of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so everything
  // is erased and the result is two quotes.
  code.erase(code.find_last_not_of(' ') + 1);
  for (char& c : code) {
    // One "?" per byte keeps the length, and control codes never reach the screen.
    if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) c = '?';
  }
  return "'" + code + "'";
}

std::vector<std::string> DamageNoticeLines(const FileDamage& damage) {
  return {damage.file + " is damaged: " + damage.what + ".",
          damage.advice + " Press <space> to continue."};
}

bool DamageNoticeFits(const FileDamage& damage) {
  for (const std::string& line : DamageNoticeLines(damage)) {
    if (line.size() > static_cast<size_t>(kNoticeWidth)) return false;
  }
  return true;
}

void ShowFileDamage(const FileDamage& damage) {
  assert(DamageNoticeFits(damage) && "a damage notice fits its rows");
  auto& console = platform::TheConsole();
  const CommonBlock& b = Common();
  const std::vector<std::string> lines = DamageNoticeLines(damage);
  console.Bell();
  // A message colour of 0 or less counts as not set, and the text colour is used.
  console.Colour(b.ColourMessage > 0 ? b.ColourMessage : b.ColourText);
  for (size_t i = 0; i < lines.size(); ++i) {
    const auto row = static_cast<int16_t>(kConfirmLine + static_cast<int>(i));
    ClearLine(row);
    console.Locate(row, 1);
    // Where asserts are compiled out, this cut keeps a long line from running past its row.
    console.Print(lines[i].substr(0, static_cast<size_t>(kNoticeWidth)));
  }
  console.ShowCursor(true);
  // Keys other than space and Enter are dropped, so the notice stays until it is answered.
  for (;;) {
    const std::string key = platform::TheKeyboard().ReadKey();
    if (key == " " || key == "\r") break;
  }
  console.ShowCursor(false);
  ClearLine(kConfirmLine);
  ClearLine(kPromptLine);
  console.Colour(b.ColourText);
}

bool RefuseIfDamaged(const DamageCheck& found) {
  if (!found) return false;
  ShowFileDamage(*found);
  return true;
}

}  // namespace lib
