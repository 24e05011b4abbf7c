#pragma once

// The 80-bit extended floating-point format that every reading, every
// Erlang B intermediate and the traffic answer are computed in: a 64-bit
// significand, the exponent range of IEEE binary128, rounding to nearest with
// ties to even, gradual underflow. Answers depend on its rounding, so every
// target must round exactly as it does.
//
// On x86 with g++ it is long double, the x87 format itself. Elsewhere long
// double is wider: IEEE binary128 with a 113-bit significand on aarch64 Linux
// and in WebAssembly. There Extended is a class over that long double which
// rounds every sum, difference, product and quotient to 64 bits. Computing in
// 113 bits and rounding again to 64 would round twice, which differs from one
// rounding exactly where the 113-bit result falls on the midpoint between two
// 64-bit neighbours; there the exact remainder of the operation (an
// error-free sum, or a fused multiply-add) says which way the true result
// lies. Every result is then the x87 one, subnormals and overflow included.
// The arithmetic is software on these targets, and slower.

#include <limits>

#if defined(__x86_64__) || defined(__i386__)

namespace trunkwise {

using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64,
              "long double must be the x87 extended format with a 64-bit significand");

} // namespace trunkwise

#else

#include <cmath>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

static_assert(std::numeric_limits<long double>::digits == 113 &&
                  std::numeric_limits<long double>::max_exponent == 16384,
              "Extended needs long double to be IEEE binary128");

namespace trunkwise {

namespace extended_detail {

// The 49 low significand bits of binary128 that the 64-bit significand drops.
inline constexpr int DroppedBits = 113 - 64;
inline constexpr std::uint64_t DroppedMask = (std::uint64_t(1) << DroppedBits) - 1;
inline constexpr std::uint64_t Half = std::uint64_t(1) << (DroppedBits - 1);

struct Bits {
    std::uint64_t low;
    std::uint64_t high;
};
static_assert(sizeof(Bits) == sizeof(long double));

inline Bits BitsOf(long double value) {
    Bits bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

inline long double ValueOf(Bits bits) {
    long double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Whether a finite binary128 value lies exactly halfway between two
// neighbours of 64-bit significand.
inline bool IsMidpoint(long double value) {
    return (BitsOf(value).low & DroppedMask) == Half;
}

// value rounded to a 64-bit significand; beyond, the exact result lies on the
// side of value that the sign of beyond gives (0: it is value). Works on the
// magnitude as one 127-bit integer: dropping the low bits and carrying into
// the exponent is rounding for normal and subnormal values alike, and a carry
// out of the largest finite value gives infinity.
inline long double RoundToExtended(long double value, int beyond) {
    if (!std::isfinite(value))
        return value;
    Bits bits = BitsOf(value);
    const std::uint64_t dropped = bits.low & DroppedMask;
    bits.low &= ~DroppedMask;
    const bool negative = std::signbit(value);
    const int away = negative ? -beyond : beyond;
    const bool lastKeptOdd = ((bits.low >> DroppedBits) & 1) != 0;
    const bool up = dropped > Half || (dropped == Half && (away > 0 || (away == 0 && lastKeptOdd)));
    if (up) {
        bits.low += std::uint64_t(1) << DroppedBits;
        if (bits.low == 0)
            bits.high += 1;
    }
    return ValueOf(bits);
}

// Below Scaled, the remainder of a product or quotient on a midpoint may be
// too small for binary128; times Scale it is not, and the scaling is exact.
inline constexpr long double Scaled = 0x1p-16000L;
inline constexpr long double Scale = 0x1p1000L;

inline int SignOf(long double value) {
    return (value > 0) - (value < 0);
}

// The same rounding where the compiler evaluates a constant or a constant
// expression: Veltkamp's split keeps the 64 leading bits, rounded to nearest.
// Constants have no ties, and none lies near the ends of the range.
constexpr long double ConstantToExtended(long double value) {
    if (value > 0x1p16000L || value < -0x1p16000L)
        return ConstantToExtended(value * 0x1p-1000L) * 0x1p1000L;
    const long double split = value * (0x1p49L + 1);
    return split - (split - value);
}

} // namespace extended_detail

class Extended {
public:
    constexpr Extended() = default;
    template <std::integral T>
    constexpr Extended(T value)
        : value_(static_cast<long double>(value)) {}
    constexpr Extended(double value)
        : value_(value) {}
    constexpr Extended(long double value)
        : value_(std::is_constant_evaluated() ? extended_detail::ConstantToExtended(value)
                                              : extended_detail::RoundToExtended(value, 0)) {}

    // Exact: binary128 holds every extended value.
    constexpr operator long double() const { return value_; }

    friend constexpr Extended operator+(Extended a, Extended b) {
        const long double sum = a.value_ + b.value_;
        if (std::is_constant_evaluated())
            return Exact(extended_detail::ConstantToExtended(sum));
        if (!std::isfinite(sum) || !extended_detail::IsMidpoint(sum))
            return Rounded(sum, 0);
        // Knuth's two-sum: the exact error of the rounded sum.
        const long double bPart = sum - a.value_;
        const long double error = (a.value_ - (sum - bPart)) + (b.value_ - bPart);
        return Rounded(sum, extended_detail::SignOf(error));
    }
    friend constexpr Extended operator-(Extended a, Extended b) { return a + -b; }
    friend constexpr Extended operator*(Extended a, Extended b) {
        const long double product = a.value_ * b.value_;
        if (std::is_constant_evaluated())
            return Exact(extended_detail::ConstantToExtended(product));
        if (!std::isfinite(product) || !extended_detail::IsMidpoint(product))
            return Rounded(product, 0);
        // Near the bottom of the range the remainder would underflow: scale
        // the smaller factor and the product by the same power of two.
        long double small = a.value_;
        long double large = b.value_;
        long double scaled = product;
        if (std::fabs(product) < extended_detail::Scaled) {
            if (std::fabs(small) > std::fabs(large))
                std::swap(small, large);
            small *= extended_detail::Scale;
            scaled *= extended_detail::Scale;
        }
        const long double error = std::fma(small, large, -scaled);
        return Rounded(product, extended_detail::SignOf(error));
    }
    friend constexpr Extended operator/(Extended a, Extended b) {
        const long double quotient = a.value_ / b.value_;
        if (std::is_constant_evaluated())
            return Exact(extended_detail::ConstantToExtended(quotient));
        if (!std::isfinite(quotient) || !extended_detail::IsMidpoint(quotient))
            return Rounded(quotient, 0);
        long double dividend = a.value_;
        long double scaled = quotient;
        if (std::fabs(dividend) < extended_detail::Scaled) {
            dividend *= extended_detail::Scale;
            scaled *= extended_detail::Scale;
        }
        const long double remainder = std::fma(-scaled, b.value_, dividend);
        return Rounded(quotient,
                       extended_detail::SignOf(remainder) * extended_detail::SignOf(b.value_));
    }
    friend constexpr Extended operator-(Extended a) { return Exact(-a.value_); }
    friend constexpr Extended operator+(Extended a) { return a; }

    // Mixed with a plain number, which converts exactly (a long double is
    // rounded first), so that these and not the built-in long double
    // operators are chosen.
    template <typename T>
    requires std::is_arithmetic_v<T>
    friend constexpr Extended operator+(Extended a, T b) { return a + Extended(b); }
    template <typename T>
    requires std::is_arithmetic_v<T>
    friend constexpr Extended operator+(T a, Extended b) { return Extended(a) + b; }
    template <typename T>
    requires std::is_arithmetic_v<T>
    friend constexpr Extended operator-(Extended a, T b) { return a - Extended(b); }
    template <typename T>
    requires std::is_arithmetic_v<T>
    friend constexpr Extended operator-(T a, Extended b) { return Extended(a) - b; }
    template <typename T>
    requires std::is_arithmetic_v<T>
    friend constexpr Extended operator*(Extended a, T b) { return a * Extended(b); }
    template <typename T>
    requires std::is_arithmetic_v<T>
    friend constexpr Extended operator*(T a, Extended b) { return Extended(a) * b; }
    template <typename T>
    requires std::is_arithmetic_v<T>
    friend constexpr Extended operator/(Extended a, T b) { return a / Extended(b); }
    template <typename T>
    requires std::is_arithmetic_v<T>
    friend constexpr Extended operator/(T a, Extended b) { return Extended(a) / b; }

    Extended& operator+=(Extended other) { return *this = *this + other; }
    Extended& operator-=(Extended other) { return *this = *this - other; }
    Extended& operator*=(Extended other) { return *this = *this * other; }
    Extended& operator/=(Extended other) { return *this = *this / other; }

private:
    static constexpr Extended Exact(long double value) {
        Extended result;
        result.value_ = value;
        return result;
    }
    static Extended Rounded(long double value, int beyond) {
        return Exact(extended_detail::RoundToExtended(value, beyond));
    }

    long double value_ = 0;
};

} // namespace trunkwise

// The format Extended stands for, not the long double beneath it.
template <> class std::numeric_limits<trunkwise::Extended> {
public:
    static constexpr bool is_specialized = true;
    static constexpr bool is_signed = true;
    static constexpr bool is_iec559 = false;
    static constexpr bool has_infinity = true;
    static constexpr bool has_quiet_NaN = true;
    static constexpr int radix = 2;
    static constexpr int digits = 64;
    static constexpr int digits10 = 18;
    static constexpr int max_digits10 = 21;
    static constexpr int min_exponent = -16381;
    static constexpr int max_exponent = 16384;
    static constexpr trunkwise::Extended epsilon() noexcept { return 0x1p-63L; }
};

#endif
