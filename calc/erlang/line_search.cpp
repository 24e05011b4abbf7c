#include "calc/erlang/line_search.h"

#include "calc/erlang/erlang_b.h"
#include "calc/numbers/extended.h"

namespace trunkwise {

// ErlangB(traffic, n) runs the same recurrence for every whole n, stopping
// after n - 1 steps or once 1/B passes its limit, where it answers 0. So
// following the recurrence once, line count by line count, meets exactly the
// values that calling it for 1, 2, 3... would give, in one pass instead of a
// pass per line count.
double LineSearch(double traffic, double blocking) {
    const Extended erlangs = traffic;
    double reciprocal = FirstReciprocal(erlangs);
    double lines = 1;
    while (BlockingOf(reciprocal) > blocking) {
        lines += 1;
        reciprocal = NextReciprocal(reciprocal, lines, erlangs);
        if (reciprocal > ErlangBReciprocalLimit)
            break;
    }
    return lines;
}

} // namespace trunkwise
