#include "ui/unit2.h"

#include "build_config.h"
#include "ui/desktop_center.h"
#include "ui/handler_guard.h"
#include "ui_unit2.h"

#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QString>

namespace trunkwise {

TForm2* Form2 = nullptr;

namespace {

QPlainTextEdit* LoadLayout(TForm2& form) {
    Ui::TForm2 layout;
    layout.setupUi(&form);
    return layout.Memo1;
}

// The layout's support line holds %1 for the issue tracker and %2 for the
// e-mail address, which are build settings.
void CompleteSupportLine(QPlainTextEdit& memo) {
    memo.setPlainText(memo.toPlainText().arg(QStringLiteral(TRUNKWISE_ISSUE_TRACKER),
                                             QStringLiteral(TRUNKWISE_SUPPORT_EMAIL)));
}

} // namespace

TForm2::TForm2()
    : Memo1(LoadLayout(*this)) {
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
    Form2->Memo1->resize(Form2->width(), Form2->height());
}

void TForm2::Memo1Change(QObject* /*Sender*/) {}

void TForm2::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    GuardedCall([this] { Form2Resize(this); });
}

} // namespace trunkwise
