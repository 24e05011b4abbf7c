#pragma once

// The most seizures at once, to the second, whatever order the seizures come
// in: every second of a day with seizures keeps the change in their number
// there, and one sweep in order of time finds the highest. A day costs
// 86 KB however many rows it has, a year of days 32 MB.

#include <cstdint>
#include <map>
#include <vector>

namespace trunkwise {

struct MostAtOnce {
    std::int64_t count = 0;
    // When the count was first reached, in seconds; 0 where it is 0.
    std::int64_t at = 0;
};

class ConcurrentSeizures {
public:
    // One seizure occupying [from, to).
    void Occupy(std::int64_t from, std::int64_t to);
    MostAtOnce Most() const;

private:
    void Change(std::int64_t at, int by);

    // Most seconds change by a few seizures; a change beyond a byte goes to
    // overflow_ whole.
    std::map<std::int64_t, std::vector<std::int8_t>> days_;
    std::map<std::int64_t, std::int64_t> overflow_;
};

} // namespace trunkwise
