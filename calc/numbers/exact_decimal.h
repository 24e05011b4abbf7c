#pragma once

// Decimal numbers exactly as typed: the exact half of number_text.h, and the
// one reader and writer of every typed number that is not a window field. A
// table compares its targets, steps and traffic values with their limits and
// with Erlang B values as the decimals the user wrote, not as the nearest
// doubles, and shows them back as typed: 0.00000491 is that number, never
// 0.0000049100000000000004. Traffic from calls reads its calls, CCS and
// holding times here and writes its quotient here. The syntax is the fields'
// own (ParseNumber in number_text.h), with the same blanks, separators and
// exponent.

#include "calc/numbers/big_unsigned.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace trunkwise {

// digits × 10^exponent, the digits without leading or trailing zeros (none
// at all for zero). An exponent too large to hold saturates far beyond any
// limit, which is all a comparison with a limit needs.
struct Decimal {
    bool negative = false;
    std::string digits;
    std::int64_t exponent = 0;

    bool IsZero() const { return digits.empty(); }
};

// The longest decimal a user may type: at most this many significant digits,
// and at most this many decimal places once the exponent is applied, so that
// "1e-31" is as long as 31 decimals written out. Zeros that do not change the
// number do not count. Within them a blocking that binary128 cannot tell
// from its target lies far enough from it for bounds of a few hundred bits,
// milliseconds at 10,000 lines (exact_blocking.h; bench/calc_bench.cpp
// measures the worst cells); only a tie needs whole numbers, whose cost
// grows with the square of these digits and of the line count.
inline constexpr int MostTypedDigits = 30;

// Why a text gives no decimal. A percentage's places are those of its
// fraction, two more than it shows.
enum class DecimalFault { NotANumber, TooManyDigits, TooManyPlaces, TooManyPercentPlaces };

// The decimal a text stands for, or why there is none.
struct DecimalReading {
    std::optional<Decimal> value;
    DecimalFault fault = DecimalFault::NotANumber;
};

// The number a text stands for, with separator accepted in place of the
// point and blanks around it ignored; no value when it is not a number or
// longer than MostTypedDigits allows.
DecimalReading ReadDecimal(std::string_view text, char separator);

// A fraction, typed as a decimal or as a percentage: "0.05", "5%", "5 %"
// (a space, no-break space or narrow no-break space before the sign),
// "5,5 %" under a comma separator. The percentage is read as ReadDecimal
// reads its number, then divided by 100; the fraction keeps the bound on
// decimal places, so a percentage has two places fewer.
DecimalReading ReadFraction(std::string_view text, char separator);

// The same readings of a text whose blanks around are already trimmed
// (typed_field.h trims each field once).
DecimalReading ReadTrimmedDecimal(std::string_view trimmed, char separator);
DecimalReading ReadTrimmedFraction(std::string_view trimmed, char separator);

// Why a text was refused, as a message goes on after the quoted text: "is not
// a number", "has more than 30 significant digits", "has more than 28
// decimal places as a percentage".
std::string FaultReason(DecimalFault fault);

// A constant written in the program, such as a limit.
Decimal DecimalOf(std::string_view literal);

// The decimal of units × 10^-decimals, as a table forms a multiple of its step.
Decimal DecimalOfUnits(std::uint64_t units, int decimals);

// -1, 0 or 1 as a is below, equal to or above b.
int Compare(const Decimal& a, const Decimal& b);

// The power of ten just above the leading digit, for comparing sizes: 3 for
// 123, -1 for 0.05.
std::int64_t Magnitude(const Decimal& value);

// value × 10^decimals when that is a whole number below 2^63; nullopt when
// it has a fraction, is negative or is too large.
std::optional<std::uint64_t> WholeUnits(const Decimal& value, int decimals);

// The smallest whole number of units of 10^-decimals at or above value
// (non-negative), saturated at the largest uint64_t.
std::uint64_t UnitsRoundedUp(const Decimal& value, int decimals);

// units × 10^-decimals written with shown decimals (shown >= the decimals
// units needs), and separator between the integer part and the decimals.
std::string FixedUnits(std::uint64_t units, int decimals, int shown, char separator);

// units × 10^-decimals in as few decimals as it needs: "0.000002", "1000".
std::string PlainUnits(std::uint64_t units, int decimals, char separator);

// The value written out without an exponent, in as few decimals as it
// needs, with separator: "0.05", "1000", "-2.5".
std::string PlainText(const Decimal& value, char separator);

// a × b, a + b and, for a >= b, a - b, of values at or above zero, exactly:
// as long as they need to be.
Decimal Product(const Decimal& a, const Decimal& b);
Decimal Sum(const Decimal& a, const Decimal& b);
Decimal Difference(const Decimal& a, const Decimal& b);

// A positive rational as the quotient of two positive decimals. A traffic
// with retries is one, A / (1 - R b), and so is the blocking at which a
// figure derived from it meets a midpoint; a decimal is one over 1.
struct DecimalQuotient {
    Decimal numerator;
    Decimal denominator{false, "1", 0};

    DecimalQuotient(Decimal value)
        : numerator(std::move(value)) {}
    DecimalQuotient(Decimal top, Decimal bottom)
        : numerator(std::move(top))
        , denominator(std::move(bottom)) {}

    // Whether the denominator is 1, so that the numerator is the value.
    bool IsDecimal() const { return denominator.digits == "1" && denominator.exponent == 0; }
};

// A positive value as the fraction numerator / denominator.
struct Fraction {
    BigUnsigned numerator;
    BigUnsigned denominator;
};
Fraction FractionOf(const Decimal& value);
Fraction FractionOf(const DecimalQuotient& value);

// -1, 0 or 1 as a is below, equal to or above b.
int Compare(const DecimalQuotient& a, const Decimal& b);

// A quotient (at or above zero) in whole units of 10^-decimals: the least at
// or above it, and the nearest with a half rounded up; both saturate at the
// largest uint64_t. A busy hour's traffic is such a quotient of whole
// seconds, and its figures round from the exact value.
std::uint64_t UnitsRoundedUp(const DecimalQuotient& value, int decimals);
std::uint64_t UnitsRoundedHalfUp(const DecimalQuotient& value, int decimals);

// The width of a floating format, which numeric_limits does not give for
// __float128 in strict standard mode.
template <typename Real> struct FloatFormat {
    static constexpr int digits = std::numeric_limits<Real>::digits;
    // Half an ulp of 1: the largest relative error of one rounding.
    static constexpr Real unit = std::numeric_limits<Real>::epsilon() / 2;
};
#if defined(__SIZEOF_FLOAT128__)
__extension__ typedef __float128 Binary128;
template <> struct FloatFormat<Binary128> {
    static constexpr int digits = 113;
    static constexpr Binary128 unit = 0x1p-113L;
};
#endif

// A floating approximation of a positive decimal and a bound on its
// relative error, |value - exact| <= error * exact.
template <typename Real> struct Approximation {
    Real value;
    Real error;
};

// The decimal in Real, from as many leading digits as Real holds exactly,
// scaled by a power of ten. The bound counts each rounding at the unit
// roundoff and the digits left out. The value must lie well within Real's
// range, as every table value does.
template <typename Real> Approximation<Real> Approximate(const Decimal& value) {
    constexpr int mantissaBits = FloatFormat<Real>::digits;
    // Whole numbers below 2^mantissaBits are exact, and every number of
    // this many digits is below 2^(mantissaBits - 1).
    constexpr std::size_t exactDigits = std::size_t((mantissaBits - 1) * 30103 / 100000);
    constexpr Real unit = FloatFormat<Real>::unit;
    const std::size_t kept = std::min(value.digits.size(), exactDigits);
    Real mantissa = 0;
    for (std::size_t index = 0; index < kept; ++index)
        mantissa = mantissa * 10 + (value.digits[index] - '0');
    // Digits left out lower the value by less than one unit of the last kept
    // digit, relatively under 10^(1 - kept).
    Real error = 0;
    if (kept < value.digits.size()) {
        error = 10;
        for (std::size_t index = 0; index < kept; ++index)
            error /= 10;
        error *= 1 + 4 * unit;
    }
    std::int64_t exponent = value.exponent + std::int64_t(value.digits.size() - kept);
    const std::uint64_t magnitude =
        exponent < 0 ? std::uint64_t(-exponent) : std::uint64_t(exponent);
    // 10^k is exact while 5^k stays below 2^mantissaBits; each product past
    // that rounds once.
    Real power = 1;
    int roundings = 0;
    Real fives = 1;
    for (std::uint64_t index = 0; index < magnitude; ++index) {
        power *= 10;
        fives *= 5;
        if (fives >= 1 / unit)
            ++roundings;
    }
    const Real scaled = exponent < 0 ? mantissa / power : mantissa * power;
    error += (roundings + 1) * unit * (1 + 4 * unit);
    return {scaled, error * (1 + 4 * unit)};
}

// The quotient in Real: each decimal's error, and the division's rounding.
template <typename Real> Approximation<Real> Approximate(const DecimalQuotient& value) {
    const Approximation<Real> top = Approximate<Real>(value.numerator);
    if (value.IsDecimal())
        return top;
    const Approximation<Real> bottom = Approximate<Real>(value.denominator);
    constexpr Real unit = FloatFormat<Real>::unit;
    return {top.value / bottom.value, (top.error + bottom.error + unit) * (1 + 4 * unit)};
}

} // namespace trunkwise
