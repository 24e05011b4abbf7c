#pragma once

// The traffic search: the largest traffic on a grid whose blocking on a group
// of lines stays strictly below a target. The answer is the first grid value
// whose Erlang B value reaches the target, less one step, formed in extended
// and not rounded; an exact hit on the target also reports the value below,
// and a first grid value that already reaches the target gives start - step.

#include "calc/extended.h"
#include "calc/traffic_grid.h"

#include <cstdint>

namespace trunkwise {

// Evaluates every grid value in turn. Kept as the reference the fast search
// must agree with; it needs as many evaluations as grid values below the
// answer, millions for loose targets.
Extended LiteralTrafficSearch(double lines, double blocking,
                              GridSpacing spacing = TrafficGridSpacing);

// The same answer as the literal search with a few dozen evaluations. lines
// must be a whole number of 1 or more and blocking lie strictly between 0 and 1.
Extended TrafficSearch(double lines, double blocking, GridSpacing spacing = TrafficGridSpacing);

// Runs many searches on one grid, as a table does. A search may start from a
// hint, the grid index of an earlier answer that lies below this one (the
// same target on fewer lines); the hint is checked, never trusted, so a bad
// one costs time but cannot change the answer.
class TrafficSearcher {
public:
    explicit TrafficSearcher(GridSpacing spacing = TrafficGridSpacing);

    struct Answer {
        Extended traffic;
        // The grid index of the last value below the target, -1 when even the
        // start reaches it: a hint for the next search.
        std::int64_t lastBelow;
    };
    Answer Search(double lines, double blocking, std::int64_t hint = -1);

private:
    GridSpacing spacing_;
    TrafficGrid grid_;
};

// The tables' search, on the same grid and with the same answer form, but
// decided by the exact blocking (CompareBlocking) instead of ErlangB: the
// largest grid value whose exact blocking stays strictly below the target,
// with no guard, so targets below 0.0001 get their true answer too. Exact
// comparisons rise with the grid, so a plain bisection finds the boundary.
class ExactTrafficSearcher {
public:
    explicit ExactTrafficSearcher(GridSpacing spacing = TrafficGridSpacing);

    using Answer = TrafficSearcher::Answer;
    // lines 1 or more, blocking strictly between 0 and 1; the hint as above.
    Answer Search(int lines, double blocking, std::int64_t hint = -1);

private:
    GridSpacing spacing_;
    TrafficGrid grid_;
};

} // namespace trunkwise
