// The external sort of the address labels (see sort_runs.h).
#include "listings/sort_runs.h"

#include <cstdint>

#include "lib/record_view.h"
#include "lib/spheap.h"
#include "lib/sphelp.h"
#include "platform/clock.h"
#include "platform/recovery.h"
#include "platform/shared_file.h"

namespace listings {

// Sorts more keys than are held in memory by writing sorted runs of 800 to one work file and
// merging them with the keys still in memory. The calls go Add for each key, then Finish, then
// Merge, and Remove last; Merge takes memory_ as sorted, which Finish sees to. The count runs_
// fixes where each run lies in the file and also serves Merge as the source number of the memory.
// The destructor closes the file without deleting it, so that is left to Remove.
std::string SortRunStamp() { return platform::TimeStamp(); }

namespace {

// The second after stamp "hhmmss", wrapping at midnight.
std::string NextSecond(const std::string& stamp) {
  int seconds = std::stoi(stamp.substr(0, 2)) * 3600 + std::stoi(stamp.substr(2, 2)) * 60 +
                std::stoi(stamp.substr(4, 2));
  // "235959" is second 86399; adding 1 and taking the remainder gives 0, which is midnight.
  seconds = (seconds + 1) % 86400;
  return platform::TimeStampText(seconds);
}

}  // namespace

SortRuns::SortRuns(int key_length, int compare_length, std::string stamp)
    : key_length_(key_length), compare_length_(compare_length), stamp_(std::move(stamp)) {}

SortRuns::~SortRuns() { file_.Close(); }

void SortRuns::Sort(std::vector<std::string>& keys) const {
  // The cast of the size holds because Add spills as soon as 800 keys are gathered.
  lib::HeapSortStrings(1, static_cast<int16_t>(compare_length_), static_cast<int16_t>(keys.size()),
                       keys);
}

void SortRuns::Add(const std::string& key) {
  memory_.push_back(lib::PadRight(key, key_length_).substr(0, static_cast<size_t>(key_length_)));
  // This is the one place that spills, so every run has exactly 800 keys. Merge and ReadRunKey
  // depend on that; a shorter rest stays in memory.
  if (static_cast<int>(memory_.size()) >= kMemoryKeys) Spill();
}

void SortRuns::Spill() {
  if (runs_ == 0) {
    // Claim a name no other station's sort has: the exclusive create refuses one that exists.
    std::string stamp = stamp_;
    // One try for each second of the day. A name already taken moves on to the next second, while
    // other errors go to Recover.
    for (int tries = 0; tries < 86400; ++tries) {
      const std::string name = "MS" + stamp;
      const std::string path = lib::DataFileHostPath(name);
      const bool created = platform::Recover([&]() -> platform::Result<bool> {
        auto made = platform::SharedFile::CreateExclusive(path, key_length_);
        if (made.ok()) return true;
        if (made.error().code == platform::DosCode::kFileAlreadyExists) return false;
        return made.error();
      });
      if (created) {
        name_ = name;
        break;
      }
      stamp = NextSecond(stamp);
    }
    file_.Open(name_, key_length_);
  }
  ++runs_;
  Sort(memory_);
  // Record numbers start at 1, so run 2 begins at 1 x 800 + 1 = 801.
  const int64_t first = static_cast<int64_t>(runs_ - 1) * kMemoryKeys + 1;
  for (size_t k = 0; k < memory_.size(); ++k) {
    file_.Write(first + static_cast<int64_t>(k), lib::RecordView(memory_[k]));
  }
  memory_.clear();
}

void SortRuns::Finish() { Sort(memory_); }

std::string SortRuns::ReadRunKey(int run, int k) {
  // Both numbers count from 1: run 2, key 3 is record 803.
  return file_.Read(static_cast<int64_t>(run - 1) * kMemoryKeys + k).bytes();
}

void SortRuns::Merge(const std::function<bool(const std::string& key)>& visit) {
  // Read position of each run (1..800, past 800 = done) and of the memory.
  std::vector<int> next(static_cast<size_t>(runs_), 1);
  // The read positions are local, so a further Merge starts again from the first key.
  size_t memory_next = 0;
  const std::string highest(static_cast<size_t>(compare_length_), '~');
  for (;;) {
    int source = -1;  // run index, or runs_ for the memory
    std::string best = highest;
    std::string best_key;
    bool any = false;
    for (int r = 0; r < runs_; ++r) {
      if (next[static_cast<size_t>(r)] > kMemoryKeys) continue;
      const std::string key = ReadRunKey(r + 1, next[static_cast<size_t>(r)]);
      const std::string head = key.substr(0, static_cast<size_t>(compare_length_));
      // The flag any lets the first candidate in whatever its bytes, even when it does not sort
      // below the "~" start value. The strict comparison keeps the lower run on a tie.
      if (!any || head < best) {
        best = head;
        best_key = key;
        source = r;
        any = true;
      }
    }
    if (memory_next < memory_.size()) {
      const std::string& key = memory_[memory_next];
      const std::string head = key.substr(0, static_cast<size_t>(compare_length_));
      // The memory is the last source looked at, so best needs no update here, and a tie goes to
      // the run.
      if (!any || head < best) {
        best_key = key;
        source = runs_;
        any = true;
      }
    }
    if (!any) return;
    if (source == runs_) {
      ++memory_next;
    } else {
      ++next[static_cast<size_t>(source)];
    }
    if (!visit(best_key)) return;
  }
}

void SortRuns::Remove() {
  file_.Close();
  if (name_.empty()) return;
  const std::string path = lib::DataFileHostPath(name_);
  platform::Recover([&]() -> platform::Status {
    const auto removed = platform::DeleteFile(path);
    // A file that is already gone or is locked counts as done, so Remove does not hold up the
    // program over it.
    if (removed.ok() || removed.error().code == platform::DosCode::kFileNotFound ||
        removed.error().IsLockConflict()) {
      return {};
    }
    return removed;
  });
  name_.clear();
  // With the count at 0, a later spill claims a new name. The keys in memory are not cleared.
  runs_ = 0;
}

}  // namespace listings
