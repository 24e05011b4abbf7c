#include "calc/requests/planner.h"

#include "calc/erlang/exact_blocking.h"
#include "calc/numbers/big_unsigned.h"
#include "calc/numbers/quoted_text.h"
#include "calc/numbers/significant_text.h"
#include "calc/tables/erlang_table.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace trunkwise {

namespace {

using namespace planner_limits;

[[noreturn]] void Refuse(PlannerField field, std::string reason, bool answer = false) {
    throw PlannerRefused({field, std::move(reason), answer});
}

[[noreturn]] void RefuseText(PlannerField field, std::string_view text, const std::string& why) {
    Refuse(field, QuotedText(text) + " " + why);
}

std::string Printed(std::string text, char separator) {
    std::replace(text.begin(), text.end(), '.', separator);
    return text;
}

std::string Lines(int lines) {
    return std::to_string(lines) + (lines == 1 ? " line" : " lines");
}

bool Within(const Decimal& value, const char* lowest, const char* highest) {
    return Compare(value, DecimalOf(lowest)) >= 0 && Compare(value, DecimalOf(highest)) <= 0;
}

struct Reader {
    char typed;
    char printed;

    Decimal Read(PlannerField field, const std::string& text, bool fraction = false) const {
        DecimalReading reading = fraction ? ReadFraction(text, typed) : ReadDecimal(text, typed);
        if (!reading.value)
            RefuseText(field, text, FaultReason(reading.fault));
        return std::move(*reading.value);
    }

    Decimal Traffic(const std::string& text) const {
        Decimal traffic = Read(PlannerField::Traffic, text);
        if (!Within(traffic, LeastTraffic, MostTraffic))
            RefuseText(PlannerField::Traffic, text, Outside(PlannerField::Traffic));
        return traffic;
    }

    Decimal Blocking(const std::string& text) const {
        Decimal blocking = Read(PlannerField::Blocking, text, true);
        if (!Within(blocking, LowestBlocking, HighestBlocking))
            RefuseText(PlannerField::Blocking, text, Outside(PlannerField::Blocking));
        return blocking;
    }

    int LineCount(const std::string& text) const {
        const std::optional<std::uint64_t> lines = WholeUnits(Read(PlannerField::Lines, text), 0);
        if (!lines || *lines < 1 || *lines > std::uint64_t(MostLines))
            RefuseText(PlannerField::Lines, text, Outside(PlannerField::Lines));
        return static_cast<int>(*lines);
    }

    std::string Outside(PlannerField field) const {
        switch (field) {
        case PlannerField::Traffic:
            return "is outside the accepted traffic, " + PlannerRangeText(field, printed);
        case PlannerField::Blocking:
            return "is outside the accepted blocking, " + PlannerRangeText(field, printed);
        case PlannerField::Lines:
        case PlannerField::Step:
            break;
        }
        return "is outside the accepted line counts, " + PlannerRangeText(field, printed);
    }
};

// log10 of 1/B on lines lines and on one line fewer (1/B(0) = 1), from the
// recurrence in long double with its value scaled down by powers of two
// as it grows, so that no blocking is too small for it. Exact to about
// 10^-14 relatively, enough to propose five digits for a proof to settle.
struct LogReciprocals {
    long double last;
    long double before;
};

LogReciprocals LogReciprocalsOf(const Decimal& traffic, int lines) {
    constexpr long double Scale = 0x1p-1024L;
    constexpr long double ScaleLog10 = 1024 * 0.30102999566398119521373889472449302677L;
    const long double inverse = 1 / Approximate<long double>(traffic).value;
    long double reciprocal = 1;
    long double before = 1;
    long double one = 1;
    long double scaled = 0;
    long double scaledBefore = 0;
    for (int k = 1; k <= lines; ++k) {
        before = reciprocal;
        scaledBefore = scaled;
        reciprocal = reciprocal * (static_cast<long double>(k) * inverse) + one;
        if (reciprocal > 0x1p1024L) {
            reciprocal *= Scale;
            one *= Scale;
            scaled += ScaleLog10;
        }
    }
    return {std::log10(reciprocal) + scaled, std::log10(before) + scaledBefore};
}

// The exact blocking rounded half up to five significant digits, proven by
// its midpoints: B lies at or above the lower one and below the upper one.
Significant BlockingFigure(const Decimal& traffic, int lines) {
    Significant figure = SignificantNear(-LogReciprocalsOf(traffic, lines).last);
    for (;;) {
        if (CompareBlocking(traffic, lines, LowerMidpoint(figure)) < 0)
            figure = NextDown(figure);
        else if (CompareBlocking(traffic, lines, UpperMidpoint(figure)) >= 0)
            figure = NextUp(figure);
        else
            return figure;
    }
}

std::string TrafficText(std::uint64_t units, std::uint64_t stepUnits, char separator) {
    return FixedUnits(units, StepDecimals, ShownDecimals(stepUnits), separator);
}

// The largest multiple of the step within the target on the lines, in steps:
// a one-row table.
std::uint64_t MostSteps(int lines, const Decimal& target, std::uint64_t stepUnits) {
    std::uint64_t most = 0;
    TrafficTable(lines, lines, {target}, stepUnits,
                 [&](int, const std::vector<std::uint64_t>& steps) { most = steps.front(); });
    return most;
}

void AnswerLines(PlannerAnswer& answer, char separator) {
    answer.lines = LeastLines(answer.traffic, {answer.blocking}).front();
    if (answer.lines > MostLines)
        Refuse(PlannerField::Lines,
               "the answer, " + Lines(answer.lines) + ", is outside the accepted line counts, " +
                   PlannerRangeText(PlannerField::Lines, separator),
               true);
    answer.text = std::to_string(answer.lines);
}

void AnswerBlocking(PlannerAnswer& answer, char separator) {
    const Significant figure = BlockingFigure(answer.traffic, answer.lines);
    answer.blocking = DecimalOf(figure);
    answer.text = SignificantText(figure, separator);
    if (!Within(answer.blocking, LowestBlocking, HighestBlocking))
        Refuse(PlannerField::Blocking,
               "the answer, a blocking of " + answer.text + ", is outside the accepted blocking, " +
                   PlannerRangeText(PlannerField::Blocking, separator),
               true);
}

void AnswerTraffic(PlannerAnswer& answer, const Reader& reader, const std::string& stepText,
                   const std::string& blockingText) {
    const std::uint64_t finest = FinestStepUnitsFor(answer.lines, answer.blocking);
    if (TrimBlanks(stepText).empty()) {
        answer.stepUnits = std::max(DefaultStepUnits, finest);
        answer.stepChosen = answer.stepUnits != DefaultStepUnits;
    } else {
        const Decimal step = reader.Read(PlannerField::Step, stepText);
        if (const std::optional<std::string> fault = StepFault(
                step, answer.lines, answer.blocking, TrimBlanks(blockingText), reader.printed))
            RefuseText(PlannerField::Step, stepText, *fault);
        answer.stepUnits = *WholeUnits(step, StepDecimals);
    }
    answer.stepText = Printed(StepText(answer.stepUnits), reader.printed);
    const std::uint64_t steps = MostSteps(answer.lines, answer.blocking, answer.stepUnits);
    const std::string within = "a blocking of " +
                               Printed(std::string(TrimBlanks(blockingText)), reader.printed) +
                               " on " + Lines(answer.lines);
    if (steps == 0) {
        std::string reason =
            "no positive multiple of the step " + answer.stepText + " erlangs is within " + within;
        const std::uint64_t finestSteps = MostSteps(answer.lines, answer.blocking, finest);
        if (finestSteps == 0)
            reason += ", nor of any step the planner accepts";
        else
            reason += "; a step of at most " +
                      Printed(StepText(finestSteps * finest), reader.printed) + " erlangs is";
        Refuse(PlannerField::Traffic, reason, true);
    }
    const std::uint64_t units = steps * answer.stepUnits;
    answer.traffic = DecimalOfUnits(units, StepDecimals);
    answer.text = TrafficText(units, answer.stepUnits, reader.printed);
    if (!Within(answer.traffic, LeastTraffic, MostTraffic))
        Refuse(PlannerField::Traffic,
               "the answer, " + answer.text + " erlangs, is outside the accepted traffic, " +
                   PlannerRangeText(PlannerField::Traffic, reader.printed),
               true);
}

} // namespace

PlannerRefused::PlannerRefused(PlannerRefusal refusal)
    : std::runtime_error(refusal.reason)
    , refusal_(std::move(refusal)) {}

std::string PlannerRangeText(PlannerField field, char printedSeparator) {
    switch (field) {
    case PlannerField::Traffic:
        return Printed(std::string(LeastTraffic) + " to " + MostTraffic + " erlangs",
                       printedSeparator);
    case PlannerField::Blocking:
        return Printed(std::string(LowestBlocking) + " to " + HighestBlocking, printedSeparator);
    case PlannerField::Lines:
        break;
    case PlannerField::Step:
        return Printed(StepText(table_limits::FinestStepUnits) + " to " +
                           StepText(table_limits::CoarsestStepUnits) + " erlangs",
                       printedSeparator);
    }
    return "whole numbers from 1 to " + std::to_string(MostLines);
}

PlannerAnswer Plan(Quantity unknown, const PlannerTexts& texts, char typedSeparator,
                   char printedSeparator) {
    const Reader reader{typedSeparator, printedSeparator};
    PlannerAnswer answer;
    answer.unknown = unknown;
    for (const Quantity field : KnownFields(unknown)) {
        switch (field) {
        case Quantity::Erlang:
            answer.traffic = reader.Traffic(texts.traffic);
            break;
        case Quantity::Blocking:
            answer.blocking = reader.Blocking(texts.blocking);
            break;
        case Quantity::Lines:
            answer.lines = reader.LineCount(texts.lines);
            break;
        }
    }
    switch (unknown) {
    case Quantity::Lines:
        AnswerLines(answer, printedSeparator);
        break;
    case Quantity::Blocking:
        AnswerBlocking(answer, printedSeparator);
        break;
    case Quantity::Erlang:
        AnswerTraffic(answer, reader, texts.step, texts.blocking);
        break;
    }
    return answer;
}

namespace {

// whole × 10^exponent, exactly.
struct Scaled {
    BigUnsigned whole;
    std::int64_t exponent = 0;
};

Scaled ScaledOf(const Decimal& value) {
    return {BigUnsigned::FromDigits(value.digits), value.IsZero() ? 0 : value.exponent};
}

Scaled operator*(const Scaled& a, const Scaled& b) {
    return {a.whole * b.whole, a.exponent + b.exponent};
}

// Brings both to the smaller exponent.
void Align(Scaled& a, Scaled& b) {
    Scaled& larger = a.exponent > b.exponent ? a : b;
    const std::int64_t smaller = std::min(a.exponent, b.exponent);
    larger.whole *= BigUnsigned::PowerOfTen(std::uint64_t(larger.exponent - smaller));
    larger.exponent = smaller;
}

Scaled operator+(Scaled a, Scaled b) {
    Align(a, b);
    a.whole += b.whole;
    return a;
}

int Sign(Scaled a, Scaled b) {
    Align(a, b);
    const std::strong_ordering order = a.whole <=> b.whole;
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

// The traffic figures, each a function of the exact blocking B: the lost
// traffic A B, rising with B; the carried A (1 - B) and the occupancy of a
// line A (1 - B) / n, falling.
enum class TrafficFigure { Carried, Lost, Occupancy };

// B as numerator over denominator: a decimal bound over 1, or the exact
// fraction.
struct BlockingValue {
    Scaled numerator;
    Scaled denominator;
};

// The sign of figure(B) - value, in whole numbers.
int FigureSign(TrafficFigure figure, const Scaled& traffic, int lines, const BlockingValue& b,
               const Scaled& value) {
    const Scaled lost = traffic * b.numerator;
    switch (figure) {
    case TrafficFigure::Lost:
        return Sign(lost, value * b.denominator);
    case TrafficFigure::Carried:
        return Sign(traffic * b.denominator, lost + value * b.denominator);
    case TrafficFigure::Occupancy:
        break;
    }
    return Sign(traffic * b.denominator,
                lost + Scaled{BigUnsigned(std::uint64_t(lines)), 0} * value * b.denominator);
}

// A decimal of seventeen digits near 10^log10Value times factor.
Decimal DecimalNear(long double log10Value, long double factor) {
    constexpr int Digits = 17;
    const long double power = std::floor(log10Value);
    const long double scaled = std::pow(10.0L, log10Value - power + (Digits - 1)) * factor;
    Decimal value = DecimalOfUnits(static_cast<std::uint64_t>(std::llround(scaled)), 0);
    value.exponent += static_cast<std::int64_t>(power) - (Digits - 1);
    return value;
}

// Proves the traffic figures' rounding. Mostly a narrow interval around B,
// itself proven by two exact comparisons, settles which side of a midpoint a
// figure lies on; where it straddles one, B's exact fraction decides. Both
// ways no floating range limits how small a figure may be.
class FigureProof {
public:
    FigureProof(const Decimal& traffic, int lines, long double log10Blocking)
        : decimalTraffic_(traffic)
        , traffic_(ScaledOf(traffic))
        , lines_(lines) {
        // The estimate is good to about 1e-14; a bound a thousand times
        // wider is proven at once unless the comparisons find it false.
        const Decimal low = DecimalNear(log10Blocking, 1 - 1e-11L);
        const Decimal high = DecimalNear(log10Blocking, 1 + 1e-11L);
        if (CompareBlocking(traffic, lines, low) >= 0 && CompareBlocking(traffic, lines, high) <= 0)
            bounds_ = {BlockingValue{ScaledOf(low), {BigUnsigned(1), 0}},
                       BlockingValue{ScaledOf(high), {BigUnsigned(1), 0}}};
    }

    Significant Figure(TrafficFigure figure, long double log10Estimate) {
        Significant proposed = SignificantNear(log10Estimate);
        for (;;) {
            const int below = Side(figure, LowerMidpoint(proposed));
            const int above = Side(figure, UpperMidpoint(proposed));
            if (below < 0)
                proposed = NextDown(proposed);
            else if (above >= 0)
                proposed = NextUp(proposed);
            else
                return proposed;
        }
    }

private:
    // The sign of figure(B) - midpoint, exactly.
    int Side(TrafficFigure figure, const Decimal& midpoint) {
        const Scaled value = ScaledOf(midpoint);
        if (bounds_) {
            const int atLow = FigureSign(figure, traffic_, lines_, bounds_->first, value);
            const int atHigh = FigureSign(figure, traffic_, lines_, bounds_->second, value);
            if (atLow == atHigh && atLow != 0)
                return atLow;
        }
        if (!exact_) {
            Fraction blocking = BlockingFraction(decimalTraffic_, lines_);
            exact_ = BlockingValue{{std::move(blocking.numerator), 0},
                                   {std::move(blocking.denominator), 0}};
        }
        return FigureSign(figure, traffic_, lines_, *exact_, value);
    }

    const Decimal& decimalTraffic_;
    Scaled traffic_;
    int lines_;
    std::optional<std::pair<BlockingValue, BlockingValue>> bounds_;
    std::optional<BlockingValue> exact_;
};

} // namespace

// Every figure is proven: the blocking figures as the blocking answer is, the
// traffic figures by FigureProof.
std::vector<CheckFigure> PlannerCheck(const PlannerAnswer& answer, char printedSeparator) {
    std::vector<CheckFigure> figures;
    const auto blocking = [&](std::string name, const Decimal& traffic, int lines) {
        figures.push_back(
            {std::move(name), SignificantText(BlockingFigure(traffic, lines), printedSeparator)});
    };
    if (answer.unknown == Quantity::Erlang) {
        const std::uint64_t units = *WholeUnits(answer.traffic, StepDecimals);
        const std::uint64_t next = units + answer.stepUnits;
        blocking("blocking at " + answer.text + " erlangs", answer.traffic, answer.lines);
        blocking("blocking at " + TrafficText(next, answer.stepUnits, printedSeparator) +
                     " erlangs",
                 DecimalOfUnits(next, StepDecimals), answer.lines);
    } else {
        for (int lines = std::max(1, answer.lines - 1); lines <= answer.lines + 1; ++lines)
            blocking("blocking with " + Lines(lines), answer.traffic, lines);
    }
    // 1 - B = (x(n) - 1) / x(n) = x(n-1) (n / A) / x(n), with x = 1/B: no
    // cancellation near B = 1.
    const LogReciprocals logs = LogReciprocalsOf(answer.traffic, answer.lines);
    const long double logTraffic = std::log10(Approximate<long double>(answer.traffic).value);
    const long double logUnblocked =
        logs.before + std::log10(static_cast<long double>(answer.lines)) - logTraffic - logs.last;
    const long double carried = logTraffic + logUnblocked;
    FigureProof proof(answer.traffic, answer.lines, -logs.last);
    const auto figure = [&](std::string name, TrafficFigure which, long double log10Value) {
        figures.push_back(
            {std::move(name), SignificantText(proof.Figure(which, log10Value), printedSeparator)});
    };
    figure("carried traffic in erlangs", TrafficFigure::Carried, carried);
    figure("lost traffic in erlangs", TrafficFigure::Lost, logTraffic - logs.last);
    figure("mean occupancy per line", TrafficFigure::Occupancy,
           carried - std::log10(static_cast<long double>(answer.lines)));
    return figures;
}

} // namespace trunkwise
