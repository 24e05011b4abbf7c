/*
 * Two timers do the work from inside the box's own event loop: a 5 ms poll hands an exposed box to
 * the action, and a single-shot watchdog rejects a box still up after 10 s. That limit counts from
 * the driver's construction, not from the box's appearance.
 */
#include "modal_box.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QWindow>

#include <chrono>

namespace trunkwise::testing {

namespace {

QDialog* ShownModalBox() {
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (box == nullptr || box->windowHandle() == nullptr || !box->windowHandle()->isExposed())
        return nullptr;
    return box;
}

constexpr const char* HandledProperty = "trunkwiseHandledByDriver";

} // namespace

ModalBoxDriver::ModalBoxDriver(Action action, Boxes boxes)
    : action_(std::move(action))
    , boxes_(boxes) {
    using namespace std::chrono_literals;
    connect(&poll_, &QTimer::timeout, this, &ModalBoxDriver::Poll);
    poll_.start(5ms);
    watchdog_.setSingleShot(true);
    connect(&watchdog_, &QTimer::timeout, this, &ModalBoxDriver::Expire);
    watchdog_.start(10s);
}

void ModalBoxDriver::Poll() {
    QDialog* box = ShownModalBox();
    // A box the action has just closed may still count as shown for a moment.
    if (box == nullptr || box->property(HandledProperty).toBool())
        return;
    // The mark is set and the poll stopped before the action runs, because an action that spins
    // the event loop would otherwise let Poll start it again on the same box.
    box->setProperty(HandledProperty, true);
    if (boxes_ == Boxes::First)
        poll_.stop();
    acted_ = true;
    action_(*box);
}

void ModalBoxDriver::Expire() {
    poll_.stop();
    if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        QTest::qFail("a modal box was still up when the watchdog expired", __FILE__, __LINE__);
        box->done(QDialog::Rejected);
    }
}

} // namespace trunkwise::testing
