#include "cli/command_line.h"

#include "build_config.h"
#include "calc/numbers/quoted_text.h"
#include "cli/bandwidth_command.h"
#include "cli/busy_hour_command.h"
#include "cli/exit_codes.h"
#include "cli/help_text.h"
#include "cli/output.h"
#include "cli/request_command.h"
#include "cli/subcommand.h"
#include "cli/table_command.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <exception>
#include <ostream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace trunkwise {

namespace {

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

// The command to type is the program's name between before and after.
struct ReadMore {
    const char* before;
    const char* after;
    const char* what;
};

constexpr std::array ReadMoreNotes{
    ReadMore{"", " SUBCOMMAND --help", "the options of one subcommand"},
    ReadMore{"man ", "", "the manual: every option, rule and message"},
};

// Each subcommand brings its own options, synopsis and run from its own file,
// so a new kind of command is one more Add call here and leaves parsing, help
// and error reporting alone.
class CommandLine {
public:
    CommandLine();
    int Run(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

private:
    void Add(Subcommand command);
    const Subcommand& CommandOf(const CLI::App& subcommand) const;
    std::string Synopsis(const Subcommand& command) const;
    std::string UsageLines() const;
    std::string Usage() const;
    std::string Help(const CLI::App& command) const;
    std::vector<std::string> SubcommandNames() const;
    int RunHelp(const std::vector<std::string>& arguments, std::ostream& out,
                std::ostream& err) const;
    int ReportUsageFault(const std::string& what, std::ostream& err) const;
    void CheckWords(const std::vector<std::string>& arguments) const;

    CLI::App app_;
    std::vector<Subcommand> commands_;
};

CommandLine::CommandLine()
    : app_("Erlang B calculator: give two of traffic, blocking and lines to get the third.",
           ProgramName) {
    // Set before the subcommands are added, which take the help flag from here.
    app_.set_help_flag("-h,--help", "Print this help and exit");
    app_.set_version_flag("-V,--version", VersionText(), VersionDescription);
    // The subcommands added below take it from here.
    app_.footer(exit_code::HelpNote());
    // Words the parser does not know are kept, so that the message can name them.
    app_.allow_extras();
    for (Subcommand& command : RequestCommands())
        Add(std::move(command));
    Add(TableCommand());
    Add(BandwidthCommand());
    Add(BusyHourCommand());
}

void CommandLine::Add(Subcommand command) {
    command.command = app_.add_subcommand(command.name, command.description);
    command.command->allow_extras();
    for (const OptionSpec& option : command.options) {
        if (SingleOption* const* single = std::get_if<SingleOption*>(&option.target))
            command.command->add_option(option.name, (*single)->values, option.description)
                ->type_name(option.typeName)
                ->expected(1)
                ->allow_extra_args(false)
                ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
        else if (auto* const* values = std::get_if<std::vector<std::string>*>(&option.target)) {
            CLI::Option* added =
                command.command->add_option(option.name, **values, option.description);
            added->type_name(option.typeName);
            if (option.repeatable)
                added->expected(1)->allow_extra_args(false)->multi_option_policy(
                    CLI::MultiOptionPolicy::TakeAll);
        } else
            command.command->add_flag(option.name, *std::get<bool*>(option.target),
                                      option.description);
    }
    commands_.push_back(std::move(command));
}

const Subcommand& CommandLine::CommandOf(const CLI::App& subcommand) const {
    return *std::find_if(commands_.begin(), commands_.end(), [&subcommand](const Subcommand& each) {
        return each.command == &subcommand;
    });
}

std::string CommandLine::Synopsis(const Subcommand& command) const {
    return WrappedSynopsis(std::string("Usage: ") + ProgramName + " " + command.name + " ",
                           command.synopsis);
}

std::string CommandLine::UsageLines() const {
    std::size_t nameWidth = 0;
    for (const Subcommand& command : commands_)
        nameWidth = std::max(nameWidth, command.name.size());
    std::string usage;
    const char* lead = "Usage: ";
    for (const Subcommand& command : commands_) {
        std::string name = command.name;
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
    for (const CLI::Option* option : command.get_options())
        for (std::string& name : OptionNames(*option))
            names.push_back(std::move(name));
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
        // The words that are no option's, as the synopsis names them.
        if (term.empty())
            term = option->get_name() + "...";
        else if (!option->get_type_name().empty())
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
        help += "\nTwo rules:\n" + RequestRulesText() + "\nSubcommands:\n";
        std::size_t column = 0;
        for (const std::string& name : SubcommandNames())
            column = std::max(column, name.size() + 4);
        for (const Subcommand& subcommand : commands_)
            help += ListEntry(subcommand.name, subcommand.description, column);
        help += ListEntry(HelpCommandName, HelpCommandDescription, column);
        help += ListEntry(VersionCommandName, VersionDescription, column);
    } else {
        help += Synopsis(CommandOf(command));
    }
    help += "\nOptions:\n" + OptionList(command);
    if (&command == &app_) {
        help += "\nMore help:\n";
        for (const ReadMore& more : ReadMoreNotes)
            help += ListEntry(more.before + std::string(ProgramName) + more.after, more.what, 36);
    }
    return help + "\n" + command.get_footer() + "\n";
}

std::vector<std::string> CommandLine::SubcommandNames() const {
    std::vector<std::string> names;
    for (const Subcommand& command : commands_)
        names.push_back(command.name);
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
            std::find_if(commands_.begin(), commands_.end(), [&arguments](const Subcommand& each) {
                return each.name == arguments[1];
            });
        if (chosen == commands_.end())
            return ReportUsageFault("unknown subcommand " + QuotedText(arguments[1]) +
                                        Suggestion(arguments[1], SubcommandNames()),
                                    err);
        command = chosen->command;
    }
    out << Help(*command);
    return exit_code::Success;
}

int CommandLine::ReportUsageFault(const std::string& what, std::ostream& err) const {
    Complain(err) << what << "\n" << Usage();
    return exit_code::BadUsage;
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
        std::none_of(commands_.begin(), commands_.end(), [&before](const Subcommand& command) {
            return NamesAnOption(*command.command, before.front());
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
        if (option && !option->nonpositional())
            continue;
        if (option && option->get_expected_min() > 0 &&
            NamesAnOption(*chosen.front(), arguments[index + 1]))
            throw UsageFault(arguments[index] + " needs a value");
    }
    for (const std::string& word : chosen.front()->remaining()) {
        if (LooksLikeOption(word))
            throw UsageFault(name + ": unknown option " + QuotedText(word) +
                             Suggestion(word, OptionNames(*chosen.front())));
        const Subcommand& command = CommandOf(*chosen.front());
        throw UsageFault(name + ": unexpected argument " + QuotedText(word) +
                         (command.strayWordHint ? command.strayWordHint(word, arguments) : ""));
    }
    // An option may simply be out of place; any other word has no place at all.
    if (!before.empty() && !LooksLikeOption(before.front()))
        throw UsageFault("unexpected argument " + QuotedText(before.front()));
    if (!before.empty())
        throw UsageFault(QuotedText(before.front()) + " must come after the subcommand " +
                         QuotedText(name));
    const Subcommand& command = CommandOf(*chosen.front());
    for (const CLI::Option* option : chosen.front()->get_options())
        for (const std::string& longName : option->get_lnames())
            if (Occurrences("--" + longName, arguments) > 1 &&
                std::none_of(command.options.begin(), command.options.end(),
                             [&](const OptionSpec& spec) {
                                 return spec.repeatable && spec.name == "--" + longName;
                             }))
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
        return CommandOf(*app_.get_subcommands().front()).run(out, err);
    } catch (const OutputFailure&) {
        throw;
    } catch (const UsageFault& fault) {
        return ReportUsageFault(fault.what(), err);
    } catch (const std::exception& error) {
        Complain(err) << error.what() << '\n';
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
        Complain(err) << failure.what() << ": " << std::strerror(failure.cause) << '\n';
        return exit_code::WriteFailure;
    }
}

} // namespace trunkwise
