// Updates through the journal and the retry point.
#include "lib/update.h"

#include <filesystem>
#include <string>
#include <vector>

#include "platform/recovery.h"

namespace lib {
namespace {

// Data paths without a drive are the working directory's.
std::string DataDirectory(std::source_location where) {
  // The journal belongs beside the data files, so the directory comes from the path one data file
  // maps to.
  const std::string directory =
      std::filesystem::path(DataFileHostPath("ARCUSTS", where)).parent_path().string();
  return directory.empty() ? "." : directory;
}

}  // namespace

Update::Update(std::initializer_list<DataFile*> files, std::source_location where) {
  const std::string directory = DataDirectory(where);
  // The journal must exist before any file can be attached to it.
  journal_ = platform::Recover([&] { return platform::UpdateJournal::Begin(directory); }, where);
  for (DataFile* file : files) Attach(*file, where);
}

Update::~Update() {
  // Calls the journal directly and drops the result: this may run while an exception unwinds, and
  // an exception leaving a destructor would end the program.
  if (journal_.active()) (void)journal_.Rollback();
}

void Update::Attach(DataFile& file, std::source_location where) {
  platform::Recover([&] { return journal_.Attach(file.Shared()); }, where);
}

void Update::Keep(DataFile& file, int64_t record, std::source_location where) {
  platform::Recover([&] { return journal_.Keep(file.Shared(), record); }, where);
}

void Update::AddWorkFile(std::string_view name, std::source_location where) {
  // Resolved outside the lambda, so a retry repeats only the journal call.
  const std::string path = WorkFileHostPath(name, where);
  platform::Recover([&] { return journal_.AddWorkFile(path); }, where);
}

void Update::ReplaceFiles(std::initializer_list<Replacement> files, std::source_location where) {
  std::vector<platform::JournalReplacement> plan;
  for (const Replacement& f : files) {
    // A held file that is not open counts as none. Otherwise the plan only points to its shared
    // file, so the caller's DataFile must stay open during the call.
    plan.push_back({WorkFileHostPath(f.name, where), DataFileHostPath(f.name, where),
                    f.held != nullptr && f.held->IsOpen() ? &f.held->Shared() : nullptr});
  }
  // The journal gets the complete plan in one call, which is what lets it replace all files or
  // none.
  platform::Recover([&] { return journal_.ReplaceFiles(plan); }, where);
}

void Update::Commit(std::source_location where) {
  platform::Recover([&] { return journal_.Commit(); }, where);
}

void Update::Rollback(std::source_location where) {
  platform::Recover([&] { return journal_.Rollback(); }, where);
}

void RecoverDataDirectory(std::source_location where) {
  // Needs no Update object; it deals with journals left by other runs.
  const std::string directory = DataDirectory(where);
  platform::Recover([&] { return platform::RecoverDeadUpdates(directory); }, where);
}

}  // namespace lib
