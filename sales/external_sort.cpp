// The report sort with spilled runs (see external_sort.h).
#include "sales/external_sort.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>

#include "lib/record_view.h"
#include "lib/spframe.h"
#include "lib/spheap.h"
#include "lib/sphelp.h"
#include "lib/spready.h"
#include "platform/clock.h"

namespace sales {

namespace {

// The stored double at 1-based pos of a key (0 past its end).
double ValueAt(std::string_view key, int pos) {
  const auto at = static_cast<size_t>(pos - 1);
  if (at + 8 > key.size()) return 0;
  uint64_t bits = 0;
  for (int i = 7; i >= 0; --i)
    bits = (bits << 8) | static_cast<unsigned char>(key[at + static_cast<size_t>(i)]);
  return std::bit_cast<double>(bits);
}

}  // namespace

ExternalSort::ExternalSort(SortSpec sort_spec) : spec_(std::move(sort_spec)) {
  table_.assign(kSortTableSize, std::string(static_cast<size_t>(spec_.key_length), '\0'));
}

ExternalSort::~ExternalSort() { DeleteWorkFiles(); }

void ExternalSort::Add(std::string key) {
  key.resize(static_cast<size_t>(spec_.key_length), '\0');
  table_[static_cast<size_t>(count_)] = std::move(key);
  ++count_;
  if (count_ == kSortTableSize) Spill();
}

void ExternalSort::SortTable(int n) {
  if (n < 2) return;
  const auto start = static_cast<int16_t>(spec_.value_start);
  const auto length = static_cast<int16_t>(spec_.value_length);
  if (spec_.key_type == SortKeyType::kNumber) {
    lib::HeapSortNumbers(start, length, static_cast<int16_t>(n), table_);
  } else {
    lib::HeapSortStrings(start, length, static_cast<int16_t>(n), table_);
  }
}

void ExternalSort::Spill() {
  if (spec_.on_sorting) spec_.on_sorting();
  if (spec_.sorted) SortTable(count_);
  Run run;
  run.file = std::make_unique<lib::DataFile>();
  // Two spills in one second (or another station's run of the same second) would share a
  // name: the run takes the next free stamp instead, so each run has a file of its own.
  std::string stamp = platform::TimeStamp();
  for (int attempt = 0;; ++attempt) {
    const std::string name = spec_.run_prefix + stamp;
    if (run.file->CreateWork(name, spec_.key_length)) {
      run.name = name;
      break;
    }
    stamp = lib::NextStamp(stamp);
    if (attempt > 1000000) return;  // unreachable: a million names taken
  }
  lib::AddReportWorkFile(run.name);
  // The run is this program's own: held under its lock, its records are written and read back
  // without a lock and a look for other stations' updates each.
  lib::WholeFileLock(*run.file);
  // Always all 800 records: a run is a full table.
  for (int k = 1; k <= kSortTableSize; ++k) {
    run.file->Write(k, lib::RecordView(table_[static_cast<size_t>(k - 1)]));
  }
  run.file->WriteBehindOut();  // the whole run in the file, in one write
  runs_.push_back(std::move(run));
  for (std::string& slot : table_) slot.assign(static_cast<size_t>(spec_.key_length), '\0');
  count_ = 0;
  if (spec_.after_spill) spec_.after_spill();
}

void ExternalSort::FinishGathering() {
  if (spec_.on_sorting) spec_.on_sorting();
  if (spec_.sorted) SortTable(count_);
}

bool ExternalSort::Before(std::string_view a, std::string_view b) const {
  const bool descending = spec_.direction == SortDirection::kDescending;
  if (spec_.key_type == SortKeyType::kNumber) {
    const double va = lib::RoundToPlaces(ValueAt(a, spec_.value_start), 2);
    const double vb = lib::RoundToPlaces(ValueAt(b, spec_.value_start), 2);
    return descending ? va > vb : va < vb;
  }
  const auto start = static_cast<size_t>(spec_.value_start - 1);
  const auto length = static_cast<size_t>(spec_.value_length);
  const std::string_view ka = a.substr(std::min(start, a.size()), length);
  const std::string_view kb = b.substr(std::min(start, b.size()), length);
  return descending ? ka > kb : ka < kb;
}

MergeEnd ExternalSort::Merge(const std::function<bool()>& cancel,
                             const std::function<void(const std::string&)>& print) {
  if (!spec_.sorted) {
    // The gathering order: run 1, run 2, ..., then the keys in memory.
    for (Run& run : runs_) {
      for (int k = 1; k <= kSortTableSize; ++k) {
        if (cancel()) return MergeEnd::kCancelled;
        print(run.file->Read(k).bytes());
      }
    }
    for (int i = 0; i < count_; ++i) {
      if (cancel()) return MergeEnd::kCancelled;
      print(table_[static_cast<size_t>(i)]);
    }
    return MergeEnd::kComplete;
  }
  const bool descending = spec_.direction == SortDirection::kDescending;
  // Positions count the keys a source has left; the head of a source with n left is its
  // record (or slot) n when descending (the sorted files are ascending), else its first unread.
  auto head_index = [&](int left, int size) { return descending ? left : size - left + 1; };
  // Each run's head is read once when its read position moves (one key per run held, next to
  // the table's 800): the same order as re-reading every head at every step, which made a
  // 100,000-key merge read 125 records per key printed.
  for (Run& run : runs_) {
    run.position = kSortTableSize;
    run.head = run.file->Read(head_index(run.position, kSortTableSize)).bytes();
  }
  int table_left = count_;
  for (;;) {
    int best = -1;  // run index, or runs_.size() for the table
    const std::string* best_key = nullptr;
    for (size_t r = 0; r < runs_.size(); ++r) {
      const Run& run = runs_[r];
      if (run.position <= 0) continue;
      if (best_key == nullptr || Before(run.head, *best_key)) {
        best = static_cast<int>(r);
        best_key = &run.head;
      }
    }
    if (table_left > 0) {
      const std::string& key = table_[static_cast<size_t>(head_index(table_left, count_) - 1)];
      if (best_key == nullptr || Before(key, *best_key)) {
        best = static_cast<int>(runs_.size());
        best_key = &key;
      }
    }
    if (best < 0) return MergeEnd::kComplete;
    if (cancel()) return MergeEnd::kCancelled;
    const std::string key = *best_key;
    if (best == static_cast<int>(runs_.size())) {
      --table_left;
    } else {
      Run& run = runs_[static_cast<size_t>(best)];
      --run.position;
      if (run.position > 0)
        run.head = run.file->Read(head_index(run.position, kSortTableSize)).bytes();
    }
    print(key);
  }
}

void ExternalSort::DeleteWorkFiles() {
  for (Run& run : runs_) {
    if (run.file) run.file->Close();
    lib::RemoveWorkFile(run.name);
  }
  runs_.clear();
}

std::vector<std::string> ExternalSort::RunNames() const {
  std::vector<std::string> names;
  for (const Run& run : runs_) names.push_back(run.name);
  return names;
}

std::string ExternalSort::SlanKey(double value, int customer_record, int history_record) {
  lib::RecordView key(12);
  key.SetDouble(1, value);
  key.SetInt16(9, static_cast<int16_t>(customer_record));
  key.SetInt16(11, static_cast<int16_t>(history_record));
  return key.bytes();
}

double ExternalSort::KeyValue(std::string_view key) { return ValueAt(key, 1); }
int ExternalSort::KeyCustomerRecord(std::string_view key) {
  return lib::RecordView(std::string(key)).Int16(9);
}
int ExternalSort::KeyHistoryRecord(std::string_view key) {
  return lib::RecordView(std::string(key)).Int16(11);
}

}  // namespace sales
