// The table's count of rows is for a person watching a terminal: it shows
// only where both stdout and stderr are one, and each row wipes it. The
// table runs in a forked child whose streams are a pseudo-terminal or a pipe
// as a shell would set them, with no delay before the count, and the test
// reads every byte until the child has closed them all.
#include "cli/table_command.h"

#include "child_process.h"
#include "tests/case_name.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <pty.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace trunkwise {
namespace {

using cases::CaseName;
using cases::PrintTo;

// Where one of the child's streams goes.
enum class Stream { Terminal, Pipe };

struct Seen {
    std::string terminal;
    std::string out;
    std::string err;
    int exitCode = -1;
};

// Runs the table in a child with stdout and stderr as given, in locale. The
// terminal is raw, so that what it shows is the bytes written, line ends
// included.
Seen RunTableOn(const TableOptions& options, bool csv, Stream out, Stream err, const char* locale) {
    termios raw{};
    cfmakeraw(&raw);
    int terminal = -1;
    int terminalSide = -1;
    std::array<int, 2> pipeEnds{-1, -1};
    Seen seen;
    if (openpty(&terminal, &terminalSide, nullptr, &raw, nullptr) != 0 ||
        pipe(pipeEnds.data()) != 0) {
        ADD_FAILURE() << "no terminal or pipe: " << errno;
        return seen;
    }
    // The child would write again whatever this process still holds
    // unwritten, such as the test runner's own report when stdout is a pipe.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        dup2(out == Stream::Terminal ? terminalSide : pipeEnds[1], STDOUT_FILENO);
        dup2(err == Stream::Terminal ? terminalSide : pipeEnds[1], STDERR_FILENO);
        for (int descriptor : {terminal, terminalSide, pipeEnds[0], pipeEnds[1]})
            close(descriptor);
        setenv("LC_ALL", locale, 1);
        int code = 99;
        try {
            code = RunTable(options, csv ? TableFormat::Csv : TableFormat::Aligned, std::cout,
                            std::cerr, std::chrono::seconds(0));
        } catch (...) {
        }
        std::cout.flush();
        std::cerr.flush();
        _exit(code);
    }
    close(terminalSide);
    close(pipeEnds[1]);
    std::string& piped = out == Stream::Pipe ? seen.out : seen.err;
    testing::ReadUntilBothClose(terminal, seen.terminal, pipeEnds[0], piped);
    close(terminal);
    close(pipeEnds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    seen.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return seen;
}

TableOptions ThreeRows() {
    TableOptions options;
    options.lines = "1-3";
    options.blocking = {"0.01", "0.5"};
    return options;
}

// The table as a program reading a pipe gets it, split into its lines.
std::vector<std::string> PlainLines(bool csv, const char* locale) {
    const Seen plain = RunTableOn(ThreeRows(), csv, Stream::Pipe, Stream::Terminal, locale);
    std::vector<std::string> lines;
    std::istringstream text(plain.out);
    for (std::string line; std::getline(text, line);)
        lines.push_back(line + '\n');
    return lines;
}

struct Placement {
    const char* name;
    Stream out;
    Stream err;
    bool csv;
    const char* locale;
    // The locale's, in the cells: the child reads the locale as the program does.
    char separator;
};

class ProgressLine : public ::testing::TestWithParam<Placement> {};

// Both on the terminal: after each row but the last, "row k of n" stands
// on its own line until the next row wipes it, and nothing is left below.
TEST_P(ProgressLine, StandsBelowTheRowsOnlyWhereBothStreamsAreTerminals) {
    const Placement& p = GetParam();
    const std::vector<std::string> lines = PlainLines(p.csv, p.locale);
    ASSERT_EQ(lines.size(), 4U);
    const Seen seen = RunTableOn(ThreeRows(), p.csv, p.out, p.err, p.locale);
    EXPECT_EQ(seen.exitCode, 0);
    EXPECT_EQ(seen.err, "");
    const std::string table = lines[0] + lines[1] + lines[2] + lines[3];
    EXPECT_NE(lines[1].find(p.separator), std::string::npos) << lines[1];
    const bool shown = p.out == Stream::Terminal && p.err == Stream::Terminal && !p.csv;
    if (shown) {
        EXPECT_EQ(seen.terminal, lines[0] + lines[1] + "\rrow 1 of 3\r\033[K" + lines[2] +
                                     "\rrow 2 of 3\r\033[K" + lines[3]);
    } else if (p.out == Stream::Terminal) {
        EXPECT_EQ(seen.terminal, table);
    } else {
        EXPECT_EQ(seen.terminal, "");
        EXPECT_EQ(seen.out, table);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProgressLine,
    ::testing::Values(
        Placement{"BothTerminals_C", Stream::Terminal, Stream::Terminal, false, "C", '.'},
        Placement{"BothTerminals_German", Stream::Terminal, Stream::Terminal, false, "de_DE.UTF-8",
                  ','},
        Placement{"StdoutPiped_C", Stream::Pipe, Stream::Terminal, false, "C", '.'},
        Placement{"StdoutPiped_German", Stream::Pipe, Stream::Terminal, false, "de_DE.UTF-8", ','},
        Placement{"StderrPiped_C", Stream::Terminal, Stream::Pipe, false, "C", '.'},
        Placement{"StderrPiped_German", Stream::Terminal, Stream::Pipe, false, "de_DE.UTF-8", ','},
        // CSV is for programs, even one that a terminal shows.
        Placement{"CsvOnBothTerminals_C", Stream::Terminal, Stream::Terminal, true, "C", '.'}),
    CaseName());

} // namespace
} // namespace trunkwise
