// The work-file session (see work_file_session.h).
#include "posting/work_file_session.h"

#include "platform/recovery.h"
#include "posting/posting_update.h"

namespace posting {

WorkFileSession::~WorkFileSession() {
  // Covers leaving by unwinding. The result is dropped because a destructor has no way to return
  // it.
  if (journal_.active()) (void)journal_.Rollback();
}

void WorkFileSession::Name(const std::string& host_path, std::source_location where) {
  // Every file named while the journal is active joins that journal, so one End or HandOn settles
  // them together.
  if (!journal_.active()) {
    journal_ = platform::Recover(
        [&] { return platform::UpdateJournal::Begin(DataDirectoryHostPath(where)); }, where);
  }
  platform::Recover([&] { return journal_.AddWorkFile(host_path); }, where);
}

void WorkFileSession::End(std::source_location where) {
  // Without a Name call no journal was begun, and End does nothing.
  if (journal_.active()) platform::Recover([&] { return journal_.Rollback(); }, where);
}

void WorkFileSession::HandOn(std::source_location where) {
  if (journal_.active()) {
    platform::Recover([&] { return journal_.CommitKeepingWorkFiles(); }, where);
  }
}

}  // namespace posting
