// The running program's common block and the form it declares. Every library routine reads its
// key texts, frame characters and colours from here; the program frame fills it at start from
// the block handed over and hands it on at HandOver.
#pragma once

#include "lib/common_block.h"

namespace lib {

CommonBlock& Common();
BlockForm ProgramForm();
void SetProgramForm(BlockForm form);

}  // namespace lib
