// Data files through the retry point, and the list of open files that CloseAllFiles closes.
#include "lib/data_file.h"

#include <algorithm>
#include <vector>

#include "lib/common.h"
#include "lib/sphelp.h"
#include "platform/host_path.h"
#include "platform/recovery.h"

namespace lib {
namespace {

// A static inside the function is built on first use, so an OpenFile with static lifetime can
// register during start-up. The list is then complete before that object is, and is destroyed
// after it.
std::vector<OpenFile*>& OpenFiles() {
  static std::vector<OpenFile*> files;
  return files;
}

// A path that cannot be mapped goes to the error handler like a failed read, so callers get a
// plain string and test no result.
std::string MapPath(const std::string& dos_path, std::source_location where) {
  return platform::Recover([&] { return platform::HostPath(dos_path); }, where);
}

}  // namespace

// Registered when constructed, not when opened, so the list also holds closed files and
// CloseForHandOver has to accept them.
OpenFile::OpenFile() { OpenFiles().push_back(this); }

// Without this, CloseAllFiles would call through a pointer to a destroyed object.
OpenFile::~OpenFile() { std::erase(OpenFiles(), this); }

void CloseAllFiles() {
  // A copy: closing may not change the list, but a file's owner may be destroyed later.
  const std::vector<OpenFile*> files = OpenFiles();
  for (OpenFile* file : files) file->CloseForHandOver();
}

std::string DataFileHostPath(std::string_view name, std::source_location where) {
  return MapPath(DataFilePath(Common(), name), where);
}

std::string WorkFileHostPath(std::string_view name, std::source_location where) {
  return MapPath(WorkFilePath(Common(), name), where);
}

// No question from a destructor: records a work file still keeps go out as well as they can.
DataFile::~DataFile() {
  // Calls file_.Close() and not Close(), which could reach the error handler through
  // WriteBehindOut; a handler that ends the program by an exception must not do so out of a
  // destructor.
  if (file_.is_open()) (void)file_.Close();
}

void DataFile::Open(std::string_view name, int record_length, platform::OpenMode mode,
                    FileKind kind, std::source_location where) {
  // Comes first so that records kept for the previous file are written while file_ still refers to
  // it.
  Close();
  // Name, kind and mode are remembered because ReopenAfterWrite opens the file again from them.
  name_ = std::string(name);
  kind_ = kind;
  mode_ = mode;
  const std::string path =
      kind == FileKind::kWork ? WorkFileHostPath(name, where) : DataFileHostPath(name, where);
  file_ = platform::Recover([&] { return platform::SharedFile::Open(path, record_length, mode); },
                            where);
}

bool DataFile::CreateWork(std::string_view name, int record_length, std::source_location where) {
  Close();
  const std::string path = WorkFileHostPath(name, where);
  // "Already exists" is an answer, not a failure: the caller takes the next stamp.
  const bool created = platform::Recover(
      [&]() -> platform::Result<bool> {
        // Runs again on each retry. Returning false counts as success for Recover, so an existing
        // file raises no question, while other errors are handed back for the handler to decide.
        auto opened = platform::SharedFile::CreateExclusive(path, record_length);
        if (opened.ok()) {
          file_ = std::move(opened).value();
          return true;
        }
        if (opened.error().code == platform::DosCode::kFileAlreadyExists) return false;
        return opened.error();
      },
      where);
  // When the file exists already, the object stays closed and keeps its former name, kind and
  // mode.
  if (created) {
    name_ = std::string(name);
    kind_ = FileKind::kWork;
    // Not an exclusive mode: a later ReopenAfterWrite finds the file this call created and must be
    // able to open it.
    mode_ = platform::OpenMode::kCreate;
  }
  return created;
}

// Here and in the methods below, where defaults to the place of the outer call and is passed on,
// so a failure is reported for the caller's line and not for this wrapper.
RecordView DataFile::Read(int64_t record, std::source_location where) {
  return RecordView(platform::Recover([&] { return file_.Read(record); }, where));
}

void DataFile::ReadInto(int64_t record, RecordView& into, std::source_location where) {
  ReadInto(record, into.WholeBytes(), where);
}

void DataFile::ReadInto(int64_t record, std::span<char> into, std::source_location where) {
  platform::Recover([&] { return file_.Read(record, into); }, where);
}

void DataFile::Write(int64_t record, const RecordView& bytes, std::source_location where) {
  platform::Recover([&] { return file_.Write(record, bytes.bytes()); }, where);
}

int64_t DataFile::RecordCount(std::source_location where) {
  return platform::Recover([&] { return file_.RecordCount(); }, where);
}

int64_t DataFile::LengthBytes(std::source_location where) {
  return platform::Recover([&] { return file_.LengthBytes(); }, where);
}

void DataFile::Truncate(int64_t records, std::source_location where) {
  platform::Recover([&] { return file_.Truncate(records); }, where);
}

void DataFile::Flush(std::source_location where) {
  platform::Recover([&] { return file_.Flush(); }, where);
}

void DataFile::WriteBehindOut(std::source_location where) {
  platform::Recover([&] { return file_.WriteBehindOut(); }, where);
}

void DataFile::Lock(std::source_location where) {
  platform::Recover([&] { return file_.Lock(); }, where);
}

void DataFile::Unlock(std::source_location where) {
  platform::Recover([&] { return file_.Unlock(); }, where);
}

void DataFile::ReopenAfterWrite(std::source_location where) {
  // Taken before Open closes and replaces file_.
  const int record_length = file_.record_length();
  if (file_.locked()) Unlock(where);
  // The copy is needed: Open takes a view, assigns name_ and afterwards still uses the view to
  // build the path, so a view of name_ itself could dangle.
  Open(std::string(name_), record_length, mode_, kind_, where);
}

void DataFile::Close() {
  // A work file's kept records (see platform::SharedFile::Write) through the retry point, so
  // that a full disk is the error handler's as it was for the writes themselves.
  if (file_.has_writes_behind()) WriteBehindOut();
  // The result is dropped, so whatever must not be lost has to be written by the step before.
  // Closing a file that is not open does nothing, which Open and CloseAllFiles rely on.
  if (file_.is_open()) (void)file_.Close();
}

FilePass::FilePass(std::initializer_list<DataFile*> files, std::source_location where) {
  std::vector<platform::SharedFile*> shared;
  for (DataFile* f : files) {
    // Null pointers and closed files are left out of both lists, so the destructor ends snapshots
    // only for files that were passed to TakeSnapshots.
    if (f == nullptr || !f->file_.is_open()) continue;
    files_.push_back(f);
    shared.push_back(&f->file_);
  }
  // One call for the whole set, in the caller's order, so a retry starts again with all files and
  // not in the middle.
  platform::Recover([&] { return platform::SharedFile::TakeSnapshots(shared); }, where);
}

FilePass::~FilePass() {
  // files_ never shrinks, so a file that has since left the pass gets this call too. The DataFile
  // objects must outlive the pass.
  for (DataFile* f : files_) f->file_.EndSnapshot();
}

void RemoveWorkFile(std::string_view name, std::source_location where) {
  const std::string path = WorkFileHostPath(name, where);
  platform::Recover(
      [&]() -> platform::Status {
        const auto removed = platform::DeleteFile(path);
        // Missing: nothing to remove. Open at another station: it is that station's file.
        if (removed.ok() || removed.error().code == platform::DosCode::kFileNotFound ||
            removed.error().IsLockConflict()) {
          // An empty status is success to Recover, so neither case reaches the error handler;
          // other failures are returned to it.
          return {};
        }
        return removed;
      },
      where);
}

void ReplaceDataFiles(std::initializer_list<std::string_view> names, std::source_location where) {
  std::vector<platform::FileReplacement> files;
  for (std::string_view name : names) {
    // Source first, then target: ARCUSTS gives ARCUSTS.NEW and ARCUSTS.RND. All paths are mapped
    // before the replacement starts, so a path failure stops the set with nothing renamed.
    files.push_back({WorkFileHostPath(name, where), DataFileHostPath(name, where)});
  }
  // The set goes over in a single call; calling ReplaceDataFile for each name could leave new
  // files beside old ones when a later one is refused.
  platform::Recover([&] { return platform::ReplaceFiles(files); }, where);
}

void ReplaceDataFile(std::string_view name, std::source_location where) {
  const std::string work = WorkFileHostPath(name, where);
  const std::string data = DataFileHostPath(name, where);
  platform::Recover([&] { return platform::ReplaceFile(work, data); }, where);
}

}  // namespace lib
