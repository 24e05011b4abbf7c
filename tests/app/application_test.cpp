/*
 * Drives the running application as a user would and checks its title, icon, exception report and
 * the end of its run. main builds one application with both forms, and the slots share these
 * through the globals Application, Form1 and Form2. Qt Test runs the slots in the order declared,
 * and a slot ending in _data fills the table that its namesake reads row by row with QFETCH.
 */
#include "app/application.h"

#include "ui/unit1.h"
#include "ui/unit2.h"

#include "modal_box.h"

#include <QApplication>
#include <QDialog>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <chrono>

namespace trunkwise {
using namespace std::chrono_literals;
using testing::ModalBoxDriver;

class TestApplication : public QObject {
    Q_OBJECT

private slots:
    void report_text_data();
    void report_text();
    void title_and_windows();
    void icon_in_every_size_data();
    void icon_in_every_size();
    void overflow_report_then_ok();
    // Keep this one last: it closes the main window and ends the run, while the slots above use
    // the forms.
    void closing_main_window_ends_run_with_help_shown();
};

void TestApplication::report_text_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("text");

    const QString tail =
        QStringLiteral("\r\rPress Ok to ignore.\rPress Cancel to stop the program.");
    QTest::newRow("full stop added") << "Floating point overflow"
                                     << "Floating point overflow." + tail;
    QTest::newRow("full stop kept") << "Stopped."
                                    << "Stopped." + tail;
    // An empty message gets no full stop of its own, so the text begins with the two line breaks.
    QTest::newRow("empty message") << "" << tail;
}

void TestApplication::report_text() {
    QFETCH(QString, message);
    QFETCH(QString, text);
    QCOMPARE(ExceptionReportText(message), text);
}

void TestApplication::title_and_windows() {
    QCOMPARE(Application->Title(), QStringLiteral("Trunkwise"));
    QCOMPARE(Application->MainForm(), Form1);
    QVERIFY(Form2 != nullptr);
    QVERIFY(!Form2->isVisible());
    QCOMPARE(Form1->windowIconText(), QStringLiteral("Trunkwise"));
}

void TestApplication::icon_in_every_size_data() {
    QTest::addColumn<int>("size");
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        QTest::addRow("%d px", size) << size;
}

// Drawn for each size, not scaled from another: the window system asks for
// the size it shows, the title bar 16 px, a task switcher 48 px or more.
void TestApplication::icon_in_every_size() {
    QFETCH(int, size);
    const QIcon icon = QApplication::windowIcon();
    QVERIFY(!icon.isNull());
    QVERIFY(icon.availableSizes().contains(QSize(size, size)));
    // Equal cache keys mean the form holds the same icon, not a second one drawn alike.
    QCOMPARE(Form1->windowIcon().cacheKey(), icon.cacheKey());
    QCOMPARE(icon.pixmap(size).size(), QSize(size, size));
}

void TestApplication::overflow_report_then_ok() {
    Form1->show();
    Form1->txtErlang->setText("1e400");
    Form1->txtBlocking->setText("0.05");

    QString caption;
    QString text;
    // The driver must exist before the click below, because a modal box keeps mouseClick from
    // returning until it is closed.
    const ModalBoxDriver report([&](QDialog& box) {
        caption = box.windowTitle();
        text = box.findChild<QLabel*>(QStringLiteral("Message"))->text();
        QTest::mouseClick(box.findChild<QPushButton*>(QStringLiteral("OK")), Qt::LeftButton);
    });
    QTest::mouseClick(Form1->btnCalc, Qt::LeftButton);

    QVERIFY(report.Acted());
    QCOMPARE(caption, QStringLiteral("Trunkwise"));
    QCOMPARE(text, QStringLiteral("Floating point overflow.\n\nPress Ok to ignore.\n"
                                  "Press Cancel to stop the program."));
    QCOMPARE(Form1->txtErlang->text(), QStringLiteral("1e400"));
    QCOMPARE(Form1->txtLines->text(), QString());

    // The program goes on and answers the next request.
    Form1->txtErlang->setText("9");
    QTest::mouseClick(Form1->btnCalc, Qt::LeftButton);
    // By Erlang B, 9 erlangs block about 5.4% of calls on 13 lines and about 3.4% on 14, so 14 is
    // the fewest that meets 0.05.
    QCOMPARE(Form1->txtLines->text(), QStringLiteral("14"));
}

void TestApplication::closing_main_window_ends_run_with_help_shown() {
    bool helpShownAtClose = false;
    bool stuck = false;
    // Even with no delay the timer waits for the event loop, so the click and the close happen
    // inside Run.
    QTimer::singleShot(0, [&] {
        QTest::mouseClick(Form1->btnHelp, Qt::LeftButton);
        helpShownAtClose = Form2->isVisible();
        Form1->close();
    });
    // If the shown help window kept the program alive, Run would not return; this ends it after 10
    // s and marks it stuck.
    QTimer::singleShot(10s, [&] {
        stuck = true;
        QApplication::exit(1);
    });
    Application->Run();
    QVERIFY(helpShownAtClose);
    QVERIFY(!stuck);
}

} // namespace trunkwise

int main(int argc, char* argv[]) {
    using namespace trunkwise;
    TApplication application(argc, argv);
    Application = &application;
    application.SetTitle(QStringLiteral("Trunkwise"));
    application.Initialize();
    application.CreateForm(Form1);
    application.CreateForm(Form2);
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "application_test.moc"
