// The address labels' external sort: keys of a fixed length gathered while the customers are
// walked, at most 800 in memory; a full table is sorted and spilled as the next run of one work
// file, and at print time the runs and the keys in memory are merged in ascending order.
//
// Run file: "MS" + the time of day as hhmmss, made with DataFilePath (".RND" in the data
// directory), records of the key length, no header; run r holds records (r - 1) x 800 + 1 to
// r x 800. The name is claimed by an exclusive create, so that two stations (or two programs)
// that start in the same second never share one file: the second one takes the next second.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "lib/data_file.h"

namespace listings {

class SortRuns {
 public:
  static constexpr int kMemoryKeys = 800;

  // key_length bytes a key; compare_length the leading bytes that order them. stamp: hhmmss.
  SortRuns(int key_length, int compare_length, std::string stamp);
  ~SortRuns();
  SortRuns(const SortRuns&) = delete;
  SortRuns& operator=(const SortRuns&) = delete;

  // Adds a key (padded or cut to the key length); a full table is spilled at once.
  void Add(const std::string& key);
  // The end of the gathering: the keys in memory sorted.
  void Finish();
  // Every key once in ascending order of the compared bytes: on ties the lower run first and the
  // memory last. visit returns false to stop.
  void Merge(const std::function<bool(const std::string& key)>& visit);
  // Closes and deletes the run file (nothing when no run was spilled).
  void Remove();

  int Runs() const { return runs_; }
  int InMemory() const { return static_cast<int>(memory_.size()); }
  const std::string& FileName() const { return name_; }

 private:
  void Spill();
  void Sort(std::vector<std::string>& keys) const;
  std::string ReadRunKey(int run, int k);

  int key_length_;
  int compare_length_;
  std::string stamp_;
  std::string name_;
  lib::DataFile file_;
  std::vector<std::string> memory_;
  int runs_ = 0;
};

// "MS" + hhmmss of the clock now.
std::string SortRunStamp();

}  // namespace listings
