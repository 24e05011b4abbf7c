/*
 * Turns the texts of call logs into whole seconds, days and quarter hours, and turns those back
 * into text. The readers take digits at fixed places, check the separators and ranges around them,
 * and leave the calendar to one shared step; text that does not fit gives nothing. A time is its
 * day times 86,400 plus the second of the day, so the writers split it again with DayOf. Nothing
 * here keeps state between calls.
 */
#include "calc/calls/log_time.h"

#include <array>
#include <chrono>
#include <cstdio>

namespace trunkwise {

namespace {

// Monday 0 to Sunday 6; 1970-01-01 was a Thursday.
int WeekdayOf(std::int64_t day) {
    // The floor keeps the result in 0 to 6 before 1970 too, as WeekdayName indexes an array with
    // it: day 0 gives 3, Thursday, and day -4 gives -1 + 7 = 6, Sunday.
    return int(day + 3 - FloorDivide(day + 3, 7) * 7);
}

// The value of count digits at text[at], or nothing if any is not a digit.
std::optional<int> Digits(std::string_view text, std::size_t at, std::size_t count) {
    // Checked before any character is read, so the readers may ask for fields beyond the end of a
    // short or empty text.
    if (at + count > text.size())
        return std::nullopt;
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::optional<std::int64_t> CivilDays(int year, int month, int day) {
    const std::chrono::year_month_day date{std::chrono::year{year},
                                           std::chrono::month{static_cast<unsigned>(month)},
                                           std::chrono::day{static_cast<unsigned>(day)}};
    // Refuses month 13 or 30 February, and 29 February outside leap years, before the conversion
    // to days.
    if (!date.ok())
        return std::nullopt;
    return std::chrono::sys_days{date}.time_since_epoch().count();
}

// "+HH:MM", "+HHMM" or "Z" from text[at] to the end, as seconds east of UTC.
std::optional<std::int64_t> ZoneOffset(std::string_view text, std::size_t at) {
    if (at == text.size())
        return 0;
    if (text.substr(at) == "Z")
        return 0;
    const char sign = text[at];
    if (sign != '+' && sign != '-')
        return std::nullopt;
    // "+0530" has no colon, so its minutes start at 3 and end at 5, the text's size: 5 * 3600 + 30
    // * 60 = 19,800. "+05" fails for want of minutes.
    const auto hours = Digits(text, at + 1, 2);
    std::size_t minutesAt = at + 3;
    if (minutesAt < text.size() && text[minutesAt] == ':')
        ++minutesAt;
    const auto minutes = Digits(text, minutesAt, 2);
    if (!hours || !minutes || minutesAt + 2 != text.size() || *hours > 23 || *minutes > 59)
        return std::nullopt;
    const std::int64_t offset = *hours * 3600 + *minutes * 60;
    return sign == '+' ? offset : -offset;
}

} // namespace

std::optional<std::int64_t> ReadLogTime(std::string_view text) {
    const auto year = Digits(text, 0, 4);
    const auto month = Digits(text, 5, 2);
    const auto day = Digits(text, 8, 2);
    const auto hour = Digits(text, 11, 2);
    const auto minute = Digits(text, 14, 2);
    const auto second = Digits(text, 17, 2);
    // The digit checks come first: once the seconds are read, the text has at least 19 characters,
    // so the separators can be indexed. A leap second, :60, is refused.
    if (!year || !month || !day || !hour || !minute || !second || text[4] != '-' ||
        text[7] != '-' || (text[10] != ' ' && text[10] != 'T') || text[13] != ':' ||
        text[16] != ':' || *hour > 23 || *minute > 59 || *second > 59)
        return std::nullopt;
    const auto days = CivilDays(*year, *month, *day);
    if (!days)
        return std::nullopt;
    std::size_t at = 19;
    // A zone belongs to ISO 8601 only, so only after a "T".
    if (at < text.size() && text[at] == '.') {
        const std::size_t fraction = ++at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9')
            ++at;
        // A point needs at least one digit after it.
        if (at == fraction)
            return std::nullopt;
    }
    std::int64_t offset = 0;
    if (at < text.size()) {
        const auto zone = text[10] == 'T' ? ZoneOffset(text, at) : std::nullopt;
        if (!zone)
            return std::nullopt;
        offset = *zone;
    }
    // A clock east of UTC is ahead of it, so the offset comes off: 1970-01-01T02:00:00+02:00 gives
    // 7,200 - 7,200 = 0.
    return *days * SecondsPerDay + *hour * 3600 + *minute * 60 + *second - offset;
}

// An empty text gives nothing, not 0, so callers can tell a missing number from a zero. Signs and
// spaces are refused, and leading zeros count towards the length.
std::optional<std::int64_t> ReadWholeNumber(std::string_view text) {
    // Eighteen digits cannot overflow, and no duration comes near them.
    if (text.empty() || text.size() > 18)
        return std::nullopt;
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::optional<std::int64_t> ReadEpochSeconds(std::string_view text) {
    // Beyond twelve digits lies the year 33,658: a number, not a time.
    return text.size() > 12 ? std::nullopt : ReadWholeNumber(text);
}

std::optional<std::int64_t> ReadDate(std::string_view text) {
    const auto year = Digits(text, 0, 4);
    const auto month = Digits(text, 5, 2);
    const auto day = Digits(text, 8, 2);
    // The exact length refuses a date with anything after it.
    if (text.size() != 10 || !year || !month || !day || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    return CivilDays(*year, *month, *day);
}

std::optional<std::int64_t> ReadShift(std::string_view text) {
    // Six characters leave only the form with a colon, since "Z" and "+HHMM" are shorter.
    if (text.size() != 6)
        return std::nullopt;
    return ZoneOffset(text, 0);
}

std::optional<int> ReadQuarterHour(std::string_view text) {
    const auto hour = Digits(text, 0, 2);
    const auto minute = Digits(text, 3, 2);
    // The limit of 45 is needed beside the remainder, which 60, 75 and 90 pass as well. "10:45"
    // gives 10 * 4 + 3 = 43.
    if (text.size() != 5 || text[2] != ':' || !hour || !minute || *hour > 23 || *minute % 15 != 0 ||
        *minute > 45)
        return std::nullopt;
    return *hour * 4 + *minute / 15;
}

std::string DateText(std::int64_t day) {
    const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{day}}};
    char text[16];
    // The zero padding gives years 0 to 9999 the ten characters that ReadDate takes back.
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

std::string_view WeekdayName(std::int64_t day) {
    static constexpr std::array<std::string_view, 7> Names = {
        "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    return Names[std::size_t(WeekdayOf(day))];
}

bool IsWeekday(std::int64_t day) {
    return WeekdayOf(day) < 5;
}

std::string ClockText(std::int64_t secondOfDay) {
    char text[16];
    // Hours do not wrap, so 86,400 gives "24:00:00".
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(secondOfDay / 3600),
                  static_cast<int>(secondOfDay / 60 % 60), static_cast<int>(secondOfDay % 60));
    return text;
}

std::string TimeText(std::int64_t time) {
    const std::int64_t day = DayOf(time);
    // DayOf rounds down, so the rest is never negative: time -1 is day -1 and second 86,399,
    // "1969-12-31 23:59:59".
    return DateText(day) + " " + ClockText(time - day * SecondsPerDay);
}

std::string QuarterHourText(int quarterHour) {
    return ClockText(std::int64_t{quarterHour} * SecondsPerQuarterHour).substr(0, 5);
}

} // namespace trunkwise
