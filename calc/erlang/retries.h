#pragma once

// Extended Erlang B: blocked callers who try again. A share R of the blocked
// attempts (0 <= R <= 1) is offered again, so the offered traffic E, fresh
// traffic A and retries together, solves E = A + R E P, with P = B(E, n) the
// blocking per attempt: P = B(A / (1 - R P), n). Engineers' tools solve that
// with a floating-point loop that stops after so many rounds. Here no loop
// decides anything, because a comparison of P with any b is one exact Erlang
// B comparison at the traffic A / (1 - R b) (exact_blocking.h):
//
//   P <= b  exactly when  B(A / (1 - R b), n) <= b,  and likewise for < and =.
//
// Proof. Let phi(E) = E (1 - R B(E, n)) = (1 - R) E + R E (1 - B(E, n)).
// E (1 - B(E, n)) is the carried traffic, the mean number of busy lines of a
// truncated Poisson distribution, p(k) ~ E^k / k! for k = 0..n. That is an
// exponential family in ln E whose mean rises with ln E at the rate of its
// variance, which is positive for n >= 1; so the carried traffic rises
// strictly with E, and phi with it (R > 0; R = 0 gives phi(E) = E). The
// steady state is the E with phi(E) = A, and there is at most one. Let
// E_b = A / (1 - R b) and take R > 0 (R = 0 makes E_b = A = E).
// If B(E_b, n) <= b, then phi(E_b) >= E_b (1 - R b) = A = phi(E), so E <= E_b
// and P = B(E, n) <= B(E_b, n) <= b, as B rises with the traffic. If instead
// B(E_b, n) > b, then phi(E_b) < A = phi(E), so E > E_b and P = B(E, n) >
// B(E_b, n) > b. The same two lines with < for <= and >= for > give the
// strict case, hence the equality.
//
// phi rises from 0 without bound when R < 1; when R = 1 it stays below the
// carried traffic's limit, n, so A erlangs on n lines have a steady state
// exactly when R < 1 or A < n. Without one, the comparison above finds every
// b below the blocking: a lines answer, the first n that passes, is past A
// by itself.

#include "calc/numbers/exact_decimal.h"

#include <optional>

namespace trunkwise {

// A / (1 - R b) for a blocking b below 1: the traffic whose plain Erlang B
// blocking decides the comparison with b. R = 0 gives A itself. A may be a
// quotient too, as a busy hour's offered traffic is.
DecimalQuotient OfferedAt(const DecimalQuotient& fresh, const Decimal& retry,
                          const DecimalQuotient& blocking);

// 1 - R b, the factor from a fresh traffic's inverse to that of its offered
// traffic at the blocking b: 1 itself without retries.
Decimal RetryDivisor(const Decimal& retry, const Decimal& blocking);

// The most lines on which fresh erlangs with retry share retry never settle:
// none, 0, below R = 1, and the whole part of A at R = 1, since the lines must
// outnumber the erlangs there. Every larger line count has a steady state.
int MostLinesUnsettled(const Decimal& fresh, const Decimal& retry);

// Whether fresh erlangs on lines lines settle at all with retry share retry.
bool HasSteadyState(const Decimal& fresh, const Decimal& retry, int lines);

// The sign of P - blocking, exactly, where P is the blocking per attempt of
// fresh erlangs on lines lines with retry share retry, which must have a
// steady state. One exact comparison (the proof above); a blocking at or
// above 1 lies above every P.
int ComparePerAttempt(const Decimal& fresh, int lines, const Decimal& retry,
                      const DecimalQuotient& blocking);

// log10 of 1/B on lines lines and on one line fewer (1/B(0) = 1), from the
// recurrence in long double with its value scaled down by powers of two as
// it grows, so that no blocking is too small for it. Exact to about 10^-14
// relatively: enough to propose the digits an exact comparison then proves.
struct LogReciprocals {
    long double last;
    long double before;
};
LogReciprocals Log10Reciprocals(long double traffic, int lines);

// log10 P in long double, for proposals and for drawing; nullopt without a
// steady state. P is where log10 b + log10 1/B(A / (1 - R b)) changes sign
// from below zero to above (the proof above), found by regula falsi on
// log10 b between the blocking without retries, which P is at least, and
// just below 1.
std::optional<long double> Log10BlockingPerAttempt(long double fresh, int lines, long double retry);
// The same in double, for drawing: where long double is emulated, as in
// WebAssembly, it is many times faster, and a chart needs no more digits.
std::optional<double> Log10BlockingPerAttempt(double fresh, int lines, double retry);

} // namespace trunkwise
