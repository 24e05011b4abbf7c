/*
 * Checks how calls are added up by day and quarter hour, how a day's peak hour is found from those
 * sums, and how many seizures overlap at once. Times are seconds since 1970, built by At on one
 * fixed day. A call occupies its first second but not the second it ends at, which both
 * QuarterHourSums and ConcurrentSeizures must respect.
 */
#include "calc/calls/most_at_once.h"
#include "calc/calls/quarter_hours.h"

#include <gtest/gtest.h>

namespace trunkwise {
namespace {

constexpr std::int64_t Day = 19786; // 2024-03-04
constexpr std::int64_t Midnight = Day * SecondsPerDay;

// Counts from the fixed day's midnight: At(9, 10) is Midnight + 33,000.
constexpr std::int64_t At(int hour, int minute, int second = 0) {
    return Midnight + hour * 3600 + minute * 60 + second;
}

// The hand-checked call: 09:10:00 for 1,800 s.
TEST(QuarterHourSumsTest, SplitACallOverTheQuarterHoursItCovers) {
    // The call runs from 09:10 to 09:40. Quarter hour 36 starts at 09:00 and gets the 300 s left
    // of it, 37 is full with 900 s, and 38 gets the last 600 s. The bid isn't split: it counts
    // once, where the call starts.
    QuarterHourSums sums;
    sums.Occupy(At(9, 10), At(9, 10) + 1800);
    sums.Bid(At(9, 10), false);
    const auto days = sums.Days(Day, Day);
    ASSERT_EQ(days.size(), 1u);
    EXPECT_EQ(days[0].seconds[36], 300);
    EXPECT_EQ(days[0].seconds[37], 900);
    EXPECT_EQ(days[0].seconds[38], 600);
    EXPECT_EQ(days[0].bids[36], 1);
    // Windows 08:45 and 09:00 tie at 1,800 s: the earlier is the peak.
    const PeakHour peak = DayPeakHour(days[0]);
    EXPECT_EQ(peak.start, 35);
    EXPECT_EQ(peak.seconds, 1800);
}

TEST(QuarterHourSumsTest, ClipACallAtMidnightAndFillDaysBetween) {
    QuarterHourSums sums;
    // The call ends at 00:10 the next day, so 600 s fall in quarter hour 95 and 600 s in quarter
    // hour 0 of the day after. The bid stays with the start.
    sums.Occupy(At(23, 50), At(23, 50) + 1200);
    sums.Bid(At(23, 50), true);
    // Both ends of the range are included, and days without calls get an entry too, so days[1] is
    // Day itself.
    const auto days = sums.Days(Day - 1, Day + 2);
    ASSERT_EQ(days.size(), 4u);
    EXPECT_FALSE(DayHasCalls(days[0]));
    EXPECT_EQ(days[1].seconds[95], 600);
    EXPECT_EQ(days[1].blocked[95], 1);
    EXPECT_EQ(days[2].seconds[0], 600);
    EXPECT_TRUE(DayHasCalls(days[2]));
    EXPECT_FALSE(DayHasCalls(days[3]));
}

TEST(QuarterHourSumsTest, PeakHourStaysInsideItsDay) {
    DaySums day;
    // Quarter hours 94 and 95 together beat the 1,000 s at 10, though neither does alone. The
    // window that holds both starts at 92.
    day.seconds[95] = 900;
    day.seconds[94] = 900;
    day.seconds[10] = 1000;
    // 23:00 to 24:00 holds 1,800 s; a window from 23:15 would cross midnight.
    EXPECT_EQ(DayPeakHour(day).start, LastHourStart);
    EXPECT_EQ(DayPeakHour(day).seconds, 1800);
    // In an empty day all windows tie at zero, and the earliest wins.
    EXPECT_EQ(DayPeakHour(DaySums{}).start, 0);
    EXPECT_EQ(DayPeakHour(DaySums{}).seconds, 0);
}

TEST(QuarterHourSumsTest, HourOfAddsBidsAndBlocked) {
    QuarterHourSums sums;
    // The three numbers are seconds, bids and blocked. An hour from quarter hour 4 covers 4 to 7,
    // so the entries at 4 and 7 add up to 150, 5 and 3, while the one at 8 must stay out.
    sums.Add(Day, 4, {100, 3, 1});
    sums.Add(Day, 7, {50, 2, 2});
    sums.Add(Day, 8, {900, 9, 9});
    const Totals hour = HourOf(sums.Days(Day, Day)[0], 4);
    EXPECT_EQ(hour.seconds, 150);
    EXPECT_EQ(hour.bids, 5);
    EXPECT_EQ(hour.blocked, 3);
}

// Each seizure is a start and an end; most holds the highest count and the first second it is
// reached, or zeros when nothing is occupied.
struct ConcurrencyCase {
    std::string name;
    std::vector<std::pair<std::int64_t, std::int64_t>> seizures;
    MostAtOnce most;
};

class MostAtOnceTest : public testing::TestWithParam<ConcurrencyCase> {};

TEST_P(MostAtOnceTest, CountsOverlapsToTheSecond) {
    ConcurrentSeizures concurrent;
    for (const auto& [from, to] : GetParam().seizures)
        concurrent.Occupy(from, to);
    EXPECT_EQ(concurrent.Most().count, GetParam().most.count);
    EXPECT_EQ(concurrent.Most().at, GetParam().most.at);
}

// In FirstTimeCounts two calls overlap from 10:04 and again from 11:01; the later tie must not
// replace the first. In AcrossMidnightInAnyOrder the call from 23:00 lasts until 00:01:30, so it
// meets the other at 00:01:00.
INSTANTIATE_TEST_SUITE_P(
    Seizures, MostAtOnceTest,
    testing::Values(
        ConcurrencyCase{"None", {}, {0, 0}},
        // A call ending at 10:01:00 and one starting then never overlap.
        ConcurrencyCase{
            "BackToBack", {{At(10, 0), At(10, 1)}, {At(10, 1), At(10, 2)}}, {1, At(10, 0)}},
        ConcurrencyCase{"FirstTimeCounts",
                        {{At(10, 0), At(10, 5)},
                         {At(10, 4), At(10, 6)},
                         {At(11, 0), At(11, 5)},
                         {At(11, 1), At(11, 2)}},
                        {2, At(10, 4)}},
        ConcurrencyCase{"ZeroSecondsOccupyNothing", {{At(10, 0), At(10, 0)}}, {0, 0}},
        // Given latest first, across midnight into a day with no start.
        ConcurrencyCase{"AcrossMidnightInAnyOrder",
                        {{Midnight + SecondsPerDay + 60, Midnight + SecondsPerDay + 120},
                         {At(23, 0), Midnight + SecondsPerDay + 90}},
                        {2, Midnight + SecondsPerDay + 60}}),
    [](const auto& info) { return info.param.name; });

// More seizures start in one second than a day's counter of a byte holds.
TEST(MostAtOnceOverflow, CountsEverySeizure) {
    ConcurrentSeizures concurrent;
    for (int i = 0; i < 40000; ++i)
        concurrent.Occupy(At(12, 0), At(12, 0) + 10 + i % 3);
    // The 40,000 calls last 10 to 12 s, so all are still up at 12:00:05, when this one joins for a
    // single second and makes 40,001.
    concurrent.Occupy(At(12, 0, 5), At(12, 0, 6));
    EXPECT_EQ(concurrent.Most().count, 40001);
    EXPECT_EQ(concurrent.Most().at, At(12, 0, 5));
}

} // namespace
} // namespace trunkwise
