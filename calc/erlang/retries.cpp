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

namespace {

// musl's logarithms and powers of a 113-bit long double, WebAssembly's, are
// its double ones: log10 of a value just above 1 loses what lies above it,
// and 1 - R 10^y cancels to nothing near y = 0, where R = 1 finds P (the
// bracket's top alone was log10(1) = 0, at which the traffic is infinite).
// So a value near 1 goes through log1p and 10^y - 1 through expm1, which keep
// those digits in any format.
constexpr long double Ln10 = 2.30258509299404568401799145468436420760L;

long double Log10Above1(long double value) {
    return std::log1p(value - 1) / Ln10;
}

} // namespace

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
    const auto log10 = [](long double value, long double scaled) {
        return scaled == 0 ? Log10Above1(value) : std::log10(value) + scaled;
    };
    return {log10(reciprocal, scaled), log10(before, scaledBefore)};
}

std::optional<long double> Log10BlockingPerAttempt(long double fresh, int lines,
                                                   long double retry) {
    const long double plain = -Log10Reciprocals(fresh, lines).last;
    if (retry <= 0)
        return plain;
    if (retry >= 1 && fresh >= lines)
        return std::nullopt;
    // At or above zero where P is at most 10^y; 1 - R 10^y is
    // (1 - R) - R (10^y - 1).
    const auto side = [&](long double y) {
        return y +
               Log10Reciprocals(fresh / ((1 - retry) - retry * std::expm1(y * Ln10)), lines).last;
    };
    long double low = plain;
    long double high = std::log1p(-0x1p-60L) / Ln10;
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
