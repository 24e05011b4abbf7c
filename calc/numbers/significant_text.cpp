/*
 * Turns an estimated logarithm into a five-digit figure, numbers the figures in order, gives the
 * exact midpoints around one, and writes it as text. All of it relies on digits staying from 10000
 * to 99999: the index, the midpoints and the place of the separator are computed from that range
 * without checking it.
 */
#include "calc/numbers/significant_text.h"

#include <cmath>

namespace trunkwise {

namespace {

constexpr std::uint32_t LeastDigits = 10000;
constexpr std::uint32_t MostDigits = 99999;
// Below this power of ten E notation begins: 10^-4 is the first plain value.
constexpr std::int64_t LeastPlainPower = -4;

Decimal DecimalOfWhole(std::uint64_t whole, std::int64_t exponent) {
    // The exponent is added to the one DecimalOfUnits gives, not put in its place, and a zero is
    // left unshifted.
    Decimal value = DecimalOfUnits(whole, 0);
    if (!value.IsZero())
        value.exponent += exponent;
    return value;
}

} // namespace

// For -1.5 the floor is -2, so the scaled value is 10^4.5, about 31622.8, and the figure is
// 31623e-6. Floor rather than truncation keeps the fraction from being negative for values below
// 1.
Significant SignificantNear(long double log10Value) {
    const long double power = std::floor(log10Value);
    const long double scaled = std::pow(10.0L, log10Value - power + (FigureDigits - 1));
    Significant figure{static_cast<std::uint32_t>(std::floor(scaled + 0.5L)),
                       static_cast<std::int64_t>(power) - (FigureDigits - 1)};
    // Rounding can reach 100000, which is written as 10000 with the next power.
    if (figure.digits > MostDigits)
        figure = {LeastDigits, figure.exponent + 1};
    // Raises a result that floating error left just under 10000.
    if (figure.digits < LeastDigits)
        figure.digits = LeastDigits;
    return figure;
}

constexpr std::int64_t FiguresPerPower = MostDigits - LeastDigits + 1;

std::int64_t FigureIndex(Significant figure) {
    // Each power holds 90000 figures: 99999e-9 gives -720001 and 10000e-8 gives -720000.
    return figure.exponent * FiguresPerPower + (figure.digits - LeastDigits);
}

Significant FigureOfIndex(std::int64_t index) {
    std::int64_t exponent = index / FiguresPerPower;
    std::int64_t rest = index % FiguresPerPower;
    // Division truncates towards zero, so a negative index needs a step down: -720001 gives
    // exponent -8 and rest -1, corrected to -9 and 89999, which is 99999e-9.
    if (rest < 0) {
        rest += FiguresPerPower;
        --exponent;
    }
    return {static_cast<std::uint32_t>(LeastDigits + rest), exponent};
}

Decimal DecimalOf(Significant figure) {
    return DecimalOfWhole(figure.digits, figure.exponent);
}

// Halfway to the neighbour below: one digit further down when the
// neighbour has a smaller power.
Decimal LowerMidpoint(Significant figure) {
    // For 10000e-8 the neighbour is 99999e-9, and the midpoint 999995e-10 equals that neighbour's
    // upper midpoint, so the ranges meet without a gap.
    if (figure.digits == LeastDigits)
        return DecimalOfWhole(std::uint64_t(MostDigits) * 10 + 5, figure.exponent - 2);
    return DecimalOfWhole(std::uint64_t(figure.digits) * 10 - 5, figure.exponent - 1);
}

Decimal UpperMidpoint(Significant figure) {
    return DecimalOfWhole(std::uint64_t(figure.digits) * 10 + 5, figure.exponent - 1);
}

std::string SignificantText(Significant figure, char separator) {
    const std::string digits = std::to_string(figure.digits);
    // The power of ten of the leading digit.
    const std::int64_t leading = figure.exponent + (FigureDigits - 1);
    if (leading < LeastPlainPower) {
        const std::int64_t magnitude = -leading;
        return digits.substr(0, 1) + separator + digits.substr(1) + "e-" +
               (magnitude < 10 ? "0" : "") + std::to_string(magnitude);
    }
    if (figure.exponent >= 0)
        return digits + std::string(std::size_t(figure.exponent), '0');
    if (leading < 0)
        return std::string("0") + separator + std::string(std::size_t(-leading - 1), '0') + digits;
    // Here the exponent is from -4 to -1, so one to four digits precede the separator: 97290e-4
    // gives "9.7290".
    const std::size_t whole = std::size_t(leading + 1);
    return digits.substr(0, whole) + separator + digits.substr(whole);
}

std::string PercentText(Significant figure, char separator) {
    // Shifting the exponent keeps the digits exact, and the notation is chosen for the percentage:
    // 47184e-9 gives "0.0047184", not E notation.
    return SignificantText({figure.digits, figure.exponent + 2}, separator);
}

} // namespace trunkwise
