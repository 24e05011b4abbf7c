#include "calc/erlang/exact_blocking.h"

#include "calc/erlang/reciprocal_recurrence.h"

#include <cmath>
#include <optional>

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

// The reciprocal of a decimal and its relative error: the decimal's, and the
// division's rounding.
template <typename Real> Approximation<Real> Reciprocal(const Decimal& value) {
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

template <typename Real> int SignIn(const Decimal& traffic, int lines, const Decimal& target) {
    const Approximation<Real> inverse = Reciprocal<Real>(traffic);
    const Approximation<Real> reciprocalTarget = Reciprocal<Real>(target);
    const Real margin = Margin<Real>(lines, inverse.error, reciprocalTarget.error);
    const Real high = reciprocalTarget.value * margin;
    Real reciprocal = 1 + inverse.value;
    for (int k = 2; k <= lines && reciprocal <= high; ++k)
        reciprocal = ReciprocalStep(reciprocal, static_cast<Real>(k) * inverse.value);
    return SignOf(reciprocal, reciprocalTarget.value, margin);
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
    explicit ExactRecurrence(const Decimal& traffic)
        : traffic_(traffic) {}

    const Decimal& Traffic() const { return traffic_; }

    // lines: at least those of the comparison before.
    int Sign(int lines, const Decimal& target) {
        if (!erlangs_)
            erlangs_ = FractionOf(traffic_);
        for (; reached_ < lines; ++reached_) {
            power_ *= erlangs_->numerator;
            BigUnsigned factor = erlangs_->denominator;
            factor *= static_cast<std::uint64_t>(reached_ + 1);
            numerator_ *= factor;
            numerator_ += power_;
        }
        const Fraction goal = FractionOf(target);
        const BigUnsigned beyond = power_ * goal.denominator;
        const BigUnsigned reached = numerator_ * goal.numerator;
        return beyond > reached ? 1 : beyond < reached ? -1 : 0;
    }

private:
    const Decimal& traffic_;
    std::optional<Fraction> erlangs_;
    // N(reached_) and p^reached_.
    int reached_ = 0;
    BigUnsigned numerator_{1};
    BigUnsigned power_{1};
};

// Past double: the widest hardware format, binary128, then whole numbers.
int SettleWide(ExactRecurrence& exact, int lines, const Decimal& target) {
    if (const int sign = SignIn<long double>(exact.Traffic(), lines, target))
        return sign;
#if defined(__SIZEOF_FLOAT128__) && __LDBL_MANT_DIG__ != 113
    if (const int sign = SignIn<Binary128>(exact.Traffic(), lines, target))
        return sign;
#endif
    return exact.Sign(lines, target);
}

int SettleWide(const Decimal& traffic, int lines, const Decimal& target) {
    ExactRecurrence exact(traffic);
    return SettleWide(exact, lines, target);
}

} // namespace

int CompareBlocking(const Decimal& traffic, int lines, const Decimal& target) {
    if (const int sign = SignIn<double>(traffic, lines, target))
        return sign;
    return SettleWide(traffic, lines, target);
}

// B(1) = A / (1 + A) is below A, so a traffic at or below the target needs
// one line, and the rest lie far inside every format's range.
std::vector<int> LeastLines(const Decimal& traffic, const std::vector<Decimal>& targets) {
    std::vector<int> lines(targets.size(), 0);
    std::size_t open = 0;
    for (std::size_t index = 0; index < targets.size(); ++index) {
        if (Compare(traffic, targets[index]) <= 0)
            lines[index] = 1;
        else
            ++open;
    }
    if (open == 0)
        return lines;
    const Approximation<double> inverse = Reciprocal<double>(traffic);
    std::vector<Approximation<double>> reciprocalTargets;
    for (const Decimal& target : targets)
        reciprocalTargets.push_back(Reciprocal<double>(target));
    // The line counts only rise, so every whole-number comparison of the row
    // steps on from the one before.
    ExactRecurrence exact(traffic);
    double reciprocal = 1 + inverse.value;
    for (int n = 1; open > 0; ++n) {
        if (n > 1)
            reciprocal = ReciprocalStep(reciprocal, static_cast<double>(n) * inverse.value);
        for (std::size_t index = 0; index < targets.size(); ++index) {
            if (lines[index] != 0)
                continue;
            const Approximation<double>& goal = reciprocalTargets[index];
            int sign = SignOf(reciprocal, goal.value, Margin<double>(n, inverse.error, goal.error));
            if (sign == 0)
                sign = SettleWide(exact, n, targets[index]);
            if (sign <= 0) {
                lines[index] = n;
                --open;
            }
        }
    }
    return lines;
}

BlockingBatch::BlockingBatch(const std::vector<Decimal>& targets)
    : targets_(targets) {
    for (const Decimal& target : targets) {
        const Approximation<double> reciprocal = Reciprocal<double>(target);
        reciprocalTargets_.push_back(reciprocal.value);
        targetErrors_.push_back(reciprocal.error);
    }
}

// units is exact in double (StepDecimals says why), so its inverse rounds once.
std::size_t BlockingBatch::Add(std::uint64_t units, std::size_t target) {
    pairs_.push_back({units, target});
    inverses_.push_back(static_cast<double>(StepUnitsPerErlang) / static_cast<double>(units));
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
        Margin<double>(lines_, FloatFormat<double>::unit, targetErrors_[pair.target]);
    if (const int sign = SignOf(reciprocals_[index], reciprocalTargets_[pair.target], margin))
        return sign;
    for (const Settled& settled : settled_)
        if (settled.pair.units == pair.units && settled.pair.target == pair.target)
            return settled.sign;
    const int sign =
        SettleWide(DecimalOfUnits(pair.units, StepDecimals), lines_, targets_[pair.target]);
    settled_.push_back({pair, sign});
    return sign;
}

double BlockingBatch::LogDistance(std::size_t index) const {
    return std::log(reciprocals_[index]) - std::log(reciprocalTargets_[pairs_[index].target]);
}

} // namespace trunkwise
