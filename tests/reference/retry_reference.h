#pragma once

// An Extended Erlang B reference for the tests: a share R of the blocked
// attempts is tried again, so the offered traffic E solves E = A + R E P with
// P = B(E, n). It finds E as the root of phi(E) = E (1 - R B(E, n)) - A,
// which rises strictly with E, by Newton steps kept inside a bracket, in
// binary floating point of 100 decimal digits, with B from its defining sum
// as erlang_reference.h takes it. The root is then bracketed within 1e-80 of
// itself, so P is known between B at either end. It never compares B with a
// target at A / (1 - R b), the core's way, so it can check that way; and it
// shares no code with the core.

#include "tests/reference/erlang_reference.h"

#include <boost/multiprecision/cpp_bin_float.hpp>

#include <optional>
#include <string>

namespace trunkwise::reference {

using Precise = boost::multiprecision::number<boost::multiprecision::cpp_bin_float<100>,
                                              boost::multiprecision::et_off>;

Precise PreciseOf(const std::string& plainDecimal);

Precise PreciseBlocking(const Precise& offered, int lines);

struct Retrying {
    // The offered traffic with retries, E, and the blocking per attempt, P,
    // at the middle of the bracket.
    Precise offered;
    Precise blocking;
    // P at the bracket's ends: the exact P lies between them.
    Precise lowestBlocking;
    Precise highestBlocking;
    Precise retry;
    int lines = 0;
    // As given, for an exact look at a tie.
    std::string freshText;
    std::string retryText;
};

// The steady state of fresh erlangs on lines lines with retry share retry,
// all plain decimals; nullopt where there is none (R = 1 and A >= n, where
// the traffic grows without bound).
std::optional<Retrying> SolveRetrying(const std::string& fresh, int lines,
                                      const std::string& retry);

// Whether the bracket is as tight as the rest of these helpers assume.
bool Settled(const Retrying& state);

// Whether target is the blocking per attempt exactly: E = A / (1 - R b)
// then has B(E, n) = b, so E = A + R E B(E, n), the steady state. Decided
// in whole numbers, on groups small enough for them.
bool ExactTie(const Retrying& state, const std::string& target);

// The sign of P - target, or nullopt where the two are too close for the
// reference to call and not an exact tie. Without a steady state every
// target is below the blocking.
std::optional<int> RetrySign(const std::optional<Retrying>& state, const std::string& target);

std::optional<int> RetrySign(const std::string& fresh, int lines, const std::string& retry,
                             const std::string& target);

Figure PreciseFigure(const Precise& value, const Precise& margin = Precise("1e-60"));

// P rounded to five digits, trusted only when both ends of its bracket
// round alike.
Figure BlockingFigure(const Retrying& state);

// The figures derived from the steady state, exact but for the last
// hundred-odd bits.
struct RetryFigures {
    Precise offered;     // E
    Precise retried;     // R E P
    Precise carried;     // E (1 - P)
    Precise lost;        // (1 - R) E P
    Precise finallyLost; // (1 - R) P / (1 - R P)
};

RetryFigures FiguresOf(const Retrying& state);

// A plain decimal text of a Precise value with some digits, for targets
// built near a blocking: its digits after the point cut to decimals, plus
// up units of the last one.
std::string PreciseText(const Precise& value, int decimals, int up);

} // namespace trunkwise::reference
