// The running program's common block and the form it declares. Every library routine reads its
// key texts, frame characters and colours from here; the program frame fills it at start from
// the block handed over and hands it on at HandOver.
#pragma once

#include "lib/common_block.h"

namespace lib {

CommonBlock& Common();
// True when an exit key is the block's key text; an empty key text (a key not set up) is no key.
inline bool IsKey(const std::string& key, const std::string& text) {
  return !text.empty() && key == text;
}
BlockForm ProgramForm();
void SetProgramForm(BlockForm form);

}  // namespace lib
