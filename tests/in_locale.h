#pragma once

// Sets the process's locale for the life of one test, as a front's
// setlocale leaves it, and puts back the C locale the tests otherwise run in.

#include <gtest/gtest.h>

#include <clocale>

namespace trunkwise::cases {

class InLocale {
public:
    explicit InLocale(const char* name) {
        if (!std::setlocale(LC_ALL, name))
            ADD_FAILURE() << "no locale " << name;
    }
    ~InLocale() { std::setlocale(LC_ALL, "C"); }
    InLocale(const InLocale&) = delete;
    InLocale& operator=(const InLocale&) = delete;
};

} // namespace trunkwise::cases
