/*
 * Drives the main window of an Erlang B calculator with simulated mouse, keyboard and
 * accessibility input, then checks its fields, radio buttons and message boxes. Before a test,
 * init() builds a fresh help window and main window, publishes them through Form2 and Form1, and
 * attaches a recorder to the three radio buttons; cleanup() takes all of it down again. The
 * recorder fills changes_, which tests compare with the expected order of handlers, while message
 * boxes are answered and collected by a local BoxRecorder. Functions ending in _data supply the
 * rows that QtTest feeds to the test of the same name. Numbers in the rows use a decimal point and
 * go through InLocale() where the window's own separator matters.
 */
#include "ui/unit1.h"

#include "field_palette.h"
#include "modal_box.h"
#include "ui/radio_button.h"
#include "ui/unit2.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <clocale>
#include <locale.h>
#include <memory>

namespace trunkwise {
namespace {

// Closes every box that comes up with OK and keeps its message, so a test can
// tell one request from two.
class BoxRecorder {
public:
    // Message texts in the order in which the boxes came up. An empty list means that no box
    // appeared during the recorder's life.
    QStringList messages;

private:
    // Declared after messages, so it is destroyed first and its callback cannot reach a list that
    // is already gone. The callback captures this, so a recorder has to stay where it was built.
    testing::ModalBoxDriver driver_{[this](QDialog& box) {
                                        // The text is read before OK is clicked, because the click
                                        // may close the box and end the life of its label.
                                        messages << box.findChild<QLabel*>("Message")->text();
                                        QTest::mouseClick(box.findChild<QPushButton*>("OK"),
                                                          Qt::LeftButton);
                                    },
                                    testing::ModalBoxDriver::Boxes::Every};
};

// A dark palette whose disabled text, like the default one's, is too faint to
// read on the button face.
QPalette DarkPalette() {
    // This constructor derives the remaining roles from a button and a window colour; the calls
    // below replace the ones that matter here.
    QPalette palette(QColor(0x35, 0x35, 0x35), QColor(0x35, 0x35, 0x35));
    palette.setColor(QPalette::Base, QColor(0x23, 0x23, 0x23));
    palette.setColor(QPalette::Text, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::ButtonText, Qt::white);
    // Has to come after the white Text above, since setColor without a group sets the disabled
    // colours too. 0x50 grey on the 0x35 button face gives a contrast of only about 1.5:1.
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x50, 0x50, 0x50));
    return palette;
}

// The window reads and writes numbers with the decimal separator of the
// user's locale, as its user types them. The suite runs in the C locale and
// in de_DE.UTF-8 (CMakeLists.txt); Qt's own reading of the locale, not the
// program's, says which separator to expect. The messages are the same in
// every locale.
QString InLocale(QString text) {
    // Works on its by-value copy, so the caller's string is untouched. "0.05" becomes "0,05" under
    // de_DE and stays "0.05" in the C locale. Each point in the text is replaced, so pass numbers,
    // not sentences.
    return text.replace(QLatin1Char('.'), QLocale::system().decimalPoint());
}

// Keeps length and order, so callers can go on indexing the result by field.
QStringList InLocale(const QStringList& texts) {
    QStringList local;
    for (const QString& text : texts)
        local << InLocale(text);
    return local;
}

// The order is traffic, blocking, lines. Expected lists in the tests have to follow it.
QStringList FieldTexts(const TForm1& form) {
    return {form.txtErlang->text(), form.txtBlocking->text(), form.txtLines->text()};
}

} // namespace

// QtTest runs the private slots in the order of their declaration and treats initTestCase, init
// and cleanup as hooks around them. The helpers further down are plain private functions, so they
// are not run as tests.
class TestUnit1 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void first_sight();
    void radio_press_data();
    void radio_press();
    void press_on_checked_button_does_nothing();
    void press_then_drag_off_still_checks();
    void keyboard_check_notifies_in_the_same_order();
    void arrow_keys_check_nothing();
    void answer_stays_in_known_field_after_switch();
    void request_data();
    void request();
    void enter_runs_one_request_data();
    void enter_runs_one_request();
    void message_leaves_fields_unchanged_data();
    void message_leaves_fields_unchanged();
    void help_button_shows_help_once();
    void tab_order_skips_disabled_field();
    void accessible_names_tell_groups_apart();
    void radio_buttons_are_heard_as_radio_buttons();
    void checked_state_follows_the_press();
    void accessible_toggle_checks_like_a_click_data();
    void accessible_toggle_checks_like_a_click();
    void answer_is_readable_data();
    void answer_is_readable();

private:
    void Press(TRadioButton* radio);
    void Type(QLineEdit* field, const QString& text);
    void Enter();
    TRadioButton* Radio(const QString& name) const;

    // Owns the main window for one test; the global Form1 is a plain pointer to the same object.
    std::unique_ptr<TForm1> form_;
    std::unique_ptr<TForm2> help_;
    // One entry for each toggled signal, made of the button's object name and "Change". A switch
    // adds two entries, as one button goes off and another goes on.
    QStringList changes_;
};

// A locale that is not installed would leave the window on the point while
// Qt, from its own data, expects the locale's separator.
void TestUnit1::initTestCase() {
    // newlocale returns a null locale when it cannot build the one asked for, and it leaves the
    // process's own locale alone, so it serves as a probe.
    const locale_t locale = newlocale(LC_ALL_MASK, "", locale_t(nullptr));
    QVERIFY2(locale != locale_t(nullptr),
             "the locale that the environment names is missing; tools/install-deps.sh "
             "generates de_DE.UTF-8");
    // Reached only with a valid locale, since QVERIFY2 returns from the function when the check
    // fails.
    freelocale(locale);
}

// Builds new windows for each test or data row, so texts, focus and checked state do not carry
// over from one to the next.
void TestUnit1::init() {
    help_ = std::make_unique<TForm2>();
    Form2 = help_.get();
    form_ = std::make_unique<TForm1>();
    Form1 = form_.get();
    // The test object outlives its windows, so entries from the test before would otherwise still
    // be here.
    changes_.clear();
    // Connected after the window's own handlers, so these record the order in
    // which the handlers ran.
    for (TRadioButton* radio : {form_->radioErlang, form_->radioBlocking, form_->radioLines})
        connect(radio, &QRadioButton::toggled, this,
                [this, radio] { changes_ << radio->objectName() + QStringLiteral("Change"); });
    form_->show();
    form_->activateWindow();
    // Focus and key delivery depend on an active window. Without this wait,
    // QApplication::focusWidget() could still be null when a test looks at it.
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
}

// Destroys the windows in the reverse order of init(), so the main window does not outlive the
// help window, then clears the globals so that they do not point to destroyed objects.
void TestUnit1::cleanup() {
    form_.reset();
    help_.reset();
    Form1 = nullptr;
    Form2 = nullptr;
}

// The point is in the button's own coordinates, so it has to stay inside the button if the layout
// changes. A press on the button that is already checked is expected to do nothing, which callers
// rely on.
void TestUnit1::Press(TRadioButton* radio) {
    QTest::mousePress(radio, Qt::LeftButton, {}, QPoint(70, 11));
    QTest::mouseRelease(radio, Qt::LeftButton, {}, QPoint(70, 11));
}

// Selecting everything first makes the typed text replace the old one: "0.05" typed over "0.001"
// gives "0.05", not a mix of both. With an empty text no key is sent and the old content stays.
// The field must be enabled, since a disabled widget ignores keys.
void TestUnit1::Type(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
}

// Through the native window, as the window system delivers keys.
void TestUnit1::Enter() {
    // The key ends up at whichever widget has the focus, so callers set that first. The window
    // handle exists because init() has already shown the form.
    QTest::keyClick(form_->windowHandle(), Qt::Key_Return);
}

// Looks the button up by object name, which lets data rows name it as text. A misspelt name yields
// null, not an error.
TRadioButton* TestUnit1::Radio(const QString& name) const {
    return form_->findChild<TRadioButton*>(name);
}

void TestUnit1::first_sight() {
    QVERIFY(form_->radioLines->isChecked());
    QVERIFY(!form_->radioErlang->isChecked());
    QVERIFY(!form_->radioBlocking->isChecked());
    QVERIFY(!form_->txtLines->isEnabled());
    // The background is compared as a palette role and not as a fixed colour, so the check does
    // not depend on the desktop's theme.
    QCOMPARE(testing::Background(*form_->txtLines), QPalette::Button);
    QCOMPARE(form_->txtLines->text(), QString());
    QCOMPARE(form_->txtBlocking->text(), QStringLiteral("0.001"));
    QCOMPARE(testing::Background(*form_->txtBlocking), QPalette::Base);
    QCOMPARE(form_->txtErlang->text(), QString());
    QCOMPARE(QApplication::focusWidget(), form_->txtErlang);
    QCOMPARE(form_->windowTitle(), QStringLiteral("Trunkwise by Fenmarrow"));
    QCOMPARE(form_->size(), QSize(368, 110));
    // The recorders are attached after the constructor has run, so this shows that showing and
    // activating the window toggles nothing.
    QVERIFY(changes_.isEmpty());
    for (QLabel* title : {form_->Label1, form_->Label2, form_->Label3}) {
        QVERIFY(title->font().bold());
        // QFont reports a pixel size of -1 when a font was sized in points, so this also pins down
        // that the titles are sized in pixels.
        QCOMPARE(title->font().pixelSize(), 12);
    }
    // Qt's auto-exclusivity works among buttons with the same parent. Putting one of them into a
    // container of its own would split the group.
    for (TRadioButton* radio : {form_->radioErlang, form_->radioBlocking, form_->radioLines})
        QCOMPARE(radio->parentWidget(), form_.get());
}

// The handlers column lists the button that goes off before the one that goes on. The texts column
// is in the order of FieldTexts().
void TestUnit1::radio_press_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("press");
    QTest::addColumn<QStringList>("handlers");
    QTest::addColumn<QStringList>("texts");

    const QStringList typed{"9", "0.05", "14"};
    // From 9, 0.05 and 14, the traffic field is emptied because it becomes the unknown, while 14
    // stays although Lines was the unknown until now.
    QTest::newRow("lines to erlang")
        << "radioLines"
        << "radioErlang" << QStringList{"radioLinesChange", "radioErlangChange"}
        << QStringList{"", "0.05", "14"};
    QTest::newRow("lines to blocking")
        << "radioLines"
        << "radioBlocking" << QStringList{"radioLinesChange", "radioBlockingChange"}
        << QStringList{"9", "", "14"};
    QTest::newRow("erlang to blocking")
        << "radioErlang"
        << "radioBlocking" << QStringList{"radioErlangChange", "radioBlockingChange"}
        << QStringList{"9", "", "14"};
    QTest::newRow("erlang to lines")
        << "radioErlang"
        << "radioLines" << QStringList{"radioErlangChange", "radioLinesChange"}
        << QStringList{"9", "0.05", ""};
    // Leaving Blocking as the unknown puts "0.001" in place of the 0.05 that the test had set,
    // traffic is emptied as the new unknown, and 14 is kept.
    QTest::newRow("blocking to erlang")
        << "radioBlocking"
        << "radioErlang" << QStringList{"radioBlockingChange", "radioErlangChange"}
        << QStringList{"", "0.001", "14"};
    QTest::newRow("blocking to lines")
        << "radioBlocking"
        << "radioLines" << QStringList{"radioBlockingChange", "radioLinesChange"}
        << QStringList{"9", "0.001", ""};
}

// Each field holds text of its own before the press, so the test shows which
// fields keep it, which lose it and which get "0.001" back.
void TestUnit1::radio_press() {
    QFETCH(QString, before);
    QFETCH(QString, press);
    QFETCH(QStringList, handlers);
    QFETCH(QStringList, texts);

    // The form opens with Lines unknown, so rows that start there need no press to set them up.
    if (before != QStringLiteral("radioLines"))
        Press(Radio(before));
    // Set after the preparing press, because a switch changes field texts itself. setText also
    // works on the disabled field, which typing would not.
    form_->txtErlang->setText("9");
    form_->txtBlocking->setText("0.05");
    form_->txtLines->setText("14");
    // Drops what the preparing press recorded, leaving only the press under test.
    changes_.clear();

    Press(Radio(press));

    QCOMPARE(changes_, handlers);
    QCOMPARE(FieldTexts(*form_), texts);
    QVERIFY(Radio(press)->isChecked());
    // The press has to move the focus as well as the check mark.
    QCOMPARE(QApplication::focusWidget(), Radio(press));
    const std::pair<TRadioButton*, QLineEdit*> groups[] = {
        {form_->radioErlang, form_->txtErlang},
        {form_->radioBlocking, form_->txtBlocking},
        {form_->radioLines, form_->txtLines}};
    for (const auto& [radio, field] : groups) {
        // True for just the pressed button. That group's field must be disabled and
        // button-coloured, and the other two enabled and base-coloured.
        const bool unknown = radio == Radio(press);
        QCOMPARE(radio->isChecked(), unknown);
        QCOMPARE(field->isEnabled(), !unknown);
        QCOMPARE(testing::Background(*field), unknown ? QPalette::Button : QPalette::Base);
    }
}

void TestUnit1::press_on_checked_button_does_nothing() {
    // If the press ran the handlers again, this text would be lost, as it is when Lines becomes
    // the unknown.
    form_->txtLines->setText("14");
    Press(form_->radioLines);
    QVERIFY(changes_.isEmpty());
    QVERIFY(form_->radioLines->isChecked());
    QCOMPARE(form_->txtLines->text(), QStringLiteral("14"));
}

void TestUnit1::press_then_drag_off_still_checks() {
    QTest::mousePress(form_->radioErlang, Qt::LeftButton, {}, QPoint(10, 11));
    // A stock Qt button does not click when the mouse is released away from it. The check
    // therefore has to come from the press, not from the release at (200, 60).
    QTest::mouseMove(form_->radioErlang, QPoint(200, 60));
    QTest::mouseRelease(form_->radioErlang, Qt::LeftButton, {}, QPoint(200, 60));
    QVERIFY(form_->radioErlang->isChecked());
    QCOMPARE(changes_, (QStringList{"radioLinesChange", "radioErlangChange"}));
}

void TestUnit1::keyboard_check_notifies_in_the_same_order() {
    form_->radioBlocking->setFocus();
    QTest::keyClick(form_->windowHandle(), Qt::Key_Space);
    QVERIFY(form_->radioBlocking->isChecked());
    QCOMPARE(changes_, (QStringList{"radioLinesChange", "radioBlockingChange"}));
    // Cleared so that the second Space is judged alone. It meets a button that is already checked
    // and must neither uncheck it nor notify.
    changes_.clear();
    QTest::keyClick(form_->windowHandle(), Qt::Key_Space);
    QVERIFY(form_->radioBlocking->isChecked());
    QVERIFY(changes_.isEmpty());
}

// In an exclusive group Qt normally lets the arrow keys check the neighbouring button. Here that
// would discard a field's text, so no toggle may happen. The empty changes_ also rules out a check
// that a later arrow undid.
void TestUnit1::arrow_keys_check_nothing() {
    form_->radioErlang->setFocus();
    for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Up})
        QTest::keyClick(form_->windowHandle(), key);
    QVERIFY(changes_.isEmpty());
    QVERIFY(form_->radioLines->isChecked());
}

// Follows one answer through a change of unknown: 9 Erlangs at 0.05 blocking need 14 lines, and
// those 14 then serve as input for the next request.
void TestUnit1::answer_stays_in_known_field_after_switch() {
    BoxRecorder boxes;
    Type(form_->txtErlang, "9");
    Type(form_->txtBlocking, InLocale("0.05"));
    QTest::mouseClick(form_->btnCalc, Qt::LeftButton);
    QCOMPARE(form_->txtLines->text(), QStringLiteral("14"));

    Press(form_->radioErlang);
    QVERIFY(form_->txtLines->isEnabled());
    QCOMPARE(form_->txtLines->text(), QStringLiteral("14"));
    QCOMPARE(form_->txtErlang->text(), QString());

    // Works back from 14 lines at 0.05 to 9.700 Erlangs. That is more than the 9 typed before,
    // because a whole number of lines leaves some capacity to spare.
    QTest::mouseClick(form_->btnCalc, Qt::LeftButton);
    QCOMPARE(form_->txtErlang->text(), InLocale("9.700"));
    QVERIFY(boxes.messages.isEmpty());
}

// One problem seen from three sides. In each row the unknown's own column is empty, and the answer
// is written with a point for InLocale() to convert.
void TestUnit1::request_data() {
    QTest::addColumn<QString>("unknown");
    QTest::addColumn<QString>("erlang");
    QTest::addColumn<QString>("blocking");
    QTest::addColumn<QString>("lines");
    QTest::addColumn<QString>("answer");

    QTest::newRow("lines") << "radioLines"
                           << "9"
                           << "0.05"
                           << ""
                           << "14";
    // Blocking comes out below the 0.05 of the first row, because 14 is the first whole number of
    // lines that meets that target for 9 Erlangs.
    QTest::newRow("blocking") << "radioBlocking"
                              << "9"
                              << ""
                              << "14"
                              << "0.034";
    QTest::newRow("traffic") << "radioErlang"
                             << ""
                             << "0.05"
                             << "14"
                             << "9.700";
}

void TestUnit1::request() {
    QFETCH(QString, unknown);
    QFETCH(QString, erlang);
    QFETCH(QString, blocking);
    QFETCH(QString, lines);
    QFETCH(QString, answer);

    BoxRecorder boxes;
    // In the "lines" row this press changes nothing, as Lines is the unknown from the start.
    Press(Radio(unknown));
    const std::pair<QLineEdit*, QString> known[] = {
        {form_->txtErlang, erlang}, {form_->txtBlocking, blocking}, {form_->txtLines, lines}};
    // The unknown's field is disabled and is skipped, so only the two known values are typed.
    for (const auto& [field, text] : known)
        if (field->isEnabled())
            Type(field, InLocale(text));
    QTest::mouseClick(form_->btnCalc, Qt::LeftButton);

    QVERIFY(boxes.messages.isEmpty());
    // Picks the field that belongs to the unknown; a name other than the first two falls through
    // to Lines.
    const QLineEdit* target = unknown == "radioErlang"     ? form_->txtErlang
                              : unknown == "radioBlocking" ? form_->txtBlocking
                                                           : form_->txtLines;
    QCOMPARE(target->text(), InLocale(answer));
    // Writing the answer must not turn the unknown into an editable field.
    QVERIFY(!target->isEnabled());
}

// Enter has to ask for one calculation whichever of these widgets has the focus, including the
// buttons that have an action of their own.
void TestUnit1::enter_runs_one_request_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");

    QTest::newRow("field") << "txtErlang" << int(Qt::Key_Return);
    QTest::newRow("second field") << "txtBlocking" << int(Qt::Key_Return);
    QTest::newRow("keypad enter in field") << "txtErlang" << int(Qt::Key_Enter);
    // A button could answer the key itself in addition to the window, and that would show up as a
    // second message.
    QTest::newRow("calc button") << "btnCalc" << int(Qt::Key_Return);
    QTest::newRow("help button") << "btnHelp" << int(Qt::Key_Return);
    QTest::newRow("radio button") << "radioErlang" << int(Qt::Key_Return);
    QTest::newRow("checked radio button") << "radioLines" << int(Qt::Key_Return);
}

// An empty traffic field makes every request show a box, so the count of
// boxes is the count of requests.
void TestUnit1::enter_runs_one_request() {
    QFETCH(QString, focus);
    QFETCH(int, key);

    BoxRecorder boxes;
    // Looked up as a plain QWidget because the rows mix fields, push buttons and radio buttons.
    auto* target = form_->findChild<QWidget*>(focus);
    target->setFocus();
    QCOMPARE(QApplication::focusWidget(), target);

    // A real keypad Enter arrives with the keypad modifier as well as its own key code, so the
    // simulated one carries both.
    const auto modifiers = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    QTest::keyClick(form_->windowHandle(), Qt::Key(key), modifiers);
    // Keeps the event loop running for a moment, so that a second request queued behind the first
    // would still be recorded.
    QTest::qWait(50);

    QCOMPARE(boxes.messages, QStringList{"You must enter a valid number!"});
    // In the "help button" row, Enter must calculate and not open the help window.
    QVERIFY(!Form2->isVisible());
    QCOMPARE(FieldTexts(*form_), (QStringList{"", "0.001", ""}));
}

// Each row has one bad value and one good one, so the message can only come from the value named
// in the row. The unknown's column is empty.
void TestUnit1::message_leaves_fields_unchanged_data() {
    QTest::addColumn<QString>("unknown");
    QTest::addColumn<QString>("erlang");
    QTest::addColumn<QString>("blocking");
    QTest::addColumn<QString>("lines");
    QTest::addColumn<QString>("message");

    QTest::newRow("not a number") << "radioLines"
                                  << "abc"
                                  << "0.05"
                                  << ""
                                  << "You must enter a valid number!";
    // 181 lies just above the upper limit of 180.
    QTest::newRow("traffic range") << "radioLines"
                                   << "181"
                                   << "0.05"
                                   << ""
                                   << "Busy Hour Traffic must be between 0.1 and 180.";
    QTest::newRow("blocking range") << "radioErlang"
                                    << ""
                                    << "1"
                                    << "14"
                                    << "Blocking rate must be between 0.001 and 0.999.";
    QTest::newRow("lines range") << "radioBlocking"
                                 << "9"
                                 << ""
                                 << "0"
                                 << "Line count must be between 1 and 180.";
    // 14.5 is within the range of 1 to 180, so this row reaches the whole-number message and not
    // the range one. In de_DE it is entered as "14,5".
    QTest::newRow("fractional lines") << "radioErlang"
                                      << ""
                                      << "0.05"
                                      << "14.5"
                                      << "Line count must be a whole number.";
}

void TestUnit1::message_leaves_fields_unchanged() {
    QFETCH(QString, unknown);
    QFETCH(QString, erlang);
    QFETCH(QString, blocking);
    QFETCH(QString, lines);
    QFETCH(QString, message);

    BoxRecorder boxes;
    Press(Radio(unknown));
    // Kept in converted form, because the fields are compared with this same list after the
    // message.
    const QStringList typed = InLocale(QStringList{erlang, blocking, lines});
    form_->txtErlang->setText(typed[0]);
    form_->txtBlocking->setText(typed[1]);
    form_->txtLines->setText(typed[2]);
    // When traffic is the unknown this field is disabled and does not take the focus, so Enter
    // then goes to the radio button just pressed.
    form_->txtErlang->setFocus();
    Enter();

    QCOMPARE(boxes.messages, QStringList{message});
    QCOMPARE(FieldTexts(*form_), typed);
    QVERIFY(Radio(unknown)->isChecked());
}

void TestUnit1::help_button_shows_help_once() {
    QTest::mouseClick(form_->btnHelp, Qt::LeftButton);
    QVERIFY(Form2->isVisible());
    const QPoint place = Form2->pos();
    // Moves the window away from where it opened. A second click that placed it afresh would undo
    // the shift of 40 pixels and be noticed.
    Form2->move(place + QPoint(40, 40));
    QTest::mouseClick(form_->btnHelp, Qt::LeftButton);
    QCOMPARE(Form2->pos(), place + QPoint(40, 40));
}

void TestUnit1::tab_order_skips_disabled_field() {
    form_->txtErlang->setFocus();
    QStringList visited;
    // Eight steps for seven stops: the last one returns to txtBlocking, which shows that the order
    // wraps round. txtLines is absent because Lines is the unknown.
    for (int step = 0; step < 8; ++step) {
        QTest::keyClick(form_->windowHandle(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, (QStringList{"txtBlocking", "btnCalc", "btnHelp", "radioErlang",
                                   "radioBlocking", "radioLines", "txtErlang", "txtBlocking"}));
}

// The three radio buttons share the text "Unknown", so by name alone a screen reader could not
// tell them apart. The description carries the group's title.
void TestUnit1::accessible_names_tell_groups_apart() {
    QCOMPARE(form_->txtErlang->accessibleName(), QStringLiteral("BHT (Erl.)"));
    QCOMPARE(form_->txtBlocking->accessibleName(), QStringLiteral("Blocking"));
    QCOMPARE(form_->txtLines->accessibleName(), QStringLiteral("Lines"));
    QCOMPARE(form_->radioErlang->accessibleDescription(), QStringLiteral("BHT (Erl.)"));
    QCOMPARE(form_->radioBlocking->accessibleDescription(), QStringLiteral("Blocking"));
    QCOMPARE(form_->radioLines->accessibleDescription(), QStringLiteral("Lines"));
    for (TRadioButton* radio : {form_->radioErlang, form_->radioBlocking, form_->radioLines})
        QCOMPARE(radio->text(), QStringLiteral("Unknown"));
}

// A radio button without Qt's auto-exclusivity would be announced as a check
// box.
void TestUnit1::radio_buttons_are_heard_as_radio_buttons() {
    for (TRadioButton* radio : {form_->radioErlang, form_->radioBlocking, form_->radioLines}) {
        // Qt owns the returned interface, so it is not deleted here.
        QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(radio);
        QVERIFY(heard != nullptr);
        QCOMPARE(heard->role(), QAccessible::RadioButton);
        QCOMPARE(heard->text(QAccessible::Name), QStringLiteral("Unknown"));
        QCOMPARE(heard->text(QAccessible::Description), radio->accessibleDescription());
        QVERIFY(heard->state().checkable);
        // The state is a one-bit field. The cast gives it the same type as the comparison on the
        // right, which QCOMPARE requires.
        QCOMPARE(bool(heard->state().checked), radio == form_->radioLines);
        QVERIFY(heard->state().focusable);
    }
}

// Qt announces each change of a button's checked state to assistive
// technology, which then reads the state from this interface.
void TestUnit1::checked_state_follows_the_press() {
    // Lines is checked at the start, so this one press has to change the state of two buttons, and
    // both are read back.
    Press(form_->radioErlang);
    QVERIFY(QAccessible::queryAccessibleInterface(form_->radioErlang)->state().checked);
    QVERIFY(!QAccessible::queryAccessibleInterface(form_->radioLines)->state().checked);
}

void TestUnit1::accessible_toggle_checks_like_a_click_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("handlers");
    QTest::newRow("unchecked button")
        << "radioBlocking" << QStringList{"radioLinesChange", "radioBlockingChange"};
    // Toggling the checked button must not leave the group with no unknown, so no handler is
    // expected.
    QTest::newRow("checked button stays checked") << "radioLines" << QStringList{};
}

// Assistive technology checks a radio button through its actions; that must
// run the same handlers, in the same order, as a press of the mouse.
void TestUnit1::accessible_toggle_checks_like_a_click() {
    QFETCH(QString, target);
    QFETCH(QStringList, handlers);
    QAccessibleActionInterface* actions =
        QAccessible::queryAccessibleInterface(Radio(target))->actionInterface();
    QVERIFY(actions != nullptr);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    actions->doAction(QAccessibleActionInterface::toggleAction());
    QCOMPARE(changes_, handlers);
    QVERIFY(Radio(target)->isChecked());
    // Adding up the three states shows that the group still has one checked button, whichever way
    // the action was carried out.
    int checked = 0;
    for (TRadioButton* radio : {form_->radioErlang, form_->radioBlocking, form_->radioLines})
        checked += radio->isChecked();
    QCOMPARE(checked, 1);
}

void TestUnit1::answer_is_readable_data() {
    QTest::addColumn<QString>("unknown");
    QTest::addColumn<bool>("dark");
    // This row leaves the form untouched after init(), to cover the colours that the Lines field
    // has before a press.
    QTest::newRow("radioLines at first sight") << "" << false;
    for (const bool dark : {false, true})
        for (const char* radio : {"radioErlang", "radioBlocking", "radioLines"})
            QTest::addRow("%s, %s palette", radio, dark ? "dark" : "default")
                << QString::fromLatin1(radio) << dark;
}

// The unknown field holds the answer: disabled and button-face coloured, its
// text must still reach the 4.5:1 contrast that WCAG AA asks of body text,
// in the palette and as drawn.
void TestUnit1::answer_is_readable() {
    QFETCH(QString, unknown);
    QFETCH(bool, dark);
    const QPalette original = QApplication::palette();
    // Restores the palette on each way out, including the early return of a failed QVERIFY, so a
    // dark palette does not leak into later tests. It is set up before the palette changes.
    const auto restore = qScopeGuard([&original] { QApplication::setPalette(original); });
    if (dark)
        QApplication::setPalette(DarkPalette());
    // A field takes the palette's colours when it changes state; at first
    // sight, the Lines field has them from the start.
    if (unknown.isEmpty()) {
        unknown = QStringLiteral("radioLines");
    } else {
        // Goes through another button first, so that the second press is a real change. For
        // radioLines the order is Erlang, then Lines; pressing Lines straight away would do
        // nothing, as it is already checked.
        Press(unknown == QStringLiteral("radioErlang") ? form_->radioLines : form_->radioErlang);
        Press(Radio(unknown));
    }
    // Replaces within a copy, since the original name is still needed for the report below:
    // "radioLines" leads to "txtLines".
    QLineEdit* field = form_->findChild<QLineEdit*>(QString(unknown).replace("radio", "txt"));
    field->setText("14");

    QVERIFY(!field->isEnabled());
    QCOMPARE(testing::Background(*field), QPalette::Button);
    // Reads the field's own palette and not the application's, because the field can carry colours
    // of its own.
    const QPalette& palette = field->palette();
    const double ratio = testing::ContrastRatio(palette.color(QPalette::Disabled, QPalette::Text),
                                                palette.color(QPalette::Disabled, QPalette::Base));
    QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("palette contrast %1:1").arg(ratio)));
    // A style need not paint disabled text in the palette's colours, so the rendered field is
    // measured as well.
    const double drawn = testing::DrawnTextContrast(*field);
    QVERIFY2(drawn >= 4.5, qPrintable(QStringLiteral("drawn contrast %1:1").arg(drawn)));
    // Reports both ratios on success too, which shows how much margin is left above 4.5.
    qInfo("%s: palette %.2f:1, drawn %.2f:1", qPrintable(unknown), ratio, drawn);
}

} // namespace trunkwise

// Supplies main() with a QApplication. The moc output is included below because the Q_OBJECT class
// is defined in this source file and not in a header.
QTEST_MAIN(trunkwise::TestUnit1)
#include "unit1_test.moc"
