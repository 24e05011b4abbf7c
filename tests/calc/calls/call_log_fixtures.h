#pragma once

// Small call logs made by hand, each showing a quirk of real ones, and a
// reader that feeds them in slices.

#include "calc/calls/call_log.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace trunkwise::fixtures {

inline constexpr std::int64_t Day = 19786; // 2024-03-04

// One cdr_csv row of 21 fields as Asterisk writes it: text quoted, numbers
// and an empty answer bare, a Dial's targets with a comma in lastdata and a
// caller name with doubled quotes.
inline std::string AsteriskRow(std::string_view channel, std::string_view dstChannel,
                               std::string_view start, std::string_view end, int duration,
                               std::string_view disposition, std::string_view uniqueId,
                               std::string_view linkedId) {
    const bool answered = disposition == "ANSWERED";
    return "\"\",\"201\",\"300\",\"from-trunk\",\"\"\"Ann Lee\"\" <201>\",\"" +
           std::string(channel) + "\",\"" + std::string(dstChannel) +
           "\",\"Dial\",\"SIP/301&SIP/200@pbx,60,tT\",\"" + std::string(start) + "\"," +
           (answered ? "\"" + std::string(start) + "\"" : std::string()) + ",\"" +
           std::string(end) + "\"," + std::to_string(duration) + "," +
           std::to_string(answered ? duration : 0) + ",\"" + std::string(disposition) +
           "\",\"DOCUMENTATION\",\"" + std::string(uniqueId) + "\",\"\",\"\",\"" +
           std::string(linkedId) + "\",\"7\"\n";
}

struct LogText {
    std::string name;
    std::string text;
};

// Reads the files, each in slices of slice bytes (all at once for 0).
inline CallLogSums ReadLogs(const CallLogOptions& options, const std::vector<LogText>& files,
                            std::size_t slice = 0) {
    CallLogReader reader(options);
    for (const LogText& file : files) {
        reader.BeginFile(file.name);
        const std::string_view text = file.text;
        const std::size_t step = slice ? slice : text.size() + 1;
        for (std::size_t at = 0; at < text.size(); at += step)
            reader.Feed(text.substr(at, step));
        reader.EndFile();
    }
    return reader.Finish();
}

// The message a reading stops with, or "" where it does not.
inline std::string Refusal(const CallLogOptions& options, const std::vector<LogText>& files) {
    try {
        ReadLogs(options, files);
    } catch (const CallLogError& error) {
        return error.what();
    }
    return "";
}

} // namespace trunkwise::fixtures
