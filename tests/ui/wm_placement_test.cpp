#include "ui/desktop_center.h"
#include "ui/message_dialogs.h"
#include "ui/unit2.h"

#include "modal_box.h"

#include <QDialog>
#include <QTest>
#include <QWindow>

#include <memory>

using trunkwise::testing::ModalBoxDriver;

namespace trunkwise {

namespace {

// Asks the window system each time: the widget's own idea of its frame can
// lag behind the window manager's.
QPoint FrameCorner(const QWidget& window) {
    return window.windowHandle()->frameGeometry().topLeft();
}

bool HasFrame(const QWidget& window) {
    return FrameCorner(window).y() < window.geometry().top();
}

} // namespace

// Under a real window manager the frame corner, not the client area, must land
// on the centre point, both on a window's first show and on later ones.
class WmPlacementTest : public QObject {
    Q_OBJECT

private slots:
    void help_window_first_show_and_reshow();
    void message_box();
};

void WmPlacementTest::help_window_first_show_and_reshow() {
    const auto form = std::make_unique<TForm2>();
    Form2 = form.get();

    form->Show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QTRY_VERIFY(HasFrame(*form));
    QTRY_COMPARE(FrameCorner(*form), DesktopCenter(QSize(575, 232)));

    form->close();
    form->resize(401, 300);
    form->Show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QTRY_COMPARE(FrameCorner(*form), DesktopCenter(QSize(401, 300)));
    QCOMPARE(form->size(), QSize(401, 300));

    Form2 = nullptr;
}

void WmPlacementTest::message_box() {
    bool framed = false;
    QPoint frameCorner;
    QSize client;
    ModalBoxDriver driver([&](QDialog& box) {
        framed = QTest::qWaitFor([&] { return HasFrame(box); });
        frameCorner = FrameCorner(box);
        client = box.size();
        box.done(mrOK);
    });
    MessageDlg(QStringLiteral("Trunkwise"), QStringLiteral("Floating point overflow."), mtError,
               {mbOK, mbCancel}, 0);
    QVERIFY(driver.Acted());

    QVERIFY2(framed, "no window manager framed the box");
    QCOMPARE(frameCorner, DesktopCenter(client));
}

} // namespace trunkwise

QTEST_MAIN(trunkwise::WmPlacementTest)
#include "wm_placement_test.moc"
