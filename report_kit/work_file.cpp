// A report's own work file (see work_file.h).
#include "report_kit/work_file.h"

#include <filesystem>

#include "lib/data_file.h"
#include "platform/clock.h"
#include "platform/recovery.h"
#include "platform/shared_file.h"

namespace report_kit {

// Claims a free time-stamped name, opens the file under it and deletes it when done. A non-empty
// host_path_ marks that there is a file to delete: Create sets it only after the open, and Remove
// and the destructor test it.
StampedWorkFile::~StampedWorkFile() {
  // Runs while a hand-over unwinds: no retry point here, a failure leaves the file behind.
  file_.Close();
  if (!host_path_.empty()) (void)platform::DeleteFile(host_path_);
}

void StampedWorkFile::Create(int record_length) {
  Remove();
  const int seconds = static_cast<int>(platform::TimeOfDaySeconds());
  // One try for each second of the day, wrapping at midnight: after 235959 comes 000000.
  for (int tries = 0; tries < 86400; ++tries) {
    const std::string t = platform::TimeOfDayText(static_cast<double>((seconds + tries) % 86400));
    const std::string name = "MS" + t.substr(0, 2) + t.substr(3, 2) + t.substr(6, 2);
    const std::string path = lib::DataFileHostPath(name);
    std::error_code ignored;
    if (std::filesystem::exists(path, ignored)) continue;
    file_.Open(name, record_length);
    name_ = name;
    host_path_ = path;
    return;
  }
  platform::Recover([]() -> platform::Status {
    return platform::MakeError(platform::DosCode::kFileAlreadyExists, "no free work file name");
  });
}

void StampedWorkFile::Remove() {
  file_.Close();
  if (host_path_.empty()) return;
  const std::string path = host_path_;
  // Cleared before the deletion, so if recovery leaves by unwinding, the destructor finds no path
  // and does not try again.
  host_path_.clear();
  name_.clear();
  platform::Recover([&]() -> platform::Status {
    const platform::Status removed = platform::DeleteFile(path);
    // A file already gone, or one held by a lock, ends the removal without going to recovery.
    if (removed.ok() || removed.error().code == platform::DosCode::kFileNotFound ||
        removed.error().IsLockConflict()) {
      return {};
    }
    return removed;
  });
}

}  // namespace report_kit
