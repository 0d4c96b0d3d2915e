// File steps that shared_file.cpp and update_journal.cpp share: the DOS error of an errno, the
// lock moves and the exclusive hold that delete, rename and replace take. Inside platform/ only.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <string>
#include <utility>

#include "platform/dos_error.h"

namespace platform::detail {

// Data, work and journal files are shared by the login names of one group, whatever their umask.
inline constexpr mode_t kFileMode = 0660;

DosCode CodeOf(int err);
DosError ErrnoError(int err, const std::string& what, const std::string& path);
DosError InUse(const std::string& path);
std::string DirectoryOf(const std::string& path);
// One non-blocking open-file-description lock move; 0 or the errno.
int LockRange(int fd, short type, off_t start, off_t length);
bool IsConflict(int err);
bool SameFile(int fd, const std::string& path);
// Opens path and takes its sentinel exclusively: refused (70) while anyone else has it open.
Result<int> HoldExclusively(const std::string& path, const char* what);
Status FlushDirectory(const std::string& path);

class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&&) = delete;
  int get() const { return fd_; }
  void reset(int fd) {
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};


}  // namespace platform::detail
