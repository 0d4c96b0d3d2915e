// SHLB, shipping labels.
#include "lib/spframe.h"
#include "listings/shlb/shlb.h"

int main() {
  lib::ProgramSpec spec;
  spec.code = std::string(shlb::kProgramCode);
  spec.access_code = std::string(shlb::kAccessCode);
  spec.report_program = true;
  return lib::RunProgram(spec, shlb::ShlbMain);
}
