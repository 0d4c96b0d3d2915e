// The posting updates' write hook (see write_hook.h).
#include "posting/write_hook.h"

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
  file.ReopenAfterWrite(where);
  file.Lock(where);
}

}  // namespace posting
