#include <gtest/gtest.h>

#include "platform/clock.h"

using platform::AddMilliseconds;
using platform::LocalDateTime;
using platform::ManualClock;

TEST(ManualClock, SleepsAdvanceTimeWithoutWaiting) {
    ManualClock clock;
    for (int pass = 0; pass < 61; ++pass) clock.SleepMs(300);
    EXPECT_EQ(clock.MonotonicMs(), 61 * 300);
    EXPECT_EQ(clock.TotalSleptMs(), 61 * 300);
    EXPECT_EQ(clock.SleepCount(), 61);

    clock.AdvanceMs(50);  // time passing is not sleeping
    EXPECT_EQ(clock.MonotonicMs(), 61 * 300 + 50);
    EXPECT_EQ(clock.TotalSleptMs(), 61 * 300);
}

TEST(ManualClock, LocalTimeFollowsTheMonotonicReadingAcrossMidnight) {
    ManualClock clock(LocalDateTime{2026, 12, 31, 23, 59, 59, 750});
    clock.AdvanceMs(500);
    const LocalDateTime t = clock.Now();
    EXPECT_EQ(t.year, 2027);
    EXPECT_EQ(t.month, 1);
    EXPECT_EQ(t.day, 1);
    EXPECT_EQ(t.hour, 0);
    EXPECT_EQ(t.minute, 0);
    EXPECT_EQ(t.second, 0);
    EXPECT_EQ(t.millisecond, 250);
}

TEST(Calendar, AddMillisecondsHandlesLeapDaysAndNegativeSteps) {
    const LocalDateTime leap = AddMilliseconds({2028, 2, 28, 12, 0, 0, 0}, 24 * 3600 * 1000LL);
    EXPECT_EQ(leap.month, 2);
    EXPECT_EQ(leap.day, 29);
    const LocalDateTime back = AddMilliseconds({2026, 3, 1, 0, 0, 0, 0}, -1);
    EXPECT_EQ(back.month, 2);
    EXPECT_EQ(back.day, 28);
    EXPECT_EQ(back.hour, 23);
    EXPECT_EQ(back.millisecond, 999);
}
