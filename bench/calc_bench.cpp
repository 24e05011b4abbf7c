#include "calc/calculation.h"
#include "calc/erlang_b.h"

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

// A front end that answers from fixed texts, so a whole request is measured.
class FixedFront final : public CalculationFront {
public:
    FixedFront(Quantity unknown, std::string erlang, std::string blocking, std::string lines)
        : unknown_(unknown)
        , texts_{std::move(erlang), std::move(blocking), std::move(lines)} {}
    bool IsErlangChecked() const override { return unknown_ == Quantity::Erlang; }
    bool IsBlockingChecked() const override { return unknown_ == Quantity::Blocking; }
    std::string FieldText(Quantity field) const override { return texts_[int(field)]; }
    void SetFieldText(Quantity field, const std::string& text) override {
        texts_[int(field)] = text;
    }
    void ShowMessage(const std::string&) override {}

private:
    Quantity unknown_;
    std::string texts_[3];
};

void BM_Request(benchmark::State& state, Quantity unknown, const char* erlang, const char* blocking,
                const char* lines) {
    for (auto _ : state) {
        FixedFront front(unknown, erlang, blocking, lines);
        DoCalculation(front);
        benchmark::DoNotOptimize(front.FieldText(unknown));
    }
}
BENCHMARK_CAPTURE(BM_Request, blocking_9erl_14lines, Quantity::Blocking, "9", "", "14");
BENCHMARK_CAPTURE(BM_Request, lines_9erl_5pct, Quantity::Lines, "9", "0.05", "");
BENCHMARK_CAPTURE(BM_Request, lines_180erl_0_1pct, Quantity::Lines, "180", "0.001", "");
BENCHMARK_CAPTURE(BM_Request, traffic_14lines_5pct, Quantity::Erlang, "", "0.05", "14");
BENCHMARK_CAPTURE(BM_Request, traffic_180lines_99_9pct, Quantity::Erlang, "", "0.999", "180")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
