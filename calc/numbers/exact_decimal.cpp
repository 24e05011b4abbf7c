/*
 * Reads typed numbers into a sign, a string of digits and a power of ten, and does exact
 * arithmetic, comparison and printing on that form. Parsed text and arithmetic results pass
 * through one normalizing step, and the comparisons rely on it: with no zeros at either end,
 * length plus exponent gives a number's size. Quotients are not divided out; they are compared by
 * multiplying across. Where a quotient must become whole units, floating point only supplies a
 * first guess, and exact comparisons then move it to the right unit.
 */
#include "calc/numbers/exact_decimal.h"

#include "calc/numbers/number_text.h"
#include "calc/numbers/refusal.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

namespace trunkwise {

// Zero gives 0, the same as 0.5 does, so callers deal with zero before they ask.
std::int64_t Magnitude(const Decimal& value) {
    return value.exponent + std::int64_t(value.digits.size());
}

namespace {

// Compares sizes only; the signs are left to Compare.
int CompareMagnitudes(const Decimal& a, const Decimal& b) {
    if (a.IsZero() || b.IsZero())
        return a.IsZero() == b.IsZero() ? 0 : a.IsZero() ? -1 : 1;
    // With no leading zeros, the number whose first digit stands higher is the larger, whatever
    // digits follow.
    if (Magnitude(a) != Magnitude(b))
        return Magnitude(a) < Magnitude(b) ? -1 : 1;
    // Same magnitude: the digits decide, the shorter padded with zeros.
    const int order = a.digits.compare(b.digits);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

// Drops leading and trailing zeros, as every Decimal holds its digits; a zero
// keeps its sign as typed ("-0").
Decimal Normalized(bool negative, std::string digits, std::int64_t exponent) {
    // A text of zeros only makes the search return npos; the min turns that into the whole length,
    // and the string ends up empty.
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    const std::size_t last = digits.find_last_not_of('0');
    if (last == std::string::npos)
        return {negative, {}, 0};
    // Each zero dropped at the end raises the exponent by one: "1500" with exponent 0 becomes "15"
    // with exponent 2.
    exponent += std::int64_t(digits.size() - last - 1);
    digits.resize(last + 1);
    return {negative, std::move(digits), exponent};
}

// The number a text without blanks around it stands for, however long.
std::optional<Decimal> ParseDecimal(std::string_view trimmed, char separator) {
    const std::string pointed = PointForSeparator(trimmed, separator);
    const std::optional<NumberParts> parts = ParseNumber(pointed);
    if (!parts)
        return std::nullopt;
    // Joining the digits on both sides of the point makes a whole number, so the exponent drops by
    // the count of fraction digits: "12.50" is 1250 with exponent -2, normalized to 125 with
    // exponent -1.
    return Normalized(parts->negative,
                      std::string(parts->integerDigits) + std::string(parts->fractionDigits),
                      parts->exponent - std::int64_t(parts->fractionDigits.size()));
}

} // namespace

DecimalReading ReadDecimal(std::string_view text, char separator) {
    return ReadTrimmedDecimal(TrimBlanks(text), separator);
}

DecimalReading ReadTrimmedDecimal(std::string_view trimmed, char separator) {
    std::optional<Decimal> value = ParseDecimal(trimmed, separator);
    if (!value)
        return {std::nullopt, DecimalFault::NotANumber};
    // The limits apply to the normalized value, which is why padding zeros don't count against the
    // user.
    if (value->digits.size() > std::size_t(MostTypedDigits))
        return {std::nullopt, DecimalFault::TooManyDigits};
    // A negative exponent is minus the number of decimal places, so -30 still passes and -31 does
    // not.
    if (value->exponent < -MostTypedDigits)
        return {std::nullopt, DecimalFault::TooManyPlaces};
    // The fault beside a value means nothing; callers must look at the value first.
    return {std::move(value), DecimalFault::NotANumber};
}

DecimalReading ReadFraction(std::string_view text, char separator) {
    return ReadTrimmedFraction(TrimBlanks(text), separator);
}

DecimalReading ReadTrimmedFraction(std::string_view trimmed, char separator) {
    std::string_view number = trimmed;
    if (number.empty() || number.back() != '%')
        return ReadTrimmedDecimal(number, separator);
    number.remove_suffix(1);
    // At most one space is taken off, since the loop ends at the first match. The strict size test
    // leaves a text that is nothing but a space as it is, for the check below to refuse.
    for (const std::string_view space : {" ", "\u00A0", "\u202F"})
        if (number.size() > space.size() && number.substr(number.size() - space.size()) == space) {
            number.remove_suffix(space.size());
            break;
        }
    // A blank inside the number is no part of it: "5 %" has one space, "5  %" two.
    if (number.empty() || number != TrimBlanks(number))
        return {std::nullopt, DecimalFault::NotANumber};
    DecimalReading reading = ReadTrimmedDecimal(number, separator);
    // Dividing by 100 moves only the exponent: "5%" is 5 with exponent 0, then -2. Zero keeps the
    // exponent 0 of its normal form.
    if (reading.value && !reading.value->IsZero())
        reading.value->exponent -= 2;
    // The bound is checked again after the shift: 29 places in the percentage pass the first
    // reading but make 31 in the fraction. A percentage that already failed on places gets the
    // same fault, so that the message names the limit of 28.
    if ((reading.value && reading.value->exponent < -MostTypedDigits) ||
        (!reading.value && reading.fault == DecimalFault::TooManyPlaces))
        return {std::nullopt, DecimalFault::TooManyPercentPlaces};
    return reading;
}

std::string FaultReason(DecimalFault fault) {
    switch (fault) {
    case DecimalFault::NotANumber:
        break;
    case DecimalFault::TooManyDigits:
        return TooManyDigitsReason(MostTypedDigits);
    case DecimalFault::TooManyPlaces:
        return TooManyPlacesReason(MostTypedDigits);
    case DecimalFault::TooManyPercentPlaces:
        return TooManyPlacesReason(MostTypedDigits - 2) + " as a percentage";
    }
    return "is not a number";
}

// Constants are as long as the program needs them.
Decimal DecimalOf(std::string_view literal) {
    const std::optional<Decimal> value = ParseDecimal(literal, '.');
    if (!value)
        throw std::logic_error("not a decimal literal");
    return *value;
}

// Goes through the parser so that the result is normalized: 1500 units at 3 decimals is read from
// "1500e-3" and becomes 15 with exponent -1.
Decimal DecimalOfUnits(std::uint64_t units, int decimals) {
    return DecimalOf(std::to_string(units) + "e-" + std::to_string(decimals));
}

int Compare(const Decimal& a, const Decimal& b) {
    // A zero typed as "-0" counts as not negative, so it equals 0.
    const bool aNegative = a.negative && !a.IsZero();
    const bool bNegative = b.negative && !b.IsZero();
    if (aNegative != bNegative)
        return aNegative ? -1 : 1;
    const int order = CompareMagnitudes(a, b);
    return aNegative ? -order : order;
}

std::optional<std::uint64_t> WholeUnits(const Decimal& value, int decimals) {
    if (value.IsZero())
        return 0;
    if (value.negative)
        return std::nullopt;
    // As the digits of a normalized value don't end in zero, an exponent still below 0 after
    // scaling means a fraction remains.
    const std::int64_t exponent = value.exponent + decimals;
    // Below 2^63 means at most 19 digits.
    if (exponent < 0 || Magnitude(value) + decimals > 19)
        return std::nullopt;
    // Nineteen digits stay below 10^19, which is less than 2^64, so neither loop can wrap and the
    // test of the top bit below can be relied on.
    std::uint64_t units = 0;
    for (char digit : value.digits)
        units = units * 10 + std::uint64_t(digit - '0');
    for (std::int64_t index = 0; index < exponent; ++index)
        units *= 10;
    if (units >> 63 != 0)
        return std::nullopt;
    return units;
}

std::uint64_t UnitsRoundedUp(const Decimal& value, int decimals) {
    if (const std::optional<std::uint64_t> units = WholeUnits(value, decimals))
        return *units;
    // Digits before the point once scaled; a fraction remains after them.
    const std::int64_t kept = Magnitude(value) + decimals;
    if (kept > 19)
        return UINT64_MAX;
    // The value is above zero but less than one unit, as 0.004 is at 2 decimals, so it rounds up
    // to 1.
    if (kept <= 0)
        return 1;
    const Decimal whole{false, value.digits.substr(0, std::size_t(kept)), -decimals};
    const std::optional<std::uint64_t> units = WholeUnits(whole, decimals);
    return units ? *units + 1 : UINT64_MAX;
}

std::string FixedUnits(std::uint64_t units, int decimals, int shown, char separator) {
    std::string digits = std::to_string(units);
    // Pads so that at least one digit is left before the separator: 5 units at 3 decimals become
    // "0005", then "0" and "005".
    if (digits.size() <= std::size_t(decimals))
        digits.insert(0, std::size_t(decimals) - digits.size() + 1, '0');
    std::string text = digits.substr(0, digits.size() - std::size_t(decimals));
    std::string fraction = digits.substr(digits.size() - std::size_t(decimals));
    // Only ever meant to lengthen: a shown below decimals would cut digits off without rounding.
    fraction.resize(std::size_t(shown), '0');
    if (shown > 0)
        text += separator + fraction;
    return text;
}

std::string PlainUnits(std::uint64_t units, int decimals, char separator) {
    return WithoutTrailingZeros(FixedUnits(units, decimals, decimals, separator), separator);
}

std::string PlainText(const Decimal& value, char separator) {
    // A negative zero is written without its sign.
    if (value.IsZero())
        return "0";
    const std::string sign = value.negative ? "-" : "";
    if (value.exponent >= 0)
        return sign + value.digits + std::string(std::size_t(value.exponent), '0');
    const std::int64_t whole = Magnitude(value);
    // The zeros after the separator make up for the distance to the first digit: 0.05 has
    // magnitude -1, so one zero goes before the 5.
    if (whole <= 0)
        return sign + "0" + separator + std::string(std::size_t(-whole), '0') + value.digits;
    return sign + value.digits.substr(0, std::size_t(whole)) + separator +
           value.digits.substr(std::size_t(whole));
}

// Schoolbook, digit by digit: the operands are typed values of at most
// MostTypedDigits digits, or products of two of them.
Decimal Product(const Decimal& a, const Decimal& b) {
    if (a.IsZero() || b.IsZero())
        return {};
    // A product has at most as many digits as both operands together. Carries wait for the second
    // pass; a cell gathers at most 81 for each digit of the shorter operand, far below the range
    // of 32 bits for operands of the stated length.
    std::vector<std::uint32_t> sums(a.digits.size() + b.digits.size(), 0);
    for (std::size_t i = a.digits.size(); i-- > 0;)
        for (std::size_t j = b.digits.size(); j-- > 0;)
            sums[i + j + 1] += std::uint32_t(a.digits[i] - '0') * std::uint32_t(b.digits[j] - '0');
    std::string digits(sums.size(), '0');
    std::uint32_t carry = 0;
    // For 12 × 34 the cells are 0, 3, 10, 8; carrying from the right gives "0408", and normalizing
    // drops the leading zero.
    for (std::size_t index = sums.size(); index-- > 0;) {
        const std::uint32_t total = sums[index] + carry;
        digits[index] = char('0' + total % 10);
        carry = total / 10;
    }
    return Normalized(a.negative != b.negative, std::move(digits), a.exponent + b.exponent);
}

namespace {

// The digits of two values at or above zero, written out to the smaller
// exponent and padded in front to one length, with a digit to spare for a
// carry.
struct AlignedDigits {
    std::string a;
    std::string b;
    std::int64_t exponent;
};

// 1.5 and 0.25 become "0150" and "0025" with exponent -2. The strings grow with the gap between
// the exponents, so the operands' exponents should lie near each other.
AlignedDigits Aligned(const Decimal& a, const Decimal& b) {
    const std::int64_t exponent = std::min(a.exponent, b.exponent);
    std::string top = a.digits + std::string(std::size_t(a.exponent - exponent), '0');
    std::string bottom = b.digits + std::string(std::size_t(b.exponent - exponent), '0');
    const std::size_t size = std::max(top.size(), bottom.size()) + 1;
    top.insert(0, size - top.size(), '0');
    bottom.insert(0, size - bottom.size(), '0');
    return {std::move(top), std::move(bottom), exponent};
}

} // namespace

// The signs of nonzero operands are not looked at and their sum comes out positive, so both must
// be at or above zero.
Decimal Sum(const Decimal& a, const Decimal& b) {
    if (a.IsZero() || b.IsZero())
        return a.IsZero() ? b : a;
    AlignedDigits digits = Aligned(a, b);
    int carry = 0;
    for (std::size_t index = digits.a.size(); index-- > 0;) {
        const int digit = (digits.a[index] - '0') + (digits.b[index] - '0') + carry;
        carry = digit / 10;
        digits.a[index] = char('0' + digit % 10);
    }
    return Normalized(false, std::move(digits.a), digits.exponent);
}

Decimal Difference(const Decimal& a, const Decimal& b) {
    if (b.IsZero())
        return a;
    // With b above zero and a not below it, the last borrow is sure to be 0, so the digits left
    // are the true result.
    if (Compare(a, b) < 0 || b.negative)
        throw std::logic_error("a difference below zero");
    AlignedDigits digits = Aligned(a, b);
    int borrow = 0;
    for (std::size_t index = digits.a.size(); index-- > 0;) {
        const int digit = (digits.a[index] - '0') - (digits.b[index] - '0') - borrow;
        // The borrow is set before the digit is written, since the same borrow adds the 10 back:
        // in 2 - 0.5, 0 - 5 gives -5, written as 5, and the 2 then becomes 1.
        borrow = digit < 0;
        digits.a[index] = char('0' + digit + 10 * borrow);
    }
    return Normalized(false, std::move(digits.a), digits.exponent);
}

Fraction FractionOf(const DecimalQuotient& value) {
    Fraction top = FractionOf(value.numerator);
    if (value.IsDecimal())
        return top;
    Fraction bottom = FractionOf(value.denominator);
    // Dividing by a fraction multiplies by its inverse, crosswise. Common factors stay: 0.3 over
    // 0.05 gives 300/50.
    top.numerator *= bottom.denominator;
    top.denominator *= bottom.numerator;
    return top;
}

int Compare(const DecimalQuotient& a, const Decimal& b) {
    // Multiplying by the positive denominator keeps the order and avoids a division that might not
    // end: 1/3 against 0.3 compares 1 with 0.9.
    return a.IsDecimal() ? Compare(a.numerator, b)
                         : Compare(a.numerator, Product(b, a.denominator));
}

namespace {

// A floating guess at value in units of 10^-decimals, for the exact
// comparisons to settle from: off by a unit or two at most, or nothing where
// it lies beyond uint64_t.
std::optional<std::uint64_t> UnitsGuess(const DecimalQuotient& value, int decimals,
                                        long double offset) {
    long double units = Approximate<long double>(value).value;
    for (int digit = 0; digit < decimals; ++digit)
        units *= 10;
    units = std::floor(units + offset);
    // Tested before the conversion, because converting a floating value outside the range of
    // uint64_t is undefined.
    if (units >= 0x1p64L)
        return std::nullopt;
    return units <= 0 ? 0 : std::uint64_t(units);
}

} // namespace

std::uint64_t UnitsRoundedUp(const DecimalQuotient& value, int decimals) {
    if (value.numerator.IsZero())
        return 0;
    const auto reached = [&](std::uint64_t units) {
        return Compare(value, DecimalOfUnits(units, decimals)) <= 0;
    };
    // The offset of 1 puts the guess at the unit above: 1/3 at 2 decimals gives 34. An exact whole
    // number is guessed one too high, and the first loop brings it back down.
    std::optional<std::uint64_t> units = UnitsGuess(value, decimals, 1);
    if (!units)
        return UINT64_MAX;
    while (*units > 0 && reached(*units - 1))
        --*units;
    while (!reached(*units)) {
        // Stops before the increment would wrap to 0.
        if (*units == UINT64_MAX)
            return UINT64_MAX;
        ++*units;
    }
    return *units;
}

// The nearest units u is the last whose lower midpoint, u - 1/2, the value
// reaches; (u - 1/2) units of 10^-decimals are 10 u - 5 of 10^-(decimals + 1).
std::uint64_t UnitsRoundedHalfUp(const DecimalQuotient& value, int decimals) {
    if (value.numerator.IsZero())
        return 0;
    const auto reaches = [&](std::uint64_t units) {
        // Zero is always reached, which ends the downward search and keeps 10 u - 5 from going
        // below zero.
        return units == 0 || Compare(value, DecimalOfUnits(10 * units - 5, decimals + 1)) >= 0;
    };
    std::optional<std::uint64_t> units = UnitsGuess(value, decimals, 0.5L);
    // From a tenth of the range upwards, 10 u could overflow in the midpoint, so the result
    // saturates there; the upward loop keeps to the same bound.
    if (!units || *units >= UINT64_MAX / 10)
        return UINT64_MAX;
    while (!reaches(*units))
        --*units;
    while (*units + 1 < UINT64_MAX / 10 && reaches(*units + 1))
        ++*units;
    return *units;
}

// The sign is not carried over, and the fraction is not reduced: 0.5 gives 5/10.
Fraction FractionOf(const Decimal& value) {
    const BigUnsigned digits = BigUnsigned::FromDigits(value.digits);
    if (value.exponent >= 0)
        return {digits * BigUnsigned::PowerOfTen(std::uint64_t(value.exponent)), BigUnsigned(1)};
    return {digits, BigUnsigned::PowerOfTen(std::uint64_t(-value.exponent))};
}

} // namespace trunkwise
