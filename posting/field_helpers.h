// Small screen helpers of the receipt programs' questions (CRCP and MCSH): a text at a place,
// trimming, the key test and the switch editor on one field.
#pragma once

#include <cstdint>
#include <string>

#include "lib/common.h"
#include "lib/sphelp.h"
#include "lib/spinput.h"
#include "platform/console.h"

namespace posting {

inline void PrintAt(int row, int column, const std::string& text) {
  platform::TheConsole().Locate(row, column);
  platform::TheConsole().Print(text);
}

inline std::string Trim(const std::string& s) { return lib::Trimmed(s); }

// Money: rounded to cents.
inline double R2(double x) { return lib::RoundToPlaces(x, 2); }

// The key test of the questions: key is the block's key text common_key, which is set up.
inline bool Is(const std::string& key, const std::string& common_key) {
  return lib::IsKey(key, common_key);
}

// The prompt-and-answer of one field of a posting screen.
struct FieldAnswer {
  std::string value;
  std::string key;  // "" for Enter
};

inline FieldAnswer AskField(int row, int column, int length, bool upper, bool numeric,
                            const std::string& initial, bool exit_keys = true,
                            std::string switches = "") {
  int16_t r = static_cast<int16_t>(row), col = static_cast<int16_t>(column);
  int16_t max = static_cast<int16_t>(length), up = upper ? 1 : 0, num = numeric ? 1 : 0;
  int16_t yn = 0, masked = 0, exits = exit_keys ? 1 : 0, width = max;
  FieldAnswer answer;
  answer.value = initial;
  lib::SwitchInputField(r, col, max, up, num, yn, masked, exits, width, switches, answer.key,
                        answer.value);
  return answer;
}

}  // namespace posting
