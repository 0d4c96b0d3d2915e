// CINQ, the customer screen display.
#include "customers/cinq/cinq.h"
#include "lib/spframe.h"

int main() {
  lib::ProgramSpec program_spec;
  program_spec.code = std::string(cinq::kProgramCode);
  program_spec.form = lib::BlockForm::kLedgerHandOff;  // the customer and dates travel to LDRP
  return lib::RunProgram(program_spec, cinq::CinqMain);
}
