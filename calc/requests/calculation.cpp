#include "calc/requests/calculation.h"

#include "calc/erlang/erlang_b.h"
#include "calc/erlang/line_search.h"
#include "calc/erlang/traffic_search.h"
#include "calc/numbers/exceptions.h"
#include "calc/numbers/number_text.h"

#include <cmath>
#include <optional>
#include <utility>

namespace trunkwise {

namespace {

// Bounds are extended constants: the doubles nearest "0.1" and "0.001" lie
// just above them and the one nearest "0.999" just below, so typing a bound
// itself is always accepted.
struct Range {
    Extended lowest;
    Extended highest;
    const char* message;
};

constexpr Range TrafficRange{0.1L, 180.0L, messages::TrafficRange};
constexpr Range BlockingRange{0.001L, 0.999L, messages::BlockingRange};
constexpr Range LinesRange{1.0L, 180.0L, messages::LinesRange};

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

bool CheckRange(CalculationFront& front, double value, const Range& range) {
    if (value >= range.lowest && value <= range.highest)
        return true;
    front.ShowMessage(range.message);
    return false;
}

// A fractional line count would pass the range but has no answer: Erlang B
// gives 0 for it, so the traffic search would never end and a blocking of
// "0.000" would be plainly wrong.
bool CheckLines(CalculationFront& front, double lines) {
    if (!CheckRange(front, lines, LinesRange))
        return false;
    if (lines == std::floor(lines))
        return true;
    front.ShowMessage(messages::LinesWhole);
    return false;
}

std::string FixedAnswer(Extended value) {
    return FloatToStrF(value, 3);
}

void SolveTraffic(CalculationFront& front) {
    const auto known = ReadKnownFields(front, Quantity::Lines, Quantity::Blocking);
    if (!known)
        return;
    const auto [lines, blocking] = *known;
    if (!CheckLines(front, lines) || !CheckRange(front, blocking, BlockingRange))
        return;
    front.SetFieldText(Quantity::Erlang, FixedAnswer(TrafficSearch(lines, blocking)));
}

void SolveBlocking(CalculationFront& front) {
    const auto known = ReadKnownFields(front, Quantity::Erlang, Quantity::Lines);
    if (!known)
        return;
    const auto [traffic, lines] = *known;
    if (!CheckRange(front, traffic, TrafficRange) || !CheckLines(front, lines))
        return;
    front.SetFieldText(Quantity::Blocking, FixedAnswer(ErlangB(traffic, lines)));
}

void SolveLines(CalculationFront& front) {
    const auto known = ReadKnownFields(front, Quantity::Erlang, Quantity::Blocking);
    if (!known)
        return;
    const auto [traffic, blocking] = *known;
    if (!CheckRange(front, traffic, TrafficRange) || !CheckRange(front, blocking, BlockingRange))
        return;
    front.SetFieldText(Quantity::Lines, FloatToStr(LineSearch(traffic, blocking)));
}

} // namespace

void DoCalculation(CalculationFront& front) {
    switch (front.Unknown()) {
    case Quantity::Erlang:
        SolveTraffic(front);
        return;
    case Quantity::Blocking:
        SolveBlocking(front);
        return;
    case Quantity::Lines:
        SolveLines(front);
        return;
    }
}

} // namespace trunkwise
