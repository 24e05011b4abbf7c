#include "ui/unit1.h"

#include "ui/desktop_center.h"
#include "ui/handler_guard.h"
#include "ui/message_dialogs.h"
#include "ui/radio_button.h"
#include "ui/unit2.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QWindow>

namespace trunkwise {

TForm1* Form1 = nullptr;

namespace {

constexpr char CarriageReturn = 13;

enum TColor { clWindow, clBtnFace };

// Bold titles with a character height of 12 pixels, whatever the screen's
// resolution; .ui files can only give sizes in points.
void UseTitleFont(QLabel& label) {
    QFont font = label.font();
    font.setBold(true);
    font.setPixelSize(12);
    label.setFont(font);
}

// The unknown field is disabled but holds the answer, so its text keeps the
// palette's normal text colour: the disabled colour is too faint to read on
// the button face. Taken from the palette, so a dark one stays readable too.
void SetFieldColor(QLineEdit& field, TColor color) {
    const QPalette::ColorRole source = color == clWindow ? QPalette::Base : QPalette::Button;
    const QPalette application = QApplication::palette();
    QPalette palette = field.palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, application.color(group, source));
    palette.setColor(QPalette::Disabled, QPalette::Text,
                     application.color(QPalette::Active, QPalette::Text));
    field.setPalette(palette);
}

} // namespace

TForm1::TForm1() {
    setupUi(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(368, 110);
    // The task bar shows the program's name, the title bar the window's caption.
    setWindowIconText(QStringLiteral("Trunkwise"));
    for (QLabel* label : {Label1, Label2, Label3})
        UseTitleFont(*label);
    // The first title follows its text's width; the others centre it in theirs.
    Label1->adjustSize();
    ShowFirstSight(*this);
    RadioButton(FirstUnknown)->setChecked(true);
    Field(FirstFocus)->setFocus();
    ConnectHandlers();
}

TForm1::~TForm1() = default;

// Bound after the layout has set the starting check, so building the window
// runs no handler.
void TForm1::ConnectHandlers() {
    connect(btnCalc, &QPushButton::clicked, this, guarded([this] { btnCalcClick(btnCalc); }));
    connect(btnHelp, &QPushButton::clicked, this, guarded([this] { btnHelpClick(btnHelp); }));
    connect(radioErlang, &QRadioButton::toggled, this,
            guarded([this] { radioErlangChange(radioErlang); }));
    connect(radioBlocking, &QRadioButton::toggled, this,
            guarded([this] { radioBlockingChange(radioBlocking); }));
    connect(radioLines, &QRadioButton::toggled, this,
            guarded([this] { radioLinesChange(radioLines); }));
}

void TForm1::Form1KeyPress(QObject* /*Sender*/, char& Key) {
    if (Key == CarriageReturn)
        DoCalculation();
}

void TForm1::btnCalcClick(QObject* /*Sender*/) {
    DoCalculation();
}

void TForm1::btnHelpClick(QObject* /*Sender*/) {
    Form2->Show();
}

void TForm1::radioErlangChange(QObject* /*Sender*/) {
    ToggleField(*this, Quantity::Erlang);
}

void TForm1::radioBlockingChange(QObject* /*Sender*/) {
    ToggleField(*this, Quantity::Blocking);
}

void TForm1::radioLinesChange(QObject* /*Sender*/) {
    ToggleField(*this, Quantity::Lines);
}

void TForm1::DoCalculation() {
    trunkwise::DoCalculation(*this);
}

// Placed before the native window is mapped, so the window manager puts the
// frame, not the client area, at the centring point.
void TForm1::setVisible(bool visible) {
    if (visible && !isVisible())
        PlaceAtDesktopCenter(*this);
    QWidget::setVisible(visible);
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    WatchKeysBeforeControls();
}

// The native window sees every key once, before any control does, so the
// preview neither misses a key nor sees one twice as it travels up the
// widget tree.
void TForm1::WatchKeysBeforeControls() {
    if (keysWatched_ || windowHandle() == nullptr)
        return;
    windowHandle()->installEventFilter(this);
    keysWatched_ = true;
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == windowHandle() && event->type() == QEvent::KeyPress) {
        const QByteArray characters = static_cast<QKeyEvent*>(event)->text().toUtf8();
        for (char character : characters)
            GuardedCall([this, character]() mutable { Form1KeyPress(this, character); });
    }
    return QWidget::eventFilter(watched, event);
}

// With neither of the first two checked, the lines are the unknown.
Quantity TForm1::Unknown() const {
    if (radioErlang->isChecked())
        return Quantity::Erlang;
    if (radioBlocking->isChecked())
        return Quantity::Blocking;
    return Quantity::Lines;
}

QLineEdit* TForm1::Field(Quantity field) const {
    switch (field) {
    case Quantity::Erlang:
        return txtErlang;
    case Quantity::Blocking:
        return txtBlocking;
    case Quantity::Lines:
        break;
    }
    return txtLines;
}

TRadioButton* TForm1::RadioButton(Quantity field) const {
    switch (field) {
    case Quantity::Erlang:
        return radioErlang;
    case Quantity::Blocking:
        return radioBlocking;
    case Quantity::Lines:
        break;
    }
    return radioLines;
}

std::string TForm1::FieldText(Quantity field) const {
    return Field(field)->text().toStdString();
}

void TForm1::SetFieldText(Quantity field, const std::string& text) {
    Field(field)->setText(QString::fromStdString(text));
}

bool TForm1::IsFieldEnabled(Quantity field) const {
    return Field(field)->isEnabled();
}

void TForm1::SetFieldEnabled(Quantity field, bool enabled) {
    QLineEdit& edit = *Field(field);
    edit.setEnabled(enabled);
    SetFieldColor(edit, enabled ? clWindow : clBtnFace);
}

void TForm1::ShowMessage(const std::string& text) {
    MessageDlg(QString::fromStdString(text), mtInformation, {mbOK}, 0);
}

} // namespace trunkwise
