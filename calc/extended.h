#pragma once

// The 80-bit extended floating-point format that every reading, every
// Erlang B intermediate and the traffic answer are computed in. On x86-64
// with g++ this is long double (x87, 64-bit significand, round to nearest
// ties to even by default). Elsewhere long double is used when it has at
// least 64 significand bits: on aarch64 Linux and WebAssembly it is the IEEE
// quadruple format with 113, so every step rounds to more bits than x87 and an
// answer may differ from x86-64's in its last place. Where long double is
// narrower, double stands in, with the same caveat.

#include <limits>
#include <type_traits>

namespace trunkwise {

#if defined(__x86_64__) || defined(__i386__)
using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64,
              "long double must be the x87 extended format with a 64-bit significand");
#else
using Extended =
    std::conditional_t<std::numeric_limits<long double>::digits >= 64, long double, double>;
#endif

} // namespace trunkwise
