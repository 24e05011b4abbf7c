#pragma once

// What every subcommand of the command line is made of: its options, its
// synopsis and its run. A subcommand's file states its options as data, and
// only the dispatcher hands them to the parser and compiles the parser's
// header; its run writes the answer, or the refusal under the program's name.

#include "calc/numbers/number_text.h"

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace CLI {
class App;
}

namespace trunkwise {

inline constexpr const char* ProgramName = "trunkwise-cli";

// A command line that is not well formed; the text says what is wrong.
class UsageFault : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Starts a message on err with the program's name, as every message starts.
std::ostream& Complain(std::ostream& err);

// The words of a command line as the checks for usage faults read them.
// "--name=" gives the empty text, as "--name ''" does; the parser would
// otherwise take the next word as the value.
std::vector<std::string> SplitEmptyValues(int argc, const char* const* argv);
// "-5" and "-.5" are values, "-x" and "--x" options.
bool LooksLikeOption(const std::string& word);
// Counts the words that give the option, as "--name" or "--name=TEXT". A
// value is never such a word: the parser takes no value that starts with "--".
std::size_t Occurrences(const std::string& name, const std::vector<std::string>& arguments);

// An option that takes one value. The parser keeps every occurrence, so that
// none is silently dropped; a second one is refused before the value is used.
struct SingleOption {
    std::string name;
    std::vector<std::string> values;

    bool Given() const { return !values.empty(); }
    const std::string& Value() const { return values.front(); }
    // An empty value ("--step=") is the default, which no other option
    // excludes.
    bool Typed() const { return Given() && !TrimBlanks(Value()).empty(); }
};

// One option as the parser learns it: a value (SingleOption), values (a
// list), or a flag. typeName is what the help shows for the value ("N",
// "ERLANGS"), none for a flag. A name without dashes ("FILE") takes the
// words that are no option's, in order; a repeatable option takes one value
// each time it is given.
struct OptionSpec {
    std::string name;
    std::string description;
    std::string typeName;
    std::variant<SingleOption*, std::vector<std::string>*, bool*> target;
    bool repeatable = false;
};

// The retry share of Extended Erlang B, as the requests and the tables read it.
std::string RetryDescription();

// A subcommand as its file defines it; the dispatcher hands its options to
// the parser, which fills the targets before run is called.
struct Subcommand {
    std::string name;
    std::string description;
    // In the order the help lists them.
    std::vector<OptionSpec> options;
    // The words after the subcommand's name in its usage line.
    std::string synopsis;
    // Runs the subcommand once the parser has filled its options; throws
    // UsageFault for options that cannot go together.
    std::function<int(std::ostream& out, std::ostream& err)> run;
    // For a word the subcommand has no place for, what the user may have
    // meant, as "; did you mean ...?", given the whole command line; unset
    // where there is no such guess.
    std::function<std::string(const std::string& word, const std::vector<std::string>& arguments)>
        strayWordHint;
    // The parser's own, once the dispatcher has added it there.
    CLI::App* command = nullptr;
};

// The option, added to the subcommand's; a SingleOption learns its name.
void AddSingle(Subcommand& command, SingleOption& single, const std::string& name,
               const std::string& description, const std::string& typeName);
void AddList(Subcommand& command, std::vector<std::string>& values, const std::string& name,
             const std::string& description, const std::string& typeName);
void AddFlag(Subcommand& command, bool& flag, const std::string& name,
             const std::string& description);
void AddRepeatable(Subcommand& command, std::vector<std::string>& values, const std::string& name,
                   const std::string& description, const std::string& typeName);
// The words that are no option's, such as the files to read, named as the
// help shows them ("FILE").
void AddOperands(Subcommand& command, std::vector<std::string>& values, const std::string& name,
                 const std::string& description);

} // namespace trunkwise
