// PRBA and PRBB, the frame's exec test on the headless console: PRBA opens a data file, writes a
// line and hands over to PRBB; PRBB writes what it found (its open descriptors, the common
// block's ReturnKey and the screen it was given) to files of the working directory.
#include <fstream>
#include <string>

#include "lib/common.h"
#include "lib/data_file.h"
#include "lib/spframe.h"
#include "lib/sphelp.h"
#include "platform/chain/chain_files.h"
#include "platform/console.h"

namespace {

void Write(const std::string& name, const std::string& text) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out << text;
}

void ProbeMain() {
  const std::string code = PROBE_CODE;
  if (code == "PRBA") {
    lib::DataFile file;
    file.Open("PROBE", 8);
    lib::ShowLineAt(5, 1, "left by PRBA");
    lib::HandOver("PRBB", "Loading PRBB. Please wait ...");
  }
  Write("descriptors.txt", chain::OpenDescriptors());
  Write("return_key.txt", lib::Common().ReturnKey);
  Write("row5.txt", platform::TheConsole().RowText(5));
  Write("row24.txt", platform::TheConsole().RowText(24));
}

}  // namespace

int main() {
  lib::ProgramSpec program_spec;
  program_spec.code = PROBE_CODE;
  program_spec.check_rights = false;
  lib::FrameSides sides;
  sides.terminal = false;
  return lib::RunProgram(program_spec, ProbeMain, std::move(sides));
}
