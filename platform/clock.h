// The clock: the time of day (work-file stamps, the lock-wait start of the error handler) and a
// monotonic clock for timing waits. The real clock reads the host; a set clock stands still until
// a test moves it. Code asks CurrentClock(), so a test installs a SetClock for the whole run.
#pragma once

#include <string>

namespace platform {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since local midnight, with fractions: 0 <= s < 86400.
  virtual double SecondsSinceMidnight() const = 0;
  // Seconds since an arbitrary start; never goes back, unaffected by clock changes.
  virtual double MonotonicSeconds() const = 0;
};

class SystemClock final : public Clock {
 public:
  double SecondsSinceMidnight() const override;
  double MonotonicSeconds() const override;
};

// A clock that shows what the test set. Advance moves both readings, the time of day wrapping
// at midnight as the real one does.
class SetClock final : public Clock {
 public:
  explicit SetClock(double seconds_since_midnight = 0) { Set(seconds_since_midnight); }
  void Set(double seconds_since_midnight);
  void Advance(double seconds);
  double SecondsSinceMidnight() const override { return time_of_day_; }
  double MonotonicSeconds() const override { return monotonic_; }

 private:
  double time_of_day_ = 0;
  double monotonic_ = 0;
};

// The clock in force (the system clock unless a test installed another).
Clock& CurrentClock();
// Installs a clock for the rest of the run (nullptr puts the system clock back). Not owned.
void InstallClock(Clock* clock);

// "hh:mm:ss" of a time of day in seconds (fractions dropped; out-of-range values wrapped).
std::string TimeOfDayText(double seconds_since_midnight);

// The time of day through CurrentClock(), as seconds and as "hh:mm:ss".
double TimeOfDaySeconds();
std::string TimeOfDay();

// "hhmmss": the same time without its colons, as the stamps of work-file names take it.
std::string TimeStampText(double seconds_since_midnight);
std::string TimeStamp();

}  // namespace platform
