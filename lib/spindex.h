// The index pair and its search (SPEBINRY, SPELNEAR, SPREADOV, SPLOWKEY, SPHIGKEY). Every code a
// user types to reach a record (customer codes, G/L account numbers) is found through a sorted
// main index, searched by bisection, and an unsorted overflow index to which new codes are
// appended until the maintenance program merges it into the main index. The procedures read index
// records and write nothing; they take no locks, except the locked search steps at the end, which
// are the way a program searches a shared index.
//
// Index file: a counted file of records of w + g + 2 bytes (8 in every file of the system):
//
//   record      bytes        width  encoding  field
//   1           1-2          2      int16     IndexHeader.EntryCount   n; entries are
//   records 2..n+1 1           3..w+g+2     w+g    -         (not used) 2..n+1      1..w         w
//   text      IndexEntry.Key           the code, blank-padded to w 2..n+1      w+1..w+g     g -
//   IndexEntry.Filler        skipped 2..n+1      w+g+1..+2    2      int16 IndexEntry.RecordNumber
//   record of the coded record
//
// Entry k is file record k + 1: the searches report file records, the walks count entries. Keys
// compare as bytes in character-code order (a blank below digits, digits below capitals).
//
// Deletion marks, treated as absent everywhere (never found, never returned by a walk):
//  - main index: the entry keeps its place and key, its record number below 1 (stored negated);
//  - overflow index: the key becomes the marker "*@" repeated (kDeletedKey cut to w).
// A typed code equal to the marker is therefore never a code: the searches refuse it.
//
// Every read is bounded by the file's record count: a damaged header count larger than the file is
// clipped to it, so a search or a walk never reads a record the file does not hold.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lib/data_file.h"

namespace lib {

inline constexpr int kIndexRecordLength = 8;
// The customer index and every overflow index: six key characters, no filler.
inline constexpr int kCodeKeyWidth = 6;
// The key of a deleted overflow entry (w = 6); for another width its first w characters.
inline constexpr std::string_view kDeletedKey = "*@*@*@";

// The deleted-key marker for key width w: "*@" repeated, cut to w characters.
std::string DeletedKeyMarker(int key_width);
// True when the first w characters of key are the marker.
bool IsDeletedKey(std::string_view key, int key_width);

// IndexHeader.EntryCount from record 1, bounded by the records the file holds: a file of length 0
// has 0 entries, a negative count is 0 and a count beyond the file is clipped to the entries the
// file holds. Read it under the file's lock when a search follows.
int ReadIndexEntryCount(DataFile& index);

// What a search gives: the found flag, a file record number and the entry's record number.
struct IndexSearch {
  bool found = false;
  int position = 0;
  int record_number = 0;
  friend bool operator==(const IndexSearch&, const IndexSearch&) = default;
};

// SPEBINRY: bisection of the main index (entry count from its header). Found: position = the
// entry's record, record number = its RecordNumber. Not found: the greatest live entry below the
// key (position 1 and record number 0 when there is none); an entry count of 0 gives 0, 0.
// The key is blank-padded (or cut) to w.
IndexSearch BinarySearchIndex(int key_width, int filler_width, int entry_count, DataFile& index,
                              std::string_view key);

// SPELNEAR: the overflow index in file order. The first entry of the key decides: found with its
// position and record number, or, when its record number is below 1, not found with those values
// kept. No entry of the key (and always for the marker): not found, 0, 0.
IndexSearch LinearSearchIndex(int key_width, int filler_width, int entry_count, DataFile& index,
                              std::string_view key);

// The overflow index in memory: element k (numbered from 1) is list[k - 1], the w key characters
// followed by the 2 RecordNumber bytes as stored; ascending key order, no marker entries and no
// two elements of one key. Programs that add to it in memory may append unsorted elements and
// overwrite a deleted element's key with the marker; the walks skip marked elements.
using OverflowList = std::vector<std::string>;

// SPREADOV: loads the overflow index (entry count from its header) into list, replacing what it
// held; returns the element count (list.size()). Marker entries are dropped, and of several
// entries of one key the first in file order stays. The list holds every live entry of the file
// however many there are (200 is when the merge runs, not a limit of the list).
int LoadOverflowIndex(int key_width, int filler_width, DataFile& index, int entry_count,
                      OverflowList& list);

// The entry counts of a main index and its overflow index as they stand now, and the overflow
// list loaded anew (left empty when the overflow index has no entries).
void ReadIndexPairView(int key_width, DataFile& index, DataFile& overflow, int& index_count,
                       int& overflow_count, OverflowList& list);

// Keeps list in key order when a program adds a code to it (the same element LoadOverflowIndex
// would build); returns the new element count.
int InsertOverflowElement(int key_width, std::string_view key, int16_t record_number,
                          OverflowList& list);
// Marks every element of key deleted (its key becomes the marker), as the file's entry is.
void MarkOverflowElementsDeleted(int key_width, std::string_view key, OverflowList& list);

// The record number stored in an element's last 2 bytes (0 for an element of w bytes or fewer).
int OverflowElementRecordNumber(std::string_view element, int key_width);

// What one walk step gives. Both sources exhausted: both flags false, key "", record number 0.
struct NextKey {
  bool from_main = false;
  bool from_list = false;
  int record_number = 0;
  std::string key;
  friend bool operator==(const NextKey&, const NextKey&) = default;
};

// SPLOWKEY / SPHIGKEY: the next key above (below) the positions, from the main index and the list
// together, absent entries skipped; equal keys give the main entry first. Positions are entry and
// element numbers held by the caller as singles: k + 0.5 stands between entries k and k + 1.
//  - ascending from the start: both positions 0; descending from the end: main count + 1 and
//    list count + 1; from a searched key: main position = BinarySearchIndex's position - 0.5.
//  - first_main, first_list: the lowest positions allowed (1 in every call of the system).
//  - main_count, list_count: the upper bounds of the walk (normally the entry and element
//    counts); they are clipped to what the file and the list hold.
//  - index: nullptr (or a closed file) when there is no main index: only the list is walked.
NextKey NextKeyUp(int key_width, int filler_width, DataFile* index, const OverflowList& list,
                  int first_main, int first_list, int main_count, int list_count,
                  float& main_position, float& list_position);
NextKey NextKeyDown(int key_width, int filler_width, DataFile* index, const OverflowList& list,
                    int first_main, int first_list, int main_count, int list_count,
                    float& main_position, float& list_position);

// The locked search step of a shared index: lock the file, read its entry count from record 1,
// search, unlock. The count read under the lock is returned with the result, so a caller never
// searches with a count from before another station merged the index.
struct LockedSearch {
  IndexSearch search;
  int entry_count = 0;
};
LockedSearch LockedBinarySearchIndex(int key_width, int filler_width, DataFile& index,
                                     std::string_view key);
LockedSearch LockedLinearSearchIndex(int key_width, int filler_width, DataFile& index,
                                     std::string_view key);

// A code look-up: the main index under its lock and, only when the code is not found there, the
// overflow index under its own lock (never both locks at once).
struct CodeLookUp {
  LockedSearch main;
  bool overflow_searched = false;
  LockedSearch overflow;  // all zero when the code was found in the main index

  bool found_in_main() const { return main.search.found; }
  bool found_in_overflow() const { return overflow.search.found; }
  bool found() const { return found_in_main() || found_in_overflow(); }
  // The data-file record of the code (0 when not found).
  int record_number() const {
    return found_in_main() ? main.search.record_number
                           : (found_in_overflow() ? overflow.search.record_number : 0);
  }
};
CodeLookUp LookUpCode(int key_width, int filler_width, DataFile& main_index,
                      DataFile& overflow_index, std::string_view code);

// The middle of a bisection step: (low + high) / 2, a half rounded to the even neighbour (1 and 4
// give 2, 1 and 6 give 4), as the search always probed.
int BisectionMiddle(int low, int high);

// Index records read by these procedures since the program started (a statistic for the
// benchmarks and tests: the main index is never read whole).
int64_t IndexRecordReads();

}  // namespace lib
