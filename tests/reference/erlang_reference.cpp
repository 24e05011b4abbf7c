/*
 * Computes Erlang B blocking as a fraction or as a 60-digit number, then reduces it to a sign
 * against a target or to a five-digit figure. Decimal texts enter through ExactOf, so no value
 * passes through a double on the way in. ReferenceSign and ReferenceFigure choose the path by
 * group size: whole numbers up to 300 lines, Wide above that. PlainDecimal, Sum, IsMultiple and
 * PlainText work on the decimal texts themselves.
 */
#include "tests/reference/erlang_reference.h"

namespace trunkwise::reference {

// Reads digits with at most one point; a sign or exponent is not understood. The fraction is not
// reduced: "2.50" gives 250/100.
Exact ExactOf(const std::string& text) {
    Exact value{0, 1};
    bool fraction = false;
    for (char c : text) {
        if (c == '.') {
            fraction = true;
            continue;
        }
        value.numerator = value.numerator * 10 + (c - '0');
        if (fraction)
            value.denominator *= 10;
    }
    return value;
}

// Traffic must be above zero, since each step divides by its numerator. For A = 2 on 2 lines the
// terms are 4, 4 and 2, so the result is 4/10, a blocking of 0.4.
Ratio ExactBlocking(const Exact& traffic, int lines) {
    const Integer numerator = pow(traffic.numerator, static_cast<unsigned>(lines));
    Integer term = numerator;
    Integer denominator = term;
    for (int j = 1; j <= lines; ++j) {
        // Dividing first loses nothing: before step j the term still holds lines - j + 1 factors
        // of the traffic's numerator.
        term = term / traffic.numerator * (lines - j + 1) * traffic.denominator;
        denominator += term;
    }
    return {numerator, denominator};
}

int ExactSign(const Exact& erlangs, int lines, const Exact& goal) {
    const Ratio blocking = ExactBlocking(erlangs, lines);
    // Both denominators are positive, so cross-multiplying keeps the order and needs no division.
    const Integer beyond = blocking.numerator * goal.denominator;
    const Integer reached = blocking.denominator * goal.numerator;
    return beyond > reached ? 1 : beyond < reached ? -1 : 0;
}

int WideSign(const Exact& erlangs, int lines, const Exact& goal) {
    const Wide sum = ReciprocalBlocking(Wide(erlangs.numerator) / Wide(erlangs.denominator), lines);
    const Wide reciprocalTarget = Wide(goal.denominator) / Wide(goal.numerator);
    const Wide gap = sum / reciprocalTarget - 1;
    // Closer than 60 digits can tell: the caller must not trust either side.
    if (abs(gap) < Wide("1e-45"))
        return 0;
    // The gap compares reciprocals, so the sign flips: a larger 1/B means a blocking below the
    // goal.
    return gap > 0 ? -1 : 1;
}

int ReferenceSign(const std::string& traffic, int lines, const std::string& target) {
    const Exact erlangs = ExactOf(traffic);
    // Zero traffic must leave here, because both paths below divide by it.
    if (erlangs.numerator == 0)
        return -1;
    return lines <= 300 ? ExactSign(erlangs, lines, ExactOf(target))
                        : WideSign(erlangs, lines, ExactOf(target));
}

std::string PlainDecimal(double value, int significant) {
    // Value must be above zero for the logarithm. With 3 significant digits, 0.012345 has
    // floor(log10) = -2, so 4 decimals and "0.0123"; a value of 1234 asked for 2 digits still
    // keeps its whole part.
    const int decimals = std::max(0, significant - 1 - int(std::floor(std::log10(value))));
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string plain = text;
    // Zeros are trimmed only after a point, so "100" stays whole while "3.00" becomes "3".
    if (plain.find('.') != std::string::npos) {
        plain.erase(plain.find_last_not_of('0') + 1);
        if (plain.back() == '.')
            plain.pop_back();
    }
    return plain;
}

std::string Sum(const std::string& a, const std::string& b) {
    const Exact x = ExactOf(a);
    const Exact y = ExactOf(b);
    // Both are plain decimals: bring them to the longer one's decimals.
    const auto decimals = [](const std::string& text) {
        const std::size_t point = text.find('.');
        return point == std::string::npos ? std::size_t(0) : text.size() - point - 1;
    };
    const std::size_t places = std::max(decimals(a), decimals(b));
    Integer scale = 1;
    for (std::size_t i = 0; i < places; ++i)
        scale *= 10;
    // Scale is the larger of the two denominators, so both divisions come out whole: 1.5 + 0.25 is
    // 15 * 10 + 25 * 1 = 175, printed as "1.75".
    const Integer total =
        x.numerator * (scale / x.denominator) + y.numerator * (scale / y.denominator);
    std::string digits = total.str();
    if (places == 0)
        return digits;
    // Pads so that a digit is left before the point: 3 with two places becomes "003", then "0.03".
    if (digits.size() <= places)
        digits.insert(0, places - digits.size() + 1, '0');
    return digits.substr(0, digits.size() - places) + "." + digits.substr(digits.size() - places);
}

// Tests cell / step for a zero remainder in whole numbers, so 0.3 counts as a multiple of 0.1,
// which binary fractions would miss. Step must not be zero.
bool IsMultiple(const std::string& cell, const std::string& step) {
    const Exact c = ExactOf(cell);
    const Exact s = ExactOf(step);
    return (c.numerator * s.denominator) % (s.numerator * c.denominator) == 0;
}

Integer PowerOfTen(long power) {
    Integer value = 1;
    for (long i = 0; i < power; ++i)
        value *= 10;
    return value;
}

// Both arguments must be positive; a zero numerator would never reach five digits and end the
// loop.
Figure FigureOfRatio(const Integer& numerator, const Integer& denominator) {
    // The digit counts fix the size to within a factor of ten, so this guess is right or one too
    // low. For 4/10 it is -6, giving 400000; one step up gives 40000 at -5.
    long exponent = long(numerator.str().size()) - long(denominator.str().size()) - 5;
    Integer top;
    Integer bottom;
    for (;;) {
        top = numerator;
        bottom = denominator;
        if (exponent < 0)
            top *= PowerOfTen(-exponent);
        else
            bottom *= PowerOfTen(exponent);
        const Integer whole = top / bottom;
        if (whole < 10000)
            --exponent;
        else if (whole >= 100000)
            ++exponent;
        else
            break;
    }
    // Adding half the divisor before the whole division rounds half up. A carry from 99999.5 to
    // 100000 is then rewritten as 10000 with the next exponent.
    const Integer rounded = (2 * top + bottom) / (2 * bottom);
    if (rounded == 100000)
        return {10000, exponent + 1};
    return {rounded.convert_to<long>(), exponent};
}

Figure ExactFigure(const Exact& traffic, int lines) {
    const Ratio blocking = ExactBlocking(traffic, lines);
    return FigureOfRatio(blocking.numerator, blocking.denominator);
}

Figure WideFigure(const Exact& traffic, int lines) {
    const Wide erlangs = Wide(traffic.numerator) / Wide(traffic.denominator);
    // The margin leaves room for the rounding gathered in the sum; a value nearer a midpoint than
    // that comes back untrusted.
    return FigureOf(Wide(1 / ReciprocalBlocking(erlangs, lines)), Wide("1e-44"));
}

// Unlike ReferenceSign, this has no answer for zero traffic, so callers must pass a positive one.
Figure ReferenceFigure(const std::string& traffic, int lines) {
    const Exact erlangs = ExactOf(traffic);
    return lines <= 300 ? ExactFigure(erlangs, lines) : WideFigure(erlangs, lines);
}

std::string PlainText(const std::string& digits, long exponent) {
    if (exponent >= 0)
        return digits + std::string(std::size_t(exponent), '0');
    std::string text = digits;
    const auto decimals = std::size_t(-exponent);
    // For "12345" and exponent -7, three zeros go in front, giving "0.0012345".
    if (text.size() <= decimals)
        text.insert(0, decimals - text.size() + 1, '0');
    return text.substr(0, text.size() - decimals) + "." + text.substr(text.size() - decimals);
}
} // namespace trunkwise::reference
