#include "calc/requests/planner.h"

#include "calc/erlang/exact_blocking.h"
#include "calc/erlang/last_holding.h"
#include "calc/erlang/retries.h"
#include "calc/numbers/refusal.h"
#include "calc/numbers/significant_text.h"
#include "calc/numbers/typed_field.h"
#include "calc/tables/erlang_table.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace trunkwise {

namespace {

using namespace planner_limits;

[[noreturn]] void RefuseAnswer(PlannerField field, std::string reason) {
    throw RequestRefused(field, std::move(reason), true);
}

// What a refusal calls the values a field accepts.
const char* Noun(PlannerField field) {
    switch (field) {
    case PlannerField::Traffic:
        return "traffic";
    case PlannerField::Blocking:
        return "blocking";
    case PlannerField::Retry:
        return "retry shares";
    case PlannerField::Step:
        return "steps";
    case PlannerField::Lines:
        break;
    }
    return "line counts";
}

// The texts of a request, each trimmed once; the unknown's is not read.
struct Fields {
    TypedField traffic;
    TypedField blocking;
    TypedField lines;
    TypedField step;
    TypedField retry;

    Fields(const PlannerTexts& texts, Quantity unknown)
        : traffic(PlannerField::Traffic, Known(texts.traffic, unknown, Quantity::Erlang))
        , blocking(PlannerField::Blocking, Known(texts.blocking, unknown, Quantity::Blocking))
        , lines(PlannerField::Lines, Known(texts.lines, unknown, Quantity::Lines))
        , step(PlannerField::Step, texts.step)
        , retry(PlannerField::Retry, texts.retry) {}

    static std::string_view Known(const std::string& text, Quantity unknown, Quantity field) {
        return unknown == field ? std::string_view() : std::string_view(text);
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

// Refusals write the program's numbers with the separator typed; the answer
// itself is written with the one printed.
void AnswerLines(PlannerAnswer& answer, char typed) {
    answer.lines = LeastLines(answer.traffic, {answer.blocking}, answer.retry).front();
    if (answer.lines > MostLines)
        RefuseAnswer(PlannerField::Lines,
                     AnswerOutsideReason(LinesText(answer.lines), Noun(PlannerField::Lines),
                                         PlannerRange(PlannerField::Lines), typed));
    answer.text = std::to_string(answer.lines);
}

void AnswerBlocking(PlannerAnswer& answer, char typed, char printed, const Fields& fields) {
    if (!HasSteadyState(answer.traffic, answer.retry, answer.lines))
        RefuseAnswer(PlannerField::Blocking,
                     "there is no steady state: when every blocked caller retries, " +
                         SeparatorForPoints(std::string(fields.traffic.Trimmed()), typed) +
                         " erlangs on " + LinesText(answer.lines) +
                         " are blocked ever more often; a blocking needs more lines than erlangs");
    const Significant figure = BlockingFigure(answer.traffic, answer.lines, answer.retry);
    answer.blocking = DecimalOf(figure);
    answer.text = SignificantText(figure, printed);
    // A blocking below the lowest target is still an answer: only one above
    // the highest could not be typed back in.
    if (Compare(answer.blocking, DecimalOf(HighestBlocking)) > 0)
        RefuseAnswer(PlannerField::Blocking,
                     AnswerOutsideReason("a blocking of " + SignificantText(figure, typed),
                                         Noun(PlannerField::Blocking),
                                         PlannerRange(PlannerField::Blocking), typed));
}

void AnswerTraffic(PlannerAnswer& answer, char typed, char printed, const Fields& fields) {
    const std::uint64_t finest = FinestStepUnitsFor(answer.lines, answer.blocking);
    if (fields.step.Empty()) {
        answer.stepUnits = std::max(DefaultStepUnits, finest);
        answer.stepChosen = answer.stepUnits != DefaultStepUnits;
    } else {
        const Decimal step = fields.step.Number(typed);
        if (const std::optional<std::string> fault =
                StepFault(step, answer.lines, answer.blocking, fields.blocking.Trimmed(), typed))
            fields.step.Refuse(*fault);
        answer.stepUnits = *WholeUnits(step, StepDecimals);
    }
    answer.stepText = StepText(answer.stepUnits, printed);
    const std::uint64_t steps =
        MostSteps(answer.lines, answer.blocking, answer.stepUnits, answer.retry);
    if (steps == 0) {
        std::string reason = "no positive multiple of the step " +
                             StepText(answer.stepUnits, typed) +
                             " erlangs is within a blocking of " +
                             SeparatorForPoints(std::string(fields.blocking.Trimmed()), typed) +
                             " on " + LinesText(answer.lines);
        const std::uint64_t finestSteps =
            MostSteps(answer.lines, answer.blocking, finest, answer.retry);
        if (finestSteps == 0)
            reason += ", nor of any step the planner accepts";
        else
            reason +=
                "; a step of at most " + StepText(finestSteps * finest, typed) + " erlangs is";
        RefuseAnswer(PlannerField::Traffic, reason);
    }
    const std::uint64_t units = steps * answer.stepUnits;
    answer.traffic = DecimalOfUnits(units, StepDecimals);
    answer.text = TrafficText(units, answer.stepUnits, printed);
    // A multiple of a step chosen for the reach is no figure the user asked
    // for: the refusal gives only its side of the range.
    const AcceptedRange traffic = PlannerRange(PlannerField::Traffic);
    if (!traffic.Contains(answer.traffic))
        RefuseAnswer(PlannerField::Traffic,
                     AnswerOutsideReason((answer.stepChosen
                                              ? "above " + SeparatorForPoints(MostTraffic, typed)
                                              : TrafficText(units, answer.stepUnits, typed)) +
                                             " erlangs",
                                         Noun(PlannerField::Traffic), traffic, typed));
}

} // namespace

AcceptedRange PlannerRange(PlannerField field) {
    switch (field) {
    case PlannerField::Traffic:
        return {AcceptedRange::Bounds::Closed, LeastTraffic, MostTraffic, "erlangs"};
    case PlannerField::Blocking:
        return AcceptedTargets();
    case PlannerField::Retry:
        return AcceptedRetryShares();
    case PlannerField::Lines:
        break;
    case PlannerField::Step:
        return AcceptedSteps();
    }
    return WholeNumbers(1, MostLines);
}

std::string PlannerRangeText(PlannerField field, char separator) {
    return RangeText(PlannerRange(field), separator);
}

PlannerAnswer Plan(Quantity unknown, const PlannerTexts& texts, char typedSeparator,
                   char printedSeparator) {
    const char typed = typedSeparator;
    const Fields fields(texts, unknown);
    PlannerAnswer answer;
    answer.unknown = unknown;
    for (const Quantity field : KnownFields(unknown)) {
        switch (field) {
        case Quantity::Erlang:
            answer.traffic =
                fields.traffic.Within(fields.traffic.Number(typed), Noun(PlannerField::Traffic),
                                      PlannerRange(PlannerField::Traffic), typed);
            break;
        case Quantity::Blocking:
            answer.blocking = fields.blocking.FractionWithin(typed, Noun(PlannerField::Blocking),
                                                             PlannerRange(PlannerField::Blocking));
            break;
        case Quantity::Lines:
            answer.lines = static_cast<int>(
                fields.lines.Count(fields.lines.Number(typed), Noun(PlannerField::Lines),
                                   PlannerRange(PlannerField::Lines), typed));
            break;
        }
    }
    answer.retry = ReadRetryShare(fields.retry, typed);
    switch (unknown) {
    case Quantity::Lines:
        AnswerLines(answer, typed);
        break;
    case Quantity::Blocking:
        AnswerBlocking(answer, typed, printedSeparator, fields);
        break;
    case Quantity::Erlang:
        AnswerTraffic(answer, typed, printedSeparator, fields);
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
