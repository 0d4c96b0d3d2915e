// The report sort with spilled runs: a report gathers one fixed-length key per entry while it
// walks the customers and prints the entries in key order. At most 800 keys are held in memory;
// a full table is sorted (unless the report is unsorted) and written to a work file as one run of
// exactly 800 records, and at print time the runs and the keys still in memory are merged.
//
// SortRun work file: no header record; record k (1..800) is the k-th key of the run, key_length
// bytes. Its name is the prefix ("MS" in SLAN) + the time of day "hhmmss" of the spill; it is
// created exclusively, and a name another run or station already holds takes the next stamp.
//
// The life of one sort:
//   empty --Add (800th key: Spill)--> gathering --FinishGathering--> ready --Merge--> printed
//     --DeleteWorkFiles (also the destructor)--> runs closed and removed
//
// The merge keeps one read position and the key at it per run: memory stays at the 800-key table
// and one key per run, and every run record is read once.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lib/data_file.h"

namespace sales {

inline constexpr int kSortTableSize = 800;

enum class SortKeyType {
  kNumber,  // an 8-byte IEEE double (stored-number form) at value_start
  kText,    // the bytes value_start .. value_start + value_length - 1
};
enum class SortDirection { kDescending, kAscending };

struct SortSpec {
  int key_length = 12;
  SortKeyType key_type = SortKeyType::kNumber;
  int value_start = 1;  // 1-based within the key
  int value_length = 8;
  SortDirection direction = SortDirection::kDescending;
  bool sorted = true;  // false: the gathering order ("N", an unsorted report)
  std::string run_prefix = "MS";
  // Screen hooks: before a table is sorted (spill or end of gathering), after a spill.
  std::function<void()> on_sorting;
  std::function<void()> after_spill;
};

// How a merge ended.
enum class MergeEnd {
  kComplete,
  kCancelled,  // the cancel test said so before a key: no further key was handed over
};

class ExternalSort {
 public:
  explicit ExternalSort(SortSpec sort_spec);
  ~ExternalSort();
  ExternalSort(const ExternalSort&) = delete;
  ExternalSort& operator=(const ExternalSort&) = delete;

  // AddSortKey: the key is cut or NUL-padded to key_length; the 800th key spills at once.
  void Add(std::string key);
  // SpillSortRun: the table as the next run (sorted first when the report is sorted), emptied.
  void Spill();
  // End of gathering: the keys in memory sorted (when sorted and any are held).
  void FinishGathering();
  // MergeSortedRuns: every gathered key once, in report order, to print; cancel() is asked
  // before each key and a true answer ends the merge.
  MergeEnd Merge(const std::function<bool()>& cancel,
                 const std::function<void(const std::string&)>& print);
  // Closes and removes every run file.
  void DeleteWorkFiles();

  int KeysInMemory() const { return count_; }
  int Runs() const { return static_cast<int>(runs_.size()); }
  int64_t KeysGathered() const {
    return static_cast<int64_t>(runs_.size()) * kSortTableSize + count_;
  }
  // The work-file names of the runs (for the printer dialog's cancel and for tests).
  std::vector<std::string> RunNames() const;

  // A SLAN key: sort value, ARCUSTS record, sales-history record (0 = none).
  static std::string SlanKey(double value, int customer_record, int history_record);
  static double KeyValue(std::string_view key);  // characters 1-8 as a double
  static int KeyCustomerRecord(std::string_view key);
  static int KeyHistoryRecord(std::string_view key);

 private:
  struct Run {
    std::string name;
    std::unique_ptr<lib::DataFile> file;
    int position = 0;  // read position of the merge (records left)
    std::string head;  // the record at the read position
  };
  void SortTable(int n);
  // True when a comes before b in report order.
  bool Before(std::string_view a, std::string_view b) const;

  SortSpec spec_;
  std::vector<std::string> table_;
  int count_ = 0;
  std::vector<Run> runs_;
};

}  // namespace sales
