/*
 * Mouse press, click and the accessible toggle action all end in CheckExclusively, which unchecks
 * the siblings and then checks this button. A press checks at once; the release that follows
 * reaches nextCheckState, finds the button checked and changes nothing. The first button built
 * also installs the factory that gives these buttons their accessible interface.
 */
#include "ui/radio_button.h"

#include <QAccessibleWidget>
#include <QMouseEvent>

namespace trunkwise {

namespace {

class AccessibleRadioButton final : public QAccessibleWidget {
public:
    explicit AccessibleRadioButton(TRadioButton* button)
        : QAccessibleWidget(button, QAccessible::RadioButton) {}

    QString text(QAccessible::Text t) const override {
        // A name set explicitly wins; otherwise the label serves, without its mnemonic marks.
        if (t == QAccessible::Name && Button()->accessibleName().isEmpty())
            return Button()->text().remove(QLatin1Char('&'));
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = Button()->isChecked();
        if (Button()->isDown())
            state.pressed = true;
        return state;
    }

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (Button()->isEnabled())
            names.prepend(toggleAction());
        return names;
    }

    // Toggling checks the button the way a click does and never unchecks
    // it, so the group keeps one checked button.
    void doAction(const QString& name) override {
        if (name != toggleAction())
            QAccessibleWidget::doAction(name);
        else if (Button()->isEnabled())
            Button()->CheckExclusively();
    }

private:
    TRadioButton* Button() const { return static_cast<TRadioButton*>(widget()); }
};

// Returning null for other objects leaves them to Qt's other factories.
QAccessibleInterface* AccessibleFor(const QString& /*className*/, QObject* object) {
    if (auto* button = qobject_cast<TRadioButton*>(object))
        return new AccessibleRadioButton(button);
    return nullptr;
}

} // namespace

TRadioButton::TRadioButton(QWidget* parent)
    : QRadioButton(parent) {
    // Qt refuses to uncheck the checked button of an auto-exclusive group, which would defeat the
    // unchecking in CheckExclusively.
    setAutoExclusive(false);
    static const bool accessible = [] {
        QAccessible::installFactory(AccessibleFor);
        return true;
    }();
    (void)accessible;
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
    // The base class has just set the down state, using hitButton, so isDown() tells whether it
    // accepted the press.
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
