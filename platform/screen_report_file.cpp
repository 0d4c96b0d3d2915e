// SCREEN.REP on Linux: unlink, then an exclusive create that refuses a link in the last step.
#include "platform/screen_report_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace platform {
namespace {

DosCode OpenError(int e) {
  switch (e) {
    case ENOENT:
    case ENOTDIR:
      return DosCode::kPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
      return DosCode::kPathFileAccess;
    case ENOSPC:
    case EDQUOT:
      return DosCode::kDiskFull;
    case EMFILE:
    case ENFILE:
      return DosCode::kTooManyFiles;
    case ELOOP:
    case EEXIST:
      return DosCode::kFileAlreadyExists;
    default:
      return DosCode::kDeviceIoError;
  }
}

DosCode WriteError(int e) {
  return (e == ENOSPC || e == EDQUOT || e == EFBIG) ? DosCode::kDiskFull : DosCode::kDeviceIoError;
}

std::string Describe(const std::string& path, const char* what, int e) {
  return path + ": " + what + ": " + std::strerror(e);
}

}  // namespace

ScreenReportFile::~ScreenReportFile() {
  if (fd_ >= 0) ::close(fd_);
}

// The source is left with -1, so only one of the two objects ever closes the descriptor.
ScreenReportFile::ScreenReportFile(ScreenReportFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      path_(std::move(other.path_)),
      failed_bytes_(std::move(other.failed_bytes_)),
      failed_sent_(other.failed_sent_),
      has_failed_(std::exchange(other.has_failed_, false)) {}

ScreenReportFile& ScreenReportFile::operator=(ScreenReportFile&& other) noexcept {
  // Without this check a self-assignment would close the very descriptor it is meant to keep.
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
    failed_bytes_ = std::move(other.failed_bytes_);
    failed_sent_ = other.failed_sent_;
    has_failed_ = std::exchange(other.has_failed_, false);
  }
  return *this;
}

Result<ScreenReportFile> ScreenReportFile::Create(std::string path) {
  // Another process may put a name back between the unlink and the create; O_EXCL then refuses
  // it (a link included, even a dangling one) and the pair is tried again.
  for (int attempt = 0; attempt < 8; ++attempt) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
      // errno is copied first, since building the message may overwrite it.
      const int e = errno;
      return MakeError(OpenError(e), Describe(path, "cannot delete", e));
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ScreenReportFile file;
      file.fd_ = fd;
      // The path is moved only on success; until then further attempts and the error messages
      // still need it.
      file.path_ = std::move(path);
      return file;
    }
    // Only a name that came back leads to another attempt, eight in all; other failures would just
    // repeat.
    if (errno != EEXIST) {
      const int e = errno;
      return MakeError(OpenError(e), Describe(path, "cannot create", e));
    }
  }
  return MakeError(DosCode::kPathFileAccess, path + ": keeps being re-created by another process");
}

Status ScreenReportFile::Write(std::string_view bytes) {
  if (fd_ < 0) return MakeError(DosCode::kBadFileNumber, "screen report is not open");
  size_t sent = 0;
  // If 600 of 1000 bytes went out before the disk filled up, the same 1000 bytes start again at
  // 600, so nothing is written twice. Different bytes start at 0, and the remembered failure is
  // dropped either way.
  if (has_failed_ && bytes == failed_bytes_) sent = failed_sent_;
  has_failed_ = false;
  while (sent < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + sent, bytes.size() - sent);
    if (n > 0) {
      sent += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // A write that takes nothing counts as a full disk, so it ends as error 61 and not in an
    // endless loop.
    const int e = n == 0 ? ENOSPC : errno;
    failed_bytes_.assign(bytes);
    failed_sent_ = sent;
    has_failed_ = true;
    return MakeError(WriteError(e), Describe(path_, "write failed", e));
  }
  return {};
}

Status ScreenReportFile::Close() {
  if (fd_ < 0) return {};
  // The number is given up before the close: Linux frees it even when close is interrupted, and
  // closing it again could hit another file that has since got the same number. That is also why
  // EINTR is not a failure here.
  const int fd = std::exchange(fd_, -1);
  has_failed_ = false;
  if (::close(fd) != 0 && errno != EINTR) {
    const int e = errno;
    return MakeError(WriteError(e), Describe(path_, "close failed", e));
  }
  return {};
}

}  // namespace platform
