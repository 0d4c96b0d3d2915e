// Shared record files, their locks, and delete, rename and replace with the sentinel check.
#include "platform/shared_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/file_ops.h"
#include "platform/update_journal.h"

namespace platform {
namespace detail {

// Data files are opened without following a final link and without blocking on a FIFO: a level
// table governs only the files of its own directory.
constexpr int kOpenFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
// Re-opens after which a file that keeps being replaced under us counts as in use.
constexpr int kReopenAttempts = 8;
// Bytes a forward scan reads under one shared lock.
constexpr size_t kReadAheadBytes = 64 * 1024;

DosCode CodeOf(int err) {
  switch (err) {
    case ENOENT:
      return DosCode::kFileNotFound;
    case ENOTDIR:
    case ELOOP:
      return DosCode::kPathNotFound;
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
      return DosCode::kDiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
      return DosCode::kPathFileAccess;
    case EAGAIN:
    case EBUSY:
      return DosCode::kPermissionDenied;
    case EMFILE:
    case ENFILE:
      return DosCode::kTooManyFiles;
    case ENAMETOOLONG:
    case EINVAL:
      return DosCode::kBadFileName;
    case EEXIST:
    case ENOTEMPTY:
      return DosCode::kFileAlreadyExists;
    case EXDEV:
      return DosCode::kRenameAcrossDisks;
    case EBADF:
      return DosCode::kBadFileNumber;
    case ENXIO:
    case ENODEV:
      return DosCode::kDeviceUnavailable;
    default:
      return DosCode::kDeviceIoError;  // EIO and anything unexpected
  }
}

DosError ErrnoError(int err, const std::string& what, const std::string& path) {
  return MakeError(CodeOf(err), what + " " + path + ": " + std::strerror(err));
}

DosError InUse(const std::string& path) {
  return MakeError(DosCode::kPermissionDenied, "locked by another station: " + path);
}

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// A missing file in a missing directory is "path not found", not "file not found".
DosError MissingError(int err, const std::string& what, const std::string& path) {
  if (err == ENOENT) {
    struct stat dir {};
    if (stat(DirectoryOf(path).c_str(), &dir) != 0 || !S_ISDIR(dir.st_mode)) {
      return MakeError(DosCode::kPathNotFound, what + " " + path + ": no such directory");
    }
  }
  return ErrnoError(err, what, path);
}

// One non-blocking open-file-description lock move. OFD locks, not process (F_SETLK) locks: a
// process lock is dropped when the process closes ANY descriptor of the file, and two opens in one
// program would not exclude each other. Returns 0 or the errno.
int LockRange(int fd, short type, off_t start, off_t length) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = start;
  lock.l_len = length;
  lock.l_pid = 0;  // required for OFD locks
  return fcntl(fd, F_OFD_SETLK, &lock) == 0 ? 0 : errno;
}

bool IsConflict(int err) { return err == EAGAIN || err == EACCES; }

bool SameFile(int fd, const std::string& path) {
  struct stat held {};
  struct stat named {};
  if (fstat(fd, &held) != 0 || lstat(path.c_str(), &named) != 0) return false;
  return held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}


DosError NotPlainFile(const std::string& path, const char* why) {
  return MakeError(DosCode::kBadFileName, path + " " + why + ": it is not used");
}

// Refuses what is not a plain file of the data directory: a link, a directory, a FIFO or device,
// or a hard link into another directory (one more name for a file whose level table is elsewhere).
Status CheckPlainFile(const struct stat& held, const std::string& path) {
  if (!S_ISREG(held.st_mode)) return NotPlainFile(path, "is not a plain file");
  if (held.st_nlink > 1) return NotPlainFile(path, "has another name (a hard link)");
  return {};
}

// A new file takes the group of its directory (as under a set-group-id directory, whatever the
// creator's own group): read and write for the group, for others what the directory lets them
// (read at most), never more.
Status GiveDirectoryGroup(int fd, const std::string& path) {
  struct stat dir {};
  if (stat(DirectoryOf(path).c_str(), &dir) != 0) return ErrnoError(errno, "directory of", path);
  const bool others_read = (dir.st_mode & (S_IROTH | S_IXOTH)) == (S_IROTH | S_IXOTH);
  struct stat held {};
  if (fstat(fd, &held) != 0) return ErrnoError(errno, "new file", path);
  // A creator outside the directory's group keeps his own: the file is still his to share.
  if (held.st_gid != dir.st_gid && fchown(fd, static_cast<uid_t>(-1), dir.st_gid) != 0 &&
      errno != EPERM) {
    return ErrnoError(errno, "set group of", path);
  }
  // The umask may have taken the group's bits away.
  if (fchmod(fd, kFileMode | (others_read ? S_IROTH : 0)) != 0) {
    return ErrnoError(errno, "set mode of", path);
  }
  return {};
}

// A rebuilt file takes the group and mode of the file it replaces, so that the other stations'
// users can open it as before. A rebuilder outside that group cannot give it: refused before any
// rename, rather than locking the others out.
Status KeepGroupAndMode(int old_fd, int new_fd, const std::string& new_path) {
  struct stat old {};
  struct stat rebuilt {};
  if (fstat(old_fd, &old) != 0 || fstat(new_fd, &rebuilt) != 0) {
    return ErrnoError(errno, "replace with", new_path);
  }
  if (rebuilt.st_gid != old.st_gid && fchown(new_fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
    return MakeError(DosCode::kDeviceIoError, "cannot give " + new_path +
                                                  " the group of the file it replaces: " +
                                                  std::strerror(errno));
  }
  if (fchmod(new_fd, old.st_mode & 07777) != 0) return ErrnoError(errno, "set mode of", new_path);
  return {};
}

// Opens path for a delete, rename or replace and takes its sentinel exclusively: refused while
// any other descriptor (another station, or another open of this program) has the file open.
Result<int> HoldExclusively(const std::string& path, const char* what) {
  for (int attempt = 0; attempt < kReopenAttempts; ++attempt) {
    int fd = open(path.c_str(), O_RDWR | kOpenFlags);
    if (fd < 0 && (errno == ELOOP || errno == EISDIR)) return NotPlainFile(path, "is not a plain file");
    if (fd < 0) return MissingError(errno, what, path);
    const int err = LockRange(fd, F_WRLCK, kSentinelOffset, 1);
    if (err != 0) {
      close(fd);
      if (IsConflict(err)) return InUse(path);
      return ErrnoError(err, what, path);
    }
    if (SameFile(fd, path)) return fd;
    close(fd);  // replaced between open and lock: look again
  }
  return InUse(path);
}

Status FlushDirectory(const std::string& path) {
  const int dir = open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return ErrnoError(errno, "open directory of", path);
  const int rc = fsync(dir);
  const int err = errno;
  close(dir);
  // Some file systems cannot flush a directory; the rename is done all the same.
  if (rc != 0 && err != EINVAL && err != EROFS) return ErrnoError(err, "flush directory of", path);
  return {};
}

// A station looks for dead updates before it reads or writes a file of the directory, so that it
// never sees half of one (see update_journal.cpp). release lets go of what the caller holds on the
// file, so that the recovery can lock it; true when a dead update was put right and the caller
// must look at the file again.
Result<bool> PutRightDeadUpdates(const std::string& path, const std::function<void()>& release) {
  const std::string directory = DirectoryOf(path);
  Result<bool> pending = DeadUpdatePending(directory);
  if (!pending || !*pending) {
    if (!pending) release();
    return pending;
  }
  release();
  if (Status recovered = RecoverDeadUpdates(directory); !recovered) return recovered.error();
  return true;
}

}  // namespace detail

using namespace detail;

Result<SharedFile> SharedFile::Open(std::string host_path, int record_length, OpenMode mode,
                                    RecordLimit limit) {
  if (record_length <= 0) return MakeError(DosCode::kBadFileMode, "record length");
  SharedFile file(std::move(host_path), record_length, mode, limit);
  if (Status opened = file.OpenDescriptor(false); !opened) return opened.error();
  return file;
}

Result<SharedFile> SharedFile::CreateExclusive(std::string host_path, int record_length,
                                               RecordLimit limit) {
  if (record_length <= 0) return MakeError(DosCode::kBadFileMode, "record length");
  SharedFile file(std::move(host_path), record_length, OpenMode::kCreate, limit);
  if (Status opened = file.OpenDescriptor(true); !opened) return opened.error();
  file.created_ = true;
  return file;
}

SharedFile::SharedFile(SharedFile&& other) noexcept
    : path_(std::move(other.path_)),
      record_length_(other.record_length_),
      mode_(other.mode_),
      limit_(other.limit_),
      fd_(std::exchange(other.fd_, -1)),
      open_(std::exchange(other.open_, false)),
      locked_(std::exchange(other.locked_, false)),
      writable_(other.writable_),
      device_(other.device_),
      inode_(other.inode_),
      ahead_(std::move(other.ahead_)),
      ahead_first_(std::exchange(other.ahead_first_, 0)),
      ahead_count_(std::exchange(other.ahead_count_, 0)),
      last_read_(std::exchange(other.last_read_, 0)),
      snapshot_(std::move(other.snapshot_)),
      snapshot_size_(std::exchange(other.snapshot_size_, 0)),
      snapshot_taken_(std::exchange(other.snapshot_taken_, false)),
      journal_(std::exchange(other.journal_, nullptr)),
      created_(std::exchange(other.created_, false)),
      behind_(std::move(other.behind_)),
      behind_first_(std::exchange(other.behind_first_, 0)),
      behind_count_(std::exchange(other.behind_count_, 0)) {
  if (journal_ != nullptr) journal_->Forget(other);
  journal_ = nullptr;  // an attached file stays where it is; a moved one leaves the update
}

SharedFile& SharedFile::operator=(SharedFile&& other) noexcept {
  if (this != &other) {
    if (journal_ != nullptr) journal_->Forget(*this);
    journal_ = nullptr;
    if (other.journal_ != nullptr) other.journal_->Forget(other);
    other.journal_ = nullptr;
    Release();
    path_ = std::move(other.path_);
    record_length_ = other.record_length_;
    mode_ = other.mode_;
    limit_ = other.limit_;
    fd_ = std::exchange(other.fd_, -1);
    open_ = std::exchange(other.open_, false);
    locked_ = std::exchange(other.locked_, false);
    writable_ = other.writable_;
    device_ = other.device_;
    inode_ = other.inode_;
    ahead_ = std::move(other.ahead_);
    ahead_first_ = std::exchange(other.ahead_first_, 0);
    ahead_count_ = std::exchange(other.ahead_count_, 0);
    last_read_ = std::exchange(other.last_read_, 0);
    snapshot_ = std::move(other.snapshot_);
    snapshot_size_ = std::exchange(other.snapshot_size_, 0);
    snapshot_taken_ = std::exchange(other.snapshot_taken_, false);
    created_ = std::exchange(other.created_, false);
    behind_ = std::move(other.behind_);
    behind_first_ = std::exchange(other.behind_first_, 0);
    behind_count_ = std::exchange(other.behind_count_, 0);
  }
  return *this;
}

SharedFile::~SharedFile() {
  if (journal_ != nullptr) journal_->Forget(*this);
  Release();
}

void SharedFile::Release() {
  (void)WriteBehindOut();  // a file let go without Close: its records all the same
  behind_count_ = 0;
  created_ = false;  // a re-open finds the file the name holds now, not ours
  if (fd_ >= 0) close(fd_);  // closing drops every lock of the descriptor
  fd_ = -1;
  open_ = false;
  locked_ = false;
  locked_length_ = -1;
  DropReadAhead();
  EndSnapshot();
}

Status SharedFile::OpenDescriptor(bool exclusive_create) {
  for (int attempt = 0; attempt < kReopenAttempts; ++attempt) {
    bool created = false;
    writable_ = true;
    int fd = -1;
    if (exclusive_create) {
      fd = open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | kOpenFlags, kFileMode);
      if (fd < 0) return MissingError(errno, "create", path_);
      created = true;
    } else {
      fd = open(path_.c_str(), O_RDWR | kOpenFlags);
      if (fd < 0 && (errno == EACCES || errno == EROFS)) {
        // A file this user may only read still serves reports; writes and locks report 75.
        fd = open(path_.c_str(), O_RDONLY | kOpenFlags);
        writable_ = false;
      }
      if (fd < 0 && (errno == ELOOP || errno == EISDIR)) {
        return NotPlainFile(path_, "is not a plain file");
      }
      if (fd < 0 && errno == ENOENT) {
        if (mode_ == OpenMode::kMustExist) {
          DosError missing = MissingError(ENOENT, "open", path_);
          if (missing.code == DosCode::kPathNotFound) return missing;
          open_ = true;  // absent: counts as empty, nothing created
          return {};
        }
        fd = open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | kOpenFlags, kFileMode);
        if (fd < 0 && errno == EEXIST) continue;  // another station created it first
        created = fd >= 0;
      }
      if (fd < 0) return MissingError(errno, "open", path_);
    }
    // Before any lock: a FIFO, device or directory is refused as it is, never waited on.
    if (struct stat early {}; fstat(fd, &early) == 0 && !S_ISREG(early.st_mode)) {
      close(fd);
      return NotPlainFile(path_, "is not a plain file");
    }
    if (created) {
      if (Status shared = GiveDirectoryGroup(fd, path_); !shared) {
        close(fd);
        return shared;
      }
    }
    // The sentinel, shared: this open now refuses other stations' delete, rename and replace.
    if (const int err = LockRange(fd, F_RDLCK, kSentinelOffset, 1); err != 0) {
      close(fd);
      if (IsConflict(err)) return InUse(path_);  // being deleted or replaced right now
      return ErrnoError(err, "open", path_);
    }
    Result<bool> put_right = PutRightDeadUpdates(path_, [&] { close(fd); });
    if (!put_right) return put_right.error();
    if (*put_right) continue;  // a dead update may have replaced the file: open it again
    struct stat held {};
    if (fstat(fd, &held) != 0 || !SameFile(fd, path_)) {
      close(fd);  // replaced between open and sentinel: open what the name names now
      continue;
    }
    if (Status plain = CheckPlainFile(held, path_); !plain) {
      close(fd);
      return plain;
    }
    fd_ = fd;
    device_ = held.st_dev;
    inode_ = held.st_ino;
    open_ = true;
    return {};
  }
  return InUse(path_);
}

Status SharedFile::CheckRecord(int64_t record) const {
  if (!open_) return MakeError(DosCode::kBadFileNumber, "file not open: " + path_);
  if (record < 1 || (limit_ == RecordLimit::k16Bit && record > kMaxRecord16) ||
      (record - 1) * record_length_ + record_length_ > kSentinelOffset) {
    return MakeError(DosCode::kBadRecordNumber,
                     "record " + std::to_string(record) + " of " + path_);
  }
  return {};
}

// Reads up to size bytes at offset under a shared lock on exactly those bytes (unless the
// whole-file lock is held); *done gets the bytes there were.
Status SharedFile::ReadBytes(off_t offset, char* buffer, size_t size, size_t* done) {
  // Without the whole-file lock, the shared lock waits out (70) a station that is writing these
  // bytes: every writer holds a write lock on what it writes, so a report never reads half an
  // update.
  const bool short_lock = !locked_;
  const auto length = static_cast<off_t>(size);
  if (short_lock) {
    if (Status held = ShortLock(F_RDLCK, offset, length); !held) return held;
  }
  *done = 0;
  int err = 0;
  while (*done < size) {
    const ssize_t n = pread(fd_, buffer + *done, size - *done, offset + static_cast<off_t>(*done));
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      break;
    }
    if (n == 0) break;  // past the end
    *done += static_cast<size_t>(n);
  }
  if (short_lock) LockRange(fd_, F_UNLCK, offset, length);
  if (err != 0) return ErrnoError(err, "read", path_);
  return {};
}

// A short lock on bytes this station reads or writes without the whole-file lock: waits out (70) a
// station that holds them, and puts a dead update right first.
Status SharedFile::ShortLock(short type, off_t offset, off_t length) {
  for (int attempt = 0; attempt < kReopenAttempts; ++attempt) {
    if (const int err = LockRange(fd_, type, offset, length); err != 0) {
      if (IsConflict(err)) return InUse(path_);
      return ErrnoError(err, "lock record of", path_);
    }
    Result<bool> put_right =
        PutRightDeadUpdates(path_, [&] { LockRange(fd_, F_UNLCK, offset, length); });
    if (!put_right) return put_right.error();
    if (!*put_right) return {};
  }
  return InUse(path_);
}

void SharedFile::DropSentinel() {
  if (fd_ >= 0) LockRange(fd_, F_UNLCK, kSentinelOffset, 1);
}

void SharedFile::TakeSentinel() {
  if (fd_ >= 0) LockRange(fd_, F_RDLCK, kSentinelOffset, 1);
}

void SharedFile::DropReadAhead() {
  ahead_first_ = 0;
  ahead_count_ = 0;
  last_read_ = 0;
}

Status SharedFile::Read(int64_t record, std::span<char> out) {
  if (out.size() != static_cast<size_t>(record_length_)) {
    return MakeError(DosCode::kBadFileMode, "read buffer length for " + path_);
  }
  if (Status valid = CheckRecord(record); !valid) return valid;
  if (fd_ < 0) {
    std::fill(out.begin(), out.end(), '\0');
    return {};
  }
  const auto len = static_cast<size_t>(record_length_);
  if (record >= behind_first_ && record < behind_first_ + behind_count_) {
    std::memcpy(out.data(), behind_.data() + static_cast<size_t>(record - behind_first_) * len,
                len);
    return {};
  }
  if (snapshot_taken_) {
    const size_t from = static_cast<size_t>(record - 1) * len;
    const size_t have = from < snapshot_size_ ? std::min(len, snapshot_size_ - from) : 0;
    if (have > 0) std::memcpy(out.data(), snapshot_.get() + from, have);
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(have), out.end(), '\0');
    return {};
  }
  if (!locked_) {
    // A forward scan reads a chunk of whole records under ONE shared lock over all of the
    // chunk's bytes and serves the next records from it. Each record so served was read while
    // no station was writing it (the same guarantee as a per-record lock), as the file stood an
    // instant earlier: what a report reading without locks may see anyway. Only strictly
    // forward reads are served, so a program that reads a record again sees the file as it is
    // now; under the whole-file lock, and after any write, the buffer is not used.
    const bool forward = last_read_ > 0 && record > last_read_;
    if (forward && !(record >= ahead_first_ && record < ahead_first_ + ahead_count_) &&
        record == last_read_ + 1) {
      ahead_.resize(std::max(kReadAheadBytes / len, size_t{1}) * len);
      size_t got = 0;
      ahead_first_ = ahead_count_ = 0;
      const off_t offset = static_cast<off_t>(record - 1) * record_length_;
      if (Status read = ReadBytes(offset, ahead_.data(), ahead_.size(), &got); !read) return read;
      ahead_first_ = record;
      ahead_count_ = static_cast<int64_t>(got / len);  // whole records only; the end reads direct
    }
    if (forward && record >= ahead_first_ && record < ahead_first_ + ahead_count_) {
      const auto from = ahead_.begin() + static_cast<std::ptrdiff_t>(
                                             static_cast<size_t>(record - ahead_first_) * len);
      std::copy(from, from + static_cast<std::ptrdiff_t>(len), out.begin());
      last_read_ = record;
      return {};
    }
  }
  size_t done = 0;
  const off_t offset = static_cast<off_t>(record - 1) * record_length_;
  if (Status read = ReadBytes(offset, out.data(), out.size(), &done); !read) return read;
  std::fill(out.begin() + static_cast<std::ptrdiff_t>(done), out.end(), '\0');
  last_read_ = locked_ ? 0 : record;
  return {};
}

void SharedFile::Prefetch(int64_t record) const {
  if (!snapshot_taken_ || record < 1) return;
  const auto len = static_cast<size_t>(record_length_);
  const size_t from = static_cast<size_t>(record - 1) * len;
  if (from >= snapshot_size_) return;
  const size_t to = std::min(from + len, snapshot_size_);
  constexpr size_t kCacheLine = 64;
  for (size_t at = from & ~(kCacheLine - 1); at < to; at += kCacheLine) {
    __builtin_prefetch(snapshot_.get() + at);
  }
}

Result<std::string> SharedFile::Read(int64_t record) {
  std::string bytes(static_cast<size_t>(record_length_), '\0');
  if (Status read = Read(record, std::span<char>(bytes)); !read) return read.error();
  return bytes;
}

Status SharedFile::Write(int64_t record, std::string_view bytes) {
  if (bytes.size() != static_cast<size_t>(record_length_)) {
    return MakeError(DosCode::kBadFileMode, "record length written to " + path_);
  }
  if (Status valid = CheckRecord(record); !valid) return valid;
  if (fd_ < 0) return MakeError(DosCode::kFileNotFound, "write to missing " + path_);
  if (!writable_) return MakeError(DosCode::kPathFileAccess, "read-only " + path_);
  DropReadAhead();
  EndSnapshot();
  if (KeepsWritesBehind()) {
    const auto len = static_cast<size_t>(record_length_);
    const int64_t end = behind_first_ + behind_count_;
    const bool joins = behind_count_ > 0 && record >= behind_first_ && record <= end &&
                       (record < end || behind_.size() + len <= kWriteBehindBytes);
    if (!joins) {
      if (Status out = WriteBehindOut(); !out) return out;
      behind_.clear();
      behind_first_ = record;
    }
    if (record == behind_first_ + behind_count_) {
      behind_.append(bytes);
      ++behind_count_;
    } else {
      behind_.replace(static_cast<size_t>(record - behind_first_) * len, len, bytes);
    }
    return {};
  }
  if (Status out = WriteBehindOut(); !out) return out;
  return WriteThrough(record, bytes);
}

Status SharedFile::WriteBehindOut() {
  if (behind_count_ == 0) return {};
  // Kept until it is in the file: a retry after a full disk writes the same records again.
  if (Status written = WriteThrough(behind_first_, behind_); !written) return written;
  behind_count_ = 0;
  behind_.clear();
  return {};
}

Status SharedFile::WriteThrough(int64_t record, std::string_view bytes) {
  const off_t offset = static_cast<off_t>(record - 1) * record_length_;
  const auto span = static_cast<off_t>(bytes.size());
  const bool short_lock = !locked_;
  if (short_lock) {
    if (Status held = ShortLock(F_WRLCK, offset, span); !held) return held;
  }
  if (journal_ != nullptr) {
    if (Status kept = journal_->BeforeWrite(*this, record, record); !kept) return kept;
  }
  struct stat before {};
  int err = 0;
  // Not for a file of an update: the journal's restore may cut it under the lock.
  if (locked_ && journal_ == nullptr && locked_length_ >= offset + span) {
    before.st_size = static_cast<off_t>(locked_length_);  // an overwrite: no append to undo
  } else {
    err = fstat(fd_, &before) == 0 ? 0 : errno;
  }
  size_t done = 0;
  while (err == 0 && done < bytes.size()) {
    const ssize_t n =
        pwrite(fd_, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
    } else if (n == 0) {
      err = ENOSPC;
    } else {
      done += static_cast<size_t>(n);
    }
  }
  if (err != 0 && done > 0 && before.st_size < offset + span) {
    // A full disk took part of an appended record: cut it off again, so the file ends with its
    // last whole record as before. Only when nothing beyond our record was written meanwhile.
    struct stat after {};
    if (fstat(fd_, &after) == 0 && after.st_size <= offset + span) {
      if (ftruncate(fd_, before.st_size) != 0) err = EIO;
    }
  }
  if (short_lock) LockRange(fd_, F_UNLCK, offset, span);
  if (err != 0) {
    locked_length_ = -1;
    return ErrnoError(err, "write", path_);
  }
  if (locked_) {
    locked_length_ = std::max<int64_t>(before.st_size, offset + span);
  }
  ReachedFileStep(FileStep::kWrite, path_);
  return {};
}

Result<int64_t> SharedFile::LengthBytes() const {
  if (!open_) return MakeError(DosCode::kBadFileNumber, "file not open: " + path_);
  if (fd_ < 0) return int64_t{0};
  if (snapshot_taken_) return static_cast<int64_t>(snapshot_size_);
  struct stat info {};
  if (fstat(fd_, &info) != 0) return ErrnoError(errno, "length of", path_);
  const int64_t behind_end = (behind_first_ + behind_count_ - 1) * record_length_;
  return std::max(static_cast<int64_t>(info.st_size), behind_count_ > 0 ? behind_end : 0);
}

Result<int64_t> SharedFile::RecordCount() const {
  Result<int64_t> bytes = LengthBytes();
  if (!bytes) return bytes;
  return (*bytes + record_length_ - 1) / record_length_;
}

Status SharedFile::Truncate(int64_t records) {
  if (!open_) return MakeError(DosCode::kBadFileNumber, "file not open: " + path_);
  if (records < 0 || (limit_ == RecordLimit::k16Bit && records > kMaxRecord16)) {
    return MakeError(DosCode::kBadRecordNumber, "truncate " + path_);
  }
  if (fd_ < 0) return records == 0 ? Status{} : MakeError(DosCode::kFileNotFound, path_);
  if (!writable_) return MakeError(DosCode::kPathFileAccess, "read-only " + path_);
  if (Status out = WriteBehindOut(); !out) return out;
  DropReadAhead();
  EndSnapshot();
  locked_length_ = -1;
  const off_t keep = static_cast<off_t>(records) * record_length_;
  const bool short_lock = !locked_;
  if (short_lock) {
    if (Status held = ShortLock(F_WRLCK, keep, kSentinelOffset - keep); !held) return held;
  }
  if (journal_ != nullptr) {
    if (Status kept = journal_->BeforeTruncate(*this, records); !kept) return kept;
  }
  const int err = ftruncate(fd_, keep) == 0 ? 0 : errno;
  if (short_lock) LockRange(fd_, F_UNLCK, keep, kSentinelOffset - keep);
  if (err != 0) return ErrnoError(err, "truncate", path_);
  ReachedFileStep(FileStep::kTruncate, path_);
  return {};
}

Status SharedFile::Flush() {
  if (!open_) return MakeError(DosCode::kBadFileNumber, "file not open: " + path_);
  if (Status out = WriteBehindOut(); !out) return out;
  if (fd_ >= 0 && fsync(fd_) != 0) return ErrnoError(errno, "flush", path_);
  ReachedFileStep(FileStep::kFlush, path_);
  return {};
}

Status SharedFile::Lock() {
  if (!open_) return MakeError(DosCode::kBadFileNumber, "file not open: " + path_);
  if (locked_) return {};
  DropReadAhead();
  EndSnapshot();
  locked_length_ = -1;
  for (int attempt = 0; attempt < kReopenAttempts; ++attempt) {
    if (fd_ >= 0) {
      if (!writable_) return MakeError(DosCode::kPathFileAccess, "read-only " + path_);
      // The records' bytes only: the sentinel stays shared, so holding the lock does not look
      // like "open elsewhere" to anyone, and other stations' opens keep working.
      if (const int err = LockRange(fd_, F_WRLCK, 0, kSentinelOffset); err != 0) {
        if (IsConflict(err)) return InUse(path_);
        return ErrnoError(err, "lock", path_);
      }
    }
    struct stat named {};
    const bool exists = lstat(path_.c_str(), &named) == 0;
    const bool same =
        fd_ >= 0 ? exists && named.st_dev == device_ && named.st_ino == inode_ : !exists;
    if (same) {
      Result<bool> put_right =
          PutRightDeadUpdates(path_, [&] { LockRange(fd_, F_UNLCK, 0, kSentinelOffset); });
      if (!put_right) return put_right.error();
      if (*put_right) continue;  // restored (or replaced) meanwhile: lock it again
      locked_ = true;
      return {};
    }
    // Another station replaced (or created, or removed) the file since we opened it: what we
    // hold is no longer the data file. Open what the name names now and lock that.
    Release();
    if (Status reopened = OpenDescriptor(false); !reopened) return reopened;
  }
  return InUse(path_);
}

Status SharedFile::Unlock() {
  if (!open_) return MakeError(DosCode::kBadFileNumber, "file not open: " + path_);
  if (!locked_) return {};
  if (Status out = WriteBehindOut(); !out) return out;
  locked_ = false;
  locked_length_ = -1;
  DropReadAhead();
  if (fd_ >= 0) {
    if (const int err = LockRange(fd_, F_UNLCK, 0, kSentinelOffset); err != 0) {
      return ErrnoError(err, "unlock", path_);
    }
  }
  return {};
}

Status SharedFile::Close() {
  if (journal_ != nullptr) journal_->Forget(*this);
  journal_ = nullptr;
  if (!open_) return {};
  // The kept records go out first; a full disk is reported, and the file closes all the same.
  const Status out = WriteBehindOut();
  behind_count_ = 0;
  behind_.clear();
  const int fd = std::exchange(fd_, -1);
  open_ = false;
  locked_ = false;
  locked_length_ = -1;
  DropReadAhead();
  EndSnapshot();
  if (fd >= 0 && close(fd) != 0 && errno != EINTR) return ErrnoError(errno, "close", path_);
  return out;
}

// --- snapshot of a whole-file pass ------------------------------------------------------------
//
// The shared lock covers the records' bytes as the whole-file lock does (never the sentinel): it
// waits out every writer, who holds a write lock on what it writes or the whole-file lock, and it
// is held only while the bytes are read, so the pass keeps no station from posting meanwhile.

Status SharedFile::LockSharedForSnapshot() {
  for (int attempt = 0; attempt < kReopenAttempts; ++attempt) {
    if (fd_ < 0) {
      // A must-exist file still missing: an empty snapshot, unless it appeared meanwhile.
      struct stat named {};
      if (stat(path_.c_str(), &named) != 0) return {};
    } else {
      if (const int err = LockRange(fd_, F_RDLCK, 0, kSentinelOffset); err != 0) {
        if (IsConflict(err)) return InUse(path_);
        return ErrnoError(err, "lock", path_);
      }
      struct stat named {};
      if (stat(path_.c_str(), &named) == 0 && named.st_dev == device_ &&
          named.st_ino == inode_) {
        // A dead update's journal is put right first, so the snapshot is of a whole moment.
        Result<bool> put_right =
            PutRightDeadUpdates(path_, [&] { LockRange(fd_, F_UNLCK, 0, kSentinelOffset); });
        if (!put_right) return put_right.error();
        if (*put_right) continue;  // restored (or replaced) meanwhile: lock it again
        return {};
      }
    }
    // Another station replaced the file since we opened it (a rebuild): read what the name
    // names now.
    Release();
    if (Status reopened = OpenDescriptor(false); !reopened) return reopened;
  }
  return InUse(path_);
}

void SharedFile::UnlockShared() {
  if (fd_ >= 0) LockRange(fd_, F_UNLCK, 0, kSentinelOffset);
}

Status SharedFile::ReadSnapshot() {
  if (Status out = WriteBehindOut(); !out) return out;
  EndSnapshot();
  if (fd_ < 0) {
    snapshot_taken_ = true;
    return {};
  }
  Result<int64_t> length = LengthBytes();
  if (!length) return length.error();
  const int64_t bound = kMaxRecord16 * record_length_;
  if (*length > bound) return {};  // beyond the format: read per record, unbounded by memory
  snapshot_ = std::make_unique_for_overwrite<char[]>(static_cast<size_t>(*length));
  size_t done = 0;
  if (Status read = ReadBytes(0, snapshot_.get(), static_cast<size_t>(*length), &done); !read) {
    EndSnapshot();
    return read;
  }
  snapshot_size_ = done;
  snapshot_taken_ = true;
  return {};
}

Status SharedFile::TakeSnapshot() {
  SharedFile* const self = this;
  return TakeSnapshots(std::span<SharedFile* const>(&self, 1));
}

Status SharedFile::TakeSnapshots(std::span<SharedFile* const> files) {
  for (SharedFile* f : files) {
    if (!f->open_) return MakeError(DosCode::kBadFileNumber, "file not open: " + f->path_);
    f->EndSnapshot();
  }
  // A file this station holds under the whole-file lock (a housekeeping run) needs no shared
  // lock: nobody else writes it.
  std::vector<SharedFile*> shared;
  Status result;
  for (SharedFile* f : files) {
    if (f->locked_) continue;
    result = f->LockSharedForSnapshot();
    if (!result) break;
    shared.push_back(f);
  }
  if (result) {
    // Every lock is held: the bytes read now are one moment of all the files. ReadBytes takes
    // no lock of its own meanwhile: the descriptor's lock covers them.
    for (SharedFile* f : files) {
      const bool was_locked = std::exchange(f->locked_, true);
      result = f->ReadSnapshot();
      f->locked_ = was_locked;
      if (!result) break;
    }
  }
  for (SharedFile* f : shared) f->UnlockShared();
  if (!result) {
    for (SharedFile* f : files) f->EndSnapshot();
  }
  return result;
}

void SharedFile::EndSnapshot() {
  snapshot_taken_ = false;
  snapshot_.reset();
  snapshot_size_ = 0;
}

Status DeleteFile(const std::string& host_path) {
  Result<int> held = HoldExclusively(host_path, "delete");
  if (!held) return held.error();
  Descriptor fd(*held);
  if (unlink(host_path.c_str()) != 0) return ErrnoError(errno, "delete", host_path);
  return {};
}

Status RenameFile(const std::string& from, const std::string& to) {
  Result<int> held = HoldExclusively(from, "rename");
  if (!held) return held.error();
  Descriptor fd(*held);
  // DOS never renamed over an existing file.
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
    if (errno != EINVAL && errno != ENOSYS) return ErrnoError(errno, "rename to " + to, from);
    // A file system without RENAME_NOREPLACE: link + unlink refuses an existing name as well.
    if (link(from.c_str(), to.c_str()) != 0) return ErrnoError(errno, "rename to " + to, from);
    if (unlink(from.c_str()) != 0) return ErrnoError(errno, "rename", from);
  }
  return FlushDirectory(to);
}

Status ReplaceFiles(std::span<const FileReplacement> files,
                    const std::function<void(ReplaceStep)>& reached) {
  const auto step = [&](ReplaceStep s) {
    if (reached) reached(s);
  };
  // The rebuilt files: nobody else may still be writing them, and each is on disk before its
  // name is.
  std::vector<Descriptor> rebuilt_fds;
  for (const FileReplacement& f : files) {
    Result<int> rebuilt = HoldExclusively(f.new_path, "replace with");
    if (!rebuilt) return rebuilt.error();
    rebuilt_fds.emplace_back(*rebuilt);
    if (fsync(rebuilt_fds.back().get()) != 0) return ErrnoError(errno, "flush", f.new_path);
  }
  step(ReplaceStep::kNewFileFlushed);

  // Every old file, held exclusively through all the renames: a set that belongs together (a
  // file and its index) is refused whole, before the first rename, while any of them is open at
  // another station, and no station can open one in between.
  std::vector<Descriptor> old_fds;
  for (size_t i = 0; i < files.size(); ++i) {
    const FileReplacement& f = files[i];
    if (Result<int> old = HoldExclusively(f.data_path, "replace"); old) {
      old_fds.emplace_back(*old);
      if (Status kept = KeepGroupAndMode(old_fds.back().get(), rebuilt_fds[i].get(), f.new_path);
          !kept) {
        return kept;
      }
    } else if (old.error().code != DosCode::kFileNotFound) {
      return old.error();
    }
  }
  step(ReplaceStep::kOldFileHeld);

  // One step each: a name always names either the whole old file or the whole new one (a delete
  // and a rename would leave a moment without the file, and a crash there would lose it).
  for (const FileReplacement& f : files) {
    if (rename(f.new_path.c_str(), f.data_path.c_str()) != 0) {
      return ErrnoError(errno, "replace " + f.data_path + " with", f.new_path);
    }
  }
  step(ReplaceStep::kRenamed);
  for (const FileReplacement& f : files) {
    if (Status flushed = FlushDirectory(f.data_path); !flushed) return flushed;
  }
  step(ReplaceStep::kDirectoryFlushed);
  return {};
}

Status ReplaceFile(const std::string& new_path, const std::string& data_path,
                   const std::function<void(ReplaceStep)>& reached) {
  const FileReplacement one{new_path, data_path};
  return ReplaceFiles(std::span<const FileReplacement>(&one, 1), reached);
}

}  // namespace platform
