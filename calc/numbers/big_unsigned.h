#pragma once

// Whole numbers of any size, for the one comparison that floating point
// cannot settle: a table cell whose blocking lies exactly on its target, or
// so close that even bounds of a thousand bits leave the sides undecided. The Erlang B
// recurrence on a rational traffic then runs in whole numbers (exact_blocking.h).
// Only what that needs is here: products, sums and comparisons, with no
// subtraction or division.

#include <compare>
#include <cstdint>
#include <string_view>
#include <vector>

namespace trunkwise {

class BigUnsigned {
public:
    BigUnsigned(std::uint64_t value = 0);

    // The value of a string of decimal digits, leading zeros allowed.
    static BigUnsigned FromDigits(std::string_view digits);
    static BigUnsigned PowerOfTen(std::uint64_t exponent);

    // In place, without a second number of this one's size: the exact
    // comparison multiplies numbers of a million bits ten thousand times.
    BigUnsigned& operator*=(std::uint64_t factor);
    BigUnsigned& operator*=(const BigUnsigned& factor);
    BigUnsigned& operator+=(const BigUnsigned& other);
    friend BigUnsigned operator*(BigUnsigned a, const BigUnsigned& b);

    friend std::strong_ordering operator<=>(const BigUnsigned& a, const BigUnsigned& b);
    friend bool operator==(const BigUnsigned& a, const BigUnsigned& b) = default;

    // Little-endian 64-bit limbs, no zero limb at the top; empty for zero.
    const std::vector<std::uint64_t>& Limbs() const { return limbs_; }

private:
    void Trim();

    std::vector<std::uint64_t> limbs_;
};

} // namespace trunkwise
