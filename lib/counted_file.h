// The counted file: most data files of the system keep their record count in their first record.
//
//   Record  Pos  Width  Enc   Field
//   1       1    2      I2    count n of data records
//   1       3..  -      -     the file's own header fields (kept on every count rewrite)
//   2..n+1  -    -      -     data record i (from 1) is record i + 1
//
// A file of length 0 (a name opened for the first time) counts as n = 0: its length is tested
// before record 1 is read. Record numbers are 16-bit as stored, so the last data record is
// record 32,767 and a file holds at most 32,766 data records.
//
// A damaged header never leads to reads beyond the file: a reader sees a count larger than the
// records the file holds clipped to them, and a negative count as no data records. An update
// never acts on such a count: a count beyond the records on file, a negative count and a file
// that ends inside a record are damage (CheckCountedFile), and an append refuses them with
// nothing written. Clipping the count and writing it back would make the damage look like data
// (the records the count promised would be zero-filled and chains into them would lead there).
#pragma once

#include <cstdint>
#include <source_location>

#include "lib/data_file.h"
#include "lib/file_damage.h"
#include "lib/record_view.h"
#include "platform/dos_error.h"

namespace lib {

inline constexpr int kCountPos = 1;  // header bytes 1-2
inline constexpr int kLastCountedRecord = 32767;
inline constexpr int kMaxDataRecords = kLastCountedRecord - 1;

constexpr int64_t DataRecordNumber(int i) { return int64_t{i} + 1; }

// The header's count as stored and as it may be used.
struct RecordCountInfo {
  int16_t stored = 0;    // header bytes 1-2; 0 for a file of length 0
  int count = 0;         // data records to read: the stored count clipped to the file
  bool damaged = false;  // stored count negative or beyond the records the file holds
};

RecordCountInfo ReadRecordCount(DataFile& file,
                                std::source_location where = std::source_location::current());
// n: the data records a reader may read (RecordCountInfo::count).
int CountedRecords(DataFile& file, std::source_location where = std::source_location::current());

// The damage of a counted file's header, from what it stores and the file's length: a file cut
// inside a record, a negative count, a count beyond the records on file. A count below them is
// not damage (records behind the count are leftovers nobody reads).
DamageCheck CountDamage(std::string_view name, int16_t stored, int64_t length_bytes,
                        int record_length);
// The same for an open file, its header read now.
DamageCheck CheckCountedFile(DataFile& file,
                             std::source_location where = std::source_location::current());

// Data record i, 1 <= i <= CountedRecords(file) (checked by the caller; outside it, the all-zero
// record a read past the end gives, without touching the file).
RecordView ReadDataRecord(DataFile& file, int i,
                          std::source_location where = std::source_location::current());

// Appends record as data record n + 1 under the whole-file lock (taken here and released again
// unless the caller already holds it), the count re-read inside the lock. Gives the new data
// record's index. Refused before anything is written (error 63, bad record number, with the file
// named in the detail) when the file is full or its count is negative; the caller shows it or
// passes it to the error handler.
platform::Result<int> AppendRecord(DataFile& file, const RecordView& record,
                                   std::source_location where = std::source_location::current());

// Rewrites the header's count, keeping the header's other bytes. The caller holds the whole-file
// lock and has written every record the new count covers (see counted_file.cpp). A count outside
// 0..kMaxDataRecords is refused with error 63 and nothing is written.
platform::Status WriteRecordCount(DataFile& file, int count,
                                  std::source_location where = std::source_location::current());

}  // namespace lib
