// MCSH's executable: the frame with the receipt form of the common block and no rights check.
#include "lib/spframe.h"
#include "posting/mcsh/mcsh.h"

int main() {
  lib::ProgramSpec spec;
  spec.code = std::string(mcsh::kProgramCode);
  spec.form = lib::BlockForm::kReceiptHandOff;
  spec.check_rights = false;
  return lib::RunProgram(spec, mcsh::McshMain);
}
