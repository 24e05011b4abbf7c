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

Exact ExactOf(const std::string& text);

// The exact blocking as a fraction: with A = p/q, p^n over the sum over j of
// n!/(n-j)! q^j p^(n-j); each term follows from the one before by taking one
// p out and putting (n - j + 1) q in.
struct Ratio {
    Integer numerator;
    Integer denominator;
};

Ratio ExactBlocking(const Exact& traffic, int lines);

// B <= t/d is p^n d <= t times the sum, exactly: for the small groups where
// ties and near ties live.
int ExactSign(const Exact& erlangs, int lines, const Exact& goal);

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
int WideSign(const Exact& erlangs, int lines, const Exact& goal);

// The sign of B - target; on large groups 0 means too close to call, not a tie.
int ReferenceSign(const std::string& traffic, int lines, const std::string& target);

// A decimal with a few significant digits, as a test draws one at random.
std::string PlainDecimal(double value, int significant);

std::string Sum(const std::string& a, const std::string& b);

bool IsMultiple(const std::string& cell, const std::string& step);

// digits × 10^exponent, digits from 10000 to 99999; trusted is false where
// 60 digits cannot tell which way a large group's value rounds.
struct Figure {
    long digits = 0;
    long exponent = 0;
    bool trusted = true;
};

Integer PowerOfTen(long power);

// B = p^n / sum over j of n!/(n-j)! q^j p^(n-j), with A = p/q, rounded half
// up in whole numbers.
// numerator / denominator rounded half up to five significant digits.
Figure FigureOfRatio(const Integer& numerator, const Integer& denominator);

Figure ExactFigure(const Exact& traffic, int lines);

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

Figure WideFigure(const Exact& traffic, int lines);

Figure ReferenceFigure(const std::string& traffic, int lines);

// The plain decimal text of digits × 10^exponent, as ExactOf reads it.
std::string PlainText(const std::string& digits, long exponent);

} // namespace trunkwise::reference
