#include "calc/erlang_table.h"

#include "calc/line_search.h"
#include "calc/traffic_search.h"

#include <cstdint>

namespace trunkwise {

namespace {

void Report(const TableProgress& progress, std::size_t done, std::size_t total) {
    if (progress)
        progress(done, total);
}

} // namespace

std::vector<std::vector<Extended>> TrafficTable(int firstLines, int lastLines,
                                                const std::vector<double>& targets,
                                                GridSpacing spacing,
                                                const TableProgress& progress) {
    TrafficSearcher searcher(spacing);
    // More lines carry more traffic, and by nearly the same amount from one
    // row to the next, so the next answer is guessed from the last two.
    struct Column {
        std::int64_t last = -1;
        std::int64_t rise = 0;
    };
    std::vector<Column> columns(targets.size());
    std::vector<std::vector<Extended>> rows;
    const auto total = static_cast<std::size_t>(lastLines - firstLines + 1);
    for (int lines = firstLines; lines <= lastLines; ++lines) {
        std::vector<Extended>& row = rows.emplace_back();
        for (std::size_t index = 0; index < targets.size(); ++index) {
            Column& column = columns[index];
            const std::int64_t guess = column.last < 0 ? -1 : column.last + column.rise;
            const auto answer = searcher.Search(lines, targets[index], guess);
            row.push_back(answer.traffic);
            if (column.last >= 0)
                column.rise = answer.lastBelow - column.last;
            column.last = answer.lastBelow;
        }
        Report(progress, rows.size(), total);
    }
    return rows;
}

std::vector<std::vector<double>> LinesTable(const std::vector<double>& traffics,
                                            const std::vector<double>& targets,
                                            const TableProgress& progress) {
    std::vector<std::vector<double>> rows;
    for (double traffic : traffics) {
        std::vector<double>& row = rows.emplace_back();
        for (double target : targets)
            row.push_back(LineSearch(traffic, target));
        Report(progress, rows.size(), traffics.size());
    }
    return rows;
}

} // namespace trunkwise
