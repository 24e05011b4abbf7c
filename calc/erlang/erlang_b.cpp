#include "calc/erlang/erlang_b.h"

namespace trunkwise {

double ErlangB(double Traffic, double pLines) {
    if (Traffic <= 0)
        return 0;

    const Extended erlangs = Traffic;
    double PBR = FirstReciprocal(erlangs);
    // Exact equality on purpose: a line count that is not a whole number never
    // matches, and the loop then ends through the limit instead.
    const Extended end = static_cast<Extended>(pLines) + 1;
    for (double Index = 2; Index != end; Index += 1) {
        PBR = NextReciprocal(PBR, Index, erlangs);
        if (PBR > ErlangBReciprocalLimit)
            return 0;
    }
    return BlockingOf(PBR);
}

} // namespace trunkwise
