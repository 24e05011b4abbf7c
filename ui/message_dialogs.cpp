#include "ui/message_dialogs.h"

#include "ui/desktop_center.h"
#include "ui/handler_guard.h"

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QString>
#include <QStyle>
#include <QWindow>

#include <vector>

namespace trunkwise {

namespace {

constexpr int kPictureSize = 32;
constexpr int kMargin = 10;
constexpr int kSpacing = 12;

QString DefaultCaption(TMsgDlgType type) {
    return type == mtError ? QStringLiteral("Error") : QStringLiteral("Information");
}

QStyle::StandardPixmap Picture(TMsgDlgType type) {
    return type == mtError ? QStyle::SP_MessageBoxCritical : QStyle::SP_MessageBoxInformation;
}

// Every carriage return starts a new line, on its own as well as before a
// line feed.
QString WithLineFeeds(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// The size of a plain-text, word-wrapped label whose lines may be no wider
// than half the screen. The flags are those QLabel draws such text with, so
// the label breaks its lines exactly where this measures them.
QSize WrappedTextSize(const QLabel& label) {
    const int halfScreen = QGuiApplication::primaryScreen()->geometry().width() / 2;
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextExpandTabs | Qt::TextWordWrap;
    return label.fontMetrics().boundingRect(QRect(0, 0, halfScreen, 0), flags, label.text()).size();
}

class MessageForm final : public QDialog {
public:
    MessageForm(const QString& caption, const QString& message, TMsgDlgType type,
                TMsgDlgButtons buttons);

    // The close box and Alt+F4 arrive here; Escape does not.
    void reject() override { done(mrCancel); }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* NewPicture(TMsgDlgType type);
    QLabel* NewMessage(const QString& message);
    QHBoxLayout* NewButtonRow(TMsgDlgButtons buttons);
    QPushButton* NewButton(const QString& text, QStyle::StandardPixmap icon, int result);

    int escapeResult_;
};

MessageForm::MessageForm(const QString& caption, const QString& message, TMsgDlgType type,
                         TMsgDlgButtons buttons)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , escapeResult_(buttons.Contains(mbCancel) ? mrCancel : mrOK) {
    setWindowTitle(caption);
    setModal(true);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    grid->setSpacing(kSpacing);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    grid->addWidget(NewPicture(type), 0, 0, Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(NewMessage(message), 0, 1, Qt::AlignLeft | Qt::AlignVCenter);
    grid->addLayout(NewButtonRow(buttons), 1, 0, 1, 2);
    grid->activate();
    PlaceAtDesktopCenter(*this);
}

QLabel* MessageForm::NewPicture(TMsgDlgType type) {
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image"));
    picture->setFixedSize(kPictureSize, kPictureSize);
    picture->setPixmap(style()->standardIcon(Picture(type)).pixmap(kPictureSize, kPictureSize));
    return picture;
}

QLabel* MessageForm::NewMessage(const QString& message) {
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("Message"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setText(WithLineFeeds(message));
    label->setFixedSize(WrappedTextSize(*label));
    return label;
}

QHBoxLayout* MessageForm::NewButtonRow(TMsgDlgButtons buttons) {
    std::vector<QPushButton*> row;
    if (buttons.Contains(mbOK))
        row.push_back(NewButton(QStringLiteral("&OK"), QStyle::SP_DialogOkButton, mrOK));
    if (buttons.Contains(mbCancel))
        row.push_back(NewButton(QStringLiteral("Cancel"), QStyle::SP_DialogCancelButton, mrCancel));

    QSize common;
    for (const QPushButton* button : row)
        common = common.expandedTo(button->sizeHint());

    auto* layout = new QHBoxLayout;
    layout->addStretch();
    for (QPushButton* button : row) {
        button->setFixedSize(common);
        layout->addWidget(button);
    }
    layout->addStretch();
    if (!row.empty()) {
        row.front()->setDefault(true);
        row.front()->setFocus();
    }
    return layout;
}

QPushButton* MessageForm::NewButton(const QString& text, QStyle::StandardPixmap icon, int result) {
    auto* button = new QPushButton(style()->standardIcon(icon), text, this);
    button->setObjectName(result == mrOK ? QStringLiteral("OK") : QStringLiteral("Cancel"));
    connect(button, &QPushButton::clicked, this, guarded([this, result] { done(result); }));
    return button;
}

void MessageForm::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Cancel))
        done(escapeResult_);
    else
        QDialog::keyPressEvent(event);
}

} // namespace

int MessageDlg(const QString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx) {
    return MessageDlg(DefaultCaption(DlgType), Msg, DlgType, Buttons, HelpCtx);
}

int MessageDlg(const QString& Caption, const QString& Msg, TMsgDlgType DlgType,
               TMsgDlgButtons Buttons, int /*HelpCtx*/) {
    // Handing activation back is the box's job: without a window manager,
    // nothing else would give it to the window the user was working in.
    const QPointer<QWidget> previouslyActive = QApplication::activeWindow();
    MessageForm box(Caption, Msg, DlgType, Buttons);
    // Transient for the window it blocks, so the window manager keeps it
    // above that window and gives it no task-bar entry of its own.
    if (previouslyActive && previouslyActive->windowHandle() != nullptr) {
        box.winId();
        box.windowHandle()->setTransientParent(previouslyActive->windowHandle());
    }
    // A window manager may minimise the box all the same. Then a click on a
    // window it blocks activates that window; bring the box back instead of
    // leaving the program locked behind an invisible box.
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, &box, [&box](QWindow* focused) {
        if (focused == nullptr || focused == box.windowHandle() ||
            QGuiApplication::modalWindow() != box.windowHandle())
            return;
        box.setWindowState(box.windowState() & ~Qt::WindowMinimized);
        box.raise();
        box.activateWindow();
    });
    const int result = box.exec();
    if (previouslyActive && previouslyActive->isVisible())
        previouslyActive->activateWindow();
    return result;
}

} // namespace trunkwise
