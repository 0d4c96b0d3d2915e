// The running program's common block and the form it declares. Every library routine reads its
// key texts, frame characters and colours from here; the program frame fills it at start from
// the block handed over and hands it on at HandOver.
#pragma once

#include <string>
#include <string_view>

#include "lib/common_block.h"

namespace lib {

CommonBlock& Common();
// True when the block's ReturnKey names program (its code and the suite's name suffix), the
// program the user came from.
inline bool CameFrom(std::string_view program) {
  const CommonBlock& b = Common();
  return b.ReturnKey == std::string(program) + b.NameSuffix;
}
// True when an exit key is the block's key text; an empty key text (a key not set up) is no key.
inline bool IsKey(const std::string& key, const std::string& text) {
  return !text.empty() && key == text;
}
BlockForm ProgramForm();
void SetProgramForm(BlockForm form);

}  // namespace lib
