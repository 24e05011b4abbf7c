/*
 * Builds the subcommands that compute one of traffic, blocking and lines from the other two, and
 * runs them. RequestSubcommand ties the options to a RequestState that the subcommand's run
 * function shares, so parsing fills the state before run reads it. RunRequest then checks which
 * options were given together, turns calls or CCS into a traffic text where they replace
 * --traffic, and passes on to RunWindow or RunPlanner. Misused options are thrown as UsageFault
 * for the dispatcher to report, while a refused value is reported here and ends with
 * RequestMessage.
 */
#include "cli/request_command.h"

#include "calc/numbers/quoted_text.h"
#include "calc/numbers/refusal.h"
#include "calc/requests/answer_check.h"
#include "calc/requests/calculation.h"
#include "calc/requests/call_traffic.h"
#include "calc/requests/planner.h"
#include "calc/requests/text_front.h"
#include "calc/tables/erlang_table.h"
#include "cli/exit_codes.h"
#include "cli/help_text.h"

#include <array>
#include <cstddef>
#include <exception>
#include <memory>
#include <optional>
#include <ostream>
#include <utility>

namespace trunkwise {

namespace {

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
    // Each case above returns, so only a value without a case gets here.
    std::terminate();
}

std::string OptionName(PlannerField field) {
    switch (field) {
    case PlannerField::Traffic:
        return "--traffic";
    case PlannerField::Blocking:
        return "--blocking";
    case PlannerField::Lines:
        // Leaves the switch for the return at the end, which gives the function a result on every
        // path.
        break;
    case PlannerField::Step:
        return "--step";
    case PlannerField::Retry:
        return "--retry";
    }
    return "--lines";
}

// One row for each subcommand: unknown is what it computes, and the two quantities KnownFields
// names for it become its options.
struct RequestCommand {
    const char* name;
    const char* description;
    Quantity unknown;
};

// The order here is the order in which the subcommands are registered and listed in the help.
constexpr std::array Requests{
    RequestCommand{"lines", "Find the smallest line count whose blocking is at most the target",
                   Quantity::Lines},
    RequestCommand{"blocking", "Compute the blocking probability of the traffic on the lines",
                   Quantity::Blocking},
    RequestCommand{"traffic", "Find the largest traffic the lines carry within the blocking target",
                   Quantity::Erlang},
};

// Where the traffic may come from instead of --traffic: calls and their
// holding time, or CCS. Only the requests that read the traffic have them.
struct TrafficSources {
    SingleOption calls;
    SingleOption holding;
    SingleOption ccs;
};

// What one subcommand's options are parsed into. The parser writes through pointers to these
// members, so the object must stay at its address from the moment the options are added until run
// has finished.
struct RequestState {
    explicit RequestState(Quantity unknown)
        : front(unknown) {}

    // RunWindow calculates with it; RunPlanner only asks it which quantity is unknown.
    TextFront front;
    // The two quantities the request starts from, each with its option, in the order of
    // KnownFields.
    std::array<std::pair<Quantity, SingleOption>, 2> known;
    // Null unless the traffic is the first known quantity; RunRequest tests this before it calls
    // CheckSources.
    std::unique_ptr<TrafficSources> sources;
    // Gets an option only in the subcommand that computes the traffic; in the others it stays as
    // not given.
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
        return single.name;
    };
    // True when exactly one of the two is given: --calls without --holding is reported as "--calls
    // needs --holding", and the reverse likewise.
    if (sources.calls.Given() != sources.holding.Given()) {
        const SingleOption& given = sources.calls.Given() ? sources.calls : sources.holding;
        const SingleOption& missing = sources.calls.Given() ? sources.holding : sources.calls;
        throw UsageFault(name(given) + " needs " + name(missing));
    }
    // The holding time need not be in this list: after the check above it can only be present
    // together with the calls.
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
    // Call this only after CheckSources has returned true, so that exactly one source is complete.
    // As arithmetic, 600 calls of 180 seconds in an hour are 600 * 180 / 3600 = 30 erlangs.
    const char separator = DefaultFormatSettings().DecimalSeparator;
    if (sources.calls.Given())
        return TrafficFromCalls(sources.calls.Value(), sources.holding.Value(), separator);
    return TrafficFromCcs(sources.ccs.Value(), separator);
}

void ExplainDerived(const CallTraffic& traffic, std::ostream& out) {
    out << "traffic from calls in erlangs: " << traffic.text;
    // The rounded text is what the request is answered for, so the reader who checks the figures
    // has to know that it was rounded.
    if (traffic.rounded)
        out << " (rounded to " << CallTrafficDecimals << " decimals)";
    out << '\n';
}

// The window's own request, its answers and messages exactly.
int RunWindow(RequestState& state, const std::optional<CallTraffic>& derived, std::ostream& out,
              std::ostream& err) {
    // A derived traffic fills the place of --traffic, which was not given in that case; the other
    // quantity goes in as typed.
    for (auto& [quantity, single] : state.known)
        state.front.SetFieldText(
            quantity, derived && quantity == Quantity::Erlang ? derived->text : single.Value());
    // Has to follow the loop, since it works on the texts set there; the messages and the answer
    // are read from front afterwards.
    DoCalculation(state.front);
    // A request shows at most one message, in the window's own words.
    if (!state.front.Messages().empty()) {
        // The message stands without an option's name before it, unlike the refusals in
        // RunPlanner.
        Complain(err) << state.front.Messages().front() << '\n';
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
        // derived is set only when calls or CCS replace --traffic, and then it holds the text to
        // use; in every other case the option's own value is read.
        const std::string& text =
            derived && quantity == Quantity::Erlang ? derived->text : single.Value();
        (quantity == Quantity::Erlang     ? texts.traffic
         : quantity == Quantity::Blocking ? texts.blocking
                                          : texts.lines) = text;
    }
    // Without the option the member keeps the value PlannerTexts starts with; the same goes for
    // the retry share below.
    if (state.step.Given())
        texts.step = state.step.Value();
    if (state.retry.Given())
        texts.retry = state.retry.Value();
    // DerivedTraffic takes its separator from the same setting, so in a locale with a decimal
    // comma a derived traffic is read with the mark it was written with.
    const char separator = DefaultFormatSettings().DecimalSeparator;
    try {
        const PlannerAnswer answer = Plan(state.front.Unknown(), texts, separator, separator);
        // The answer is the first line with or without --explain, so a script can read that line
        // in both cases.
        out << answer.text << '\n';
        if (!state.explain)
            return exit_code::Success;
        if (derived)
            ExplainDerived(*derived, out);
        // Only a traffic answer lies on a step; the remark in parentheses tells a step chosen by
        // the planner from one the user gave.
        if (answer.unknown == Quantity::Erlang)
            out << "step in erlangs: " << answer.stepText
                << (answer.stepChosen ? " (the finest the tables accept for these lines)" : "")
                << '\n';
        for (const CheckFigure& figure : PlannerCheck(answer, separator).figures)
            out << figure.name << ": " << figure.value << '\n';
        return exit_code::Success;
    } catch (const RequestRefused& refused) {
        // Tells which input was refused, so that the complaint can begin with the option to
        // change.
        const PlannerField field = refused.FieldOf<PlannerField>();
        Complain(err);
        // A refusal that concerns the answer names no option. For an input the option comes first,
        // but a derived traffic is called "traffic from calls", because the user never typed
        // --traffic.
        if (!refused.Answer())
            err << (derived && field == PlannerField::Traffic ? "traffic from calls"
                                                              : OptionName(field))
                << ": ";
        err << refused.Reason() << '\n';
        return exit_code::RequestMessage;
    }
}

// Checks how the options go together before any value is read, so a line that is both badly formed
// and out of range ends as bad usage. Only then are the calls converted and one of the two rules
// run.
int RunRequest(RequestState& state, std::ostream& out, std::ostream& err) {
    bool fromCalls = false;
    for (auto& [quantity, single] : state.known) {
        // CheckSources may throw here. When it returns true the traffic comes from elsewhere and
        // --traffic is not required; when it returns false the traffic must be given like any
        // other quantity.
        if (quantity == Quantity::Erlang && state.sources && CheckSources(*state.sources, single)) {
            fromCalls = true;
            continue;
        }
        if (!single.Given())
            throw UsageFault(single.name + " is missing");
    }
    if (state.window && state.step.Typed())
        throw UsageFault("--step cannot be used with --window");
    if (state.window && state.retry.Typed())
        throw UsageFault("--retry cannot be used with --window: the window knows no retries");
    // Stays empty when the traffic was typed or is itself the unknown; both run functions take
    // that as the sign to use the option's value.
    std::optional<CallTraffic> derived;
    if (fromCalls) {
        // Refusals from the conversion carry a CallInput and not a PlannerField, so they are
        // caught here and named as --calls, --holding or --ccs, apart from those RunPlanner
        // catches.
        try {
            derived = DerivedTraffic(*state.sources);
        } catch (const RequestRefused& refused) {
            Complain(err) << CallInputOption(refused.FieldOf<CallInput>()) << ": "
                          << refused.Reason() << '\n';
            return exit_code::RequestMessage;
        }
    }
    return state.window ? RunWindow(state, derived, out, err)
                        : RunPlanner(state, derived, out, err);
}

// A holding time is often written with a blank, "3 min": unquoted, its unit
// comes after the value as a word of its own.
std::string QuotingHint(const std::string& word, const std::vector<std::string>& arguments) {
    // For "lines --calls 600 --holding 3 min" the stray word is "min": the word before it is "3"
    // and the one before that is --holding, so the hint proposes --holding "3 min". "--holding=3
    // min" leads to the same hint through the first branch.
    const std::string holding = CallInputOption(CallInput::Holding);
    for (std::size_t index = 1; index < arguments.size(); ++index) {
        const std::string& before = arguments[index - 1];
        std::string value;
        if (before.starts_with(holding + "="))
            value = before.substr(holding.size() + 1);
        else if (index >= 2 && arguments[index - 2] == holding)
            value = before;
        // A word equal to the stray one may also stand elsewhere, so the search goes on until one
        // follows a holding value; if none does, the hint is empty.
        if (arguments[index] == word && !value.empty())
            return DidYouMean(holding + " " + QuotedText(value + " " + word));
    }
    return {};
}

Subcommand RequestSubcommand(const RequestCommand& request) {
    Subcommand subcommand;
    subcommand.name = request.name;
    subcommand.description = request.description;
    // Shared because the options point into it and the run function below holds it: the Subcommand
    // can be moved about while the state keeps its address and lives as long as run does.
    auto state = std::make_shared<RequestState>(request.unknown);
    std::string synopsis;
    const std::array<Quantity, 2> known = KnownFields(request.unknown);
    for (std::size_t index = 0; index < known.size(); ++index) {
        const Quantity quantity = known[index];
        const QuantityOption option = OptionFor(quantity);
        state->known[index].first = quantity;
        // Only the traffic has another source, so only its description says that it may be left
        // out.
        const bool fromCalls = quantity == Quantity::Erlang;
        AddSingle(subcommand, state->known[index].second, option.name,
                  option.description +
                      (fromCalls ? " (required unless --calls or --ccs gives it)" : " (required)"),
                  "TEXT");
        // Grows along with the options, so each option added here also needs its words in the
        // synopsis; the leading blank is dropped when the synopsis is wrapped.
        synopsis += std::string(" ") + option.name + " TEXT";
    }
    // Relies on KnownFields naming the traffic first whenever it is one of the two; in second
    // place it would get no --calls, --holding or --ccs.
    if (known[0] == Quantity::Erlang) {
        state->sources = std::make_unique<TrafficSources>();
        AddSingle(subcommand, state->sources->calls, "--calls",
                  "Calls in the busy hour, instead of --traffic; needs --holding", "N");
        AddSingle(subcommand, state->sources->holding, "--holding",
                  "Average holding time of a call in seconds (180), or with a unit (180 s, "
                  "3 min, 0.05 h), or on the clock (3:00, 1:03:00)",
                  "TIME");
        AddSingle(subcommand, state->sources->ccs, "--ccs",
                  "Traffic in hundred-call-seconds an hour, instead of --traffic; " +
                      std::to_string(CcsPerErlang) + " CCS are 1 erlang",
                  "N");
        // 14 is the length of "--traffic TEXT", which the loop above must already have written in
        // just this form: if it is not found, replace throws. The parentheses keep the three
        // alternatives together when the synopsis is wrapped.
        synopsis.replace(synopsis.find("--traffic TEXT"), 14,
                         "(--traffic TEXT | --calls N --holding TIME | --ccs N)");
    }
    // A step applies only to a traffic answer, so the other subcommands do not know --step and the
    // parser leaves it over as an unknown option.
    if (request.unknown == Quantity::Erlang) {
        AddSingle(subcommand, state->step, "--step",
                  "The answer is a multiple of this step in erlangs, " +
                      PlannerRangeText(PlannerField::Step, '.') + "; " +
                      StepText(planner_limits::DefaultStepUnits) + " unless given",
                  "ERLANGS");
        synopsis += " [--step ERLANGS]";
    }
    AddSingle(subcommand, state->retry, "--retry",
              RetryDescription() +
                  ": the traffic is the fresh traffic and the blocking the blocking per attempt; " +
                  planner_limits::LeastRetry + " unless given",
              "SHARE");
    synopsis += " [--retry SHARE]";
    AddFlag(subcommand, state->window, "--window",
            "Answer as the desktop window does: its ranges, its 0.05-erlang traffic "
            "grid, three decimals and its messages");
    AddFlag(subcommand, state->explain, "--explain",
            "After the answer, the figures to check it by: the blocking nearby, "
            "the carried and lost traffic and the occupancy of a line; with "
            "--retry also the offered and retried traffic and the share of callers "
            "finally lost");
    synopsis += " [--window] [--explain]";
    subcommand.synopsis = synopsis;
    // Captures the pointer by value, which keeps the state alive after this function returns; by
    // the time it is called the parser has filled the state.
    subcommand.run = [state](std::ostream& out, std::ostream& err) {
        return RunRequest(*state, out, err);
    };
    subcommand.strayWordHint = QuotingHint;
    return subcommand;
}

} // namespace

std::vector<Subcommand> RequestCommands() {
    // Every call builds new subcommands with states of their own, so values parsed into one list
    // do not show up in another.
    std::vector<Subcommand> commands;
    for (const RequestCommand& request : Requests)
        commands.push_back(RequestSubcommand(request));
    return commands;
}

// lines, blocking and traffic answer by one of two rules: the planner's for
// engineers who plan beyond the window's limits, the window's for exactly
// the desktop window's answers.
std::string RequestRulesText() {
    // Wide enough for "  (default)", 11 columns and a blank; a term of more than 10 characters
    // would push its text to the line below.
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

} // namespace trunkwise
