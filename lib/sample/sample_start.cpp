// SMPGO: starts a sample program with a common block as KESTOVAN would build one (a stand-in for
// trying the frame by hand and for its exec test): SMPGO [program [user-level]].
#include <iostream>
#include <string>

#include "lib/block_texts.h"
#include "lib/common_block.h"
#include "platform/console.h"
#include "platform/program_start.h"

namespace {

lib::CommonBlock SampleBlock(const std::string& level) {
  lib::CommonBlock b;
  b.CountryCode = "U";
  b.UserLevel = level;
  lib::SetFrameSides(b);
  lib::SetKeyTexts(b);
  b.PrinterPort = "LPT1";
  b.DataDrive = "K";
  b.ColourBackground = 1;
  b.ColourBorder = 1;
  b.ColourFrame = 11;
  b.ColourText = 15;
  b.ColourScreen = 14;
  b.ColourInput = 10;
  b.ColourMessage = 12;
  b.LockWaitSeconds = 0;  // the first conflict makes it 20
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string program = argc > 1 ? argv[1] : "SMPA";
  const std::string level = argc > 2 ? argv[2] : "9";
  const platform::CarriedState state{
      lib::EncodeCommonBlock(SampleBlock(level), lib::BlockForm::kStandard),
      platform::ScreenState{}.Serialize()};
  const platform::Status started = platform::MakeExecProgramStarter()->StartProgram(program, state);
  std::cerr << "SMPGO: cannot start " << program << ": " << started.error().detail << '\n';
  return 1;
}
