/*
 * Checks how times are wrapped and formatted, then how an installed clock drives the free
 * functions. The fixed readings come from a SetClock on the test's stack, so each test that
 * installs one puts the system clock back before it returns. The system clock itself can only be
 * checked for range and order.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Clock, TimeOfDayText) {
  struct Case {
    double seconds;
    const char* text;
  } const cases[] = {
      {0, "00:00:00"},     {59.999, "00:00:59"}, {3661.5, "01:01:01"}, {86399.9, "23:59:59"},
      {86400, "00:00:00"}, {-1, "23:59:59"},     {45296, "12:34:56"},
  };
  for (const Case& c : cases) EXPECT_EQ(TimeOfDayText(c.seconds), c.text) << c.seconds;
}

TEST(Clock, TimeStampIsTheTimeOfDayWithoutColons) {
  EXPECT_EQ(TimeStampText(0), "000000");
  EXPECT_EQ(TimeStampText(45296.7), "123456");
  EXPECT_EQ(TimeStampText(-1), "235959");
  SetClock fake(3661);
  InstallClock(&fake);
  EXPECT_EQ(TimeStamp(), "010101");
  InstallClock(nullptr);
}

TEST(Clock, SetClockInstalledForTheRunAndAdvancedAcrossMidnight) {
  SetClock fake(86398.5);
  InstallClock(&fake);
  EXPECT_DOUBLE_EQ(TimeOfDaySeconds(), 86398.5);
  EXPECT_EQ(TimeOfDay(), "23:59:58");
  const double start = CurrentClock().MonotonicSeconds();
  // 86398.5 + 3 is 86401.5, which wraps to 1.5.
  fake.Advance(3);
  EXPECT_DOUBLE_EQ(TimeOfDaySeconds(), 1.5);                       // wrapped at midnight
  EXPECT_DOUBLE_EQ(CurrentClock().MonotonicSeconds() - start, 3);  // never wraps
  InstallClock(nullptr);
  // Read from the system clock again, so only the range is known.
  const double now = TimeOfDaySeconds();
  EXPECT_GE(now, 0);
  EXPECT_LT(now, 86400);
}

TEST(Clock, SystemMonotonicClockNeverGoesBack) {
  SystemClock clock;
  const double first = clock.MonotonicSeconds();
  EXPECT_GE(clock.MonotonicSeconds(), first);
}

}  // namespace
}  // namespace platform
