#include "calc/requests/planner.h"

#include "calc/erlang/exact_blocking.h"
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
        if (const std::optional<std::string> fault =
                StepFault(step, answer.lines, answer.blocking, TrimBlanks(blockingText)))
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

// The blocking figures are proven as the blocking answer is; the traffic
// figures are rounded from the logarithms, far within their five digits.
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
    const auto figure = [&](std::string name, long double log10Value) {
        figures.push_back(
            {std::move(name), SignificantText(SignificantNear(log10Value), printedSeparator)});
    };
    figure("carried traffic in erlangs", carried);
    figure("lost traffic in erlangs", logTraffic - logs.last);
    figure("mean occupancy per line", carried - std::log10(static_cast<long double>(answer.lines)));
    return figures;
}

} // namespace trunkwise
