// OVDU, the aged receivables report.
#include "lib/spframe.h"
#include "statements/ovdu/ovdu.h"

int main() {
  lib::ProgramSpec spec;
  spec.code = std::string(ovdu::kProgramCode);
  spec.report_program = true;
  return lib::RunProgram(spec, ovdu::OvduMain);
}
