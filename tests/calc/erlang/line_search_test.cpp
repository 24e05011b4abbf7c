/*
 * Holds LineSearch to a plain loop that adds lines until ErlangB no longer exceeds the target.
 */
#include "calc/erlang/line_search.h"

#include "calc/erlang/erlang_b.h"

#include <gtest/gtest.h>

namespace {

using namespace trunkwise;

// One evaluation per line count, as the request was first written.
double LiteralLineSearch(double traffic, double blocking) {
    double lines = 1;
    // Ends for a positive target, since blocking past the limit is 0; an equal value stops it too.
    while (ErlangB(traffic, lines) > blocking)
        lines += 1;
    return lines;
}

TEST(LineSearch, AnswersAsOneEvaluationPerLineCount) {
    for (double traffic : {0.1, 0.35, 1.0, 2.5, 9.0, 13.5, 50.0, 99.95, 180.0, 1000.0})
        for (double blocking : {0.001, 0.0011, 0.01, 0.0476, 0.05, 0.3, 0.999})
            ASSERT_EQ(LineSearch(traffic, blocking), LiteralLineSearch(traffic, blocking))
                << traffic << " erlangs at " << blocking;
}

TEST(LineSearch, ExactHitIsAccepted) {
    for (double lines = 1; lines <= 60; ++lines) {
        const double blocking = ErlangB(30, lines);
        // Past the limit the blocking is 0, which is not a hit to search for.
        if (blocking > 0) {
            ASSERT_EQ(LineSearch(30, blocking), LiteralLineSearch(30, blocking)) << lines;
        }
    }
}

} // namespace
