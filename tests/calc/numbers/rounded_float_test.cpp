// Bounds rounded down and up against the exact whole numbers: a chain of
// products and sums as the Erlang B recurrence makes them must stay between
// its bounds, which meet where the limbs hold it, and the roundings that
// carry through every limb or drop a whole addend must still bound it.
#include "calc/numbers/rounded_float.h"

#include "tests/case_name.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using trunkwise::cases::CaseName;
using trunkwise::cases::PrintTo;

using namespace trunkwise;

RoundedFloat Exactly(const BigUnsigned& value) {
    return {value, 4096, Rounding::Down};
}

BigUnsigned PowerOfTwo(int power) {
    BigUnsigned value(1);
    for (; power >= 32; power -= 32)
        value *= std::uint64_t(1) << 32;
    value *= std::uint64_t(1) << power;
    return value;
}

struct ChainCase {
    const char* name;
    const char* p;
    const char* q;
    int steps;
    std::size_t limbs;
    // Whether the limbs hold every value of the chain.
    bool exact;
};

class RoundedChains : public ::testing::TestWithParam<ChainCase> {};

// N(k) = p^k + k q N(k-1), as the exact comparison steps it.
TEST_P(RoundedChains, EncloseTheExactChain) {
    const ChainCase& c = GetParam();
    const BigUnsigned p = BigUnsigned::FromDigits(c.p);
    const BigUnsigned q = BigUnsigned::FromDigits(c.q);
    BigUnsigned numerator(1);
    BigUnsigned power(1);
    RoundedFloat lowNumerator(1, c.limbs, Rounding::Down);
    RoundedFloat lowPower(1, c.limbs, Rounding::Down);
    RoundedFloat highNumerator(1, c.limbs, Rounding::Up);
    RoundedFloat highPower(1, c.limbs, Rounding::Up);
    for (int k = 1; k <= c.steps; ++k) {
        BigUnsigned factor = q;
        factor *= static_cast<std::uint64_t>(k);
        power *= p;
        numerator *= factor;
        numerator += power;
        lowPower *= p;
        highPower *= p;
        lowNumerator *= factor;
        lowNumerator += lowPower;
        highNumerator *= factor;
        highNumerator += highPower;
    }
    EXPECT_LE(lowNumerator, Exactly(numerator));
    EXPECT_GE(highNumerator, Exactly(numerator));
    EXPECT_LE(lowPower, Exactly(power));
    EXPECT_GE(highPower, Exactly(power));
    EXPECT_EQ(lowNumerator == highNumerator, c.exact);
    EXPECT_EQ(lowPower == highPower, c.exact);
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, RoundedChains,
    ::testing::Values(ChainCase{"HeldExactly", "3", "2", 5, 4, true},
                      ChainCase{"OneLimb", "123456789012345678901234567891", "1000", 50, 1, false},
                      ChainCase{"FourLimbs", "995415679372769162817715227567",
                                "100000000000000000000000000", 300, 4, false},
                      ChainCase{"LongerFactorThanTheLimbs",
                                "9954156793727691628177152275670000000000000000000000000001",
                                "87654321098765432109876543210987654321", 200, 2, false}),
    CaseName());

// (2^128 - 1) 2^64 + 1 in two limbs: down it loses the 1, up the carry runs
// through both limbs to 2^192.
TEST(RoundedFloat, RoundsUpThroughEveryLimb) {
    BigUnsigned allOnes = BigUnsigned::FromDigits("340282366920938463463374607431768211455");
    allOnes *= PowerOfTwo(64);
    allOnes += BigUnsigned(1);
    EXPECT_EQ(RoundedFloat(allOnes, 2, Rounding::Up), Exactly(PowerOfTwo(192)));
    BigUnsigned value = BigUnsigned::FromDigits("340282366920938463463374607431768211455");
    value *= PowerOfTwo(64);
    EXPECT_EQ(RoundedFloat(allOnes, 2, Rounding::Down), Exactly(value));
}

// 2^320 + 1 in two limbs: the 1 lies wholly below the limbs kept, so down the
// sum is 2^320 and up it is above it by at most one unit of the last limb.
TEST(RoundedFloat, AnAddendBelowTheLimbsStillRoundsUp) {
    const BigUnsigned large = PowerOfTwo(320);
    for (const Rounding rounding : {Rounding::Down, Rounding::Up}) {
        RoundedFloat sum(large, 2, rounding);
        sum += RoundedFloat(1, 2, rounding);
        if (rounding == Rounding::Down) {
            EXPECT_EQ(sum, Exactly(large));
        } else {
            BigUnsigned ceiling = large;
            ceiling += PowerOfTwo(256);
            EXPECT_GT(sum, Exactly(large));
            EXPECT_LE(sum, Exactly(ceiling));
        }
    }
}

} // namespace
