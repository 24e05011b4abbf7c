#pragma once

// Erlang B tables, as engineers plan with them: one row per number of lines
// and one column per blocking target, each cell the largest multiple of a
// traffic step that the lines carry within the target. (The reverse table,
// one row per traffic value, is a LeastLines of exact_blocking.h per row.)
// Targets and the step are exact decimals and every comparison is exact
// (exact_blocking.h), so a cell is the answer of its rule, ties included:
// B(cell) <= target < B(cell + step). Rows are
// handed out one by one as they are computed, so a front end can show each
// at once; they come in order, since each row's search starts from the
// rows above. table_request.h reads and checks the options first.

#include "calc/erlang/exact_blocking.h"
#include "calc/numbers/exact_decimal.h"
#include "calc/numbers/refusal.h"
#include "calc/numbers/typed_field.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trunkwise {

// What a table accepts: within these, every cell is exact and a table of
// up to 10,000 rows and 10 columns takes seconds.
namespace table_limits {
inline constexpr int MostLines = 10000;
// In step units (exact_blocking.h): a cell then prints exactly in
// StepDecimals decimals.
inline constexpr std::uint64_t FinestStepUnits = 1;
inline constexpr std::uint64_t CoarsestStepUnits = 1000 * StepUnitsPerErlang;
// The step unless one is given: the window's three decimals.
inline constexpr std::uint64_t DefaultStepUnits = 1000;
// The lowest a typed decimal reaches (MostTypedDigits): at the most
// traffic and lines, a request or a column of 10,000 rows there stays within
// a second (bench/calc_bench.cpp). Near 1 the window's own limit on targets.
inline constexpr const char* LowestTarget = "1e-30";
inline constexpr const char* HighestTarget = "0.999";
inline constexpr const char* MostTraffic = "10000";
// The traffic values a range of them makes at most: the rows of a table of
// the most lines.
inline constexpr std::size_t MostRangeValues = MostLines;
// The share of blocked callers who try again (retries.h).
inline constexpr const char* LeastRetry = "0";
inline constexpr const char* MostRetry = "1";
} // namespace table_limits

// What a table accepts, as refusals and help texts write it: the steps
// ("0.000001 to 1000 erlangs"), the targets and the retry shares.
AcceptedRange AcceptedSteps();
AcceptedRange AcceptedTargets();
AcceptedRange AcceptedRetryShares();

// The share of blocked callers who retry, from its field, as every request
// reads it: zero for an empty field, a fraction or a percentage otherwise.
Decimal ReadRetryShare(const TypedField& field, char separator);

// The finest step, in step units, at which a table of rows up to
// lastLines and targets up to highestTarget stays quick (erlang_table.cpp
// says why); a whole number of them, so a refusal can name it.
std::uint64_t FinestStepUnitsFor(int lastLines, const Decimal& highestTarget);

// Why a step is refused for rows up to lastLines and targets up to
// highestTarget (highestText as the user typed it), to follow the step's
// quoted text; nullopt when it is accepted. A step too fine for the rows'
// reach is refused before one that is no whole number of millionths, so that
// the coarser step the second names is accepted in its turn.
std::optional<std::string> StepFault(const Decimal& step, int lastLines,
                                     const Decimal& highestTarget, std::string_view highestText,
                                     char separator);

// The decimals a cell of a step shows: three, as the window does, or as
// many more as the step needs.
int ShownDecimals(std::uint64_t stepUnits);

// A step's units (millionths of an erlang) in as few decimals as they need,
// as refusals and help texts write a step: "0.000002", "1000".
std::string StepText(std::uint64_t units, char separator = '.');

// For each row, in order: its line count and, per target, the number of steps
// in its cell.
using TrafficRow = std::function<void(int lines, const std::vector<std::uint64_t>& steps)>;

// Rows for lines firstLines..lastLines (1 or more), every lineStep-th count
// from the first, columns for targets (strictly between 0 and 1): the largest
// k with B(k * step) <= target, the step given in step units. With a retry
// share (retries.h; zero for none), k * step is the fresh traffic and B the
// blocking per attempt.
void TrafficTable(int firstLines, int lastLines, const std::vector<Decimal>& targets,
                  std::uint64_t stepUnits, const TrafficRow& row, const Decimal& retry = {},
                  int lineStep = 1);

} // namespace trunkwise
