#include "ui/radio_button.h"

#include <QMouseEvent>

namespace trunkwise {

TRadioButton::TRadioButton(QWidget* parent)
    : QRadioButton(parent) {
    setAutoExclusive(false);
}

void TRadioButton::CheckExclusively() {
    if (isChecked())
        return;
    const auto siblings = parentWidget()->findChildren<TRadioButton*>(Qt::FindDirectChildrenOnly);
    for (TRadioButton* sibling : siblings)
        if (sibling != this)
            sibling->setChecked(false);
    setChecked(true);
}

void TRadioButton::mousePressEvent(QMouseEvent* event) {
    QRadioButton::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && isDown())
        CheckExclusively();
}

bool TRadioButton::hitButton(const QPoint& pos) const {
    return rect().contains(pos);
}

// A click (the release, or Space) may only check, never uncheck: the group
// always keeps one checked button.
void TRadioButton::nextCheckState() {
    CheckExclusively();
}

} // namespace trunkwise
