#include "calc/erlang/traffic_grid.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace trunkwise {

namespace {

// The power of two that ends the binade value lies in.
double BinadeTop(double value) {
    return std::ldexp(1.0, std::ilogb(value) + 1);
}

} // namespace

double NextGridValue(double value, Extended step) {
    return static_cast<double>(value + step);
}

TrafficGrid::TrafficGrid(GridSpacing spacing)
    : step_(spacing.step)
    , end_{0, spacing.start} {}

double TrafficGrid::Value(std::int64_t index) {
    while (end_.index <= index)
        AppendRun();
    const auto after = std::upper_bound(
        runs_.begin(), runs_.end(), index,
        [](std::int64_t wanted, const Run& run) { return wanted < run.firstIndex; });
    const Run& run = *std::prev(after);
    return run.firstValue + static_cast<double>(index - run.firstIndex) * run.increment;
}

void TrafficGrid::AppendRun() {
    const double origin = end_.value;
    const double increment = NextGridValue(origin, step_) - origin;
    const std::int64_t length = SteadyStepCount(origin, increment);
    runs_.push_back({end_.index, origin, increment});
    const double lastOrigin = origin + static_cast<double>(length - 1) * increment;
    end_ = {end_.index + length, NextGridValue(lastOrigin, step_)};
}

// How many steps from origin on add exactly increment; 1 when that is not
// known, and the run is then a single step taken literally.
//
// Take a double g in a binade [B, 2B), whose unit in the last place is u, and
// let the exact sum g + step stay below 2B. In that binade the extended unit
// is u / 2^11, of which g is an even multiple, so rounding the sum to extended,
// ties included, gives g plus the step rounded to that unit, whatever g is.
// Rounding on to double then adds a multiple of u that depends on g only in a
// tie, which goes to the even neighbour and so looks at g's last bit. The
// increment is thus fixed by that bit alone, and once two steps in a row add
// the same increment it stays: an even increment keeps the bit, and an odd
// one has just shown that both values of the bit give it. Every later sum in
// the binade is then g plus a multiple of u below 2B, which a double holds
// exactly, so origin + i * increment is the running sum itself.
std::int64_t TrafficGrid::SteadyStepCount(double origin, double increment) const {
    const double top = BinadeTop(origin);
    // The extended sum is below top only when the exact one is.
    const auto sumStaysBelowTop = [&](double value) {
        return value + step_ < top;
    };
    const double second = origin + increment;
    if (!sumStaysBelowTop(origin) || !sumStaysBelowTop(second) ||
        NextGridValue(second, step_) - second != increment)
        return 1;
    const auto originAfter = [&](std::int64_t steps) {
        return origin + static_cast<double>(steps) * increment;
    };
    auto stepsToLastOrigin = static_cast<std::int64_t>((top - step_ - origin) / increment);
    while (!sumStaysBelowTop(originAfter(stepsToLastOrigin)))
        --stepsToLastOrigin;
    while (sumStaysBelowTop(originAfter(stepsToLastOrigin + 1)))
        ++stepsToLastOrigin;
    return stepsToLastOrigin + 1;
}

} // namespace trunkwise
