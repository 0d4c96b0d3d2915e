// Host look-ups of who runs the programs and whether a steering file may be trusted.
#include "platform/user_account.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/auxv.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace platform {

std::optional<std::string> RealLoginName() {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf answers -1 when the system names no limit, so a fixed buffer size stands in.
  if (size <= 0) size = 16384;
  std::vector<char> buffer(static_cast<size_t>(size));
  passwd entry{};
  passwd* found = nullptr;
  // A missing entry is no error to getpwuid_r: it returns 0 and leaves found null, so both are
  // tested. The entry's strings lie in buffer, which is why the name is copied out before the
  // return.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
      found == nullptr || found->pw_name == nullptr || *found->pw_name == '\0') {
    return std::nullopt;
  }
  return std::string(found->pw_name);
}

std::optional<uid_t> PathOwner(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return std::nullopt;
  return info.st_uid;
}

uid_t RealUser() { return ::getuid(); }

// AT_SECURE is also set by the kernel for other privileged starts, such as set-user-id, where the
// two groups may be equal.
bool RunningSetGroupId() { return ::getegid() != ::getgid() || ::getauxval(AT_SECURE) != 0; }

std::optional<std::string> WhyNotTrusted(const struct stat& info) {
  if (!S_ISREG(info.st_mode)) return "is not a plain file";
  if (info.st_uid != ::getuid() && info.st_uid != 0) return "is another user's";
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) return "is writable by others";
  return std::nullopt;
}

Result<SteeringFile> ReadSteeringFile(const std::string& path, bool follow_link) {
  SteeringFile file;
  const int fd = ::open(path.c_str(),
                        O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (follow_link ? 0 : O_NOFOLLOW));
  if (fd < 0) {
    const int err = errno;
    // A missing file is a normal result with exists false, not an error.
    if (err == ENOENT) return file;
    file.exists = true;
    // The status is filled in by hand because nothing was opened; WhyNotTrusted then answers "is
    // not a plain file".
    if (err == ELOOP) {
      file.info.st_mode = S_IFLNK;  // a link where none may be: not a plain file
      return file;
    }
    return MakeError(DosCode::kPathFileAccess, "cannot read " + path + ": " + std::strerror(err));
  }
  file.exists = true;
  // The status comes from the descriptor, not the path, so info and text describe the same file
  // even if the path is replaced meanwhile.
  if (::fstat(fd, &file.info) != 0) {
    // errno is saved first because close may overwrite it.
    const int err = errno;
    ::close(fd);
    return MakeError(DosCode::kDeviceIoError, "cannot read " + path + ": " + std::strerror(err));
  }
  if (S_ISREG(file.info.st_mode)) {
    char buffer[8192];
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        const int err = errno;
        ::close(fd);
        return MakeError(DosCode::kDeviceIoError, "cannot read " + path + ": " + std::strerror(err));
      }
      if (n == 0) break;
      file.text.append(buffer, static_cast<size_t>(n));
    }
  }
  ::close(fd);
  return file;
}

}  // namespace platform
