// One posting (a TRNP transaction, a CRCP receipt, an MCSH receipt) as one update: all or nothing
// through the update journal (platform/update_journal.h). The posting locks its files in the
// global lock order as before and attaches each as it is locked; every write through an attached
// file first saves what it overwrites; Commit() is the posting's commit point. A posting that
// stops before it (a kill, a hang-up, an error that unwinds) is undone: by its own destructor as
// far as it still can, else by the first station that touches one of its files.
//
// While an update is current, the re-opens between the writes of a posting (ReopenLocked) are
// left out: a file must stay open and locked until the commit, and the journal, not the order on
// disk, is what keeps a half-written posting from being seen.
#pragma once

#include <memory>
#include <source_location>
#include <string>
#include <vector>

#include "lib/data_file.h"
#include "posting/gl_files.h"
#include "platform/update_journal.h"

namespace posting {

class PostingUpdate {
 public:
  // Begins the journal in the data directory.
  explicit PostingUpdate(std::source_location where = std::source_location::current());
  // Without Commit(): rolled back. Files the update adopted are unlocked and closed.
  ~PostingUpdate();
  PostingUpdate(const PostingUpdate&) = delete;
  PostingUpdate& operator=(const PostingUpdate&) = delete;

  // The caller locked file; attach in the global lock order.
  void Attach(lib::DataFile& file, std::source_location where = std::source_location::current());
  // Saves record n of an attached file now: records declared before the first write cost one
  // journal flush together instead of one each.
  void Keep(lib::DataFile& file, int64_t record,
            std::source_location where = std::source_location::current());
  // Keep() for every record a G/L batch will overwrite (nothing when its checks refuse it: the
  // batch then refuses too, and each write saves what it covers).
  void KeepGlBatch(const GlFiles& files, const GlBatch& batch,
                   std::source_location where = std::source_location::current());
  // A file the update opened and locked itself (a sales-history year): attached, and kept open
  // and locked by the update until it ends.
  lib::DataFile& Adopt(std::unique_ptr<lib::DataFile> file,
                       std::source_location where = std::source_location::current());
  bool Holds(const lib::DataFile& file) const;

  // The commit point.
  void Commit(std::source_location where = std::source_location::current());
  // Undoes every write of the update.
  void Rollback(std::source_location where = std::source_location::current());

  // The update in progress in this program, or nullptr.
  static PostingUpdate* Current();

 private:
  void ReleaseAdopted();

  platform::UpdateJournal journal_;
  std::vector<const lib::DataFile*> attached_;
  std::vector<std::unique_ptr<lib::DataFile>> adopted_;
  PostingUpdate* outer_ = nullptr;
  bool done_ = false;
};

// The data directory's host path (where the journals go).
std::string DataDirectoryHostPath(std::source_location where = std::source_location::current());

}  // namespace posting
