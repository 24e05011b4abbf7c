#include "calc/numbers/big_unsigned.h"

#include <algorithm>

namespace trunkwise {

namespace {

// Both compilers of the program, for the processor and for WebAssembly, have
// it; a product of two limbs plus two more limbs fits.
__extension__ typedef unsigned __int128 Wide;

// The largest power of ten in a limb, and its number of digits.
constexpr std::uint64_t LimbOfTens = 10000000000000000000ULL;
constexpr std::size_t DigitsPerLimb = 19;

} // namespace

BigUnsigned::BigUnsigned(std::uint64_t value) {
    if (value != 0)
        limbs_.push_back(value);
}

BigUnsigned BigUnsigned::FromDigits(std::string_view digits) {
    BigUnsigned result;
    while (!digits.empty()) {
        const std::size_t take = std::min(DigitsPerLimb, digits.size());
        std::uint64_t chunk = 0;
        std::uint64_t scale = 1;
        for (char digit : digits.substr(0, take)) {
            chunk = chunk * 10 + static_cast<std::uint64_t>(digit - '0');
            scale *= 10;
        }
        result *= scale;
        result += BigUnsigned(chunk);
        digits.remove_prefix(take);
    }
    return result;
}

BigUnsigned BigUnsigned::PowerOfTen(std::uint64_t exponent) {
    BigUnsigned result(1);
    for (; exponent >= DigitsPerLimb; exponent -= DigitsPerLimb)
        result *= LimbOfTens;
    for (; exponent > 0; --exponent)
        result *= 10;
    return result;
}

void BigUnsigned::Trim() {
    while (!limbs_.empty() && limbs_.back() == 0)
        limbs_.pop_back();
}

BigUnsigned& BigUnsigned::operator*=(std::uint64_t factor) {
    Wide carry = 0;
    for (std::uint64_t& limb : limbs_) {
        carry += Wide(limb) * factor;
        limb = static_cast<std::uint64_t>(carry);
        carry >>= 64;
    }
    if (carry != 0)
        limbs_.push_back(static_cast<std::uint64_t>(carry));
    Trim();
    return *this;
}

// From the top limb down: each limb, once read, makes way for the low limb
// of its own product, and everything above it already holds the products of
// the limbs above, which the carries join.
BigUnsigned& BigUnsigned::operator*=(const BigUnsigned& factor) {
    if (factor.limbs_.size() <= 1)
        return *this *= factor.limbs_.empty() ? 0 : factor.limbs_.front();
    const std::vector<std::uint64_t>& by = factor.limbs_;
    const std::size_t size = limbs_.size();
    limbs_.resize(size + by.size(), 0);
    for (std::size_t index = size; index-- > 0;) {
        const std::uint64_t limb = limbs_[index];
        limbs_[index] = 0;
        Wide carry = 0;
        std::size_t at = index;
        for (const std::uint64_t other : by) {
            carry += Wide(limb) * other + limbs_[at];
            limbs_[at++] = static_cast<std::uint64_t>(carry);
            carry >>= 64;
        }
        // The partial product never exceeds the whole, which fits.
        for (; carry != 0; ++at) {
            carry += limbs_[at];
            limbs_[at] = static_cast<std::uint64_t>(carry);
            carry >>= 64;
        }
    }
    Trim();
    return *this;
}

BigUnsigned& BigUnsigned::operator+=(const BigUnsigned& other) {
    limbs_.resize(std::max(limbs_.size(), other.limbs_.size()) + 1, 0);
    Wide carry = 0;
    for (std::size_t index = 0; index < limbs_.size(); ++index) {
        carry += limbs_[index];
        if (index < other.limbs_.size())
            carry += other.limbs_[index];
        limbs_[index] = static_cast<std::uint64_t>(carry);
        carry >>= 64;
    }
    Trim();
    return *this;
}

BigUnsigned operator*(BigUnsigned a, const BigUnsigned& b) {
    a *= b;
    return a;
}

std::strong_ordering operator<=>(const BigUnsigned& a, const BigUnsigned& b) {
    if (a.limbs_.size() != b.limbs_.size())
        return a.limbs_.size() <=> b.limbs_.size();
    // From the top limb down; the C++ library of the WebAssembly build has no
    // three-way lexicographical comparison.
    for (std::size_t index = a.limbs_.size(); index-- > 0;)
        if (a.limbs_[index] != b.limbs_[index])
            return a.limbs_[index] <=> b.limbs_[index];
    return std::strong_ordering::equal;
}

} // namespace trunkwise
