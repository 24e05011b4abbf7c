#include "calc/erlang/retries.h"

#include "calc/erlang/exact_blocking.h"

#include <cmath>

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

LogReciprocals Log10Reciprocals(long double traffic, int lines) {
    constexpr long double Scale = 0x1p-1024L;
    constexpr long double ScaleLog10 = 1024 * 0.30102999566398119521373889472449302677L;
    const long double inverse = 1 / traffic;
    long double reciprocal = 1;
    long double before = 1;
    long double one = 1;
    long double scaled = 0;
    long double scaledBefore = 0;
    for (int k = 1; k <= lines; ++k) {
        before = reciprocal;
        scaledBefore = scaled;
        reciprocal = reciprocal * (static_cast<long double>(k) * inverse) + one;
        if (reciprocal > 0x1p1024L) {
            reciprocal *= Scale;
            one *= Scale;
            scaled += ScaleLog10;
        }
    }
    return {std::log10(reciprocal) + scaled, std::log10(before) + scaledBefore};
}

std::optional<long double> Log10BlockingPerAttempt(long double fresh, int lines,
                                                   long double retry) {
    const long double plain = -Log10Reciprocals(fresh, lines).last;
    if (retry <= 0)
        return plain;
    if (retry >= 1 && fresh >= lines)
        return std::nullopt;
    constexpr long double Ln10 = 2.30258509299404568401799145468436421L;
    // At or above zero where P is at most b = 10^y. 1 - R b is formed as
    // (1 - R) + R (1 - b), which keeps its digits as b nears 1.
    const auto side = [&](long double y) {
        const long double unblocked = -std::expm1(y * Ln10);
        return y + Log10Reciprocals(fresh / ((1 - retry) + retry * unblocked), lines).last;
    };
    long double low = plain;
    long double atLow = side(low);
    if (atLow >= 0)
        return low;
    // The bracket's top: b = 1 - 2^-k for k doubling, each b it finds below
    // P raising the bottom instead. Past 1 - 2^-32 the estimate is 1 to every
    // digit a figure shows.
    long double high = 0;
    long double atHigh = -1;
    for (int k = 1; k <= 32 && atHigh < 0; k *= 2) {
        const long double y = std::log1p(-std::ldexp(1.0L, -k)) / Ln10;
        const long double at = side(y);
        (at >= 0 ? high : low) = y;
        (at >= 0 ? atHigh : atLow) = at;
    }
    if (atHigh < 0)
        return low;
    // Illinois: the side kept twice in a row has its value halved, so the
    // bracket closes from both ends. It closes to about 10^-12 of log10 P: a
    // proposal that close is off by a figure only near a midpoint, where the
    // exact comparisons settle it.
    int kept = 0;
    for (int round = 0; round < 100 && high - low > 1e-12L * (1 + std::abs(low)); ++round) {
        const long double y = high - atHigh * (high - low) / (atHigh - atLow);
        const long double at = side(y);
        // A root hit exactly would otherwise stay the bracket's end while
        // the other end's value is halved on and on, and the middle of a
        // bracket that no longer closes would be returned.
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

} // namespace trunkwise
