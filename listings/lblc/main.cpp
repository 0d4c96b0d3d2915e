// LBLC, customer address labels.
#include "lib/spframe.h"
#include "listings/lblc/lblc.h"

int main() {
  lib::ProgramSpec spec;
  spec.code = std::string(lblc::kProgramCode);
  spec.report_program = true;
  return lib::RunProgram(spec, lblc::LblcMain);
}
