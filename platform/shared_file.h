// Shared files of fixed-length records: what the programs asked of DOS's files and network locks,
// on one data directory that several stations use at once.
//
// Byte layout of the locks on every data file (open-file-description locks, so that two opens in
// one process are two stations, as two workstations were, and a lock ends with its descriptor or
// its process, never earlier):
//
//   [0, kSentinelOffset)   the records' bytes. The whole-file lock: exclusive over all of it.
//                          A station without it reads under a short shared lock on one record's
//                          bytes and writes under a short exclusive one.
//   kSentinelOffset, 1     the sentinel: shared by every open descriptor; delete, rename and
//                          replace take it exclusively, so they are refused while anyone else has
//                          the file open.
//
// Lock states of one SharedFile (every move is non-blocking; a conflict is error 70 and the
// caller's retry point, Recover(), does the waiting):
//
//   closed --Open()--> open (sentinel shared) --Lock()--> locked --Unlock()--> open
//                        |  ^                                |
//                        |  +--- re-open when the path ------+  (Lock() notices another station
//                        |       names another file             replaced the file)
//                        +--Close()--> closed
//
// Record numbers are 1-based; a read past the end gives zero bytes. Failures carry the DOS error
// numbers of dos_error.h.
//
// A data file is only ever a plain file of its own directory, whose level table governs it: a
// symbolic link, a second hard link, a FIFO, device or directory in its place is refused at once
// (64), never followed or waited on. A new file takes the directory's group (read and write for
// it); a rebuilt one the group and mode of the file it replaces.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_error.h"

namespace platform {

class UpdateJournal;

// Far beyond any record: 32,767 records of the longest record stay below 2^32.
inline constexpr off_t kSentinelOffset = off_t{1} << 40;

enum class OpenMode {
  kCreate,     // a missing file is created (empty)
  kMustExist,  // a missing file counts as empty and nothing is created (other modules' files)
};

enum class RecordLimit {
  k16Bit,  // record numbers are stored as 16-bit: above 32,767 is a bad record number (63)
  kNone,   // no limit beyond the sentinel
};

inline constexpr int64_t kMaxRecord16 = 32767;
// The most bytes of records a work file keeps in memory (see SharedFile::Write).
inline constexpr size_t kWriteBehindBytes = 64 * 1024;

class SharedFile {
 public:
  // Opens host_path shared for records of record_length bytes.
  // A closed file; Open() gives an open one.
  SharedFile() = default;

  static Result<SharedFile> Open(std::string host_path, int record_length,
                                 OpenMode mode = OpenMode::kCreate,
                                 RecordLimit limit = RecordLimit::k16Bit);
  // Creates a work file that must not exist yet: "already exists" (58) lets the caller take the
  // next stamp.
  static Result<SharedFile> CreateExclusive(std::string host_path, int record_length,
                                            RecordLimit limit = RecordLimit::k16Bit);

  SharedFile(SharedFile&& other) noexcept;
  SharedFile& operator=(SharedFile&& other) noexcept;
  SharedFile(const SharedFile&) = delete;
  SharedFile& operator=(const SharedFile&) = delete;
  ~SharedFile();

  // Record n into out (record_length bytes); past the end zero bytes, a short last record
  // zero-filled.
  Status Read(int64_t record, std::span<char> out);
  Result<std::string> Read(int64_t record);
  // Asks the processor for record n's bytes of the snapshot ahead of its read: a walk along a
  // ledger chain jumps about the file, and the next link is known before the record in hand is
  // dealt with. Nothing without a snapshot.
  void Prefetch(int64_t record) const;
  // Writes record n (exactly record_length bytes). On a full disk (61) the file keeps its length.
  //
  // A work file this open created (CreateExclusive) and holds under the whole-file lock, outside
  // any update, is this station's alone: no other station may read it while the lock is held. Its
  // writes to a run of neighbouring records (a report's work records, rewritten per customer; a
  // sort run) are kept in memory, at most kWriteBehindBytes, and go to the file in one write when
  // the run ends, before any truncate, flush, snapshot, unlock or close, and before the file joins
  // an update; its reads and its length see them at once. A full disk is then reported by the
  // call that writes them out.
  Status Write(int64_t record, std::string_view bytes);
  // Writes the records kept in memory to the file now.
  Status WriteBehindOut();
  bool has_writes_behind() const { return behind_count_ > 0; }

  Result<int64_t> LengthBytes() const;
  // Records the file holds; a short last record counts.
  Result<int64_t> RecordCount() const;
  // Cuts the file to its first `records` records.
  Status Truncate(int64_t records);
  // Writes the file's data through to the disk.
  Status Flush();

  // Whole-file lock; 70 while another station holds it or any record lock. Reads under it go to
  // the file itself. A must-exist file that is still missing locks nothing.
  Status Lock();
  Status Unlock();
  bool locked() const { return locked_; }

  // A pass over the whole file (a report, a listing, a rebuild): every record's bytes read at
  // once under one shared lock over all of them, 70 while another station writes any of them or
  // holds the whole-file lock, so the pass sees one moment of the file and never half an update.
  // Until EndSnapshot(), reads and the length come from the snapshot; a write, truncate or lock
  // through this descriptor ends it first. A file longer than 32,767 records of its length is
  // read per record as before (its snapshot would not be bounded by the format).
  Status TakeSnapshot();
  void EndSnapshot();
  bool has_snapshot() const { return snapshot_taken_; }
  // Several files of one pass, under their shared locks all at once (taken in the order given,
  // the global lock order), so the pass sees one moment of all of them. A file this open holds
  // under the whole-file lock is read under that lock.
  static Status TakeSnapshots(std::span<SharedFile* const> files);

  // Closes (and so unlocks) the file. Also done by the destructor.
  Status Close();

  bool is_open() const { return open_; }
  // A must-exist file that was missing: reads give zeros, writes 53.
  bool absent() const { return open_ && fd_ < 0; }
  const std::string& path() const { return path_; }
  int record_length() const { return record_length_; }
  // The descriptor, for the update journal's restore (platform/ only).
  int fd_for_journal() const { return fd_; }

 private:
  friend class UpdateJournal;
  SharedFile(std::string path, int record_length, OpenMode mode, RecordLimit limit)
      : path_(std::move(path)), record_length_(record_length), mode_(mode), limit_(limit) {}
  Status OpenDescriptor(bool exclusive_create);
  Status CheckRecord(int64_t record) const;
  Status ReadBytes(off_t offset, char* buffer, size_t size, size_t* done);
  // The write itself: bytes at record's place, a partly appended record cut off again.
  Status WriteThrough(int64_t record, std::string_view bytes);
  bool KeepsWritesBehind() const { return created_ && locked_ && journal_ == nullptr; }
  Status ShortLock(short type, off_t offset, off_t length);
  void DropReadAhead();
  void Release();
  // Shared lock on the records' bytes of the file the path names now (re-opened when another
  // station replaced it); 70 on a conflict.
  Status LockSharedForSnapshot();
  Status ReadSnapshot();
  void UnlockShared();
  // For the update journal: this open's share of the sentinel set aside while the journal's
  // replace holds the file exclusively.
  void DropSentinel();
  void TakeSentinel();

  std::string path_;
  int record_length_ = 0;
  OpenMode mode_ = OpenMode::kCreate;
  RecordLimit limit_ = RecordLimit::k16Bit;
  int fd_ = -1;
  bool open_ = false;
  bool locked_ = false;
  bool writable_ = false;
  dev_t device_ = 0;
  ino_t inode_ = 0;
  // Read-ahead of a forward scan: records ahead_first_ .. ahead_first_ + ahead_count_ - 1.
  std::vector<char> ahead_;
  int64_t ahead_first_ = 0;
  int64_t ahead_count_ = 0;
  int64_t last_read_ = 0;  // last record read without the lock; 0: none
  // The whole file as one pass read it (see TakeSnapshot).
  // Not zero-filled first: every byte is read from the file.
  std::unique_ptr<char[]> snapshot_;
  size_t snapshot_size_ = 0;
  // Under the whole-file lock nobody else changes the length: what this open last saw it to be
  // (-1: not known), so that an overwrite needs no look at the file first.
  int64_t locked_length_ = -1;
  bool snapshot_taken_ = false;
  UpdateJournal* journal_ = nullptr;  // the update this file is attached to, if any
  bool created_ = false;              // this open created the file (a work file)
  // Writes not yet in the file: records behind_first_ .. behind_first_ + behind_count_ - 1.
  std::string behind_;
  int64_t behind_first_ = 0;
  int64_t behind_count_ = 0;
};

// Deletes a data or work file; 70 while another station has it open, 53 when it is missing.
Status DeleteFile(const std::string& host_path);
// Renames a file (never over an existing one: 58); 70 while another station has it open.
Status RenameFile(const std::string& from, const std::string& to);

// The steps of ReplaceFile, for tests that stop the rebuilder between them.
enum class ReplaceStep { kNewFileFlushed, kOldFileHeld, kRenamed, kDirectoryFlushed };

// Puts the rebuilt file new_path (written whole) in place of data_path in one step: flushed to
// disk, refused (70) while another station has the data file open, renamed over it, the directory
// flushed. A missing data file is simply created by the rename. The rebuilder closes the new file
// first: a new file still open anywhere is refused (70) as well.
Status ReplaceFile(const std::string& new_path, const std::string& data_path,
                   const std::function<void(ReplaceStep)>& reached = {});

// Several rebuilt files that belong together (a data file and its index): every old file is
// held exclusively before the first rename, so the set is refused whole (70) while any of them
// is open at another station, and then each is renamed over its old name.
struct FileReplacement {
  std::string new_path;
  std::string data_path;
};
Status ReplaceFiles(std::span<const FileReplacement> files,
                    const std::function<void(ReplaceStep)>& reached = {});

}  // namespace platform
