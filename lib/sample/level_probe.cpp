// PRBL, the multi-user tests' probe on the headless console: the frame takes its level as every
// program's does; PRBL writes that level to level.txt of the working directory, writes one record
// of ARCUSTS (as an update of the customer file would), and runs the user's own KOSSHELL.BAT when
// there is one, so that a test sees which group a started command has.
#include <fstream>
#include <string>

#include "lib/common.h"
#include "lib/data_file.h"
#include "lib/spframe.h"
#include "platform/command_shell.h"

namespace {

void ProbeMain() {
  {
    std::ofstream out("level.txt", std::ios::binary | std::ios::trunc);
    out << lib::Common().UserLevel;
  }
  lib::DataFile customers;
  customers.Open("ARCUSTS", 8);
  customers.Write(1, lib::RecordView(std::string("level " + lib::Common().UserLevel + " ")));
  customers.Close();
  if (platform::CheckBatchFile("KOSSHELL.BAT") == platform::BatchFileState::kSetUp) {
    (void)platform::RunBatchFile("KOSSHELL.BAT");
  }
}

}  // namespace

int main() {
  lib::ProgramSpec program_spec;
  program_spec.code = "PRBL";
  program_spec.check_rights = false;
  lib::FrameSides sides;
  sides.terminal = false;
  return lib::RunProgram(program_spec, ProbeMain, std::move(sides));
}
