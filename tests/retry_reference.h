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

#include "tests/erlang_reference.h"

#include <boost/multiprecision/cpp_bin_float.hpp>

#include <optional>
#include <string>

namespace trunkwise::reference {

using Precise = boost::multiprecision::number<boost::multiprecision::cpp_bin_float<100>,
                                              boost::multiprecision::et_off>;

inline Precise PreciseOf(const std::string& plainDecimal) {
    const Exact value = ExactOf(plainDecimal);
    return Precise(value.numerator) / Precise(value.denominator);
}

inline Precise PreciseBlocking(const Precise& offered, int lines) {
    return 1 / ReciprocalBlocking(offered, lines);
}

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
inline std::optional<Retrying> SolveRetrying(const std::string& fresh, int lines,
                                             const std::string& retry) {
    const Precise a = PreciseOf(fresh);
    const Precise r = PreciseOf(retry);
    if (r == 1 && a >= lines)
        return std::nullopt;
    Retrying state;
    state.retry = r;
    state.lines = lines;
    state.freshText = fresh;
    state.retryText = retry;
    if (r == 0) {
        state.offered = a;
        state.blocking = state.lowestBlocking = state.highestBlocking = PreciseBlocking(a, lines);
        return state;
    }
    const auto excess = [&](const Precise& e) {
        return e * (1 - r * PreciseBlocking(e, lines)) - a;
    };
    // phi(A) = -R A B(A) < 0; with R = 1 phi stays below n - A, so the
    // bracket's top doubles until phi is past 0.
    Precise low = a;
    Precise high = 2 * a;
    while (excess(high) < 0) {
        low = high;
        high *= 2;
    }
    Precise x = (low + high) / 2;
    for (int round = 0; round < 2000; ++round) {
        const Precise b = PreciseBlocking(x, lines);
        const Precise value = x * (1 - r * b) - a;
        if (value < 0)
            low = x;
        else
            high = x;
        // E dB/dE = B (n - E + E B).
        const Precise slope = 1 - r * b * (1 + lines - x + x * b);
        Precise next = slope > 0 ? x - value / slope : (low + high) / 2;
        if (next <= low || next >= high)
            next = (low + high) / 2;
        if (abs(next - x) <= x * Precise("1e-95") || high - low <= high * Precise("1e-90"))
            break;
        x = next;
    }
    // Certify a bracket around the root, wide enough for the sums' rounding.
    const Precise width = x * Precise("1e-82");
    Precise below = x - width;
    Precise above = x + width;
    if (!(excess(below) < 0) || !(excess(above) > 0)) {
        below = low;
        above = high;
    }
    state.offered = x;
    state.blocking = PreciseBlocking(x, lines);
    state.lowestBlocking = PreciseBlocking(below, lines);
    state.highestBlocking = PreciseBlocking(above, lines);
    return state;
}

// Whether the bracket is as tight as the rest of these helpers assume.
inline bool Settled(const Retrying& state) {
    return state.highestBlocking - state.lowestBlocking <= state.blocking * Precise("1e-70");
}

// Whether target is the blocking per attempt exactly: E = A / (1 - R b)
// then has B(E, n) = b, so E = A + R E B(E, n), the steady state. Decided
// in whole numbers, on groups small enough for them.
inline bool ExactTie(const Retrying& state, const std::string& target) {
    if (state.lines > 300)
        return false;
    const Exact a = ExactOf(state.freshText);
    const Exact r = ExactOf(state.retryText);
    const Exact b = ExactOf(target);
    const Exact offered{a.numerator * r.denominator * b.denominator,
                        a.denominator *
                            (r.denominator * b.denominator - r.numerator * b.numerator)};
    return ExactSign(offered, state.lines, b) == 0;
}

// The sign of P - target, or nullopt where the two are too close for the
// reference to call and not an exact tie. Without a steady state every
// target is below the blocking.
inline std::optional<int> RetrySign(const std::optional<Retrying>& state,
                                    const std::string& target) {
    if (!state)
        return 1;
    const Precise goal = PreciseOf(target);
    const Precise margin = goal * Precise("1e-90");
    if (state->lowestBlocking > goal + margin)
        return 1;
    if (state->highestBlocking < goal - margin)
        return -1;
    if (ExactTie(*state, target))
        return 0;
    return std::nullopt;
}

inline std::optional<int> RetrySign(const std::string& fresh, int lines, const std::string& retry,
                                    const std::string& target) {
    return RetrySign(SolveRetrying(fresh, lines, retry), target);
}

inline Figure PreciseFigure(const Precise& value, const Precise& margin = Precise("1e-60")) {
    return FigureOf(value, margin);
}

// P rounded to five digits, trusted only when both ends of its bracket
// round alike.
inline Figure BlockingFigure(const Retrying& state) {
    Figure figure = PreciseFigure(state.blocking);
    const Figure lowest = PreciseFigure(state.lowestBlocking);
    const Figure highest = PreciseFigure(state.highestBlocking);
    figure.trusted = figure.trusted && Settled(state) && lowest.digits == highest.digits &&
                     lowest.exponent == highest.exponent;
    return figure;
}

// The figures derived from the steady state, exact but for the last
// hundred-odd bits.
struct RetryFigures {
    Precise offered;     // E
    Precise retried;     // R E P
    Precise carried;     // E (1 - P)
    Precise lost;        // (1 - R) E P
    Precise finallyLost; // (1 - R) P / (1 - R P)
};

inline RetryFigures FiguresOf(const Retrying& state) {
    const Precise& e = state.offered;
    const Precise& p = state.blocking;
    const Precise& r = state.retry;
    return {e, r * e * p, e * (1 - p), (1 - r) * e * p, (1 - r) * p / (1 - r * p)};
}

// A plain decimal text of a Precise value with some digits, for targets
// built near a blocking: its digits after the point cut to decimals, plus
// up units of the last one.
inline std::string PreciseText(const Precise& value, int decimals, int up) {
    Integer scaled = floor(value * pow(Precise(10), decimals)).convert_to<Integer>() + up;
    std::string digits = scaled.str();
    if (digits.size() <= std::size_t(decimals))
        digits.insert(0, std::size_t(decimals) + 1 - digits.size(), '0');
    std::string text = digits.substr(0, digits.size() - std::size_t(decimals)) + "." +
                       digits.substr(digits.size() - std::size_t(decimals));
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.')
        text.pop_back();
    return text;
}

} // namespace trunkwise::reference
