// MCSH's executable: the frame with the receipt form of the common block and no rights check.
#include "lib/spframe.h"
#include "posting/mcsh/mcsh.h"

int main() {
  lib::ProgramSpec program_spec;
  program_spec.code = std::string(mcsh::kProgramCode);
  program_spec.form = lib::BlockForm::kReceiptHandOff;
  program_spec.check_rights = false;
  return lib::RunProgram(program_spec, mcsh::McshMain);
}
