#pragma once

// The main window, where all work is done: three groups (traffic, blocking,
// lines), each with an "Unknown" radio button and a field. The checked radio
// button marks the unknown, whose field is disabled and receives the answer.
// Calc, or Enter anywhere in the window, runs one calculation request through
// the core's DoCalculation, for which the window supplies the fields, the
// radio buttons and the information message box. Help shows Form2. The
// application shell creates the single instance and stores it in Form1.
// The controls come from unit1.ui: the window is its own Designer form, so
// btnCalc, txtErlang and the rest are members under their layout names.

#include "calc/requests/form_rules.h"
#include "ui_unit1.h"

#include <QWidget>

class QLineEdit;
class QObject;
class QShowEvent;

namespace trunkwise {

class TForm1 : public QWidget, public Ui::TForm1, private FormFront {
    Q_OBJECT

public:
    TForm1();
    ~TForm1() override;

    void Form1KeyPress(QObject* Sender, char& Key);
    void btnCalcClick(QObject* Sender);
    void btnHelpClick(QObject* Sender);
    void radioErlangChange(QObject* Sender);
    void radioBlockingChange(QObject* Sender);
    void radioLinesChange(QObject* Sender);

    void DoCalculation();

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Quantity Unknown() const override;
    std::string FieldText(Quantity field) const override;
    void SetFieldText(Quantity field, const std::string& text) override;
    void ShowMessage(const std::string& text) override;
    bool IsFieldEnabled(Quantity field) const override;
    void SetFieldEnabled(Quantity field, bool enabled) override;

    QLineEdit* Field(Quantity field) const;
    TRadioButton* RadioButton(Quantity field) const;
    void ConnectHandlers();
    void WatchKeysBeforeControls();

    bool keysWatched_ = false;
};

// The main window, set once by the application shell when it creates it.
extern TForm1* Form1;

} // namespace trunkwise
