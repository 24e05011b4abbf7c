// A long random session on the real main window: radio-button presses,
// typing of good and bad texts, Enter, Calc and Help, with every message box
// dismissed. A model follows each step: which radio button is checked, the
// text each field must hold, and, for a request, what the calculation core
// does with those texts through a plain front of its own. After every step
// the window must match the model exactly, so no field ever holds a text that
// no step put there. The session ends with the typical request.
//
// The seed is fixed and printed with every failure; TRUNKWISE_SOAK_SEED and
// TRUNKWISE_SOAK_STEPS choose another seed or a longer session.

#include "calc/requests/calculation.h"
#include "calc/requests/text_front.h"
#include "field_palette.h"
#include "modal_box.h"
#include "ui/handler_guard.h"
#include "ui/radio_button.h"
#include "ui/unit1.h"
#include "ui/unit2.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <array>
#include <memory>
#include <random>
#include <string>
#include <utility>

namespace trunkwise {
namespace {

constexpr unsigned DefaultSeed = 7;
constexpr unsigned DefaultSteps = 3000;

unsigned EnvironmentOr(const char* name, unsigned fallback) {
    bool ok = false;
    const unsigned value = qEnvironmentVariable(name).toUInt(&ok);
    return ok ? value : fallback;
}

// The order of the fields and radio buttons everywhere below.
constexpr std::size_t ErlangAt = 0;
constexpr std::size_t BlockingAt = 1;
constexpr std::size_t LinesAt = 2;

using Texts = std::array<QString, 3>;

// The model's texts in the core's terms, and back.
std::array<std::string, 3> ToCore(const Texts& texts) {
    return {texts[ErlangAt].toStdString(), texts[BlockingAt].toStdString(),
            texts[LinesAt].toStdString()};
}

Texts FromCore(const std::array<std::string, 3>& texts) {
    return {QString::fromStdString(texts[ErlangAt]), QString::fromStdString(texts[BlockingAt]),
            QString::fromStdString(texts[LinesAt])};
}

// Texts a user might type: good values in their ranges, the same with
// blanks or the other separator, and texts that are wrong in every way the
// request tells apart, overflow included.
class TextSource {
public:
    explicit TextSource(std::mt19937& random)
        : random_(random) {}

    QString Any(std::size_t field) {
        // Mostly good, or two known fields would rarely both be good and
        // few requests would get as far as an answer.
        const unsigned kind = Pick(8);
        if (kind < 5)
            return Good(field);
        return kind < 7 ? Bad() : Garbage();
    }

    unsigned Pick(unsigned count) { return std::uniform_int_distribution(0U, count - 1)(random_); }

private:
    unsigned Between(unsigned low, unsigned high) {
        return std::uniform_int_distribution(low, high)(random_);
    }

    QString Good(std::size_t field) {
        QString text;
        if (field == ErlangAt)
            text = QString::number(Between(1, 1800) / 10.0);
        else if (field == BlockingAt)
            text = QString::number(Between(1, 999) / 1000.0);
        else
            text = QString::number(Between(1, 180));
        switch (Pick(4)) {
        case 0:
            return QStringLiteral(" ") + text + QStringLiteral(" ");
        case 1:
            return text.replace(QLatin1Char('.'), QLatin1Char(','));
        }
        return text;
    }

    QString Bad() {
        static const char* const texts[] = {"",     " ",     "abc",    "1e400",  "1e5000", "-5",
                                            "0",    "181",   "1.5.5",  "14.5",   "+",      "5e",
                                            "0x10", "1,000", "0.0009", "0.9991", "1e-400"};
        return QString::fromLatin1(texts[Pick(std::size(texts))]);
    }

    QString Garbage() {
        static const QString characters = QStringLiteral("0123456789.,+-eE x");
        QString text;
        for (unsigned length = Pick(7); length > 0; --length)
            text += characters[Pick(unsigned(characters.size()))];
        return text;
    }

    std::mt19937& random_;
};

} // namespace

class TestSoak : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void random_session_keeps_the_window_right();

private:
    void Step();
    void PressRadio(std::size_t at);
    void CheckWithKeyboard(std::size_t at);
    void TypeReplacing(std::size_t at);
    void TypeAppending(std::size_t at);
    void TypeIntoUnknown();
    void EnterInWindow();
    void ClickCalc();
    void ClickHelp();
    void EnterInHelp();
    void CloseHelp();
    void TabInWindow();

    void MoveUnknown(std::size_t at);
    void ExpectRequest();
    void DismissBox(QDialog& box);
    void CheckWindow();
    QString Where() const;

    QLineEdit* Field(std::size_t at) const;
    TRadioButton* Radio(std::size_t at) const;

    std::unique_ptr<TForm1> form_;
    std::unique_ptr<TForm2> help_;
    ExceptionReporter previousReporter_;

    unsigned seed_ = DefaultSeed;
    std::mt19937 random_;
    TextSource source_{random_};
    unsigned step_ = 0;
    QString action_;

    std::size_t unknown_ = LinesAt;
    Texts texts_{QString(), QStringLiteral("0.001"), QString()};
    QStringList boxes_;
    QStringList expectedBoxes_;
    QStringList reports_;
    QStringList expectedReports_;
    unsigned requests_ = 0;
    unsigned answers_ = 0;
    qsizetype boxCount_ = 0;
    qsizetype reportCount_ = 0;
};

void TestSoak::initTestCase() {
    seed_ = EnvironmentOr("TRUNKWISE_SOAK_SEED", DefaultSeed);
    random_.seed(seed_);
    // An overflow escapes the request by design; the shell would show it in
    // its error report, the session keeps it for comparison instead.
    previousReporter_ =
        SetExceptionReporter([this](const std::exception& error) { reports_ << error.what(); });
    help_ = std::make_unique<TForm2>();
    Form2 = help_.get();
    form_ = std::make_unique<TForm1>();
    Form1 = form_.get();
    form_->show();
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
}

void TestSoak::cleanupTestCase() {
    form_.reset();
    help_.reset();
    Form1 = nullptr;
    Form2 = nullptr;
    SetExceptionReporter(previousReporter_);
}

QString TestSoak::Where() const {
    return QStringLiteral("seed %1, step %2 (%3)").arg(seed_).arg(step_).arg(action_);
}

QLineEdit* TestSoak::Field(std::size_t at) const {
    return std::array{form_->txtErlang, form_->txtBlocking, form_->txtLines}[at];
}

TRadioButton* TestSoak::Radio(std::size_t at) const {
    return std::array{form_->radioErlang, form_->radioBlocking, form_->radioLines}[at];
}

// The toggle rule: the old unknown becomes known, keeping its text except
// that blocking comes back as "0.001"; the new unknown is emptied.
void TestSoak::MoveUnknown(std::size_t at) {
    if (at == unknown_)
        return;
    if (unknown_ == BlockingAt)
        texts_[BlockingAt] = QStringLiteral("0.001");
    texts_[at].clear();
    unknown_ = at;
}

void TestSoak::ExpectRequest() {
    ++requests_;
    // The core on the model's texts: what one request must write, show and
    // let escape.
    TextFront model(Quantity(unknown_), ToCore(texts_));
    try {
        DoCalculation(model);
        answers_ += model.Messages().empty();
    } catch (const std::exception& error) {
        expectedReports_ << error.what();
    }
    for (const std::string& message : model.Messages())
        expectedBoxes_ << QString::fromStdString(message);
    texts_ = FromCore(model.Texts());
}

// OK, Enter or Escape: each closes the information box.
void TestSoak::DismissBox(QDialog& box) {
    boxes_ << box.findChild<QLabel*>(QStringLiteral("Message"))->text();
    switch (source_.Pick(3)) {
    case 0:
        QTest::mouseClick(box.findChild<QPushButton*>(QStringLiteral("OK")), Qt::LeftButton);
        break;
    case 1:
        QTest::keyClick(box.windowHandle(), Qt::Key_Return);
        break;
    default:
        QTest::keyClick(box.windowHandle(), Qt::Key_Escape);
    }
}

void TestSoak::PressRadio(std::size_t at) {
    action_ = QStringLiteral("press %1").arg(Radio(at)->objectName());
    QTest::mousePress(Radio(at), Qt::LeftButton, {}, QPoint(70, 11));
    QTest::mouseRelease(Radio(at), Qt::LeftButton, {}, QPoint(70, 11));
    MoveUnknown(at);
}

void TestSoak::CheckWithKeyboard(std::size_t at) {
    action_ = QStringLiteral("Space on %1").arg(Radio(at)->objectName());
    Radio(at)->setFocus();
    QTest::keyClick(form_->windowHandle(), Qt::Key_Space);
    MoveUnknown(at);
}

void TestSoak::TypeReplacing(std::size_t at) {
    const QString text = source_.Any(at);
    action_ = QStringLiteral("type \"%1\" over %2").arg(text, Field(at)->objectName());
    Field(at)->setFocus();
    Field(at)->selectAll();
    QTest::keyClick(Field(at), Qt::Key_Backspace);
    QTest::keyClicks(Field(at), text);
    texts_[at] = text;
}

void TestSoak::TypeAppending(std::size_t at) {
    const QString text = source_.Any(at);
    action_ = QStringLiteral("type \"%1\" after %2").arg(text, Field(at)->objectName());
    Field(at)->setFocus();
    Field(at)->end(false);
    QTest::keyClicks(Field(at), text);
    texts_[at] += text;
}

// A disabled field takes no typing.
void TestSoak::TypeIntoUnknown() {
    action_ = QStringLiteral("type into %1").arg(Field(unknown_)->objectName());
    QTest::keyClicks(Field(unknown_), QStringLiteral("42"));
}

void TestSoak::EnterInWindow() {
    static const char* const targets[] = {"txtErlang",     "txtBlocking", "txtLines",
                                          "btnCalc",       "btnHelp",     "radioErlang",
                                          "radioBlocking", "radioLines"};
    auto* target = form_->findChild<QWidget*>(targets[source_.Pick(std::size(targets))]);
    const bool keypad = source_.Pick(2) == 0;
    action_ =
        QStringLiteral("%1 on %2").arg(keypad ? "keypad Enter" : "Return", target->objectName());
    target->setFocus();
    ExpectRequest();
    QTest::keyClick(form_->windowHandle(), keypad ? Qt::Key_Enter : Qt::Key_Return,
                    keypad ? Qt::KeypadModifier : Qt::NoModifier);
}

void TestSoak::ClickCalc() {
    action_ = QStringLiteral("click Calc");
    ExpectRequest();
    QTest::mouseClick(form_->btnCalc, Qt::LeftButton);
}

void TestSoak::ClickHelp() {
    action_ = QStringLiteral("click Help");
    QTest::mouseClick(form_->btnHelp, Qt::LeftButton);
    QVERIFY2(Form2->isVisible(), qPrintable(Where()));
}

// Enter belongs to the help window there; the main window must not see it.
void TestSoak::EnterInHelp() {
    action_ = QStringLiteral("Return in the help window");
    if (Form2->isVisible())
        QTest::keyClick(Form2->windowHandle(), Qt::Key_Return);
}

void TestSoak::CloseHelp() {
    action_ = QStringLiteral("close the help window");
    Form2->close();
}

void TestSoak::TabInWindow() {
    action_ = QStringLiteral("Tab");
    QTest::keyClick(form_->windowHandle(), Qt::Key_Tab);
    QVERIFY2(QApplication::focusWidget() != Field(unknown_), qPrintable(Where()));
}

void TestSoak::Step() {
    testing::ModalBoxDriver driver([this](QDialog& box) { DismissBox(box); });
    const unsigned kind = source_.Pick(100);
    const auto field = std::size_t(source_.Pick(3));
    if (kind < 14)
        PressRadio(field);
    else if (kind < 18)
        CheckWithKeyboard(field);
    else if (kind < 40)
        TypeReplacing(field == unknown_ ? (field + 1) % 3 : field);
    else if (kind < 45)
        TypeAppending(field == unknown_ ? (field + 1) % 3 : field);
    else if (kind < 48)
        TypeIntoUnknown();
    else if (kind < 64)
        EnterInWindow();
    else if (kind < 80)
        ClickCalc();
    else if (kind < 85)
        ClickHelp();
    else if (kind < 88)
        EnterInHelp();
    else if (kind < 92)
        CloseHelp();
    else
        TabInWindow();
}

void TestSoak::CheckWindow() {
    const QString where = Where();
    QVERIFY2(QApplication::activeModalWidget() == nullptr,
             qPrintable(where + ": a box is still up"));
    QVERIFY2(boxes_ == expectedBoxes_,
             qPrintable(where + ": boxes [" + boxes_.join(" | ") + "], expected [" +
                        expectedBoxes_.join(" | ") + "]"));
    QVERIFY2(reports_ == expectedReports_,
             qPrintable(where + ": reported [" + reports_.join(" | ") + "], expected [" +
                        expectedReports_.join(" | ") + "]"));
    boxCount_ += boxes_.size();
    reportCount_ += reports_.size();
    boxes_.clear();
    expectedBoxes_.clear();
    reports_.clear();
    expectedReports_.clear();
    int checked = 0;
    for (std::size_t at = 0; at < 3; ++at) {
        const bool unknown = at == unknown_;
        checked += Radio(at)->isChecked();
        QVERIFY2(Radio(at)->isChecked() == unknown,
                 qPrintable(where + ": checked " + Radio(at)->objectName()));
        QVERIFY2(Field(at)->isEnabled() == !unknown,
                 qPrintable(where + ": state of " + Field(at)->objectName()));
        QVERIFY2(testing::Background(*Field(at)) == (unknown ? QPalette::Button : QPalette::Base),
                 qPrintable(where + ": colour of " + Field(at)->objectName()));
        QVERIFY2(
            Field(at)->text() == texts_[at],
            qPrintable(QStringLiteral("%1: %2 holds \"%3\", not \"%4\"")
                           .arg(where, Field(at)->objectName(), Field(at)->text(), texts_[at])));
    }
    QVERIFY2(checked == 1, qPrintable(where + ": not exactly one radio button checked"));
}

void TestSoak::random_session_keeps_the_window_right() {
    const unsigned steps = EnvironmentOr("TRUNKWISE_SOAK_STEPS", DefaultSteps);
    for (step_ = 1; step_ <= steps; ++step_) {
        Step();
        CheckWindow();
        if (QTest::currentTestFailed())
            return;
    }
    qInfo("seed %u: %u steps, %u requests, %u answered, %lld boxes, %lld errors reported", seed_,
          steps, requests_, answers_, boxCount_, reportCount_);

    action_ = QStringLiteral("the typical request");
    PressRadio(LinesAt);
    for (const auto& [field, text] :
         {std::pair{form_->txtErlang, "9"}, {form_->txtBlocking, "0.05"}}) {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, QString::fromLatin1(text));
    }
    testing::ModalBoxDriver driver([this](QDialog& box) { DismissBox(box); });
    QTest::keyClick(form_->windowHandle(), Qt::Key_Return);
    QVERIFY2(form_->txtLines->text() == QStringLiteral("14"), qPrintable(Where()));
    QVERIFY2(boxes_.isEmpty(), qPrintable(Where() + ": " + boxes_.join(" | ")));
}

} // namespace trunkwise

QTEST_MAIN(trunkwise::TestSoak)
#include "soak_test.moc"
