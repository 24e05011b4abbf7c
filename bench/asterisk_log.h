#pragma once

// A generator of Asterisk cdr_csv logs for the benchmarks: 21 fields, rows in
// order of hang-up, 32,000 calls a day, mostly in office hours; answered,
// unanswered, busy and congested; a fifth ring several targets, a row per
// target under one linkedid and channel; caller names with doubled quotes,
// Dial's data with commas. A day at a time, so that a month of rows never
// has to sit in memory.

#include "calc/calls/log_time.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace trunkwise::bench {

constexpr int CallsPerDay = 32'000;

struct Row {
    std::int64_t end;
    std::string text;
};

// One day of the log.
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
        const std::string started = TimeText(start);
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
            row += TimeText(start + duration - billsec);
            row += '"';
        }
        for (const std::string& piece :
             {std::string(",\""), TimeText(end), std::string("\","), std::to_string(duration),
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

} // namespace trunkwise::bench
