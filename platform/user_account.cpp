// Host look-ups of the suite's start program.
#include "platform/user_account.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace platform {

std::optional<std::string> EffectiveLoginName() {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  if (size <= 0) size = 16384;
  std::vector<char> buffer(static_cast<size_t>(size));
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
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

uid_t EffectiveUser() { return ::geteuid(); }

}  // namespace platform
