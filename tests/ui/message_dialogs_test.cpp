/*
 * Opens real MessageDlg boxes and checks how they close, look, wrap, sit on the screen and block
 * other windows. MessageDlg returns only once its box has closed, so each test sets up a
 * ModalBoxDriver first and then calls Run. The driver's action runs inside that call, reads the
 * box into locals and closes it. The checks follow after Run, on those locals, once Acted has
 * shown that the action ran.
 */
#include "ui/message_dialogs.h"

#include "modal_box.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QWindow>

#include <vector>

using trunkwise::testing::ModalBoxDriver;

namespace trunkwise {
namespace {

enum class Box { Information, ErrorReport };

// Blocks until the box closes, then returns the code for the way it was closed. The first form
// passes no caption, and looks() expects "Information" there; the second passes its own.
int Run(Box box, const QString& text) {
    return box == Box::Information
               ? MessageDlg(text, mtInformation, {mbOK}, 0)
               : MessageDlg(QStringLiteral("Trunkwise"), text, mtError, {mbOK, mbCancel}, 0);
}

// The ways a user can close a box, each as the keys, clicks or window-manager
// request it takes.
enum class Closing {
    ClickOK,
    ClickCancel,
    Enter,
    KeypadEnter,
    Space,
    Escape,
    CloseBox,
    RightThenEnter,
    LeftThenEnter,
    RightRightThenEnter,
    RightThenSpace,
};

// Sends the key to the box's window, not to a chosen widget, so it lands on whichever widget has
// the focus, as a real key press does. The box must already be shown, or it may have no window
// handle.
void Key(QDialog& box, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(box.windowHandle(), key, modifiers);
}

// Buttons are found by object name, not by caption. ClickCancel fits the error report only: the
// information box has no Cancel button, so the lookup would give null.
void Close(QDialog& box, Closing way) {
    switch (way) {
    case Closing::ClickOK:
        QTest::mouseClick(box.findChild<QPushButton*>(QStringLiteral("OK")), Qt::LeftButton);
        break;
    case Closing::ClickCancel:
        QTest::mouseClick(box.findChild<QPushButton*>(QStringLiteral("Cancel")), Qt::LeftButton);
        break;
    case Closing::Enter:
        Key(box, Qt::Key_Return);
        break;
    case Closing::KeypadEnter:
        Key(box, Qt::Key_Enter, Qt::KeypadModifier);
        break;
    case Closing::Space:
        Key(box, Qt::Key_Space);
        break;
    case Closing::Escape:
        Key(box, Qt::Key_Escape);
        break;
    case Closing::CloseBox: {
        // What the window manager's close box and Alt+F4 deliver.
        QCloseEvent event;
        QCoreApplication::sendEvent(box.windowHandle(), &event);
        break;
    }
    // The arrow moves the focus and Return then presses the focused button, so the result tells
    // where the arrow led.
    case Closing::RightThenEnter:
        Key(box, Qt::Key_Right);
        Key(box, Qt::Key_Return);
        break;
    case Closing::LeftThenEnter:
        Key(box, Qt::Key_Left);
        Key(box, Qt::Key_Return);
        break;
    case Closing::RightRightThenEnter:
        Key(box, Qt::Key_Right);
        Key(box, Qt::Key_Right);
        Key(box, Qt::Key_Return);
        break;
    case Closing::RightThenSpace:
        Key(box, Qt::Key_Right);
        Key(box, Qt::Key_Space);
        break;
    }
}

QLabel* Message(QDialog& box) {
    return box.findChild<QLabel*>(QStringLiteral("Message"));
}

int HalfScreenWidth() {
    return QGuiApplication::primaryScreen()->geometry().width() / 2;
}

} // namespace

// Qt Test runs each private slot as a test, after the slot of the same name plus _data, if there
// is one, has filled its table. The test runs once per row, and QFETCH finds a column by the
// variable's name, so name and type must both match.
class MessageDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void closing_data();
    void closing();
    void looks_data();
    void looks();
    void carriage_returns_start_lines_data();
    void carriage_returns_start_lines();
    void lines_are_at_most_half_the_screen_wide_data();
    void lines_are_at_most_half_the_screen_wide();
    void frame_corner_goes_to_the_centre_of_the_client_size_data();
    void frame_corner_goes_to_the_centre_of_the_client_size();
    void other_windows_take_no_input_while_the_box_is_up();
    void box_is_transient_for_the_active_window();
    void minimised_box_comes_back_when_a_blocked_window_is_activated();
};

void MessageDialogsTest::closing_data() {
    QTest::addColumn<Box>("box");
    QTest::addColumn<Closing>("way");
    QTest::addColumn<int>("result");

    const auto info = Box::Information;
    QTest::newRow("information: click OK") << info << Closing::ClickOK << mrOK;
    QTest::newRow("information: Enter") << info << Closing::Enter << mrOK;
    QTest::newRow("information: keypad Enter") << info << Closing::KeypadEnter << mrOK;
    QTest::newRow("information: Space") << info << Closing::Space << mrOK;
    // Although OK is the only button, the two ways of dismissing the box differ: Escape gives
    // mrOK, the close box mrCancel.
    QTest::newRow("information: Escape is OK") << info << Closing::Escape << mrOK;
    QTest::newRow("information: close box is Cancel") << info << Closing::CloseBox << mrCancel;
    QTest::newRow("information: arrows stay on OK") << info << Closing::RightThenEnter << mrOK;

    const auto error = Box::ErrorReport;
    // These rows expect plain numbers, so they pin the values of the result codes and not just
    // their names: 1 for OK, 2 for Cancel.
    QTest::newRow("error report: click OK") << error << Closing::ClickOK << 1;
    QTest::newRow("error report: Enter") << error << Closing::Enter << 1;
    QTest::newRow("error report: Space") << error << Closing::Space << 1;
    QTest::newRow("error report: click Cancel") << error << Closing::ClickCancel << 2;
    QTest::newRow("error report: Escape is Cancel") << error << Closing::Escape << 2;
    QTest::newRow("error report: close box is Cancel") << error << Closing::CloseBox << 2;
    QTest::newRow("error report: Right moves to Cancel") << error << Closing::RightThenEnter << 2;
    QTest::newRow("error report: Left wraps to Cancel") << error << Closing::LeftThenEnter << 2;
    QTest::newRow("error report: Right twice wraps to OK")
        << error << Closing::RightRightThenEnter << 1;
    QTest::newRow("error report: Space on Cancel") << error << Closing::RightThenSpace << 2;
}

void MessageDialogsTest::closing() {
    QFETCH(Box, box);
    QFETCH(Closing, way);
    QFETCH(int, result);

    // QPointer turns null when the dialog is destroyed. It is also null if the action never ran,
    // so Acted must be checked before isNull can prove anything.
    QPointer<QDialog> shown;
    ModalBoxDriver driver([&](QDialog& dialog) {
        shown = &dialog;
        Close(dialog, way);
    });
    QCOMPARE(Run(box, QStringLiteral("You must enter a valid number!")), result);
    QVERIFY(driver.Acted());
    QVERIFY2(shown.isNull(), "the box outlived the call");
}

void MessageDialogsTest::looks_data() {
    QTest::addColumn<Box>("box");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStyle::StandardPixmap>("picture");
    QTest::addColumn<QStringList>("buttons");

    QTest::newRow("information") << Box::Information << "Information"
                                 << QStyle::SP_MessageBoxInformation << QStringList{"&OK"};
    QTest::newRow("error report") << Box::ErrorReport << "Trunkwise"
                                  << QStyle::SP_MessageBoxCritical << QStringList{"&OK", "Cancel"};
}

void MessageDialogsTest::looks() {
    QFETCH(Box, box);
    QFETCH(QString, caption);
    QFETCH(QStyle::StandardPixmap, picture);
    QFETCH(QStringList, buttons);

    QString shownCaption;
    QImage shownPicture;
    QRect pictureRect;
    QStringList captions;
    std::vector<QRect> buttonRects;
    bool everyButtonHasIcon = true;
    QString focused;
    QString defaultButton;
    QSize minimumSize;
    QSize maximumSize;
    Qt::WindowFlags flags;
    QRect client;
    ModalBoxDriver driver([&](QDialog& dialog) {
        shownCaption = dialog.windowTitle();
        auto* image = dialog.findChild<QLabel*>(QStringLiteral("Image"));
        shownPicture = image->pixmap().toImage();
        pictureRect = image->geometry();
        // Captions are compared in the order findChildren returns the buttons, and the gap check
        // below takes the first as leftmost and the last as rightmost. Child order must therefore
        // match the order on screen.
        for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
            captions << button->text();
            buttonRects.push_back(button->geometry());
            everyButtonHasIcon = everyButtonHasIcon && !button->icon().isNull();
            if (button->isDefault())
                defaultButton = button->text();
        }
        if (auto* button = qobject_cast<QPushButton*>(dialog.focusWidget()))
            focused = button->text();
        minimumSize = dialog.minimumSize();
        maximumSize = dialog.maximumSize();
        flags = dialog.windowFlags();
        client = dialog.rect();
        Close(dialog, Closing::ClickOK);
    });
    Run(box, QStringLiteral("Floating point overflow."));
    QVERIFY(driver.Acted());

    QCOMPARE(shownCaption, caption);
    // The expected picture comes from the running style at the same 32 by 32 size, so the
    // comparison holds under whatever style is in use.
    const QImage expected = QApplication::style()->standardIcon(picture).pixmap(32, 32).toImage();
    QCOMPARE(shownPicture, expected);
    QCOMPARE(pictureRect, QRect(10, 10, 32, 32));
    QCOMPARE(captions, buttons);
    QVERIFY(everyButtonHasIcon);
    QCOMPARE(focused, QStringLiteral("&OK"));
    QCOMPARE(defaultButton, QStringLiteral("&OK"));

    for (const QRect& rect : buttonRects)
        QCOMPARE(rect.size(), buttonRects.front().size());
    const int leftGap = buttonRects.front().left();
    // QRect::right() is left + width - 1, hence the extra 1. In a client area 200 wide, a button
    // 75 wide at 62 has its right edge at 136, which leaves gaps of 62 and 63. An odd remainder
    // cannot be split evenly, so a difference of one pixel passes.
    const int rightGap = client.width() - 1 - buttonRects.back().right();
    QVERIFY2(qAbs(leftGap - rightGap) <= 1, "the buttons are not centred");

    QCOMPARE(minimumSize, maximumSize);
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
}

void MessageDialogsTest::carriage_returns_start_lines_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lines");

    QTest::newRow("one line") << "You must enter a valid number!" << 1;
    QTest::newRow("bare carriage returns") << "one\rtwo\rthree" << 3;
    QTest::newRow("two carriage returns leave an empty line") << "one\r\rthree" << 3;
    QTest::newRow("carriage return and line feed are one break") << "one\r\ntwo" << 2;
    QTest::newRow("line feed") << "one\ntwo" << 2;
    QTest::newRow("ampersand is shown, not a mnemonic") << "R&D" << 1;
    // Four lines: the overflow text, an empty one from the doubled carriage return, and the two
    // that start with "Press".
    QTest::newRow("error report")
        << "Floating point overflow.\r\rPress Ok to ignore.\rPress Cancel to stop the program."
        << 4;
}

void MessageDialogsTest::carriage_returns_start_lines() {
    QFETCH(QString, text);
    QFETCH(int, lines);

    int height = 0;
    int lineSpacing = 1;
    QString shown;
    ModalBoxDriver driver([&](QDialog& dialog) {
        QLabel* message = Message(dialog);
        height = message->height();
        lineSpacing = message->fontMetrics().lineSpacing();
        shown = message->text();
        Close(dialog, Closing::ClickOK);
    });
    Run(Box::Information, text);
    QVERIFY(driver.Acted());

    // Label height over line spacing gives the number of lines, and rounding absorbs a few stray
    // pixels: with a spacing of 17, a height of 53 gives 3.1 and counts as 3.
    QCOMPARE(qRound(double(height) / lineSpacing), lines);
    QVERIFY(!shown.contains(QLatin1Char('\r')));
    // An ampersand escaped by doubling would turn the one in "R&D" into two, and a dropped one
    // would leave none.
    QCOMPARE(shown.count(QLatin1Char('&')), text.count(QLatin1Char('&')));
}

void MessageDialogsTest::lines_are_at_most_half_the_screen_wide_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("wraps");

    QTest::newRow("short text keeps its own width") << "You must enter a valid number!" << false;
    QTest::newRow("long text wraps") << QStringLiteral("word ").repeated(300) << true;
    QTest::newRow("long lines between carriage returns wrap")
        << QStringLiteral("word ").repeated(100) + "\r" + QStringLiteral("word ").repeated(100)
        << true;
}

void MessageDialogsTest::lines_are_at_most_half_the_screen_wide() {
    QFETCH(QString, text);
    QFETCH(bool, wraps);

    int width = 0;
    int wordWidth = 0;
    ModalBoxDriver driver([&](QDialog& dialog) {
        QLabel* message = Message(dialog);
        width = message->width();
        wordWidth = message->fontMetrics().horizontalAdvance(QStringLiteral("word "));
        Close(dialog, Closing::ClickOK);
    });
    Run(Box::Information, text);
    QVERIFY(driver.Acted());

    // Lines break between words, so a wrapped label may miss the limit by less than one word. On a
    // screen 1920 wide with words of 35 pixels it must be 926 to 960 wide, while a short text must
    // stay under 480.
    QVERIFY(width <= HalfScreenWidth());
    if (wraps)
        QVERIFY2(width > HalfScreenWidth() - wordWidth, "the text wraps short of half the screen");
    else
        QVERIFY(width < HalfScreenWidth() / 2);
}

void MessageDialogsTest::frame_corner_goes_to_the_centre_of_the_client_size_data() {
    QTest::addColumn<QString>("text");

    QTest::newRow("one line") << "You must enter a valid number!";
    QTest::newRow("wrapped lines") << QStringLiteral("word ").repeated(300);
    // Two hundred lines outgrow a usual screen, which makes the centring formula negative and
    // brings its clamp to 0 into play.
    QTest::newRow("taller than the screen") << QStringLiteral("line\r").repeated(200);
}

void MessageDialogsTest::frame_corner_goes_to_the_centre_of_the_client_size() {
    QFETCH(QString, text);

    QPoint frameCorner;
    QSize client;
    ModalBoxDriver driver([&](QDialog& dialog) {
        frameCorner = dialog.frameGeometry().topLeft();
        client = dialog.size();
        Close(dialog, Closing::ClickOK);
    });
    Run(Box::Information, text);
    QVERIFY(driver.Acted());

    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    // The corner is that of the frame, decorations included, but the size is that of the client
    // area alone. On a 1920 by 1080 screen a 300 by 120 client puts the frame at (810, 480); a
    // client 3000 high would give -960, so y becomes 0.
    QCOMPARE(frameCorner.x(), qMax(0, (screen.width() - client.width()) / 2));
    QCOMPARE(frameCorner.y(), qMax(0, (screen.height() - client.height()) / 2));
}

void MessageDialogsTest::other_windows_take_no_input_while_the_box_is_up() {
    QWidget main;
    auto* field = new QLineEdit(&main);
    auto* button = new QPushButton(QStringLiteral("Calc"), &main);
    button->move(0, 40);
    int clicks = 0;
    connect(button, &QPushButton::clicked, [&] { ++clicks; });
    QWidget help;
    help.show();
    main.show();
    main.activateWindow();
    field->setFocus();
    // Activation is asynchronous, so the test waits for it; otherwise the box could open before
    // main is the active window.
    QVERIFY(QTest::qWaitForWindowActive(&main));

    bool boxActive = false;
    ModalBoxDriver driver([&](QDialog& dialog) {
        boxActive = QApplication::activeWindow() == &dialog;
        // The click and the key go to main's window handle, so Qt can apply its modal blocking
        // before a widget sees them. The button is a direct child of main, so its geometry is
        // already in the window's coordinates.
        QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {}, button->geometry().center());
        QTest::keyClick(main.windowHandle(), Qt::Key_X);
        Close(dialog, Closing::ClickOK);
    });
    Run(Box::Information, QStringLiteral("You must enter a valid number!"));
    QVERIFY(driver.Acted());

    QVERIFY(boxActive);
    QCOMPARE(clicks, 0);
    QCOMPARE(field->text(), QString());
    // The same key now reaches the field, which shows that the box had kept it out before and that
    // it was not simply sent astray.
    QVERIFY(QTest::qWaitForWindowActive(&main));
    QTest::keyClick(main.windowHandle(), Qt::Key_X);
    QCOMPARE(field->text(), QStringLiteral("x"));
}

// Run gives MessageDlg no parent, so the box has to find the active window by itself. Window
// managers use the transient parent to keep a dialog above its owner.
void MessageDialogsTest::box_is_transient_for_the_active_window() {
    QWidget main;
    main.show();
    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main));

    QWindow* parent = nullptr;
    bool dialog = false;
    ModalBoxDriver driver([&](QDialog& box) {
        parent = box.windowHandle()->transientParent();
        dialog = box.windowHandle()->type() == Qt::Dialog;
        Close(box, Closing::ClickOK);
    });
    Run(Box::Information, QStringLiteral("You must enter a valid number!"));
    QVERIFY(driver.Acted());
    QCOMPARE(parent, main.windowHandle());
    QVERIFY(dialog);
}

// Where the window manager minimises the box and leaves the window it blocks
// on the screen, activating that window must bring the box back, or the
// program is locked.
void MessageDialogsTest::minimised_box_comes_back_when_a_blocked_window_is_activated() {
    QWidget main;
    main.show();
    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main));

    bool back = false;
    ModalBoxDriver driver([&](QDialog& box) {
        box.showMinimized();
        // If the box never minimises, this macro leaves the lambda early. The box then stays up
        // until the driver's watchdog closes it, and back remains false.
        QTRY_VERIFY(box.isMinimized());
        main.activateWindow();
        // The outcome is stored and checked after Run, so the box is closed even when it did not
        // come back.
        back = QTest::qWaitFor(
            [&] { return !box.isMinimized() && QApplication::activeWindow() == &box; });
        Close(box, Closing::ClickOK);
    });
    Run(Box::Information, QStringLiteral("You must enter a valid number!"));
    QVERIFY(driver.Acted());
    QVERIFY(back);
}

} // namespace trunkwise

QTEST_MAIN(trunkwise::MessageDialogsTest)
#include "message_dialogs_test.moc"
