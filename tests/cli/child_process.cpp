/*
 * Starts a program with posix_spawn, with its stdin on /dev/null and its output on pipes, and
 * collects what it wrote together with how it ended. RunChild and ReadFirstLines share one order:
 * create the pipes, queue the descriptor actions, spawn, close the parent's write ends, read, then
 * wait. The write ends have to be closed before the reading, since a pipe reports its end once no
 * process holds a write end open. A failure of a checked system call surfaces as
 * std::system_error.
 */
#include "child_process.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <string_view>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

extern char** environ;

namespace trunkwise::testing {
namespace {

// The default argument reads errno where the call is written, so the throw must follow the failed
// call directly, before anything else can change errno. posix_spawn returns its error instead of
// setting errno, and Spawn passes that value in.
[[noreturn]] void ThrowSystemError(const char* what, int error = errno) {
    throw std::system_error(error, std::generic_category(), what);
}

class Pipe {
public:
    Pipe() {
        if (pipe(ends_.data()) != 0) {
            ThrowSystemError("pipe");
        }
    }
    ~Pipe() {
        CloseReadEnd();
        CloseWriteEnd();
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    int ReadEnd() const { return ends_[0]; }
    int WriteEnd() const { return ends_[1]; }
    void CloseReadEnd() { Close(ends_[0]); }
    void CloseWriteEnd() { Close(ends_[1]); }

private:
    // Sets the descriptor to -1 so that closing twice does nothing the second time: the destructor
    // runs after the explicit closes, and the number may by then belong to another open file.
    static void Close(int& descriptor) {
        if (descriptor >= 0) {
            close(descriptor);
            descriptor = -1;
        }
    }
    std::array<int, 2> ends_{-1, -1};
};

bool IsLocaleVariable(std::string_view entry) {
    return entry.starts_with("LC_") || entry.starts_with("LANG=") || entry.starts_with("LANGUAGE=");
}

// LC_ALL itself matches the LC_ prefix, so an inherited one is dropped and the entry added at the
// end is the single LC_ALL the child sees.
std::vector<std::string> ChildEnvironment(const std::string& locale) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (!IsLocaleVariable(*entry)) {
            environment.emplace_back(*entry);
        }
    }
    environment.push_back("LC_ALL=" + locale);
    return environment;
}

// The pointers refer into texts, which must stay alive and unchanged until posix_spawn returns.
// The closing null marks the end of the array.
std::vector<char*> NullTerminated(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

class SpawnActions {
public:
    SpawnActions() { posix_spawn_file_actions_init(&actions_); }
    ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;

    void Redirect(int from, int to) { posix_spawn_file_actions_adddup2(&actions_, from, to); }
    void Close(int descriptor) { posix_spawn_file_actions_addclose(&actions_, descriptor); }
    void Open(int descriptor, const char* path, int flags) {
        posix_spawn_file_actions_addopen(&actions_, descriptor, path, flags, 0);
    }
    void OpenEmptyInput() {
        posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    }
    const posix_spawn_file_actions_t* Get() const { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

int WaitForExit(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            ThrowSystemError("waitpid");
        }
    }
    // Exit codes run from 0 to 255, so a negative result cannot be mistaken for one: a child ended
    // by signal 13 gives -13.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// Whether the child has not ended, leaving it to be waited for.
bool StillRunning(pid_t child) {
    siginfo_t info{};
    // WNOHANG returns at once and leaves si_pid 0 if the child has not ended; WNOWAIT keeps an
    // ended child waitable, so that WaitForExit can still collect its status.
    while (waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) < 0) {
        if (errno != EINTR) {
            ThrowSystemError("waitid");
        }
    }
    return info.si_pid == 0;
}

pid_t Spawn(const std::string& program, const std::vector<std::string>& arguments,
            const std::string& locale, const SpawnActions& actions) {
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> environment = ChildEnvironment(locale);

    pid_t child = 0;
    const int spawnError =
        posix_spawn(&child, program.c_str(), actions.Get(), nullptr, NullTerminated(argv).data(),
                    NullTerminated(environment).data());
    if (spawnError != 0) {
        ThrowSystemError("posix_spawn", spawnError);
    }
    return child;
}

} // namespace

// Both streams are drained together so that a child filling one can never
// stall while the other is being read.
void ReadUntilBothClose(int first, std::string& firstText, int second, std::string& secondText) {
    std::array<pollfd, 2> streams{pollfd{first, POLLIN, 0}, pollfd{second, POLLIN, 0}};
    std::array<std::string*, 2> sinks{&firstText, &secondText};
    int open = 2;
    while (open > 0) {
        if (poll(streams.data(), streams.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            ThrowSystemError("poll");
        }
        for (std::size_t i = 0; i < streams.size(); ++i) {
            if (streams[i].fd < 0 || streams[i].revents == 0) {
                continue;
            }
            std::array<char, 4096> buffer{};
            const ssize_t count = read(streams[i].fd, buffer.data(), buffer.size());
            if (count > 0) {
                sinks[i]->append(buffer.data(), static_cast<std::size_t>(count));
            } else if (count == 0 || errno != EINTR) {
                // poll skips negative descriptors, so an ended stream no longer wakes the loop
                // while the other is still open.
                streams[i].fd = -1;
                --open;
            }
        }
    }
}

ChildResult RunChild(const std::string& program, const std::vector<std::string>& arguments,
                     const std::string& locale, ChildStdout stdoutKind) {
    Pipe outPipe;
    Pipe errPipe;
    SpawnActions actions;
    actions.OpenEmptyInput();
    switch (stdoutKind) {
    case ChildStdout::Collected:
        actions.Redirect(outPipe.WriteEnd(), STDOUT_FILENO);
        break;
    case ChildStdout::Full:
        actions.Open(STDOUT_FILENO, "/dev/full", O_WRONLY);
        break;
    case ChildStdout::Closed:
        actions.Close(STDOUT_FILENO);
        break;
    }
    actions.Redirect(errPipe.WriteEnd(), STDERR_FILENO);
    // The dup2 actions come first, since they copy from the very descriptors closed here. For Full
    // and Closed the child keeps no write end of outPipe, so result.out stays empty.
    for (const Pipe* pipe : {&outPipe, &errPipe}) {
        actions.Close(pipe->ReadEnd());
        actions.Close(pipe->WriteEnd());
    }
    const pid_t child = Spawn(program, arguments, locale, actions);
    outPipe.CloseWriteEnd();
    errPipe.CloseWriteEnd();

    ChildResult result;
    ReadUntilBothClose(outPipe.ReadEnd(), result.out, errPipe.ReadEnd(), result.err);
    result.exitCode = WaitForExit(child);
    return result;
}

FirstLines ReadFirstLines(const std::string& program, const std::vector<std::string>& arguments,
                          std::size_t wanted) {
    Pipe outPipe;
    Pipe errPipe;
    if (fcntl(outPipe.WriteEnd(), F_SETPIPE_SZ, 1 << 20) < 0) {
        ThrowSystemError("F_SETPIPE_SZ");
    }
    SpawnActions actions;
    actions.OpenEmptyInput();
    actions.Redirect(outPipe.WriteEnd(), STDOUT_FILENO);
    actions.Redirect(errPipe.WriteEnd(), STDERR_FILENO);
    for (const Pipe* pipe : {&outPipe, &errPipe}) {
        actions.Close(pipe->ReadEnd());
        actions.Close(pipe->WriteEnd());
    }
    const pid_t child = Spawn(program, arguments, "C", actions);
    outPipe.CloseWriteEnd();
    errPipe.CloseWriteEnd();

    FirstLines result;
    std::string line;
    char byte = 0;
    // Reading single bytes stops right after the newline of the last wanted line. If the stream
    // ends sooner, an unfinished line is dropped and fewer lines are returned.
    while (result.lines.size() < wanted && read(outPipe.ReadEnd(), &byte, 1) == 1) {
        if (byte != '\n') {
            line += byte;
            continue;
        }
        result.lines.push_back(line);
        line.clear();
    }
    // Must be asked before the read end closes: after that, the child's next write could end it
    // with SIGPIPE, and the answer would tell of the closing instead of the work.
    result.stillRunning = StillRunning(child);
    outPipe.CloseReadEnd();
    std::array<char, 4096> buffer{};
    for (ssize_t count; (count = read(errPipe.ReadEnd(), buffer.data(), buffer.size())) != 0;) {
        if (count > 0) {
            result.err.append(buffer.data(), static_cast<std::size_t>(count));
        } else if (errno != EINTR) {
            break;
        }
    }
    result.exitCode = WaitForExit(child);
    return result;
}

} // namespace trunkwise::testing
