// SCOM, the sales, commission and profit report.
#include "lib/spframe.h"
#include "sales/scom/scom.h"

int main() {
  lib::ProgramSpec spec;
  spec.code = std::string(scom::kProgramCode);
  spec.report_program = true;
  return lib::RunProgram(spec, scom::ScomMain);
}
