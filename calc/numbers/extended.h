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
//
// That class, EmulatedExtended, is a template over the binary128 type. On
// x86-64 it is built over __float128 as well, though nothing there computes
// with it, so that the native tests can hold every operation against the x87
// format itself.

#include <limits>

#if defined(__x86_64__) || defined(__i386__)

namespace trunkwise {

using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64,
              "long double must be the x87 extended format with a 64-bit significand");

} // namespace trunkwise

#endif

#if !(defined(__x86_64__) || defined(__i386__)) || defined(__SIZEOF_FLOAT128__)

#include <cmath>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

namespace trunkwise {

namespace extended_detail {

// The functions of <cmath> the rounding needs, for either binary128 type.
#if defined(__x86_64__) || defined(__i386__)
inline bool IsFinite(__float128 value) {
    return __builtin_isfinite(value);
}
inline bool SignBit(__float128 value) {
    return __builtin_signbit(value);
}
inline __float128 Fabs(__float128 value) {
    return __builtin_fabsf128(value);
}
inline __float128 Fma(__float128 a, __float128 b, __float128 c) {
    return __builtin_fmaf128(a, b, c);
}
#else
inline bool IsFinite(long double value) {
    return std::isfinite(value);
}
inline bool SignBit(long double value) {
    return std::signbit(value);
}
inline long double Fabs(long double value) {
    return std::fabs(value);
}
inline long double Fma(long double a, long double b, long double c) {
    return std::fma(a, b, c);
}
#endif

// The 49 low significand bits of binary128 that the 64-bit significand drops.
inline constexpr int DroppedBits = 113 - 64;
inline constexpr std::uint64_t DroppedMask = (std::uint64_t(1) << DroppedBits) - 1;
inline constexpr std::uint64_t Half = std::uint64_t(1) << (DroppedBits - 1);

struct Bits {
    std::uint64_t low;
    std::uint64_t high;
};

template <typename Wide> Bits BitsOf(Wide value) {
    static_assert(sizeof(Bits) == sizeof(Wide));
    Bits bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

template <typename Wide> Wide ValueOf(Bits bits) {
    Wide value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Whether a finite binary128 value lies exactly halfway between two
// neighbours of 64-bit significand.
template <typename Wide> bool IsMidpoint(Wide value) {
    return (BitsOf(value).low & DroppedMask) == Half;
}

// value rounded to a 64-bit significand; beyond, the exact result lies on the
// side of value that the sign of beyond gives (0: it is value). Works on the
// magnitude as one 127-bit integer: dropping the low bits and carrying into
// the exponent is rounding for normal and subnormal values alike, and a carry
// out of the largest finite value gives infinity.
template <typename Wide> Wide RoundToExtended(Wide value, int beyond) {
    if (!IsFinite(value))
        return value;
    Bits bits = BitsOf(value);
    const std::uint64_t dropped = bits.low & DroppedMask;
    bits.low &= ~DroppedMask;
    const bool negative = SignBit(value);
    const int away = negative ? -beyond : beyond;
    const bool lastKeptOdd = ((bits.low >> DroppedBits) & 1) != 0;
    const bool up = dropped > Half || (dropped == Half && (away > 0 || (away == 0 && lastKeptOdd)));
    if (up) {
        bits.low += std::uint64_t(1) << DroppedBits;
        if (bits.low == 0)
            bits.high += 1;
    }
    return ValueOf<Wide>(bits);
}

// Below Scaled, the remainder of a product or quotient on a midpoint may be
// too small for binary128; times Scale it is not, and the scaling is exact.
template <typename Wide> inline constexpr Wide Scaled = 0x1p-16000L;
template <typename Wide> inline constexpr Wide Scale = 0x1p1000L;

template <typename Wide> int SignOf(Wide value) {
    return (value > 0) - (value < 0);
}

// The same rounding where the compiler evaluates a constant or a constant
// expression: Veltkamp's split keeps the 64 leading bits, rounded to nearest.
// Constants have no ties, and none lies near the ends of the range.
template <typename Wide> constexpr Wide ConstantToExtended(Wide value) {
    if (value > Wide(0x1p16000L) || value < Wide(-0x1p16000L))
        return ConstantToExtended(value * Wide(0x1p-1000L)) * Wide(0x1p1000L);
    const Wide split = value * (Wide(0x1p49L) + 1);
    return split - (split - value);
}

} // namespace extended_detail

// The x87 format over Wide, a binary128 type.
template <typename Wide> class EmulatedExtended {
public:
    constexpr EmulatedExtended() = default;
    template <std::integral T>
    constexpr EmulatedExtended(T value)
        : value_(static_cast<Wide>(value)) {}
    constexpr EmulatedExtended(double value)
        : value_(value) {}
    constexpr EmulatedExtended(Wide value)
        : value_(std::is_constant_evaluated() ? extended_detail::ConstantToExtended(value)
                                              : extended_detail::RoundToExtended(value, 0)) {}

    // Exact: binary128 holds every extended value.
    constexpr operator Wide() const { return value_; }

    friend constexpr EmulatedExtended operator+(EmulatedExtended a, EmulatedExtended b) {
        const Wide sum = a.value_ + b.value_;
        if (std::is_constant_evaluated())
            return Exact(extended_detail::ConstantToExtended(sum));
        if (!extended_detail::IsFinite(sum) || !extended_detail::IsMidpoint(sum))
            return Rounded(sum, 0);
        // Knuth's two-sum: the exact error of the rounded sum.
        const Wide bPart = sum - a.value_;
        const Wide error = (a.value_ - (sum - bPart)) + (b.value_ - bPart);
        return Rounded(sum, extended_detail::SignOf(error));
    }
    friend constexpr EmulatedExtended operator-(EmulatedExtended a, EmulatedExtended b) {
        return a + -b;
    }
    friend constexpr EmulatedExtended operator*(EmulatedExtended a, EmulatedExtended b) {
        const Wide product = a.value_ * b.value_;
        if (std::is_constant_evaluated())
            return Exact(extended_detail::ConstantToExtended(product));
        if (!extended_detail::IsFinite(product) || !extended_detail::IsMidpoint(product))
            return Rounded(product, 0);
        // Near the bottom of the range the remainder would underflow: scale
        // the smaller factor and the product by the same power of two.
        Wide small = a.value_;
        Wide large = b.value_;
        Wide scaled = product;
        if (extended_detail::Fabs(product) < extended_detail::Scaled<Wide>) {
            if (extended_detail::Fabs(small) > extended_detail::Fabs(large))
                std::swap(small, large);
            small *= extended_detail::Scale<Wide>;
            scaled *= extended_detail::Scale<Wide>;
        }
        const Wide error = extended_detail::Fma(small, large, -scaled);
        return Rounded(product, extended_detail::SignOf(error));
    }
    friend constexpr EmulatedExtended operator/(EmulatedExtended a, EmulatedExtended b) {
        const Wide quotient = a.value_ / b.value_;
        if (std::is_constant_evaluated())
            return Exact(extended_detail::ConstantToExtended(quotient));
        if (!extended_detail::IsFinite(quotient) || !extended_detail::IsMidpoint(quotient))
            return Rounded(quotient, 0);
        Wide dividend = a.value_;
        Wide scaled = quotient;
        if (extended_detail::Fabs(dividend) < extended_detail::Scaled<Wide>) {
            dividend *= extended_detail::Scale<Wide>;
            scaled *= extended_detail::Scale<Wide>;
        }
        const Wide remainder = extended_detail::Fma(-scaled, b.value_, dividend);
        return Rounded(quotient,
                       extended_detail::SignOf(remainder) * extended_detail::SignOf(b.value_));
    }
    friend constexpr EmulatedExtended operator-(EmulatedExtended a) { return Exact(-a.value_); }
    friend constexpr EmulatedExtended operator+(EmulatedExtended a) { return a; }

    // Mixed with a plain number, which converts exactly (a Wide is rounded
    // first), so that these and not the built-in operators of Wide are chosen.
    template <typename T>
    requires std::is_arithmetic_v<T>
    friend constexpr EmulatedExtended operator+(EmulatedExtended a, T b) {
        return a + EmulatedExtended(b);
    }
    template <typename T>
    requires std::is_arithmetic_v<T>
    friend constexpr EmulatedExtended operator+(T a, EmulatedExtended b) {
        return EmulatedExtended(a) + b;
    }
    template <typename T>
    requires std::is_arithmetic_v<T>
    friend constexpr EmulatedExtended operator-(EmulatedExtended a, T b) {
        return a - EmulatedExtended(b);
    }
    template <typename T>
    requires std::is_arithmetic_v<T>
    friend constexpr EmulatedExtended operator-(T a, EmulatedExtended b) {
        return EmulatedExtended(a) - b;
    }
    template <typename T>
    requires std::is_arithmetic_v<T>
    friend constexpr EmulatedExtended operator*(EmulatedExtended a, T b) {
        return a * EmulatedExtended(b);
    }
    template <typename T>
    requires std::is_arithmetic_v<T>
    friend constexpr EmulatedExtended operator*(T a, EmulatedExtended b) {
        return EmulatedExtended(a) * b;
    }
    template <typename T>
    requires std::is_arithmetic_v<T>
    friend constexpr EmulatedExtended operator/(EmulatedExtended a, T b) {
        return a / EmulatedExtended(b);
    }
    template <typename T>
    requires std::is_arithmetic_v<T>
    friend constexpr EmulatedExtended operator/(T a, EmulatedExtended b) {
        return EmulatedExtended(a) / b;
    }

    EmulatedExtended& operator+=(EmulatedExtended other) { return *this = *this + other; }
    EmulatedExtended& operator-=(EmulatedExtended other) { return *this = *this - other; }
    EmulatedExtended& operator*=(EmulatedExtended other) { return *this = *this * other; }
    EmulatedExtended& operator/=(EmulatedExtended other) { return *this = *this / other; }

private:
    static constexpr EmulatedExtended Exact(Wide value) {
        EmulatedExtended result;
        result.value_ = value;
        return result;
    }
    static EmulatedExtended Rounded(Wide value, int beyond) {
        return Exact(extended_detail::RoundToExtended(value, beyond));
    }

    Wide value_ = 0;
};

} // namespace trunkwise

// The format EmulatedExtended stands for, not the binary128 beneath it.
template <typename Wide> class std::numeric_limits<trunkwise::EmulatedExtended<Wide>> {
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
    static constexpr trunkwise::EmulatedExtended<Wide> epsilon() noexcept { return Wide(0x1p-63L); }
};

#endif

#if !(defined(__x86_64__) || defined(__i386__))

static_assert(std::numeric_limits<long double>::digits == 113 &&
                  std::numeric_limits<long double>::max_exponent == 16384,
              "Extended needs long double to be IEEE binary128");

namespace trunkwise {

using Extended = EmulatedExtended<long double>;

} // namespace trunkwise

#endif
