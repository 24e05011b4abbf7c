#pragma once

// Exact Erlang B comparisons for the tables. A table cell must be the answer
// of its rule in exact arithmetic, whatever the target, so the comparison of
// a blocking value with a target is decided here without the window's guard
// and with a proven error bound (below, in exact_blocking.cpp): the
// recurrence on 1/B runs in double; only where its bound cannot tell the
// sides apart does it run again in a wider format, then in binary128, then
// between bounds of a few limbs rounded down and up, and last, for a
// blocking on the target itself, in whole numbers. Traffic values
// and targets are the decimals typed or the multiples of a step, so a tie is
// a tie; with callers who retry (retries.h) the traffic is a quotient of
// such decimals, A / (1 - R b), and so may a target be, and the same
// comparison serves. The window's own requests keep ErlangB and never come
// here.

#include "calc/numbers/exact_decimal.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace trunkwise {

// A table's traffic step and its multiples are whole numbers of a millionth
// of an erlang, 10^-StepDecimals: fine enough for any grid, and every
// multiple in a table is below 2^53, so exact in double.
inline constexpr int StepDecimals = 6;
inline constexpr std::uint64_t StepUnitsPerErlang = [] {
    std::uint64_t units = 1;
    for (int digit = 0; digit < StepDecimals; ++digit)
        units *= 10;
    return units;
}();

// The sign of B - target, where B is the exact Erlang B blocking of traffic
// erlangs (positive) on lines lines (1 or more): -1 below, 0 on it, 1 above.
int CompareBlocking(const DecimalQuotient& traffic, int lines, const DecimalQuotient& target);

// For each target (strictly between 0 and 1), the smallest line count whose
// exact blocking at traffic (positive) is at or below it, with a share retry
// of the blocked callers trying again (retries.h; zero for none): one pass up
// the recurrence for all of them. The traffic is a decimal typed or a
// quotient, such as a busy hour's offered traffic.
std::vector<int> LeastLines(const DecimalQuotient& traffic, const std::vector<Decimal>& targets,
                            const Decimal& retry = {});

// Many multiples of a step against the targets of a table's columns, on the
// same lines, in one pass of side-by-side recurrences in double, which a
// table runs for all its columns at once. Signs are exact: a comparison that
// double cannot settle goes to the wider formats as CompareBlocking does.
// With a retry share, each multiple is the fresh traffic and is compared
// at its target's offered traffic (retries.h).
class BlockingBatch {
public:
    // The targets are kept by reference; traffic is in step units.
    explicit BlockingBatch(const std::vector<Decimal>& targets, const Decimal& retry = {});

    // units step units of traffic against targets[target]; returns the
    // pair's index.
    std::size_t Add(std::uint64_t units, std::size_t target);
    void Run(int lines);
    // Forgets the pairs, for the next round.
    void Clear();
    bool Empty() const { return pairs_.empty(); }

    int Sign(std::size_t index);
    // 1 - R b for targets[target], in double (retries.h).
    double Divisor(std::size_t target) const { return divisorValues_[target]; }
    // ln(1/B) - ln(1/target) as computed: how far, and which way, the
    // traffic lies from the target's, for guessing where the sign changes.
    // Not finite where the recurrence overflowed.
    double LogDistance(std::size_t index) const;

private:
    struct Pair {
        std::uint64_t units;
        std::size_t target;
    };
    // A sign that double left open at this line count: a search may ask for
    // the same multiple again in its next round, and the wider formats, whole
    // numbers last, cost thousands of double runs. Forgotten at the next line
    // count, so it holds at most a few pairs per target.
    struct Settled {
        Pair pair;
        int sign;
    };
    const std::vector<Decimal>& targets_;
    std::vector<double> reciprocalTargets_;
    std::vector<double> targetErrors_;
    // Per target, 1 - R b, the factor that turns a fresh traffic's inverse
    // into its offered traffic's, and the error the inverse then carries.
    std::vector<Decimal> divisors_;
    std::vector<double> divisorValues_;
    std::vector<double> inverseErrors_;
    std::vector<Pair> pairs_;
    std::vector<Settled> settled_;
    std::vector<double> inverses_;
    std::vector<double> reciprocals_;
    int lines_ = 0;
};

} // namespace trunkwise
