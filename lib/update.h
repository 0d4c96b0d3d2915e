// An update that writes several records or files, all or nothing: the update journal
// (platform/update_journal.h) over the program's data files, every step through the retry point.
//
//   files.customers.Lock(); files.ledger.Lock();       // in the global lock order
//   lib::Update update({&files.customers, &files.ledger});
//   update.Keep(files.customers, record);              // optional: one journal flush for all
//   ... the writes, through the files as before ...
//   update.Commit();                                   // the commit point
//   files.ledger.Unlock(); files.customers.Unlock();
//
// Everything the update decides on is checked before the first write. An update that unwinds
// without Commit() (an error, a restart) is undone here as far as its files are still open, and
// by the next station otherwise; a stopped program's update is undone by the next station that
// opens, locks, reads or writes a file of the data directory.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <source_location>
#include <string_view>

#include "lib/data_file.h"
#include "platform/update_journal.h"

namespace lib {

class Update {
 public:
  // Begins the journal in the data directory and attaches files (each locked; their lengths now
  // are what an undo cuts them back to).
  explicit Update(std::initializer_list<DataFile*> files = {},
                  std::source_location where = std::source_location::current());
  Update(const Update&) = delete;
  Update& operator=(const Update&) = delete;
  ~Update();

  void Attach(DataFile& file, std::source_location where = std::source_location::current());
  // Saves record n of an attached file now (each write saves what it covers anyway).
  void Keep(DataFile& file, int64_t record,
            std::source_location where = std::source_location::current());
  // Before the work file NAME.NEW is created: removed if the update is undone.
  void AddWorkFile(std::string_view name,
                   std::source_location where = std::source_location::current());

  // One rebuilt file: NAME.NEW in place of NAME.RND; held is the run's own open of NAME.RND
  // (kept locked through the wait), or nullptr.
  struct Replacement {
    std::string_view name;
    DataFile* held = nullptr;
  };
  // Puts the rebuilt files in place, all or none. While another station has one of them open the
  // error handler waits and asks, every lock of the run still held; only Commit() may follow.
  // The held files name the old files afterwards: close or open them again after Commit().
  void ReplaceFiles(std::initializer_list<Replacement> files,
                    std::source_location where = std::source_location::current());

  void Commit(std::source_location where = std::source_location::current());
  // Undoes everything written since the update began and removes its work files.
  void Rollback(std::source_location where = std::source_location::current());
  bool Active() const { return journal_.active(); }

 private:
  platform::UpdateJournal journal_;
};

// Puts right, under their locks, every dead update of the data directory (KESTOVAN at start;
// any open, lock, read or write of a data file does the same for itself).
void RecoverDataDirectory(std::source_location where = std::source_location::current());

}  // namespace lib
