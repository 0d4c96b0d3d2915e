// TXRT: change the customers' default tax rates.
#include "housekeeping/txrt/txrt.h"
#include "lib/spframe.h"

int main() {
  lib::ProgramSpec program_spec;
  program_spec.code = "TXRT";
  return lib::RunProgram(program_spec, txrt::TxrtMain);
}
