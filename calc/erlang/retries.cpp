#include "calc/erlang/retries.h"

#include "calc/erlang/exact_blocking.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace trunkwise {

// With b = u / v: A / (1 - R u / v) = A v / (v - R u), decimals throughout.
DecimalQuotient OfferedAt(const Decimal& fresh, const Decimal& retry,
                          const DecimalQuotient& blocking) {
    if (retry.IsZero())
        return fresh;
    const Decimal& v = blocking.denominator;
    return {blocking.IsDecimal() ? fresh : Product(fresh, v),
            Difference(v, Product(retry, blocking.numerator))};
}

bool HasSteadyState(const Decimal& fresh, const Decimal& retry, int lines) {
    return Compare(retry, DecimalOf("1")) < 0 ||
           Compare(fresh, DecimalOfUnits(std::uint64_t(lines), 0)) < 0;
}

int ComparePerAttempt(const Decimal& fresh, int lines, const Decimal& retry,
                      const DecimalQuotient& blocking) {
    if (Compare(blocking.numerator, blocking.denominator) >= 0)
        return -1;
    return CompareBlocking(OfferedAt(fresh, retry, blocking), lines, blocking);
}

namespace {

// musl's logarithms and powers of a 113-bit long double, WebAssembly's, are
// its double ones: log10 of a value just above 1 loses what lies above it,
// and 1 - R 10^y cancels to nothing near y = 0, where R = 1 finds P (the
// bracket's top alone was log10(1) = 0, at which the traffic is infinite).
// So a value near 1 goes through log1p and 10^y - 1 through expm1, which keep
// those digits in any format.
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
    // At or above zero where P is at most 10^y; 1 - R 10^y is
    // (1 - R) - R (10^y - 1).
    const auto side = [&](Real y) {
        return y + Reciprocals(fresh / ((1 - retry) - retry * std::expm1(y * ln10)), lines).last;
    };
    // Below 1 by the square root of the format's precision: at the top
    // 1/B - 1 = N / E is only (N / A) 2^-TopBits, and the side's sign there is
    // its difference from 2^-TopBits, which must stand well clear of the last
    // place even where N lies just above A. A P above the top is within
    // 2^-TopBits of it.
    constexpr int TopBits = std::numeric_limits<Real>::digits / 2;
    Real low = plain;
    Real high = std::log1p(-std::ldexp(Real(1), -TopBits)) / ln10;
    Real atLow = side(low);
    Real atHigh = side(high);
    if (atLow >= 0)
        return low;
    if (atHigh < 0)
        return high;
    // Down to a few units in the format's last place, and never finer than
    // the estimates need.
    const Real close = std::max(Real(1e-16L), 8 * std::numeric_limits<Real>::epsilon());
    // Illinois: the side kept twice in a row has its value halved, so the
    // bracket closes from both ends.
    int kept = 0;
    for (int round = 0; round < 200 && high - low > close * (1 + std::abs(low)); ++round) {
        const Real y = high - atHigh * (high - low) / (atHigh - atLow);
        const Real at = side(y);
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
