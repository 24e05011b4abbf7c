// Whole numbers across limbs: the products and sums whose carries cross from
// one limb to the next, and the in-place product whose limbs are overwritten
// while they are still being read. Products are checked against their digits.
#include "calc/numbers/big_unsigned.h"

#include "tests/case_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using trunkwise::cases::CaseName;
using trunkwise::cases::PrintTo;

using trunkwise::BigUnsigned;

struct Product {
    const char* name;
    const char* a;
    const char* b;
    const char* product;
};

class Products : public ::testing::TestWithParam<Product> {};

TEST_P(Products, MatchTheirDigitsEitherWayRound) {
    const Product& c = GetParam();
    const BigUnsigned a = BigUnsigned::FromDigits(c.a);
    const BigUnsigned b = BigUnsigned::FromDigits(c.b);
    const BigUnsigned product = BigUnsigned::FromDigits(c.product);
    EXPECT_EQ(a * b, product);
    BigUnsigned inPlace = b;
    inPlace *= a;
    EXPECT_EQ(inPlace, product);
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, Products,
    ::testing::Values(
        Product{"ByZero", "123456789012345678901234567890", "0", "0"},
        Product{"ByOne", "123456789012345678901234567890", "1", "123456789012345678901234567890"},
        // Every limb product carries into the limb above.
        Product{"LargestLimbSquared", "18446744073709551615", "18446744073709551615",
                "340282366920938463426481119284349108225"},
        Product{"ThreeLimbsByTwo", "98765432109876543210987654321098765432109876543210",
                "12345678901234567890123456789",
                "1219326311370217952261850327337448559633744855963362292333223746380111126352690"},
        Product{"GapOfZeroLimbs", "12345678901234567890123456789",
                "100000000000000000000000000000000000007",
                "1234567890123456789012345678900000000086419752308641975230864197523"}),
    CaseName());

TEST(BigUnsigned, PowersOfTenAndSumsCarryAcrossLimbs) {
    EXPECT_EQ(BigUnsigned::PowerOfTen(40), BigUnsigned::FromDigits("1" + std::string(40, '0')));
    BigUnsigned sum = BigUnsigned::FromDigits("340282366920938463463374607431768211455");
    sum += BigUnsigned(1);
    EXPECT_EQ(sum, BigUnsigned::FromDigits("340282366920938463463374607431768211456"));
    EXPECT_LT(BigUnsigned::FromDigits("18446744073709551615"),
              BigUnsigned::FromDigits("18446744073709551616"));
    EXPECT_GT(BigUnsigned::FromDigits("000340282366920938463463374607431768211456"),
              BigUnsigned::FromDigits("18446744073709551616"));
}

} // namespace
