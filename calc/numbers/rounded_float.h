#pragma once

// Positive numbers to a fixed number of 64-bit limbs, every result rounded
// one way: down, so that it never exceeds the exact value, or up, so that it
// is never below it. Only products by whole numbers and sums of numbers
// rounded the same way are offered, and both rise with their operands; so a
// chain of them rounded down stays at or below the exact chain, one rounded up
// stays at or above it, and the exact value lies between the two without any
// error analysis. The exact comparison uses such bounds as the tier between
// binary128 and whole numbers (exact_blocking.h): a few limbs cost a few
// thousandths of the whole numbers' products, whose size grows with the line
// count.

#include "calc/numbers/big_unsigned.h"

#include <compare>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace trunkwise {

enum class Rounding { Down, Up };

class RoundedFloat {
public:
    // value (positive), rounded to limbs limbs (1 or more) the given way.
    RoundedFloat(const BigUnsigned& value, std::size_t limbs, Rounding rounding);

    RoundedFloat& operator*=(const BigUnsigned& factor);
    // other must be rounded the same way.
    RoundedFloat& operator+=(const RoundedFloat& other);

    friend std::strong_ordering operator<=>(const RoundedFloat& a, const RoundedFloat& b);
    friend bool operator==(const RoundedFloat& a, const RoundedFloat& b) {
        return (a <=> b) == std::strong_ordering::equal;
    }

private:
    // One past the highest limb's position: numbers compare by it first.
    std::int64_t Top() const { return exponent_ + std::int64_t(limbs_.size()); }
    // Keeps the highest precision_ limbs, rounding the rest away.
    void Round();

    // Little-endian limbs times 2^(64 exponent_), no zero limb at the top.
    std::vector<std::uint64_t> limbs_;
    std::int64_t exponent_ = 0;
    std::size_t precision_;
    Rounding rounding_;
};

} // namespace trunkwise
