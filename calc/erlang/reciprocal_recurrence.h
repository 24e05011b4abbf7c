#pragma once

// The Erlang B recurrence on the reciprocal of the blocking, and its one
// error bound. With B(n) the blocking of A erlangs on n lines,
// 1/B(1) = 1 + 1/A and 1/B(n) = 1/B(n-1) * (n/A) + 1. ErlangB and the
// window's line search store each value as a double; the traffic search's
// bound test, the exact comparisons, the tables and the check figures' curve
// carry it in one format throughout. Each caller forms n/A in its own way (a
// division, or n times 1/A formed once); the step's order is the same for all:
// the product first, then the 1. Three loops write that step out themselves,
// as they carry more than the value: the comparison with targets beyond the
// format's range (exact_blocking.cpp) and the retries' estimates
// (retries.cpp) scale the 1 down with a value grown too large, and a table's
// guess at its first row (erlang_table.cpp) steps the derivative beside it.

namespace trunkwise {

// One step of the recurrence, in Real.
template <typename Real> constexpr Real ReciprocalStep(Real reciprocal, Real ratio) {
    return reciprocal * ratio + 1;
}

// A relative error bound for 1/B(lines) as computed. If the first value lies
// within a relative first of the true 1/B(1), and each step adds at most
// perStep (the ratio's own error, plus each rounding of the ratio, the
// product, the sum and any storing, at that format's unit roundoff), then the
// computed 1/B(lines) lies within first + (lines - 1) * perStep of the true
// one, to first order: a product adds the relative errors of its factors, and
// adding the exact, positive 1 never magnifies the relative error already in
// the product. Errors compound as (1 + d)^N - 1, which stays below 2 N d while
// N d stays below 1, far beyond any line count here; so twice the first-order
// sum bounds the whole. The true 1/B only grows with the line count, so a value
// proven past a bound at fewer lines stays past it.
template <typename Real> constexpr Real RecurrenceErrorBound(Real lines, Real first, Real perStep) {
    return 2 * (first + (lines - 1) * perStep);
}

} // namespace trunkwise
