// Fuzzes the reading of a field's text. The first byte of an input picks the
// decimal separator ("," when odd, "." when even); the rest is the text. A
// reading must end in a finite value, EConvertError with its own message, or
// EOverflow, never in anything else. A short plain decimal must give the
// nearest extended value, and a value written in the fixed format with three
// decimals must read back to within that rounding.

#include "calc/numbers/exceptions.h"
#include "calc/numbers/number_text.h"
#include "property.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace trunkwise::fuzz {
namespace {

// Written fixed, anything from here up has more than 255 characters and so
// cannot be read back.
constexpr Extended LongestReadableFixed = 1e249L;
// Below 20 digits the integer collected is exact and the one division by a
// power of ten rounds once, so the reading is the correctly rounded one.
constexpr std::ptrdiff_t MaxExactDigits = 19;

std::optional<Extended> Read(std::string_view text, const TFormatSettings& settings) {
    try {
        return StrToFloat(text, settings);
    } catch (const EConvertError& error) {
        const std::string expected = '"' + std::string(text) + "\" is an invalid float";
        Require(error.Message() == expected, "EConvertError quotes the text", text);
    } catch (const EOverflow& error) {
        Require(error.Message() == "Floating point overflow", "EOverflow has its message", text);
    } catch (const std::exception& error) {
        PropertyFailed(std::string("only EConvertError or EOverflow: ") + error.what(), text);
    }
    return std::nullopt;
}

// glibc's strtold rounds correctly, so it is the reference for texts that the
// reading must get exactly right.
void CheckNearest(std::string_view text, const TFormatSettings& settings, Extended value) {
    const bool plain = text.find_first_of("eE") == std::string_view::npos;
    const auto digits =
        std::count_if(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!plain || digits > MaxExactDigits)
        return;
    std::string c_text(text);
    if (const auto at = c_text.find(settings.DecimalSeparator); at != std::string::npos)
        c_text[at] = '.';
    const Extended nearest = std::strtold(c_text.c_str(), nullptr);
    Require(value == nearest && std::signbit(value) == std::signbit(nearest),
            "a plain decimal of up to 19 digits reads as the nearest extended value", text);
}

bool IsFixedText(std::string_view text, char separator) {
    if (!text.empty() && text.front() == '-')
        text.remove_prefix(1);
    const std::size_t point = text.size() - std::min<std::size_t>(text.size(), 4);
    const auto isDigit = [](char c) {
        return c >= '0' && c <= '9';
    };
    return point > 0 && text[point] == separator &&
           std::all_of(text.begin(), text.begin() + point, isDigit) &&
           std::all_of(text.begin() + point + 1, text.end(), isDigit);
}

void CheckFixedRoundTrip(std::string_view input, const TFormatSettings& settings, Extended value) {
    const std::string fixed = FloatToStrF(value, 3, settings);
    Require(IsFixedText(fixed, settings.DecimalSeparator),
            "the fixed format is digits, the separator and three decimals: " + fixed, input);
    if (std::fabs(value) >= LongestReadableFixed)
        return;
    const std::optional<Extended> back = Read(fixed, settings);
    Require(back.has_value(), "a fixed text reads back: " + fixed, input);
    // Half a unit of the third decimal, plus the 17 significant digits the
    // format keeps and the roundings of reading it back.
    const Extended tolerance = 0.0005L * (1 + 1e-12L) + std::fabs(value) * 1e-16L;
    Require(std::fabs(*back - value) <= tolerance,
            "a fixed text reads back within its rounding: " + fixed, input);
}

} // namespace
} // namespace trunkwise::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace trunkwise;
    if (size == 0)
        return 0;
    TFormatSettings settings;
    settings.DecimalSeparator = (data[0] & 1) != 0 ? ',' : '.';
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

    const std::optional<Extended> value = fuzz::Read(text, settings);
    if (!value)
        return 0;
    fuzz::Require(std::isfinite(*value), "a converted value is finite", text);
    fuzz::CheckNearest(text, settings, *value);
    fuzz::CheckFixedRoundTrip(text, settings, *value);
    return 0;
}
