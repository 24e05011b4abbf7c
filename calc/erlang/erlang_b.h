#pragma once

// The Erlang B loss formula, the one formula of the program. The calculation
// request calls it once for a blocking answer, and the traffic search once for
// each grid value it tries. The line search calls it not at all: it follows
// the recurrence itself, through the steps below that ErlangB shares with it.

#include "calc/erlang/reciprocal_recurrence.h"
#include "calc/numbers/extended.h"

namespace trunkwise {

// The recurrence on 1/B(n), each value formed in extended and stored as a
// double. ErlangB and the line search share these steps, so that following
// the recurrence once meets exactly the values ErlangB gives.
inline double FirstReciprocal(Extended traffic) {
    return static_cast<double>((1 + traffic) / traffic);
}
inline double NextReciprocal(double reciprocal, double lines, Extended traffic) {
    return static_cast<double>(ReciprocalStep<Extended>(reciprocal, lines / traffic));
}
inline double BlockingOf(double reciprocal) {
    return static_cast<double>(1 / static_cast<Extended>(reciprocal));
}

// 1/B(n) above this means a blocking below 0.0001, which ErlangB treats as 0.
inline constexpr double ErlangBReciprocalLimit = 10000.0;

// Blocking probability of pLines lines offered Traffic erlangs. Runs the
// recurrence on 1/B(n) in extended precision, storing each step as a double.
// Gives 0 when Traffic is not positive, when 1/B(n) passes 10000 (blocking
// below 0.0001), and for a line count that is not a whole number of 1 or more.
double ErlangB(double Traffic, double pLines);

} // namespace trunkwise
