#include "calc/requests/planner.h"

#include "calc/erlang/exact_blocking.h"
#include "calc/erlang/last_holding.h"
#include "calc/erlang/retries.h"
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
            RefuseText(PlannerField::Blocking, text,
                       Outside(PlannerField::Blocking) +
                           PercentageHint(text, blocking, LowestBlocking, HighestBlocking));
        return blocking;
    }

    Decimal Retry(const std::string& text) const {
        if (TrimBlanks(text).empty())
            return {};
        Decimal retry = Read(PlannerField::Retry, text, true);
        if (!Within(retry, LeastRetry, MostRetry))
            RefuseText(PlannerField::Retry, text, Outside(PlannerField::Retry));
        return retry;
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
        case PlannerField::Retry:
            return "is outside the accepted retry shares, " + PlannerRangeText(field, printed);
        case PlannerField::Lines:
        case PlannerField::Step:
            break;
        }
        return "is outside the accepted line counts, " + PlannerRangeText(field, printed);
    }
};

// The figure a value rounds to, half up, proposed by a floating estimate of
// its log10 and proven at the midpoints: side gives the exact sign of the
// value minus a midpoint. The figure is the last whose lower midpoint the
// value reaches; mostly the estimate's, settled by two comparisons, and
// otherwise found by a gallop from it, so that an estimate far off costs a
// few comparisons more, not one per figure between.
template <typename Side> Significant ProvenFigure(long double log10Estimate, Side side) {
    const auto reaches = [&](std::int64_t index) {
        return side(LowerMidpoint(FigureOfIndex(index))) >= 0;
    };
    std::int64_t index = FigureIndex(SignificantNear(log10Estimate));
    if (!reaches(index)) {
        std::int64_t above = index;
        for (std::int64_t stride = 1; !reaches(index = above - stride); stride *= 2)
            above = index;
        return FigureOfIndex(LastHolding(index, std::optional<std::int64_t>(above), reaches));
    }
    return FigureOfIndex(LastHolding(index, std::optional<std::int64_t>(), reaches));
}

long double Estimate(const Decimal& value) {
    return Approximate<long double>(value).value;
}

// The blocking per attempt (the plain blocking without retries) rounded to
// five significant digits; the lines must have a steady state.
Significant BlockingFigure(const Decimal& traffic, int lines, const Decimal& retry) {
    return ProvenFigure(*Log10BlockingPerAttempt(Estimate(traffic), lines, Estimate(retry)),
                        [&](const Decimal& midpoint) {
                            return ComparePerAttempt(traffic, lines, retry, midpoint);
                        });
}

std::string TrafficText(std::uint64_t units, std::uint64_t stepUnits, char separator) {
    return FixedUnits(units, StepDecimals, ShownDecimals(stepUnits), separator);
}

// The largest multiple of the step within the target on the lines, in steps:
// a one-row table.
std::uint64_t MostSteps(int lines, const Decimal& target, std::uint64_t stepUnits,
                        const Decimal& retry) {
    std::uint64_t most = 0;
    TrafficTable(
        lines, lines, {target}, stepUnits,
        [&](int, const std::vector<std::uint64_t>& steps) { most = steps.front(); }, retry);
    return most;
}

void AnswerLines(PlannerAnswer& answer, char separator) {
    answer.lines = LeastLines(answer.traffic, {answer.blocking}, answer.retry).front();
    if (answer.lines > MostLines)
        Refuse(PlannerField::Lines,
               "the answer, " + LinesText(answer.lines) +
                   ", is outside the accepted line counts, " +
                   PlannerRangeText(PlannerField::Lines, separator),
               true);
    answer.text = std::to_string(answer.lines);
}

void AnswerBlocking(PlannerAnswer& answer, char separator, const std::string& trafficText) {
    if (!HasSteadyState(answer.traffic, answer.retry, answer.lines))
        Refuse(PlannerField::Blocking,
               "there is no steady state: when every blocked caller retries, " +
                   SeparatorForPoints(std::string(TrimBlanks(trafficText)), separator) +
                   " erlangs on " + LinesText(answer.lines) +
                   " are blocked ever more often; a blocking needs more lines than erlangs",
               true);
    const Significant figure = BlockingFigure(answer.traffic, answer.lines, answer.retry);
    answer.blocking = DecimalOf(figure);
    answer.text = SignificantText(figure, separator);
    // A blocking below the lowest target is still an answer: only one above
    // the highest could not be typed back in.
    if (Compare(answer.blocking, DecimalOf(HighestBlocking)) > 0)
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
    answer.stepText = StepText(answer.stepUnits, reader.printed);
    const std::uint64_t steps =
        MostSteps(answer.lines, answer.blocking, answer.stepUnits, answer.retry);
    const std::string within =
        "a blocking of " +
        SeparatorForPoints(std::string(TrimBlanks(blockingText)), reader.printed) + " on " +
        LinesText(answer.lines);
    if (steps == 0) {
        std::string reason =
            "no positive multiple of the step " + answer.stepText + " erlangs is within " + within;
        const std::uint64_t finestSteps =
            MostSteps(answer.lines, answer.blocking, finest, answer.retry);
        if (finestSteps == 0)
            reason += ", nor of any step the planner accepts";
        else
            reason += "; a step of at most " + StepText(finestSteps * finest, reader.printed) +
                      " erlangs is";
        Refuse(PlannerField::Traffic, reason, true);
    }
    const std::uint64_t units = steps * answer.stepUnits;
    answer.traffic = DecimalOfUnits(units, StepDecimals);
    answer.text = TrafficText(units, answer.stepUnits, reader.printed);
    // A multiple of a step chosen for the reach is no figure the user asked
    // for: the refusal gives only its side of the range.
    if (!Within(answer.traffic, LeastTraffic, MostTraffic))
        Refuse(PlannerField::Traffic,
               "the answer, " +
                   (answer.stepChosen ? "above " + SeparatorForPoints(MostTraffic, reader.printed)
                                      : answer.text) +
                   " erlangs, is outside the accepted traffic, " +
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
        return SeparatorForPoints(std::string(LeastTraffic) + " to " + MostTraffic + " erlangs",
                                  printedSeparator);
    case PlannerField::Blocking:
        return SeparatorForPoints(std::string(LowestBlocking) + " to " + HighestBlocking,
                                  printedSeparator);
    case PlannerField::Retry:
        return SeparatorForPoints(std::string(LeastRetry) + " to " + MostRetry, printedSeparator);
    case PlannerField::Lines:
        break;
    case PlannerField::Step:
        return SeparatorForPoints(StepText(table_limits::FinestStepUnits) + " to " +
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
    answer.retry = reader.Retry(texts.retry);
    switch (unknown) {
    case Quantity::Lines:
        AnswerLines(answer, printedSeparator);
        break;
    case Quantity::Blocking:
        AnswerBlocking(answer, printedSeparator, texts.traffic);
        break;
    case Quantity::Erlang:
        AnswerTraffic(answer, reader, texts.step, texts.blocking);
        break;
    }
    return answer;
}

namespace {

// The traffic figures. With A, R and n fixed, each is a function of the
// blocking per attempt P alone that rises or falls with it:
//   offered with retries E = A / (1 - R P), rising;
//   retried R E P and lost (1 - R) E P, rising;
//   share finally lost (1 - R) P / (1 - R P), rising;
//   carried E (1 - P) = A (1 - P) / (1 - R P), falling (A itself when R = 1);
//   mean occupancy of a line, the carried over n.
// So a figure lies on the same side of a midpoint m as P lies of the P* at
// which the figure equals m (on the other side where it falls). Each P* is a
// quotient of decimals, so one exact comparison (ComparePerAttempt) settles
// the side, and no floating format limits how small a figure may be.
enum class TrafficFigure { Carried, Lost, Occupancy, Offered, Retried, FinallyLost };

class TrafficFigures {
public:
    TrafficFigures(const Decimal& traffic, int lines, const Decimal& retry)
        : traffic_(traffic)
        , lines_(lines)
        , retry_(retry)
        , stay_(Difference(DecimalOf("1"), retry)) {
        const long double fresh = Estimate(traffic);
        const long double share = Estimate(retry);
        log10Blocking_ = *Log10BlockingPerAttempt(fresh, lines, share);
        const long double offered = fresh / (1 - share * std::pow(10.0L, log10Blocking_));
        // 1 - P = 1/B(n-1) (n / E) B(n): no cancellation near P = 1, nor in
        // 1 - R P = (1 - R) + R (1 - P).
        const LogReciprocals logs = Log10Reciprocals(offered, lines);
        log10Unblocked_ = logs.before + std::log10(static_cast<long double>(lines)) -
                          std::log10(offered) - logs.last;
        const long double unblocked = std::pow(10.0L, log10Unblocked_);
        log10Kept_ = std::log10((1 - share) + share * unblocked);
        log10Offered_ = std::log10(fresh) - log10Kept_;
        log10Retry_ = std::log10(share);
        log10Stay_ = std::log10(1 - share);
    }

    // The figure's text, or "0" for one that retrying every blocked call
    // makes nothing.
    std::string Text(TrafficFigure figure, char separator) const {
        if (stay_.IsZero() &&
            (figure == TrafficFigure::Lost || figure == TrafficFigure::FinallyLost))
            return "0";
        return SignificantText(
            ProvenFigure(Log10Estimate(figure),
                         [&](const Decimal& midpoint) { return Side(figure, midpoint); }),
            separator);
    }

private:
    long double Log10Estimate(TrafficFigure figure) const {
        const long double carried = log10Offered_ + log10Unblocked_;
        switch (figure) {
        case TrafficFigure::Carried:
            return carried;
        case TrafficFigure::Lost:
            return log10Stay_ + log10Offered_ + log10Blocking_;
        case TrafficFigure::Occupancy:
            return carried - std::log10(static_cast<long double>(lines_));
        case TrafficFigure::Offered:
            return log10Offered_;
        case TrafficFigure::Retried:
            return log10Retry_ + log10Offered_ + log10Blocking_;
        case TrafficFigure::FinallyLost:
            break;
        }
        return log10Stay_ + log10Blocking_ - log10Kept_;
    }

    // The sign of P - numerator / denominator.
    int PerAttempt(Decimal numerator, Decimal denominator) const {
        return ComparePerAttempt(traffic_, lines_, retry_,
                                 DecimalQuotient(std::move(numerator), std::move(denominator)));
    }

    // The sign of the figure minus m, exactly.
    int Side(TrafficFigure figure, const Decimal& m) const {
        switch (figure) {
        case TrafficFigure::Carried:
            return CarriedSide(m);
        case TrafficFigure::Occupancy:
            return CarriedSide(Product(m, DecimalOfUnits(std::uint64_t(lines_), 0)));
        case TrafficFigure::Offered:
            // E is above A for every P above 0 (R > 0).
            if (Compare(m, traffic_) <= 0)
                return 1;
            return PerAttempt(Difference(m, traffic_), Product(retry_, m));
        case TrafficFigure::Retried:
            return PerAttempt(m, Product(retry_, Sum(traffic_, m)));
        case TrafficFigure::Lost:
            return PerAttempt(m, Sum(Product(stay_, traffic_), Product(retry_, m)));
        case TrafficFigure::FinallyLost:
            break;
        }
        return PerAttempt(m, Sum(stay_, Product(retry_, m)));
    }

    // The carried traffic is below A for every P above 0, unless R = 1.
    int CarriedSide(const Decimal& m) const {
        if (stay_.IsZero())
            return Compare(traffic_, m);
        if (Compare(m, traffic_) >= 0)
            return -1;
        return -PerAttempt(Difference(traffic_, m), Difference(traffic_, Product(retry_, m)));
    }

    const Decimal& traffic_;
    int lines_;
    const Decimal& retry_;
    // 1 - R.
    Decimal stay_;
    long double log10Blocking_ = 0;
    long double log10Unblocked_ = 0;
    // log10 (1 - R P).
    long double log10Kept_ = 0;
    long double log10Offered_ = 0;
    long double log10Retry_ = 0;
    long double log10Stay_ = 0;
};

} // namespace

// Every figure is proven: the blocking figures as the blocking answer is, the
// traffic figures by TrafficFigures.
PlannerFigures PlannerCheck(const PlannerAnswer& answer, char printedSeparator) {
    PlannerFigures check;
    // The blocking on lines, none without a steady state.
    const auto blocking = [&](const Decimal& traffic, int lines) -> std::optional<Significant> {
        if (!HasSteadyState(traffic, answer.retry, lines))
            return std::nullopt;
        return BlockingFigure(traffic, lines, answer.retry);
    };
    const auto text = [&](const std::optional<Significant>& figure) {
        return figure ? SignificantText(*figure, printedSeparator) : NoSteadyState;
    };
    if (answer.unknown == Quantity::Erlang) {
        const std::uint64_t units = *WholeUnits(answer.traffic, StepDecimals);
        const std::uint64_t next = units + answer.stepUnits;
        check.figures.push_back(
            BlockingAtFigure(answer.text, text(blocking(answer.traffic, answer.lines))));
        check.figures.push_back(
            BlockingAtFigure(TrafficText(next, answer.stepUnits, printedSeparator),
                             text(blocking(DecimalOfUnits(next, StepDecimals), answer.lines))));
    } else {
        for (int lines = std::max(1, answer.lines - 1); lines <= answer.lines + 1; ++lines) {
            const std::optional<Significant> figure = blocking(answer.traffic, lines);
            if (lines == answer.lines)
                check.blockingOnLines = figure;
            check.figures.push_back(BlockingWithFigure(lines, text(figure)));
        }
    }
    const TrafficFigures traffic(answer.traffic, answer.lines, answer.retry);
    const auto figure = [&](FigureKind kind, TrafficFigure which) {
        check.figures.push_back(NamedFigure(kind, traffic.Text(which, printedSeparator)));
    };
    figure(FigureKind::Carried, TrafficFigure::Carried);
    figure(FigureKind::Lost, TrafficFigure::Lost);
    figure(FigureKind::Occupancy, TrafficFigure::Occupancy);
    if (!answer.retry.IsZero()) {
        figure(FigureKind::Offered, TrafficFigure::Offered);
        figure(FigureKind::Retried, TrafficFigure::Retried);
        figure(FigureKind::FinallyLost, TrafficFigure::FinallyLost);
    }
    return check;
}

} // namespace trunkwise
