// The program's data files: each opened shared by its open routine from a base name (ARCUSTS ->
// the data directory's ARCUSTS.RND), every read, write and lock run through the retry point, so
// a lock held by another station becomes the error handler's wait and question and any other
// failure its report. Every open file is known to CloseAllFiles, which runs before a hand-over.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <source_location>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lib/record_view.h"
#include "platform/shared_file.h"

namespace lib {

// What CloseAllFiles closes: data files and the report channel.
class OpenFile {
 public:
  OpenFile();
  virtual ~OpenFile();
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  virtual void CloseForHandOver() = 0;
};

// Closes every open file of the program (data files and the report channel).
void CloseAllFiles();

enum class FileKind { kData, kWork };

class DataFile final : public OpenFile {
 public:
  DataFile() = default;
  ~DataFile() override;

  // Opens NAME.RND (or NAME.NEW for a work file) of the data directory. A must-exist file that
  // is missing counts as empty and is not created (files of modules not installed).
  void Open(std::string_view name, int record_length,
            platform::OpenMode mode = platform::OpenMode::kCreate, FileKind kind = FileKind::kData,
            std::source_location where = std::source_location::current());
  // Creates a work file that must not exist; false when it does (take the next stamp).
  bool CreateWork(std::string_view name, int record_length,
                  std::source_location where = std::source_location::current());
  bool IsOpen() const { return file_.is_open(); }
  const std::string& Name() const { return name_; }
  const std::string& HostPath() const { return file_.path(); }
  int RecordLength() const { return file_.record_length(); }

  // Record n (1-based); past the end an all-zero record.
  RecordView Read(int64_t record, std::source_location where = std::source_location::current());
  // The same into a record of this file's length that the caller keeps from read to read (a walk
  // over many records then takes no allocation per record).
  void ReadInto(int64_t record, RecordView& into,
                std::source_location where = std::source_location::current());
  void ReadInto(int64_t record, std::span<char> into,
                std::source_location where = std::source_location::current());
  // See platform::SharedFile::Prefetch.
  void Prefetch(int64_t record) const { file_.Prefetch(record); }
  void Write(int64_t record, const RecordView& bytes,
             std::source_location where = std::source_location::current());
  // Records the file holds (a file of length 0 holds none).
  int64_t RecordCount(std::source_location where = std::source_location::current());
  // The file's length in bytes (a file cut inside a record is not a whole number of records).
  int64_t LengthBytes(std::source_location where = std::source_location::current());
  void Truncate(int64_t records, std::source_location where = std::source_location::current());
  void Flush(std::source_location where = std::source_location::current());
  // Writes the records a work file keeps in memory (platform::SharedFile::Write) to it now,
  // without the flush to the disk.
  void WriteBehindOut(std::source_location where = std::source_location::current());

  // The whole-file lock of an update; the wait for another station's lock is the error
  // handler's. After it the file is the one the name holds now (another station may have
  // replaced it).
  void Lock(std::source_location where = std::source_location::current());
  void Unlock(std::source_location where = std::source_location::current());
  bool IsLocked() const { return file_.locked(); }
  // Unlocks, closes and opens the file again, so the next read sees other stations' writes.
  void ReopenAfterWrite(std::source_location where = std::source_location::current());
  void Close();

  void CloseForHandOver() override { Close(); }
  // The open file itself, for an update's journal (lib/update.h).
  platform::SharedFile& Shared() { return file_; }

 private:
  friend class FilePass;
  std::string name_;
  FileKind kind_ = FileKind::kData;
  platform::OpenMode mode_ = platform::OpenMode::kCreate;
  platform::SharedFile file_;
};

// A pass over whole files: a report, a listing, a rebuild or a check that reads every record.
// The files are read at once, each whole, all under their shared locks together (taken in the
// order given, the global lock order: ARINDEX, AROVER, ARCUSTS, ARBKET, ...), so the pass sees
// one moment of all of them and never the half of another station's update; the locks are let
// go as soon as the bytes are in memory. Until the pass ends its reads come from memory instead
// of a lock and a read per record. The wait for a station that is writing is the error
// handler's. A file the pass writes to, locks or re-opens leaves the pass and is read from disk
// again. Files that are not open are passed over; a file the program holds under the whole-file
// lock (housekeeping) is read under that lock.
//
// Memory: the files' lengths, at most 32,767 records of each file's record length.
class FilePass {
 public:
  FilePass(std::initializer_list<DataFile*> files,
           std::source_location where = std::source_location::current());
  ~FilePass();
  FilePass(const FilePass&) = delete;
  FilePass& operator=(const FilePass&) = delete;

 private:
  std::vector<DataFile*> files_;
};

// The frame's names for the update discipline.
inline void WholeFileLock(DataFile& file,
                          std::source_location where = std::source_location::current()) {
  file.Lock(where);
}
inline void ReopenAfterWrite(DataFile& file,
                             std::source_location where = std::source_location::current()) {
  file.ReopenAfterWrite(where);
}

// Host paths of a data file (NAME.RND) and a work file (NAME.NEW) of the data directory.
std::string DataFileHostPath(std::string_view name,
                             std::source_location where = std::source_location::current());
std::string WorkFileHostPath(std::string_view name,
                             std::source_location where = std::source_location::current());

// Removes a work file; a missing one is no error, and one that another station has open is left
// to that station.
void RemoveWorkFile(std::string_view name,
                    std::source_location where = std::source_location::current());
// Puts the rebuilt NAME.NEW in place of NAME.RND in one step (refused while others have it open:
// the error handler's wait).
void ReplaceDataFile(std::string_view name,
                     std::source_location where = std::source_location::current());
// Puts several rebuilt files that belong together in place: refused whole, before the first
// rename, while any of them is open at another station.
void ReplaceDataFiles(std::initializer_list<std::string_view> names,
                      std::source_location where = std::source_location::current());

}  // namespace lib
