#pragma once

// Figures that let a user check an answer and see its margin: the blocking
// one line either side of a line count, or at the traffic answer and the
// next grid value above it, then the carried and the lost traffic and the
// mean occupancy of a line. They are read from the field texts an answered
// request leaves, so they describe the answer as the user reads it, and are
// computed with the exact Erlang B recurrence, without the request's cut-off
// below a blocking of 0.0001. The command line's --explain prints them and
// the page shows them, with its chart drawn from BlockingCurve.

#include "calc/numbers/number_text.h"
#include "calc/requests/calculation.h"

#include <array>
#include <string>
#include <vector>

namespace trunkwise {

// What a check figure gives, for a front to pick it by; its name says it
// in words.
enum class FigureKind {
    // At the traffic answer, or one step above it.
    BlockingAt,
    // One line either side of the lines, or on them.
    BlockingWith,
    Carried,
    Lost,
    Occupancy,
    // With callers who retry.
    Offered,
    Retried,
    FinallyLost,
};

struct CheckFigure {
    FigureKind kind = FigureKind::Carried;
    // "blocking with 14 lines", "carried traffic in erlangs", ...
    std::string name;
    // Five significant digits with the settings' separator.
    std::string value;
};

// "1 line", "14 lines".
std::string LinesText(int lines);

// The figures, each named once here: the blocking at erlangs (as printed),
// the blocking with lines, and the traffic figures (Carried and after).
CheckFigure BlockingAtFigure(const std::string& erlangs, std::string value);
CheckFigure BlockingWithFigure(int lines, std::string value);
CheckFigure NamedFigure(FigureKind kind, std::string value);

struct AnswerCheck {
    long double traffic = 0;
    int lines = 0;
    // The blocking of traffic on lines.
    long double blocking = 0;
    // The blocking the user asked for, or for a blocking request its answer.
    long double target = 0;
    std::vector<CheckFigure> figures;
};

// texts: the traffic, blocking and lines fields after a request has written
// its answer into unknown's. Throws what reading a field throws when the
// texts are not those of an answered request.
AnswerCheck CheckAnswer(Quantity unknown, const std::array<std::string, 3>& texts,
                        const TFormatSettings& settings);

// Exact Erlang B blocking of traffic on 1, 2, ... lastLines lines.
std::vector<long double> BlockingCurve(long double traffic, int lastLines);

// Five significant digits, in exponent form below 0.0001 ("1.2346e-07").
std::string FigureText(long double value, const TFormatSettings& settings);

} // namespace trunkwise
