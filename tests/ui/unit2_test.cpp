/*
 * Checks the help window: its text, its size and place on the screen, and what survives resizing,
 * closing and key presses. Before a test, init() creates a new window and publishes it as Form2
 * without showing it; tests that need it on screen call ShowAndWait() first. Closing goes through
 * CloseFromWindowManager(), which needs a window that has already been shown, because it sends its
 * event to the native window. Several tests first move, resize or select something, so that an
 * unwanted reset would be visible.
 */
#include "ui/unit2.h"

#include "build_config.h"
#include "ui/desktop_center.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <memory>

namespace trunkwise {

namespace {

// The two contact details come from build macros, so the expected line follows the build's
// configuration. They must be string literals for QStringLiteral to accept them.
const QString kSupportLine =
    QStringLiteral("Please report any bugs or support issues to us either via the bugtracker at ") +
    QStringLiteral(TRUNKWISE_ISSUE_TRACKER) + QStringLiteral(", or directly by email to: ") +
    QStringLiteral(TRUNKWISE_SUPPORT_EMAIL);

// Sends the close event to the native window, where a request from the title bar arrives, instead
// of calling close() on the widget. sendEvent is synchronous, so the window has handled it on
// return.
void CloseFromWindowManager(QWidget& window) {
    QCloseEvent event;
    QCoreApplication::sendEvent(window.windowHandle(), &event);
}

// Whether every laid-out line of the text fits the visible width.
bool NoLineWiderThanViewport(const QPlainTextEdit& memo) {
    // The viewport leaves out the frame and the scroll bar, so this is the width that text can
    // really use.
    const int width = memo.viewport()->width();
    for (QTextBlock block = memo.document()->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        // A block is a whole paragraph and can wrap into several lines, each measured by itself. A
        // block without laid-out lines counts as fitting.
        for (int i = 0; i < layout->lineCount(); ++i)
            if (layout->lineAt(i).naturalTextWidth() > width)
                return false;
    }
    return true;
}

} // namespace

class Unit2Test : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void help_text_data();
    void help_text();
    void licence_line_points_to_the_installed_terms();
    void first_show();
    void memo_fills_the_client_area_at_any_size_data();
    void memo_fills_the_client_area_at_any_size();
    void a_window_that_is_not_form2_fits_its_own_memo_data();
    void a_window_that_is_not_form2_fits_its_own_memo();
    void show_while_shown_changes_nothing_data();
    void show_while_shown_changes_nothing();
    void show_after_close_recentres_at_the_closed_size();
    void caret_selection_and_scroll_survive_a_close();
    void closing_hides_the_window_and_keeps_it();
    void closing_the_main_window_ends_the_loop_while_help_is_shown();
    void keys_change_nothing_data();
    void keys_change_nothing();
    void text_can_be_selected_and_copied();

private:
    void ShowAndWait();

    // Owns the window under test; Form2 only points to it.
    std::unique_ptr<TForm2> form_;
};

// Leaves the window hidden, since first_show() checks the state before the first Show() and the
// text tests need no window on screen.
void Unit2Test::init() {
    form_ = std::make_unique<TForm2>();
    Form2 = form_.get();
}

// Form2 is cleared first, so it does not point to a destroyed window even for a moment.
void Unit2Test::cleanup() {
    Form2 = nullptr;
    form_.reset();
}

// Calls the form's own Show(), not QWidget::show(), as that is the behaviour under test. It then
// waits for exposure, so that size and place are real.
void Unit2Test::ShowAndWait() {
    form_->Show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

void Unit2Test::help_text_data() {
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("text");

    const QString lines[] = {
        "Trunkwise by Fenmarrow",
        QString(68, QLatin1Char('-')),
        "Version 1.0 - 20050613",
        QString(), // the licence line, checked on its own
        "",
        "",
        "ABOUT:",
        "",
        "Erlang B is a telephone system traffic model used by telecom engineers to determine the "
        "number of lines needed for PSTN connections. The calculations are made based on Busy "
        "Hour Traffic, Blocking and Lines.",
        "",
        "*  Busy Hour Traffic is measured in Erlangs, and represents the number of hours of call "
        "traffic there are during the busiest hour of operation of a telephone system. ",
        "*  Blocking is the chance of call failure caused by all lines being in use at the same "
        "time. Blocking of 0.01 would represent 1 call failed for every 100 calls made.",
        "*  Lines represents the number of B channels in a trunk group.",
        "",
        "Given two of the variables, the unknown can be calculated by following this procedure: ",
        "",
        "*  Click on the Unknown radio button for the variable that you do not know. ",
        "*  Type in the other two known values into their respective text boxes. ",
        "*  Press the Calc button and the unknown value will be calculated and populated to the "
        "appropriate text box.",
        "",
        "EXAMPLE:",
        "",
        "Your logs indicate that you have 9 Erlangs of traffic during your busy hour, and you "
        "also know that your target Blocking percentage is 5%, or 0.05, you can calculate how "
        "many lines, or B channels, you would require for such an implementation:",
        "*  Select the radio button for the Lines variable.",
        "*  Type 9 in the BHT text entry field.",
        "*  Type 0.05 in the Blocking text box.",
        "*  Press the Calc button, and you will see that you would require 14 B channels or lines "
        "to support such a configuration.",
        "",
        "SUPPORT:",
        "",
        kSupportLine,
    };
    // Ties the table to the loop below: adding or removing an entry without changing the count
    // stops the build.
    static_assert(std::size(lines) == 31);
    for (int line = 1; line <= 31; ++line)
        if (line != 4)
            QTest::addRow("line %d", line) << line << lines[line - 1];
}

void Unit2Test::help_text() {
    QFETCH(int, line);
    QFETCH(QString, text);

    // Checked along with the text, because an extra line at the end would shift none of the others
    // and go unnoticed.
    QCOMPARE(form_->Memo1->blockCount(), 31);
    // Blocks are numbered from 0 and rows from 1, so row 5 reads block 4.
    QCOMPARE(form_->Memo1->document()->findBlockByNumber(line - 1).text(), text);
}

// The packages install the terms there; no LICENSE file is installed.
void Unit2Test::licence_line_points_to_the_installed_terms() {
    const QString line = form_->Memo1->document()->findBlockByNumber(3).text();
    QVERIFY2(line.contains(QStringLiteral("MIT License")), qPrintable(line));
    QVERIFY2(line.contains(QStringLiteral("/usr/share/doc/trunkwise/copyright")), qPrintable(line));
}

void Unit2Test::first_show() {
    QCOMPARE(form_->windowTitle(), QStringLiteral("Trunkwise Help"));
    // Until the first show the memo keeps a width of 2000. The check after ShowAndWait() proves
    // that it is then fitted to the window's 575.
    QCOMPARE(form_->Memo1->geometry(), QRect(0, 0, 2000, 232));
    QVERIFY(!form_->isVisible());

    ShowAndWait();
    QCOMPARE(form_->size(), QSize(575, 232));
    // It is the corner of the frame, not of the client area, that has to match the centred
    // position.
    QCOMPARE(form_->frameGeometry().topLeft(), DesktopCenter(QSize(575, 232)));
    QCOMPARE(form_->Memo1->geometry(), QRect(0, 0, 575, 232));
    QVERIFY(form_->Memo1->verticalScrollBar()->isVisible());
    QVERIFY(!form_->Memo1->horizontalScrollBar()->isVisible());
    // The designed width lies strictly between the limits, so the user can make the window both
    // narrower and wider.
    QVERIFY(form_->maximumSize().width() > 575 && form_->minimumSize().width() < 575);
    // The memo can only have the focus once its window is active.
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QVERIFY(form_->Memo1->hasFocus());
    // Scroll bar and caret both at 0 mean that the help opens at its beginning.
    QCOMPARE(form_->Memo1->verticalScrollBar()->value(), 0);
    QCOMPARE(form_->Memo1->textCursor().position(), 0);
}

void Unit2Test::memo_fills_the_client_area_at_any_size_data() {
    QTest::addColumn<QSize>("size");

    QTest::newRow("designed size") << QSize(575, 232);
    QTest::newRow("narrower") << QSize(300, 232);
    // At 120 pixels even the rule of 68 dashes, which has no spaces, must be broken to fit.
    QTest::newRow("very narrow and tall") << QSize(120, 600);
    QTest::newRow("wider than every line") << QSize(1200, 400);
}

void Unit2Test::memo_fills_the_client_area_at_any_size() {
    QFETCH(QSize, size);

    ShowAndWait();
    form_->resize(size);
    // Lets the resize and the new layout take effect before any geometry is read.
    QCoreApplication::processEvents();

    QCOMPARE(form_->Memo1->geometry(), QRect(QPoint(0, 0), size));
    QVERIFY(!form_->Memo1->horizontalScrollBar()->isVisible());
    QVERIFY(form_->Memo1->verticalScrollBar()->isVisible());
    QVERIFY(NoLineWiderThanViewport(*form_->Memo1));
}

void Unit2Test::a_window_that_is_not_form2_fits_its_own_memo_data() {
    QTest::addColumn<bool>("form2Set");

    QTest::newRow("Form2 unset") << false;
    QTest::newRow("Form2 another window") << true;
}

// Resizing reaches only the window resized, whatever Form2 holds.
void Unit2Test::a_window_that_is_not_form2_fits_its_own_memo() {
    QFETCH(bool, form2Set);
    // init() has already pointed Form2 to form_, which is the "another window" case; the other row
    // clears it.
    if (!form2Set)
        Form2 = nullptr;
    // form_ is not shown here, so its memo has no reason to change. A resize handler that went
    // through Form2 would alter it.
    const QRect form2Memo = form_->Memo1->geometry();

    TForm2 other;
    other.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    other.resize(300, 200);
    QCoreApplication::processEvents();

    QCOMPARE(other.Memo1->geometry(), QRect(0, 0, 300, 200));
    QCOMPARE(form_->Memo1->geometry(), form2Memo);
}

void Unit2Test::show_while_shown_changes_nothing_data() {
    QTest::addColumn<bool>("minimised");

    QTest::newRow("behind another window") << false;
    QTest::newRow("minimised") << true;
}

void Unit2Test::show_while_shown_changes_nothing() {
    QFETCH(bool, minimised);

    ShowAndWait();
    // Puts the window away from the centre, so that a second Show() that centred it again would be
    // caught.
    form_->move(3, 5);
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    if (minimised)
        form_->showMinimized();
    // Read after minimising, so that a shift caused by that step is not blamed on Show().
    const QPoint place = form_->pos();

    form_->Show();
    QCoreApplication::processEvents();

    QCOMPARE(form_->pos(), place);
    QCOMPARE(form_->isMinimized(), minimised);
    // The other window must stay active: a repeated Show() neither raises the help to the front
    // nor restores it from minimised.
    QVERIFY(QApplication::activeWindow() == &other);
}

// Size and place are treated differently: the 401 by 300 chosen before the close is kept, while
// the position (3, 5) is dropped in favour of the centre.
void Unit2Test::show_after_close_recentres_at_the_closed_size() {
    ShowAndWait();
    form_->resize(401, 300);
    form_->move(3, 5);
    CloseFromWindowManager(*form_);
    QVERIFY(!form_->isVisible());

    ShowAndWait();
    QCOMPARE(form_->size(), QSize(401, 300));
    QCOMPARE(form_->frameGeometry().topLeft(), DesktopCenter(QSize(401, 300)));
    QCOMPARE(form_->Memo1->geometry(), QRect(0, 0, 401, 300));
}

void Unit2Test::caret_selection_and_scroll_survive_a_close() {
    ShowAndWait();
    QTextCursor cursor = form_->Memo1->textCursor();
    // The first call moves anchor and caret to 100, the second only the caret, which selects
    // characters 100 to 140.
    cursor.setPosition(100);
    cursor.setPosition(140, QTextCursor::KeepAnchor);
    form_->Memo1->setTextCursor(cursor);
    // Set after the cursor, because placing the cursor can scroll the memo by itself. The value
    // counts lines, not pixels.
    form_->Memo1->verticalScrollBar()->setValue(7);
    const QString text = form_->Memo1->toPlainText();

    CloseFromWindowManager(*form_);
    ShowAndWait();

    QCOMPARE(form_->Memo1->toPlainText(), text);
    QCOMPARE(form_->Memo1->textCursor().anchor(), 100);
    QCOMPARE(form_->Memo1->textCursor().position(), 140);
    QCOMPARE(form_->Memo1->verticalScrollBar()->value(), 7);
}

void Unit2Test::closing_hides_the_window_and_keeps_it() {
    ShowAndWait();
    // A QPointer turns null when its object is deleted. form_ would not notice such a deletion, so
    // it could not tell a hidden window from a destroyed one.
    QPointer<TForm2> form = form_.get();

    CloseFromWindowManager(*form_);
    QCoreApplication::processEvents();

    QVERIFY(!form.isNull());
    QVERIFY(!form_->isVisible());
}

void Unit2Test::closing_the_main_window_ends_the_loop_while_help_is_shown() {
    using namespace std::chrono_literals;
    QWidget main;
    main.show();
    ShowAndWait();

    // Fires only once exec() is running, so the main window is closed from inside the loop while
    // the help is still on screen.
    QTimer::singleShot(0, &main, [&] { CloseFromWindowManager(main); });
    QTimer watchdog;
    // If the open help window kept the loop alive, the test would hang. After ten seconds this
    // ends it with 7, which cannot be taken for the normal result of 0.
    watchdog.callOnTimeout([] { QCoreApplication::exit(7); });
    watchdog.start(10s);

    QCOMPARE(QApplication::exec(), 0);
}

// Covers keys that could close a window or edit its text. The modifiers are a separate column, so
// that cut and paste use the same code as a plain key.
void Unit2Test::keys_change_nothing_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");

    QTest::newRow("letter") << int(Qt::Key_X) << Qt::KeyboardModifiers();
    QTest::newRow("Escape") << int(Qt::Key_Escape) << Qt::KeyboardModifiers();
    QTest::newRow("Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers();
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter)
                                  << Qt::KeyboardModifiers(Qt::KeypadModifier);
    QTest::newRow("Delete") << int(Qt::Key_Delete) << Qt::KeyboardModifiers();
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << Qt::KeyboardModifiers();
    QTest::newRow("cut") << int(Qt::Key_X) << Qt::KeyboardModifiers(Qt::ControlModifier);
    QTest::newRow("paste") << int(Qt::Key_V) << Qt::KeyboardModifiers(Qt::ControlModifier);
}

void Unit2Test::keys_change_nothing() {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);

    ShowAndWait();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    // Gives the paste row something to insert; with an empty clipboard it would pass without
    // proving anything.
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    QTextCursor cursor = form_->Memo1->textCursor();
    // Selects characters 10 to 20, so that cut, Delete, Backspace or a typed letter would have
    // text to remove or replace.
    cursor.setPosition(10);
    cursor.setPosition(20, QTextCursor::KeepAnchor);
    form_->Memo1->setTextCursor(cursor);
    const QString text = form_->Memo1->toPlainText();

    QTest::keyClick(form_->windowHandle(), Qt::Key(key), modifiers);

    // Escape and Enter are the rows that this check is mainly for, as they dismiss many dialogs.
    QVERIFY(form_->isVisible());
    QCOMPARE(form_->Memo1->toPlainText(), text);
}

void Unit2Test::text_can_be_selected_and_copied() {
    ShowAndWait();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));

    // The caret starts at 0, so Shift+End selects the first line without its line break, and the
    // copy holds just that line.
    QTest::keyClick(form_->windowHandle(), Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(form_->windowHandle(), Qt::Key_C, Qt::ControlModifier);

    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Trunkwise by Fenmarrow"));
}

} // namespace trunkwise

// Supplies a main() of its own, so these tests are built as a program separate from those of the
// main window.
QTEST_MAIN(trunkwise::Unit2Test)
#include "unit2_test.moc"
