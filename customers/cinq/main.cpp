// CINQ, the customer screen display.
#include "customers/cinq/cinq.h"
#include "lib/spframe.h"

int main() {
  lib::ProgramSpec spec;
  spec.code = std::string(cinq::kProgramCode);
  spec.form = lib::BlockForm::kLedgerHandOff;  // the customer and dates travel to LDRP
  return lib::RunProgram(spec, cinq::CinqMain);
}
