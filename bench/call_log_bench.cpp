// Reading Asterisk call logs to the quarter-hour sums: bytes per second of
// processor time, plain and gzip, with and without a --match rule. The logs
// are made here, a day at a time outside the timing, so that a month of rows
// never has to sit in memory and peak memory is the reader's.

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

constexpr int CallsPerDay = 32'000;
constexpr std::size_t SliceBytes = 1 << 16;

struct Row {
    std::int64_t end;
    std::string text;
};

std::string Stamp(std::int64_t time) {
    return DateText(DayOf(time)) + " " + ClockText(time - DayOf(time) * SecondsPerDay);
}

// One day of a PBX's cdr_csv log with 21 fields, rows in order of hang-up:
// calls mostly in office hours, answered, unanswered, busy and congested;
// a fifth ring several targets, a row per target under one linkedid and
// channel; caller names with doubled quotes, Dial's data with commas.
class AsteriskDay {
public:
    std::string Make(std::int64_t day) {
        rows_.clear();
        for (int call = 0; call < CallsPerDay; ++call)
            Call(day);
        std::sort(rows_.begin(), rows_.end(),
                  [](const Row& a, const Row& b) { return a.end < b.end; });
        std::string text;
        for (const Row& row : rows_)
            text += row.text;
        return text;
    }

    std::int64_t rowsMade = 0;

private:
    void Call(std::int64_t day) {
        std::uniform_real_distribution<double> unit(0, 1);
        const bool office = unit(random_) < 0.8;
        const std::int64_t second = office ? 8 * 3600 + std::int64_t(unit(random_) * 10 * 3600)
                                           : std::int64_t(unit(random_) * SecondsPerDay);
        const std::int64_t start = day * SecondsPerDay + second;
        const std::int64_t held =
            std::int64_t(std::exponential_distribution<double>(1 / 180.0)(random_));
        const std::string id = std::to_string(start) + "." + std::to_string(++sequence_);
        const std::string channel = "SIP/carrier-" + std::to_string(sequence_ % 100000);
        const double kind = unit(random_);
        const int number = int(unit(random_) * 90) + 200;
        if (kind < 0.2) {
            // A Dial fork: one target answers, the others ring until it does.
            const int targets = 2 + int(unit(random_) * 2);
            const std::int64_t ringing = 3 + std::int64_t(unit(random_) * 15);
            for (int t = 0; t < targets; ++t) {
                const bool answers = t == 0;
                Add(start, answers ? ringing + held : ringing, answers ? held : 0,
                    answers ? "ANSWERED" : "NO ANSWER", channel,
                    "SIP/" + std::to_string(number + t) + "-" + std::to_string(sequence_), id,
                    id + std::to_string(t), number);
            }
            return;
        }
        const char* disposition = kind < 0.8    ? "ANSWERED"
                                  : kind < 0.95 ? "NO ANSWER"
                                  : kind < 0.98 ? "BUSY"
                                                : "CONGESTION";
        const bool answered = kind < 0.8;
        const std::int64_t ringing = answered || kind < 0.95 ? 20 : 0;
        Add(start, ringing + (answered ? held : 0), answered ? held : 0, disposition, channel,
            "SIP/" + std::to_string(number) + "-" + std::to_string(sequence_), id, id, number);
    }

    void Add(std::int64_t start, std::int64_t duration, std::int64_t billsec,
             const char* disposition, const std::string& channel, const std::string& dstChannel,
             const std::string& linkedId, const std::string& uniqueId, int number) {
        // Asterisk cuts the duration to the second: the end is often one later.
        const std::int64_t end = start + duration + (sequence_ % 5 < 2 ? 1 : 0);
        const std::string caller = "5551" + std::to_string(1000 + sequence_ % 9000);
        const std::string called = std::to_string(number);
        const std::string started = Stamp(start);
        std::string row;
        for (const std::string_view piece :
             {std::string_view("\"\",\""), std::string_view(caller), std::string_view("\",\""),
              std::string_view(called), std::string_view("\",\"from-trunk\",\"\"\"Caller "),
              std::string_view(caller), std::string_view("\"\" <"), std::string_view(caller),
              std::string_view(">\",\""), std::string_view(channel), std::string_view("\",\""),
              std::string_view(dstChannel), std::string_view("\",\"Dial\",\"SIP/"),
              std::string_view(called), std::string_view("&SIP/"), std::string_view(called),
              std::string_view("@pbx,60,tT\",\""), std::string_view(started),
              std::string_view("\",")})
            row += piece;
        if (billsec > 0) {
            row += '"';
            row += Stamp(start + duration - billsec);
            row += '"';
        }
        for (const std::string& piece :
             {std::string(",\""), Stamp(end), std::string("\","), std::to_string(duration),
              std::string(","), std::to_string(billsec), std::string(",\""),
              std::string(disposition), std::string("\",\"DOCUMENTATION\",\""), uniqueId,
              std::string("\",\"\",\"\",\""), linkedId, std::string("\",\""),
              std::to_string(sequence_), std::string("\"\n")})
            row += piece;
        rows_.push_back({end, std::move(row)});
        ++rowsMade;
    }

    std::mt19937_64 random_{20240304};
    std::int64_t sequence_ = 0;
    std::vector<Row> rows_;
};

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
