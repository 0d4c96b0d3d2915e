// CMNT, customer maintenance.
#include "customers/cmnt/cmnt.h"
#include "lib/spframe.h"

// Hands CmntMain to RunProgram, whose result becomes the process exit status.
int main() {
  lib::ProgramSpec program_spec;
  program_spec.code = std::string(cmnt::kProgramCode);
  return lib::RunProgram(program_spec, cmnt::CmntMain);
}
