// The update journal and the recovery of dead updates.
//
// What it promises: an update that began a journal and attached its files ends, whatever stops it
// (a kill, a hang-up, an error, a power cut with the flushes on), either as a whole or not at all,
// and no station reads or writes a file of the directory while a dead update's half is on it.
//
// The journal file, UPDnnnnn.JNL beside the data files (the programs look only at NAME.RND and
// NAME.NEW, so they pass it by):
//
//   Bytes  Field
//   8      "KSVJNL01"
//   ...    entries, each: type (1 byte), payload length (4, little-endian), payload, check (4:
//          FNV-1a of type, length and payload). A torn last entry fails its check and ends the
//          journal: by rule (2) no data write depends on it.
//
//   'F' a file the update writes:  id (2), record length (4), old length in bytes (8), path
//   'R' a record's old bytes:      file id (2), record number (8), the bytes (as long as the file
//                                  then held, so a short last record comes back short)
//   'W' a work file to remove:     path
//   'P' one rename of the plan:    new path length (2), new path, data path
//   'C' the plan is complete: from here the update goes forward (renames), never back
//
// Locks on the journal file (open-file-description locks, so they end with the process):
//   byte 0  the updater's, exclusive, for its whole life: free means the updater is dead.
//   byte 1  a recovering station's, exclusive, taken before byte 0: while it is held other
//           stations wait (70) instead of reading the files being restored.
//
// Write-ordering rules of an update:
//   (1) The journal is created and byte 0 locked before anything else; the updater checks the
//       name still names its file, since a station may take an unlocked new journal for a dead
//       one and remove it.
//   (2) A record's old bytes and every file's old length are in the journal, written and (with the
//       flushes on) on disk, before the data write that changes them. So an undo never lacks what
//       it needs, and a journal that is torn at its end only lacks entries nothing depends on.
//   (3) Old bytes are read under the update's whole-file locks, so they are what every other
//       station saw.
//   (4) Commit: the data files on disk first, then the journal removed, then the directory on
//       disk. A journal on disk therefore always covers every data write that is not.
//   (5) A rename plan is put in the journal, complete, only after every new file is on disk and
//       every old file is held exclusively, and the renames come after it: a stop before the 'C'
//       entry is undone (the work files go), a stop after it is finished (the remaining renames).
//
// Recovery, by the first station that finds a journal whose byte 0 is free: byte 1, then byte 0,
// then the check that the name still names that journal (another station may have finished it);
// then the locks of the journal's files in the order the updater attached them (the global lock
// order); the old bytes written back and every file cut to its old length (or, past 'C', the
// remaining renames); the files on disk; the work files and the journal removed.
#include "platform/update_journal.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <optional>
#include <utility>

#include "platform/file_ops.h"
#include "platform/terminal.h"

namespace platform {

using namespace detail;

namespace {

constexpr char kMagic[] = "KSVJNL01";
constexpr size_t kMagicLength = 8;
constexpr off_t kLifeByte = 0;
constexpr off_t kRecoveryByte = 1;
constexpr int kStampAttempts = 1000;

bool g_flushes = true;
FileStepHook g_step_hook = nullptr;
// Set while this process restores a dead update: its own opens and locks must not look again.
bool g_recovering = false;

struct RecoveringScope {
  bool was = g_recovering;
  RecoveringScope() { g_recovering = true; }
  ~RecoveringScope() { g_recovering = was; }
};

void PutInt(std::string& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

uint64_t GetInt(std::string_view in, size_t at, int bytes) {
  uint64_t value = 0;
  for (int i = 0; i < bytes; ++i) {
    value |= uint64_t{static_cast<unsigned char>(in[at + static_cast<size_t>(i)])} << (8 * i);
  }
  return value;
}

uint32_t Check(std::string_view bytes) {
  uint32_t hash = 2166136261u;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return hash;
}

bool IsJournalName(const char* name) {
  const size_t n = std::strlen(name);
  return n == 12 && std::strncmp(name, "UPD", 3) == 0 && std::strcmp(name + 8, ".JNL") == 0;
}

std::string JournalPath(const std::string& directory, unsigned stamp) {
  char name[16];
  std::snprintf(name, sizeof name, "UPD%05u.JNL", stamp % 100000u);
  return directory + "/" + name;
}

Status WriteAll(int fd, std::string_view bytes, off_t offset, const std::string& path) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n =
        pwrite(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return ErrnoError(n < 0 ? errno : ENOSPC, "write", path);
    done += static_cast<size_t>(n);
  }
  return {};
}

Result<std::string> ReadAll(int fd, const std::string& path) {
  std::string bytes;
  char buffer[65536];
  off_t at = 0;
  for (;;) {
    const ssize_t n = pread(fd, buffer, sizeof buffer, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return ErrnoError(errno, "read", path);
    if (n == 0) return bytes;
    bytes.append(buffer, static_cast<size_t>(n));
    at += n;
  }
}

Status FlushFd(int fd, const std::string& path) {
  if (!g_flushes) return {};
  if (fdatasync(fd) != 0) return ErrnoError(errno, "flush", path);
  ReachedFileStep(FileStep::kFlush, path);
  return {};
}

Status RemovePath(const std::string& path) {
  if (unlink(path.c_str()) != 0 && errno != ENOENT) return ErrnoError(errno, "remove", path);
  ReachedFileStep(FileStep::kRemove, path);
  return {};
}

bool Exists(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0;
}

// What a dead update's journal says.
struct Plan {
  struct File {
    int id = 0;
    int record_length = 0;
    int64_t old_length = 0;
    std::string path;
  };
  struct Record {
    int id = 0;
    int64_t record = 0;
    std::string bytes;
  };
  std::vector<File> files;
  std::vector<Record> records;
  std::vector<std::string> work_files;
  std::vector<std::pair<std::string, std::string>> renames;  // new, data
  bool forward = false;
};

Plan Parse(std::string_view journal) {
  Plan plan;
  if (journal.size() < kMagicLength || journal.substr(0, kMagicLength) != kMagic) return plan;
  size_t at = kMagicLength;
  while (at + 5 <= journal.size()) {
    const char type = journal[at];
    const size_t length = GetInt(journal, at + 1, 4);
    if (length > journal.size() || at + 5 + length + 4 > journal.size()) break;
    const std::string_view entry = journal.substr(at, 5 + length);
    if (GetInt(journal, at + 5 + length, 4) != Check(entry)) break;
    const std::string_view p = entry.substr(5);
    at += 5 + length + 4;
    switch (type) {
      case 'F':
        if (p.size() < 14) return plan;
        plan.files.push_back({static_cast<int>(GetInt(p, 0, 2)), static_cast<int>(GetInt(p, 2, 4)),
                              static_cast<int64_t>(GetInt(p, 6, 8)), std::string(p.substr(14))});
        break;
      case 'R':
        if (p.size() < 10) return plan;
        plan.records.push_back({static_cast<int>(GetInt(p, 0, 2)),
                                static_cast<int64_t>(GetInt(p, 2, 8)), std::string(p.substr(10))});
        break;
      case 'W':
        plan.work_files.emplace_back(p);
        break;
      case 'P': {
        if (p.size() < 2) return plan;
        const size_t n = GetInt(p, 0, 2);
        if (2 + n > p.size()) return plan;
        plan.renames.emplace_back(std::string(p.substr(2, n)), std::string(p.substr(2 + n)));
        break;
      }
      case 'C':
        plan.forward = true;
        break;
      default:
        return plan;
    }
  }
  return plan;
}

// Restores one file as the journal saw it: the saved records written back, then the file cut to
// its old length (which also drops every appended record).
Status RestoreFile(int fd, const Plan::File& file, const Plan& plan) {
  for (const Plan::Record& r : plan.records) {
    if (r.id != file.id) continue;
    const off_t offset = static_cast<off_t>(r.record - 1) * file.record_length;
    if (Status wrote = WriteAll(fd, r.bytes, offset, file.path); !wrote) return wrote;
    ReachedFileStep(FileStep::kWrite, file.path);
  }
  if (ftruncate(fd, static_cast<off_t>(file.old_length)) != 0) {
    return ErrnoError(errno, "truncate", file.path);
  }
  ReachedFileStep(FileStep::kTruncate, file.path);
  return {};
}

Status FinishPlan(const Plan& plan) {
  for (const auto& [new_path, data_path] : plan.renames) {
    if (!Exists(new_path)) continue;  // renamed before the stop
    if (rename(new_path.c_str(), data_path.c_str()) != 0) {
      return ErrnoError(errno, "replace " + data_path + " with", new_path);
    }
    ReachedFileStep(FileStep::kRename, data_path);
  }
  for (const auto& [new_path, data_path] : plan.renames) {
    if (g_flushes) {
      if (Status flushed = FlushDirectory(data_path); !flushed) return flushed;
    }
  }
  return {};
}

// Undoes or finishes the dead update whose journal fd holds (both lock bytes taken).
Status RecoverLocked(int fd, const std::string& journal_path) {
  RecoveringScope scope;
  Result<std::string> bytes = ReadAll(fd, journal_path);
  if (!bytes) return bytes.error();
  const Plan plan = Parse(*bytes);
  if (plan.forward) {
    if (Status finished = FinishPlan(plan); !finished) return finished;
  } else {
    // The dead update's files, locked in its own (the global) order.
    std::vector<SharedFile> files;
    for (const Plan::File& f : plan.files) {
      Result<SharedFile> opened =
          SharedFile::Open(f.path, f.record_length, OpenMode::kMustExist, RecordLimit::kNone);
      if (!opened) return opened.error();
      if (Status locked = opened->Lock(); !locked) return locked;
      files.push_back(std::move(*opened));
    }
    for (size_t i = 0; i < files.size(); ++i) {
      if (files[i].absent()) continue;
      if (Status restored = RestoreFile(files[i].fd_for_journal(), plan.files[i], plan); !restored) {
        return restored;
      }
    }
    for (size_t i = 0; i < files.size(); ++i) {
      if (files[i].absent()) continue;
      if (Status flushed = FlushFd(files[i].fd_for_journal(), plan.files[i].path); !flushed) {
        return flushed;
      }
    }
  }
  for (const std::string& work : plan.work_files) {
    if (Status removed = RemovePath(work); !removed) return removed;
  }
  if (Status removed = RemovePath(journal_path); !removed) return removed;
  if (g_flushes) return FlushDirectory(journal_path);
  return {};
}

enum class JournalState { kGone, kLive, kBeingRecovered, kDead };

// Looks at one journal; for kDead, *held gets its descriptor with both lock bytes taken.
JournalState Probe(const std::string& path, int* held) {
  const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return JournalState::kGone;
  if (LockRange(fd, F_WRLCK, kRecoveryByte, 1) != 0) {
    close(fd);
    return JournalState::kBeingRecovered;
  }
  if (LockRange(fd, F_WRLCK, kLifeByte, 1) != 0) {
    close(fd);  // drops the recovery byte too
    return JournalState::kLive;
  }
  if (!SameFile(fd, path)) {
    close(fd);  // committed or recovered meanwhile
    return JournalState::kGone;
  }
  if (held != nullptr) {
    *held = fd;
  } else {
    close(fd);
  }
  return JournalState::kDead;
}

// The directory's journals as one scan found them. A scan is trusted again while the directory is
// unchanged, but only if it was taken well after the directory's last change: a journal created in
// the same tick of the file system's clock would not change the time stamp.
struct Scan {
  timespec modified{};
  bool trusted = false;
  std::vector<std::string> journals;
};
std::map<std::string, Scan>& Scans() {
  static std::map<std::string, Scan> scans;
  return scans;
}
constexpr int64_t kClockTickNs = 100'000'000;

int64_t Ns(const timespec& t) { return int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec; }

Result<std::vector<std::string>> Journals(const std::string& named) {
  const std::string directory = named.empty() ? "." : named;
  struct stat dir {};
  if (stat(directory.c_str(), &dir) != 0) return std::vector<std::string>{};
  Scan& scan = Scans()[directory];
  if (scan.trusted && scan.modified.tv_sec == dir.st_mtim.tv_sec &&
      scan.modified.tv_nsec == dir.st_mtim.tv_nsec) {
    return scan.journals;
  }
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  DIR* d = opendir(directory.c_str());
  if (d == nullptr) return ErrnoError(errno, "list", directory);
  std::vector<std::string> found;
  while (const dirent* e = readdir(d)) {
    if (IsJournalName(e->d_name)) found.push_back(directory + "/" + e->d_name);
  }
  closedir(d);
  std::sort(found.begin(), found.end());
  scan.modified = dir.st_mtim;
  scan.trusted = Ns(now) - Ns(dir.st_mtim) > kClockTickNs;
  scan.journals = found;
  return found;
}

}  // namespace

void SetUpdateFlushes(bool on) { g_flushes = on; }
bool UpdateFlushes() { return g_flushes; }

void SetFileStepHook(FileStepHook hook) { g_step_hook = hook; }
void ReachedFileStep(FileStep step, const std::string& path) {
  if (g_step_hook != nullptr) g_step_hook(step, path);
}

Result<bool> DeadUpdatePending(const std::string& directory) {
  if (g_recovering) return false;
  Result<std::vector<std::string>> journals = Journals(directory);
  if (!journals) return journals.error();
  for (const std::string& path : *journals) {
    switch (Probe(path, nullptr)) {
      case JournalState::kDead:
        return true;
      case JournalState::kBeingRecovered:
        return InUse(path);
      case JournalState::kGone:
      case JournalState::kLive:
        break;
    }
  }
  return false;
}

Status RecoverDeadUpdates(const std::string& directory) {
  if (g_recovering) return {};
  Result<std::vector<std::string>> journals = Journals(directory);
  if (!journals) return journals.error();
  for (const std::string& path : *journals) {
    int fd = -1;
    switch (Probe(path, &fd)) {
      case JournalState::kDead: {
        const Status recovered = RecoverLocked(fd, path);
        close(fd);
        if (!recovered) return recovered;
        break;
      }
      case JournalState::kBeingRecovered:
        return InUse(path);
      case JournalState::kGone:
      case JournalState::kLive:
        break;
    }
  }
  return {};
}

Result<UpdateJournal> UpdateJournal::Begin(const std::string& directory) {
  UpdateJournal journal;
  journal.directory_ = directory.empty() ? "." : directory;
  const auto first = static_cast<unsigned>(getpid());
  for (unsigned i = 0; i < kStampAttempts; ++i) {
    const std::string path = JournalPath(journal.directory_, first + i);
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, kFileMode);
    if (fd < 0) {
      if (errno == EEXIST) continue;  // another update's stamp
      return ErrnoError(errno, "create journal", path);
    }
    // See (1): locked, and still ours.
    if (fchmod(fd, kFileMode) != 0 || LockRange(fd, F_WRLCK, kLifeByte, 1) != 0 ||
        !SameFile(fd, path)) {
      close(fd);
      continue;
    }
    journal.fd_ = fd;
    journal.path_ = path;
    journal.pending_.assign(kMagic, kMagicLength);
    return journal;
  }
  return MakeError(DosCode::kFileAlreadyExists, "no free journal name in " + journal.directory_);
}

UpdateJournal::UpdateJournal(UpdateJournal&& other) noexcept { *this = std::move(other); }

UpdateJournal& UpdateJournal::operator=(UpdateJournal&& other) noexcept {
  if (this != &other) {
    if (active()) (void)Rollback();
    directory_ = std::move(other.directory_);
    path_ = std::move(other.path_);
    fd_ = std::exchange(other.fd_, -1);
    written_bytes_ = std::exchange(other.written_bytes_, 0);
    pending_ = std::move(other.pending_);
    files_ = std::move(other.files_);
    work_files_ = std::move(other.work_files_);
    next_id_ = other.next_id_;
    forward_ = std::exchange(other.forward_, false);
    lost_file_ = std::exchange(other.lost_file_, false);
    for (Attached& a : files_) a.file->journal_ = this;
  }
  return *this;
}

UpdateJournal::~UpdateJournal() {
  if (active()) (void)Rollback();
}

UpdateJournal::Attached* UpdateJournal::Find(const SharedFile& file) {
  for (Attached& a : files_) {
    if (a.file == &file) return &a;
  }
  return nullptr;
}

void UpdateJournal::Append(char type, const std::string& payload) {
  std::string entry(1, type);
  PutInt(entry, payload.size(), 4);
  entry += payload;
  const uint32_t check = Check(entry);
  pending_ += entry;
  PutInt(pending_, check, 4);
}

// See (2): the entries go to the journal, and the journal to disk, before the write they cover.
Status UpdateJournal::Sync() {
  if (pending_.empty()) return {};
  if (Status wrote = WriteAll(fd_, pending_, static_cast<off_t>(written_bytes_), path_); !wrote) {
    // A torn entry at the end is harmless (see the format), but the next one must not follow it.
    if (ftruncate(fd_, static_cast<off_t>(written_bytes_)) != 0) return wrote;
    return wrote;
  }
  written_bytes_ += static_cast<int64_t>(pending_.size());
  pending_.clear();
  ReachedFileStep(FileStep::kJournalWrite, path_);
  return FlushFd(fd_, path_);
}

Status UpdateJournal::Attach(SharedFile& file) {
  if (!active()) return MakeError(DosCode::kBadFileNumber, "no update journal");
  if (forward_) return MakeError(DosCode::kBadFileMode, "update already replaced its files");
  if (Find(file) != nullptr) return {};
  if (!file.locked()) return MakeError(DosCode::kBadFileMode, "not locked: " + file.path());
  if (file.journal_ != nullptr) return MakeError(DosCode::kBadFileMode, "in another update");
  if (Status out = file.WriteBehindOut(); !out) return out;  // the journal sees the file itself
  Result<int64_t> length = file.LengthBytes();
  if (!length) return length.error();
  Attached a;
  a.file = &file;
  a.id = next_id_++;
  a.old_length = *length;
  std::string payload;
  PutInt(payload, static_cast<uint64_t>(a.id), 2);
  PutInt(payload, static_cast<uint64_t>(file.record_length()), 4);
  PutInt(payload, static_cast<uint64_t>(a.old_length), 8);
  payload += file.path();
  Append('F', payload);
  files_.push_back(std::move(a));
  file.journal_ = this;
  return {};
}

// See (3): read under the update's lock on the file.
Status UpdateJournal::Save(Attached& a, int64_t record) {
  const int64_t length = a.file->record_length();
  const int64_t offset = (record - 1) * length;
  if (record < 1 || offset >= a.old_length || a.saved.count(record) != 0) return {};
  const int64_t present = std::min(length, a.old_length - offset);
  std::string bytes(static_cast<size_t>(length), '\0');
  size_t done = 0;
  if (Status read = a.file->ReadBytes(static_cast<off_t>(offset), bytes.data(), bytes.size(), &done);
      !read) {
    return read;
  }
  bytes.resize(static_cast<size_t>(present));
  std::string payload;
  PutInt(payload, static_cast<uint64_t>(a.id), 2);
  PutInt(payload, static_cast<uint64_t>(record), 8);
  payload += bytes;
  Append('R', payload);
  a.saved.insert(record);
  return {};
}

Status UpdateJournal::Keep(SharedFile& file, int64_t record) {
  Attached* a = Find(file);
  if (a == nullptr) return MakeError(DosCode::kBadFileMode, "not in the update: " + file.path());
  return Save(*a, record);
}

Status UpdateJournal::AddWorkFile(const std::string& path) {
  if (!active()) return MakeError(DosCode::kBadFileNumber, "no update journal");
  work_files_.push_back(path);
  Append('W', path);
  return Sync();  // before the file exists, see (2)
}

Status UpdateJournal::BeforeWrite(SharedFile& file, int64_t first_record, int64_t last_record) {
  Attached* a = Find(file);
  if (a == nullptr) return {};
  if (forward_) return MakeError(DosCode::kBadFileMode, "write after the files were replaced");
  for (int64_t r = first_record; r <= last_record; ++r) {
    if (Status saved = Save(*a, r); !saved) return saved;
  }
  a->written = true;
  return Sync();
}

Status UpdateJournal::BeforeTruncate(SharedFile& file, int64_t records) {
  Attached* a = Find(file);
  if (a == nullptr) return {};
  const int64_t length = file.record_length();
  const int64_t old_records = (a->old_length + length - 1) / length;
  return BeforeWrite(file, records + 1, old_records);
}

void UpdateJournal::Forget(SharedFile& file) {
  std::erase_if(files_, [&](const Attached& a) {
    if (a.file != &file) return false;
    if (a.written) lost_file_ = true;
    return true;
  });
}

Status UpdateJournal::ReplaceFiles(std::span<const JournalReplacement> files) {
  if (!active()) return MakeError(DosCode::kBadFileNumber, "no update journal");
  // The new files: nobody else still has them open, and each is on disk before its name is.
  std::vector<Descriptor> rebuilt;
  for (const JournalReplacement& f : files) {
    Result<int> fd = HoldExclusively(f.new_path, "replace with");
    if (!fd) return fd.error();
    rebuilt.emplace_back(*fd);
    if (g_flushes && fsync(rebuilt.back().get()) != 0) {
      return ErrnoError(errno, "flush", f.new_path);
    }
  }
  // The old files held exclusively, the updater's own shares set aside: refused as a whole while
  // another station has any of them open. The updater's whole-file locks stay: nothing can be
  // written meanwhile, and a refusal changes nothing.
  std::vector<SharedFile*> own;
  const auto give_back = [&] {
    for (SharedFile* f : own) f->TakeSentinel();
  };
  std::vector<Descriptor> old_files;
  for (const JournalReplacement& f : files) {
    if (f.held != nullptr && f.held->is_open() && !f.held->absent()) {
      f.held->DropSentinel();
      own.push_back(f.held);
    }
    if (Result<int> fd = HoldExclusively(f.data_path, "replace"); fd) {
      old_files.emplace_back(*fd);
    } else if (fd.error().code != DosCode::kFileNotFound) {
      give_back();
      return fd.error();
    }
  }
  // See (5): the plan, complete, before the first rename.
  for (const JournalReplacement& f : files) {
    std::string payload;
    PutInt(payload, f.new_path.size(), 2);
    payload += f.new_path + f.data_path;
    Append('P', payload);
  }
  Append('C', {});
  if (Status synced = Sync(); !synced) {
    give_back();
    return synced;
  }
  forward_ = true;
  // One step each (a delete and a rename would leave a moment without the file).
  for (const JournalReplacement& f : files) {
    if (rename(f.new_path.c_str(), f.data_path.c_str()) != 0) {
      return ErrnoError(errno, "replace " + f.data_path + " with", f.new_path);
    }
    ReachedFileStep(FileStep::kRename, f.data_path);
  }
  if (g_flushes) {
    for (const JournalReplacement& f : files) {
      if (Status flushed = FlushDirectory(f.data_path); !flushed) return flushed;
    }
  }
  return {};
}

void UpdateJournal::Close() {
  for (Attached& a : files_) a.file->journal_ = nullptr;
  files_.clear();
  work_files_.clear();
  pending_.clear();
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

// See (4).
Status UpdateJournal::Commit() {
  if (!active()) return MakeError(DosCode::kBadFileNumber, "no update journal");
  if (g_flushes && !forward_) {
    for (Attached& a : files_) {
      if (!a.written) continue;
      if (Status flushed = a.file->Flush(); !flushed) return flushed;
      ReachedFileStep(FileStep::kFlush, a.file->path());
    }
  }
  // Work files not renamed in (a plan's new files are gone by now).
  for (const std::string& work : work_files_) {
    if (Status removed = RemovePath(work); !removed) return removed;
  }
  if (written_bytes_ > 0) {
    if (Status removed = RemovePath(path_); !removed) return removed;
    if (g_flushes) {
      if (Status flushed = FlushDirectory(path_); !flushed) return flushed;
    }
  } else if (unlink(path_.c_str()) != 0 && errno != ENOENT) {
    return ErrnoError(errno, "remove", path_);
  }
  Close();
  // The update is whole: a hang-up or end signal that came during it ends the program now.
  EndIfAsked();
  return {};
}

Status UpdateJournal::CommitKeepingWorkFiles() {
  work_files_.clear();
  return Commit();
}

Status UpdateJournal::Rollback() {
  if (!active()) return {};
  if (forward_) return Commit();  // past the plan there is only forward
  // Restored through the updater's own opens, which hold the locks.
  Plan plan;
  for (const Attached& a : files_) {
    plan.files.push_back({a.id, a.file->record_length(), a.old_length, a.file->path()});
  }
  if (lost_file_) {
    // A written file was closed first: only a station holding all the locks can undo it. The
    // journal stays and is dead once this object lets it go.
    Close();
    return MakeError(DosCode::kBadFileNumber, "update left to recovery: " + path_);
  }
  Result<std::string> bytes = ReadAll(fd_, path_);
  if (!bytes) {
    Close();
    return bytes.error();
  }
  plan.records = Parse(*bytes).records;
  // Entries not yet written were never needed: no write followed them.
  Status status;
  for (size_t i = 0; i < files_.size() && status; ++i) {
    if (!files_[i].written || files_[i].file->absent()) continue;
    status = RestoreFile(files_[i].file->fd_for_journal(), plan.files[i], plan);
    if (status) status = FlushFd(files_[i].file->fd_for_journal(), plan.files[i].path);
  }
  if (!status) {
    // The journal stays, unlocked when this object goes: the next station finishes the undo.
    Close();
    return status;
  }
  for (const std::string& work : work_files_) {
    if (Status removed = RemovePath(work); !removed) status = removed;
  }
  if (status) status = RemovePath(path_);
  Close();
  return status;
}

}  // namespace platform
