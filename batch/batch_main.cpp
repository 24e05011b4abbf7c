// trunkwise-batch: runs calculation requests from a file through the core and
// writes one answer record a line, so that builds for different processors
// can be compared byte for byte.
//
//   trunkwise-batch SEPARATOR REQUESTS ANSWERS
//
// SEPARATOR is the decimal separator, "." or ",", taken as the window takes
// the locale's. Each request line is "UNKNOWN<tab>ERLANG<tab>BLOCKING<tab>
// LINES", with UNKNOWN one of erlang, blocking, lines and the three field
// texts escaped as record_text.h says. Each answer line is one of
//   answer<tab>TEXT      the text written into the unknown's field
//   message<tab>TEXT     the message shown instead
//   overflow             EOverflow, which the window reports as an error
// Files rather than standard streams, so that a WebAssembly build under node
// reads and writes them as directly as a native one.

#include "batch/record_text.h"
#include "calc/numbers/exceptions.h"
#include "calc/numbers/number_text.h"
#include "calc/requests/calculation.h"
#include "calc/requests/text_front.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trunkwise::batch {
namespace {

// What the request did, in order: its writes and its messages.
std::string Record(const TextFront& front) {
    std::string record;
    for (const TextFront::Event& event : front.Events()) {
        if (event.kind == TextFront::Event::Kind::Read)
            continue;
        if (!record.empty())
            record += '\t';
        record += event.kind == TextFront::Event::Kind::Write ? "answer\t" : "message\t";
        record += Escaped(event.text);
    }
    return record;
}

std::optional<Quantity> UnknownNamed(std::string_view name) {
    if (name == "erlang")
        return Quantity::Erlang;
    if (name == "blocking")
        return Quantity::Blocking;
    if (name == "lines")
        return Quantity::Lines;
    return std::nullopt;
}

// The answer record of one request line, or nothing for a malformed line.
std::optional<std::string> Answer(std::string_view line) {
    const std::vector<std::string_view> fields = SplitFields(line);
    if (fields.size() != 4)
        return std::nullopt;
    const std::optional<Quantity> unknown = UnknownNamed(fields[0]);
    std::array<std::string, 3> texts;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        std::optional<std::string> text = Unescaped(fields[i + 1]);
        if (!text)
            return std::nullopt;
        texts[i] = std::move(*text);
    }
    if (!unknown)
        return std::nullopt;
    TextFront front(*unknown, std::move(texts));
    try {
        DoCalculation(front);
    } catch (const EOverflow&) {
        return "overflow";
    }
    return Record(front);
}

int Run(std::string_view separator, const char* requestsPath, const char* answersPath) {
    if (separator != "." && separator != ",") {
        std::fprintf(stderr, "trunkwise-batch: the separator must be \".\" or \",\"\n");
        return 2;
    }
    UseDefaultFormatSettings(FormatSettingsOf(std::string(separator).c_str()));

    std::ifstream requests(requestsPath, std::ios::binary);
    if (!requests) {
        std::fprintf(stderr, "trunkwise-batch: cannot read %s\n", requestsPath);
        return 2;
    }
    std::ofstream answers(answersPath, std::ios::binary);
    if (!answers) {
        std::fprintf(stderr, "trunkwise-batch: cannot write %s\n", answersPath);
        return 2;
    }
    std::string line;
    for (long number = 1; std::getline(requests, line); ++number) {
        const std::optional<std::string> answer = Answer(line);
        if (!answer) {
            std::fprintf(stderr, "trunkwise-batch: %s:%ld: not a request\n", requestsPath, number);
            return 2;
        }
        answers << *answer << '\n';
    }
    answers.flush();
    if (!answers) {
        std::fprintf(stderr, "trunkwise-batch: cannot write %s\n", answersPath);
        return 2;
    }
    return 0;
}

} // namespace
} // namespace trunkwise::batch

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: trunkwise-batch SEPARATOR REQUESTS ANSWERS\n");
        return 2;
    }
    return trunkwise::batch::Run(argv[1], argv[2], argv[3]);
}
