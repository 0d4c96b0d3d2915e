// The counted file's count: reading it safely and appending under it.
//
// Write-ordering rules of an append:
//  (1) Everything the append decides on (room below record 32,768, a sound count) is checked
//      before the first write, so a refused append leaves the file as it was.
//  (2) The count is read for an append only inside the whole-file lock: a count read before it
//      is stale, and two stations would both write record n + 2.
//  (3) The new record is written before the count that covers it: a crash between the two leaves
//      the old count over whole records, and the written record is simply not yet reachable.
//  (4) The header is rewritten whole from its current bytes, so its other fields survive.
#include "lib/counted_file.h"

#include <algorithm>
#include <cassert>
#include <span>
#include <string>
#include <vector>

namespace lib {
namespace {

platform::DosError Refusal(const DataFile& file, const std::string& why,
                           std::source_location where) {
  return platform::MakeError(platform::DosCode::kBadRecordNumber, file.Name() + ": " + why, where);
}

// Header record 1, or the all-zero record of a file of length 0 (read nothing then).
RecordView ReadHeader(DataFile& file, int64_t records, std::source_location where) {
  if (records == 0) return RecordView(static_cast<size_t>(file.RecordLength()));
  return file.Read(1, where);
}

RecordCountInfo CountOfStored(int16_t stored, int64_t records) {
  RecordCountInfo info;
  info.stored = records == 0 ? int16_t{0} : stored;
  const int64_t holds = std::max<int64_t>(records - 1, 0);
  if (info.stored < 0) {
    info.damaged = true;
  } else if (info.stored > holds) {
    info.damaged = true;
    info.count = static_cast<int>(holds);
  } else {
    info.count = info.stored;
  }
  return info;
}

}  // namespace

DamageCheck CountDamage(std::string_view name, int16_t stored, int64_t length_bytes,
                        int record_length) {
  assert(record_length > 0);
  const int64_t whole = length_bytes / record_length;
  const auto damage = [&](std::string what) {
    return FileDamage{std::string(name), std::move(what), std::string(kRestoreAdvice)};
  };
  if (length_bytes % record_length != 0) {
    return damage("the file ends inside record " + std::to_string(whole + 1));
  }
  if (whole == 0) return std::nullopt;
  if (stored < 0) return damage("its record count is " + std::to_string(stored));
  const int64_t holds = whole - 1;
  if (stored > holds) {
    return damage("record count " + std::to_string(stored) + ", but " + std::to_string(holds) +
                  " records on file");
  }
  return std::nullopt;
}

DamageCheck CheckCountedFile(DataFile& file, std::source_location where) {
  const int64_t bytes = file.LengthBytes(where);
  const int16_t stored =
      bytes >= file.RecordLength() ? file.Read(1, where).Int16(kCountPos) : int16_t{0};
  return CountDamage(file.Name(), stored, bytes, file.RecordLength());
}

RecordCountInfo ReadRecordCount(DataFile& file, std::source_location where) {
  const int64_t records = file.RecordCount(where);
  if (records == 0) return CountOfStored(0, records);
  // Only the count's bytes are wanted: every ledger walk and customer read asks for the count,
  // so the header goes into a buffer kept for it rather than a record of its own.
  thread_local std::vector<char> header;
  header.resize(static_cast<size_t>(file.RecordLength()));
  file.ReadInto(1, std::span<char>(header), where);
  return CountOfStored(LoadInt16(header.data() + (kCountPos - 1)), records);
}

int CountedRecords(DataFile& file, std::source_location where) {
  return ReadRecordCount(file, where).count;
}

RecordView ReadDataRecord(DataFile& file, int i, std::source_location where) {
  if (i < 1 || i > kMaxDataRecords) return RecordView(static_cast<size_t>(file.RecordLength()));
  return file.Read(DataRecordNumber(i), where);
}

platform::Result<int> AppendRecord(DataFile& file, const RecordView& record,
                                   std::source_location where) {
  assert(record.size() == static_cast<size_t>(file.RecordLength()));
  const bool took_lock = !file.IsLocked();
  if (took_lock) file.Lock(where);
  // See (2): the count as it stands inside the lock.
  const int64_t records = file.RecordCount(where);
  RecordView header = ReadHeader(file, records, where);
  const RecordCountInfo info =
      CountOfStored(records == 0 ? int16_t{0} : header.Int16(kCountPos), records);
  // See (1).
  std::string refused;
  if (const DamageCheck damage = CheckCountedFile(file, where)) {
    refused = damage->what;
  } else if (info.count >= kMaxDataRecords) {
    refused = "the file is full (32,766 records)";
  }
  if (!refused.empty()) {
    if (took_lock) file.Unlock(where);
    return Refusal(file, refused, where);
  }
  const int n = info.count + 1;
  file.Write(DataRecordNumber(n), record, where);  // see (3)
  header.SetInt16(kCountPos, static_cast<int16_t>(n));
  file.Write(1, header, where);  // see (4)
  assert(CountedRecords(file) == n);
  if (took_lock) file.Unlock(where);
  return n;
}

platform::Status WriteRecordCount(DataFile& file, int count, std::source_location where) {
  assert(file.IsLocked() && "the count is rewritten under the whole-file lock");
  if (count < 0 || count > kMaxDataRecords) {
    return Refusal(file, "record count " + std::to_string(count) + " out of range", where);
  }
  RecordView header = ReadHeader(file, file.RecordCount(where), where);
  header.SetInt16(kCountPos, static_cast<int16_t>(count));
  file.Write(1, header, where);  // see (4)
  return {};
}

}  // namespace lib
