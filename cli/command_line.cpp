#include "cli/command_line.h"

#include "build_config.h"
#include "calc/text_front.h"
#include "cli/table_command.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

namespace trunkwise {

namespace {

constexpr const char* ProgramName = "trunkwise-cli";

struct QuantityOption {
    const char* name;
    const char* description;
};

QuantityOption OptionFor(Quantity quantity) {
    switch (quantity) {
    case Quantity::Erlang:
        return {"--traffic", "Busy hour traffic in erlangs, 0.1 to 180"};
    case Quantity::Blocking:
        return {"--blocking", "Blocking probability as a fraction (0.01 is 1 call in 100), "
                              "0.001 to 0.999"};
    case Quantity::Lines:
        return {"--lines", "Number of lines, a whole number from 1 to 180"};
    }
    std::terminate();
}

struct RequestCommand {
    const char* name;
    const char* description;
    Quantity unknown;
    // In the order the request reads them, which decides whose message comes first.
    std::array<Quantity, 2> known;
};

constexpr std::array RequestCommands{
    RequestCommand{"lines",
                   "Find the smallest line count whose blocking is at most the target",
                   Quantity::Lines,
                   {Quantity::Erlang, Quantity::Blocking}},
    RequestCommand{"blocking",
                   "Compute the blocking probability of the traffic on the lines",
                   Quantity::Blocking,
                   {Quantity::Erlang, Quantity::Lines}},
    RequestCommand{"traffic",
                   "Find the largest traffic the lines carry below the blocking target",
                   Quantity::Erlang,
                   {Quantity::Lines, Quantity::Blocking}},
};

constexpr const char* ExitStatusNote =
    "Exit status: 0 answer printed, 1 the input was refused (the reason is printed),\n"
    "2 bad usage, 3 an error the calculation did not expect (such as an overflow).";

int RunRequest(TextFront& front, std::ostream& out, std::ostream& err) {
    DoCalculation(front);
    // A request shows at most one message.
    if (!front.Messages().empty()) {
        err << front.Messages().front() << '\n';
        return exit_code::RequestMessage;
    }
    out << front.Answer() << '\n';
    return exit_code::Success;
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
    std::string Usage() const;
    int ReportParseError(const CLI::ParseError& error, std::ostream& out, std::ostream& err);
    const Action& ChosenAction() const;

    CLI::App app_;
    std::vector<Command> commands_;
};

CommandLine::CommandLine()
    : app_("Erlang B calculator: give two of traffic, blocking and lines to get the third.",
           ProgramName) {
    app_.require_subcommand(1);
    app_.set_version_flag("--version", std::string(ProgramName) + " " + TRUNKWISE_VERSION);
    app_.footer(ExitStatusNote);
    app_.failure_message([this](const CLI::App*, const CLI::Error& error) {
        return std::string(ProgramName) + ": " + error.what() + "\n" + Usage();
    });
    for (const RequestCommand& request : RequestCommands) {
        AddRequest(request);
    }
    AddTable();
}

void CommandLine::AddRequest(const RequestCommand& request) {
    CLI::App* subcommand = app_.add_subcommand(request.name, request.description);
    subcommand->footer(ExitStatusNote);
    auto front = std::make_shared<TextFront>(request.unknown);
    std::string synopsis;
    for (Quantity quantity : request.known) {
        const QuantityOption option = OptionFor(quantity);
        subcommand
            ->add_option_function<std::string>(
                option.name,
                [front, quantity](const std::string& text) { front->SetFieldText(quantity, text); },
                option.description)
            ->required()
            ->type_name("TEXT");
        synopsis += std::string(" ") + option.name + " TEXT";
    }
    commands_.push_back({subcommand, synopsis, [front](std::ostream& out, std::ostream& err) {
                             return RunRequest(*front, out, err);
                         }});
}

void CommandLine::AddTable() {
    CLI::App* subcommand = app_.add_subcommand(
        "table", "Print an Erlang B table: the traffic each line count carries at each "
                 "blocking target, or with --lines-for the lines each traffic needs");
    subcommand->footer(ExitStatusNote);
    auto options = std::make_shared<TableOptions>();
    CLI::Option* lines =
        subcommand
            ->add_option("--lines", options->lines,
                         "Line counts of the rows, FIRST-LAST or one count, up to 10000")
            ->type_name("RANGE")
            ->capture_default_str();
    CLI::Option* step = subcommand
                            ->add_option("--step", options->step,
                                         "Traffic grid step in erlangs; the window's is 0.05")
                            ->type_name("ERLANGS")
                            ->capture_default_str();
    subcommand
        ->add_option("--lines-for", options->linesFor,
                     "Traffic values of the rows of the reverse table, in erlangs")
        ->type_name("ERLANGS...")
        ->excludes(lines)
        ->excludes(step);
    subcommand
        ->add_option("--blocking", options->blocking,
                     "Blocking targets of the columns, each between 0 and 1")
        ->type_name("TARGET...")
        ->capture_default_str();
    subcommand->add_flag("--csv", options->csv,
                         "Comma-separated values with a header row, always with a point");
    commands_.push_back({subcommand,
                         " [--lines RANGE | --lines-for ERLANGS...] [--blocking TARGET...] "
                         "[--step ERLANGS] [--csv]",
                         [options](std::ostream& out, std::ostream& err) {
                             return RunTable(*options, out, err);
                         }});
}

std::string CommandLine::Usage() const {
    std::size_t nameWidth = 0;
    for (const Command& command : commands_) {
        nameWidth = std::max(nameWidth, command.subcommand->get_name().size());
    }
    std::string usage;
    const char* lead = "Usage: ";
    for (const Command& command : commands_) {
        std::string name = command.subcommand->get_name();
        name.resize(nameWidth, ' ');
        usage += std::string(lead) + ProgramName + " " + name + command.synopsis + "\n";
        lead = "       ";
    }
    return usage + "Run '" + ProgramName + " --help' for more information.\n";
}

int CommandLine::ReportParseError(const CLI::ParseError& error, std::ostream& out,
                                  std::ostream& err) {
    // Help and version requests arrive as parse errors whose own code is success.
    const bool usageFault = app_.exit(error, out, err) != static_cast<int>(CLI::ExitCodes::Success);
    return usageFault ? exit_code::BadUsage : exit_code::Success;
}

const CommandLine::Action& CommandLine::ChosenAction() const {
    const CLI::App* chosen = app_.get_subcommands().front();
    return std::find_if(commands_.begin(), commands_.end(),
                        [chosen](const Command& command) { return command.subcommand == chosen; })
        ->action;
}

int CommandLine::Run(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    try {
        app_.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return ReportParseError(error, out, err);
    }
    try {
        return ChosenAction()(out, err);
    } catch (const std::exception& error) {
        err << error.what() << '\n';
        return exit_code::UncaughtError;
    }
}

} // namespace

int RunCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    return CommandLine().Run(argc, argv, out, err);
}

} // namespace trunkwise
