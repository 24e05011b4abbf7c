/*
 * Tests that GuardedCall and guarded keep exceptions from leaving a handler and pass them to the
 * current reporter. The reporter is shared by the whole process, so init installs one that records
 * into reported_ and cleanup puts the earlier one back around each test. The cases then cover
 * direct calls, handlers connected to Qt signals, and swapping or clearing the reporter.
 */
#include "ui/handler_guard.h"

#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

using Thrower = std::function<void()>;
// Lets a test-data column carry the handler; the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Thrower)

namespace trunkwise {

namespace {

// Stands for an exception type the guard has no knowledge of, so its message can arrive only
// through what().
class CustomError : public std::runtime_error {
public:
    CustomError()
        : std::runtime_error("Floating point overflow") {}
};

} // namespace

class HandlerGuardTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void escaped_exceptions_reach_the_reporter_data();
    void escaped_exceptions_reach_the_reporter();
    void a_handler_that_returns_reports_nothing();
    void exception_in_a_connected_handler_stops_at_the_guard();
    void guarded_handler_receives_the_signal_arguments();
    void replacing_the_reporter_returns_the_previous_one();
    void an_empty_reporter_falls_back_to_the_default();

private:
    // Empty means that no report came, which differs from a report with an empty message.
    std::optional<std::string> reported_;
    ExceptionReporter saved_;
};

void HandlerGuardTest::init() {
    reported_.reset();
    // The reporter captures this, so it must not stay installed beyond the test object's life;
    // cleanup sees to that.
    saved_ =
        SetExceptionReporter([this](const std::exception& error) { reported_ = error.what(); });
}

void HandlerGuardTest::cleanup() {
    SetExceptionReporter(saved_);
}

void HandlerGuardTest::escaped_exceptions_reach_the_reporter_data() {
    QTest::addColumn<Thrower>("handler");
    QTest::addColumn<QString>("message");

    QTest::newRow("std::runtime_error")
        << Thrower([] { throw std::runtime_error("boom"); }) << "boom";
    QTest::newRow("derived exception keeps its message")
        << Thrower([] { throw CustomError(); }) << "Floating point overflow";
    // This text is the standard library's own what(), which the standard leaves to the
    // implementation.
    QTest::newRow("std::bad_alloc") << Thrower([] { throw std::bad_alloc(); }) << "std::bad_alloc";
    // An int has no what(), so a fixed message is expected in its place.
    QTest::newRow("not a std::exception") << Thrower([] { throw 42; }) << "Unknown exception";
}

void HandlerGuardTest::escaped_exceptions_reach_the_reporter() {
    QFETCH(Thrower, handler);
    QFETCH(QString, message);

    // The call has to return normally for the checks below to run at all.
    GuardedCall(handler);

    QVERIFY(reported_.has_value());
    QCOMPARE(QString::fromStdString(*reported_), message);
}

void HandlerGuardTest::a_handler_that_returns_reports_nothing() {
    bool ran = false;
    GuardedCall([&] { ran = true; });
    QVERIFY(ran);
    QVERIFY(!reported_.has_value());
}

void HandlerGuardTest::exception_in_a_connected_handler_stops_at_the_guard() {
    QPushButton button;
    bool laterHandlerRan = false;
    connect(&button, &QPushButton::clicked, &button,
            guarded([] { throw std::runtime_error("from a click"); }));
    // Qt calls slots in the order they were connected, so this one runs only if the throwing
    // handler before it returns normally to the signal.
    connect(&button, &QPushButton::clicked, &button, [&] { laterHandlerRan = true; });

    QTest::mouseClick(&button, Qt::LeftButton);

    QCOMPARE(reported_.value_or(""), std::string("from a click"));
    QVERIFY2(laterHandlerRan, "the exception cut the signal's delivery short");
}

void HandlerGuardTest::guarded_handler_receives_the_signal_arguments() {
    QSpinBox box;
    int received = 0;
    connect(&box, &QSpinBox::valueChanged, &box, guarded([&](int value) { received = value; }));

    // A new spin box starts at 0 with a range of 0 to 99, so 42 is a real change and the signal is
    // sent before setValue returns.
    box.setValue(42);

    QCOMPARE(received, 42);
}

void HandlerGuardTest::replacing_the_reporter_returns_the_previous_one() {
    std::optional<std::string> second;
    // The value returned should be the recorder from init. Calling it directly must fill
    // reported_, while the guard must now reach only the new reporter.
    ExceptionReporter first =
        SetExceptionReporter([&](const std::exception& error) { second = error.what(); });

    first(std::runtime_error("to the first"));
    GuardedCall([] { throw std::runtime_error("to the second"); });

    QCOMPARE(reported_.value_or(""), std::string("to the first"));
    QCOMPARE(second.value_or(""), std::string("to the second"));
}

void HandlerGuardTest::an_empty_reporter_falls_back_to_the_default() {
    SetExceptionReporter({});
    std::ostringstream stderrText;
    // Redirects std::cerr into a string to capture what the default reporter prints.
    std::streambuf* const stderrBuffer = std::cerr.rdbuf(stderrText.rdbuf());

    GuardedCall([] { throw std::runtime_error("reported on stderr"); });

    // The buffer goes back before the checks, since a failing check returns at once and would
    // leave std::cerr pointing into a destroyed stream.
    std::cerr.rdbuf(stderrBuffer);
    QVERIFY(!reported_.has_value());
    QCOMPARE(stderrText.str(), std::string("Trunkwise: reported on stderr\n"));
}

} // namespace trunkwise

QTEST_MAIN(trunkwise::HandlerGuardTest)
#include "handler_guard_test.moc"
