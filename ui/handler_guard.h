#pragma once

// The boundary between Qt and the program's own event handlers. Qt's widget
// libraries are built without exception support, so an exception must never
// unwind through their frames. Every handler the program connects to a signal,
// and every event override that runs program code, goes through GuardedCall or
// guarded(); whatever it throws is handed to the exception reporter, which the
// application shell points at its error report.

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace trunkwise {

using ExceptionReporter = std::function<void(const std::exception&)>;

// Replaces the reporter and returns the one it replaces. Until the shell sets
// its own, and again after an empty one, the message goes to stderr.
ExceptionReporter SetExceptionReporter(ExceptionReporter reporter);

// Runs handler; an exception that escapes it goes to the reporter instead of
// the caller. Exceptions not derived from std::exception are reported as a
// std::runtime_error saying so. A reporter that throws ends the program.
void GuardedCall(const std::function<void()>& handler) noexcept;

// Wraps a handler for a function-pointer connect: the wrapper takes whatever
// arguments the handler takes and runs it through GuardedCall.
template <typename Handler> auto guarded(Handler handler) {
    return [handler = std::move(handler)]<typename... Args>(
        Args && ... args) requires std::is_invocable_v<const Handler&, Args...> {
        GuardedCall([&] { std::invoke(handler, std::forward<Args>(args)...); });
    };
}

} // namespace trunkwise
