// SMTS, the customer statements.
#include "lib/spframe.h"
#include "statements/smts/smts.h"

int main() {
  lib::ProgramSpec spec;
  spec.code = std::string(smts::kProgramCode);
  return lib::RunProgram(spec, smts::SmtsMain);
}
