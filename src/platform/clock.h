#pragma once
// Time as the program sees it: sleeps, a monotonic reading for elapsed time and the local
// date and time for trace lines. Every wait and timeout goes through the installed clock, so a
// test can run a 61 x 300 ms wait on a manual clock in microseconds.
#include <cstdint>
#include <string>

namespace platform {

struct LocalDateTime {
    int year = 0, month = 0, day = 0;  // month 1-12
    int hour = 0, minute = 0, second = 0, millisecond = 0;
};

// Calendar arithmetic used by the manual clock and the trace.
LocalDateTime AddMilliseconds(const LocalDateTime& t, int64_t milliseconds);
bool IsValidDate(int year, int month, int day);

class Clock {
public:
    virtual ~Clock() = default;
    virtual void SleepMs(int64_t milliseconds) = 0;
    // Milliseconds on a clock that never jumps or wraps (not the time of day).
    virtual int64_t MonotonicMs() = 0;
    virtual LocalDateTime Now() = 0;
};

class SystemClock final : public Clock {
public:
    void SleepMs(int64_t milliseconds) override;
    int64_t MonotonicMs() override;
    LocalDateTime Now() override;
};

// A clock that moves only when told to or when slept on; it counts what was slept.
class ManualClock final : public Clock {
public:
    explicit ManualClock(LocalDateTime start = {2026, 12, 18, 9, 30, 0, 0}) : start_(start) {}
    void SleepMs(int64_t milliseconds) override;
    int64_t MonotonicMs() override { return elapsed_ms_; }
    LocalDateTime Now() override;

    void AdvanceMs(int64_t milliseconds) { elapsed_ms_ += milliseconds; }
    // Sets the local date and time from now on; the monotonic reading goes on unchanged, as it
    // does when the wall clock is set on a real machine.
    void SetLocalTime(const LocalDateTime& now) { start_ = AddMilliseconds(now, -elapsed_ms_); }
    int64_t TotalSleptMs() const { return slept_ms_; }
    int SleepCount() const { return sleep_count_; }

private:
    LocalDateTime start_;
    int64_t elapsed_ms_ = 0;
    int64_t slept_ms_ = 0;
    int sleep_count_ = 0;
};

}  // namespace platform
