// Reading Asterisk call logs to the quarter-hour sums: bytes per second of
// processor time, plain and gzip, with and without a --match rule. The logs
// are made here (asterisk_log.h), a day at a time outside the timing, so that
// peak memory is the reader's.

#include "bench/asterisk_log.h"
#include "calc/calls/call_log.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace trunkwise;
using bench::AsteriskDay;

constexpr std::size_t SliceBytes = 1 << 16;

std::string Gzip(const std::string& text) {
    z_stream z{};
    deflateInit2(&z, 6, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&z, text.size()), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = static_cast<uInt>(text.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// state.range(0) rows, at least: whole days of them, each day a gzip member
// where compressed.
void BM_ReadAsteriskLog(benchmark::State& state, bool compressed, const char* match) {
    const std::int64_t wanted = state.range(0);
    std::int64_t bytes = 0;
    std::int64_t rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CallLogOptions options;
        options.layout = LogLayout::Asterisk;
        if (match)
            options.match.push_back(*ReadColumnRule(match));
        CallLogReader reader(options);
        reader.BeginFile("Master.csv");
        AsteriskDay maker;
        for (std::int64_t day = 19'786; maker.rowsMade < wanted; ++day) {
            const std::string plain = maker.Make(day);
            const std::string text = compressed ? Gzip(plain) : plain;
            bytes += std::int64_t(plain.size());
            state.ResumeTiming();
            for (std::size_t at = 0; at < text.size(); at += SliceBytes)
                reader.Feed(std::string_view(text).substr(at, SliceBytes));
            state.PauseTiming();
        }
        rows += maker.rowsMade;
        state.ResumeTiming();
        reader.EndFile();
        const CallLogSums sums = reader.Finish();
        benchmark::DoNotOptimize(sums.days.data());
    }
    state.SetBytesProcessed(bytes);
    state.counters["rows"] = benchmark::Counter(double(rows) / double(state.iterations()));
}
BENCHMARK_CAPTURE(BM_ReadAsteriskLog, plain, false, nullptr)
    ->Arg(1'000'000)
    ->Arg(10'000'000)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_ReadAsteriskLog, plain_match, false, "channel=^SIP/carrier")
    ->Arg(1'000'000)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_ReadAsteriskLog, gzip, true, nullptr)
    ->Arg(1'000'000)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

} // namespace
