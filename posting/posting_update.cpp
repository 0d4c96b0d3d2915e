// The posting update (see posting_update.h).
#include "posting/posting_update.h"

#include <algorithm>
#include <utility>

#include "platform/recovery.h"

namespace posting {
namespace {

// Runs a posting as one journalled update: the constructor begins a journal and becomes the
// current update, Attach and Keep pass files and records to the journal, and Commit or Rollback
// ends it. Updates can nest: each saves the previous current pointer in outer_ and its destructor
// puts it back, so they must be destroyed in reverse order of construction.
PostingUpdate*& CurrentSlot() {
  static PostingUpdate* current = nullptr;
  return current;
}

}  // namespace

std::string DataDirectoryHostPath(std::source_location where) {
  // Any name of the directory gives its path; the directory is what comes before the last "/".
  const std::string path = lib::DataFileHostPath("ARCUSTS", where);
  // "/data/ARCUSTS" has its last slash at 5 and gives "/data"; a bare "ARCUSTS" gives ".".
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

PostingUpdate::PostingUpdate(std::source_location where)
    : journal_(platform::Recover(
          [&] { return platform::UpdateJournal::Begin(DataDirectoryHostPath(where)); }, where)),
      outer_(CurrentSlot()) {
  // Comes after the journal has begun: if that throws, no destructor runs to restore the slot.
  CurrentSlot() = this;
}

PostingUpdate::~PostingUpdate() {
  // Undo comes before ReleaseAdopted, while adopted files are still open and locked. The result is
  // dropped because a destructor must not throw during unwinding.
  if (!done_ && journal_.active()) (void)journal_.Rollback();
  ReleaseAdopted();
  CurrentSlot() = outer_;
}

void PostingUpdate::Attach(lib::DataFile& file, std::source_location where) {
  platform::Recover([&] { return journal_.Attach(file.Shared()); }, where);
  attached_.push_back(&file);
}

void PostingUpdate::Keep(lib::DataFile& file, int64_t record, std::source_location where) {
  platform::Recover([&] { return journal_.Keep(file.Shared(), record); }, where);
}

void PostingUpdate::KeepGlBatch(const GlFiles& files, const GlBatch& batch,
                                std::source_location where) {
  const auto records = GlBatchRecordsToOverwrite(files, batch, where);
  if (!records.ok()) return;
  for (int r : records->entries) Keep(files.entries, r, where);
  for (int r : records->budget) Keep(files.budget, r, where);
}

lib::DataFile& PostingUpdate::Adopt(std::unique_ptr<lib::DataFile> file,
                                    std::source_location where) {
  lib::DataFile& adopted = *file;
  // Stored before Attach, so a throw there still leaves the file to ReleaseAdopted. Growth of the
  // vector moves the pointers, not the files, so the returned reference holds until the update
  // ends.
  adopted_.push_back(std::move(file));
  Attach(adopted, where);
  return adopted;
}

bool PostingUpdate::Holds(const lib::DataFile& file) const {
  // Compares addresses: another DataFile object opened on the same file does not count.
  return std::find(attached_.begin(), attached_.end(), &file) != attached_.end();
}

void PostingUpdate::Commit(std::source_location where) {
  platform::Recover([&] { return journal_.Commit(); }, where);
  // Reached only if the commit returned; after a throw done_ stays false and the destructor rolls
  // back.
  done_ = true;
  ReleaseAdopted();
}

void PostingUpdate::Rollback(std::source_location where) {
  platform::Recover([&] { return journal_.Rollback(); }, where);
  done_ = true;
  ReleaseAdopted();
}

PostingUpdate* PostingUpdate::Current() { return CurrentSlot(); }

void PostingUpdate::ReleaseAdopted() {
  // Also run while unwinding: the platform calls report and never throw.
  for (auto& file : adopted_) {
    if (file->IsOpen() && file->IsLocked()) (void)file->Shared().Unlock();
    file->Close();
  }
  adopted_.clear();
}

}  // namespace posting
