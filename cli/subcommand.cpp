/*
 * Turns raw command line words into a form that usage checks can count and classify, and appends
 * entries to a subcommand's option list. The Add functions store the address of the caller's
 * variable in each entry, so that variable must stay in place until the parser has filled it and
 * the run has read it.
 */
#include "cli/subcommand.h"

#include "calc/requests/planner.h"

#include <algorithm>
#include <cctype>
#include <ostream>

namespace trunkwise {

std::ostream& Complain(std::ostream& err) {
    return err << ProgramName << ": ";
}

std::vector<std::string> SplitEmptyValues(int argc, const char* const* argv) {
    std::vector<std::string> arguments;
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        // The first equals sign must also be the last character: "--step=" becomes "--step" and an
        // empty word, while "--step=5" and "--a=b=" stay whole.
        if (argument.starts_with("--") && argument.find('=') == argument.size() - 1) {
            arguments.push_back(argument.substr(0, argument.size() - 1));
            arguments.emplace_back();
        } else
            arguments.push_back(argument);
    }
    return arguments;
}

// A lone "-" is too short to count as an option. The cast is needed because isdigit is undefined
// for a negative char.
bool LooksLikeOption(const std::string& word) {
    return word.size() > 1 && word[0] == '-' &&
           !(std::isdigit(static_cast<unsigned char>(word[1])) || word[1] == '.');
}

// Asking for "--lines" does not count "--lines-for", since only the exact word or the name
// followed by an equals sign matches.
std::size_t Occurrences(const std::string& name, const std::vector<std::string>& arguments) {
    return std::size_t(std::count_if(arguments.begin(), arguments.end(), [&name](const auto& word) {
        return word == name || word.starts_with(name + "=");
    }));
}

void AddSingle(Subcommand& command, SingleOption& single, const std::string& name,
               const std::string& description, const std::string& typeName) {
    single.name = name;
    command.options.push_back({name, description, typeName, &single});
}

void AddList(Subcommand& command, std::vector<std::string>& values, const std::string& name,
             const std::string& description, const std::string& typeName) {
    command.options.push_back({name, description, typeName, &values});
}

void AddFlag(Subcommand& command, bool& flag, const std::string& name,
             const std::string& description) {
    command.options.push_back({name, description, "", &flag});
}

void AddRepeatable(Subcommand& command, std::vector<std::string>& values, const std::string& name,
                   const std::string& description, const std::string& typeName) {
    command.options.push_back({name, description, typeName, &values, true});
}

void AddOperands(Subcommand& command, std::vector<std::string>& values, const std::string& name,
                 const std::string& description) {
    command.options.push_back({name, description, "", &values});
}

std::string RetryDescription() {
    return "Share of blocked calls tried again (Extended Erlang B), " +
           PlannerRangeText(PlannerField::Retry, '.') + " or a percentage (40%)";
}

} // namespace trunkwise
