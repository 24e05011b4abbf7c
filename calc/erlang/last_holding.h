#pragma once

// The one gallop and bisection of the searches: the window's traffic search
// looks for the last grid value surely below its target, a table for the
// last multiple of its step within its target. Both ask a question that holds
// up to some index and fails from there on, and answer it in about
// 2 log2(answer) questions.

#include <optional>

namespace trunkwise {

// The last index at which holds is true, given that it holds at low (or that
// low stands just before the first index) and fails at high where high is
// known. Gallops up from low, doubling the stride, until it fails, then bisects.
template <typename Index, typename Holds>
Index LastHolding(Index low, std::optional<Index> high, Holds holds) {
    for (Index stride = 1; !high; stride *= 2) {
        if (holds(low + stride))
            low += stride;
        else
            high = low + stride;
    }
    while (*high - low > 1) {
        const Index middle = low + (*high - low) / 2;
        (holds(middle) ? low : *high) = middle;
    }
    return low;
}

} // namespace trunkwise
