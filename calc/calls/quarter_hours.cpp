/*
 * Collects occupied seconds and bids by day and quarter hour, and finds a day's busiest hour from
 * them. The writers all reach a day's sums through Day, which creates them as zeros on first use;
 * Days copies a range out for the hour functions to read.
 */
#include "calc/calls/quarter_hours.h"

#include <algorithm>

namespace trunkwise {

Totals HourOf(const DaySums& day, int start) {
    Totals totals;
    for (int q = start; q < start + QuarterHoursPerHour; ++q) {
        totals.seconds += day.seconds[q];
        totals.bids += day.bids[q];
        totals.blocked += day.blocked[q];
    }
    return totals;
}

PeakHour DayPeakHour(const DaySums& day) {
    // Starting from the hour at 0 gives a day without occupancy start 0 and 0 seconds.
    PeakHour peak{0, HourOf(day, 0).seconds};
    for (int start = 1; start <= LastHourStart; ++start) {
        const std::int64_t seconds = HourOf(day, start).seconds;
        if (seconds > peak.seconds)
            peak = {start, seconds};
    }
    return peak;
}

bool DayHasCalls(const DaySums& day) {
    const auto some = [](const auto& values) {
        return std::any_of(values.begin(), values.end(), [](std::int64_t v) { return v != 0; });
    };
    // Blocked bids need no look of their own, as Bid counts them among the bids too.
    return some(day.seconds) || some(day.bids);
}

DaySums& QuarterHourSums::Day(std::int64_t day) {
    // The null test matters because lastDay_ starts at 0, which is a real day. The pointer stays
    // good as days are added, since a map does not move its elements.
    if (!last_ || day != lastDay_) {
        last_ = &days_[day];
        lastDay_ = day;
    }
    return *last_;
}

void QuarterHourSums::Occupy(std::int64_t from, std::int64_t to) {
    // From 800 to 2,000 puts 100 seconds in quarter 0, 900 in quarter 1 and 200 in quarter 2. An
    // empty or reversed span adds nothing.
    while (from < to) {
        const std::int64_t quarter = FloorDivide(from, SecondsPerQuarterHour);
        const std::int64_t quarterEnd = (quarter + 1) * SecondsPerQuarterHour;
        const std::int64_t until = std::min(to, quarterEnd);
        const std::int64_t day = FloorDivide(quarter, QuarterHoursPerDay);
        Day(day).seconds[quarter - day * QuarterHoursPerDay] += until - from;
        from = until;
    }
}

void QuarterHourSums::Bid(std::int64_t at, bool blocked) {
    const std::int64_t quarter = FloorDivide(at, SecondsPerQuarterHour);
    const std::int64_t day = FloorDivide(quarter, QuarterHoursPerDay);
    DaySums& sums = Day(day);
    ++sums.bids[quarter - day * QuarterHoursPerDay];
    if (blocked)
        ++sums.blocked[quarter - day * QuarterHoursPerDay];
}

void QuarterHourSums::Add(std::int64_t day, int quarterHour, const Totals& totals) {
    DaySums& sums = Day(day);
    sums.seconds[quarterHour] += totals.seconds;
    sums.bids[quarterHour] += totals.bids;
    sums.blocked[quarterHour] += totals.blocked;
}

std::vector<DaySums> QuarterHourSums::Days(std::int64_t first, std::int64_t last) const {
    std::vector<DaySums> days(last >= first ? last - first + 1 : 0);
    for (auto it = days_.lower_bound(first); it != days_.end() && it->first <= last; ++it)
        days[it->first - first] = it->second;
    return days;
}

} // namespace trunkwise
