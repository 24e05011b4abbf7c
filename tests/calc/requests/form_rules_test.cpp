/*
 * Runs the window's form rules (ChangeUnknown, ToggleField, ShowFirstSight and
 * ShowFirstSightKeeping) against a front held in memory, without a real window. A test builds the
 * front with three fields, calls one rule, and compares the fields it leaves behind, and in the
 * tests of a changed unknown also the log of calls. The log matters because the final fields alone
 * can't show the order of changes or a change that was undone. Field arrays and expected arrays
 * are both indexed by the numeric value of Quantity, in the order Erlang, Blocking, Lines.
 */
#include "calc/requests/form_rules.h"
#include "request_log.h"
#include "tests/case_name.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using trunkwise::cases::CaseName;
using trunkwise::cases::PrintTo;

using namespace trunkwise;
using ::testing::IsEmpty;
using trunkwise::testing::FieldName;

// Fields with an enabled state and a text, and a log of every change, in order.
class FieldsFront final : public FormFront {
public:
    struct Field {
        bool enabled;
        std::string text;
        // Compares state and text together, so one EXPECT_EQ on a field covers both.
        bool operator==(const Field&) const = default;
    };

    explicit FieldsFront(std::array<Field, 3> fields)
        : fields_(std::move(fields)) {}

    // A fixed value: ChangeUnknown gets the checked quantity as an argument, and the cases
    // starting from Erlang or Blocking expect results that Lines would not give.
    Quantity Unknown() const override { return Quantity::Lines; }
    std::string FieldText(Quantity field) const override { return At(field).text; }
    void SetFieldText(Quantity field, const std::string& text) override {
        // Logged on each call, even when the text is unchanged, so a needless write shows up as an
        // extra entry.
        log.push_back(std::string("write ") + FieldName(field) + " '" + text + "'");
        At(field).text = text;
    }
    // The message text is dropped. No expected log holds "message", so a rule that shows one fails
    // the log comparison.
    void ShowMessage(const std::string&) override { log.push_back("message"); }
    bool IsFieldEnabled(Quantity field) const override { return At(field).enabled; }
    void SetFieldEnabled(Quantity field, bool enabled) override {
        log.push_back(std::string(enabled ? "enable " : "disable ") + FieldName(field));
        At(field).enabled = enabled;
    }

    // The enumerator's value is the index, without a bounds check, so Quantity has to keep the
    // values 0 to 2 in the order of the arrays.
    const Field& At(Quantity field) const { return fields_[static_cast<std::size_t>(field)]; }
    Field& At(Quantity field) { return fields_[static_cast<std::size_t>(field)]; }

    // Empty after construction, since the constructor fills the fields directly and not through
    // the setters.
    std::vector<std::string> log;

private:
    std::array<Field, 3> fields_;
};

using Field = FieldsFront::Field;

// The window with `unknown` checked after a request: its field holds the
// answer, and the known ones what the user typed.
FieldsFront AfterAnswer(Quantity unknown) {
    std::array<Field, 3> fields{Field{true, "typed erlang"}, Field{true, "typed blocking"},
                                Field{true, "typed lines"}};
    // Replaces the typed text of the unknown, so for Lines the fields read "typed erlang", "typed
    // blocking" and a disabled "answer".
    fields[static_cast<std::size_t>(unknown)] = Field{false, "answer"};
    return FieldsFront(fields);
}

struct ChangeCase {
    const char* name;
    // The unknown before the press; `pressed` is the button the user chooses, and `fields` and
    // `log` are what must result.
    Quantity checked;
    Quantity pressed;
    std::array<Field, 3> fields;
    std::vector<std::string> log;
};

class UnknownChanges : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(UnknownChanges, FlipTheTwoFieldsLoserFirst) {
    const ChangeCase& c = GetParam();
    FieldsFront front = AfterAnswer(c.checked);
    ChangeUnknown(front, c.checked, c.pressed);
    // An exact match of entries and order: the old unknown is enabled before the new one is
    // disabled and emptied.
    EXPECT_EQ(front.log, c.log);
    for (const Quantity field : {Quantity::Erlang, Quantity::Blocking, Quantity::Lines})
        EXPECT_EQ(front.At(field), c.fields[static_cast<std::size_t>(field)]) << FieldName(field);
}

// The six ordered pairs of different quantities. A former unknown keeps "answer" as its text,
// except Blocking, which is set back to 0.001: BlockingToLines enables Blocking, writes 0.001,
// then disables and empties Lines.
INSTANTIATE_TEST_SUITE_P(
    EveryPair, UnknownChanges,
    ::testing::Values(
        ChangeCase{"LinesToErlang",
                   Quantity::Lines,
                   Quantity::Erlang,
                   {Field{false, ""}, Field{true, "typed blocking"}, Field{true, "answer"}},
                   {"enable Lines", "disable Erlang", "write Erlang ''"}},
        ChangeCase{"LinesToBlocking",
                   Quantity::Lines,
                   Quantity::Blocking,
                   {Field{true, "typed erlang"}, Field{false, ""}, Field{true, "answer"}},
                   {"enable Lines", "disable Blocking", "write Blocking ''"}},
        ChangeCase{"ErlangToBlocking",
                   Quantity::Erlang,
                   Quantity::Blocking,
                   {Field{true, "answer"}, Field{false, ""}, Field{true, "typed lines"}},
                   {"enable Erlang", "disable Blocking", "write Blocking ''"}},
        ChangeCase{"ErlangToLines",
                   Quantity::Erlang,
                   Quantity::Lines,
                   {Field{true, "answer"}, Field{true, "typed blocking"}, Field{false, ""}},
                   {"enable Erlang", "disable Lines", "write Lines ''"}},
        ChangeCase{
            "BlockingToErlang",
            Quantity::Blocking,
            Quantity::Erlang,
            {Field{false, ""}, Field{true, "0.001"}, Field{true, "typed lines"}},
            {"enable Blocking", "write Blocking '0.001'", "disable Erlang", "write Erlang ''"}},
        ChangeCase{
            "BlockingToLines",
            Quantity::Blocking,
            Quantity::Lines,
            {Field{true, "typed erlang"}, Field{true, "0.001"}, Field{false, ""}},
            {"enable Blocking", "write Blocking '0.001'", "disable Lines", "write Lines ''"}}),
    CaseName());

TEST(UnknownChange, PressOnTheCheckedButtonChangesNothing) {
    for (const Quantity field : {Quantity::Erlang, Quantity::Blocking, Quantity::Lines}) {
        FieldsFront front = AfterAnswer(field);
        ChangeUnknown(front, field, field);
        // Stricter than comparing fields, as a disable followed by an enable would leave the same
        // fields but two log entries.
        EXPECT_THAT(front.log, IsEmpty()) << FieldName(field);
        EXPECT_EQ(front.At(field), (Field{false, "answer"})) << FieldName(field);
    }
}

// The handler goes by the field, not by the radio button: a field that is
// enabled when its handler runs is disabled, whatever is checked.
TEST(ToggleField, DecidesByTheFieldsOwnState) {
    // Lines starts enabled and ends disabled and empty; Blocking starts disabled and ends enabled
    // with 0.001; Erlang is never toggled and keeps "1".
    FieldsFront front({Field{true, "1"}, Field{false, "2"}, Field{true, "3"}});
    ToggleField(front, Quantity::Lines);
    ToggleField(front, Quantity::Blocking);
    EXPECT_EQ(front.At(Quantity::Lines), (Field{false, ""}));
    EXPECT_EQ(front.At(Quantity::Blocking), (Field{true, "0.001"}));
    EXPECT_EQ(front.At(Quantity::Erlang), (Field{true, "1"}));
}

TEST(FirstSight, LinesUnknownBlockingAtItsDefaultTrafficEmpty) {
    // Each field starts in the opposite state to the one expected, with a stray text, so none can
    // pass by being left alone.
    FieldsFront front({Field{false, "x"}, Field{false, "y"}, Field{true, "z"}});
    ShowFirstSight(front);
    EXPECT_EQ(front.At(Quantity::Erlang), (Field{true, ""}));
    EXPECT_EQ(front.At(Quantity::Blocking), (Field{true, "0.001"}));
    EXPECT_EQ(front.At(Quantity::Lines), (Field{false, ""}));
    // The two constants have to agree with the fields above: the unknown is the disabled one, and
    // the focus goes to an enabled one.
    EXPECT_EQ(FirstUnknown, Quantity::Lines);
    EXPECT_EQ(FirstFocus, Quantity::Erlang);
}

struct KeepingCase {
    const char* name;
    // Traffic, blocking and lines as another form held them.
    std::array<std::string, 3> texts;
    std::array<Field, 3> shown;
    // Quantities whose text was given but not kept, in field order; an empty text is not listed.
    std::vector<Quantity> dropped;
};

class FirstSightKeeping : public ::testing::TestWithParam<KeepingCase> {};

// A text is kept only where the window's request would read it without a
// message; the unknown's field is empty, as at first sight.
TEST_P(FirstSightKeeping, KeepsWhatTheWindowTakes) {
    const KeepingCase& c = GetParam();
    FieldsFront front({Field{false, "x"}, Field{false, "y"}, Field{true, "z"}});
    EXPECT_EQ(ShowFirstSightKeeping(front, c.texts), c.dropped);
    for (const Quantity field : {Quantity::Erlang, Quantity::Blocking, Quantity::Lines})
        EXPECT_EQ(front.At(field), c.shown[static_cast<std::size_t>(field)]) << FieldName(field);
}

// Rejected texts fall back to first sight: "5000" leaves Erlang empty and "0.0001" leaves Blocking
// at 0.001, both reported. The lines text "14" is dropped because Lines is the unknown, not
// because of its value.
INSTANTIATE_TEST_SUITE_P(
    PlannerTexts, FirstSightKeeping,
    ::testing::Values(KeepingCase{"TypedRequest",
                                  {"9", "0.05", ""},
                                  {Field{true, "9"}, Field{true, "0.05"}, Field{false, ""}},
                                  {}},
                      KeepingCase{"TheRangesBounds",
                                  {"0.1", "0.999", ""},
                                  {Field{true, "0.1"}, Field{true, "0.999"}, Field{false, ""}},
                                  {}},
                      KeepingCase{"LinesAreTheUnknown",
                                  {"9", "0.05", "14"},
                                  {Field{true, "9"}, Field{true, "0.05"}, Field{false, ""}},
                                  {Quantity::Lines}},
                      KeepingCase{"BeyondTheWindowsRanges",
                                  {"5000", "0.0001", ""},
                                  {Field{true, ""}, Field{true, "0.001"}, Field{false, ""}},
                                  {Quantity::Erlang, Quantity::Blocking}},
                      KeepingCase{"NotNumbersToTheWindow",
                                  {"nine", "5%", ""},
                                  {Field{true, ""}, Field{true, "0.001"}, Field{false, ""}},
                                  {Quantity::Erlang, Quantity::Blocking}},
                      KeepingCase{"EmptyIsNotNamed",
                                  {"", "", ""},
                                  {Field{true, ""}, Field{true, "0.001"}, Field{false, ""}},
                                  {}}),
    CaseName());

} // namespace
