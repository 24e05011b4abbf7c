#include "calc/erlang/traffic_search.h"

#include "calc/erlang/erlang_b.h"
#include "calc/erlang/last_holding.h"
#include "calc/erlang/reciprocal_recurrence.h"

#include <algorithm>
#include <cstdint>

namespace trunkwise {

namespace {

// Evaluates grid values in order from index on; returns the index of the
// first one whose blocking reaches the target.
std::int64_t ScanFrom(TrafficGrid& grid, std::int64_t index, double lines, double blocking) {
    while (ErlangB(grid.Value(index), lines) < blocking)
        ++index;
    return index;
}

// ErlangB rounds the first value three times (the sum, the quotient, the
// double it is stored in) and each step four (the ratio, the product and the
// sum to extended, then to double); the blocking it answers rounds twice
// more. The extended twin below rounds less. So both stay within this
// relative distance of the true 1/B.
Extended RelativeErrorBound(double lines) {
    constexpr Extended toExtended = 0x1p-64L;
    constexpr Extended toDouble = 0x1p-53L;
    const Extended firstAndLast = 3 * toExtended + 2 * toDouble;
    return RecurrenceErrorBound<Extended>(lines, firstAndLast, 3 * toExtended + toDouble);
}

// A computed 1/B past this shows a grid value surely below blocking.
Extended SurelyBelowReciprocal(double lines, double blocking) {
    const Extended margin = 1 + RelativeErrorBound(lines);
    Extended reciprocal = 1 / static_cast<Extended>(blocking);
    // On one line the guard never looks; on more, 1/B past the limit gives 0.
    if (lines >= 2)
        reciprocal = std::min(reciprocal, Extended(ErlangBReciprocalLimit));
    return margin * margin * margin * reciprocal;
}

// Whether the recurrence of ErlangB, carried wholly in extended, passes bound
// at some line count up to lines. It stops there, as the true 1/B only grows
// with the line count.
bool ReciprocalPasses(double traffic, double lines, Extended bound) {
    const Extended erlangs = traffic;
    Extended reciprocal = (1 + erlangs) / erlangs;
    for (Extended n = 2; n <= lines && reciprocal <= bound; n += 1)
        reciprocal = ReciprocalStep(reciprocal, n / erlangs);
    return reciprocal > bound;
}

} // namespace

Extended LiteralTrafficSearch(double lines, double blocking, GridSpacing spacing) {
    double traffic = spacing.start;
    while (ErlangB(traffic, lines) < blocking)
        traffic = NextGridValue(traffic, spacing.step);
    return traffic - spacing.step;
}

// Why skipping evaluations cannot change the answer. The true Erlang B value
// rises strictly with traffic, and the grid values rise with their index.
// ErlangB and its extended twin both keep the computed 1/B within a relative
// error e of the true one (RelativeErrorBound). Where the true 1/B exceeds
// (1 + e) / blocking, ErlangB answers at most (1 + e) B, below blocking, at
// that grid value and at every lower one, whose true B is smaller still. On
// two lines or more, where it exceeds (1 + e) * 10000, ErlangB's guard answers
// 0 there and below. The twin shows the true 1/B above these once its own
// value passes them times another 1 + e, and a third factor covers the
// rounding of the bound itself. A grid value so shown, "surely below", cannot
// end the literal search, and neither can any before it.
//
// The search doubles an index until it is not surely below, then bisects to a
// surely-below index followed by one that is not. From that second one on,
// every grid value is evaluated literally and in order, exactly as the
// literal search would. There the true B is already within a few e of the
// target, the narrow band where rounding could decide, so this scan takes a
// step or two. TrafficGrid gives exactly the running sums at any index.
Extended TrafficSearch(double lines, double blocking, GridSpacing spacing) {
    TrafficGrid grid(spacing);
    const Extended bound = SurelyBelowReciprocal(lines, blocking);
    const auto surelyBelow = [&](std::int64_t index) {
        return ReciprocalPasses(grid.Value(index), lines, bound);
    };
    // Index -1 stands for the values before the start, all surely below.
    const std::int64_t below = LastHolding<std::int64_t>(-1, std::nullopt, surelyBelow);
    const std::int64_t reached = ScanFrom(grid, below + 1, lines, blocking);
    // One step below the first value that reaches the target, formed in
    // extended: not the grid value before it, which was rounded to double.
    return grid.Value(reached) - spacing.step;
}

} // namespace trunkwise
