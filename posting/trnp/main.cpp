// TRNP: transaction posting.
#include "lib/spframe.h"
#include "posting/trnp/trnp.h"

int main() {
  lib::ProgramSpec spec;
  spec.code = "TRNP";
  return lib::RunProgram(spec, [] { posting::trnp::TrnpMain(); });
}
