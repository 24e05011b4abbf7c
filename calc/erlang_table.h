#pragma once

// Erlang B tables, as engineers plan with them: one row per number of lines
// and one column per blocking target, each cell the traffic the lines carry;
// or the reverse, one row per traffic value, each cell the lines it needs.
// Every cell is the exact answer of its rule (exact_blocking.h), for targets
// far below the window's 0.0001 too. Rows are handed out one by one as they
// are computed, so a front end can show each at once; they come in order so
// that each traffic search can start from the row above. The command line
// checks the options against TableLimits before it asks for any row.

#include "calc/extended.h"
#include "calc/traffic_grid.h"

#include <functional>
#include <vector>

namespace trunkwise {

// What a table accepts: within these, every cell is exact and a table of
// up to 10,000 rows and 10 columns takes seconds.
namespace table_limits {
inline constexpr int MostLines = 10000;
// Near 1 the window's own limit on targets; see exact_blocking.h for why the
// cells stay exact and quick within these.
inline constexpr double LowestTarget = 1e-9;
inline constexpr double HighestTarget = 0.999;
inline constexpr double MostTraffic = 10000;
inline constexpr double FinestStep = 0.000001;
inline constexpr double CoarsestStep = 1000;
} // namespace table_limits

// The finest step, FinestStep or coarser, at which a table of rows up to
// lastLines and targets up to highestTarget stays quick; rounded up to two
// significant digits, so that the value as written is accepted.
double FinestStepFor(int lastLines, double highestTarget);

using TrafficRow = std::function<void(const std::vector<Extended>& cells)>;
using LinesRow = std::function<void(const std::vector<int>& cells)>;

// Rows for lines firstLines..lastLines (whole, 1 or more), columns for
// targets (strictly between 0 and 1): the largest grid traffic whose exact
// blocking stays below the target, formed as the window forms its answer, as
// one step below the first grid value that reaches the target.
void TrafficTable(int firstLines, int lastLines, const std::vector<double>& targets,
                  GridSpacing spacing, const TrafficRow& row);

// Rows for traffics (positive), columns for targets (strictly between 0 and
// 1): the smallest line count whose exact blocking is at or below the target.
void LinesTable(const std::vector<double>& traffics, const std::vector<double>& targets,
                const LinesRow& row);

} // namespace trunkwise
