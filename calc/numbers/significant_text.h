#pragma once

// Figures with five significant digits, zeros kept, as the planner writes
// every blocking and check figure: plain decimals from 0.0001 up
// ("0.033785", "0.00047184", "9.7290"), E notation below with a lower-case e
// and as many exponent digits as needed ("4.7184e-05", "1.2925e-35660").
// The value is held as its five digits and a power of ten, so no floating
// format's range limits how small a figure can be. Whoever proposes the
// digits (a floating estimate here) may prove them with the midpoints on
// either side, which are exact decimals (exact_decimal.h).

#include "calc/numbers/exact_decimal.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace trunkwise {

inline constexpr int FigureDigits = 5;

// digits × 10^exponent, digits from 10000 to 99999.
struct Significant {
    std::uint32_t digits = 10000;
    std::int64_t exponent = 0;
};

// The figure nearest 10^log10Value, an exact half rounded up; as exact as
// log10Value is, which is enough to propose the digits that a proof settles.
Significant SignificantNear(long double log10Value);

// The figures in order as whole numbers, for a search among them: the next
// figure up is one more, and 10000e-8 comes next after 99999e-9.
std::int64_t FigureIndex(Significant figure);
Significant FigureOfIndex(std::int64_t index);

// The figure, and the midpoints between it and its neighbours: a value
// rounds to figure (half up) when it lies at or above the lower midpoint and
// below the upper one.
Decimal DecimalOf(Significant figure);
Decimal LowerMidpoint(Significant figure);
Decimal UpperMidpoint(Significant figure);

// The figure written with separator.
std::string SignificantText(Significant figure, char separator);

// The figure as a percentage, written as SignificantText writes figures,
// its five digits kept: 0.0067209 gives "0.67209", 2.3657e-14 gives
// "2.3657e-12".
std::string PercentText(Significant figure, char separator);

} // namespace trunkwise
