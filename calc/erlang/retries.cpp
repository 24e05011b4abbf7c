#include "calc/erlang/retries.h"

#include "calc/erlang/exact_blocking.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace trunkwise {

// With b = u / v and A = p / q: A / (1 - R u / v) = p v / (q (v - R u)),
// decimals throughout.
DecimalQuotient OfferedAt(const DecimalQuotient& fresh, const Decimal& retry,
                          const DecimalQuotient& blocking) {
    if (retry.IsZero())
        return fresh;
    const Decimal& v = blocking.denominator;
    Decimal kept = Difference(v, Product(retry, blocking.numerator));
    return {blocking.IsDecimal() ? fresh.numerator : Product(fresh.numerator, v),
            fresh.IsDecimal() ? std::move(kept) : Product(fresh.denominator, kept)};
}

Decimal RetryDivisor(const Decimal& retry, const Decimal& blocking) {
    return OfferedAt(DecimalOf("1"), retry, blocking).denominator;
}

int MostLinesUnsettled(const Decimal& fresh, const Decimal& retry) {
    if (Compare(retry, DecimalOf("1")) < 0 || fresh.IsZero())
        return 0;
    const std::optional<std::uint64_t> whole = WholeUnits(fresh, 0);
    return static_cast<int>(std::min<std::uint64_t>(whole ? *whole : UnitsRoundedUp(fresh, 0) - 1,
                                                    std::numeric_limits<int>::max()));
}

bool HasSteadyState(const Decimal& fresh, const Decimal& retry, int lines) {
    return lines > MostLinesUnsettled(fresh, retry);
}

// A blocking within a hair of 1 offers a traffic near A / (1 - R), which for
// R near 1 is vast: its plain blocking and the target then agree in every
// floating digit, and only whole numbers tell them apart, at seconds on
// thousands of lines. A check figure's midpoint can ask for one such blocking
// when P itself is far lower, so P is first compared with a round blocking
// below it, at a traffic every format resolves.
int ComparePerAttempt(const Decimal& fresh, int lines, const Decimal& retry,
                      const DecimalQuotient& blocking) {
    if (Compare(blocking, DecimalOf("1")) >= 0)
        return -1;
    static const Decimal Round = DecimalOf("0.99");
    if (Compare(blocking, Round) > 0 &&
        CompareBlocking(OfferedAt(fresh, retry, Round), lines, Round) <= 0)
        return -1;
    return CompareBlocking(OfferedAt(fresh, retry, blocking), lines, blocking);
}

namespace {

// musl's logarithms and powers of a 113-bit long double, WebAssembly's, are
// its double ones: log10 of a value just above 1 loses what lies above it,
// as 1/B does near the bracket's top below. So a value near 1 goes through
// log1p, which keeps those digits in any format.
constexpr long double Ln10 = 2.30258509299404568401799145468436420760L;

template <typename Real> Real Log10Above1(Real value) {
    return std::log1p(value - 1) / static_cast<Real>(Ln10);
}

template <typename Real> struct Log10Pair {
    Real last;
    Real before;
};

template <typename Real> Log10Pair<Real> Reciprocals(Real traffic, int lines) {
    // Far below the format's largest value, double's included.
    constexpr int ScaleBits = std::min(1024, std::numeric_limits<Real>::max_exponent / 2);
    const Real top = std::ldexp(Real(1), ScaleBits);
    const Real scale = std::ldexp(Real(1), -ScaleBits);
    const Real scaleLog10 =
        ScaleBits * static_cast<Real>(0.30102999566398119521373889472449302677L);
    const Real inverse = 1 / traffic;
    Real reciprocal = 1;
    Real before = 1;
    Real one = 1;
    Real scaled = 0;
    Real scaledBefore = 0;
    for (int k = 1; k <= lines; ++k) {
        before = reciprocal;
        scaledBefore = scaled;
        reciprocal = reciprocal * (static_cast<Real>(k) * inverse) + one;
        if (reciprocal > top) {
            reciprocal *= scale;
            one *= scale;
            scaled += scaleLog10;
        }
    }
    const auto log10 = [](Real value, Real scaled) {
        return scaled == 0 ? Log10Above1(value) : std::log10(value) + scaled;
    };
    return {log10(reciprocal, scaled), log10(before, scaledBefore)};
}

template <typename Real> std::optional<Real> BlockingPerAttempt(Real fresh, int lines, Real retry) {
    const Real plain = -Reciprocals(fresh, lines).last;
    if (retry <= 0)
        return plain;
    if (retry >= 1 && fresh >= lines)
        return std::nullopt;
    const Real ln10 = static_cast<Real>(Ln10);
    // At or above zero where P is at most b = 10^y. 1 - R b is formed as
    // (1 - R) + R (1 - b), which keeps its digits as b nears 1.
    const auto side = [&](Real y) {
        const Real unblocked = -std::expm1(y * ln10);
        return y + Reciprocals(fresh / ((1 - retry) + retry * unblocked), lines).last;
    };
    Real low = plain;
    Real atLow = side(low);
    if (atLow >= 0)
        return low;
    Real high = 0;
    Real atHigh = -1;
    const auto bracket = [&](Real y) {
        const Real at = side(y);
        (at >= 0 ? high : low) = y;
        (at >= 0 ? atHigh : atLow) = at;
    };
    // -atLow is the step the fixed point P = B(A / (1 - R P)) would take from
    // the plain blocking, and P lies that far or a few times farther: the
    // bracket's top is sought in strides growing fourfold from twice that,
    // each miss raising the bottom, so that it starts narrow.
    const Real half = std::log1p(Real(-0.5)) / ln10;
    for (Real stride = -2 * atLow; atHigh < 0 && low + stride < half; stride *= 4)
        bracket(low + stride);
    // Past b = 1/2: b = 1 - 2^-k for k doubling. Past 1 - 2^-32 the estimate
    // is 1 to every digit a figure shows; up to there the recurrence tells
    // 1/B from 1 in double as well.
    for (int k = 1; k <= 32 && atHigh < 0; k *= 2)
        bracket(std::log1p(-std::ldexp(Real(1), -k)) / ln10);
    if (atHigh < 0)
        return low;
    // Illinois: the side kept twice in a row has its value halved, so the
    // bracket closes from both ends. It closes to about 10^-12 of log10 P: a
    // proposal that close is off by a figure only near a midpoint, where the
    // exact comparisons settle it.
    int kept = 0;
    for (int round = 0; round < 100 && high - low > Real(1e-12L) * (1 + std::abs(low)); ++round) {
        const Real y = high - atHigh * (high - low) / (atHigh - atLow);
        const Real at = side(y);
        // The root itself: the next step would stay at it, and the bracket
        // would close no further.
        if (at == 0)
            return y;
        if (at >= 0) {
            high = y;
            atHigh = at;
            if (kept < 0)
                atLow /= 2;
            kept = kept < 0 ? kept - 1 : -1;
        } else {
            low = y;
            atLow = at;
            if (kept > 0)
                atHigh /= 2;
            kept = kept > 0 ? kept + 1 : 1;
        }
    }
    return (low + high) / 2;
}

} // namespace

LogReciprocals Log10Reciprocals(long double traffic, int lines) {
    const Log10Pair<long double> logs = Reciprocals(traffic, lines);
    return {logs.last, logs.before};
}

std::optional<long double> Log10BlockingPerAttempt(long double fresh, int lines,
                                                   long double retry) {
    return BlockingPerAttempt(fresh, lines, retry);
}

std::optional<double> Log10BlockingPerAttempt(double fresh, int lines, double retry) {
    return BlockingPerAttempt(fresh, lines, retry);
}

} // namespace trunkwise
