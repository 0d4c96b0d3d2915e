// The default error policy, in force until a program installs its ErrorHandler.
#include "platform/recovery.h"

#include <chrono>
#include <thread>

namespace platform {
namespace {

class DefaultPolicy final : public ErrorPolicy {
 public:
  Recovery Decide(const DosError& error) override {
    using Clock = std::chrono::steady_clock;
    if (error.code == DosCode::kDeviceFault) {
      // Counted before the comparison: faults 1 to 10 are retried and the 11th ends the program,
      // unless a success in between set the count back to 0.
      return ++device_retries_ <= kDeviceRetries ? Recovery::kRetry : Recovery::kEndProgram;
    }
    if (error.IsLockConflict()) {
      const auto now = Clock::now();
      if (!waiting_) {
        waiting_ = true;
        wait_start_ = now;
      }
      // Measured from the first conflict, not the latest; with sleeps of 20 ms that makes about
      // 1000 retries at most within the 20 seconds.
      if (now - wait_start_ < kLockWait) {
        // Sleep, not spin: the other station needs the CPU to finish its update.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return Recovery::kRetry;
      }
      waiting_ = false;
      return Recovery::kEndProgram;
    }
    return Recovery::kEndProgram;
  }
  void Succeeded() override {
    waiting_ = false;
    device_retries_ = 0;
  }

 private:
  static constexpr int kDeviceRetries = 10;
  static constexpr std::chrono::seconds kLockWait{20};
  bool waiting_ = false;
  std::chrono::steady_clock::time_point wait_start_{};
  int device_retries_ = 0;
};

DefaultPolicy& Default() {
  static DefaultPolicy policy;
  return policy;
}

// Whoever installs a policy must keep it alive until another replaces it or nullptr brings the
// default back.
ErrorPolicy* installed = nullptr;

}  // namespace

ErrorPolicy& CurrentErrorPolicy() { return installed != nullptr ? *installed : Default(); }

void InstallErrorPolicy(ErrorPolicy* policy) { installed = policy; }

}  // namespace platform
