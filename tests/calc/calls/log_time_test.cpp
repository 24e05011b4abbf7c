/*
 * Checks the conversions between log texts and numbers: times to seconds since 1970, dates to days
 * since 1970, clock times to quarter hours of the day, and zone shifts to seconds. A table drives
 * ReadLogTime, and plain tests cover the rest. Text that doesn't fit a reader's form must give
 * nullopt, not a nearby value.
 */
#include "calc/calls/log_time.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace trunkwise {
namespace {

// An empty seconds means the text must be refused.
struct TimeCase {
    std::string text;
    std::optional<std::int64_t> seconds;
};

class LogTime : public testing::TestWithParam<TimeCase> {};

TEST_P(LogTime, ReadsAsTheLogWrote) {
    // Two empty optionals compare equal, so accepted and refused texts share this one check.
    EXPECT_EQ(ReadLogTime(GetParam().text), GetParam().seconds);
}

// The repeated value is 19786 days of 86,400 s plus 33,000 s for 09:10. A zone's shift is
// subtracted: 17:10 at +08:00 and 03:40 at -05:30 both come to 09:10 UTC. The form with a space
// takes no zone, while the form with T takes one with or without the colon, but not with a
// one-digit hour.
INSTANTIATE_TEST_SUITE_P(Texts, LogTime,
                         testing::Values(TimeCase{"2024-03-04 09:10:00", 1709543400},
                                         TimeCase{"2024-03-04T09:10:00", 1709543400},
                                         // A leap day, and a time before 1970.
                                         TimeCase{"2000-02-29 23:59:59", 951868799},
                                         TimeCase{"1969-12-31 23:00:00", -3600},
                                         // Fractions are cut, not rounded.
                                         TimeCase{"2024-03-04T09:10:00.999", 1709543400},
                                         TimeCase{"2024-03-04 09:10:00.5", 1709543400},
                                         // Zoned times are taken in UTC.
                                         TimeCase{"2024-03-04T09:10:00Z", 1709543400},
                                         TimeCase{"2024-03-04T17:10:00+08:00", 1709543400},
                                         TimeCase{"2024-03-04T17:10:00.25+0800", 1709543400},
                                         TimeCase{"2024-03-04T03:40:00-05:30", 1709543400},
                                         // A spreadsheet's re-saved time and other near misses.
                                         TimeCase{"2020/2/10 22:41", std::nullopt},
                                         TimeCase{"2024-03-04 09:10", std::nullopt},
                                         TimeCase{"2024-02-30 09:10:00", std::nullopt},
                                         TimeCase{"2024-03-04 24:00:00", std::nullopt},
                                         TimeCase{"2024-03-04 09:60:00", std::nullopt},
                                         TimeCase{"2024-03-04 09:10:00+08:00", std::nullopt},
                                         TimeCase{"2024-03-04T09:10:00+8:00", std::nullopt},
                                         TimeCase{"2024-03-04T09:10:00.", std::nullopt},
                                         TimeCase{"2024-03-04T09:10:00Z ", std::nullopt},
                                         TimeCase{"1709543400", std::nullopt},
                                         TimeCase{"", std::nullopt}));

TEST(LogTimeText, EpochSecondsAreDigitsOnly) {
    EXPECT_EQ(ReadEpochSeconds("1709543400"), 1709543400);
    EXPECT_EQ(ReadEpochSeconds("-1"), std::nullopt);
    EXPECT_EQ(ReadEpochSeconds("1709543400.5"), std::nullopt);
    // Thirteen digits are refused although nothing else is in the text, so the size is limited
    // too.
    EXPECT_EQ(ReadEpochSeconds("9999999999999"), std::nullopt);
}

TEST(LogTimeText, ShiftIsSignedHoursAndMinutes) {
    EXPECT_EQ(ReadShift("+08:00"), 8 * 3600);
    // The sign covers the minutes as well: -05:30 is -19,800 s, not five hours back and thirty
    // minutes forward.
    EXPECT_EQ(ReadShift("-05:30"), -(5 * 3600 + 30 * 60));
    EXPECT_EQ(ReadShift("+00:00"), 0);
    // The form is stricter than for a zone inside a log time: "+0800" and "Z" are accepted there
    // but refused here.
    for (const char* refused : {"08:00", "+8:00", "+0800", "+24:00", "+08:60", "Z", ""})
        EXPECT_EQ(ReadShift(refused), std::nullopt) << refused;
}

TEST(LogTimeText, DatesAndQuarterHoursReadAndWriteBack) {
    // Day 0 is 1970-01-01, so -1 is the last day of 1969.
    EXPECT_EQ(ReadDate("2024-03-04"), 19786);
    EXPECT_EQ(DateText(19786), "2024-03-04");
    EXPECT_EQ(DateText(-1), "1969-12-31");
    EXPECT_EQ(ReadDate("2024-3-04"), std::nullopt);
    EXPECT_EQ(ReadDate("2023-02-29"), std::nullopt);
    // The index is hour * 4 + minute / 15: 08:45 gives 32 + 3 = 35, and 23:45 gives 95, the day's
    // last. 08:40 starts no quarter hour and is refused, not rounded.
    EXPECT_EQ(ReadQuarterHour("08:45"), 35);
    EXPECT_EQ(QuarterHourText(35), "08:45");
    EXPECT_EQ(ReadQuarterHour("23:45"), 95);
    EXPECT_EQ(ReadQuarterHour("08:40"), std::nullopt);
    EXPECT_EQ(ClockText(86399), "23:59:59");
}

// Before 1970 the day's remainder is negative: the week must still turn on
// Monday.
TEST(LogTimeText, WeekdaysOnBothSidesOf1970) {
    EXPECT_EQ(WeekdayName(-4), "Sunday");
    EXPECT_EQ(WeekdayName(-3), "Monday");
    EXPECT_EQ(WeekdayName(0), "Thursday");
    // Day 0 is a Thursday. 19786 leaves 4 when divided by 7, and four days after Thursday is
    // Monday.
    EXPECT_EQ(WeekdayName(19786), "Monday");
    EXPECT_EQ(WeekdayName(19792), "Sunday");
    EXPECT_TRUE(IsWeekday(-3));
    EXPECT_FALSE(IsWeekday(-4));
    // 19790 is the Friday of that week and 19791 the Saturday, the edge where IsWeekday must
    // change.
    EXPECT_TRUE(IsWeekday(19790));
    EXPECT_FALSE(IsWeekday(19791));
}

} // namespace
} // namespace trunkwise
