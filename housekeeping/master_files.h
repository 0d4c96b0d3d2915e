// The files every housekeeping utility works over: the customer index pair, the customer file
// and the ledger, opened shared for the whole run of HSKP, with the counts and the overflow list
// the utilities walk. A utility that rebuilds a file closes this program's own descriptors first
// (a replacement is refused while any descriptor, ours included, has the file open) and opens
// them again when it is done.
#pragma once

#include <cstdint>
#include <functional>
#include <source_location>
#include <string>
#include <string_view>

#include "lib/data_file.h"
#include "lib/spindex.h"
#include "platform/dos_error.h"
#include "platform/recovery.h"

namespace housekeeping {

struct MasterFiles {
  lib::DataFile index;      // ARINDEX
  lib::DataFile overflow;   // AROVER
  lib::DataFile customers;  // ARCUSTS
  lib::DataFile ledger;     // ARBKET

  // Counts taken from the headers (0 for an empty file) and the overflow list in memory.
  int index_count = 0;
  int overflow_count = 0;
  int record_count = 0;
  int customer_count = 0;
  int ledger_count = 0;
  lib::OverflowList overflow_list;

  // Opens the four files (created empty when missing) and takes the counts; the overflow list
  // is loaded under AROVER's lock.
  void OpenAll();
  void CloseAll();
  // The counts again, from the headers as they stand now.
  void TakeCounts();
  // After a rebuild of the index: the new index count, no overflow entries.
  void IndexRebuilt();
};

// What a utility shows while it works: a code and a name (or an invoice number and a date).
using Progress = std::function<void(const std::string& first, const std::string& second)>;

// A failed result goes to the error handler (the file-in-use wait, or the fatal report).
template <class T>
T Must(platform::Result<T> result, std::source_location where = std::source_location::current()) {
  return platform::Recover([&]() -> platform::Result<T> { return result; }, where);
}
inline void Must(platform::Status status,
                 std::source_location where = std::source_location::current()) {
  platform::Recover([&]() -> platform::Status { return status; }, where);
}

// Creates NAME.NEW empty (a leftover of a stopped run is removed first) and opens it.
void CreateRebuildFile(lib::DataFile& file, std::string_view name, int record_length);

// Record 1's 16-bit count, clipped to the records the file holds (0 for a file of length 0, a
// negative count read as 0).
int HeaderCount16(lib::DataFile& file);
// The same for the 32-bit counts of IVBODY and INBKET.
int HeaderCount32(lib::DataFile& file);

}  // namespace housekeeping
