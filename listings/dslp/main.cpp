// DSLP, the cash deposit slip.
#include "lib/spframe.h"
#include "listings/dslp/dslp.h"

// Starts DslpMain through the program frame, under code DSLP as a report program.
int main() {
  lib::ProgramSpec program_spec;
  program_spec.code = std::string(dslp::kProgramCode);
  program_spec.report_program = true;
  return lib::RunProgram(program_spec, dslp::DslpMain);
}
