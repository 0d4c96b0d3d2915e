// The receipt programs' work files (CRCPIV and CRCPGL + stamp, NAME.NEW) live for a whole run of
// CRCP and the MCSH run it hands them to, across many postings. A session names them in an
// update journal of its own that lives as long as the program, so when the program dies its
// journal is dead and the first station's recovery removes the files (platform/update_journal.h):
// a killed CRCP leaves no work file for good.
//
//   Open(path)... the files are named as they are created (a stop in between leaves at most the
//                 file being created)
//   End()         the program leaves without them: the files and the journal are removed
//   HandOn()      the files go on to the next program, which opens its own session over them:
//                 only the journal is removed
// Unwinding without either (a hand-over, a restart of the suite) ends as End() does.
#pragma once

#include <source_location>
#include <string>

#include "platform/update_journal.h"

namespace posting {

class WorkFileSession {
 public:
  WorkFileSession() = default;
  ~WorkFileSession();
  WorkFileSession(const WorkFileSession&) = delete;
  WorkFileSession& operator=(const WorkFileSession&) = delete;

  // Names a work file by its host path; the first call begins the journal.
  void Name(const std::string& host_path,
            std::source_location where = std::source_location::current());
  void End(std::source_location where = std::source_location::current());
  void HandOn(std::source_location where = std::source_location::current());

 private:
  platform::UpdateJournal journal_;
};

}  // namespace posting
