#include "app/application.h"

#include "build_config.h"
#include "calc/requests/form_rules.h"
#include "ui/handler_guard.h"
#include "ui/message_dialogs.h"

#include <QApplication>
#include <QIcon>
#include <QWidget>

#include <cstdlib>

namespace trunkwise {

TApplication* Application = nullptr;

TApplication::TApplication(int& argc, char** argv)
    : qt_(std::make_unique<QApplication>(argc, argv)) {}

TApplication::~TApplication() {
    while (!forms_.empty())
        forms_.pop_back();
}

QString TApplication::Title() const {
    return QApplication::applicationName();
}

// The name the window system shows for the program as a whole. The display
// name stays unset: Qt would append it to every window's title.
void TApplication::SetTitle(const QString& title) {
    QApplication::setApplicationName(title);
}

// The icon theme's copy wins where the program is installed; the compiled-in
// renders stand in where it is not, as in a build tree.
QIcon TApplication::Icon() {
    QIcon renders;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        renders.addFile(QStringLiteral(":/icons/%1/" TRUNKWISE_APP_ID ".png").arg(size));
    return QIcon::fromTheme(QStringLiteral(TRUNKWISE_APP_ID), renders);
}

void TApplication::Initialize() {
    QApplication::setDesktopFileName(QStringLiteral(TRUNKWISE_APP_ID));
    QApplication::setWindowIcon(Icon());
    SetExceptionReporter([this](const std::exception& error) { HandleException(error); });
}

void TApplication::Own(QWidget* form) {
    forms_.emplace_back(form);
}

QWidget* TApplication::MainForm() const {
    return forms_.empty() ? nullptr : forms_.front().get();
}

void TApplication::Run() {
    MainForm()->show();
    QApplication::exec();
}

void TApplication::HandleException(const std::exception& error) {
    if (terminated_)
        return;
    // A failure inside the report itself leaves nothing safe to go on with.
    if (reporting_)
        std::_Exit(0);
    reporting_ = true;
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    ShowException(error);
    reporting_ = false;
}

void TApplication::ShowException(const std::exception& error) {
    const QString text = ExceptionReportText(QString::fromUtf8(error.what()));
    if (MessageBox(text, Title(), MB_OKCANCEL | MB_ICONERROR) != IDOK)
        Terminate();
}

// Leaves every event loop, the nested ones included, so that the entry point
// returns and the windows are destroyed in order.
void TApplication::Terminate() {
    terminated_ = true;
    QApplication::exit(0);
}

int TApplication::MessageBox(const QString& Text, const QString& Caption, int Flags) {
    const TMsgDlgType type = (Flags & MB_ICONERROR) != 0 ? mtError : mtInformation;
    const TMsgDlgButtons buttons =
        (Flags & MB_OKCANCEL) != 0 ? TMsgDlgButtons{mbOK, mbCancel} : TMsgDlgButtons{mbOK};
    return MessageDlg(Caption, Text, type, buttons, 0);
}

QString ExceptionReportText(const QString& message) {
    return QString::fromStdString(ExceptionReportText(message.toStdString()));
}

} // namespace trunkwise
