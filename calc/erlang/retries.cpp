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
    // At or above zero where P is at most 10^y.
    const auto side = [&](long double y) {
        return y + Log10Reciprocals(fresh / (1 - retry * std::pow(10.0L, y)), lines).last;
    };
    long double low = plain;
    long double high = std::log10(1 - 0x1p-60L);
    long double atLow = side(low);
    long double atHigh = side(high);
    if (atLow >= 0)
        return low;
    if (atHigh < 0)
        return high;
    // Illinois: the side kept twice in a row has its value halved, so the
    // bracket closes from both ends.
    int kept = 0;
    for (int round = 0; round < 200 && high - low > 1e-16L * (1 + std::abs(low)); ++round) {
        const long double y = high - atHigh * (high - low) / (atHigh - atLow);
        const long double at = side(y);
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
