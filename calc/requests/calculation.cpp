#include "calc/requests/calculation.h"

#include "calc/erlang/erlang_b.h"
#include "calc/erlang/line_search.h"
#include "calc/erlang/traffic_search.h"
#include "calc/numbers/exceptions.h"
#include "calc/numbers/number_text.h"

#include <array>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>

namespace trunkwise {

namespace {

// True when message is the parts end to end.
constexpr bool Says(std::string_view message, std::initializer_list<std::string_view> parts) {
    for (const std::string_view part : parts) {
        if (!message.starts_with(part))
            return false;
        message.remove_prefix(part.size());
    }
    return message.empty();
}

// A range changed without its message fails here, not in front of a user.
static_assert(Says(messages::TrafficRange,
                   {"Busy Hour Traffic must be between ", field_ranges::Traffic.lowestText, " and ",
                    field_ranges::Traffic.highestText, "."}));
static_assert(Says(messages::BlockingRange,
                   {"Blocking rate must be between ", field_ranges::Blocking.lowestText, " and ",
                    field_ranges::Blocking.highestText, "."}));
static_assert(Says(messages::LinesRange,
                   {"Line count must be between ", field_ranges::Lines.lowestText, " and ",
                    field_ranges::Lines.highestText, "."}));

double NarrowToDouble(Extended value) {
    const double narrowed = static_cast<double>(value);
    if (std::isinf(narrowed) && !std::isinf(value))
        throw EOverflow();
    return narrowed;
}

double ReadField(const CalculationFront& front, Quantity field) {
    return NarrowToDouble(StrToFloat(front.FieldText(field)));
}

// Both known fields are converted before any range is checked, and the second
// is not read once the first fails.
std::optional<std::pair<double, double>> ReadKnownFields(CalculationFront& front, Quantity first,
                                                         Quantity second) {
    try {
        const double firstValue = ReadField(front, first);
        const double secondValue = ReadField(front, second);
        return std::pair{firstValue, secondValue};
    } catch (const EConvertError&) {
        front.ShowMessage(messages::InvalidNumber);
        return std::nullopt;
    }
}

bool InRange(double value, const FieldRange& range) {
    return value >= range.lowest && value <= range.highest;
}

// The message a value read for field earns, or none. A fractional line count
// would pass the range but has no answer: Erlang B gives 0 for it, so the
// traffic search would never end and a blocking of "0.000" would be plainly
// wrong.
const char* FieldFault(Quantity field, double value) {
    switch (field) {
    case Quantity::Erlang:
        return InRange(value, field_ranges::Traffic) ? nullptr : messages::TrafficRange;
    case Quantity::Blocking:
        return InRange(value, field_ranges::Blocking) ? nullptr : messages::BlockingRange;
    case Quantity::Lines:
        if (!InRange(value, field_ranges::Lines))
            return messages::LinesRange;
        return value == std::floor(value) ? nullptr : messages::LinesWhole;
    }
    return nullptr;
}

bool CheckField(CalculationFront& front, Quantity field, double value) {
    const char* fault = FieldFault(field, value);
    if (fault)
        front.ShowMessage(fault);
    return fault == nullptr;
}

std::string FixedAnswer(Extended value) {
    return FloatToStrF(value, 3);
}

} // namespace

bool FieldAccepts(Quantity field, const std::string& text) {
    try {
        return FieldFault(field, NarrowToDouble(StrToFloat(text))) == nullptr;
    } catch (const Exception&) {
        // Not a number, or beyond the number range.
        return false;
    }
}

void DoCalculation(CalculationFront& front) {
    const Quantity unknown = front.Unknown();
    const std::array<Quantity, 2> fields = KnownFields(unknown);
    const auto known = ReadKnownFields(front, fields[0], fields[1]);
    if (!known || !CheckField(front, fields[0], known->first) ||
        !CheckField(front, fields[1], known->second))
        return;
    const auto value = [&](Quantity field) {
        return field == fields[0] ? known->first : known->second;
    };
    switch (unknown) {
    case Quantity::Erlang:
        front.SetFieldText(
            unknown, FixedAnswer(TrafficSearch(value(Quantity::Lines), value(Quantity::Blocking))));
        return;
    case Quantity::Blocking:
        front.SetFieldText(unknown,
                           FixedAnswer(ErlangB(value(Quantity::Erlang), value(Quantity::Lines))));
        return;
    case Quantity::Lines:
        front.SetFieldText(
            unknown, FloatToStr(LineSearch(value(Quantity::Erlang), value(Quantity::Blocking))));
        return;
    }
}

} // namespace trunkwise
