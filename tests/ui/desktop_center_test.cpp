/*
 * Checks the corner DesktopCenter returns for a client size, row by row, on the one screen size
 * that the expected numbers are worked out from.
 */
#include "ui/desktop_center.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

namespace trunkwise {

// Runs on the offscreen platform, whose screen is 800 x 800.
class DesktopCenterTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void frame_corner_data();
    void frame_corner();
};

void DesktopCenterTest::initTestCase() {
    // A failure here makes Qt Test skip the other tests, whose corners would mean nothing on
    // another screen.
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 800, 800));
}

void DesktopCenterTest::frame_corner_data() {
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QPoint>("corner");

    QTest::newRow("help window") << QSize(575, 232) << QPoint(112, 284);
    QTest::newRow("main window") << QSize(368, 110) << QPoint(216, 345);
    // Half of 800 - 575 is 112.5 and half of 800 - 233 is 283.5; both drop the half.
    QTest::newRow("odd free space rounds down") << QSize(575, 233) << QPoint(112, 283);
    QTest::newRow("exactly the screen") << QSize(800, 800) << QPoint(0, 0);
    QTest::newRow("one pixel of free space") << QSize(799, 799) << QPoint(0, 0);
    // Free space is negative along one axis, which must give 0 there while the other axis is still
    // centred.
    QTest::newRow("wider than the screen") << QSize(1001, 100) << QPoint(0, 350);
    QTest::newRow("taller than the screen") << QSize(100, 1001) << QPoint(350, 0);
}

void DesktopCenterTest::frame_corner() {
    QFETCH(QSize, client);
    QFETCH(QPoint, corner);

    QCOMPARE(DesktopCenter(client), corner);
}

} // namespace trunkwise

QTEST_MAIN(trunkwise::DesktopCenterTest)
#include "desktop_center_test.moc"
