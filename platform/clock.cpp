// The real and the set clock.
#include "platform/clock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace platform {
namespace {

constexpr double kDay = 86400.0;

double WrapDay(double seconds) {
  double wrapped = std::fmod(seconds, kDay);
  // fmod keeps the sign of its first argument: -1 stays -1 here and becomes 86399, one second
  // before midnight.
  if (wrapped < 0) wrapped += kDay;
  return wrapped;
}

// Null means that the system clock is in force.
Clock* installed = nullptr;

}  // namespace

double SystemClock::SecondsSinceMidnight() const {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  // Built from the local calendar fields, so it follows the time zone; the fraction comes from the
  // nanoseconds.
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
         static_cast<double>(now.tv_nsec) / 1e9;
}

double SystemClock::MonotonicSeconds() const {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void SetClock::Set(double seconds_since_midnight) {
  time_of_day_ = WrapDay(seconds_since_midnight);
}

void SetClock::Advance(double seconds) {
  time_of_day_ = WrapDay(time_of_day_ + seconds);
  // Not wrapped, so a wait timed across midnight still measures its full length.
  monotonic_ += seconds;
}

Clock& CurrentClock() {
  static SystemClock system;
  return installed != nullptr ? *installed : system;
}

// The clock must outlive its installation, as only the pointer is kept.
void InstallClock(Clock* clock) { installed = clock; }

std::string TimeOfDayText(double seconds_since_midnight) {
  // Wrapped before it is floored, so -0.5 becomes 86399.5 and shows as 23:59:59; 45296 splits into
  // 12 hours, 34 minutes and 56 seconds.
  const auto whole = static_cast<long>(std::floor(WrapDay(seconds_since_midnight)));
  char text[16];
  std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", whole / 3600 % 24, whole / 60 % 60,
                whole % 60);
  return text;
}

double TimeOfDaySeconds() { return CurrentClock().SecondsSinceMidnight(); }

std::string TimeOfDay() { return TimeOfDayText(TimeOfDaySeconds()); }

std::string TimeStampText(double seconds_since_midnight) {
  std::string text = TimeOfDayText(seconds_since_midnight);
  text.erase(std::remove(text.begin(), text.end(), ':'), text.end());
  return text;
}

std::string TimeStamp() { return TimeStampText(TimeOfDaySeconds()); }

}  // namespace platform
