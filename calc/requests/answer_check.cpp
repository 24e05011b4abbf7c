/*
 * Reads back the three field texts of an answered request and works out figures that show how
 * close the answer is. CheckAnswer parses the texts, takes the blocking from the last value of
 * BlockingCurve, and lists the blocking figures first and the traffic figures after them. The
 * builders pair a kind with its wording, so a front can pick a figure by kind and print its name
 * and value as they stand.
 */
#include "calc/requests/answer_check.h"

#include "calc/erlang/reciprocal_recurrence.h"

#include <utility>

namespace trunkwise {

namespace {

// Without a line every call is blocked, so the result is 1; the curve would then be empty and
// back() would have no element to read.
long double BlockingAt(long double traffic, int lines) {
    return lines < 1 ? 1 : BlockingCurve(traffic, lines).back();
}

std::string Erlangs(long double value, const TFormatSettings& settings) {
    return FloatToStrF(static_cast<Extended>(value), 3, settings);
}

// The blocking figures' names go on with where the blocking is.
const char* FigureName(FigureKind kind) {
    switch (kind) {
    case FigureKind::BlockingAt:
    case FigureKind::BlockingWith:
        break;
    case FigureKind::Carried:
        return "carried traffic in erlangs";
    case FigureKind::Lost:
        return "lost traffic in erlangs";
    case FigureKind::Occupancy:
        return "mean occupancy per line";
    case FigureKind::Offered:
        return "offered traffic with retries in erlangs";
    case FigureKind::Retried:
        return "retried traffic in erlangs";
    case FigureKind::FinallyLost:
        return "share of callers finally lost";
    }
    return "blocking";
}

} // namespace

std::string LinesText(int lines) {
    return std::to_string(lines) + (lines == 1 ? " line" : " lines");
}

CheckFigure BlockingAtFigure(const std::string& erlangs, std::string value) {
    return {FigureKind::BlockingAt,
            FigureName(FigureKind::BlockingAt) + std::string(" at ") + erlangs + " erlangs",
            std::move(value)};
}

CheckFigure BlockingWithFigure(int lines, std::string value) {
    return {FigureKind::BlockingWith,
            FigureName(FigureKind::BlockingWith) + std::string(" with ") + LinesText(lines),
            std::move(value)};
}

CheckFigure NamedFigure(FigureKind kind, std::string value) {
    return {kind, FigureName(kind), std::move(value)};
}

// The recurrence on 1/B adds only positive terms, so it loses nothing to
// cancellation; it runs in the widest type at hand.
std::vector<long double> BlockingCurve(long double traffic, int lastLines) {
    std::vector<long double> curve;
    // 1/B with no lines is 1. For 2 erlangs the steps give 1 + 1 * 1/2 = 1.5 and 1 + 1.5 * 2/2 =
    // 2.5, so the curve holds 0.6667 and 0.4.
    long double reciprocal = 1;
    for (int n = 1; n <= lastLines; ++n) {
        reciprocal = ReciprocalStep(reciprocal, n / traffic);
        curve.push_back(1 / reciprocal);
    }
    return curve;
}

// In the C locale whatever the process's is, then with the settings'
// separator: the figures follow the answer's separator, not setlocale's.
std::string FigureText(long double value, const TFormatSettings& settings) {
    // The # flag keeps trailing zeros, so 0.05 comes out as 0.050000, with its five significant
    // digits.
    std::string text = CLocaleText("%#.*Lg", 5, value);
    for (char& c : text)
        if (c == '.')
            c = settings.DecimalSeparator;
    return text;
}

AnswerCheck CheckAnswer(Quantity unknown, const std::array<std::string, 3>& texts,
                        const TFormatSettings& settings) {
    const auto read = [&](Quantity field) {
        return static_cast<long double>(
            StrToFloat(texts[static_cast<std::size_t>(field)], settings));
    };
    AnswerCheck check;
    check.traffic = read(Quantity::Erlang);
    check.lines = static_cast<int>(read(Quantity::Lines));
    check.target = read(Quantity::Blocking);
    check.blocking = BlockingAt(check.traffic, check.lines);
    const auto text = [&](long double value) {
        return FigureText(value, settings);
    };
    if (unknown == Quantity::Erlang) {
        // The answer is the last grid value below the target; the next one
        // reaches it.
        const long double next = check.traffic + 0.05L;
        // The answer is named by its own field text; the next grid value has no field, so it is
        // formatted here.
        check.figures.push_back(BlockingAtFigure(texts[0], text(check.blocking)));
        check.figures.push_back(
            BlockingAtFigure(Erlangs(next, settings), text(BlockingAt(next, check.lines))));
    } else {
        // An answer of 14 lines shows 13, 14 and 15; an answer of 1 line shows 1 and 2.
        for (int lines = check.lines - 1; lines <= check.lines + 1; ++lines)
            if (lines >= 1)
                check.figures.push_back(
                    BlockingWithFigure(lines, text(BlockingAt(check.traffic, lines))));
    }
    // With 2 erlangs on 2 lines the blocking is 0.4, so 1.2 erlangs are carried, 0.8 are lost and
    // a line is busy 0.6 of the time.
    const long double carried = check.traffic * (1 - check.blocking);
    check.figures.push_back(NamedFigure(FigureKind::Carried, text(carried)));
    check.figures.push_back(NamedFigure(FigureKind::Lost, text(check.traffic * check.blocking)));
    check.figures.push_back(NamedFigure(FigureKind::Occupancy, text(carried / check.lines)));
    return check;
}

} // namespace trunkwise
