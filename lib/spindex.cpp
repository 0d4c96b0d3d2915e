// The index pair: bisection of the main index, the linear search and the in-memory copy of the
// overflow index, and the two key walks over both. See spindex.h for the file layout.
#include "lib/spindex.h"

#include "lib/spheap.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace lib {
namespace {

int64_t index_reads = 0;

struct Entry {
  std::string key;
  int record_number = 0;
};

// The widths fit the file's records: anything else is a caller's slip, answered with "nothing
// there" rather than a read outside the record.
bool Fits(int key_width, int filler_width, DataFile& index) {
  return index.IsOpen() && key_width >= 1 && filler_width >= 0 &&
         key_width + filler_width + 2 <= index.RecordLength();
}

// Entries the file holds beyond its header.
int EntriesHeld(DataFile& index) {
  const int64_t held = index.RecordCount() - 1;
  if (held < 1) return 0;
  return static_cast<int>(std::min<int64_t>(held, std::numeric_limits<int16_t>::max()));
}

// A count from a caller (or a damaged header) never sends a read past the file's end.
int ClipCount(int entry_count, DataFile& index) {
  if (entry_count < 1) return 0;
  return std::min(entry_count, EntriesHeld(index));
}

RecordView ReadRecord(DataFile& index, int record) {
  ++index_reads;
  return index.Read(record);
}

Entry ReadEntry(DataFile& index, int record, int key_width, int filler_width) {
  const RecordView bytes = ReadRecord(index, record);
  return {bytes.Text(1, key_width), bytes.Int16(key_width + filler_width + 1)};
}

// Keys compare at width w: the caller's key blank-padded or cut to it.
std::string PadKey(std::string_view key, int key_width) {
  std::string padded(key.substr(0, static_cast<size_t>(std::max(key_width, 0))));
  padded.resize(static_cast<size_t>(std::max(key_width, 0)), ' ');
  return padded;
}

std::string_view ElementKey(std::string_view element, int key_width) {
  return element.substr(0, static_cast<size_t>(key_width));
}

// An element that holds no key (empty) or the marker is absent, like a marker entry of the file.
bool ElementAbsent(std::string_view element, int key_width) {
  return element.empty() || IsDeletedKey(element, key_width);
}

// Positions are singles held by the caller between calls; anything far out of range (or not a
// number at all) means "from the start".
float GuardUp(float position, int first) {
  if (!(position >= 1E-9f) || position > 1E9f) position = 0.0f;
  if (position < static_cast<float>(first)) position = static_cast<float>(first - 1);
  return position;
}

float GuardDown(float position, int count) {
  if (!(position >= 1E-9f) || position > 1E9f) position = 0.0f;
  if (position > static_cast<float>(count)) position = static_cast<float>(count + 1);
  return position;
}

// k + 0.5 becomes k with the bias 0.49 (ascending) and k + 1 with 0.51 (descending).
int RoundPosition(float position, double bias) {
  const double magnitude = std::fabs(static_cast<double>(position));
  if (magnitude < 0.000001) return 0;
  const int whole = static_cast<int>(std::trunc(magnitude + bias));
  return position < 0 ? -whole : whole;
}

struct Sources {
  bool has_main = false;
  int main_count = 0;
  int list_count = 0;
};

Sources WalkSources(int key_width, int filler_width, DataFile* index, const OverflowList& list,
                    int main_count, int list_count) {
  Sources s;
  s.has_main = index != nullptr && Fits(key_width, filler_width, *index);
  s.main_count = s.has_main ? ClipCount(main_count, *index) : 0;
  s.list_count = std::clamp(list_count, 0, static_cast<int>(list.size()));
  return s;
}

NextKey FromMain(Entry entry) {
  NextKey result;
  result.from_main = true;
  result.record_number = entry.record_number;
  result.key = std::move(entry.key);
  return result;
}

NextKey FromList(std::string_view element, int key_width) {
  NextKey result;
  result.from_list = true;
  result.key = std::string(ElementKey(element, key_width));
  result.record_number = OverflowElementRecordNumber(element, key_width);
  return result;
}

// The nearer of the two live entries a walk found. Equal keys: the main entry first, in either
// direction; the loser's position steps back so that the next call offers it again.
NextKey Nearer(bool ascending, Entry& main_entry, bool main_live, bool list_live,
               const OverflowList& list, int key_width, int& main_at, int& list_at) {
  const int back = ascending ? -1 : 1;
  if (main_live && list_live) {
    const std::string& element = list[static_cast<size_t>(list_at - 1)];
    const std::string_view list_key = ElementKey(element, key_width);
    if (ascending ? main_entry.key <= list_key : main_entry.key >= list_key) {
      list_at += back;
      return FromMain(std::move(main_entry));
    }
    main_at += back;
    return FromList(element, key_width);
  }
  if (main_live) return FromMain(std::move(main_entry));
  if (list_live) return FromList(list[static_cast<size_t>(list_at - 1)], key_width);
  return NextKey{};
}

// One step of the merged walk over the index pair, up (ascending) or down.
NextKey WalkStep(bool up, int key_width, int filler_width, DataFile* index,
                 const OverflowList& list, int first_main, int first_list, int main_count,
                 int list_count, float& main_position, float& list_position) {
  first_main = std::max(first_main, 0);
  first_list = std::max(first_list, 0);
  const Sources s = WalkSources(key_width, filler_width, index, list, main_count, list_count);
  const auto guard_main = [&](float p) {
    return up ? GuardUp(p, first_main) : GuardDown(p, s.main_count);
  };
  const auto guard_list = [&](float p) {
    return up ? GuardUp(p, first_list) : GuardDown(p, s.list_count);
  };
  const double bias = up ? 0.49 : 0.51;
  const int step = up ? 1 : -1;
  int main_at = RoundPosition(guard_main(main_position), bias);
  int list_at = RoundPosition(guard_list(list_position), bias);

  Entry main_entry;
  bool main_live = false;
  if (s.has_main) {
    while ((up ? main_at < s.main_count : main_at > first_main) && !main_live) {
      main_at += step;
      // Entry 0 would be the header: the first position allowed is at least 1 for a main index.
      if (!up && main_at < 1) break;
      main_entry = ReadEntry(*index, main_at + 1, key_width, filler_width);
      main_live = main_entry.record_number >= 1 && !IsDeletedKey(main_entry.key, key_width);
    }
  }
  bool list_live = false;
  while ((up ? list_at < s.list_count : list_at > first_list) && !list_live) {
    list_at += step;
    if (!up && list_at < 1) break;
    list_live = !ElementAbsent(list[static_cast<size_t>(list_at - 1)], key_width);
  }

  NextKey result = Nearer(up, main_entry, main_live, list_live, list, key_width, main_at, list_at);
  main_position = guard_main(static_cast<float>(main_at));
  list_position = guard_list(static_cast<float>(list_at));
  return result;
}

}  // namespace

std::string DeletedKeyMarker(int key_width) {
  std::string marker;
  while (static_cast<int>(marker.size()) < key_width) marker += "*@";
  marker.resize(static_cast<size_t>(std::max(key_width, 0)));
  return marker;
}

bool IsDeletedKey(std::string_view key, int key_width) {
  if (key_width < 1 || key.size() < static_cast<size_t>(key_width)) return false;
  for (size_t i = 0; i < static_cast<size_t>(key_width); ++i) {
    if (key[i] != (i % 2 == 0 ? '*' : '@')) return false;
  }
  return true;
}

int ReadIndexEntryCount(DataFile& index) {
  if (!index.IsOpen() || index.RecordLength() < 2) return 0;
  // A file of length 0 has no header to read.
  const int64_t records = index.RecordCount();
  if (records < 1) return 0;
  const int held =
      static_cast<int>(std::min<int64_t>(records - 1, std::numeric_limits<int16_t>::max()));
  const int count = ReadRecord(index, 1).Int16(1);
  return std::clamp(count, 0, held);
}

int BisectionMiddle(int low, int high) {
  const int32_t sum = static_cast<int32_t>(low) + static_cast<int32_t>(high);
  const int32_t half = sum / 2;
  if (sum % 2 == 0) return half;
  // sum is odd: half + 0.5, to the even neighbour (also for a negative sum, where / truncates).
  const int32_t lower = sum < 0 ? half - 1 : half;
  return lower % 2 == 0 ? lower : lower + 1;
}

IndexSearch BinarySearchIndex(int key_width, int filler_width, int entry_count, DataFile& index,
                              std::string_view key) {
  IndexSearch result;
  if (!Fits(key_width, filler_width, index)) return result;
  const int count = ClipCount(entry_count, index);
  const std::string wanted = PadKey(key, key_width);

  int low = 1;
  int high = count;
  bool found = false;
  std::string last_key;
  while (high >= low && !found) {
    const int mid = BisectionMiddle(low, high);
    result.position = mid + 1;
    Entry entry = ReadEntry(index, mid + 1, key_width, filler_width);
    result.record_number = entry.record_number;
    last_key = std::move(entry.key);
    if (wanted < last_key) {
      high = mid - 1;
    } else if (wanted > last_key) {
      low = mid + 1;
    } else {
      found = true;
    }
  }
  // A deleted entry is absent, and so is the marker, should a damaged index hold it as a key.
  const auto absent = [&] { return result.record_number < 1 || IsDeletedKey(last_key, key_width); };
  if (found && absent()) found = false;

  // Step back to the greatest live entry below the key; none: position 1, record number 0.
  while ((wanted < last_key || absent()) && result.position > 1) {
    --result.position;
    if (result.position == 1) {
      result.record_number = 0;
      break;
    }
    Entry entry = ReadEntry(index, result.position, key_width, filler_width);
    result.record_number = entry.record_number;
    last_key = std::move(entry.key);
  }
  result.found = found;
  return result;
}

IndexSearch LinearSearchIndex(int key_width, int filler_width, int entry_count, DataFile& index,
                              std::string_view key) {
  IndexSearch result;
  if (!Fits(key_width, filler_width, index)) return result;
  const std::string wanted = PadKey(key, key_width);
  // The marker is the key of every deleted entry, never a code.
  if (IsDeletedKey(wanted, key_width)) return result;
  const int count = ClipCount(entry_count, index);
  for (int k = 1; k <= count; ++k) {
    const Entry entry = ReadEntry(index, k + 1, key_width, filler_width);
    if (entry.key != wanted) continue;
    result.position = k + 1;
    result.record_number = entry.record_number;
    result.found = entry.record_number >= 1;
    return result;
  }
  return result;
}

int OverflowElementRecordNumber(std::string_view element, int key_width) {
  if (key_width < 0 || element.size() <= static_cast<size_t>(key_width) || element.size() < 2) {
    return 0;
  }
  return LoadInt16(element.data() + element.size() - 2);
}

int LoadOverflowIndex(int key_width, int filler_width, DataFile& index, int entry_count,
                      OverflowList& list) {
  list.clear();
  if (!Fits(key_width, filler_width, index)) return 0;
  const int count = ClipCount(entry_count, index);

  // The first entry of a key in file order stays; a set keeps the test cheap however long the
  // overflow index has grown.
  std::set<std::string, std::less<>> taken;
  bool out_of_order = false;
  for (int k = 1; k <= count; ++k) {
    const RecordView bytes = ReadRecord(index, k + 1);
    std::string key = bytes.Text(1, key_width);
    if (IsDeletedKey(key, key_width) || taken.contains(key)) continue;
    if (!list.empty() && key < ElementKey(list.back(), key_width)) out_of_order = true;
    taken.insert(key);
    key += bytes.Bytes(key_width + filler_width + 1, 2);
    list.push_back(std::move(key));
  }
  if (out_of_order) {
    HeapSortStrings(1, static_cast<int16_t>(key_width), static_cast<int16_t>(list.size()), list);
  }
  return static_cast<int>(list.size());
}

void ReadIndexPairView(int key_width, DataFile& index, DataFile& overflow, int& index_count,
                       int& overflow_count, OverflowList& list) {
  index_count = ReadIndexEntryCount(index);
  overflow_count = ReadIndexEntryCount(overflow);
  list.clear();
  if (overflow_count > 0) LoadOverflowIndex(key_width, 0, overflow, overflow_count, list);
}

int InsertOverflowElement(int key_width, std::string_view key, int16_t record_number,
                          OverflowList& list) {
  std::string element = PadKey(key, key_width);
  char bytes[2];
  StoreInt16(bytes, record_number);
  element.append(bytes, 2);
  // After the last live element whose key is not above the new one; marked elements are out of
  // the order and do not count.
  auto at = list.end();
  for (auto it = list.end(); it != list.begin();) {
    --it;
    if (ElementAbsent(*it, key_width)) continue;
    if (ElementKey(*it, key_width) <= ElementKey(element, key_width)) break;
    at = it;
  }
  list.insert(at, std::move(element));
  return static_cast<int>(list.size());
}

void MarkOverflowElementsDeleted(int key_width, std::string_view key, OverflowList& list) {
  const std::string wanted = PadKey(key, key_width);
  const std::string marker = DeletedKeyMarker(key_width);
  for (std::string& element : list) {
    if (ElementKey(element, key_width) == wanted) {
      element.replace(0, static_cast<size_t>(key_width), marker);
    }
  }
}

NextKey NextKeyUp(int key_width, int filler_width, DataFile* index, const OverflowList& list,
                  int first_main, int first_list, int main_count, int list_count,
                  float& main_position, float& list_position) {
  return WalkStep(true, key_width, filler_width, index, list, first_main, first_list, main_count,
                  list_count, main_position, list_position);
}

NextKey NextKeyDown(int key_width, int filler_width, DataFile* index, const OverflowList& list,
                    int first_main, int first_list, int main_count, int list_count,
                    float& main_position, float& list_position) {
  return WalkStep(false, key_width, filler_width, index, list, first_main, first_list, main_count,
                  list_count, main_position, list_position);
}

namespace {

// A failure inside the lock ends the program or restarts the suite; either closes the file, and
// the lock goes with its descriptor.
LockedSearch SearchLocked(decltype(&BinarySearchIndex) search, int key_width, int filler_width,
                          DataFile& index, std::string_view key) {
  LockedSearch result;
  if (!index.IsOpen()) return result;
  index.Lock();
  result.entry_count = ReadIndexEntryCount(index);
  result.search = search(key_width, filler_width, result.entry_count, index, key);
  index.Unlock();
  return result;
}

}  // namespace

LockedSearch LockedBinarySearchIndex(int key_width, int filler_width, DataFile& index,
                                     std::string_view key) {
  return SearchLocked(BinarySearchIndex, key_width, filler_width, index, key);
}

LockedSearch LockedLinearSearchIndex(int key_width, int filler_width, DataFile& index,
                                     std::string_view key) {
  return SearchLocked(LinearSearchIndex, key_width, filler_width, index, key);
}

CodeLookUp LookUpCode(int key_width, int filler_width, DataFile& main_index,
                      DataFile& overflow_index, std::string_view code) {
  CodeLookUp result;
  result.main = LockedBinarySearchIndex(key_width, filler_width, main_index, code);
  if (result.main.search.found) return result;
  result.overflow_searched = true;
  result.overflow = LockedLinearSearchIndex(key_width, filler_width, overflow_index, code);
  return result;
}

int64_t IndexRecordReads() { return index_reads; }

}  // namespace lib
