// KESTOVAN: the start of the suite. It takes no common block: it makes the first one.
#include <utility>

#include "lib/common_block.h"
#include "lib/spframe.h"
#include "lib/suite_settings.h"
#include "platform/program_start.h"
#include "suite/kestovan.h"

namespace {

constexpr int kExitRefused = 2;

// Whatever a restart left behind is discarded; the block starts empty.
platform::Result<platform::CarriedState> FreshStart() {
  (void)platform::ReceiveHandOver();
  return platform::CarriedState{
      lib::EncodeCommonBlock(lib::CommonBlock{}, lib::BlockForm::kStandard), {}};
}

}  // namespace

int main() {
  lib::ProgramSpec program_spec;
  program_spec.code = "KESTOVAN";
  program_spec.check_rights = false;  // the level is what KESTOVAN sets up
  program_spec.level_from_table = false;
  lib::FrameSides sides;
  sides.receive = FreshStart;
  suite::KestovanOutcome outcome = suite::KestovanOutcome::kHandedOver;
  const int status = lib::RunProgram(
      program_spec,
      [&] {
        // The frame has read and applied the settings already; a bad file never gets here.
        auto settings = lib::SuiteSettings::Load();
        outcome = suite::KestovanMain(settings.ok() ? *settings : lib::SuiteSettings{},
                                      lib::SettingsFilePath());
      },
      std::move(sides));
  return outcome == suite::KestovanOutcome::kHandedOver ? status : kExitRefused;
}
