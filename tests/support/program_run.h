// A program run in-process inside the frame on the headless console: the common block handed in
// as another program's hand-over would carry it, and every start the program makes recorded so
// that the test can read the hand-over after the frame has gone.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "lib/common.h"
#include "lib/common_block.h"
#include "lib/spframe.h"
#include "platform/console.h"
#include "platform/program_start.h"

namespace testing_support {

// Hands every start to a recorder the test keeps after the frame has gone.
class ForwardingStarter final : public platform::ProgramStarter {
 public:
  explicit ForwardingStarter(platform::RecordingProgramStarter& to) : to_(to) {}
  platform::Status StartProgram(std::string_view name,
                                const platform::CarriedState& state) override {
    return to_.StartProgram(name, state);
  }
  platform::Status StartSuiteAfresh() override { return to_.StartSuiteAfresh(); }

 private:
  platform::RecordingProgramStarter& to_;
};

// What comes in with the block besides the program's own description.
struct HandIn {
  lib::BlockForm form = lib::BlockForm::kStandard;  // how the block is encoded
  bool blank_screen = false;       // a blank screen carried with it; otherwise none
  lib::ErrorHandler::Pause pause;  // none: the error handler's pauses take no time
};
inline HandIn InForm(lib::BlockForm form) {
  HandIn in;
  in.form = form;
  return in;
}
// The blank screen a program leaving by a hand-over may carry.
inline HandIn BlankScreen() {
  HandIn in;
  in.blank_screen = true;
  return in;
}

class ProgramRuns {
 public:
  // Runs main as the program described with block handed in; gives the exit status.
  int Run(const lib::ProgramSpec& program, const std::function<void()>& main,
          const lib::CommonBlock& block, const HandIn& in = {}) {
    lib::FrameSides sides;
    sides.starter = std::make_unique<ForwardingStarter>(starts_);
    sides.terminal = false;
    sides.read_settings = false;
    sides.pause = in.pause ? in.pause : [](double) {};
    const std::string bytes = lib::EncodeCommonBlock(block, in.form);
    const std::string screen = in.blank_screen ? platform::ScreenState{}.Serialize() : "";
    sides.receive = [bytes, screen]() -> platform::Result<platform::CarriedState> {
      return platform::CarriedState{bytes, screen};
    };
    return lib::RunProgram(program, main, std::move(sides));
  }
  // The same for program code, described by the defaults but for the form and the rights check.
  int Run(const std::string& code, const std::function<void()>& main, const lib::CommonBlock& block,
          const HandIn& in = {}, bool check_rights = true) {
    lib::ProgramSpec program;
    program.code = code;
    program.form = in.form;
    program.check_rights = check_rights;
    return Run(program, main, block, in);
  }

  // Forgets the starts so far (and a start set to fail).
  void Forget() { starts_ = platform::RecordingProgramStarter{}; }
  platform::RecordingProgramStarter& Recorder() { return starts_; }
  const platform::RecordingProgramStarter::Start* Last() const { return starts_.Last(); }
  // The program the last start named; none when nothing was started.
  std::string Target(std::string_view none = "") const {
    return Last() != nullptr ? Last()->target : std::string(none);
  }
  // The block the last start carried, decoded as form; none without a start or a good block.
  std::optional<lib::CommonBlock> Carried(lib::BlockForm form = lib::BlockForm::kStandard) const {
    if (Last() == nullptr) return std::nullopt;
    auto decoded = lib::DecodeCommonBlock(Last()->state.block, form);
    if (!decoded.ok()) return std::nullopt;
    return *decoded;
  }
  // The same, failing the test where there is none; an empty block then.
  lib::CommonBlock ExpectCarried(lib::BlockForm form = lib::BlockForm::kStandard) const {
    std::optional<lib::CommonBlock> block = Carried(form);
    EXPECT_TRUE(block.has_value())
        << (Last() == nullptr ? "no start" : "a block that won't decode");
    return block.value_or(lib::CommonBlock{});
  }

 private:
  platform::RecordingProgramStarter starts_;
};

}  // namespace testing_support
