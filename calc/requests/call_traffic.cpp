#include "calc/requests/call_traffic.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace trunkwise {

namespace {

// A GNU extension that g++, clang and emscripten all have.
__extension__ typedef unsigned __int128 Wide;

// A non-negative decimal as typed: mantissa × 10^-scale. Every input is
// bounded before it is multiplied, so the products below stay far inside 128
// bits (at most about 10^27).
struct Decimal {
    Wide mantissa = 0;
    int scale = 0;
};

constexpr int MaxDecimals = 6;
// Enough for every value in range with its six decimals, and far from overflow.
constexpr std::size_t MaxIntegerDigits = 12;

Wide PowerOfTen(int exponent) {
    Wide power = 1;
    for (int i = 0; i < exponent; ++i)
        power *= 10;
    return power;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Digits with at most one separator ("." or the locale's) and at least one
// digit; no sign, no exponent, no grouping.
std::optional<Decimal> ReadDecimal(std::string_view text, char separator, bool& tooManyDecimals) {
    Decimal value;
    std::size_t integerDigits = 0;
    bool pointSeen = false;
    bool digitSeen = false;
    for (const char c : text) {
        if (IsDigit(c)) {
            digitSeen = true;
            if (pointSeen) {
                if (value.scale == MaxDecimals) {
                    tooManyDecimals = true;
                    return std::nullopt;
                }
                ++value.scale;
            } else if (value.mantissa != 0 || c != '0') {
                // Beyond every range: the digits are still checked, the value
                // no longer grows.
                if (++integerDigits > MaxIntegerDigits)
                    continue;
            }
            value.mantissa = value.mantissa * 10 + Wide(c - '0');
        } else if ((c == '.' || c == separator) && !pointSeen)
            pointSeen = true;
        else
            return std::nullopt;
    }
    if (!digitSeen)
        return std::nullopt;
    if (integerDigits > MaxIntegerDigits)
        value.mantissa = PowerOfTen(int(MaxIntegerDigits) + value.scale);
    return value;
}

Decimal Scaled(Decimal value, Wide factor) {
    value.mantissa *= factor;
    return value;
}

Decimal Sum(Decimal a, Decimal b) {
    while (a.scale < b.scale) {
        a.mantissa *= 10;
        ++a.scale;
    }
    while (b.scale < a.scale) {
        b.mantissa *= 10;
        ++b.scale;
    }
    return {a.mantissa + b.mantissa, a.scale};
}

// 0 < value <= limit.
bool InRange(Decimal value, std::uint64_t limit) {
    return value.mantissa != 0 && value.mantissa <= Wide(limit) * PowerOfTen(value.scale);
}

std::string Digits(Wide value) {
    std::string digits;
    do {
        digits.insert(digits.begin(), char('0' + int(value % 10)));
        value /= 10;
    } while (value != 0);
    return digits;
}

// numerator / denominator with at most CallTrafficDecimals decimals, rounded
// half up where the exact quotient has more.
CallTraffic Quotient(Wide numerator, Wide denominator, char separator) {
    const Wide unit = PowerOfTen(CallTrafficDecimals);
    const Wide scaled = numerator * unit;
    Wide millionths = scaled / denominator;
    const Wide remainder = scaled % denominator;
    CallTraffic traffic;
    traffic.rounded = remainder != 0;
    if (2 * remainder >= denominator)
        ++millionths;
    traffic.text = Digits(millionths / unit);
    std::string decimals = Digits(millionths % unit);
    decimals.insert(0, std::size_t(CallTrafficDecimals) - decimals.size(), '0');
    while (!decimals.empty() && decimals.back() == '0')
        decimals.pop_back();
    if (!decimals.empty())
        traffic.text += separator + decimals;
    return traffic;
}

constexpr std::uint64_t MaxCalls = 1'000'000;
constexpr std::uint64_t MaxCcs = 1'000'000;
constexpr std::uint64_t MaxHoldingSeconds = 24 * 3600;

Decimal ReadCount(CallInput input, std::string_view typed, char separator, std::uint64_t limit,
                  const char* notANumber, const char* outOfRange) {
    bool tooManyDecimals = false;
    const std::optional<Decimal> value = ReadDecimal(Trimmed(typed), separator, tooManyDecimals);
    if (tooManyDecimals)
        throw CallTrafficRefused(input, typed, "has more than 6 decimals");
    if (!value)
        throw CallTrafficRefused(input, typed, notANumber);
    if (!InRange(*value, limit))
        throw CallTrafficRefused(input, typed, outOfRange);
    return *value;
}

// "3:00" or "1:03:00": whole hours or minutes first, then two-digit fields
// below 60, the last of which may have decimals.
std::optional<Decimal> ReadClock(std::string_view text, char separator, bool& tooManyDecimals) {
    std::vector<std::string_view> fields;
    for (std::size_t colon; (colon = text.find(':')) != std::string_view::npos;) {
        fields.push_back(text.substr(0, colon));
        text.remove_prefix(colon + 1);
    }
    fields.push_back(text);
    if (fields.size() > 3)
        return std::nullopt;
    Decimal seconds;
    for (std::size_t index = 0; index < fields.size(); ++index) {
        const std::string_view field = fields[index];
        const bool last = index + 1 == fields.size();
        const std::size_t wholeLength =
            last ? field.find_first_of(std::string{'.', separator}) : field.size();
        const std::size_t whole =
            wholeLength == std::string_view::npos ? field.size() : wholeLength;
        if (index > 0 && whole != 2)
            return std::nullopt;
        if (!last && field.find_first_not_of("0123456789") != std::string_view::npos)
            return std::nullopt;
        const std::optional<Decimal> value = ReadDecimal(field, separator, tooManyDecimals);
        if (!value)
            return std::nullopt;
        if (index > 0 && value->mantissa >= 60 * PowerOfTen(value->scale))
            return std::nullopt;
        seconds = Sum(Scaled(seconds, 60), *value);
    }
    return seconds;
}

std::optional<Decimal> ReadHolding(std::string_view text, char separator, bool& tooManyDecimals) {
    if (text.find(':') != std::string_view::npos)
        return ReadClock(text, separator, tooManyDecimals);
    struct Unit {
        std::string_view name;
        Wide seconds;
    };
    constexpr std::array<Unit, 3> Units{Unit{"min", 60}, Unit{"s", 1}, Unit{"h", 3600}};
    Wide factor = 1;
    for (const Unit& unit : Units) {
        if (text.size() > unit.name.size() && text.ends_with(unit.name)) {
            text.remove_suffix(unit.name.size());
            text = Trimmed(text);
            factor = unit.seconds;
            break;
        }
    }
    const std::optional<Decimal> value = ReadDecimal(text, separator, tooManyDecimals);
    if (!value)
        return std::nullopt;
    return Scaled(*value, factor);
}

} // namespace

CallTraffic TrafficFromCalls(std::string_view calls, std::string_view holding, char separator) {
    const Decimal callCount =
        ReadCount(CallInput::Calls, calls, separator, MaxCalls,
                  "is not a number of calls, such as 120 or 120.5",
                  "is out of range: calls must be above 0 and at most 1000000");
    bool tooManyDecimals = false;
    const std::optional<Decimal> seconds =
        ReadHolding(Trimmed(holding), separator, tooManyDecimals);
    if (tooManyDecimals)
        throw CallTrafficRefused(CallInput::Holding, holding, "has more than 6 decimals");
    if (!seconds)
        throw CallTrafficRefused(CallInput::Holding, holding,
                                 "is not a holding time: give seconds (180) or a unit "
                                 "(180 s, 3 min, 0.05 h) or minutes and seconds (3:00)");
    if (!InRange(*seconds, MaxHoldingSeconds))
        throw CallTrafficRefused(CallInput::Holding, holding,
                                 "is out of range: the holding time must be above 0 and at "
                                 "most 24 h");
    return Quotient(callCount.mantissa * seconds->mantissa,
                    3600 * PowerOfTen(callCount.scale + seconds->scale), separator);
}

CallTraffic TrafficFromCcs(std::string_view ccs, char separator) {
    const Decimal hundredCallSeconds =
        ReadCount(CallInput::Ccs, ccs, separator, MaxCcs, "is not a number of CCS, such as 324",
                  "is out of range: CCS must be above 0 and at most 1000000");
    return Quotient(hundredCallSeconds.mantissa, 36 * PowerOfTen(hundredCallSeconds.scale),
                    separator);
}

} // namespace trunkwise
