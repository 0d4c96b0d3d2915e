// Program start: the process of one program is replaced by the next one's, as the suite's
// programs followed each other under DOS. The next executable is looked for beside the running
// one (never along PATH); the common block's bytes and the screen snapshot travel with it in a
// carrier that only the same user can read: an inherited memory file whose descriptor number is
// in KESTOVAN_HANDOVER_FD. The receiver validates and closes it; no other descriptor of the
// program survives the exec.
//
//   program runs --StartProgram--> carrier written, exec -> next program --ReceiveHandOver-->
//              \--StartSuiteAfresh--> exec of KESTOVAN, no carrier
//              \--exec failed--> Status error, the program still runs and can say so
//
// Real and fake side: ExecProgramStarter replaces the process; RecordingProgramStarter records
// the start for tests. The caller chooses one when it builds its frame.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_error.h"

namespace platform {

inline constexpr const char* kHandOverVariable = "KESTOVAN_HANDOVER_FD";
inline constexpr std::string_view kSuiteStartProgram = "KESTOVAN";

// What travels to the next program; both are opaque bytes here and may hold NUL.
struct CarriedState {
  std::string block;   // the common block in its fixed layout
  std::string screen;  // the screen as the program left it
  bool operator==(const CarriedState&) const = default;
};

// A program name is a four-letter code and its suffix: letters and digits only, 1 to 16 of them.
bool IsValidProgramName(std::string_view name);

// The carrier's bytes (layout in program_start.cpp) and their check. Decode refuses anything
// that is not exactly one carrier of this version.
std::string EncodeHandOver(const CarriedState& state);
Result<CarriedState> DecodeHandOver(std::string_view bytes);

// Takes over the carrier this program was started with: reads it, closes it and clears the
// variable, so that a later shell or program does not see it. An error when there is none
// (53) or it is not valid (57); a second call finds none.
Result<CarriedState> ReceiveHandOver();

// The directory of the running executable.
Result<std::string> ProgramDirectory();

class ProgramStarter {
 public:
  virtual ~ProgramStarter() = default;
  // Starts `name` with the carried state. The real side returns only when it failed: 64 for a
  // bad name, 53 for a program that is not there, 57 for any other failed exec.
  virtual Status StartProgram(std::string_view name, const CarriedState& state) = 0;
  // Starts KESTOVAN afresh, without a carrier.
  virtual Status StartSuiteAfresh() = 0;
};

std::unique_ptr<ProgramStarter> MakeExecProgramStarter();

// The fake side: keeps every start instead of carrying it out, and returns success (or the
// failure a test asks for).
class RecordingProgramStarter final : public ProgramStarter {
 public:
  struct Start {
    std::string target;
    bool carried = false;  // false for the suite's fresh start
    CarriedState state;
  };

  Status StartProgram(std::string_view name, const CarriedState& state) override;
  Status StartSuiteAfresh() override;

  const std::vector<Start>& Starts() const { return starts_; }
  const Start* Last() const { return starts_.empty() ? nullptr : &starts_.back(); }
  // The next start fails with this error (after the name check) and is not recorded.
  void FailNextStart(DosError error) { failure_ = std::move(error); }

 private:
  std::vector<Start> starts_;
  std::optional<DosError> failure_;
};

}  // namespace platform
