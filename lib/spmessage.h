// Notices that wait for the space bar, and yes/no questions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace lib {

inline constexpr int16_t kConfirmLine = 23;
inline constexpr int16_t kPromptLine = 24;
inline constexpr int16_t kErrorLine = 25;

// Shows message centred on row (two rows when longer than 50), adds " Press <space> to
// continue. ", waits for the space bar or Enter, then clears the rows it used. Colour 0 or below
// means the text colour.
void PressSpaceMessage(const std::string& message, int16_t row, int16_t colour);

// Asks prompt + " (y/n)? " and waits for Y, y, 1, N, n or 0; answer becomes "Y" or "N". Column 0
// centres the question and returns the column used. Erase nonzero blanks the question after.
void AskYesNo(const std::string& prompt, int16_t row, int16_t& column, int16_t erase,
              std::string& answer, int16_t colour);

// 79 blanks from column 1 of row: how every line of the system is cleared.
void ClearLine(int16_t row);

// The longest notice that fits its row and is cleared whole afterwards.
inline constexpr std::size_t kLongestNotice = 79;
// text + " (" + detail + ")." with the detail cut so that the notice stays within its row.
std::string NoticeWithDetail(const std::string& text, const std::string& detail);

}  // namespace lib
