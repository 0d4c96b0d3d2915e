// SHLB, shipping labels.
#include "lib/spframe.h"
#include "listings/shlb/shlb.h"

// Runs ShlbMain through lib::RunProgram as a report program, asking rights under kAccessCode
// instead of the program code.
int main() {
  lib::ProgramSpec program_spec;
  program_spec.code = std::string(shlb::kProgramCode);
  program_spec.access_code = std::string(shlb::kAccessCode);
  program_spec.report_program = true;
  return lib::RunProgram(program_spec, shlb::ShlbMain);
}
