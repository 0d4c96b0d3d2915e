// SLAN, the customer sales analysis.
#include "lib/spframe.h"
#include "sales/slan/slan.h"

// Starts SLAN by passing its program code and SlanMain to RunProgram as a report program.
int main() {
  lib::ProgramSpec program_spec;
  program_spec.code = std::string(slan::kProgramCode);
  program_spec.report_program = true;
  return lib::RunProgram(program_spec, slan::SlanMain);
}
