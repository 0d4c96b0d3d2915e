// CRCP: cash receipts.
#include "lib/spframe.h"
#include "posting/crcp/crcp.h"

// Names the program and its screen form, then lets lib::RunProgram run crcp::CrcpMain.
int main() {
  lib::ProgramSpec program_spec;
  program_spec.code = std::string(crcp::kProgramCode);
  program_spec.form = lib::BlockForm::kReceiptHandOff;
  return lib::RunProgram(program_spec, crcp::CrcpMain);
}
