// CLST, the customer master listing.
#include "lib/spframe.h"
#include "listings/clst/clst.h"

int main() {
  lib::ProgramSpec spec;
  spec.code = std::string(clst::kProgramCode);
  spec.report_program = true;
  return lib::RunProgram(spec, clst::ClstMain);
}
