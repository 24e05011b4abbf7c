#include "calc/tables/table_request.h"

#include "calc/erlang/exact_blocking.h"
#include "calc/numbers/exact_decimal.h"
#include "calc/numbers/number_text.h"
#include "calc/numbers/quoted_text.h"
#include "calc/tables/erlang_table.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

namespace trunkwise {

namespace {

using namespace table_limits;

[[noreturn]] void Refuse(TableOption option, std::string_view text, const std::string& why,
                         bool beyondLimits = false) {
    throw TableRefused({option, QuotedText(text) + " " + why, beyondLimits});
}

// More values than the front's limits take; there is no one text to quote.
void RefuseMoreThan(TableOption option, std::size_t count, std::optional<std::size_t> most,
                    const char* what) {
    if (most && count > *most)
        throw TableRefused({option,
                            std::to_string(count) + " " + what + ", more than the " +
                                std::to_string(*most) + " accepted",
                            true});
}

struct Reader {
    char typed;
    char printed;
    const TableLimits& limits;

    Decimal Read(TableOption option, const std::string& text, bool fraction = false) const {
        DecimalReading reading = fraction ? ReadFraction(text, typed) : ReadDecimal(text, typed);
        if (!reading.value)
            Refuse(option, text, FaultReason(reading.fault));
        return std::move(*reading.value);
    }

    // A number of the program's own, written with a point, for a refusal:
    // the user reads it with the separator they type with.
    std::string Own(std::string text) const { return SeparatorForPoints(std::move(text), typed); }

    // The text as typed, with the separator this table prints.
    std::string Echo(const std::string& text) const {
        return SeparatorForPoints(std::string(TrimBlanks(PointForSeparator(text, typed))), printed);
    }
};

bool Within(const Decimal& value, const char* lowest, const char* highest) {
    return Compare(value, DecimalOf(lowest)) >= 0 && Compare(value, DecimalOf(highest)) <= 0;
}

// A count of a range; the whole range is quoted in any refusal.
int ReadLineCount(const Reader& reader, const std::string& count, const std::string& range) {
    const DecimalReading reading = ReadDecimal(count, reader.typed);
    if (!reading.value)
        Refuse(TableOption::Lines, range, FaultReason(reading.fault));
    const std::optional<std::uint64_t> lines = WholeUnits(*reading.value, 0);
    const auto refuseAbove = [&](int most, bool beyondLimits) {
        if (!lines || *lines < 1 || *lines > std::uint64_t(most))
            Refuse(TableOption::Lines, range,
                   "is outside the accepted line counts, whole numbers from 1 to " +
                       std::to_string(most),
                   beyondLimits);
    };
    refuseAbove(MostLines, false);
    if (reader.limits.mostLines && *reader.limits.mostLines < MostLines)
        refuseAbove(*reader.limits.mostLines, true);
    return static_cast<int>(*lines);
}

// The "-" between two counts, not one of an exponent ("1e-5").
std::size_t RangeDash(const std::string& text) {
    for (std::size_t at = text.find('-'); at != std::string::npos; at = text.find('-', at + 1))
        if (at == 0 || (text[at - 1] != 'e' && text[at - 1] != 'E'))
            return at;
    return std::string::npos;
}

} // namespace

TableRefused::TableRefused(TableRefusal refusal)
    : std::runtime_error(refusal.reason)
    , refusal_(std::move(refusal)) {}

struct TablePlan {
    bool reverse = false;
    int firstLines = 0;
    int lastLines = 0;
    std::uint64_t stepUnits = 0;
    int decimals = 0;
    std::vector<Decimal> targets;
    // The index of the highest target: close calls grow with the rows' reach.
    std::size_t highest = 0;
    std::vector<Decimal> traffics;
    std::vector<std::string> keys;
    // The share of blocked callers who retry; zero for none.
    Decimal retry;
    char separator = '.';
    TableRow header;

    TableRow TrafficRow(int lines, const std::vector<std::uint64_t>& steps) const {
        TableRow row{std::to_string(lines), {}};
        for (std::uint64_t count : steps)
            row.cells.push_back(FixedUnits(count * stepUnits, StepDecimals, decimals, separator));
        return row;
    }

    TableRow LinesRow(std::size_t index, const std::vector<int>& lines) const {
        TableRow row{keys[index], {}};
        for (int count : lines)
            row.cells.push_back(std::to_string(count));
        return row;
    }
};

namespace {

void ReadLines(TablePlan& plan, const Reader& reader, const std::string& text) {
    const std::size_t dash = RangeDash(text);
    if (dash == std::string::npos) {
        plan.firstLines = plan.lastLines = ReadLineCount(reader, text, text);
        return;
    }
    if (TrimBlanks(text.substr(0, dash)).empty())
        Refuse(TableOption::Lines, text, "has no line count before the \"-\"");
    if (TrimBlanks(text.substr(dash + 1)).empty())
        Refuse(TableOption::Lines, text, "has no line count after the \"-\"");
    plan.firstLines = ReadLineCount(reader, text.substr(0, dash), text);
    plan.lastLines = ReadLineCount(reader, text.substr(dash + 1), text);
    if (plan.firstLines > plan.lastLines)
        Refuse(TableOption::Lines, text, "is empty: its first count is above its last");
}

void ReadStep(TablePlan& plan, const Reader& reader, const std::string& text,
              const std::string& highestText) {
    const Decimal step = reader.Read(TableOption::Step, text);
    if (const std::optional<std::string> fault =
            StepFault(step, plan.lastLines, plan.targets[plan.highest], TrimBlanks(highestText),
                      reader.typed))
        Refuse(TableOption::Step, text, *fault);
    plan.stepUnits = *WholeUnits(step, StepDecimals);
    plan.decimals = ShownDecimals(plan.stepUnits);
}

// A percentage's header is its number and the sign with no space between,
// whichever space was typed: one word, aligned by its bytes and whole in CSV.
std::string PercentageJoined(std::string echo) {
    if (echo.empty() || echo.back() != '%')
        return echo;
    echo.pop_back();
    for (const std::string_view space : {" ", "\u00A0", "\u202F"})
        if (echo.ends_with(space)) {
            echo.resize(echo.size() - space.size());
            break;
        }
    return echo + '%';
}

void ReadTargets(TablePlan& plan, const Reader& reader, const std::vector<std::string>& texts) {
    if (texts.empty())
        Refuse(TableOption::Blocking, "", "is not a number");
    RefuseMoreThan(TableOption::Blocking, texts.size(), reader.limits.mostTargets, "targets");
    for (const std::string& text : texts) {
        const Decimal target = reader.Read(TableOption::Blocking, text, true);
        if (!Within(target, LowestTarget, HighestTarget))
            Refuse(TableOption::Blocking, text,
                   "is outside the accepted targets, " + reader.Own(LowestTarget) + " to " +
                       reader.Own(HighestTarget) +
                       PercentageHint(text, target, LowestTarget, HighestTarget));
        if (plan.targets.empty() || Compare(target, plan.targets[plan.highest]) > 0)
            plan.highest = plan.targets.size();
        plan.targets.push_back(target);
        plan.header.cells.push_back(PercentageJoined(reader.Echo(text)));
    }
}

void ReadTraffics(TablePlan& plan, const Reader& reader, const std::vector<std::string>& texts) {
    RefuseMoreThan(TableOption::LinesFor, texts.size(), reader.limits.mostTrafficValues,
                   "traffic values");
    const auto refuseAbove = [&reader](const std::string& text, const Decimal& traffic,
                                       const std::string& most, bool beyondLimits) {
        if (Compare(traffic, Decimal{}) <= 0 || Compare(traffic, DecimalOf(most)) > 0)
            Refuse(TableOption::LinesFor, text,
                   "is outside the accepted traffic, above 0 and up to " + reader.Own(most) +
                       " erlangs",
                   beyondLimits);
    };
    for (const std::string& text : texts) {
        const Decimal traffic = reader.Read(TableOption::LinesFor, text);
        refuseAbove(text, traffic, MostTraffic, false);
        if (reader.limits.mostTraffic)
            refuseAbove(text, traffic, *reader.limits.mostTraffic, true);
        plan.traffics.push_back(traffic);
        plan.keys.push_back(reader.Echo(text));
    }
}

// Zero or nothing leaves every byte of the table as without retries.
void ReadRetry(TablePlan& plan, const Reader& reader, const std::string& text) {
    if (TrimBlanks(text).empty())
        return;
    plan.retry = reader.Read(TableOption::Retry, text, true);
    if (!Within(plan.retry, LeastRetry, MostRetry))
        Refuse(TableOption::Retry, text,
               "is outside the accepted retry shares, " + reader.Own(LeastRetry) + " to " +
                   reader.Own(MostRetry));
    if (!plan.retry.IsZero())
        plan.header.key += " (retry " + PercentageJoined(reader.Echo(text)) + ")";
}

} // namespace

TableRequest::TableRequest(const TableOptions& options, char typedSeparator, char printedSeparator,
                           const TableLimits& limits) {
    auto plan = std::make_unique<TablePlan>();
    const Reader reader{typedSeparator, printedSeparator, limits};
    plan->separator = printedSeparator;
    plan->reverse = !options.linesFor.empty();
    if (plan->reverse) {
        plan->header.key = "erlangs";
        ReadTraffics(*plan, reader, options.linesFor);
        ReadTargets(*plan, reader, options.blocking);
    } else {
        plan->header.key = "lines";
        ReadLines(*plan, reader, options.lines);
        ReadTargets(*plan, reader, options.blocking);
        ReadStep(*plan, reader, options.step, options.blocking[plan->highest]);
    }
    ReadRetry(*plan, reader, options.retry);
    plan_ = std::move(plan);
}

TableRequest::~TableRequest() = default;

const TableRow& TableRequest::Header() const {
    return plan_->header;
}

std::size_t TableRequest::RowCount() const {
    return plan_->reverse ? plan_->traffics.size()
                          : std::size_t(plan_->lastLines - plan_->firstLines + 1);
}

const TableRequest::Widest& TableRequest::WidestRow() const {
    if (widest_)
        return *widest_;
    const TablePlan& plan = *plan_;
    if (plan.reverse) {
        // More traffic needs more lines: the largest traffic's row is the widest.
        const auto largest =
            std::max_element(plan.traffics.begin(), plan.traffics.end(),
                             [](const Decimal& a, const Decimal& b) { return Compare(a, b) < 0; });
        const std::size_t index = std::size_t(largest - plan.traffics.begin());
        widest_ =
            Widest{index, plan.LinesRow(index, LeastLines(*largest, plan.targets, plan.retry))};
    } else {
        // More lines carry more traffic: the last row is the widest.
        TrafficTable(
            plan.lastLines, plan.lastLines, plan.targets, plan.stepUnits,
            [&](int lines, const std::vector<std::uint64_t>& steps) {
                widest_ = Widest{RowCount() - 1, plan.TrafficRow(lines, steps)};
            },
            plan.retry);
    }
    return *widest_;
}

std::vector<std::size_t> TableRequest::ColumnWidths() const {
    std::vector<std::size_t> widths(plan_->header.cells.size() + 1, 0);
    const auto fit = [&](const TableRow& row) {
        widths[0] = std::max(widths[0], row.key.size());
        for (std::size_t index = 0; index < row.cells.size(); ++index)
            widths[index + 1] = std::max(widths[index + 1], row.cells[index].size());
    };
    fit(plan_->header);
    fit(WidestRow().row);
    for (const std::string& key : plan_->keys)
        fit({key, {}});
    return widths;
}

void TableRequest::Rows(const std::function<void(const TableRow&)>& row) const {
    const TablePlan& plan = *plan_;
    if (plan.reverse) {
        for (std::size_t index = 0; index < plan.traffics.size(); ++index) {
            if (widest_ && widest_->index == index)
                row(widest_->row);
            else
                row(plan.LinesRow(index,
                                  LeastLines(plan.traffics[index], plan.targets, plan.retry)));
        }
        return;
    }
    // Rows come in order, each search starting from the row above; a kept
    // last row ends them.
    const bool kept = widest_.has_value();
    if (plan.firstLines <= plan.lastLines - int(kept))
        TrafficTable(
            plan.firstLines, plan.lastLines - int(kept), plan.targets, plan.stepUnits,
            [&](int lines, const std::vector<std::uint64_t>& steps) {
                row(plan.TrafficRow(lines, steps));
            },
            plan.retry);
    if (kept)
        row(widest_->row);
}

std::string CsvLine(const TableRow& row, char decimalSeparator) {
    const char field = decimalSeparator == ',' ? ';' : ',';
    std::string line;
    const auto put = [&](std::string text) {
        std::replace(text.begin(), text.end(), '.', decimalSeparator);
        line += text;
    };
    put(row.key);
    for (const std::string& cell : row.cells) {
        line += field;
        put(cell);
    }
    return line;
}

std::string AlignedLine(const TableRow& row, const std::vector<std::size_t>& widths) {
    std::string line;
    const auto put = [&](const std::string& text, std::size_t width) {
        line += std::string(width - std::min(width, text.size()), ' ') + text;
    };
    put(row.key, widths.empty() ? 0 : widths[0]);
    for (std::size_t index = 0; index < row.cells.size(); ++index) {
        line += "  ";
        put(row.cells[index], index + 1 < widths.size() ? widths[index + 1] : 0);
    }
    return line;
}

} // namespace trunkwise
