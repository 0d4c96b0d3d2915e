// The one retry point. Every file, device and printer operation of the system runs through
// Recover(): on a failure the installed ErrorPolicy (the program's ErrorHandler) decides between
// retrying the operation, restarting the suite and ending the program. Programs never write
// retry loops of their own.
//
//   op fails --Decide--> kRetry ------> op again
//                    \-> kRestartSuite -> throw SuiteRestartRequested (unwinds, files close)
//                    \-> kEndProgram --> throw ProgramEnded (the fatal report was shown)
//   op succeeds --Succeeded()--> the policy forgets any wait in progress
#pragma once

#include <source_location>
#include <type_traits>
#include <utility>

#include "platform/dos_error.h"

namespace platform {

enum class Recovery { kRetry, kRestartSuite, kEndProgram };

class ErrorPolicy {
 public:
  virtual ~ErrorPolicy() = default;
  // Called with the failure of one attempt; may sleep, ask the user, or show a report.
  virtual Recovery Decide(const DosError& error) = 0;
  // Called after an attempt succeeded, so that a later conflict waits its full time again.
  virtual void Succeeded() {}
};

// The policy in force; the default one retries device faults a few times, waits out a lock for
// 20 seconds (sleeping) and ends the program on anything else.
ErrorPolicy& CurrentErrorPolicy();
// Installs a policy for the rest of the run (nullptr puts the default back). Not owned.
void InstallErrorPolicy(ErrorPolicy* policy);

// Unwinds the program to its main routine, which starts KESTOVAN afresh.
struct SuiteRestartRequested {};
// Unwinds the program to its main routine, which exits non-zero.
struct ProgramEnded {
  DosError error;
};

namespace detail {
template <class R>
struct ResultValue;
template <class T>
struct ResultValue<Result<T>> {
  using type = T;
};
}  // namespace detail

// Runs op (returning Result<T>) until it succeeds or the policy gives up; returns the value.
// The failing call's line is the caller's, for the error handler's messages.
template <class Op>
auto Recover(Op&& op, std::source_location where = std::source_location::current()) {
  using R = std::invoke_result_t<Op&>;
  using T = typename detail::ResultValue<R>::type;
  for (;;) {
    R result = op();
    if (result.ok()) {
      CurrentErrorPolicy().Succeeded();
      if constexpr (std::is_void_v<T>) {
        return;
      } else {
        return std::move(result).value();
      }
    }
    DosError error = result.error();
    error.line = static_cast<int>(where.line());
    switch (CurrentErrorPolicy().Decide(error)) {
      case Recovery::kRetry:
        continue;
      case Recovery::kRestartSuite:
        throw SuiteRestartRequested{};
      case Recovery::kEndProgram:
        throw ProgramEnded{error};
    }
  }
}

}  // namespace platform
