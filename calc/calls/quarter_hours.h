#pragma once

// The sums a busy hour is computed from: for every day and quarter hour, the
// seconds occupied, the bids that started in it and how many of them were
// blocked. They add up, so sums made where the logs live and read back here
// give the same figures; a day's peak hour is arithmetic on them.

#include "calc/calls/log_time.h"

#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace trunkwise {

struct DaySums {
    std::array<std::int64_t, QuarterHoursPerDay> seconds{};
    std::array<std::int64_t, QuarterHoursPerDay> bids{};
    std::array<std::int64_t, QuarterHoursPerDay> blocked{};
};

// An hour of a day: four consecutive quarter hours from start.
inline constexpr int QuarterHoursPerHour = 4;
// The last start of an hour that stays inside its day, 23:00.
inline constexpr int LastHourStart = QuarterHoursPerDay - QuarterHoursPerHour;

struct Totals {
    std::int64_t seconds = 0;
    std::int64_t bids = 0;
    std::int64_t blocked = 0;
};

// The hour of day from the quarter hour start (0 to LastHourStart).
Totals HourOf(const DaySums& day, int start);

struct PeakHour {
    int start = 0;
    std::int64_t seconds = 0;
};

// The hour with the most occupied seconds, the earliest on a tie.
PeakHour DayPeakHour(const DaySums& day);

// Whether anything occupied or bid for a line that day.
bool DayHasCalls(const DaySums& day);

// Sums collected day by day, in any order of time.
class QuarterHourSums {
public:
    // Occupancy [from, to), split over the quarter hours it covers.
    void Occupy(std::int64_t from, std::int64_t to);
    void Bid(std::int64_t at, bool blocked);
    void Add(std::int64_t day, int quarterHour, const Totals& totals);

    // Every day from first to last, those without sums as zeros.
    std::vector<DaySums> Days(std::int64_t first, std::int64_t last) const;

private:
    DaySums& Day(std::int64_t day);

    std::map<std::int64_t, DaySums> days_;
    // The day written last, which the next write most likely hits.
    std::int64_t lastDay_ = 0;
    DaySums* last_ = nullptr;
};

} // namespace trunkwise
