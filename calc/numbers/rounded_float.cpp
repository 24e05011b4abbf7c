/*
 * Keeps a positive number as its highest limbs and an exponent counted in whole limbs, and rounds
 * after each operation. Products and sums are first formed exactly, or with a tiny addend replaced
 * by a bound, then TrimTop removes zero limbs at the top and Round cuts to the precision. That
 * order matters: Round counts limbs, and Top, on which addition and comparison rest, is right only
 * when the highest limb is not zero.
 */
#include "calc/numbers/rounded_float.h"

#include <algorithm>
#include <utility>

namespace trunkwise {

namespace {

// A product of two limbs plus two more limbs fits (big_unsigned.cpp).
__extension__ typedef unsigned __int128 Wide;

void TrimTop(std::vector<std::uint64_t>& limbs) {
    while (!limbs.empty() && limbs.back() == 0)
        limbs.pop_back();
}

} // namespace

RoundedFloat::RoundedFloat(const BigUnsigned& value, std::size_t limbs, Rounding rounding)
    : limbs_(value.Limbs())
    , precision_(limbs)
    , rounding_(rounding) {
    Round();
}

// With two limbs kept, {5, 0, 7} becomes {0, 7} with the exponent one higher; rounding up then
// makes it {1, 7}, because the dropped 5 was not zero. A number that already fits is left exact.
void RoundedFloat::Round() {
    if (limbs_.size() <= precision_)
        return;
    const auto dropped = static_cast<std::ptrdiff_t>(limbs_.size() - precision_);
    // This must look at the limbs before they are erased: an exact cut must not be rounded up.
    const bool inexact = std::any_of(limbs_.begin(), limbs_.begin() + dropped,
                                     [](std::uint64_t limb) { return limb != 0; });
    limbs_.erase(limbs_.begin(), limbs_.begin() + dropped);
    exponent_ += dropped;
    if (rounding_ == Rounding::Down || !inexact)
        return;
    // A limb that wraps to zero passes the carry to the next; the first that does not wrap ends
    // it.
    for (std::uint64_t& limb : limbs_)
        if (++limb != 0)
            return;
    // Every kept limb carried over: the next power of 2^64, exactly.
    limbs_.assign(1, 1);
    exponent_ += static_cast<std::int64_t>(precision_);
}

RoundedFloat& RoundedFloat::operator*=(const BigUnsigned& factor) {
    const std::vector<std::uint64_t>& by = factor.Limbs();
    std::vector<std::uint64_t> product(limbs_.size() + by.size(), 0);
    for (std::size_t index = 0; index < limbs_.size(); ++index) {
        Wide carry = 0;
        for (std::size_t other = 0; other < by.size(); ++other) {
            carry += Wide(limbs_[index]) * by[other] + product[index + other];
            product[index + other] = static_cast<std::uint64_t>(carry);
            carry >>= 64;
        }
        // No earlier row has reached this limb, so the carry is stored rather than added. It may
        // be zero, as in 2 times 3, which gives {6, 0}, hence the trim below.
        product[index + by.size()] = static_cast<std::uint64_t>(carry);
    }
    TrimTop(product);
    limbs_ = std::move(product);
    Round();
    return *this;
}

RoundedFloat& RoundedFloat::operator+=(const RoundedFloat& other) {
    // This takes the number that reaches higher, and the other is added.
    std::vector<std::uint64_t> addend = other.limbs_;
    std::int64_t addendExponent = other.exponent_;
    // After the swap the limbs may come from a number of another precision, but precision_ and
    // rounding_ stay this object's own. Working on a copy also lets a number be added to itself.
    if (Top() < other.Top()) {
        std::swap(limbs_, addend);
        std::swap(exponent_, addendExponent);
    }
    // An addend wholly below the limbs the sum keeps only rounds it: down, it
    // goes; up, one unit of the limb below those kept is more than it.
    const std::int64_t below = Top() - static_cast<std::int64_t>(precision_) - 1;
    // With two limbs kept and Top at 10, the kept positions are 9 and 8 and below is 7. An addend
    // whose Top is 7 or less is under one unit at position 7, which replaces it when rounding up.
    // This also keeps the sum short however far apart the exponents are.
    if (addendExponent + static_cast<std::int64_t>(addend.size()) <= below) {
        if (rounding_ == Rounding::Down || addend.empty()) {
            Round();
            return *this;
        }
        addend.assign(1, 1);
        addendExponent = below;
    }
    const std::int64_t base = std::min(exponent_, addendExponent);
    // The additional limb at the top takes a final carry, so none is lost when the loop ends.
    std::vector<std::uint64_t> sum(static_cast<std::size_t>(Top() - base) + 1, 0);
    std::copy(limbs_.begin(), limbs_.end(), sum.begin() + (exponent_ - base));
    Wide carry = 0;
    for (auto at = static_cast<std::size_t>(addendExponent - base); at < sum.size(); ++at) {
        const std::size_t index = at - static_cast<std::size_t>(addendExponent - base);
        if (index >= addend.size() && carry == 0)
            break;
        carry += sum[at];
        if (index < addend.size())
            carry += addend[index];
        sum[at] = static_cast<std::uint64_t>(carry);
        carry >>= 64;
    }
    TrimTop(sum);
    limbs_ = std::move(sum);
    exponent_ = base;
    Round();
    return *this;
}

std::strong_ordering operator<=>(const RoundedFloat& a, const RoundedFloat& b) {
    // Since the highest limb is not zero, the number that reaches higher is the larger, whatever
    // its other limbs are.
    if (a.Top() != b.Top())
        return a.Top() <=> b.Top();
    const auto limb = [](const RoundedFloat& number, std::int64_t at) {
        return at >= number.exponent_ && at < number.Top()
                   ? number.limbs_[static_cast<std::size_t>(at - number.exponent_)]
                   : std::uint64_t(0);
    };
    const std::int64_t lowest = std::min(a.exponent_, b.exponent_);
    // Positions a number does not store read as zero, so {0, 1} at exponent 0 equals {1} at
    // exponent 1.
    for (std::int64_t at = a.Top(); at-- > lowest;)
        if (limb(a, at) != limb(b, at))
            return limb(a, at) <=> limb(b, at);
    return std::strong_ordering::equal;
}

} // namespace trunkwise
