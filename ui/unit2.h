#pragma once

// The help window: a sizeable, modeless window whose one control, Memo1,
// shows the fixed help text, read-only and word-wrapped, always filling the
// client area. Its layout and text come from unit2.ui; the support line is
// completed with the issue tracker and e-mail address chosen at build time.
// The application shell creates the single instance, hidden, and stores it in
// Form2; the main window's Help button calls Form2->Show(). Closing the window
// only hides it, so its text, caret, selection and scroll position survive.
// Like the main window, it is its own Designer form: Memo1 is a member.

#include "ui_unit2.h"

#include <QWidget>

class QObject;
class QResizeEvent;

namespace trunkwise {

class TForm2 : public QWidget, public Ui::TForm2 {
    Q_OBJECT

public:
    TForm2();

    // Shows the window centred at its current size and activates it; while it
    // is shown, even minimised or behind another window, does nothing.
    void Show();

    // Fits this window's Memo1 to its client area.
    void Form2Resize(QObject* Sender);
    void Memo1Change(QObject* Sender);

protected:
    void resizeEvent(QResizeEvent* event) override;
};

// The help window, set once by the application shell when it creates it.
extern TForm2* Form2;

} // namespace trunkwise
