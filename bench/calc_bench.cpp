#include "calc/erlang/erlang_b.h"
#include "calc/erlang/exact_blocking.h"
#include "calc/erlang/traffic_search.h"
#include "calc/requests/calculation.h"
#include "calc/requests/planner.h"
#include "calc/requests/text_front.h"
#include "calc/tables/table_request.h"

#include <benchmark/benchmark.h>

namespace {

using namespace trunkwise;

void BM_ErlangB(benchmark::State& state) {
    const double lines = double(state.range(0));
    for (auto _ : state) {
        double traffic = 180.0;
        benchmark::DoNotOptimize(traffic);
        benchmark::DoNotOptimize(ErlangB(traffic, lines));
    }
}
BENCHMARK(BM_ErlangB)->Arg(14)->Arg(180);

using TrafficSearchFunction = Extended (*)(double lines, double blocking, GridSpacing spacing);

void BM_TrafficSearch(benchmark::State& state, TrafficSearchFunction search, double lines,
                      double blocking) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(lines);
        benchmark::DoNotOptimize(blocking);
        benchmark::DoNotOptimize(search(lines, blocking, TrafficGridSpacing));
    }
}
// Side by side, so that one run gives the speed-up: the worst case within the
// window's ranges, a typical one and a long one.
BENCHMARK_CAPTURE(BM_TrafficSearch, literal_180lines_0_999, LiteralTrafficSearch, 180, 0.999)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TrafficSearch, fast_180lines_0_999, TrafficSearch, 180, 0.999)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TrafficSearch, literal_10lines_0_01, LiteralTrafficSearch, 10, 0.01)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TrafficSearch, fast_10lines_0_01, TrafficSearch, 10, 0.01)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TrafficSearch, literal_100lines_0_9, LiteralTrafficSearch, 100, 0.9)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TrafficSearch, fast_100lines_0_9, TrafficSearch, 100, 0.9)
    ->Unit(benchmark::kMicrosecond);

void BM_Request(benchmark::State& state, Quantity unknown, const char* erlang, const char* blocking,
                const char* lines) {
    for (auto _ : state) {
        TextFront front(unknown, {erlang, blocking, lines});
        DoCalculation(front);
        benchmark::DoNotOptimize(front.Answer());
    }
}
BENCHMARK_CAPTURE(BM_Request, blocking_9erl_14lines, Quantity::Blocking, "9", "", "14");
BENCHMARK_CAPTURE(BM_Request, lines_9erl_5pct, Quantity::Lines, "9", "0.05", "");
BENCHMARK_CAPTURE(BM_Request, lines_180erl_0_1pct, Quantity::Lines, "180", "0.001", "");
BENCHMARK_CAPTURE(BM_Request, traffic_14lines_5pct, Quantity::Erlang, "", "0.05", "14");
BENCHMARK_CAPTURE(BM_Request, traffic_180lines_99_9pct, Quantity::Erlang, "", "0.999", "180");

// Every row of a table through the core's request, as the command line
// prints them.
void RunTable(benchmark::State& state, const TableOptions& options) {
    for (auto _ : state)
        TableRequest(options, '.', '.').Rows([](const TableRow& row) {
            benchmark::DoNotOptimize(row.cells.data());
        });
}

// The whole table, lines 1 to range(0), with the classic targets, and a
// share of blocked callers who retry where one is given.
void BM_TrafficTable(benchmark::State& state, const char* step, const char* retry = "") {
    TableOptions options;
    options.lines = "1-" + std::to_string(state.range(0));
    options.step = step;
    options.retry = retry;
    RunTable(state, options);
}
BENCHMARK_CAPTURE(BM_TrafficTable, step_0_001, "0.001")
    ->Arg(180)
    ->Arg(2000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TrafficTable, step_0_05, "0.05")->Arg(10000)->Unit(benchmark::kMillisecond);
// With retries each column compares at its own offered traffic, A / (1 - R b):
// next to the plain table above, within twice its time.
BENCHMARK_CAPTURE(BM_TrafficTable, step_0_001_retry_0_5, "0.001", "0.5")
    ->Arg(180)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TrafficTable, step_0_001_retry_1, "0.001", "1")
    ->Arg(180)
    ->Unit(benchmark::kMillisecond);

void BM_LinesTable(benchmark::State& state) {
    TableOptions options;
    options.linesFor = {"1", "10", "100", "1000", "5000"};
    RunTable(state, options);
}
BENCHMARK(BM_LinesTable)->Unit(benchmark::kMillisecond);

// The worst cell that the bound on typed decimals lets through: a traffic of
// 30 significant digits whose blocking on 10,000 lines lies within 2e-32 of
// a target of 30 decimals, closer than binary128 can tell, so the cell is
// settled between bounds of a few limbs (in whole numbers of a million bits
// before them). It must stay within a second.
void BM_WorstCell(benchmark::State& state) {
    TableOptions options;
    options.linesFor = {"9972.81537639710321152591975287"};
    options.blocking = {"0.006304520067866316493779908297"};
    RunTable(state, options);
}
BENCHMARK(BM_WorstCell)->Unit(benchmark::kMillisecond);

// The worst reverse row: the same traffic against ten targets, each as close
// to its blocking on some line count from 9,862 to 10,000 as the worst cell's,
// so each one needs the bounds. It too must stay within a second.
void BM_WorstReverseRow(benchmark::State& state) {
    TableOptions options;
    options.linesFor = {"9972.81537639710321152591975287"};
    options.blocking = {"0.006304520067866316493779908297", "0.009248347364124383367905673817",
                        "0.011878236732222463316414776583", "0.013162001522758303380622487465",
                        "0.013315799194599418453640151575", "0.013625055610037771031818306104",
                        "0.014014666109759316278988967086", "0.015524146718058562664706449212",
                        "0.015847419751075077188386223125", "0.016091055266422803808567906984"};
    RunTable(state, options);
}
BENCHMARK(BM_WorstReverseRow)->Unit(benchmark::kMillisecond);

// The worst forward row: the last of three, so that its searches start from
// guesses, at 10,000 lines and the finest step that a target of 0.999 allows
// there, with ten targets from 0.9 to 0.999, each as close to the blocking of
// some multiple of the step as the worst cell's. Each column's traffic is its
// own, of up to ten million erlangs: the most bits a power of it can have, so
// the dearest bounds (and whole numbers, were the bounds to leave one open) a
// forward row can need, once per column.
void BM_WorstForwardRow(benchmark::State& state) {
    TableOptions options;
    options.lines = "9998-10000";
    options.step = "0.001737";
    options.blocking = {"0.899988250908647844833132519558", "0.949996649632630596980223414117",
                        "0.969998588305508088030042780179", "0.979999828868904379032539942404",
                        "0.989999984290585276664610689577", "0.992999999090707875904630463479",
                        "0.994999974325977279546100154944", "0.996999996869298487669047394539",
                        "0.998000000230166696143735002620", "0.998999998596520220457929913114"};
    RunTable(state, options);
}
BENCHMARK(BM_WorstForwardRow)->Unit(benchmark::kMillisecond);
// The planner's requests, as the command line and the page make them.
void BM_Plan(benchmark::State& state, Quantity unknown, const char* traffic, const char* blocking,
             const char* lines, const char* retry = "") {
    const PlannerTexts texts{traffic, blocking, lines, "", retry};
    // An answer beyond its range is refused after the same work.
    for (auto _ : state)
        try {
            benchmark::DoNotOptimize(Plan(unknown, texts, '.', '.').text.data());
        } catch (const RequestRefused& refused) {
            benchmark::DoNotOptimize(refused.what());
        }
}
BENCHMARK_CAPTURE(BM_Plan, lines_9erl_5pct, Quantity::Lines, "9", "0.05", "")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Plan, lines_200erl_1pct, Quantity::Lines, "200", "0.01", "")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Plan, lines_most_traffic_lowest_blocking, Quantity::Lines, "9400",
                  planner_limits::LowestBlocking, "")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Plan, lines_30_digit_traffic_near_the_most, Quantity::Lines,
                  "9999.12345678901234567890123456", "0.01", "")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Plan, blocking_9erl_14lines, Quantity::Blocking, "9", "", "14")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Plan, blocking_most_lines, Quantity::Blocking, "9900", "", "10000")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Plan, blocking_30_digit_traffic_most_lines, Quantity::Blocking,
                  "9999.12345678901234567890123456", "", "10000")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Plan, traffic_14lines_5pct, Quantity::Erlang, "", "0.05", "14")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Plan, traffic_most_lines_1pct, Quantity::Erlang, "", "0.01", "9800")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Plan, traffic_most_lines_lowest_blocking, Quantity::Erlang, "",
                  planner_limits::LowestBlocking, "10000")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Plan, traffic_most_lines_30_place_target, Quantity::Erlang, "",
                  "0.007881429980588008365604168117", "10000")
    ->Unit(benchmark::kMicrosecond);

// One plain exact comparison, a target well clear of the blocking: the unit
// in which a request with retries is measured, at most about 60 of them.
void BM_CompareBlocking(benchmark::State& state, const char* traffic, const char* target) {
    const DecimalQuotient erlangs = DecimalOf(traffic);
    const DecimalQuotient goal = DecimalOf(target);
    const int lines = int(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(CompareBlocking(erlangs, lines, goal));
}
BENCHMARK_CAPTURE(BM_CompareBlocking, 100erl_1pct, "100", "0.01")
    ->Arg(118)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CompareBlocking, 9400erl_1pct, "9400", "0.01")
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);

// Requests with half the blocked callers retrying, beside the same ones
// without.
BENCHMARK_CAPTURE(BM_Plan, lines_100erl_1pct, Quantity::Lines, "100", "0.01", "")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Plan, lines_100erl_1pct_retry_0_5, Quantity::Lines, "100", "0.01", "", "0.5")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Plan, blocking_100erl_118lines, Quantity::Blocking, "100", "", "118")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Plan, blocking_100erl_118lines_retry_0_5, Quantity::Blocking, "100", "", "118",
                  "0.5")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Plan, traffic_118lines_1pct, Quantity::Erlang, "", "0.01", "118")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Plan, traffic_118lines_1pct_retry_0_5, Quantity::Erlang, "", "0.01", "118",
                  "0.5")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Plan, lines_9400erl_1pct, Quantity::Lines, "9400", "0.01", "")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Plan, lines_9400erl_1pct_retry_0_5, Quantity::Lines, "9400", "0.01", "", "0.5")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Plan, blocking_most_lines_retry_0_5, Quantity::Blocking, "9900", "", "10000",
                  "0.5")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Plan, traffic_most_lines_1pct_retry_0_5, Quantity::Erlang, "", "0.01", "9800",
                  "0.5")
    ->Unit(benchmark::kMicrosecond);
// Every blocked caller retrying, just below saturation: the offered traffic
// is far above the fresh.
BENCHMARK_CAPTURE(BM_Plan, blocking_most_lines_retry_1, Quantity::Blocking, "9990", "", "10000",
                  "1")
    ->Unit(benchmark::kMicrosecond);

// The answer and its proven check figures, as --explain shows them.
void BM_PlanExplained(benchmark::State& state, Quantity unknown, const char* traffic,
                      const char* blocking, const char* lines, const char* retry = "") {
    const PlannerTexts texts{traffic, blocking, lines, "", retry};
    for (auto _ : state)
        benchmark::DoNotOptimize(PlannerCheck(Plan(unknown, texts, '.', '.'), '.').figures.data());
}
BENCHMARK_CAPTURE(BM_PlanExplained, lines_9erl_5pct, Quantity::Lines, "9", "0.05", "")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PlanExplained, blocking_most_lines, Quantity::Blocking,
                  "9999.12345678901234567890123456", "", "10000")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PlanExplained, traffic_most_lines, Quantity::Erlang, "",
                  planner_limits::LowestBlocking, "10000")
    ->Unit(benchmark::kMicrosecond);
// With retries, three figures more, each proven at its midpoints.
BENCHMARK_CAPTURE(BM_PlanExplained, lines_100erl_1pct, Quantity::Lines, "100", "0.01", "")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PlanExplained, lines_100erl_1pct_retry_0_5, Quantity::Lines, "100", "0.01", "",
                  "0.5")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PlanExplained, blocking_most_lines_retry_0_5, Quantity::Blocking,
                  "9999.12345678901234567890123456", "", "10000", "0.5")
    ->Unit(benchmark::kMicrosecond);
// A share a hair below 1: the carried traffic is then A within about
// 1 - R, and the blocking at which it meets a midpoint lies as close to 1,
// where no floating format tells it from its plain blocking. A comparison of
// P with 0.99 first settles those (with a traffic of 30 digits on the most
// lines, carried traffic and occupancy took 11 s in whole numbers before).
BENCHMARK_CAPTURE(BM_PlanExplained, lines_100erl_1pct_retry_30_nines, Quantity::Lines, "100",
                  "0.01", "", "0.999999999999999999999999999999")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlanExplained, blocking_30_digit_traffic_most_lines_retry_30_nines,
                  Quantity::Blocking, "9999.12345678901234567890123456", "", "10000",
                  "0.999999999999999999999999999999")
    ->Unit(benchmark::kMillisecond);

// The exact fallback: a traffic of 30 digits whose blocking on the most
// lines lies within 1e-30 of a target of 30 places. The first is settled in
// binary128; the second, the tables' worst cell, only past it, between
// bounds of a few limbs (its answer, 10001 lines, is then refused); a
// blocking within 1e-50 of a midpoint between two five-digit figures
// likewise. (In whole numbers at 100000 lines the last took 143 s.)
BENCHMARK_CAPTURE(BM_Plan, fallback_lines_binary128, Quantity::Lines,
                  "9999.12345678901234567890123456", "0.007881429980588008365604168117", "")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Plan, fallback_lines_bounds, Quantity::Lines,
                  "9972.81537639710321152591975287", "0.006304520067866316493779908297", "")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Plan, fallback_blocking_midpoint, Quantity::Blocking,
                  "9999.12377552949611571162121700", "", "10000")
    ->Unit(benchmark::kMillisecond);

// Near ties with callers who retry: a 30-digit share makes the offered
// traffic a quotient of longer decimals, so the exact tiers cost more than
// for the plain worst cell. A lines request whose answer, 10000, lies within a
// hair of its target, with its figures; the reverse row of ten such cells; a
// blocking within a hair of a midpoint, alone and with the figures that prove
// the same midpoints again.
constexpr const char* NearTieTraffic = "9954.15679372769162817715227567";
constexpr const char* NearTieRetry = "0.123456789012345678901234567891";
BENCHMARK_CAPTURE(BM_PlanExplained, near_tie_lines_30_digit_retry, Quantity::Lines, NearTieTraffic,
                  "0.00565485", "", NearTieRetry)
    ->Unit(benchmark::kMillisecond);
void BM_NearTieReverseRow(benchmark::State& state) {
    TableOptions options;
    options.linesFor = {NearTieTraffic};
    options.blocking = std::vector<std::string>(10, "0.00565485");
    options.retry = NearTieRetry;
    RunTable(state, options);
}
BENCHMARK(BM_NearTieReverseRow)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Plan, near_midpoint_blocking, Quantity::Blocking,
                  "9621.22590270269949681552284264", "", "10000")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlanExplained, near_midpoint_blocking, Quantity::Blocking,
                  "9621.22590270269949681552284264", "", "10000")
    ->Unit(benchmark::kMillisecond);

// A blocking answer far below every target: 5 erlangs on an E1's 30 lines.
BENCHMARK_CAPTURE(BM_Plan, small_blocking_answer, Quantity::Blocking, "5", "", "30")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Plan, small_blocking_answer_retry_0_5, Quantity::Blocking, "5", "", "30",
                  "0.5")
    ->Unit(benchmark::kMicrosecond);

// At the lowest target: the lines for the most traffic (beyond the most
// lines, so refused after the same work), a table column of 1 to 10,000
// lines, and near ties as above, made there: each traffic of 30 digits just
// below the one whose blocking on 10,000 lines is the target, or the midpoint
// 1.00005e-30, and the 30-digit share that brings its offered traffic within
// about 1e-57 of it.
BENCHMARK_CAPTURE(BM_Plan, lines_10000erl_lowest_blocking, Quantity::Lines,
                  planner_limits::MostTraffic, planner_limits::LowestBlocking, "")
    ->Unit(benchmark::kMicrosecond);
void BM_LowestTargetColumn(benchmark::State& state) {
    TableOptions options;
    options.lines = "1-" + std::to_string(table_limits::MostLines);
    options.blocking = {table_limits::LowestTarget};
    RunTable(state, options);
}
BENCHMARK(BM_LowestTargetColumn)->Unit(benchmark::kMillisecond);
constexpr const char* LowestTieTraffic = "8914.54803746449231030926068694";
constexpr const char* LowestTieRetry = "0.854078735948701807301659503232";
BENCHMARK_CAPTURE(BM_PlanExplained, lowest_near_tie_lines_30_digit_retry, Quantity::Lines,
                  LowestTieTraffic, planner_limits::LowestBlocking, "", LowestTieRetry)
    ->Unit(benchmark::kMillisecond);
void BM_LowestNearTieReverseRow(benchmark::State& state) {
    TableOptions options;
    options.linesFor = {LowestTieTraffic};
    options.blocking = std::vector<std::string>(10, table_limits::LowestTarget);
    options.retry = LowestTieRetry;
    RunTable(state, options);
}
BENCHMARK(BM_LowestNearTieReverseRow)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlanExplained, lowest_near_midpoint_blocking_30_digit_retry,
                  Quantity::Blocking, "8914.54844809192587386136812872", "", "10000",
                  "0.525880848098151402213944170518")
    ->Unit(benchmark::kMillisecond);

// How the typed floor of a blocking was chosen: the most traffic's lines and
// a table column of 1 to 10,000 lines at targets of 10^-range(0), through the
// core's searches that the planner and the tables run.
Decimal PowerOfTenBelowOne(std::int64_t power) {
    return Decimal{false, "1", -power};
}
void BM_LeastLinesMostTraffic(benchmark::State& state) {
    const Decimal traffic = DecimalOf(planner_limits::MostTraffic);
    const std::vector<Decimal> targets{PowerOfTenBelowOne(state.range(0))};
    for (auto _ : state)
        benchmark::DoNotOptimize(LeastLines(traffic, targets).front());
}
BENCHMARK(BM_LeastLinesMostTraffic)
    ->Arg(9)
    ->Arg(15)
    ->Arg(20)
    ->Arg(25)
    ->Arg(30)
    ->Unit(benchmark::kMillisecond);
void BM_TableColumn(benchmark::State& state) {
    const std::vector<Decimal> targets{PowerOfTenBelowOne(state.range(0))};
    for (auto _ : state)
        TrafficTable(1, table_limits::MostLines, targets, planner_limits::DefaultStepUnits,
                     [](int, const std::vector<std::uint64_t>& steps) {
                         benchmark::DoNotOptimize(steps.data());
                     });
}
BENCHMARK(BM_TableColumn)
    ->Arg(9)
    ->Arg(15)
    ->Arg(20)
    ->Arg(25)
    ->Arg(30)
    ->Unit(benchmark::kMillisecond);

} // namespace
