#pragma once

// Lets a test drive the modal box that the code under test opens. While the
// test blocks in the box's own event loop, a timer looks for the box and, as
// soon as it is up, hands it to the test's action, once or for every box that
// comes up while the driver lives. A watchdog fails the
// test and closes any box still up after a generous limit, so a box that the
// action failed to close never hangs the suite.

#include <QObject>
#include <QTimer>

#include <functional>

class QDialog;

namespace trunkwise::testing {

class ModalBoxDriver : public QObject {
public:
    using Action = std::function<void(QDialog& box)>;
    enum class Boxes { First, Every };

    explicit ModalBoxDriver(Action action, Boxes boxes = Boxes::First);

    // Whether a box came up and the action ran on it.
    bool Acted() const { return acted_; }

private:
    void Poll();
    void Expire();

    Action action_;
    Boxes boxes_;
    QTimer poll_;
    QTimer watchdog_;
    bool acted_ = false;
};

} // namespace trunkwise::testing
