// SMPGO: starts a sample program with a common block as KESTOVAN would build one (a stand-in for
// trying the frame by hand and for its exec test): SMPGO [program [user-level]].
#include <iostream>
#include <string>

#include "lib/common_block.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/program_start.h"

namespace {

std::string Ch(int code) { return std::string(1, static_cast<char>(code)); }

lib::CommonBlock SampleBlock(const std::string& level) {
  namespace k = platform::keys;
  lib::CommonBlock b;
  b.CountryCode = "U";
  b.UserLevel = level;
  b.Frame1TopLeft = Ch(201);
  b.Frame1TopRight = Ch(187);
  b.Frame1BottomLeft = Ch(200);
  b.Frame1BottomRight = Ch(188);
  b.Frame1Vertical = Ch(186);
  b.Frame1Horizontal = Ch(205);
  b.KeyUp = k::kUp;
  b.KeyDown = k::kDown;
  b.KeyRight = k::kRight;
  b.KeyLeft = k::kLeft;
  b.KeyPageUp = k::kPageUp;
  b.KeyPageDown = k::kPageDown;
  b.KeyHome = k::kHome;
  b.KeyEnd = k::kEnd;
  b.KeyInsert = k::kInsert;
  b.KeyDelete = k::kDelete;
  b.KeyShell = k::kF6;
  b.KeyEscape = k::kF10;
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
