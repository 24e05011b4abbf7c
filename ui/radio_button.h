#pragma once

// The "Unknown" radio buttons of the main window. They check on the left
// button's press rather than its release, anywhere on the button, and keep
// their group exclusive themselves: every sibling radio button loses its check
// (and says so) before this one gains it, whether the check comes from the
// mouse or the keyboard. Managing exclusivity here, not through Qt's
// auto-exclusive groups, also keeps every button in the tab order.
//
// Qt tells assistive technology that a radio button without auto-exclusivity
// is a check box, so these buttons bring their own accessible interface: a
// radio button with its checked state, whose press and toggle actions check
// it exclusively, as a click does.

#include <QRadioButton>

class QMouseEvent;
class QPoint;

namespace trunkwise {

class TRadioButton : public QRadioButton {
    Q_OBJECT

public:
    explicit TRadioButton(QWidget* parent = nullptr);

    // Checks this button and unchecks its siblings, which notify first; does
    // nothing when it is already checked.
    void CheckExclusively();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void nextCheckState() override;
};

} // namespace trunkwise
