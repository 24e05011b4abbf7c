#include "ui/unit2.h"

#include "build_config.h"
#include "ui/desktop_center.h"
#include "ui/handler_guard.h"

#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QString>

namespace trunkwise {

TForm2* Form2 = nullptr;

namespace {

// The layout's support line holds %1 for the issue tracker and %2 for the
// e-mail address, which are build settings.
void CompleteSupportLine(QPlainTextEdit& memo) {
    memo.setPlainText(memo.toPlainText().arg(QStringLiteral(TRUNKWISE_ISSUE_TRACKER),
                                             QStringLiteral(TRUNKWISE_SUPPORT_EMAIL)));
}

} // namespace

TForm2::TForm2() {
    setupUi(this);
    // Closing the help window must neither end the program nor keep it
    // running once the main window has gone.
    setAttribute(Qt::WA_QuitOnClose, false);
    CompleteSupportLine(*Memo1);
    Memo1->setFocus();
    connect(Memo1, &QPlainTextEdit::textChanged, this, guarded([this] { Memo1Change(Memo1); }));
}

void TForm2::Show() {
    if (isVisible())
        return;
    PlaceAtDesktopCenter(*this);
    show();
    activateWindow();
}

void TForm2::Form2Resize(QObject* /*Sender*/) {
    Memo1->resize(width(), height());
}

// Bound because the form binds Memo1's change event to it, and empty because
// nothing is to follow a change: the memo is read-only, so only the program's
// own setting of the text raises it.
void TForm2::Memo1Change(QObject* /*Sender*/) {}

void TForm2::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    GuardedCall([this] { Form2Resize(this); });
}

} // namespace trunkwise
