// LBLC, customer address labels.
#include "lib/spframe.h"
#include "listings/lblc/lblc.h"

// Runs LblcMain through lib::RunProgram as a report program, with no access code set.
int main() {
  lib::ProgramSpec program_spec;
  program_spec.code = std::string(lblc::kProgramCode);
  program_spec.report_program = true;
  return lib::RunProgram(program_spec, lblc::LblcMain);
}
