// Fuzzes the table command's arguments: line ranges, targets, steps, lists of
// traffic values, a share of callers who retry, output form, and stray or
// garbled words among them. A run
// must end in one of two ways: exit 0 with one row per line count or traffic
// value, whose cells are the exact answers; or a refusal, exit 1 for a value
// and 2 for a malformed command line, with nothing on stdout and a message on
// stderr that quotes no raw control bytes and stays short. Cells on up to
// 300 lines are checked as printed against the exact Erlang B reference: a
// traffic cell is a multiple of the step, blocks at most the target, and one
// step more blocks above it; a line cell reaches the target, one line fewer not.
// With a retry share R the blocking is the one per attempt, compared by the
// reference at the offered traffic A / (1 - R b) in exact fractions.
//
// Input layout (libFuzzer's FuzzedDataProvider): choices and numbers are
// taken in the order the arguments are built; a garbled word takes up to 40
// raw bytes.

#include "cli/command_line.h"
#include "property.h"
#include "tests/erlang_reference.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace trunkwise::fuzz {
namespace {

using namespace trunkwise::reference;

constexpr int MostCheckedLines = 300;
constexpr int MostCheckedCells = 12;

// A decimal of digits times ten to the power, written out plainly.
std::string Decimal(std::uint32_t digits, int power) {
    std::string text = std::to_string(digits);
    if (power >= 0)
        return text + std::string(static_cast<std::size_t>(power), '0');
    const auto places = static_cast<std::size_t>(-power);
    if (text.size() <= places)
        text.insert(0, places - text.size() + 1, '0');
    text.insert(text.size() - places, ".");
    return text;
}

struct Arguments {
    std::vector<std::string> words{"trunkwise-cli", "table"};
    // What a well-formed run means, as far as the generated words tell.
    std::string step = "0.001";
    std::vector<std::string> targets{"0.001", "0.002", "0.005", "0.01", "0.02", "0.05", "0.1"};
    std::vector<std::string> traffics;
    std::string retry;
    int first = 1;
    int last = 180;
    bool csv = false;
    // No garbled or stray word: the run's rows and cells are known in advance.
    bool known = true;
};

std::string Word(FuzzedDataProvider& data, Arguments& arguments, const std::string& good) {
    if (data.ConsumeIntegralInRange(0, 15) != 0)
        return good;
    arguments.known = false;
    return data.ConsumeRandomLengthString(40);
}

Arguments Build(FuzzedDataProvider& data) {
    Arguments arguments;
    auto& words = arguments.words;
    const bool reverse = data.ConsumeBool();
    if (reverse) {
        words.push_back("--lines-for");
        arguments.traffics.clear();
        for (int count = data.ConsumeIntegralInRange(1, 4); count > 0; --count) {
            arguments.traffics.push_back(
                Word(data, arguments,
                     Decimal(data.ConsumeIntegralInRange<std::uint32_t>(0, 1'000'000),
                             data.ConsumeIntegralInRange(-3, 0))));
            words.push_back(arguments.traffics.back());
        }
    } else if (data.ConsumeIntegralInRange(0, 7) != 0) {
        // Mostly short tables, sometimes a few rows of the largest groups;
        // now and then the default 180 rows.
        arguments.first = data.ConsumeIntegralInRange(0, 7) != 0
                              ? data.ConsumeIntegralInRange(1, 400)
                              : data.ConsumeIntegralInRange(9900, 10001);
        arguments.last = arguments.first + data.ConsumeIntegralInRange(-2, 30);
        words.push_back("--lines");
        words.push_back(
            Word(data, arguments,
                 arguments.first == arguments.last
                     ? std::to_string(arguments.first)
                     : std::to_string(arguments.first) + "-" + std::to_string(arguments.last)));
    }
    if (data.ConsumeBool()) {
        words.push_back("--blocking");
        arguments.targets.clear();
        for (int count = data.ConsumeIntegralInRange(1, 10); count > 0; --count) {
            arguments.targets.push_back(
                Word(data, arguments,
                     Decimal(data.ConsumeIntegralInRange<std::uint32_t>(0, 1000),
                             data.ConsumeIntegralInRange(-11, 0))));
            words.push_back(arguments.targets.back());
        }
    }
    if (!reverse && data.ConsumeBool()) {
        arguments.step = Word(data, arguments,
                              Decimal(data.ConsumeIntegralInRange<std::uint32_t>(0, 2000),
                                      data.ConsumeIntegralInRange(-7, 1)));
        words.push_back(data.ConsumeBool() ? "--step" : "--step=" + arguments.step);
        if (words.back() == "--step")
            words.push_back(arguments.step);
    }
    arguments.csv = data.ConsumeBool();
    if (arguments.csv)
        words.push_back("--csv");
    if (data.ConsumeIntegralInRange(0, 7) == 0) {
        words.push_back(data.ConsumeRandomLengthString(40));
        arguments.known = false;
    }
    // Last, and only on a choice that used-up input does not make, so that
    // the seeds keep their meaning.
    if (data.ConsumeIntegralInRange(0, 3) == 3) {
        arguments.retry = Word(data, arguments,
                               Decimal(data.ConsumeIntegralInRange<std::uint32_t>(0, 1000),
                                       data.ConsumeIntegralInRange(-3, 0)));
        words.push_back("--retry");
        words.push_back(arguments.retry);
    }
    return arguments;
}

std::vector<std::string> Split(const std::string& line, bool csv) {
    std::vector<std::string> fields;
    std::istringstream stream(line);
    for (std::string field; csv ? std::getline(stream, field, ',') : (stream >> field);)
        fields.push_back(field);
    return fields;
}

// The sign of P - target for fresh traffic on lines with the retry share:
// of B(A / (1 - R target)) - target, which is the same (retries.h proves it),
// in exact fractions.
int RetrySign(const std::string& traffic, int lines, const std::string& target,
              const std::string& retry) {
    const Exact fresh = ExactOf(traffic);
    if (fresh.numerator == 0)
        return -1;
    if (retry.empty())
        return ExactSign(fresh, lines, ExactOf(target));
    const Exact share = ExactOf(retry);
    const Exact goal = ExactOf(target);
    // A / (1 - (r / s)(t / d)) = A s d / (s d - r t).
    const Integer whole = share.denominator * goal.denominator;
    return ExactSign(
        {fresh.numerator * whole, fresh.denominator * (whole - share.numerator * goal.numerator)},
        lines, goal);
}

void CheckCells(const Arguments& arguments, const std::vector<std::string>& rows,
                const std::string& input) {
    const std::size_t columns = arguments.targets.size();
    const bool reverse = !arguments.traffics.empty();
    const std::size_t expectedRows =
        reverse ? arguments.traffics.size()
                : static_cast<std::size_t>(arguments.last - arguments.first + 1);
    Require(rows.size() == expectedRows + 1, "one row per line count or traffic value", input);
    int checked = 0;
    for (std::size_t row = 1; row < rows.size(); ++row) {
        const std::vector<std::string> fields = Split(rows[row], arguments.csv);
        Require(fields.size() == columns + 1, "one cell per target", input);
        const int lines = arguments.first + static_cast<int>(row) - 1;
        if (!reverse && lines > MostCheckedLines)
            continue;
        for (std::size_t column = 0; column < columns && checked < MostCheckedCells;
             ++column, ++checked) {
            const std::string& target = arguments.targets[column];
            const std::string& cell = fields[column + 1];
            if (reverse) {
                const std::string& traffic = arguments.traffics[row - 1];
                const int needed = std::stoi(cell);
                if (needed > MostCheckedLines)
                    continue;
                Require(RetrySign(traffic, needed, target, arguments.retry) <= 0,
                        "the line count reaches the target", input);
                if (needed > 1)
                    Require(RetrySign(traffic, needed - 1, target, arguments.retry) > 0,
                            "one line fewer does not reach the target", input);
            } else {
                Require(IsMultiple(cell, arguments.step), "the cell is a multiple of the step",
                        input);
                Require(RetrySign(cell, lines, target, arguments.retry) <= 0,
                        "the cell's traffic blocks at most the target", input);
                Require(RetrySign(Sum(cell, arguments.step), lines, target, arguments.retry) > 0,
                        "one step more blocks above the target", input);
            }
        }
    }
}

void CheckMessage(const std::string& err, const std::string& input) {
    Require(err.starts_with("trunkwise-cli"), "a refusal names the program", input);
    Require(err.size() < 2000, "a refusal is short", input);
    for (const char c : err) {
        const auto byte = static_cast<unsigned char>(c);
        Require(byte == '\n' || (byte >= 0x20 && byte != 0x7f),
                "a refusal quotes no raw control bytes", input);
    }
}

} // namespace
} // namespace trunkwise::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    using namespace trunkwise::fuzz;
    FuzzedDataProvider data(bytes, size);
    const Arguments arguments = Build(data);
    std::vector<const char*> argv;
    std::string input;
    for (const std::string& word : arguments.words) {
        argv.push_back(word.c_str());
        input += (input.empty() ? "" : " ") + word;
    }
    std::ostringstream out;
    std::ostringstream err;
    const int code =
        trunkwise::RunCommandLine(static_cast<int>(argv.size()), argv.data(), out, err);
    Require(code == 0 || code == 1 || code == 2, "exit 0, 1 or 2", input);
    if (code != 0) {
        Require(out.str().empty(), "a refusal writes nothing to stdout", input);
        CheckMessage(err.str(), input);
        return 0;
    }
    Require(err.str().empty(), "a table writes nothing to stderr", input);
    std::vector<std::string> rows;
    std::istringstream lines(out.str());
    for (std::string row; std::getline(lines, row);)
        rows.push_back(row);
    Require(!rows.empty(), "a table has a header row", input);
    if (arguments.known)
        CheckCells(arguments, rows, input);
    return 0;
}
