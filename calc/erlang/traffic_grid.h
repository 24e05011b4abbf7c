#pragma once

// The traffic values a traffic search steps through: a start, then running
// sums that add an extended step and round each sum to double. The sums drift
// from the exact multiples of the step, and a search that skips ahead must
// still meet exactly the values that summing one by one would give.

#include "calc/numbers/extended.h"

#include <cstdint>
#include <vector>

namespace trunkwise {

struct GridSpacing {
    double start;
    Extended step;
};

// The double nearest 0.05, then steps of the extended value nearest 0.05.
inline constexpr GridSpacing TrafficGridSpacing{0.05, 0.05L};

// One running-sum step: the sum formed in extended, rounded to double.
double NextGridValue(double value, Extended step);

// Any running sum by its index, without summing one by one up to it. The step
// must stay above one unit in the last place of the values asked for, so that
// the sums keep growing.
class TrafficGrid {
public:
    explicit TrafficGrid(GridSpacing spacing = TrafficGridSpacing);

    // Index 0 is the start. Extends the grid's runs as far as index needs.
    double Value(std::int64_t index);

private:
    // From firstIndex up to the next run's, each value adds increment exactly.
    struct Run {
        std::int64_t firstIndex;
        double firstValue;
        double increment;
    };
    struct Point {
        std::int64_t index;
        double value;
    };

    void AppendRun();
    std::int64_t SteadyStepCount(double origin, double increment) const;

    Extended step_;
    std::vector<Run> runs_;
    Point end_;
};

} // namespace trunkwise
