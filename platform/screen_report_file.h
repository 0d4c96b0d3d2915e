// The screen-report file SCREEN.REP: a report written for the suite's viewer instead of paper.
// It is created afresh for every screen report: an old file is deleted and the new one made
// exclusively, never through a symbolic link, so that a link planted under the name cannot send
// the report (customer names, balances) into some other file.
#pragma once

#include <string>
#include <string_view>

#include "platform/dos_error.h"

namespace platform {

class ScreenReportFile {
 public:
  ScreenReportFile() = default;
  ~ScreenReportFile();
  ScreenReportFile(ScreenReportFile&& other) noexcept;
  ScreenReportFile& operator=(ScreenReportFile&& other) noexcept;
  ScreenReportFile(const ScreenReportFile&) = delete;
  ScreenReportFile& operator=(const ScreenReportFile&) = delete;

  // Deletes path when it exists (a link is removed, not followed) and creates an empty file in
  // its place, readable and writable by the user only.
  static Result<ScreenReportFile> Create(std::string path);

  // A failed Write remembers how far it got: the next Write with the same bytes is its retry
  // and sends only the rest, as the printer ports do. A full disk is 61.
  Status Write(std::string_view bytes);
  Status Close();
  bool IsOpen() const { return fd_ >= 0; }
  const std::string& path() const { return path_; }

 private:
  int fd_ = -1;
  std::string path_;
  std::string failed_bytes_;
  size_t failed_sent_ = 0;
  bool has_failed_ = false;
};

}  // namespace platform
