#include "calc/traffic_search.h"

#include "calc/erlang_b.h"
#include "calc/exact_blocking.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace trunkwise {

namespace {

// Evaluates grid values in order from index on; returns the index of the
// first one whose blocking reaches the target.
std::int64_t ScanFrom(TrafficGrid& grid, std::int64_t index, double lines, double blocking) {
    while (ErlangB(grid.Value(index), lines) < blocking)
        ++index;
    return index;
}

// Each step of the recurrence rounds at most three times to extended and once
// to double, and never magnifies an earlier relative error, since the 1 it
// adds carries none. So over lines steps, with the first value and the final
// reciprocal, ErlangB and the extended twin below both stay within this
// relative distance of the true 1/B, with room to spare.
Extended RelativeErrorBound(double lines) {
    return (static_cast<Extended>(lines) + 2) * 0x1p-52L;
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
        reciprocal = reciprocal * (n / erlangs) + 1;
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
//
// A hint only moves where the doubling starts: it counts once it is shown
// surely below, like any other index, and one that is not makes the search
// step back from it, doubling the stride, until an index is.
Extended TrafficSearch(double lines, double blocking, GridSpacing spacing) {
    return TrafficSearcher(spacing).Search(lines, blocking).traffic;
}

TrafficSearcher::TrafficSearcher(GridSpacing spacing)
    : spacing_(spacing)
    , grid_(spacing) {}

TrafficSearcher::Answer TrafficSearcher::Search(double lines, double blocking, std::int64_t hint) {
    const Extended bound = SurelyBelowReciprocal(lines, blocking);
    const auto surelyBelow = [&](std::int64_t index) {
        return ReciprocalPasses(grid_.Value(index), lines, bound);
    };
    std::int64_t below = -1;
    std::int64_t notBelow = -1;
    // Back off from a hint that overshoots, doubling the stride, until an
    // index is surely below.
    for (std::int64_t probe = hint, back = 1; probe >= 0; probe -= back, back *= 2) {
        if (surelyBelow(probe)) {
            below = probe;
            break;
        }
        notBelow = probe;
    }
    if (notBelow < 0) {
        notBelow = below + 1;
        for (std::int64_t stride = 2; surelyBelow(notBelow); stride *= 2) {
            below = notBelow;
            notBelow = below + stride;
        }
    }
    while (notBelow - below > 1) {
        const std::int64_t middle = below + (notBelow - below) / 2;
        (surelyBelow(middle) ? below : notBelow) = middle;
    }
    const std::int64_t reached = ScanFrom(grid_, notBelow, lines, blocking);
    // One step below the first value that reaches the target, formed in
    // extended: not the grid value before it, which was rounded to double.
    return {grid_.Value(reached) - spacing_.step, reached - 1};
}

ExactTrafficSearcher::ExactTrafficSearcher(GridSpacing spacing)
    : spacing_(spacing)
    , grid_(spacing) {}

// The search gallops from the hint, or from the start, doubling its stride
// until the boundary lies between an index below the target (or -1, the value
// before the start) and one that is not, then bisects between them.
ExactTrafficSearcher::Answer ExactTrafficSearcher::Search(int lines, double blocking,
                                                          std::int64_t hint) {
    // A good hint is the answer's own index: the hint and the value after it
    // are compared together first, as the search would ask for both.
    std::array<std::pair<std::int64_t, bool>, 2> known{{{-1, false}, {-1, false}}};
    if (hint >= 0) {
        const auto signs =
            CompareBlockingPair({grid_.Value(hint), grid_.Value(hint + 1)}, lines, blocking);
        known = {{{hint, signs[0] < 0}, {hint + 1, signs[1] < 0}}};
    }
    const auto below = [&](std::int64_t index) {
        for (const auto& [knownIndex, knownBelow] : known)
            if (knownIndex == index)
                return knownBelow;
        return CompareBlocking(grid_.Value(index), lines, blocking) < 0;
    };
    std::int64_t lastBelow = -1;
    std::int64_t firstNot = -1;
    if (hint >= 0 && !below(hint)) {
        firstNot = hint;
        for (std::int64_t stride = 1; lastBelow < 0; stride *= 2) {
            const std::int64_t probe = firstNot - stride;
            if (probe < 0)
                break;
            (below(probe) ? lastBelow : firstNot) = probe;
        }
    } else {
        lastBelow = hint;
        for (std::int64_t stride = 1;; stride *= 2) {
            const std::int64_t probe = lastBelow + stride;
            if (!below(probe)) {
                firstNot = probe;
                break;
            }
            lastBelow = probe;
        }
    }
    while (firstNot - lastBelow > 1) {
        const std::int64_t middle = lastBelow + (firstNot - lastBelow) / 2;
        (below(middle) ? lastBelow : firstNot) = middle;
    }
    return {grid_.Value(firstNot) - spacing_.step, lastBelow};
}

} // namespace trunkwise
