// The planner's form on the page: what each change does to its fields, so
// that no answer stays beside a request it was
// not given for and the traffic from calls reaches the request.
#include "calc/requests/planner_form.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using namespace trunkwise;

// Traffic, blocking, lines and retry share.
std::array<std::string, 4> Texts(const PlannerForm& form) {
    return {form.Text(PlannerField::Traffic), form.Text(PlannerField::Blocking),
            form.Text(PlannerField::Lines), form.Text(PlannerField::Retry)};
}

std::array<bool, 4> Written(const PlannerForm& form) {
    return {form.Written(PlannerField::Traffic), form.Written(PlannerField::Blocking),
            form.Written(PlannerField::Lines), form.Written(PlannerField::Retry)};
}

// 35 erlangs on 48 lines, answered.
PlannerForm BlockingAnswered() {
    PlannerForm form;
    form.Press(Quantity::Blocking);
    form.Type(PlannerField::Traffic, "35");
    form.Type(PlannerField::Lines, "48");
    form.Calculate('.');
    return form;
}

TEST(PlannerForm, StartsWithLinesUnknownAndEveryFieldEmpty) {
    const PlannerForm form;
    EXPECT_EQ(form.Unknown(), Quantity::Lines);
    EXPECT_EQ(Texts(form), (std::array<std::string, 4>{}));
}

TEST(PlannerForm, TheAnswerGoesIntoTheUnknownsFieldAsTheProgramsText) {
    const PlannerForm form = BlockingAnswered();
    EXPECT_EQ(Texts(form), (std::array<std::string, 4>{"35", "0.0067209", "48", ""}));
    EXPECT_EQ(Written(form), (std::array<bool, 4>{false, true, false, false}));
}

// The answer stays in the field that becomes an input, marked as the
// program's, for the user to type over.
TEST(PlannerForm, ANewUnknownEmptiesItsFieldAndKeepsTheOthers) {
    PlannerForm form = BlockingAnswered();
    form.Press(Quantity::Erlang);
    EXPECT_EQ(Texts(form), (std::array<std::string, 4>{"", "0.0067209", "48", ""}));
    EXPECT_EQ(Written(form), (std::array<bool, 4>{false, true, false, false}));
    form.Type(PlannerField::Blocking, "1%");
    EXPECT_EQ(form.Calculate('.').text, "36.108");
}

TEST(PlannerForm, PressingTheUnknownsButtonAgainChangesNothing) {
    PlannerForm form = BlockingAnswered();
    form.Press(Quantity::Blocking);
    EXPECT_EQ(form.Text(PlannerField::Blocking), "0.0067209");
}

TEST(PlannerForm, TypingTakesTheAnswerAway) {
    for (const PlannerField field :
         {PlannerField::Traffic, PlannerField::Lines, PlannerField::Retry}) {
        PlannerForm form = BlockingAnswered();
        EXPECT_TRUE(form.Type(field, "5"));
        EXPECT_EQ(form.Text(field), "5");
        EXPECT_FALSE(form.Written(field));
        EXPECT_EQ(form.Text(PlannerField::Blocking), "");
    }
}

TEST(PlannerForm, TheSameTextOrTypingIntoTheUnknownChangesNothing) {
    PlannerForm form = BlockingAnswered();
    EXPECT_FALSE(form.Type(PlannerField::Traffic, "35"));
    EXPECT_FALSE(form.Type(PlannerField::Blocking, "0.5"));
    EXPECT_EQ(form.Text(PlannerField::Blocking), "0.0067209");
}

TEST(PlannerForm, ARefusalLeavesTheUnknownsFieldEmpty) {
    PlannerForm form = BlockingAnswered();
    form.Press(Quantity::Lines);
    form.Type(PlannerField::Lines, "");
    form.Type(PlannerField::Blocking, "1.5");
    EXPECT_THROW(form.Calculate('.'), RequestRefused);
    EXPECT_EQ(Texts(form), (std::array<std::string, 4>{"35", "1.5", "", ""}));
}

// "Use as BHT": 1,200 calls of 3 minutes are 60 erlangs, which the next
// request reads in place of the 9 typed before.
TEST(PlannerForm, TheTrafficFromCallsReplacesWhatTrafficHeld) {
    PlannerForm form;
    form.Type(PlannerField::Traffic, "9");
    form.Type(PlannerField::Blocking, "0.01");
    EXPECT_EQ(form.Calculate('.').text, "17");
    EXPECT_TRUE(UseAsTraffic(form, "60"));
    EXPECT_EQ(Texts(form), (std::array<std::string, 4>{"60", "0.01", "", ""}));
    EXPECT_TRUE(form.Written(PlannerField::Traffic));
    EXPECT_EQ(form.Calculate('.').text, "75");
}

TEST(PlannerForm, NoTrafficFromCallsWhileTrafficIsTheUnknown) {
    PlannerForm form;
    form.Press(Quantity::Erlang);
    form.Type(PlannerField::Lines, "14");
    form.Type(PlannerField::Blocking, "0.05");
    form.Calculate('.');
    EXPECT_FALSE(UseAsTraffic(form, "60"));
    EXPECT_EQ(form.Text(PlannerField::Traffic), "9.729");
}

TEST(PlannerForm, ALinksTextsAreTheProgramsAndItsUnknownEmpty) {
    PlannerForm form;
    form.Open(Quantity::Erlang, {"7", "0.05", "14", "", "0.5"});
    EXPECT_EQ(form.Unknown(), Quantity::Erlang);
    EXPECT_EQ(Texts(form), (std::array<std::string, 4>{"", "0.05", "14", "0.5"}));
    EXPECT_EQ(Written(form), (std::array<bool, 4>{false, true, true, true}));
}

// The window's answer is the window's, not the planner's, so it does not
// come along; the retry share, which the window does not show, stays.
TEST(PlannerForm, TakesTheWindowsUnknownAndTypedTextsOver) {
    PlannerForm form;
    form.Type(PlannerField::Retry, "0.5");
    form.TakeOver(Quantity::Erlang, {"9.700", "0.05", "14"});
    EXPECT_EQ(form.Unknown(), Quantity::Erlang);
    EXPECT_EQ(Texts(form), (std::array<std::string, 4>{"", "0.05", "14", "0.5"}));
    EXPECT_EQ(Written(form), (std::array<bool, 4>{}));
}

} // namespace
