#include "calc/requests/call_traffic.h"

#include "calc/numbers/exact_decimal.h"
#include "calc/numbers/number_text.h"
#include "calc/numbers/typed_field.h"

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace trunkwise {

namespace {

// A GNU extension that g++, clang and emscripten all have. BigUnsigned cannot
// divide, and every product below stays far inside 128 bits: each input is
// checked against its limit before it is multiplied, so calls × seconds in
// typed units is at most about 10^23.
__extension__ typedef unsigned __int128 Wide;

constexpr Wide PowerOfTen(int exponent) {
    Wide power = 1;
    for (int i = 0; i < exponent; ++i)
        power *= 10;
    return power;
}

// Every typed number is held as a whole number of these, 10^-MaxTypedDecimals.
constexpr Wide TypedUnit = PowerOfTen(MaxTypedDecimals);

// One input as typed, what it accepts and the reason it is no number.
struct Input {
    TypedField field;
    std::string_view noun;
    AcceptedRange range;
    std::string notANumber = FaultReason(DecimalFault::NotANumber);

    [[noreturn]] void Refuse(const std::string& why) const { field.Refuse(why); }

    // text, the whole input or a part of it, without blanks around, in
    // typed units.
    Wide Units(std::string_view text, char separator) const {
        const DecimalReading reading = ReadTrimmedDecimal(text, separator);
        const std::string tooManyDecimals = TooManyPlacesReason(MaxTypedDecimals);
        if (!reading.value) {
            switch (reading.fault) {
            case DecimalFault::NotANumber:
                Refuse(notANumber);
            case DecimalFault::TooManyPlaces:
            case DecimalFault::TooManyPercentPlaces:
                Refuse(tooManyDecimals);
            case DecimalFault::TooManyDigits:
                Refuse(FaultReason(reading.fault));
            }
        }
        const std::optional<Decimal>& value = reading.value;
        if (!value->IsZero() && value->exponent < -MaxTypedDecimals)
            Refuse(tooManyDecimals);
        // Negative, or beyond every limit.
        const std::optional<std::uint64_t> units = WholeUnits(*value, MaxTypedDecimals);
        if (!units)
            Refuse(OutsideReason(noun, range, separator));
        return *units;
    }

    // 0 < units <= the range's highest × TypedUnit.
    Wide Within(Wide units, std::uint64_t highest, char separator) const {
        if (units == 0 || units > highest * TypedUnit)
            Refuse(OutsideReason(noun, range, separator));
        return units;
    }
};

// Under a decimal separator other than the point, every field reads "1.200"
// as 1.2, as the point is read beside the separator everywhere; but in a count
// of calls or CCS, "1.200" is as likely 1200 with a point between thousands,
// and the two readings differ a thousandfold. A count of that form, a
// leading group of one to three digits and then groups of three after
// points, is refused with both readings instead.
void RefuseThousandsPoints(const Input& count, char separator) {
    if (separator == '.')
        return;
    const std::string_view text = count.field.Trimmed();
    const auto digits = [](std::string_view group) {
        return !group.empty() && group.find_first_not_of("0123456789") == std::string_view::npos;
    };
    const std::size_t first = text.find('.');
    if (first == std::string_view::npos || first > 3 || !digits(text.substr(0, first)) ||
        text.front() == '0')
        return;
    std::string whole(text.substr(0, first));
    for (std::size_t at = first; at != std::string_view::npos;) {
        const std::size_t next = text.find('.', at + 1);
        const std::string_view group =
            text.substr(at + 1, next == std::string_view::npos ? next : next - at - 1);
        if (group.size() != 3 || !digits(group))
            return;
        whole += group;
        at = next;
    }
    if (text.find('.', first + 1) != std::string_view::npos)
        count.Refuse(WriteInstead("has points between thousands", whole));
    std::string decimal(text);
    decimal[first] = separator;
    decimal = WithoutTrailingZeros(std::move(decimal), separator);
    count.Refuse(AmbiguousReason(whole, decimal));
}

// Each accepts above 0 and up to its limit.
AcceptedRange AboveZero(std::uint64_t most, std::string unit = "") {
    return {AcceptedRange::Bounds::AboveLow, "0", std::to_string(most), std::move(unit)};
}

Input CallsInput(std::string_view typed) {
    return {{CallInput::Calls, typed}, "calls", AboveZero(MaxCalls)};
}

Input HoldingInput(std::string_view typed, char separator) {
    return {{CallInput::Holding, typed},
            "holding times",
            AboveZero(MaxHoldingHours, "h"),
            WriteInstead(FaultReason(DecimalFault::NotANumber),
                         SeparatorForPoints("seconds (180), a unit (180 s, 3 min, 0.05 h) or "
                                            "minutes and seconds (3:00)",
                                            separator))};
}

Input CcsInput(std::string_view typed) {
    return {{CallInput::Ccs, typed}, "CCS", AboveZero(MaxCcs)};
}

// numerator / denominator with at most CallTrafficDecimals decimals, rounded
// half up where the exact quotient has more.
CallTraffic Quotient(Wide numerator, Wide denominator, char separator) {
    const Wide scaled = numerator * PowerOfTen(CallTrafficDecimals);
    const Wide remainder = scaled % denominator;
    const Wide units = scaled / denominator + (2 * remainder >= denominator ? 1 : 0);
    return {PlainUnits(std::uint64_t(units), CallTrafficDecimals, separator), remainder != 0};
}

// "3:00" or "1:03:00": whole hours or minutes first, then two-digit fields
// below 60. Plain digits only: no decimals, sign, exponent or blanks inside
// the clock, whose finest field is a whole second.
Wide ClockSeconds(const Input& holding, std::string_view text, char separator) {
    std::vector<std::string_view> fields;
    for (std::size_t colon; (colon = text.find(':')) != std::string_view::npos;) {
        fields.push_back(text.substr(0, colon));
        text.remove_prefix(colon + 1);
    }
    fields.push_back(text);
    if (fields.size() > 3)
        holding.Refuse(holding.notANumber);
    constexpr std::string_view Digits = "0123456789";
    Wide seconds = 0;
    for (std::size_t index = 0; index < fields.size(); ++index) {
        const std::string_view field = fields[index];
        if (field.empty() || (index > 0 && field.size() != 2) ||
            field.find_first_not_of(Digits) != std::string_view::npos)
            holding.Refuse(holding.notANumber);
        const Wide value = holding.Units(field, separator);
        if (index > 0 && value >= 60 * TypedUnit)
            holding.Refuse(holding.notANumber);
        seconds = seconds * 60 + value;
    }
    return seconds;
}

// The holding time in typed units of a second.
Wide HoldingSeconds(const Input& holding, char separator) {
    std::string_view text = holding.field.Trimmed();
    if (text.find(':') != std::string_view::npos)
        return ClockSeconds(holding, text, separator);
    struct Unit {
        std::string_view name;
        unsigned seconds;
    };
    constexpr std::array<Unit, 3> Units{Unit{"min", 60}, Unit{"s", 1}, Unit{"h", 3600}};
    unsigned factor = 1;
    for (const Unit& unit : Units) {
        if (text.size() > unit.name.size() && text.ends_with(unit.name)) {
            text = TrimBlanks(text.substr(0, text.size() - unit.name.size()));
            factor = unit.seconds;
            break;
        }
    }
    return holding.Units(text, separator) * factor;
}

} // namespace

CallTraffic TrafficFromCalls(std::string_view calls, std::string_view holding, char separator) {
    const Input callsInput = CallsInput(calls);
    RefuseThousandsPoints(callsInput, separator);
    const Wide callUnits = callsInput.Within(
        callsInput.Units(callsInput.field.Trimmed(), separator), MaxCalls, separator);
    const Input holdingInput = HoldingInput(holding, separator);
    const Wide secondUnits = holdingInput.Within(HoldingSeconds(holdingInput, separator),
                                                 MaxHoldingHours * 3600, separator);
    return Quotient(callUnits * secondUnits, 3600 * TypedUnit * TypedUnit, separator);
}

CallTraffic TrafficFromCcs(std::string_view ccs, char separator) {
    const Input ccsInput = CcsInput(ccs);
    RefuseThousandsPoints(ccsInput, separator);
    return Quotient(
        ccsInput.Within(ccsInput.Units(ccsInput.field.Trimmed(), separator), MaxCcs, separator),
        CcsPerErlang * TypedUnit, separator);
}

} // namespace trunkwise
