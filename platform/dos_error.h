// The one failure type of the platform layer: the DOS error number the programs' error handlers
// know, and the source line of the call that failed (shown in "Error code #### occured at line
// #####." and in the file-in-use question).
#pragma once

#include <cstdint>
#include <source_location>
#include <string>
#include <utility>
#include <variant>

namespace platform {

// The DOS error numbers the error handlers act on.
enum class DosCode : int {
  kDeviceTimeout = 24,
  kDeviceFault = 25,
  kOutOfPaper = 27,
  kBadFileNumber = 52,
  kFileNotFound = 53,
  kBadFileMode = 54,
  kFileAlreadyOpen = 55,
  kDeviceIoError = 57,
  kFileAlreadyExists = 58,
  kDiskFull = 61,
  kInputPastEnd = 62,
  kBadRecordNumber = 63,
  kBadFileName = 64,
  kTooManyFiles = 67,
  kDeviceUnavailable = 68,
  kPermissionDenied = 70,  // a file or record locked by another station
  kDiskNotReady = 71,
  kRenameAcrossDisks = 74,
  kPathFileAccess = 75,  // also a lock held elsewhere
  kPathNotFound = 76,
};

struct DosError {
  DosCode code = DosCode::kDeviceIoError;
  int line = 0;            // source line of the failing call
  std::string detail;      // what failed, for logs and the fatal report's second line

  int Number() const { return static_cast<int>(code); }
  bool IsLockConflict() const {
    return code == DosCode::kPermissionDenied || code == DosCode::kPathFileAccess;
  }
};

inline DosError MakeError(DosCode code, std::string detail = {},
                          std::source_location where = std::source_location::current()) {
  return DosError{code, static_cast<int>(where.line()), std::move(detail)};
}

// Value or failure. Small on purpose: the programs never inspect more than ok()/error().
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::move(value)) {}  // NOLINT: implicit by design
  Result(DosError error) : state_(std::move(error)) {}  // NOLINT

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  const DosError& error() const { return std::get<1>(state_); }
  DosError& error() { return std::get<1>(state_); }

 private:
  std::variant<T, DosError> state_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(DosError error) : error_(std::move(error)), ok_(false) {}  // NOLINT

  bool ok() const { return ok_; }
  explicit operator bool() const { return ok_; }
  const DosError& error() const { return error_; }
  DosError& error() { return error_; }

 private:
  DosError error_;
  bool ok_ = true;
};

using Status = Result<void>;

}  // namespace platform
