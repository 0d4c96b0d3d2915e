// The bounded chain walk. Several files hang records on chains of record numbers (ship-tos on a
// bill-to, orders on a customer, lines on an order, history on a customer), each ended by 0. A
// damaged file can hold a link outside the file or a loop; a walk that trusted the links would
// read garbage or never end. So every walk here:
//  - checks each link before it reads the record: it must name a data record the file holds
//    (first_record .. last_record), otherwise the walk ends with error 63 (bad record number);
//  - takes at most as many steps as the file has data records: one more step means the chain
//    runs in a circle, and the walk ends with error 63 as well.
// The error names the file and the chain; the caller shows it or passes it to the error handler.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos_error.h"

namespace customers {

// visit(record) reads record and gives its next link (0 ends the chain) or std::nullopt to stop
// the walk early (the one it looked for was found). head 0 is an empty chain.
template <class Visit>
platform::Status WalkChain(std::string_view file, std::string_view chain, int64_t head,
                           int64_t first_record, int64_t last_record, Visit&& visit) {
  const int64_t most_steps = last_record >= first_record ? last_record - first_record + 1 : 0;
  int64_t link = head;
  for (int64_t steps = 0; link != 0; ++steps) {
    if (link < first_record || link > last_record) {
      return platform::MakeError(platform::DosCode::kBadRecordNumber,
                                 std::string(file) + ": " + std::string(chain) +
                                     " links to record " + std::to_string(link) +
                                     ", outside records " + std::to_string(first_record) + " to " +
                                     std::to_string(last_record));
    }
    if (steps == most_steps) {
      return platform::MakeError(platform::DosCode::kBadRecordNumber,
                                 std::string(file) + ": " + std::string(chain) +
                                     " runs in a circle (more links than records)");
    }
    const std::optional<int64_t> next = visit(link);
    if (!next) break;
    link = *next;
  }
  return {};
}

}  // namespace customers
