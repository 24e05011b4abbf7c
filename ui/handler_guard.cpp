/*
 * Routes exceptions that escape a handler to one replaceable reporter, kept in a function-local
 * static that SetExceptionReporter swaps and GuardedCall reads.
 */
#include "ui/handler_guard.h"

#include <iostream>
#include <stdexcept>

namespace trunkwise {

namespace {

void PrintToStderr(const std::exception& error) {
    std::cerr << "Trunkwise: " << error.what() << '\n';
}

ExceptionReporter& Reporter() {
    static ExceptionReporter reporter = PrintToStderr;
    return reporter;
}

} // namespace

ExceptionReporter SetExceptionReporter(ExceptionReporter reporter) {
    // An empty reporter becomes PrintToStderr here, so GuardedCall can call the stored one without
    // testing it.
    return std::exchange(Reporter(), reporter ? std::move(reporter) : PrintToStderr);
}

void GuardedCall(const std::function<void()>& handler) noexcept {
    try {
        handler();
    } catch (const std::exception& error) {
        Reporter()(error);
    } catch (...) {
        Reporter()(std::runtime_error("Unknown exception"));
    }
}

} // namespace trunkwise
