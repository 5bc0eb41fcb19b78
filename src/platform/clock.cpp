#include "platform/clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace platform {

void SystemClock::SleepMs(int64_t milliseconds) {
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

int64_t SystemClock::MonotonicMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

LocalDateTime SystemClock::Now() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
            local.tm_min,         local.tm_sec,     static_cast<int>(ms)};
}

void ManualClock::SleepMs(int64_t milliseconds) {
    ++sleep_count_;
    if (milliseconds <= 0) return;
    slept_ms_ += milliseconds;
    elapsed_ms_ += milliseconds;
}

LocalDateTime ManualClock::Now() { return AddMilliseconds(start_, elapsed_ms_); }

bool IsValidDate(int year, int month, int day) {
    using namespace std::chrono;
    return year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                          std::chrono::day{static_cast<unsigned>(day)}}
        .ok();
}

LocalDateTime AddMilliseconds(const LocalDateTime& t, int64_t milliseconds) {
    using namespace std::chrono;
    const sys_days date = year_month_day{std::chrono::year{t.year},
                                         std::chrono::month{static_cast<unsigned>(t.month)},
                                         std::chrono::day{static_cast<unsigned>(t.day)}};
    const auto moment = date + hours{t.hour} + minutes{t.minute} + seconds{t.second} +
                        std::chrono::milliseconds{t.millisecond + milliseconds};
    const sys_days new_date = floor<days>(moment);
    const year_month_day ymd{new_date};
    const hh_mm_ss time{floor<std::chrono::milliseconds>(moment - new_date)};
    return {static_cast<int>(ymd.year()),          static_cast<int>(unsigned(ymd.month())),
            static_cast<int>(unsigned(ymd.day())), static_cast<int>(time.hours().count()),
            static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()),
            static_cast<int>(time.subseconds().count())};
}

}  // namespace platform
