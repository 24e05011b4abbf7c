#include "calc/tables/erlang_table.h"

#include "calc/erlang/exact_blocking.h"
#include "calc/erlang/last_holding.h"
#include "calc/erlang/retries.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace trunkwise {

// Every cell is at most reach = lastLines / (1 - highestTarget) erlangs, as
// the lines carry at most lastLines of what is offered: A (1 - B) <= n. The
// extended comparison leaves a close call only where the exact blocking lies
// within its relative bound, about 2^-61 n, of the target; near the answer 1/B
// falls with the traffic by at least about n / A^2, so the close calls lie in
// a band of at most 2^-61 reach^2 erlangs. Each grid value in it costs a run
// in binary128, some twenty times slower; a band under a fortieth of a step
// keeps those runs rare, and every table within the limits takes seconds.
std::uint64_t FinestStepUnitsFor(int lastLines, const Decimal& highestTarget) {
    const double reach = lastLines / (1 - Approximate<double>(highestTarget).value);
    const double finest = 40 * 0x1p-61 * reach * reach;
    const double units = std::ceil(finest * static_cast<double>(StepUnitsPerErlang));
    return std::max(table_limits::FinestStepUnits, static_cast<std::uint64_t>(units));
}

std::optional<std::string> StepFault(const Decimal& step, int lastLines,
                                     const Decimal& highestTarget, std::string_view highestText,
                                     char separator) {
    const AcceptedRange steps = AcceptedSteps();
    if (!steps.Contains(step))
        return OutsideReason("steps", steps, separator);
    const std::uint64_t coarser = UnitsRoundedUp(step, StepDecimals);
    const std::uint64_t finest = FinestStepUnitsFor(lastLines, highestTarget);
    if (coarser < finest)
        return TooFineReason("targets up to " + std::string(highestText) + " on up to " +
                                 std::to_string(lastLines) + " lines",
                             StepText(finest, separator));
    if (!WholeUnits(step, StepDecimals))
        return "is not a whole number of millionths of an erlang; the next coarser step is " +
               StepText(coarser, separator);
    return std::nullopt;
}

AcceptedRange AcceptedSteps() {
    using namespace table_limits;
    return {AcceptedRange::Bounds::Closed, StepText(FinestStepUnits), StepText(CoarsestStepUnits),
            "erlangs"};
}

AcceptedRange AcceptedTargets() {
    using namespace table_limits;
    return {AcceptedRange::Bounds::Closed, LowestTarget, HighestTarget, ""};
}

AcceptedRange AcceptedRetryShares() {
    using namespace table_limits;
    return {AcceptedRange::Bounds::Closed, LeastRetry, MostRetry, ""};
}

Decimal ReadRetryShare(const TypedField& field, char separator) {
    if (field.Empty())
        return {};
    return field.Within(field.Fraction(separator), "retry shares", AcceptedRetryShares(),
                        separator);
}

// The window shows traffic with three decimals; a finer step shows its own.
int ShownDecimals(std::uint64_t stepUnits) {
    constexpr int FewestDecimals = 3;
    int decimals = StepDecimals;
    for (std::uint64_t rest = stepUnits; decimals > FewestDecimals && rest % 10 == 0; rest /= 10)
        --decimals;
    return decimals;
}

std::string StepText(std::uint64_t units, char separator) {
    return PlainUnits(units, StepDecimals, separator);
}

namespace {

// One column's search state from row to row. Where the boundary lies is
// known as a fraction of a step from the logarithms of 1/B on either side of
// it, and it moves smoothly with the line count, so the next row's is guessed
// by extending the last three.
struct Column {
    std::array<double, 3> boundaries{};
    int rows = 0;
    // The answer of the row above, still within the target with more lines.
    std::uint64_t lastAnswer = 0;

    std::optional<double> Guess() const {
        if (rows == 0)
            return std::nullopt;
        if (rows == 1)
            return boundaries[0];
        if (rows == 2)
            return 2 * boundaries[0] - boundaries[1];
        return 3 * boundaries[0] - 3 * boundaries[1] + boundaries[2];
    }

    void Remember(double boundary) {
        boundaries = {boundary, boundaries[0], boundaries[1]};
        rows = std::min(rows + 1, 3);
    }
};

// The search of one cell: what is known of where the boundary lies.
struct Cell {
    std::uint64_t low;
    std::optional<std::uint64_t> high;
    std::optional<std::uint64_t> probe;
    std::size_t first = 0;
    double boundary = 0;
};

// A guess within what is known: low <= probe, probe + 1 < high.
std::optional<std::uint64_t> ProbeNear(double guess, const Cell& cell) {
    if (!std::isfinite(guess) || guess > 1e18)
        return std::nullopt;
    std::uint64_t probe = guess <= 0 ? 0 : static_cast<std::uint64_t>(guess);
    probe = std::max(probe, cell.low);
    if (cell.high) {
        if (*cell.high - cell.low < 2)
            return std::nullopt;
        probe = std::min(probe, *cell.high - 2);
    }
    return probe;
}

// Where a first row's boundary lies, in steps, with no row above to extend:
// the traffic A at which ln(1/B) meets ln(1/target), by Newton's method in
// double, kept within a bracket that starts at the reach (where B is at least
// the target) and bisected where a step leaves it or the recurrence
// overflows. With retries the boundary's offered traffic E is searched, and
// the fresh traffic there is E (1 - R b) (retries.h). Only a guess: the pairs
// settle the cell exactly.
std::optional<double> FirstBoundary(int lines, const Decimal& target, double divisor,
                                    std::uint64_t stepUnits) {
    const double goal = std::log(1 / Approximate<double>(target).value);
    double low = 0;
    double high = lines / (1 - Approximate<double>(target).value);
    double traffic = high;
    for (int round = 0; round < 40; ++round) {
        // x = 1/B and its derivative in the traffic.
        double x = 1;
        double slope = 0;
        const double inverse = 1 / traffic;
        for (int k = 1; k <= lines && x < 1e300; ++k) {
            const double ratio = k * inverse;
            slope = ratio * slope - x * ratio * inverse;
            x = 1 + x * ratio;
        }
        if (!(x < 1e300)) {
            low = traffic;
            traffic = (low + high) / 2;
            continue;
        }
        const double distance = std::log(x) - goal;
        (distance > 0 ? low : high) = traffic;
        const double next = traffic - distance / (slope / x);
        if (std::abs(next - traffic) * StepUnitsPerErlang < 0.25 * stepUnits)
            return next * divisor * StepUnitsPerErlang / stepUnits;
        traffic = next > low && next < high ? next : (low + high) / 2;
    }
    return traffic * divisor * StepUnitsPerErlang / stepUnits;
}

// Rounds of side-by-side pairs before a column falls back to bisection.
constexpr int PairRounds = 3;

} // namespace

// Each cell is searched first with a pair of neighbouring multiples around
// its guess, all columns' pairs in one batch. The pair brackets the boundary
// when one is within the target and the next not; otherwise where the
// logarithms of 1/B cross the target's tells the next pair. Signs are exact
// whatever the guess, so guesses only decide the time a cell takes.
void TrafficTable(int firstLines, int lastLines, const std::vector<Decimal>& targets,
                  std::uint64_t stepUnits, const TrafficRow& row, const Decimal& retry,
                  int lineStep) {
    using namespace table_limits;
    const auto traffic = [&](std::uint64_t steps, const Decimal& target) {
        return OfferedAt(DecimalOfUnits(steps * stepUnits, StepDecimals), retry, target);
    };
    std::vector<Column> columns(targets.size());
    std::vector<std::uint64_t> answers(targets.size());
    BlockingBatch batch(targets, retry);
    // Rows an equal number of lines apart keep the boundaries' guesses smooth.
    for (int lines = firstLines; lines <= lastLines; lines += lineStep) {
        std::vector<Cell> cells;
        for (const Column& column : columns) {
            Cell cell{column.lastAnswer, std::nullopt, std::nullopt};
            const std::size_t index = cells.size();
            if (const std::optional<double> guess =
                    column.rows
                        ? column.Guess()
                        : FirstBoundary(lines, targets[index], batch.Divisor(index), stepUnits))
                cell.probe = ProbeNear(*guess, cell);
            cells.push_back(cell);
        }
        for (int round = 0; round < PairRounds; ++round) {
            batch.Clear();
            for (std::size_t index = 0; index < cells.size(); ++index)
                if (cells[index].probe) {
                    cells[index].first = batch.Add(*cells[index].probe * stepUnits, index);
                    batch.Add((*cells[index].probe + 1) * stepUnits, index);
                }
            if (batch.Empty())
                break;
            batch.Run(lines);
            for (Cell& cell : cells) {
                if (!cell.probe)
                    continue;
                const std::uint64_t probe = *cell.probe;
                const bool within = batch.Sign(cell.first) <= 0;
                const bool nextWithin = batch.Sign(cell.first + 1) <= 0;
                const double near = batch.LogDistance(cell.first);
                const double far = batch.LogDistance(cell.first + 1);
                const double crossing = static_cast<double>(probe) + near / (near - far);
                if (within)
                    cell.low = std::max(cell.low, nextWithin ? probe + 1 : probe);
                if (!nextWithin)
                    cell.high = std::min(cell.high.value_or(probe + 1), within ? probe + 1 : probe);
                if (!within)
                    cell.high = std::min(cell.high.value_or(probe), probe);
                cell.boundary = std::isfinite(crossing) ? crossing : static_cast<double>(probe);
                cell.probe = within && !nextWithin ? std::nullopt : ProbeNear(crossing, cell);
            }
        }
        for (std::size_t index = 0; index < cells.size(); ++index) {
            Cell& cell = cells[index];
            if (!cell.high || *cell.high - cell.low > 1) {
                cell.low = LastHolding(cell.low, cell.high, [&](std::uint64_t steps) {
                    return CompareBlocking(traffic(steps, targets[index]), lines, targets[index]) <=
                           0;
                });
                cell.boundary = static_cast<double>(cell.low) + 0.5;
            }
            answers[index] = cell.low;
            columns[index].lastAnswer = cell.low;
            columns[index].Remember(cell.boundary);
        }
        row(lines, answers);
    }
}

} // namespace trunkwise
