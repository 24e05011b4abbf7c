/*
 * Finds how many seizures overlap at the busiest second. Each seizure adds one at its start and
 * takes one off at its end, and Most sums these changes over the ordered days.
 */
#include "calc/calls/most_at_once.h"

#include "calc/calls/log_time.h"

#include <limits>

namespace trunkwise {

void ConcurrentSeizures::Occupy(std::int64_t from, std::int64_t to) {
    if (from >= to)
        return;
    // A seizure that ends in the second another starts cancels out there, so the two never count
    // as overlapping.
    Change(from, 1);
    Change(to, -1);
}

void ConcurrentSeizures::Change(std::int64_t at, int by) {
    const std::int64_t day = DayOf(at);
    auto& seconds = days_[day];
    if (seconds.empty())
        seconds.resize(SecondsPerDay);
    std::int8_t& change = seconds[at - day * SecondsPerDay];
    const int sum = change + by;
    if (sum > std::numeric_limits<std::int8_t>::max() ||
        sum < std::numeric_limits<std::int8_t>::min()) {
        // With 127 in the byte, one more moves 128 here and the byte restarts at 0; Most adds
        // both.
        overflow_[at] += sum;
        change = 0;
    } else {
        change = static_cast<std::int8_t>(sum);
    }
}

MostAtOnce ConcurrentSeizures::Most() const {
    MostAtOnce most;
    std::int64_t count = 0;
    for (const auto& [day, seconds] : days_) {
        const std::int64_t dayStart = day * SecondsPerDay;
        for (std::int64_t second = 0; second < SecondsPerDay; ++second) {
            std::int64_t change = seconds[second];
            if (!overflow_.empty()) {
                const auto found = overflow_.find(dayStart + second);
                if (found != overflow_.end())
                    change += found->second;
            }
            if (change == 0)
                continue;
            count += change;
            // Strictly greater, so the first second to reach the highest count stays.
            if (count > most.count)
                most = {count, dayStart + second};
        }
    }
    return most;
}

} // namespace trunkwise
