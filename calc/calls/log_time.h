#pragma once

// Times in call logs as whole seconds from 1970-01-01 00:00:00 on the log's
// own clock. No daylight-saving rules apply: every day has 86,400 seconds and
// 96 quarter hours, so a day and a quarter hour are plain divisions.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace trunkwise {

inline constexpr std::int64_t SecondsPerDay = 86'400;
inline constexpr std::int64_t SecondsPerQuarterHour = 900;
inline constexpr int QuarterHoursPerDay = 96;

// Division that rounds towards minus infinity, for times before 1970.
constexpr std::int64_t FloorDivide(std::int64_t value, std::int64_t divisor) {
    const std::int64_t quotient = value / divisor;
    return quotient - (value % divisor < 0 ? 1 : 0);
}

constexpr std::int64_t DayOf(std::int64_t time) {
    return FloorDivide(time, SecondsPerDay);
}

// "YYYY-MM-DD HH:MM:SS", or ISO 8601 with "T", an optional fraction of a
// second (cut) and an optional zone ("Z", "+HH:MM", "+HHMM"); a zoned time
// is taken in UTC. Nothing when the text is not such a time.
std::optional<std::int64_t> ReadLogTime(std::string_view text);

// Whole seconds from 1970-01-01 00:00:00 UTC, digits only.
std::optional<std::int64_t> ReadEpochSeconds(std::string_view text);

// A whole number of seconds, digits only (a duration).
std::optional<std::int64_t> ReadWholeNumber(std::string_view text);

// "YYYY-MM-DD" as days from 1970-01-01.
std::optional<std::int64_t> ReadDate(std::string_view text);

// "+HH:MM" or "-HH:MM" (HH up to 23) as seconds.
std::optional<std::int64_t> ReadShift(std::string_view text);

// "HH:MM" on a quarter hour, as the quarter hour's index in its day.
std::optional<int> ReadQuarterHour(std::string_view text);

// "YYYY-MM-DD" of a day from 1970-01-01.
std::string DateText(std::int64_t day);

// "Monday" to "Sunday" of a day from 1970-01-01.
std::string_view WeekdayName(std::int64_t day);

// Whether a day is Monday to Friday.
bool IsWeekday(std::int64_t day);

// "HH:MM:SS" of a second of the day, and "HH:MM" of a quarter hour's start.
std::string ClockText(std::int64_t secondOfDay);
std::string QuarterHourText(int quarterHour);

// "YYYY-MM-DD HH:MM:SS" of a time in seconds from 1970-01-01, as logs write it.
std::string TimeText(std::int64_t time);

} // namespace trunkwise
