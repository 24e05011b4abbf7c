#pragma once

// The traffic search: the largest traffic on a grid whose blocking on a group
// of lines stays strictly below a target. The answer is the first grid value
// whose Erlang B value reaches the target, less one step, formed in extended
// and not rounded; an exact hit on the target also reports the value below,
// and a first grid value that already reaches the target gives start - step.

#include "calc/erlang/traffic_grid.h"
#include "calc/numbers/extended.h"

namespace trunkwise {

// Evaluates every grid value in turn. Kept as the reference the fast search
// must agree with; it needs as many evaluations as grid values below the
// answer, millions for loose targets.
Extended LiteralTrafficSearch(double lines, double blocking,
                              GridSpacing spacing = TrafficGridSpacing);

// The same answer as the literal search with a few dozen evaluations. lines
// must be a whole number of 1 or more and blocking lie strictly between 0 and 1.
Extended TrafficSearch(double lines, double blocking, GridSpacing spacing = TrafficGridSpacing);

} // namespace trunkwise
