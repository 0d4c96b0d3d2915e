// The update journal: an update that writes several records or files is all or nothing.
//
// An updater, holding the whole-file locks of the files it will write (taken in the global lock
// order), begins a journal, attaches those files, writes as it always did through them, and
// commits:
//
//   Result<UpdateJournal> journal = UpdateJournal::Begin(data_directory);
//   journal->Attach(customers);          // locked; keeps its length
//   journal->Attach(ledger);
//   journal->Keep(customers, 17);        // optional: saves record 17 now, one journal flush for all
//   customers.Write(17, ...); ledger.Write(n + 1, ...);   // each write first saves what it covers
//   journal->Commit();                   // the commit point: the journal is removed
//
// Every write or cut through an attached file first puts the bytes it overwrites into the
// journal and the journal on disk; an update that dies at any point is undone by the first station
// that would read or write one of the directory's files afterwards (shared_file.cpp calls
// DeadUpdatePending and RecoverDeadUpdates), so nobody ever sees half an update. An update that
// cannot go on calls Rollback(), which restores its files itself; an update dropped without
// Commit() or Rollback() (an unwinding error) is rolled back by the destructor as far as its files
// are still open, and by the next station otherwise.
//
// A rebuild that replaces files by rename declares its work files (AddWorkFile) before creating
// them and puts them in place with ReplaceFiles, which waits for nothing: while another station
// has an old file open it refuses (70) and changes nothing, so the caller's retry point waits and
// asks the file-in-use question with every lock still held. The journal's file format and the
// order of its steps are described in update_journal.cpp.
#pragma once

#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "platform/dos_error.h"
#include "platform/shared_file.h"

namespace platform {

// Flushes to disk at the journal and commit points (default on). A process kill never needs one;
// a power cut without them may lose the update in progress and leave it half done.
void SetUpdateFlushes(bool on);
bool UpdateFlushes();

// One file put in place of another by ReplaceFiles.
struct JournalReplacement {
  std::string new_path;   // the rebuilt work file, written whole and closed
  std::string data_path;  // the data file it replaces
  // The updater's own open of data_path (locked), if it has one: its share of the file does not
  // count as "open at another station". Stale after the rename: close it after Commit().
  SharedFile* held = nullptr;
};

class UpdateJournal {
 public:
  // Starts an update in directory (the data directory): a journal file of its own there, locked
  // for as long as this object lives.
  static Result<UpdateJournal> Begin(const std::string& directory);

  UpdateJournal() = default;
  UpdateJournal(UpdateJournal&& other) noexcept;
  UpdateJournal& operator=(UpdateJournal&& other) noexcept;
  UpdateJournal(const UpdateJournal&) = delete;
  UpdateJournal& operator=(const UpdateJournal&) = delete;
  // Without Commit(): Rollback() as far as the attached files are still open.
  ~UpdateJournal();

  // The file will be written or cut by this update. It must hold its whole-file lock until
  // Commit() and stay where it is (not moved). Its length now is what a rollback cuts it back to.
  // Attach the files in the global lock order: a recovering station locks them in this order.
  Status Attach(SharedFile& file);
  // Saves record n of an attached file now (a write saves it anyway); a record beyond the file's
  // length at Attach needs nothing. Declaring the records before the first write costs one journal
  // flush instead of one per record.
  Status Keep(SharedFile& file, int64_t record);
  // A work file (NAME.NEW) the update is about to create: removed if the update is undone.
  Status AddWorkFile(const std::string& path);

  // Puts rebuilt files in place of their data files, all or none: refused (70, nothing changed)
  // while another station has any old file open. From here on a stop ends with all new files;
  // only Commit() may follow.
  Status ReplaceFiles(std::span<const JournalReplacement> files);

  // The commit point: the attached files' data on disk, then the journal removed.
  Status Commit();
  // Commit() that leaves the work files in place, for the next program to name in a journal of
  // its own (CRCP's work files going on to MCSH).
  Status CommitKeepingWorkFiles();
  // Undoes the update: every attached file as it was at Attach, the work files removed, the
  // journal removed.
  Status Rollback();

  bool active() const { return fd_ >= 0; }
  const std::string& path() const { return path_; }

  // Called by SharedFile before it writes or cuts an attached file.
  Status BeforeWrite(SharedFile& file, int64_t first_record, int64_t last_record);
  Status BeforeTruncate(SharedFile& file, int64_t records);
  void Forget(SharedFile& file);

 private:
  struct Attached {
    SharedFile* file = nullptr;
    int id = 0;
    int64_t old_length = 0;  // bytes
    std::set<int64_t> saved;
    bool written = false;
  };
  Attached* Find(const SharedFile& file);
  Status Save(Attached& a, int64_t record);
  Status Sync();
  void Append(char type, const std::string& payload);
  void Close();

  std::string directory_;
  std::string path_;
  int fd_ = -1;
  int64_t written_bytes_ = 0;  // journal bytes on file
  std::string pending_;        // journal entries not yet written
  std::vector<Attached> files_;
  std::vector<std::string> work_files_;
  int next_id_ = 1;
  bool forward_ = false;    // the rename plan is complete: no undo any more
  bool lost_file_ = false;  // a written file was closed before the end
};

// True when directory holds the journal of a dead update; 70 while a station is recovering one.
Result<bool> DeadUpdatePending(const std::string& directory);
// Undoes (or, for a complete rename plan, finishes) every dead update of directory, each under
// the locks of its files; 70 while any of them is locked by another station.
Status RecoverDeadUpdates(const std::string& directory);

// Test only: called after every step that changes a file (a data write or cut, a journal write, a
// flush, a rename, a removal), so a crash test can stop the process right there. Set by the test
// in its own child process; nothing outside a test sets it.
enum class FileStep { kWrite, kTruncate, kJournalWrite, kFlush, kRename, kRemove };
using FileStepHook = void (*)(FileStep step, const std::string& path);
void SetFileStepHook(FileStepHook hook);
void ReachedFileStep(FileStep step, const std::string& path);

}  // namespace platform
