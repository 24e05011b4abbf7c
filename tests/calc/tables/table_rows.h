#pragma once

// Tables as a front prints them, from options written the way a user types
// them, for the tests of the cells and of the request alike.

#include "calc/tables/table_request.h"

#include <string>
#include <utility>
#include <vector>

namespace trunkwise::testing {

// The header, then every row.
inline std::vector<TableRow> Rows(const TableOptions& options, char typed = '.',
                                  char printed = '.') {
    const TableRequest request(options, typed, printed);
    std::vector<TableRow> rows{request.Header()};
    request.Rows([&](const TableRow& row) { rows.push_back(row); });
    return rows;
}

inline TableOptions Traffic(std::string lines, std::vector<std::string> targets, std::string step) {
    TableOptions options;
    options.lines = std::move(lines);
    options.blocking = std::move(targets);
    options.step = std::move(step);
    return options;
}

inline TableOptions Reverse(std::vector<std::string> traffics,
                            std::vector<std::string> targets = {"0.01"}) {
    TableOptions options;
    options.linesFor = std::move(traffics);
    options.blocking = std::move(targets);
    return options;
}

inline TableOptions WithRetry(TableOptions options, std::string retry) {
    options.retry = std::move(retry);
    return options;
}

} // namespace trunkwise::testing
