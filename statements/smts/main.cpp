// SMTS, the customer statements.
#include "lib/spframe.h"
#include "statements/smts/smts.h"

// Names the program and hands SmtsMain to the shared program frame.
int main() {
  lib::ProgramSpec program_spec;
  program_spec.code = std::string(smts::kProgramCode);
  return lib::RunProgram(program_spec, smts::SmtsMain);
}
