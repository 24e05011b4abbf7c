#pragma once

// The main window, where all work is done: three groups (traffic, blocking,
// lines), each with an "Unknown" radio button and a field. The checked radio
// button marks the unknown, whose field is disabled and receives the answer.
// Calc, or Enter anywhere in the window, runs one calculation request through
// the core's DoCalculation, for which the window supplies the fields, the
// radio buttons and the information message box. Help shows Form2. The
// application shell creates the single instance and stores it in Form1.

#include "calc/form_rules.h"

#include <QWidget>

#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QObject;
class QPushButton;
class QShowEvent;

namespace Ui {
class TForm1;
}

namespace trunkwise {

class TRadioButton;

class TForm1 : public QWidget, private FormFront {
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

    QPushButton* btnCalc;
    QPushButton* btnHelp;
    QGroupBox* GroupBox1;
    QGroupBox* GroupBox2;
    QGroupBox* GroupBox3;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    TRadioButton* radioErlang;
    TRadioButton* radioBlocking;
    TRadioButton* radioLines;
    QLineEdit* txtErlang;
    QLineEdit* txtBlocking;
    QLineEdit* txtLines;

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
    void BindControls();
    void ConnectHandlers();
    void WatchKeysBeforeControls();

    std::unique_ptr<Ui::TForm1> layout_;
    bool keysWatched_ = false;
};

// The main window, set once by the application shell when it creates it.
extern TForm1* Form1;

} // namespace trunkwise
