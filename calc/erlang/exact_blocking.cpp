#include "calc/erlang/exact_blocking.h"

#include "calc/erlang/reciprocal_recurrence.h"
#include "calc/erlang/retries.h"
#include "calc/numbers/rounded_float.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>

namespace trunkwise {

namespace {

// The comparisons' margin. The recurrence runs with 1/A formed once within a
// relative e (the traffic's digits and the division) and k/A as k * (1/A), so
// the first value 1 + 1/A adds e and one rounding, and each step adds e and
// three roundings: k * (1/A), the product and the sum (reciprocal_recurrence.h
// has the bound). The target's reciprocal is within its own relative error,
// doubled likewise, and forming the bounds rounds a few times more.
template <typename Real> Real Margin(int lines, Real inverseError, Real targetError) {
    const Real unit = FloatFormat<Real>::unit;
    return 1 +
           RecurrenceErrorBound<Real>(static_cast<Real>(lines), inverseError + unit,
                                      inverseError + 3 * unit) +
           2 * (targetError + 4 * unit);
}

// The reciprocal of a quotient and its relative error: the quotient's, and
// the division's rounding.
template <typename Real> Approximation<Real> Reciprocal(const DecimalQuotient& value) {
    const Approximation<Real> approximation = Approximate<Real>(value);
    return {1 / approximation.value, approximation.error + FloatFormat<Real>::unit};
}

// -1 where x is surely above the reciprocal target (B below the target), 1
// where surely below, 0 where this format cannot tell.
template <typename Real> int SignOf(Real reciprocal, Real reciprocalTarget, Real margin) {
    if (reciprocal > reciprocalTarget * margin)
        return -1;
    if (reciprocal < reciprocalTarget / margin)
        return 1;
    return 0;
}

template <typename Real>
int SignIn(const DecimalQuotient& traffic, int lines, const DecimalQuotient& target) {
    const Approximation<Real> inverse = Reciprocal<Real>(traffic);
    const Approximation<Real> reciprocalTarget = Reciprocal<Real>(target);
    const Real margin = Margin<Real>(lines, inverse.error, reciprocalTarget.error);
    const Real high = reciprocalTarget.value * margin;
    Real reciprocal = 1 + inverse.value;
    for (int k = 2; k <= lines && reciprocal <= high; ++k)
        reciprocal = ReciprocalStep(reciprocal, static_cast<Real>(k) * inverse.value);
    return SignOf(reciprocal, reciprocalTarget.value, margin);
}

// A target whose reciprocal lies beyond a format's range (B can be as small
// as 1e-35660 and far smaller) is compared with both sides held as a value
// times a power of two. Scaling by a power of two is exact, and once the
// recurrence's value is scaled down, its "+ 1" becomes a positive 2^-scale
// whose addition rounds once, as the 1's did, or adds less than the rounding
// when it underflows: Margin's bound holds unchanged.
template <typename Real> struct Scaled {
    Real value;
    std::int64_t scale;
};

template <typename Real> struct ScaledApproximation {
    Scaled<Real> value;
    Real error;
};

// Decimals past this power of ten take the scaled comparison in every format.
constexpr std::int64_t LeastUnscaledPower = -280;
constexpr int ScaleStep = 256;
// 2^-scale underflows in every format long before this.
constexpr std::int64_t LeastFraction = -20000;

bool BeyondUnscaled(const DecimalQuotient& target) {
    return Magnitude(target.numerator) - Magnitude(target.denominator) < LeastUnscaledPower;
}

// A quotient's denominator is scaled as a plain Real: the quotients here
// (retries.h) have one between about 10^-6 and 10^9.
bool DenominatorInRange(const DecimalQuotient& target) {
    return std::abs(Magnitude(target.denominator)) < -LeastUnscaledPower;
}

// value × 2^power, exactly while the result stays in range. Products by
// powers of two from double literals, since binary128 has no std::ldexp.
template <typename Real> Real TimesPowerOfTwo(Real value, std::int64_t power) {
    for (; power >= ScaleStep; power -= ScaleStep)
        value *= static_cast<Real>(0x1p256);
    for (; power <= -ScaleStep; power += ScaleStep)
        value *= static_cast<Real>(0x1p-256);
    return value * static_cast<Real>(std::ldexp(1.0, static_cast<int>(power)));
}

// Brings value below 2^ScaleStep, moving the difference into scale.
template <typename Real> void Normalize(Scaled<Real>& number) {
    while (number.value >= static_cast<Real>(0x1p256)) {
        number.value *= static_cast<Real>(0x1p-256);
        number.scale += ScaleStep;
    }
}

// 10^power by squaring, with its relative error: a product adds its factors'
// errors and one rounding.
template <typename Real> ScaledApproximation<Real> PowerOfTen(std::uint64_t power) {
    constexpr Real unit = FloatFormat<Real>::unit;
    Scaled<Real> result{1, 0};
    Real resultError = 0;
    Scaled<Real> base{10, 0};
    Real baseError = 0;
    const auto multiply = [](Scaled<Real>& into, const Scaled<Real>& by) {
        into.value *= by.value;
        into.scale += by.scale;
        Normalize(into);
    };
    for (; power > 0; power >>= 1) {
        if (power & 1) {
            multiply(result, base);
            resultError += baseError + unit;
        }
        if (power > 1) {
            multiply(base, base);
            baseError = 2 * baseError + unit;
        }
    }
    return {result, resultError * (1 + 4 * unit)};
}

template <typename Real>
int SignScaled(const DecimalQuotient& traffic, int lines, const DecimalQuotient& quotient) {
    constexpr Real unit = FloatFormat<Real>::unit;
    if (!DenominatorInRange(quotient))
        return 0;
    const Approximation<Real> inverse = Reciprocal<Real>(traffic);
    // target = leading × 10^-power × denominator, leading from 1 to 10.
    const Decimal& target = quotient.numerator;
    const std::int64_t size = std::int64_t(target.digits.size());
    const Decimal leading{false, target.digits, 1 - size};
    const auto power = std::uint64_t(-(target.exponent + size - 1));
    const Approximation<Real> reciprocalLeading =
        Reciprocal<Real>(DecimalQuotient(leading, quotient.denominator));
    const ScaledApproximation<Real> scaledPower = PowerOfTen<Real>(power);
    Scaled<Real> reciprocalTarget{reciprocalLeading.value * scaledPower.value.value,
                                  scaledPower.value.scale};
    Normalize(reciprocalTarget);
    const Real targetError = (reciprocalLeading.error + scaledPower.error + unit) * (1 + 4 * unit);
    const Real margin = Margin<Real>(lines, inverse.error, targetError);
    Scaled<Real> reciprocal{1 + inverse.value, 0};
    Real one = 1;
    for (int k = 2; k <= lines; ++k) {
        // ReciprocalStep, its 1 scaled with the value.
        reciprocal.value = reciprocal.value * (static_cast<Real>(k) * inverse.value) + one;
        if (reciprocal.value >= static_cast<Real>(0x1p256)) {
            Normalize(reciprocal);
            // Past the target by more than any margin: B is surely below.
            if (reciprocal.scale > reciprocalTarget.scale + 2 * ScaleStep)
                return -1;
            one = TimesPowerOfTwo(Real(1), std::max(-reciprocal.scale, LeastFraction));
        }
    }
    const std::int64_t apart = reciprocal.scale - reciprocalTarget.scale;
    if (apart > 2 * ScaleStep)
        return -1;
    if (apart < -2 * ScaleStep)
        return 1;
    return SignOf(TimesPowerOfTwo(reciprocal.value, apart), reciprocalTarget.value, margin);
}

template <typename Real>
int SignAt(const DecimalQuotient& traffic, int lines, const DecimalQuotient& target) {
    return BeyondUnscaled(target) ? SignScaled<Real>(traffic, lines, target)
                                  : SignIn<Real>(traffic, lines, target);
}

// In whole numbers. With A = p/q, x(k) = N(k) / p^k where N(0) = 1 and
// N(k) = p^k + k q N(k-1); with target = t/d, B <= target is x >= d/t, that
// is N(n) t >= p^n d. Neither N(k) nor p^k depends on the target, so one
// traffic's pair at the line count last reached is kept for its next
// comparison, which steps on from there through the same products as from
// line 1. A reverse row's targets, taken with their line counts rising, then
// cost one pass up the recurrence together, not one each.
class ExactRecurrence {
public:
    explicit ExactRecurrence(DecimalQuotient traffic)
        : traffic_(std::move(traffic)) {}

    const DecimalQuotient& Traffic() const { return traffic_; }

    // lines: at least those of the comparison before.
    int Sign(int lines, const DecimalQuotient& target) {
        StepTo(lines);
        const Fraction goal = FractionOf(target);
        const BigUnsigned beyond = power_ * goal.denominator;
        const BigUnsigned reached = numerator_ * goal.numerator;
        return beyond > reached ? 1 : beyond < reached ? -1 : 0;
    }

private:
    void StepTo(int lines) {
        if (!erlangs_)
            erlangs_ = FractionOf(traffic_);
        for (; reached_ < lines; ++reached_) {
            power_ *= erlangs_->numerator;
            BigUnsigned factor = erlangs_->denominator;
            factor *= static_cast<std::uint64_t>(reached_ + 1);
            numerator_ *= factor;
            numerator_ += power_;
        }
    }

    DecimalQuotient traffic_;
    std::optional<Fraction> erlangs_;
    // N(reached_) and p^reached_.
    int reached_ = 0;
    BigUnsigned numerator_{1};
    BigUnsigned power_{1};
};

// Between binary128 and whole numbers: N(n) t and p^n d of ExactRecurrence,
// each between a bound rounded down and one rounded up to limbs 64-bit limbs
// (rounded_float.h). Each step rounds a few times, so the bounds stay within
// about 4 n units of the limbs' last place of each other, and a blocking that
// far from its target is told from it at a cost that grows with the line
// count, not with its square as the whole numbers' does.
int SignBounded(const Fraction& erlangs, int lines, const Fraction& goal, std::size_t limbs) {
    struct Bounds {
        RoundedFloat numerator;
        RoundedFloat power;
    };
    std::array<Bounds, 2> bounds{Bounds{{1, limbs, Rounding::Down}, {1, limbs, Rounding::Down}},
                                 Bounds{{1, limbs, Rounding::Up}, {1, limbs, Rounding::Up}}};
    BigUnsigned factor;
    for (int k = 1; k <= lines; ++k) {
        factor = erlangs.denominator;
        factor *= static_cast<std::uint64_t>(k);
        for (Bounds& bound : bounds) {
            bound.power *= erlangs.numerator;
            bound.numerator *= factor;
            bound.numerator += bound.power;
        }
    }
    for (Bounds& bound : bounds) {
        bound.numerator *= goal.numerator;
        bound.power *= goal.denominator;
    }
    const auto& [low, high] = bounds;
    // B <= target is N(n) t >= p^n d (ExactRecurrence).
    if (low.numerator > high.power)
        return -1;
    if (high.numerator < low.power)
        return 1;
    return 0;
}

// The bounds' widths in limbs, each tried in turn. Four hold 256 bits, some
// 140 more than binary128: the closest near ties that 30 typed digits were
// made to give, with a retry share's 30 digits as well, lie about 10^-58 from
// their targets. Sixteen are for any closer still; exact ties, and only
// they in practice, reach the whole numbers.
constexpr std::array<std::size_t, 2> BoundedLimbs{4, 16};

// Past double: the widest hardware format, binary128, bounds of a few limbs,
// then whole numbers.
int SettleWide(ExactRecurrence& exact, int lines, const DecimalQuotient& target) {
    if (const int sign = SignAt<long double>(exact.Traffic(), lines, target))
        return sign;
#if defined(__SIZEOF_FLOAT128__) && __LDBL_MANT_DIG__ != 113
    if (const int sign = SignAt<Binary128>(exact.Traffic(), lines, target))
        return sign;
#endif
    const Fraction erlangs = FractionOf(exact.Traffic());
    const Fraction goal = FractionOf(target);
    for (const std::size_t limbs : BoundedLimbs)
        if (const int sign = SignBounded(erlangs, lines, goal, limbs))
            return sign;
    return exact.Sign(lines, target);
}

int SettleWide(const DecimalQuotient& traffic, int lines, const DecimalQuotient& target) {
    ExactRecurrence exact(traffic);
    return SettleWide(exact, lines, target);
}

} // namespace

int CompareBlocking(const DecimalQuotient& traffic, int lines, const DecimalQuotient& target) {
    if (const int sign = SignAt<double>(traffic, lines, target))
        return sign;
    return SettleWide(traffic, lines, target);
}

// B(1) = A / (1 + A) is below A, so a traffic at or below the target needs
// one line, and the rest lie far inside every format's range. Without retries
// every target shares one traffic and one chain; with them each target has
// its own offered traffic, and its own chain.
std::vector<int> LeastLines(const DecimalQuotient& traffic, const std::vector<Decimal>& targets,
                            const Decimal& retry) {
    struct Chain {
        ExactRecurrence exact;
        Approximation<double> inverse;
        double reciprocal = 0;
    };
    std::vector<Chain> chains;
    std::vector<std::size_t> chainOf;
    std::vector<int> lines(targets.size(), 0);
    std::size_t open = 0;
    for (std::size_t index = 0; index < targets.size(); ++index) {
        DecimalQuotient offered = OfferedAt(traffic, retry, targets[index]);
        if (Compare(offered, targets[index]) <= 0) {
            lines[index] = 1;
            chainOf.push_back(0);
            continue;
        }
        ++open;
        if (chains.empty() || !retry.IsZero()) {
            const Approximation<double> inverse = Reciprocal<double>(offered);
            chains.push_back({ExactRecurrence(std::move(offered)), inverse, 1 + inverse.value});
        }
        chainOf.push_back(chains.size() - 1);
    }
    std::vector<Approximation<double>> reciprocalTargets;
    for (const Decimal& target : targets)
        reciprocalTargets.push_back(Reciprocal<double>(target));
    // The line counts only rise, so every whole-number comparison of a chain
    // steps on from the one before.
    for (int n = 1; open > 0; ++n) {
        if (n > 1)
            for (Chain& chain : chains)
                chain.reciprocal =
                    ReciprocalStep(chain.reciprocal, static_cast<double>(n) * chain.inverse.value);
        for (std::size_t index = 0; index < targets.size(); ++index) {
            if (lines[index] != 0)
                continue;
            Chain& chain = chains[chainOf[index]];
            const Approximation<double>& goal = reciprocalTargets[index];
            int sign = SignOf(chain.reciprocal, goal.value,
                              Margin<double>(n, chain.inverse.error, goal.error));
            if (sign == 0)
                sign = SettleWide(chain.exact, n, targets[index]);
            if (sign <= 0) {
                lines[index] = n;
                --open;
            }
        }
    }
    return lines;
}

BlockingBatch::BlockingBatch(const std::vector<Decimal>& targets, const Decimal& retry)
    : targets_(targets) {
    constexpr double unit = FloatFormat<double>::unit;
    for (const Decimal& target : targets) {
        const Approximation<double> reciprocal = Reciprocal<double>(target);
        reciprocalTargets_.push_back(reciprocal.value);
        targetErrors_.push_back(reciprocal.error);
        divisors_.push_back(RetryDivisor(retry, target));
        if (retry.IsZero()) {
            divisorValues_.push_back(1);
            inverseErrors_.push_back(unit);
        } else {
            const Approximation<double> divisor = Approximate<double>(divisors_.back());
            divisorValues_.push_back(divisor.value);
            inverseErrors_.push_back((divisor.error + 2 * unit) * (1 + 4 * unit));
        }
    }
}

// units is exact in double (StepDecimals says why), so its inverse rounds
// once, and once more where a retry share scales it to the offered traffic's.
std::size_t BlockingBatch::Add(std::uint64_t units, std::size_t target) {
    pairs_.push_back({units, target});
    const double inverse = static_cast<double>(StepUnitsPerErlang) / static_cast<double>(units);
    inverses_.push_back(inverse * divisorValues_[target]);
    return pairs_.size() - 1;
}

void BlockingBatch::Clear() {
    pairs_.clear();
    inverses_.clear();
}

// Every chain runs to the end, so the loop over the chains has no branch and
// the processor runs them side by side.
void BlockingBatch::Run(int lines) {
    if (lines != lines_)
        settled_.clear();
    lines_ = lines;
    reciprocals_.resize(inverses_.size());
    for (std::size_t index = 0; index < inverses_.size(); ++index)
        reciprocals_[index] = 1 + inverses_[index];
    for (int k = 2; k <= lines; ++k) {
        const double n = k;
        for (std::size_t index = 0; index < inverses_.size(); ++index)
            reciprocals_[index] = ReciprocalStep(reciprocals_[index], n * inverses_[index]);
    }
}

int BlockingBatch::Sign(std::size_t index) {
    const Pair& pair = pairs_[index];
    const double margin =
        Margin<double>(lines_, inverseErrors_[pair.target], targetErrors_[pair.target]);
    if (const int sign = SignOf(reciprocals_[index], reciprocalTargets_[pair.target], margin))
        return sign;
    for (const Settled& settled : settled_)
        if (settled.pair.units == pair.units && settled.pair.target == pair.target)
            return settled.sign;
    const int sign = SettleWide(
        DecimalQuotient(DecimalOfUnits(pair.units, StepDecimals), divisors_[pair.target]), lines_,
        targets_[pair.target]);
    settled_.push_back({pair, sign});
    return sign;
}

double BlockingBatch::LogDistance(std::size_t index) const {
    return std::log(reciprocals_[index]) - std::log(reciprocalTargets_[pairs_[index].target]);
}

} // namespace trunkwise
