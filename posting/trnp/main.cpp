// TRNP: transaction posting.
#include "lib/spframe.h"
#include "posting/trnp/trnp.h"

int main() {
  lib::ProgramSpec program_spec;
  program_spec.code = "TRNP";
  // The exit status is RunProgram's own; TrnpMain gives back no value.
  return lib::RunProgram(program_spec, [] { posting::trnp::TrnpMain(); });
}
