#pragma once

// An exact Erlang B reference for the tests and the table fuzzer: the
// blocking from its defining sum, 1/B = sum over j of n!/(n-j)! / A^j, with
// traffic values and targets as the plain decimals a table reads and prints,
// in whole numbers of any size (Boost.Multiprecision) on small groups and to
// 60 digits on large ones. It shares no code with the core's comparisons.

#include <boost/multiprecision/cpp_bin_float.hpp>
#include <boost/multiprecision/cpp_int.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace trunkwise::reference {

using Integer = boost::multiprecision::cpp_int;
using Wide = boost::multiprecision::number<boost::multiprecision::cpp_bin_float<60>,
                                           boost::multiprecision::et_off>;

// A plain decimal text as numerator / power of ten.
struct Exact {
    Integer numerator;
    Integer denominator;
};

inline Exact ExactOf(const std::string& text) {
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

// The exact blocking as a fraction: with A = p/q, p^n over D_n, where
// 1/B(n) = 1 + (n/A) / B(n-1) gives D_n = p^n + n q D_(n-1) and D_0 = 1.
// Only products and sums: a division of these wide numbers by a wide p costs
// far more, and traffic scaled for retries makes p wide.
struct Ratio {
    Integer numerator;
    Integer denominator;
};

inline Ratio ExactBlocking(const Exact& traffic, int lines) {
    Integer power = 1;
    Integer denominator = 1;
    for (int n = 1; n <= lines; ++n) {
        power *= traffic.numerator;
        denominator = power + denominator * n * traffic.denominator;
    }
    return {power, denominator};
}

// B <= t/d is p^n d <= t times the sum, exactly: for the small groups where
// ties and near ties live.
inline int ExactSign(const Exact& erlangs, int lines, const Exact& goal) {
    const Ratio blocking = ExactBlocking(erlangs, lines);
    const Integer beyond = blocking.numerator * goal.denominator;
    const Integer reached = blocking.denominator * goal.numerator;
    return beyond > reached ? 1 : beyond < reached ? -1 : 0;
}

// 1 / B = sum over j of n!/(n-j)! / A^j in a floating Real: every term is
// positive, so the sum loses no more than a rounding per term.
template <typename Real> Real ReciprocalBlocking(const Real& traffic, int lines) {
    Real term = 1;
    Real sum = 1;
    for (int j = 1; j <= lines; ++j) {
        term = term * (lines - j + 1) / traffic;
        sum += term;
    }
    return sum;
}

// The sum in 60 digits: over 10,000 terms its rounding stays far below any
// difference between a blocking and a target of a few digits.
inline int WideSign(const Exact& erlangs, int lines, const Exact& goal) {
    const Wide sum = ReciprocalBlocking(Wide(erlangs.numerator) / Wide(erlangs.denominator), lines);
    const Wide reciprocalTarget = Wide(goal.denominator) / Wide(goal.numerator);
    const Wide gap = sum / reciprocalTarget - 1;
    // Closer than 60 digits can tell: the caller must not trust either side.
    if (abs(gap) < Wide("1e-45"))
        return 0;
    return gap > 0 ? -1 : 1;
}

// The sign of B - target; on large groups 0 means too close to call, not a tie.
inline int ReferenceSign(const std::string& traffic, int lines, const std::string& target) {
    const Exact erlangs = ExactOf(traffic);
    if (erlangs.numerator == 0)
        return -1;
    return lines <= 300 ? ExactSign(erlangs, lines, ExactOf(target))
                        : WideSign(erlangs, lines, ExactOf(target));
}

// A decimal with a few significant digits, as a test draws one at random.
inline std::string PlainDecimal(double value, int significant) {
    const int decimals = std::max(0, significant - 1 - int(std::floor(std::log10(value))));
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string plain = text;
    if (plain.find('.') != std::string::npos) {
        plain.erase(plain.find_last_not_of('0') + 1);
        if (plain.back() == '.')
            plain.pop_back();
    }
    return plain;
}

inline std::string Sum(const std::string& a, const std::string& b) {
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
    const Integer total =
        x.numerator * (scale / x.denominator) + y.numerator * (scale / y.denominator);
    std::string digits = total.str();
    if (places == 0)
        return digits;
    if (digits.size() <= places)
        digits.insert(0, places - digits.size() + 1, '0');
    return digits.substr(0, digits.size() - places) + "." + digits.substr(digits.size() - places);
}

inline bool IsMultiple(const std::string& cell, const std::string& step) {
    const Exact c = ExactOf(cell);
    const Exact s = ExactOf(step);
    return (c.numerator * s.denominator) % (s.numerator * c.denominator) == 0;
}

// digits × 10^exponent, digits from 10000 to 99999; trusted is false where
// 60 digits cannot tell which way a large group's value rounds.
struct Figure {
    long digits = 0;
    long exponent = 0;
    bool trusted = true;
};

inline Integer PowerOfTen(long power) {
    Integer value = 1;
    for (long i = 0; i < power; ++i)
        value *= 10;
    return value;
}

// B = p^n / sum over j of n!/(n-j)! q^j p^(n-j), with A = p/q, rounded half
// up in whole numbers.
// numerator / denominator rounded half up to five significant digits.
inline Figure FigureOfRatio(const Integer& numerator, const Integer& denominator) {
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
    const Integer rounded = (2 * top + bottom) / (2 * bottom);
    if (rounded == 100000)
        return {10000, exponent + 1};
    return {rounded.convert_to<long>(), exponent};
}

inline Figure ExactFigure(const Exact& traffic, int lines) {
    const Ratio blocking = ExactBlocking(traffic, lines);
    return FigureOfRatio(blocking.numerator, blocking.denominator);
}

// value (positive) rounded half up to five significant digits; not trusted
// within margin (relative) of a midpoint.
template <typename Real> Figure FigureOf(const Real& value, const Real& margin) {
    long exponent = floor(log10(value)).template convert_to<long>() - 4;
    Real scaled = value / pow(Real(10), exponent);
    if (scaled >= 100000) {
        ++exponent;
        scaled /= 10;
    } else if (scaled < 10000) {
        --exponent;
        scaled *= 10;
    }
    const Real fraction = scaled - floor(scaled);
    Figure figure{floor(scaled + Real(0.5)).template convert_to<long>(), exponent};
    figure.trusted = abs(fraction - Real(0.5)) > margin * scaled;
    if (figure.digits == 100000)
        figure = {10000, exponent + 1, figure.trusted};
    return figure;
}

inline Figure WideFigure(const Exact& traffic, int lines) {
    const Wide erlangs = Wide(traffic.numerator) / Wide(traffic.denominator);
    return FigureOf(Wide(1 / ReciprocalBlocking(erlangs, lines)), Wide("1e-44"));
}

inline Figure ReferenceFigure(const std::string& traffic, int lines) {
    const Exact erlangs = ExactOf(traffic);
    return lines <= 300 ? ExactFigure(erlangs, lines) : WideFigure(erlangs, lines);
}

// The plain decimal text of digits × 10^exponent, as ExactOf reads it.
inline std::string PlainText(const std::string& digits, long exponent) {
    if (exponent >= 0)
        return digits + std::string(std::size_t(exponent), '0');
    std::string text = digits;
    const auto decimals = std::size_t(-exponent);
    if (text.size() <= decimals)
        text.insert(0, decimals - text.size() + 1, '0');
    return text.substr(0, text.size() - decimals) + "." + text.substr(text.size() - decimals);
}

} // namespace trunkwise::reference
