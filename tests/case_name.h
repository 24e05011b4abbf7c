#pragma once

// Names the rows of a parameterised GoogleTest suite after their `name`
// field, both in the test's own name and wherever GoogleTest prints the row,
// so a failure names its row. A test file brings both into the namespace of
// its row types:
//
//   using trunkwise::cases::CaseName;
//   using trunkwise::cases::PrintTo;
//   INSTANTIATE_TEST_SUITE_P(Table, Suite, testing::Values(...), CaseName());

#include <gtest/gtest.h>

#include <concepts>
#include <ostream>
#include <string>
#include <string_view>

namespace trunkwise::cases {

template <typename Case>
concept NamedCase = requires(const Case& row) {
    { row.name } -> std::convertible_to<std::string_view>;
};

template <NamedCase Case> void PrintTo(const Case& row, std::ostream* os) {
    *os << row.name;
}

struct CaseName {
    template <NamedCase Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return std::string(info.param.name);
    }
};

} // namespace trunkwise::cases
