// TXRT: change the customers' default tax rates.
#include "housekeeping/txrt/txrt.h"
#include "lib/spframe.h"

int main() {
  lib::ProgramSpec spec;
  spec.code = "TXRT";
  return lib::RunProgram(spec, txrt::TxrtMain);
}
