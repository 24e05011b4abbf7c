#pragma once

// Erlang B tables, as engineers plan with them: one row per number of lines
// and one column per blocking target, each cell the traffic the lines carry;
// or the reverse, one row per traffic value, each cell the lines it needs.
// Every cell is the answer a single request would give, by the same searches.
// The command line prints them; rows are computed in order so that each
// traffic search can start from the row above.

#include "calc/extended.h"
#include "calc/traffic_grid.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace trunkwise {

// Called after each row with the rows done and the row count.
using TableProgress = std::function<void(std::size_t done, std::size_t total)>;

// Rows for lines firstLines..lastLines (whole, 1 or more), columns for
// targets (strictly between 0 and 1): the largest grid traffic whose blocking
// stays below the target.
std::vector<std::vector<Extended>> TrafficTable(int firstLines, int lastLines,
                                                const std::vector<double>& targets,
                                                GridSpacing spacing = TrafficGridSpacing,
                                                const TableProgress& progress = {});

// Rows for traffics (positive), columns for targets (strictly between 0 and
// 1): the smallest line count whose blocking is at or below the target.
std::vector<std::vector<double>> LinesTable(const std::vector<double>& traffics,
                                            const std::vector<double>& targets,
                                            const TableProgress& progress = {});

} // namespace trunkwise
