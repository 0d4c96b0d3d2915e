// The posting updates' write hook (see write_hook.h).
#include "posting/write_hook.h"

#include "posting/posting_update.h"

#include <utility>

namespace posting {
namespace {

UpdateWriteHook& Hook() {
  static UpdateWriteHook hook;
  return hook;
}

}  // namespace

void InstallUpdateWriteHook(UpdateWriteHook hook) { Hook() = std::move(hook); }

void WriteUpdateRecord(lib::DataFile& file, int64_t record, const lib::RecordView& bytes,
                       std::source_location where) {
  file.Write(record, bytes, where);
  if (Hook()) Hook()(file, record);
}

void ReopenLocked(lib::DataFile& file, std::source_location where) {
  // Under an update journal the file stays open and locked to the commit (posting_update.h).
  if (PostingUpdate* update = PostingUpdate::Current(); update != nullptr && update->Holds(file)) {
    return;
  }
  file.ReopenAfterWrite(where);
  file.Lock(where);
}

}  // namespace posting
