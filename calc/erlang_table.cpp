#include "calc/erlang_table.h"

#include "calc/exact_blocking.h"
#include "calc/traffic_search.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace trunkwise {

// Every cell is at most reach = lastLines / (1 - highestTarget) erlangs, as
// the lines carry at most lastLines of what is offered: A (1 - B) <= n. The
// extended comparison leaves a close call only where the exact blocking lies
// within its relative bound, about 2^-61 n, of the target; near the answer 1/B
// falls with the traffic by at least about n / A^2, so the close calls lie in
// a band of at most 2^-61 reach^2 erlangs. Each grid value in it costs a run
// in binary128, some twenty times slower; a band under a fortieth of a step
// keeps those runs rare, and every table within the limits takes seconds.
double FinestStepFor(int lastLines, double highestTarget) {
    const double reach = lastLines / (1 - highestTarget);
    const double finest = std::max(table_limits::FinestStep, 40 * 0x1p-61 * reach * reach);
    // Two digits and an exponent, read back as the text would be.
    const int exponent = static_cast<int>(std::floor(std::log10(finest))) - 1;
    const double digits = std::ceil(finest / std::pow(10.0, exponent));
    return std::strtod(
        (std::to_string(static_cast<int>(digits)) + "e" + std::to_string(exponent)).c_str(),
        nullptr);
}

void TrafficTable(int firstLines, int lastLines, const std::vector<double>& targets,
                  GridSpacing spacing, const TrafficRow& row) {
    ExactTrafficSearcher searcher(spacing);
    // More lines carry more traffic, by an amount that changes smoothly from
    // one row to the next, so the next answer is guessed from the last three
    // by extending their rise and its change.
    struct Column {
        std::int64_t last = -1;
        std::int64_t rise = 0;
        std::int64_t change = 0;
        int rows = 0;
    };
    std::vector<Column> columns(targets.size());
    std::vector<Extended> cells(targets.size());
    for (int lines = firstLines; lines <= lastLines; ++lines) {
        for (std::size_t index = 0; index < targets.size(); ++index) {
            Column& column = columns[index];
            const std::int64_t guess =
                column.last < 0 ? -1 : column.last + column.rise + column.change;
            const auto answer = searcher.Search(lines, targets[index], guess);
            cells[index] = answer.traffic;
            const std::int64_t rise = answer.lastBelow - column.last;
            column.change = column.rows >= 2 ? rise - column.rise : 0;
            column.rise = column.rows >= 1 ? rise : 0;
            column.last = answer.lastBelow;
            ++column.rows;
        }
        row(cells);
    }
}

void LinesTable(const std::vector<double>& traffics, const std::vector<double>& targets,
                const LinesRow& row) {
    std::vector<int> cells(targets.size());
    for (double traffic : traffics) {
        for (std::size_t index = 0; index < targets.size(); ++index)
            cells[index] = ExactLineSearch(traffic, targets[index]);
        row(cells);
    }
}

} // namespace trunkwise
