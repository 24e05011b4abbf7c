#include "cli/command_line.h"

#include "build_config.h"
#include "calc/erlang/traffic_grid.h"
#include "calc/numbers/number_text.h"
#include "calc/numbers/quoted_text.h"
#include "calc/requests/answer_check.h"
#include "calc/requests/calculation.h"
#include "calc/requests/call_traffic.h"
#include "calc/requests/planner.h"
#include "calc/requests/text_front.h"
#include "calc/tables/erlang_table.h"
#include "cli/bandwidth_command.h"
#include "cli/exit_codes.h"
#include "cli/help_text.h"
#include "cli/output.h"
#include "cli/table_command.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

namespace trunkwise {

namespace {

constexpr const char* ProgramName = "trunkwise-cli";

struct QuantityOption {
    const char* name;
    std::string description;
};

// "0.1 to 180", as the request's own message states its range.
std::string RangeText(const FieldRange& range) {
    return std::string(range.lowestText) + " to " + range.highestText;
}

// Both rules' ranges, the planner's first: it answers unless --window is given.
QuantityOption OptionFor(Quantity quantity) {
    const auto ranges = [](PlannerField field, const FieldRange& window) {
        return ", " + PlannerRangeText(field, '.') + " (with --window " + RangeText(window) + ")";
    };
    switch (quantity) {
    case Quantity::Erlang:
        return {"--traffic", "Busy hour traffic in erlangs" +
                                 ranges(PlannerField::Traffic, field_ranges::Traffic)};
    case Quantity::Blocking:
        return {"--blocking", "Blocking probability as a fraction (0.01 is 1 call in 100) or a "
                              "percentage (1%)" +
                                  ranges(PlannerField::Blocking, field_ranges::Blocking)};
    case Quantity::Lines:
        return {"--lines", "Number of lines, " + PlannerRangeText(PlannerField::Lines, '.') +
                               " (with --window from " + RangeText(field_ranges::Lines) + ")"};
    }
    std::terminate();
}

// The retry share of Extended Erlang B, as the requests and the tables read it.
std::string RetryDescription() {
    return "Share of blocked calls tried again (Extended Erlang B), " +
           PlannerRangeText(PlannerField::Retry, '.') + " or a percentage (40%)";
}

std::string OptionName(PlannerField field) {
    switch (field) {
    case PlannerField::Traffic:
        return "--traffic";
    case PlannerField::Blocking:
        return "--blocking";
    case PlannerField::Lines:
        break;
    case PlannerField::Step:
        return "--step";
    case PlannerField::Retry:
        return "--retry";
    }
    return "--lines";
}

struct RequestCommand {
    const char* name;
    const char* description;
    Quantity unknown;
};

constexpr std::array RequestCommands{
    RequestCommand{"lines", "Find the smallest line count whose blocking is at most the target",
                   Quantity::Lines},
    RequestCommand{"blocking", "Compute the blocking probability of the traffic on the lines",
                   Quantity::Blocking},
    RequestCommand{"traffic", "Find the largest traffic the lines carry within the blocking target",
                   Quantity::Erlang},
};

// What to type for the questions most people come with. The tests run
// every example, so none of them goes stale.
struct Example {
    const char* arguments;
    const char* note;
};

constexpr std::array Examples{
    Example{"lines --traffic 200 --blocking 0.01",
            "prints 221: the lines that 200 erlangs need for a blocking of at most 0.01"},
    Example{"traffic --lines 14 --blocking 0.05 --window",
            "answers 9.700 on the window's 0.05-erlang grid, as the desktop window does; "
            "without --window 9.729, the cell of the table"},
    Example{"table --lines 1-50 --blocking 0.01 0.05",
            "prints the traffic that 1 to 50 lines carry at blockings of 0.01 and 0.05"},
    Example{"lines --traffic 100 --blocking 0.01 --retry 0.5",
            "prints 118: the lines for 100 fresh erlangs when half the blocked calls are "
            "tried again; 117 without --retry"},
};

constexpr const char* HelpCommandName = "help";
constexpr const char* HelpCommandDescription =
    "Print this help, or with a subcommand's name that subcommand's help";
constexpr const char* VersionCommandName = "version";
constexpr const char* VersionDescription = "Print the version and exit";

std::string VersionText() {
    return std::string(ProgramName) + " " + TRUNKWISE_VERSION;
}

struct ReadMore {
    const char* command;
    const char* what;
};

constexpr std::array ReadMoreNotes{
    ReadMore{"trunkwise-cli SUBCOMMAND --help", "the options of one subcommand"},
    ReadMore{"man trunkwise-cli", "the manual: every option, rule and message"},
};

// lines, blocking and traffic answer by one of two rules: the planner's for
// engineers who plan beyond the window's limits, the window's for exactly
// the desktop window's answers.
std::string RulesText() {
    constexpr std::size_t Column = 13;
    return ListEntry("(default)",
                     "the tables' exact rule, for planning beyond the window's limits: "
                     "traffic " +
                         PlannerRangeText(PlannerField::Traffic, '.') + ", lines " +
                         PlannerRangeText(PlannerField::Lines, '.') + ", blocking " +
                         PlannerRangeText(PlannerField::Blocking, '.') +
                         " or a percentage; a blocking answer has five significant digits",
                     Column) +
           ListEntry("--window",
                     "the desktop window's answers exactly: traffic " +
                         RangeText(field_ranges::Traffic) + " erlangs, lines " +
                         RangeText(field_ranges::Lines) + ", blocking " +
                         RangeText(field_ranges::Blocking) +
                         ", traffic on its 0.05-erlang grid, three decimals and its messages",
                     Column);
}

std::string ExitStatusNote() {
    using namespace exit_code;
    return "Exit status: " + std::to_string(Success) + " answer printed, " +
           std::to_string(RequestMessage) + " a value was refused (the reason is printed),\n" +
           std::to_string(BadUsage) + " bad usage, " + std::to_string(UncaughtError) +
           " an error the calculation did not expect (such as an overflow),\n" +
           std::to_string(WriteFailure) + " the output could not be written.";
}

// A command line that is not well formed; the text says what is wrong.
class UsageFault : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "--name=" gives the empty text, as "--name ''" does; the parser would
// otherwise take the next word as the value.
std::vector<std::string> SplitEmptyValues(int argc, const char* const* argv) {
    std::vector<std::string> arguments;
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        if (argument.starts_with("--") && argument.find('=') == argument.size() - 1) {
            arguments.push_back(argument.substr(0, argument.size() - 1));
            arguments.emplace_back();
        } else
            arguments.push_back(argument);
    }
    return arguments;
}

// An option that takes one value. The parser keeps every occurrence, so that
// none is silently dropped; a second one is refused before the value is used.
struct SingleOption {
    CLI::Option* option = nullptr;
    std::vector<std::string> values;

    bool Given() const { return !values.empty(); }
    const std::string& Value() const { return values.front(); }
    // An empty value ("--step=") is the default, which no other option
    // excludes.
    bool Typed() const { return Given() && !TrimBlanks(Value()).empty(); }
};

void AddSingle(CLI::App& app, SingleOption& single, const std::string& name,
               const std::string& description, const std::string& typeName) {
    single.option = app.add_option(name, single.values, description)
                        ->type_name(typeName)
                        ->expected(1)
                        ->allow_extra_args(false)
                        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
}

// Where the traffic may come from instead of --traffic: calls and their
// holding time, or CCS. Only the requests that read the traffic have them.
struct TrafficSources {
    SingleOption calls;
    SingleOption holding;
    SingleOption ccs;
};

struct RequestState {
    explicit RequestState(Quantity unknown)
        : front(unknown) {}

    TextFront front;
    std::array<std::pair<Quantity, SingleOption>, 2> known;
    std::unique_ptr<TrafficSources> sources;
    SingleOption step;
    SingleOption retry;
    bool window = false;
    bool explain = false;
};

std::string CallInputOption(CallInput input) {
    switch (input) {
    case CallInput::Calls:
        return "--calls";
    case CallInput::Holding:
        return "--holding";
    case CallInput::Ccs:
        return "--ccs";
    }
    std::terminate();
}

// Combinations that cannot mean one traffic are bad usage. True when calls
// or CCS give the traffic.
bool CheckSources(const TrafficSources& sources, const SingleOption& traffic) {
    const auto name = [](const SingleOption& single) {
        return single.option->get_name();
    };
    if (sources.calls.Given() != sources.holding.Given()) {
        const SingleOption& given = sources.calls.Given() ? sources.calls : sources.holding;
        const SingleOption& missing = sources.calls.Given() ? sources.holding : sources.calls;
        throw UsageFault(name(given) + " needs " + name(missing));
    }
    for (const SingleOption* source : {&sources.calls, &sources.ccs})
        if (source->Given() && traffic.Given())
            throw UsageFault(name(*source) + " cannot be used with " + name(traffic));
    if (sources.calls.Given() && sources.ccs.Given())
        throw UsageFault(name(sources.ccs) + " cannot be used with " + name(sources.calls));
    return sources.calls.Given() || sources.ccs.Given();
}

// The traffic as a user would type it, with the locale's separator, so the
// request reads and checks it as it reads --traffic.
CallTraffic DerivedTraffic(const TrafficSources& sources) {
    const char separator = DefaultFormatSettings().DecimalSeparator;
    if (sources.calls.Given())
        return TrafficFromCalls(sources.calls.Value(), sources.holding.Value(), separator);
    return TrafficFromCcs(sources.ccs.Value(), separator);
}

void ExplainDerived(const CallTraffic& traffic, std::ostream& out) {
    out << "traffic from calls in erlangs: " << traffic.text;
    if (traffic.rounded)
        out << " (rounded to " << CallTrafficDecimals << " decimals)";
    out << '\n';
}

// The window's own request, its answers and messages exactly.
int RunWindow(RequestState& state, const std::optional<CallTraffic>& derived, std::ostream& out,
              std::ostream& err) {
    for (auto& [quantity, single] : state.known)
        state.front.SetFieldText(
            quantity, derived && quantity == Quantity::Erlang ? derived->text : single.Value());
    DoCalculation(state.front);
    // A request shows at most one message, in the window's own words.
    if (!state.front.Messages().empty()) {
        err << ProgramName << ": " << state.front.Messages().front() << '\n';
        return exit_code::RequestMessage;
    }
    out << state.front.Answer() << '\n';
    if (state.explain) {
        if (derived)
            ExplainDerived(*derived, out);
        for (const CheckFigure& figure :
             CheckAnswer(state.front.Unknown(), state.front.Texts(), DefaultFormatSettings())
                 .figures)
            out << figure.name << ": " << figure.value << '\n';
    }
    return exit_code::Success;
}

int RunPlanner(RequestState& state, const std::optional<CallTraffic>& derived, std::ostream& out,
               std::ostream& err) {
    PlannerTexts texts;
    for (auto& [quantity, single] : state.known) {
        const std::string& text =
            derived && quantity == Quantity::Erlang ? derived->text : single.Value();
        (quantity == Quantity::Erlang     ? texts.traffic
         : quantity == Quantity::Blocking ? texts.blocking
                                          : texts.lines) = text;
    }
    if (state.step.Given())
        texts.step = state.step.Value();
    if (state.retry.Given())
        texts.retry = state.retry.Value();
    const char separator = DefaultFormatSettings().DecimalSeparator;
    try {
        const PlannerAnswer answer = Plan(state.front.Unknown(), texts, separator, separator);
        out << answer.text << '\n';
        if (!state.explain)
            return exit_code::Success;
        if (derived)
            ExplainDerived(*derived, out);
        if (answer.unknown == Quantity::Erlang)
            out << "step in erlangs: " << answer.stepText
                << (answer.stepChosen ? " (the finest the tables accept for these lines)" : "")
                << '\n';
        for (const CheckFigure& figure : PlannerCheck(answer, separator))
            out << figure.name << ": " << figure.value << '\n';
        return exit_code::Success;
    } catch (const PlannerRefused& refused) {
        const PlannerRefusal& refusal = refused.Refusal();
        err << ProgramName << ": ";
        if (!refusal.answer)
            err << (derived && refusal.field == PlannerField::Traffic ? "traffic from calls"
                                                                      : OptionName(refusal.field))
                << ": ";
        err << refusal.reason << '\n';
        return exit_code::RequestMessage;
    }
}

int RunRequest(RequestState& state, std::ostream& out, std::ostream& err) {
    bool fromCalls = false;
    for (auto& [quantity, single] : state.known) {
        if (quantity == Quantity::Erlang && state.sources && CheckSources(*state.sources, single)) {
            fromCalls = true;
            continue;
        }
        if (!single.Given())
            throw UsageFault(single.option->get_name() + " is missing");
    }
    if (state.window && state.step.Typed())
        throw UsageFault("--step cannot be used with --window");
    if (state.window && state.retry.Typed())
        throw UsageFault("--retry cannot be used with --window: the window knows no retries");
    std::optional<CallTraffic> derived;
    if (fromCalls) {
        try {
            derived = DerivedTraffic(*state.sources);
        } catch (const CallTrafficRefused& refused) {
            err << ProgramName << ": " << CallInputOption(refused.input) << ": "
                << QuotedText(refused.typed) << " " << refused.complaint << '\n';
            return exit_code::RequestMessage;
        }
    }
    return state.window ? RunWindow(state, derived, out, err)
                        : RunPlanner(state, derived, out, err);
}

struct TableState {
    SingleOption lines;
    SingleOption step;
    SingleOption retry;
    std::vector<std::string> linesFor;
    std::vector<std::string> blocking;
    CLI::Option* linesForOption = nullptr;
    CLI::Option* blockingOption = nullptr;
    bool csv = false;
    bool csvLocale = false;
};

int RunTableState(const TableState& state, std::ostream& out, std::ostream& err) {
    if (!state.linesFor.empty() && state.lines.Given())
        throw UsageFault("--lines-for cannot be used with " + state.lines.option->get_name());
    if (!state.linesFor.empty() && state.step.Typed())
        throw UsageFault("--lines-for cannot be used with " + state.step.option->get_name());
    if (state.csv && state.csvLocale)
        throw UsageFault("--csv-locale cannot be used with --csv");
    TableOptions options;
    if (state.lines.Given())
        options.lines = state.lines.Value();
    if (state.step.Given())
        options.step = state.step.Value();
    if (state.retry.Given())
        options.retry = state.retry.Value();
    options.linesFor = state.linesFor;
    if (!state.blocking.empty())
        options.blocking = state.blocking;
    return RunTable(options,
                    state.csv         ? TableFormat::Csv
                    : state.csvLocale ? TableFormat::LocaleCsv
                                      : TableFormat::Aligned,
                    out, err);
}

struct BandwidthState {
    SingleOption lines;
    SingleOption codec;
    SingleOption packetTime;
    SingleOption link;
    bool srtp = false;
    bool explain = false;
};

int RunBandwidthState(const BandwidthState& state, std::ostream& out, std::ostream& err) {
    if (!state.lines.Given())
        throw UsageFault(state.lines.option->get_name() + " is missing");
    BandwidthRequest request;
    request.lines = state.lines.Value();
    if (state.codec.Given())
        request.codec = state.codec.Value();
    if (state.packetTime.Given())
        request.packetTime = state.packetTime.Value();
    if (state.link.Given())
        request.link = state.link.Value();
    request.srtp = state.srtp;
    return RunBandwidth(request, state.explain, out, err);
}

// "ip 0 (the IP rate), ethernet 18 (header 14, FCS 4), ..."
std::string LinkChoices() {
    std::string choices;
    for (const BandwidthLink& link : BandwidthLinks)
        choices += (choices.empty() ? "" : ", ") + std::string(link.name) + " " +
                   std::to_string(link.bytes) + " (" + std::string(link.counts) + ")";
    return choices;
}

// The spacing of the traffic the window's request answers with, shortest.
std::string WindowGridStep() {
    std::array<char, 32> text{};
    const auto end =
        std::to_chars(text.data(), text.data() + text.size(), TrafficGridSpacing.start);
    return std::string(text.data(), end.ptr);
}

std::string Joined(const std::vector<std::string>& texts) {
    std::string joined;
    for (const std::string& text : texts)
        joined += (joined.empty() ? "" : " ") + text;
    return joined;
}

// Each subcommand brings its own action, so a new kind of command is one more
// Add function and leaves parsing and error reporting alone.
class CommandLine {
public:
    CommandLine();
    int Run(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

private:
    using Action = std::function<int(std::ostream& out, std::ostream& err)>;
    struct Command {
        CLI::App* subcommand;
        std::string synopsis;
        Action action;
    };

    void AddRequest(const RequestCommand& request);
    void AddTable();
    void AddBandwidth();
    const Command& CommandOf(const CLI::App& subcommand) const;
    std::string Synopsis(const Command& command) const;
    std::string UsageLines() const;
    std::string Usage() const;
    std::string Help(const CLI::App& command) const;
    std::vector<std::string> SubcommandNames() const;
    int RunHelp(const std::vector<std::string>& arguments, std::ostream& out,
                std::ostream& err) const;
    int ReportUsageFault(const std::string& what, std::ostream& err) const;
    const Action& ChosenAction() const;
    void CheckWords(const std::vector<std::string>& arguments) const;

    CLI::App app_;
    std::vector<Command> commands_;
};

CommandLine::CommandLine()
    : app_("Erlang B calculator: give two of traffic, blocking and lines to get the third.",
           ProgramName) {
    // Set before the subcommands are added, which take the help flag from here.
    app_.set_help_flag("-h,--help", "Print this help and exit");
    app_.set_version_flag("-V,--version", VersionText(), VersionDescription);
    // The subcommands added below take it from here.
    app_.footer(ExitStatusNote());
    // Words the parser does not know are kept, so that the message can name them.
    app_.allow_extras();
    for (const RequestCommand& request : RequestCommands) {
        AddRequest(request);
    }
    AddTable();
    AddBandwidth();
}

void CommandLine::AddRequest(const RequestCommand& request) {
    CLI::App* subcommand = app_.add_subcommand(request.name, request.description);
    subcommand->allow_extras();
    auto state = std::make_shared<RequestState>(request.unknown);
    std::string synopsis;
    const std::array<Quantity, 2> known = KnownFields(request.unknown);
    for (std::size_t index = 0; index < known.size(); ++index) {
        const Quantity quantity = known[index];
        const QuantityOption option = OptionFor(quantity);
        state->known[index].first = quantity;
        const bool fromCalls = quantity == Quantity::Erlang;
        AddSingle(*subcommand, state->known[index].second, option.name,
                  option.description +
                      (fromCalls ? " (required unless --calls or --ccs gives it)" : " (required)"),
                  "TEXT");
        synopsis += std::string(" ") + option.name + " TEXT";
    }
    if (known[0] == Quantity::Erlang) {
        state->sources = std::make_unique<TrafficSources>();
        AddSingle(*subcommand, state->sources->calls, "--calls",
                  "Calls in the busy hour, instead of --traffic; needs --holding", "N");
        AddSingle(*subcommand, state->sources->holding, "--holding",
                  "Average holding time of a call in seconds (180), or with a unit (180 s, "
                  "3 min, 0.05 h), or on the clock (3:00, 1:03:00)",
                  "TIME");
        AddSingle(*subcommand, state->sources->ccs, "--ccs",
                  "Traffic in hundred-call-seconds an hour, instead of --traffic; " +
                      std::to_string(CcsPerErlang) + " CCS are 1 erlang",
                  "N");
        synopsis.replace(synopsis.find("--traffic TEXT"), 14,
                         "(--traffic TEXT | --calls N --holding TIME | --ccs N)");
    }
    if (request.unknown == Quantity::Erlang) {
        AddSingle(*subcommand, state->step, "--step",
                  "The answer is a multiple of this step in erlangs, " +
                      PlannerRangeText(PlannerField::Step, '.') + "; 0.001 unless given",
                  "ERLANGS");
        synopsis += " [--step ERLANGS]";
    }
    AddSingle(*subcommand, state->retry, "--retry",
              RetryDescription() +
                  ": the traffic is the fresh traffic and the blocking the blocking per attempt; "
                  "0 unless given",
              "SHARE");
    synopsis += " [--retry SHARE]";
    subcommand->add_flag("--window", state->window,
                         "Answer as the desktop window does: its ranges, its 0.05-erlang traffic "
                         "grid, three decimals and its messages");
    subcommand->add_flag("--explain", state->explain,
                         "After the answer, the figures to check it by: the blocking nearby, "
                         "the carried and lost traffic and the occupancy of a line; with "
                         "--retry also the offered and retried traffic and the share of callers "
                         "finally lost");
    synopsis += " [--window] [--explain]";
    commands_.push_back({subcommand, synopsis, [state](std::ostream& out, std::ostream& err) {
                             return RunRequest(*state, out, err);
                         }});
}

void CommandLine::AddTable() {
    CLI::App* subcommand = app_.add_subcommand(
        "table", "Print an Erlang B table: the traffic each line count carries at each "
                 "blocking target, or with --lines-for the lines each traffic needs");
    subcommand->allow_extras();
    auto state = std::make_shared<TableState>();
    using namespace table_limits;
    const TableOptions defaults;
    AddSingle(*subcommand, state->lines, "--lines",
              "Line counts of the rows, FIRST-LAST, every STEP-th count with FIRST-LAST/STEP, or "
              "one count, 1 to " +
                  std::to_string(MostLines) + " (default: " + defaults.lines + ")",
              "RANGE");
    AddSingle(*subcommand, state->step, "--step",
              "Traffic grid step in erlangs, " + StepText(FinestStepUnits) + " to " +
                  StepText(CoarsestStepUnits) + "; the window's is " + WindowGridStep() +
                  " (default: " + StepText(DefaultStepUnits) + ")",
              "ERLANGS");
    state->linesForOption =
        subcommand
            ->add_option("--lines-for", state->linesFor,
                         std::string("Traffic values of the rows of the reverse table, in "
                                     "erlangs, above 0 and up to ") +
                             MostTraffic + ", or ranges FIRST-LAST/STEP such as 10-200/10")
            ->type_name("ERLANGS");
    state->blockingOption =
        subcommand
            ->add_option("--blocking", state->blocking,
                         std::string("Blocking targets of the columns, each from ") + LowestTarget +
                             " to " + HighestTarget + " (default: " + Joined(defaults.blocking) +
                             ")")
            ->type_name("TARGET");
    AddSingle(*subcommand, state->retry, "--retry",
              RetryDescription() +
                  ": the cells are the fresh traffic, or the lines for it, at the blocking per "
                  "attempt, and the header says so (default: 0)",
              "SHARE");
    subcommand->add_flag("--csv", state->csv,
                         "Comma-separated values with a header row, always with a point");
    subcommand->add_flag("--csv-locale", state->csvLocale,
                         "Values with a header row for a spreadsheet set to the locale: under "
                         "a decimal comma, semicolons between fields and decimal commas; "
                         "elsewhere the same as --csv");
    commands_.push_back({subcommand,
                         " [--lines RANGE | --lines-for ERLANGS...] [--blocking TARGET...] "
                         "[--step ERLANGS] [--retry SHARE] [--csv | --csv-locale]",
                         [state](std::ostream& out, std::ostream& err) {
                             return RunTableState(*state, out, err);
                         }});
}

void CommandLine::AddBandwidth() {
    CLI::App* subcommand = app_.add_subcommand(
        "bandwidth", "Print the kbit/s that the lines take in each direction as SIP calls: "
                     "RTP packets with their IP, UDP and link overheads");
    subcommand->allow_extras();
    auto state = std::make_shared<BandwidthState>();
    const BandwidthRequest defaults;
    AddSingle(*subcommand, state->lines, BandwidthOptionName(BandwidthOption::Lines),
              "Simultaneous calls, a whole number from 1 to " + std::to_string(BandwidthMostLines) +
                  " (required)",
              "N");
    AddSingle(*subcommand, state->codec, BandwidthOptionName(BandwidthOption::Codec),
              AcceptedCodecs() + ", in any case, with the name's dot or without it (default: " +
                  defaults.codec + ")",
              "CODEC");
    AddSingle(*subcommand, state->packetTime, BandwidthOptionName(BandwidthOption::PacketTime),
              "Packet time in milliseconds, " + AcceptedPacketTimes() +
                  " (default: " + defaults.packetTime + ")",
              "MS");
    AddSingle(*subcommand, state->link, BandwidthOptionName(BandwidthOption::Link),
              "Bytes the link adds to each packet: " + LinkChoices() +
                  " (default: " + defaults.link + ")",
              "LINK");
    subcommand->add_flag("--srtp", state->srtp,
                         "SRTP: 10 bytes more in each packet, its authentication tag");
    subcommand->add_flag("--explain", state->explain,
                         "After the answer, the figures of one call: its kbit/s, its packets "
                         "per second and the bytes of each packet");
    commands_.push_back({subcommand,
                         " --lines N [--codec CODEC] [--ptime MS] [--link LINK] [--srtp] "
                         "[--explain]",
                         [state](std::ostream& out, std::ostream& err) {
                             return RunBandwidthState(*state, out, err);
                         }});
}

const CommandLine::Command& CommandLine::CommandOf(const CLI::App& subcommand) const {
    return *std::find_if(commands_.begin(), commands_.end(), [&subcommand](const Command& each) {
        return each.subcommand == &subcommand;
    });
}

std::string CommandLine::Synopsis(const Command& command) const {
    return WrappedSynopsis(std::string("Usage: ") + ProgramName + " " +
                               command.subcommand->get_name() + " ",
                           command.synopsis);
}

std::string CommandLine::UsageLines() const {
    std::size_t nameWidth = 0;
    for (const Command& command : commands_) {
        nameWidth = std::max(nameWidth, command.subcommand->get_name().size());
    }
    std::string usage;
    const char* lead = "Usage: ";
    for (const Command& command : commands_) {
        std::string name = command.subcommand->get_name();
        name.resize(nameWidth, ' ');
        usage +=
            WrappedSynopsis(std::string(lead) + ProgramName + " " + name + " ", command.synopsis);
        lead = "       ";
    }
    return usage;
}

// A fault in one subcommand's words shows that subcommand's usage; a command
// line that gives none, or more than one, points to the help, whose usage of
// them all is too long to stand under one message.
std::string CommandLine::Usage() const {
    const std::vector<CLI::App*> chosen = app_.get_subcommands();
    if (chosen.size() == 1)
        return Synopsis(CommandOf(*chosen.front())) + "Run '" + ProgramName + " " +
               chosen.front()->get_name() + " --help' for more information.\n";
    return "Run '" + std::string(ProgramName) + " --help' for more information.\n";
}

std::vector<std::string> OptionNames(const CLI::Option& option) {
    std::vector<std::string> names;
    for (const std::string& name : option.get_snames())
        names.push_back("-" + name);
    for (const std::string& name : option.get_lnames())
        names.push_back("--" + name);
    return names;
}

std::vector<std::string> OptionNames(const CLI::App& command) {
    std::vector<std::string> names;
    for (const CLI::Option* option : command.get_options()) {
        for (std::string& name : OptionNames(*option))
            names.push_back(std::move(name));
    }
    return names;
}

// The subcommand's own options first, then help and version, each as
// "-h, --help" or "--lines RANGE" or "--blocking TARGET...".
std::string OptionList(const CLI::App& command) {
    std::vector<const CLI::Option*> options = command.get_options();
    std::stable_partition(options.begin(), options.end(), [&command](const CLI::Option* option) {
        return option != command.get_help_ptr() && option != command.get_version_ptr();
    });
    std::vector<std::string> terms;
    std::size_t column = 0;
    for (const CLI::Option* option : options) {
        std::string term;
        for (const std::string& name : OptionNames(*option))
            term += (term.empty() ? "" : ", ") + name;
        if (!option->get_type_name().empty())
            term += " " + option->get_type_name() + (option->get_expected_max() > 1 ? "..." : "");
        column = std::max(column, term.size() + 4);
        terms.push_back(std::move(term));
    }
    // A long term gets its description on the lines below instead of pushing
    // every description to the right.
    column = std::min<std::size_t>(column, 26);
    std::string list;
    for (std::size_t index = 0; index < options.size(); ++index)
        list += ListEntry(terms[index], options[index]->get_description(), column);
    return list;
}

std::string CommandLine::Help(const CLI::App& command) const {
    std::string help = Wrapped("", command.get_description()) + "\n";
    if (&command == &app_) {
        help += UsageLines() + "\nExamples:\n";
        for (const Example& example : Examples)
            help += Wrapped("  ", std::string(ProgramName) + " " + example.arguments) +
                    Wrapped("      ", example.note);
        help += "\nTwo rules:\n" + RulesText();
        help += "\nSubcommands:\n";
        std::size_t column = 0;
        for (const std::string& name : SubcommandNames())
            column = std::max(column, name.size() + 4);
        for (const Command& subcommand : commands_)
            help += ListEntry(subcommand.subcommand->get_name(),
                              subcommand.subcommand->get_description(), column);
        help += ListEntry(HelpCommandName, HelpCommandDescription, column);
        help += ListEntry(VersionCommandName, VersionDescription, column);
    } else {
        help += Synopsis(CommandOf(command));
    }
    help += "\nOptions:\n" + OptionList(command);
    if (&command == &app_) {
        help += "\nMore help:\n";
        for (const ReadMore& more : ReadMoreNotes)
            help += ListEntry(more.command, more.what, 36);
    }
    return help + "\n" + command.get_footer() + "\n";
}

std::vector<std::string> CommandLine::SubcommandNames() const {
    std::vector<std::string> names;
    for (const Command& command : commands_)
        names.push_back(command.subcommand->get_name());
    names.emplace_back(HelpCommandName);
    names.emplace_back(VersionCommandName);
    return names;
}

// "help" and "help SUBCOMMAND" print what "--help" and "SUBCOMMAND --help" do;
// "help help", "help version" and "help --help" the first.
int CommandLine::RunHelp(const std::vector<std::string>& arguments, std::ostream& out,
                         std::ostream& err) const {
    if (arguments.size() > 2)
        return ReportUsageFault(std::string(HelpCommandName) + ": unexpected argument " +
                                    QuotedText(arguments[2]),
                                err);
    const CLI::App* command = &app_;
    const std::vector<std::string> helpFlag = OptionNames(*app_.get_help_ptr());
    if (arguments.size() == 2 && arguments[1] != HelpCommandName &&
        arguments[1] != VersionCommandName &&
        std::find(helpFlag.begin(), helpFlag.end(), arguments[1]) == helpFlag.end()) {
        const auto chosen =
            std::find_if(commands_.begin(), commands_.end(), [&arguments](const Command& each) {
                return each.subcommand->get_name() == arguments[1];
            });
        if (chosen == commands_.end())
            return ReportUsageFault("unknown subcommand " + QuotedText(arguments[1]) +
                                        Suggestion(arguments[1], SubcommandNames()),
                                    err);
        command = chosen->subcommand;
    }
    out << Help(*command);
    return exit_code::Success;
}

int CommandLine::ReportUsageFault(const std::string& what, std::ostream& err) const {
    err << ProgramName << ": " << what << "\n" << Usage();
    return exit_code::BadUsage;
}

const CommandLine::Action& CommandLine::ChosenAction() const {
    return CommandOf(*app_.get_subcommands().front()).action;
}

// "-5" and "-.5" are values, "-x" and "--x" options.
bool LooksLikeOption(const std::string& word) {
    return word.size() > 1 && word[0] == '-' &&
           !(std::isdigit(static_cast<unsigned char>(word[1])) || word[1] == '.');
}

// A holding time is often written with a blank, "3 min": unquoted, its unit
// comes after the value as a word of its own.
std::string QuotingHint(const std::string& word, const std::vector<std::string>& arguments) {
    const std::string holding = CallInputOption(CallInput::Holding);
    for (std::size_t index = 1; index < arguments.size(); ++index) {
        const std::string& before = arguments[index - 1];
        std::string value;
        if (before.starts_with(holding + "="))
            value = before.substr(holding.size() + 1);
        else if (index >= 2 && arguments[index - 2] == holding)
            value = before;
        if (arguments[index] == word && !value.empty())
            return "; did you mean " + holding + " " + QuotedText(value + " " + word) + "?";
    }
    return {};
}

// Counts the words that give the option, as "--name" or "--name=TEXT". A
// value is never such a word: the parser takes no value that starts with "--".
std::size_t Occurrences(const std::string& name, const std::vector<std::string>& arguments) {
    return std::size_t(std::count_if(arguments.begin(), arguments.end(), [&name](const auto& word) {
        return word == name || word.starts_with(name + "=");
    }));
}

// Whether the word, "--name" or "--name=TEXT", names one of the command's options.
bool NamesAnOption(const CLI::App& command, const std::string& word) {
    const std::vector<std::string> names = OptionNames(command);
    return std::find(names.begin(), names.end(), word.substr(0, word.find('='))) != names.end();
}

// The words the parser could not place, first the subcommand's own; then
// any option given twice. The parser would keep a flag's second occurrence,
// or add a list's second values to the first, without a word.
void CommandLine::CheckWords(const std::vector<std::string>& arguments) const {
    const std::vector<CLI::App*> chosen = app_.get_subcommands();
    if (chosen.size() > 1)
        throw UsageFault("one subcommand at a time: " + QuotedText(chosen[0]->get_name()) +
                         " and " + QuotedText(chosen[1]->get_name()));
    const std::vector<std::string> before = app_.remaining();
    // An option that no subcommand takes is a slip of one of the program's own.
    if (!before.empty() && LooksLikeOption(before.front()) &&
        std::none_of(commands_.begin(), commands_.end(), [&before](const Command& command) {
            return NamesAnOption(*command.subcommand, before.front());
        }))
        throw UsageFault("unknown option " + QuotedText(before.front()) +
                         Suggestion(before.front(), OptionNames(app_)));
    if (chosen.empty()) {
        if (before.empty())
            throw UsageFault("a subcommand is required");
        if (LooksLikeOption(before.front()))
            throw UsageFault("an option before the subcommand: " + QuotedText(before.front()));
        throw UsageFault("unknown subcommand " + QuotedText(before.front()) +
                         Suggestion(before.front(), SubcommandNames()));
    }
    const std::string& name = chosen.front()->get_name();
    // An option followed by another has no value, whatever the parser took
    // for one: "--traffic --explain" would read "--explain" as the traffic.
    for (std::size_t index = 0; index + 1 < arguments.size(); ++index) {
        const CLI::Option* option = chosen.front()->get_option_no_throw(arguments[index]);
        if (option && option->get_expected_min() > 0 &&
            NamesAnOption(*chosen.front(), arguments[index + 1]))
            throw UsageFault(arguments[index] + " needs a value");
    }
    for (const std::string& word : chosen.front()->remaining()) {
        if (LooksLikeOption(word))
            throw UsageFault(name + ": unknown option " + QuotedText(word) +
                             Suggestion(word, OptionNames(*chosen.front())));
        throw UsageFault(name + ": unexpected argument " + QuotedText(word) +
                         QuotingHint(word, arguments));
    }
    // An option may simply be out of place; any other word has no place at all.
    if (!before.empty() && !LooksLikeOption(before.front()))
        throw UsageFault("unexpected argument " + QuotedText(before.front()));
    if (!before.empty())
        throw UsageFault(QuotedText(before.front()) + " must come after the subcommand " +
                         QuotedText(name));
    for (const CLI::Option* option : chosen.front()->get_options())
        for (const std::string& longName : option->get_lnames())
            if (Occurrences("--" + longName, arguments) > 1)
                throw UsageFault("--" + longName + " is given more than once");
}

int CommandLine::Run(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    const std::vector<std::string> arguments = SplitEmptyValues(argc, argv);
    if (!arguments.empty() && arguments.front() == HelpCommandName)
        return RunHelp(arguments, out, err);
    if (!arguments.empty() && arguments.front() == VersionCommandName) {
        if (arguments.size() > 1)
            return ReportUsageFault(std::string(VersionCommandName) + ": unexpected argument " +
                                        QuotedText(arguments[1]),
                                    err);
        out << VersionText() << '\n';
        return exit_code::Success;
    }
    // The parser takes the words last first, and uses them up.
    std::vector<std::string> parsed(arguments.rbegin(), arguments.rend());
    try {
        app_.parse(parsed);
        CheckWords(arguments);
    } catch (const CLI::CallForHelp&) {
        const std::vector<CLI::App*> chosen = app_.get_subcommands();
        out << Help(chosen.empty() ? app_ : *chosen.front());
        return exit_code::Success;
    } catch (const CLI::CallForVersion& version) {
        return app_.exit(version, out, err);
    } catch (const CLI::ArgumentMismatch& error) {
        // The one mismatch left: an option at the end without its value.
        const std::string what = error.what();
        return ReportUsageFault(what.substr(0, what.find(':')) + " needs a value", err);
    } catch (const CLI::ParseError& error) {
        // The parser's own messages can hold an argument as typed.
        return ReportUsageFault(ShownText(error.what()), err);
    } catch (const UsageFault& fault) {
        return ReportUsageFault(fault.what(), err);
    }
    try {
        return ChosenAction()(out, err);
    } catch (const OutputFailure&) {
        throw;
    } catch (const UsageFault& fault) {
        return ReportUsageFault(fault.what(), err);
    } catch (const std::exception& error) {
        err << ProgramName << ": " << error.what() << '\n';
        return exit_code::UncaughtError;
    }
}

} // namespace

int RunCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    try {
        const int code = CommandLine().Run(argc, argv, out, err);
        FlushOrThrow(out);
        return code;
    } catch (const OutputFailure& failure) {
        err << ProgramName << ": " << failure.what() << ": " << std::strerror(failure.cause)
            << '\n';
        return exit_code::WriteFailure;
    }
}

} // namespace trunkwise
