// The observation point of the posting updates: every record that an update of several records
// writes (a ledger insertion, a G/L batch, a sales-history update) is written through
// WriteUpdateRecord, which calls the installed hook after the write has reached the file. The
// crash tests install a hook that ends a child process after its k-th write; programs install
// none.
#pragma once

#include <cstdint>
#include <functional>
#include <source_location>

#include "lib/data_file.h"
#include "lib/record_view.h"

namespace posting {

// Called after each write of an update, with the file and the record number written.
using UpdateWriteHook = std::function<void(const lib::DataFile& file, int64_t record)>;

// Installs the hook for the rest of the run (an empty function removes it).
void InstallUpdateWriteHook(UpdateWriteHook hook);

// file.Write(record, bytes), then the hook.
void WriteUpdateRecord(lib::DataFile& file, int64_t record, const lib::RecordView& bytes,
                       std::source_location where = std::source_location::current());

// Unlocks, closes and re-opens the file and takes its lock again: the point where a written
// record is handed to the file system before the link that makes it reachable.
void ReopenLocked(lib::DataFile& file,
                  std::source_location where = std::source_location::current());

}  // namespace posting
