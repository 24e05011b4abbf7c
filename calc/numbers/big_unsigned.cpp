#include "calc/numbers/big_unsigned.h"

#include <algorithm>

namespace trunkwise {

BigUnsigned::BigUnsigned(std::uint64_t value) {
    for (; value != 0; value >>= 32)
        limbs_.push_back(static_cast<std::uint32_t>(value));
}

BigUnsigned BigUnsigned::FromDigits(std::string_view digits) {
    BigUnsigned result;
    // Nine digits at a time fit one limb's multiplier.
    while (!digits.empty()) {
        const std::size_t take = std::min<std::size_t>(9, digits.size());
        std::uint32_t chunk = 0;
        std::uint32_t scale = 1;
        for (char digit : digits.substr(0, take)) {
            chunk = chunk * 10 + static_cast<std::uint32_t>(digit - '0');
            scale *= 10;
        }
        result.MultiplyBy32(scale);
        result += BigUnsigned(chunk);
        digits.remove_prefix(take);
    }
    return result;
}

BigUnsigned BigUnsigned::PowerOfTen(std::uint64_t exponent) {
    BigUnsigned result(1);
    for (; exponent >= 9; exponent -= 9)
        result.MultiplyBy32(1000000000);
    for (; exponent > 0; --exponent)
        result.MultiplyBy32(10);
    return result;
}

void BigUnsigned::Trim() {
    while (!limbs_.empty() && limbs_.back() == 0)
        limbs_.pop_back();
}

void BigUnsigned::MultiplyBy32(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
        const std::uint64_t product = std::uint64_t(limb) * factor + carry;
        limb = static_cast<std::uint32_t>(product);
        carry = product >> 32;
    }
    if (carry != 0)
        limbs_.push_back(static_cast<std::uint32_t>(carry));
    Trim();
}

BigUnsigned& BigUnsigned::operator*=(std::uint64_t factor) {
    if (factor >> 32 == 0) {
        MultiplyBy32(static_cast<std::uint32_t>(factor));
        return *this;
    }
    *this = *this * BigUnsigned(factor);
    return *this;
}

BigUnsigned& BigUnsigned::operator+=(const BigUnsigned& other) {
    limbs_.resize(std::max(limbs_.size(), other.limbs_.size()) + 1, 0);
    std::uint64_t carry = 0;
    for (std::size_t index = 0; index < limbs_.size(); ++index) {
        const std::uint64_t sum =
            limbs_[index] + carry + (index < other.limbs_.size() ? other.limbs_[index] : 0);
        limbs_[index] = static_cast<std::uint32_t>(sum);
        carry = sum >> 32;
    }
    Trim();
    return *this;
}

BigUnsigned operator*(const BigUnsigned& a, const BigUnsigned& b) {
    BigUnsigned product;
    if (a.limbs_.empty() || b.limbs_.empty())
        return product;
    product.limbs_.assign(a.limbs_.size() + b.limbs_.size(), 0);
    for (std::size_t i = 0; i < a.limbs_.size(); ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < b.limbs_.size(); ++j) {
            const std::uint64_t sum =
                std::uint64_t(a.limbs_[i]) * b.limbs_[j] + product.limbs_[i + j] + carry;
            product.limbs_[i + j] = static_cast<std::uint32_t>(sum);
            carry = sum >> 32;
        }
        product.limbs_[i + b.limbs_.size()] = static_cast<std::uint32_t>(carry);
    }
    product.Trim();
    return product;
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
