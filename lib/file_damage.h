// A damaged data file as the user is told of it: the file, what is wrong with it and what to do.
// The checks that find damage (the counted file's count, the customer index pair, the fiscal
// calendar) run before an update's first write and before a rebuild reads its input; damage
// stops the update with this notice and nothing written.
//
// The notice takes two screen rows, 23 and 24: "NAME is damaged: <what>" and "<advice> Press
// <space> to continue.". Every text is built to fit its row of 79 columns; a longer one is a
// fault of the caller, caught by the assert and by the texts' tests, never cut on the screen.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lib {

struct FileDamage {
  std::string file;    // "ARCUSTS"
  std::string what;    // "record count 30000, but 32 records on file"
  std::string advice;  // "Restore it from your backup."
};
using DamageCheck = std::optional<FileDamage>;

inline constexpr int kNoticeWidth = 79;
inline constexpr std::string_view kRestoreAdvice = "Restore it from your backup.";

// A code from a damaged record as a notice may quote it: trailing blanks cut, anything but plain
// characters shown as "?", in single quotes.
std::string QuotedCode(std::string code);

// The two rows of the notice as shown.
std::vector<std::string> DamageNoticeLines(const FileDamage& damage);
bool DamageNoticeFits(const FileDamage& damage);

// Shows the notice on rows 23-24 with a bell, waits for the space bar or Enter and clears them.
void ShowFileDamage(const FileDamage& damage);

// Shows the first damage found, if any; true when there was one (the caller stops its update).
bool RefuseIfDamaged(const DamageCheck& found);

}  // namespace lib
