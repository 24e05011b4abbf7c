#include "calc/exact_blocking.h"

#include "calc/extended.h"

#include <cstddef>
#include <limits>

namespace trunkwise {

namespace {

// Why the bounds hold. The recurrence x(1) = 1 + 1/A, x(k) = x(k-1) * (k/A)
// + 1 gives x(n) = 1/B exactly. Carried in a format whose unit roundoff is u,
// with 1/A formed once and k/A as k * (1/A), each step rounds four times:
// 1/A, k * (1/A), the product and the sum. Adding the exact, positive 1 never
// magnifies the relative error already in the product, so after n steps the
// computed x(n) lies within a relative (4n + 2) u of the true one, to first
// order; the bound below takes twice that, which also covers the second-order
// terms, the rounding of 1/target and of the bound itself for n up to far
// beyond any table. The true 1/B only grows with the line count, so a
// computed value that passes the upper bound early settles the comparison.
template <typename Real> struct Recurrence {
    // Relative error bound for n steps.
    static Real Margin(int lines, Real unitRoundoff) {
        return 1 + (4 * static_cast<Real>(lines) + 8) * 2 * unitRoundoff;
    }

    // Sign of B - target as this format can prove it, 0 when it cannot.
    static int Compare(double traffic, int lines, double target, Real unitRoundoff) {
        const Real inverse = 1 / static_cast<Real>(traffic);
        const Real reciprocalTarget = 1 / static_cast<Real>(target);
        const Real margin = Margin(lines, unitRoundoff);
        // 1/B above this: B surely below the target; under low, surely above.
        const Real high = reciprocalTarget * margin;
        const Real low = reciprocalTarget / margin;
        Real reciprocal = 1 + inverse;
        for (int k = 2; k <= lines && reciprocal <= high; ++k)
            reciprocal = reciprocal * (static_cast<Real>(k) * inverse) + 1;
        return Sign(reciprocal, high, low);
    }

    static int Sign(Real reciprocal, Real high, Real low) {
        if (reciprocal > high)
            return -1;
        if (reciprocal < low)
            return 1;
        return 0;
    }
};

// 2^-64 for the x87 format; where Extended is wider or narrower, its own.
constexpr Extended ExtendedRoundoff = std::numeric_limits<Extended>::epsilon() / 2;

} // namespace

int CompareBlocking(double traffic, int lines, double target) {
    // Extended settles all but the closest calls, quickly.
    if (const int sign = Recurrence<Extended>::Compare(traffic, lines, target, ExtendedRoundoff))
        return sign;
#if defined(__SIZEOF_FLOAT128__) || __LDBL_MANT_DIG__ == 113
#if defined(__SIZEOF_FLOAT128__)
    __extension__ using Binary128 = __float128;
#else
    // Long double is binary128 itself, as on aarch64 and in WebAssembly.
    using Binary128 = long double;
#endif
    return Recurrence<Binary128>::Compare(traffic, lines, target,
                                          static_cast<Binary128>(0x1p-113L));
#else
    return 0;
#endif
}

// The two chains are independent, so the processor runs them side by side
// and the pair costs little more than one. A chain that has passed the upper
// bound only grows further, to infinity at worst, and stays past it.
std::array<int, 2> CompareBlockingPair(std::array<double, 2> traffics, int lines, double target) {
    using Real = Extended;
    const Real reciprocalTarget = 1 / static_cast<Real>(target);
    const Real margin = Recurrence<Real>::Margin(lines, ExtendedRoundoff);
    const Real high = reciprocalTarget * margin;
    const Real low = reciprocalTarget / margin;
    const Real inverse0 = 1 / static_cast<Real>(traffics[0]);
    const Real inverse1 = 1 / static_cast<Real>(traffics[1]);
    Real reciprocal0 = 1 + inverse0;
    Real reciprocal1 = 1 + inverse1;
    for (int k = 2; k <= lines && (reciprocal0 <= high || reciprocal1 <= high); ++k) {
        const Real n = k;
        reciprocal0 = reciprocal0 * (n * inverse0) + 1;
        reciprocal1 = reciprocal1 * (n * inverse1) + 1;
    }
    std::array<int, 2> signs{Recurrence<Real>::Sign(reciprocal0, high, low),
                             Recurrence<Real>::Sign(reciprocal1, high, low)};
    for (std::size_t index = 0; index < signs.size(); ++index)
        if (signs[index] == 0)
            signs[index] = CompareBlocking(traffics[index], lines, target);
    return signs;
}

// One pass up the line counts. Each computed 1/B is checked against the same
// bounds as CompareBlocking; a close call there is settled by CompareBlocking
// itself, which starts over in the wider format.
int ExactLineSearch(double traffic, double target) {
    const Extended inverse = 1 / static_cast<Extended>(traffic);
    const Extended reciprocalTarget = 1 / static_cast<Extended>(target);
    Extended reciprocal = 1 + inverse;
    for (int lines = 1;; ++lines) {
        if (lines > 1)
            reciprocal = reciprocal * (static_cast<Extended>(lines) * inverse) + 1;
        const Extended margin = Recurrence<Extended>::Margin(lines, ExtendedRoundoff);
        if (reciprocal > reciprocalTarget * margin)
            return lines;
        if (reciprocal >= reciprocalTarget / margin && CompareBlocking(traffic, lines, target) <= 0)
            return lines;
    }
}

} // namespace trunkwise
