// CLST, the customer master listing.
#include "lib/spframe.h"
#include "listings/clst/clst.h"

// Hands ClstMain to the shared program frame as a report program and returns its result.
int main() {
  lib::ProgramSpec program_spec;
  program_spec.code = std::string(clst::kProgramCode);
  program_spec.report_program = true;
  return lib::RunProgram(program_spec, clst::ClstMain);
}
