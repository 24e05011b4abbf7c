#pragma once

// The planner's request: two of traffic, blocking and lines as typed, and
// the third by the exact rule of the tables, over ranges far beyond the
// window's. The window keeps DoCalculation (calculation.h) and its own
// ranges, grid and messages; the command line and the page answer here by
// default. Every comparison is exact (exact_blocking.h), so a traffic answer
// is the table's cell for the same lines, target and step, and a blocking
// answer is the exact blocking correctly rounded to five significant digits
// (significant_text.h writes it). Refusals say which field and why; each
// front names the field its own way.

#include "calc/numbers/exact_decimal.h"
#include "calc/numbers/refusal.h"
#include "calc/numbers/significant_text.h"
#include "calc/requests/answer_check.h"
#include "calc/requests/calculation.h"
#include "calc/tables/erlang_table.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace trunkwise {

// What the planner accepts, and what it answers: an answer its own range
// would refuse as input is refused, so every answer can be typed back in,
// except a blocking below the lowest target, which is answered however small.
// The ranges are the tables', whose rows every answer agrees with, and
// are bounded as theirs are: a close call that the bounds of a few limbs
// leave open is settled in whole numbers, whose cost grows with the square
// of the lines (exact_blocking.h).
namespace planner_limits {
inline constexpr const char* LeastTraffic = "0.000001";
inline constexpr const char* MostTraffic = table_limits::MostTraffic;
inline constexpr int MostLines = table_limits::MostLines;
inline constexpr const char* LowestBlocking = table_limits::LowestTarget;
inline constexpr const char* HighestBlocking = table_limits::HighestTarget;
inline constexpr const char* LeastRetry = table_limits::LeastRetry;
inline constexpr const char* MostRetry = table_limits::MostRetry;
// The step of a traffic answer unless one is typed, in step units: a
// table's.
inline constexpr std::uint64_t DefaultStepUnits = table_limits::DefaultStepUnits;
} // namespace planner_limits

// The texts of a request as typed, with the user's separator or a point.
// The unknown's own text is not read.
struct PlannerTexts {
    std::string traffic;
    // A fraction or a percentage: "0.05", "5%", "5 %".
    std::string blocking;
    std::string lines;
    // The traffic answer's step; empty for the default (or, where the
    // tables refuse it for the reach, the finest step they accept).
    std::string step;
    // The share of blocked callers who try again (retries.h), a fraction or
    // a percentage; empty for none. The traffic is then the fresh traffic,
    // and the blocking the blocking per attempt.
    std::string retry;
};

enum class PlannerField { Traffic, Blocking, Lines, Step, Retry };

struct PlannerAnswer {
    Quantity unknown = Quantity::Lines;
    // The answer as printed: "221", "0.033785", "9.729".
    std::string text;
    // The three values, exact: the known ones as typed, the answer as given
    // (for a blocking, the exact value's rounding is text; blocking here is
    // the typed target or, for a blocking answer, that rounding).
    Decimal traffic;
    Decimal blocking;
    int lines = 0;
    // A traffic answer's step in step units (exact_blocking.h), its text as
    // printed, and whether it was chosen for the reach rather than being the
    // default or the one typed.
    std::uint64_t stepUnits = 0;
    std::string stepText;
    bool stepChosen = false;
    // The retry share as read; zero for none.
    Decimal retry;
};

// Reads and checks the known texts (in KnownFields order, so the first
// field at fault is the one named) and answers; throws RequestRefused
// (refusal.h) naming a PlannerField: the field whose text is refused, or the
// unknown's, with Answer(), for an answer that lies outside its range or
// cannot be given. typedSeparator is read beside the point and writes the
// program's own numbers in a refusal; printedSeparator goes into the answer.
PlannerAnswer Plan(Quantity unknown, const PlannerTexts& texts, char typedSeparator,
                   char printedSeparator);

// The figures that check a planner's answer: the blocking one line either
// side of the lines (or at the traffic answer and one step above it), the
// carried and the lost traffic and the mean occupancy of a line, and with
// retries the offered traffic with retries, the retried traffic and the
// share of callers finally lost; each correctly rounded to five significant
// digits however small. A blocking on lines without a steady state reads
// NoSteadyState.
struct PlannerFigures {
    std::vector<CheckFigure> figures;
    // The blocking (per attempt) on the answer's lines, for an answer of
    // lines or of blocking, whose figures give it: that of a blocking answer
    // is the answer.
    std::optional<Significant> blockingOnLines;
};

PlannerFigures PlannerCheck(const PlannerAnswer& answer, char printedSeparator);

inline constexpr const char* NoSteadyState = "none: no steady state";

// The ranges the fields accept, and as a refusal and a help text write them:
// "0.000001 to 10000 erlangs", "whole numbers from 1 to 10000", "1e-30 to
// 0.999".
AcceptedRange PlannerRange(PlannerField field);
std::string PlannerRangeText(PlannerField field, char separator);

} // namespace trunkwise
