#pragma once

// Exact Erlang B comparisons for the tables. A table cell must be the answer
// of its rule in exact arithmetic, whatever the target, so the comparison of
// a blocking value with a target is decided here without the window's guard
// and with a proven error bound: the recurrence on 1/B runs in extended, and
// only where its bound cannot tell the sides apart does it run again in
// binary128. The window's own requests keep ErlangB and never come here.

#include <array>

namespace trunkwise {

// The sign of B - target, where B is the exact Erlang B blocking of traffic
// erlangs (positive) on lines lines (1 or more): -1 below, 1 above, and 0 for
// an exact tie, or a difference too small for binary128 to show (relative
// distance below about lines * 2^-110), which is taken as a tie.
int CompareBlocking(double traffic, int lines, double target);

// CompareBlocking for two traffic values on the same lines and target, in
// about the time of one.
std::array<int, 2> CompareBlockingPair(std::array<double, 2> traffics, int lines, double target);

// The smallest line count whose exact blocking at traffic (positive) is at
// or below target (strictly between 0 and 1).
int ExactLineSearch(double traffic, double target);

} // namespace trunkwise
