#pragma once

// How a fuzz target reports a broken property: it names the property and the
// input, then aborts, so libFuzzer stops and saves the input as a crash file.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace trunkwise::fuzz {

// The text with every byte outside printable ASCII as \xNN, so blanks,
// control characters and stray bytes show in the report.
inline std::string Escaped(std::string_view text) {
    std::string shown;
    for (const unsigned char c : text) {
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            shown += char(c);
        } else {
            char code[5];
            std::snprintf(code, sizeof code, "\\x%02x", c);
            shown += code;
        }
    }
    return shown;
}

[[noreturn]] inline void PropertyFailed(std::string_view property, std::string_view input) {
    std::fprintf(stderr, "Property failed: %.*s\nInput: \"%s\"\n", int(property.size()),
                 property.data(), Escaped(input).c_str());
    std::abort();
}

inline void Require(bool holds, std::string_view property, std::string_view input) {
    if (!holds)
        PropertyFailed(property, input);
}

} // namespace trunkwise::fuzz
