/*
 * Holds the process-wide common block, built on first use, and the program's declared form.
 */
#include "lib/common.h"

namespace lib {
namespace {
BlockForm program_form = BlockForm::kStandard;
}  // namespace

CommonBlock& Common() {
  static CommonBlock block;
  return block;
}

BlockForm ProgramForm() { return program_form; }
void SetProgramForm(BlockForm form) { program_form = form; }

}  // namespace lib
