#pragma once

// The line search: the smallest number of lines that carries a traffic
// within a blocking target. The lines request answers with it, and so does
// each cell of a reverse table.

namespace trunkwise {

// The smallest line count whose blocking at traffic is at or below blocking;
// traffic and blocking must be positive.
double LineSearch(double traffic, double blocking);

} // namespace trunkwise
