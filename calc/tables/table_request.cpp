/*
 * Turns the typed options of a table into a plan, then computes the rows from that plan and lays
 * them out as text. The request's constructor fills the plan in a set order: the header key, then
 * the line counts or traffic values, the targets, the step (which needs the last line count and
 * the highest target) and the retry share. A refusal is thrown out of the constructor, so a
 * request that exists has a complete plan. After that the plan is constant, and only the kept
 * widest row changes: measuring the columns computes it and handing out the rows reuses it.
 */
#include "calc/tables/table_request.h"

#include "calc/erlang/exact_blocking.h"
#include "calc/numbers/exact_decimal.h"
#include "calc/numbers/number_text.h"
#include "calc/numbers/refusal.h"
#include "calc/numbers/typed_field.h"
#include "calc/tables/erlang_table.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace trunkwise {

namespace {

using namespace table_limits;

// More values than the front's limits take; there is no one text to quote.
void RefuseMoreThan(TableOption option, std::size_t count, std::optional<std::size_t> most,
                    const char* what) {
    // An unset bound passes, and a count equal to the bound is still accepted.
    if (most && count > *most)
        throw RequestRefused(option,
                             std::to_string(count) + " " + what + ", more than the " +
                                 std::to_string(*most) + " accepted",
                             false, true);
}

// What the reading functions share while a request is being built. It refers to the caller's
// limits without copying them, so it must not outlive the constructor call.
struct Reader {
    char typed;
    char printed;
    const TableLimits& limits;

    // The trimmed text as typed, with the separator this table prints.
    std::string Echo(const TypedField& field) const {
        // The text goes through the point as a common form. With a comma typed and a point
        // printed, "0,01" becomes "0.01"; a text typed with the point ends up the same.
        return SeparatorForPoints(PointForSeparator(field.Trimmed(), typed), printed);
    }
};

// A count of a range, within the table's lines and the front's.
int ReadLineCount(const Reader& reader, const TypedField& count) {
    // The decimal is read once and checked up to twice. The table's own range comes first, so a
    // count too large for the table as such gets that refusal, not the front's.
    const Decimal value = count.Number(reader.typed);
    const std::uint64_t lines =
        count.Count(value, "line counts", WholeNumbers(1, MostLines), reader.typed);
    // A front bound at or above MostLines could refuse nothing more, so the second check is left
    // out.
    if (reader.limits.mostLines && *reader.limits.mostLines < MostLines)
        count.Count(value, "line counts", WholeNumbers(1, *reader.limits.mostLines), reader.typed,
                    true);
    // The count is at most MostLines by now, so it fits an int.
    return static_cast<int>(lines);
}

// The "-" between two counts or values, not one of an exponent ("1e-5"),
// from the position from on.
std::size_t RangeDash(const std::string& text, std::size_t from = 0) {
    // In "1e-5-2" the dash after the "e" is passed over and position 4 is returned. The test for
    // position 0 comes first because there is no character before it to look at. A leading dash
    // therefore counts as a range dash unless the caller starts from 1.
    for (std::size_t at = text.find('-', from); at != std::string::npos;
         at = text.find('-', at + 1))
        if (at == 0 || (text[at - 1] != 'e' && text[at - 1] != 'E'))
            return at;
    return std::string::npos;
}

// Where the decimal separator is the comma, a comma belongs to a number.
std::string ListSeparators(char separator) {
    // Keep this in step with ListSeparatorsText, which tells the user the same rule in words.
    return separator == ',' ? " \t\r\n;" : " \t\r\n;,";
}

// The values of the texts of a list, each text split at its separators.
std::vector<std::string> Listed(const std::vector<std::string>& texts, char separator) {
    const std::string between = ListSeparators(separator);
    std::vector<std::string> values;
    for (const std::string& text : texts)
        for (std::size_t at = 0; (at = text.find_first_not_of(between, at)) != std::string::npos;) {
            // The last value of a text has no separator after it; the search then gives npos,
            // which the minimum turns into the text's length.
            const std::size_t end = std::min(text.find_first_of(between, at), text.size());
            // For "5 10 %" the loop first adds "5" and "10", then meets "%" and extends the last
            // value to "10 %". With two spaces in front, the sign stays a value of its own.
            std::string value = text.substr(at, end - at);
            // "5 %" is one percentage, as a field reads it.
            if (value == "%" && at > 0 && text[at - 1] == ' ' && (at < 2 || text[at - 2] != ' ') &&
                !values.empty())
                values.back() += " %";
            else
                values.push_back(std::move(value));
            at = end;
        }
    return values;
}

constexpr const char* RangeExample = "such as 10-200/10";

} // namespace

std::string ListSeparatorsText(char separator) {
    return separator == ',' ? "spaces or semicolons" : "spaces, semicolons or commas";
}

// One plan serves both kinds of table. The usual one uses the line counts, step and decimals; the
// reverse one uses the traffics and keys, and whatever a kind does not use keeps its default.
struct TablePlan {
    bool reverse = false;
    int firstLines = 0;
    // The last row's count, a whole number of line steps from the first.
    int lastLines = 0;
    // RowCount and ReadLines divide by this, so it must stay 1 or more.
    int lineStep = 1;
    // In millionths of an erlang; still 0 in a reverse table, which has no step.
    std::uint64_t stepUnits = 0;
    int decimals = 0;
    // In the order typed, one for each header cell; row cells follow the same order.
    std::vector<Decimal> targets;
    // The index of the highest target: close calls grow with the rows' reach.
    std::size_t highest = 0;
    // Parallel to keys: the traffic at an index is what its row computes with, the key at that
    // index what the row shows.
    std::vector<Decimal> traffics;
    std::vector<std::string> keys;
    // The share of blocked callers who retry; zero for none.
    Decimal retry;
    char separator = '.';
    // Its key is set before the options are read, since a retry share is appended to it.
    TableRow header;

    // Each cell comes as a number of steps and is multiplied back into millionths. With a step of
    // 1000 units, 4461 steps are 4461000 millionths, printed "4.461" in three decimals.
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

// Takes "30", "10-200" or "10-200/10". The parts of a range are read as fields of their own, but
// each is also given the whole text.
void ReadLines(TablePlan& plan, const Reader& reader, const std::string& text) {
    const TypedField whole(TableOption::Lines, text);
    const std::size_t slash = text.find('/');
    const std::string range = text.substr(0, slash);
    // The dash is looked for only before the slash, so one in the step is not taken for the
    // range's.
    const std::size_t dash = RangeDash(range);
    if (dash == std::string::npos) {
        if (slash != std::string::npos)
            whole.Refuse(WriteInstead("has a step but no range", "FIRST-LAST/STEP, ") +
                         RangeExample);
        // A single count is a range of one row, and the line step keeps its default of 1.
        plan.firstLines = plan.lastLines = ReadLineCount(reader, whole);
        return;
    }
    const std::string_view part(text);
    const TypedField first(TableOption::Lines, part.substr(0, dash), text);
    // The length stops at the slash: in "10-200/10" the dash is at 2 and the range is 6 characters
    // long, which leaves the 3 of "200".
    const TypedField last(TableOption::Lines, part.substr(dash + 1, range.size() - dash - 1), text);
    const TypedField step(TableOption::Lines,
                          slash == std::string::npos ? std::string_view() : part.substr(slash + 1),
                          text);
    // Missing parts are looked for before any number is read, so the refusal can say which side is
    // missing.
    if (first.Empty())
        whole.Refuse("has no line count before the \"-\"");
    if (last.Empty())
        whole.Refuse("has no line count after the \"-\"");
    // Only the slash tells "1-10/", which lacks its step, from "1-10", which has none.
    if (slash != std::string::npos && step.Empty())
        whole.Refuse("has no step after the \"/\"");
    plan.firstLines = ReadLineCount(reader, first);
    plan.lastLines = ReadLineCount(reader, last);
    if (slash != std::string::npos) {
        const Decimal value = step.Number(reader.typed);
        const AcceptedRange steps = WholeNumbers(1, MostLines);
        if (!steps.Contains(value))
            whole.Refuse("has a step outside " + Accepted("line steps", steps, reader.typed));
        // The dereference relies on the range check above, which admits only whole numbers from 1
        // to MostLines.
        plan.lineStep = static_cast<int>(*WholeUnits(value, 0));
    }
    // Equal counts pass and make one row. This must come before the remainder below, which expects
    // a difference of zero or more.
    if (plan.firstLines > plan.lastLines)
        whole.Refuse("is empty: its first count is above its last");
    // Brings the last count down to one the steps reach. For 1-180/50 the remainder of 179 is 29,
    // so the last count becomes 151 and the rows are 1, 51, 101 and 151. RowCount, WidestRow and
    // Rows all depend on this.
    plan.lastLines -= (plan.lastLines - plan.firstLines) % plan.lineStep;
}

// An empty step is the default; one too fine for the rows' reach is refused
// as the default, since no text of the user's is at fault.
void ReadStep(TablePlan& plan, const Reader& reader, const std::string& text,
              std::string_view highestText) {
    const TypedField field(TableOption::Step, text);
    const Decimal step =
        field.Empty() ? DecimalOfUnits(DefaultStepUnits, StepDecimals) : field.Number(reader.typed);
    // Uses the last count after ReadLines has lowered it, and the highest target, so both must
    // have been read.
    if (const std::optional<std::string> fault = StepFault(
            step, plan.lastLines, plan.targets[plan.highest], highestText, reader.typed)) {
        if (!field.Empty())
            field.Refuse(*fault);
        throw RequestRefused(TableOption::Step,
                             "the default step, " +
                                 SeparatorForPoints(StepText(DefaultStepUnits), reader.typed) +
                                 " erlangs, " + *fault);
    }
    // StepFault has already refused a step that is no whole number of millionths, so there is a
    // value to dereference. A step of 0.001 gives 1000 units.
    plan.stepUnits = *WholeUnits(step, StepDecimals);
    plan.decimals = ShownDecimals(plan.stepUnits);
}

// A percentage's header is its number and the sign with no space between,
// whichever space was typed: one word, aligned by its bytes and whole in CSV.
std::string PercentageJoined(std::string echo) {
    if (echo.empty() || echo.back() != '%')
        return echo;
    echo.pop_back();
    // The two narrow or no-break spaces take more than one byte in UTF-8, so the text is cut by
    // the length of the space found. At most one space is removed.
    for (const std::string_view space : {" ", "\u00A0", "\u202F"})
        if (echo.ends_with(space)) {
            echo.resize(echo.size() - space.size());
            break;
        }
    return echo + '%';
}

// The targets' texts, as typed, in the order of the columns.
std::vector<std::string> ReadTargets(TablePlan& plan, const Reader& reader,
                                     const std::vector<std::string>& lists) {
    const std::vector<std::string> texts = Listed(lists, reader.typed);
    // Reached when the lists are empty or hold nothing but separators; there is no single value to
    // quote, so the lists are quoted joined.
    if (texts.empty())
        RefuseTyped(TableOption::Blocking, Joined(lists), FaultReason(DecimalFault::NotANumber));
    // Counted before any target is read, so a list that is too long is refused for its length
    // first.
    RefuseMoreThan(TableOption::Blocking, texts.size(), reader.limits.mostTargets, "targets");
    for (const std::string& text : texts) {
        const TypedField field(TableOption::Blocking, text);
        Decimal target = field.FractionWithin(reader.typed, "targets", AcceptedTargets());
        // The size before the push is the index this target is about to get. Of equal highest
        // targets the first one stays.
        if (plan.targets.empty() || Compare(target, plan.targets[plan.highest]) > 0)
            plan.highest = plan.targets.size();
        plan.targets.push_back(std::move(target));
        plan.header.cells.push_back(PercentageJoined(reader.Echo(field)));
    }
    // There is one text per target, so the caller can use plan.highest to find the highest
    // target's text for a step refusal.
    return texts;
}

// One traffic value of the reverse table, or a range of them, quoted whole
// in any refusal.
class TrafficReader {
public:
    TrafficReader(TablePlan& plan, const Reader& reader)
        : plan_(plan)
        , reader_(reader) {}

    // Adds one row for a single value and one per step for a range, always to traffics and keys
    // together.
    void Add(const std::string& text) const {
        const TypedField whole(TableOption::LinesFor, text);
        const std::size_t slash = text.find('/');
        // A "-" in front is a sign: "-5" is a value, refused as one.
        const std::size_t dash = RangeDash(text.substr(0, slash), 1);
        if (dash == std::string::npos) {
            if (slash != std::string::npos)
                whole.Refuse(WriteInstead("has a step but no range", "FIRST-LAST/STEP, ") +
                             RangeExample);
            // A single value keeps its typed form as the key, so "5.0" stays "5.0".
            plan_.traffics.push_back(Value(whole));
            plan_.keys.push_back(reader_.Echo(whole));
            return;
        }
        const std::string_view part(text);
        // In "10-200/10" the slash is at 6 and the dash at 2, which gives a length of 3. Without a
        // slash the length is huge and the part runs to the end of the text.
        const TypedField lastField(TableOption::LinesFor,
                                   part.substr(dash + 1, slash - std::min(slash, dash + 1)), text);
        if (lastField.Empty())
            whole.Refuse("has no traffic value after the \"-\"");
        const Decimal first = Value(TypedField(TableOption::LinesFor, part.substr(0, dash), text));
        const Decimal last = Value(lastField);
        if (Compare(first, last) > 0)
            whole.Refuse("is empty: its first value is above its last");
        // Unlike a range of line counts, a range of traffic has no natural step, so it is refused
        // with one to copy: "10-200" is answered with "10-200/10".
        if (slash == std::string::npos) {
            const std::string step = PlainText(SuggestedStep(first, last), reader_.typed);
            whole.Refuse(WriteInstead("has no step", text + "/" + step + " for a row every " +
                                                         step +
                                                         (step == "1" ? " erlang" : " erlangs")));
        }
        const TypedField stepField(TableOption::LinesFor, part.substr(slash + 1), text);
        if (stepField.Empty())
            whole.Refuse("has no step after the \"/\"");
        const Decimal step = stepField.Number(reader_.typed);
        // A step of zero or less would never carry the value past the last one, so it is refused
        // before the loop.
        if (Compare(step, Decimal{}) <= 0)
            whole.Refuse("has a step that is not above 0");
        std::size_t count = 0;
        // The sums are exact decimals, so 0.1-0.3/0.1 does reach 0.3. A last value the steps do
        // not land on is left out: 10-25/10 makes 10 and 20.
        for (Decimal value = first; Compare(value, last) <= 0; value = Sum(value, step)) {
            // Stops a tiny step after MostRangeValues rows instead of letting the lists grow. The
            // count is per range, not for the whole option.
            if (++count > MostRangeValues)
                whole.Refuse("makes more than the " + std::to_string(MostRangeValues) +
                             " traffic values a range may make");
            // Adding a small step to a large value lengthens the number: 1000 plus 1e-9 already
            // has 13 significant digits.
            if (value.digits.size() > std::size_t(MostTypedDigits))
                whole.Refuse("makes values of more than " + std::to_string(MostTypedDigits) +
                             " significant digits");
            // Values made by a range have no typed text, so their keys are written from the
            // decimal with the printed separator.
            plan_.keys.push_back(PlainText(value, plan_.separator));
            plan_.traffics.push_back(value);
        }
    }

private:
    // A value, within the table's traffic and the front's.
    Decimal Value(const TypedField& field) const {
        // As with line counts, the table's own bound is checked before the front's. Zero is
        // outside both ranges.
        Decimal value = field.Number(reader_.typed);
        field.Within(value, "traffic", Traffic(MostTraffic), reader_.typed);
        if (reader_.limits.mostTraffic)
            field.Within(value, "traffic", Traffic(*reader_.limits.mostTraffic), reader_.typed,
                         true);
        return value;
    }

    static AcceptedRange Traffic(std::string most) {
        return {AcceptedRange::Bounds::AboveLow, "0", std::move(most), "erlangs"};
    }

    // A power of ten that makes ten to a hundred rows: 10 for 10-200.
    static Decimal SuggestedStep(const Decimal& first, const Decimal& last) {
        // For 10-200 the span is 190 and the step 10. A range such as 5-5 has a span of zero,
        // which has no magnitude to go by, so the step is 1.
        const Decimal span = Difference(last, first);
        return {false, "1", span.IsZero() ? 0 : Magnitude(span) - 2};
    }

    TablePlan& plan_;
    const Reader& reader_;
};

void ReadTraffics(TablePlan& plan, const Reader& reader, const std::vector<std::string>& lists) {
    // Blank texts still select the reverse table, since only an empty vector means the option is
    // absent. They get a hint with examples, as there is nothing to quote.
    if (std::all_of(lists.begin(), lists.end(),
                    [](const std::string& list) { return TrimBlanks(list).empty(); }))
        throw RequestRefused(TableOption::LinesFor,
                             "give one traffic value or more, such as 5 10 20, or a range such as "
                             "10-200/10.");
    const std::vector<std::string> texts = Listed(lists, reader.typed);
    // Not blank, yet without a value, such as a lone semicolon.
    if (texts.empty())
        RefuseTyped(TableOption::LinesFor, Joined(lists), FaultReason(DecimalFault::NotANumber));
    const TrafficReader traffic(plan, reader);
    for (const std::string& text : texts)
        traffic.Add(text);
    // Checked after reading, because one range can stand for many values and it is those that
    // count.
    RefuseMoreThan(TableOption::LinesFor, plan.traffics.size(), reader.limits.mostTrafficValues,
                   "traffic values");
}

// Zero or nothing leaves every byte of the table as without retries.
void ReadRetry(TablePlan& plan, const Reader& reader, const std::string& text) {
    const TypedField field(TableOption::Retry, text);
    plan.retry = ReadRetryShare(field, reader.typed);
    // Appends to the key the constructor has set: a typed "40 %" gives "lines (retry 40%)".
    if (!plan.retry.IsZero())
        plan.header.key += " (retry " + PercentageJoined(reader.Echo(field)) + ")";
}

} // namespace

TableRequest::TableRequest(const TableOptions& options, char typedSeparator, char printedSeparator,
                           const TableLimits& limits) {
    auto plan = std::make_unique<TablePlan>();
    const Reader reader{typedSeparator, printedSeparator, limits};
    plan->separator = printedSeparator;
    // Decides which options are read at all: a reverse table does not look at the lines and step
    // texts.
    plan->reverse = !options.linesFor.empty();
    if (plan->reverse) {
        plan->header.key = "erlangs";
        ReadTraffics(*plan, reader, options.linesFor);
        ReadTargets(*plan, reader, options.blocking);
    } else {
        plan->header.key = "lines";
        ReadLines(*plan, reader, options.lines);
        const std::vector<std::string> targets = ReadTargets(*plan, reader, options.blocking);
        ReadStep(*plan, reader, options.step, targets[plan->highest]);
    }
    ReadRetry(*plan, reader, options.retry);
    // The plan is handed over only when every reader has accepted its option, and cannot be
    // changed through plan_ afterwards.
    plan_ = std::move(plan);
}

// Defined here and not in the header, because deleting the plan needs the full TablePlan, which
// the header only declares.
TableRequest::~TableRequest() = default;

const TableRow& TableRequest::Header() const {
    return plan_->header;
}

bool TableRequest::Retries() const {
    return !plan_->retry.IsZero();
}

std::size_t TableRequest::RowCount() const {
    // The division leaves no remainder, since ReadLines lowered the last count: 10-200/10 gives
    // 190 / 10 + 1 = 20 rows.
    return plan_->reverse
               ? plan_->traffics.size()
               : std::size_t((plan_->lastLines - plan_->firstLines) / plan_->lineStep + 1);
}

const TableRequest::Widest& TableRequest::WidestRow() const {
    // Computed at most once per request; later calls return the kept row.
    if (widest_)
        return *widest_;
    const TablePlan& plan = *plan_;
    if (plan.reverse) {
        // More traffic needs more lines: the largest traffic's row is the widest.
        const auto largest =
            std::max_element(plan.traffics.begin(), plan.traffics.end(),
                             [](const Decimal& a, const Decimal& b) { return Compare(a, b) < 0; });
        // With equal largest traffics this is the first one's index, and Rows replaces only the
        // row at that index.
        const std::size_t index = std::size_t(largest - plan.traffics.begin());
        widest_ =
            Widest{index, plan.LinesRow(index, LeastLines(*largest, plan.targets, plan.retry))};
    } else {
        // More lines carry more traffic: the last row is the widest.
        TrafficTable(
            plan.lastLines, plan.lastLines, plan.targets, plan.stepUnits,
            [&](int lines, const std::vector<std::uint64_t>& steps) {
                // The table asked for has the last count alone, so this runs for one row, and the
                // return below depends on it having run.
                widest_ = Widest{RowCount() - 1, plan.TrafficRow(lines, steps)};
            },
            plan.retry);
    }
    return *widest_;
}

std::vector<std::size_t> TableRequest::ColumnWidths() const {
    // Column 0 is the key, so the cell at an index has its width one place further on. Widths are
    // counted in bytes.
    std::vector<std::size_t> widths(plan_->header.cells.size() + 1, 0);
    const auto fit = [&](const TableRow& row) {
        widths[0] = std::max(widths[0], row.key.size());
        for (std::size_t index = 0; index < row.cells.size(); ++index)
            widths[index + 1] = std::max(widths[index + 1], row.cells[index].size());
    };
    fit(plan_->header);
    fit(WidestRow().row);
    // The widest row does not settle the key column: a small traffic typed as "0.125" is longer
    // than "100". In a table by line counts there are no keys here.
    for (const std::string& key : plan_->keys)
        fit({key, {}});
    return widths;
}

void TableRequest::Rows(const std::function<void(const TableRow&)>& row) const {
    const TablePlan& plan = *plan_;
    if (plan.reverse) {
        // Rows follow the order typed, which need not be by size.
        for (std::size_t index = 0; index < plan.traffics.size(); ++index) {
            // There is a kept row only if ColumnWidths was called before; otherwise every row is
            // computed here.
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
    // For 1-180/50 with the row of 151 kept, the table runs to 101 and the kept row follows.
    const int last = plan.lastLines - (kept ? plan.lineStep : 0);
    // False when the kept row is the only one; there is then nothing left to compute.
    if (plan.firstLines <= last)
        TrafficTable(
            plan.firstLines, last, plan.targets, plan.stepUnits,
            [&](int lines, const std::vector<std::uint64_t>& steps) {
                row(plan.TrafficRow(lines, steps));
            },
            plan.retry, plan.lineStep);
    if (kept)
        row(widest_->row);
}

std::string CsvLine(const TableRow& row, char decimalSeparator) {
    const char field = decimalSeparator == ',' ? ';' : ',';
    std::string line;
    const auto put = [&](std::string text) {
        // Replaces every point, in the key and header texts too, so the row must have been printed
        // with the point. With a comma, "10" and "4.461" make "10;4,461".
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
        // The minimum keeps the unsigned subtraction from wrapping: a text wider than its column
        // gets no padding and pushes the rest of the line to the right.
        line += std::string(width - std::min(width, text.size()), ' ') + text;
    };
    put(row.key, widths.empty() ? 0 : widths[0]);
    for (std::size_t index = 0; index < row.cells.size(); ++index) {
        line += "  ";
        // A column without a width counts as 0, so a list of widths that is too short leaves its
        // text unpadded.
        put(row.cells[index], index + 1 < widths.size() ? widths[index + 1] : 0);
    }
    return line;
}

} // namespace trunkwise
