// SCOM, the sales, commission and profit report.
#include "lib/spframe.h"
#include "sales/scom/scom.h"

int main() {
  lib::ProgramSpec program_spec;
  program_spec.code = std::string(scom::kProgramCode);
  program_spec.report_program = true;
  return lib::RunProgram(program_spec, scom::ScomMain);
}
