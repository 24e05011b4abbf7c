/*
 * Checks the form behind the page: three texts, for traffic, blocking and lines, one of which is
 * the unknown and closed to typing. Type fills the other two, Calculate writes the unknown or
 * leaves a message or report, and Press makes another quantity the unknown. Stop freezes the form
 * until TakeOver sets it up afresh from given texts. The tests drive these calls in the order a
 * user would and compare the texts after them.
 */
#include "web/page_form.h"

#include "calc/requests/calculation.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using namespace trunkwise;

// Gathers the three fields in the order erlang, blocking, lines, so one comparison also shows that
// the other fields were left alone.
std::array<std::string, 3> Texts(const PageForm& form) {
    return {form.Text(Quantity::Erlang), form.Text(Quantity::Blocking), form.Text(Quantity::Lines)};
}

TEST(PageForm, StartsAtFirstSight) {
    const PageForm form;
    EXPECT_EQ(form.Unknown(), Quantity::Lines);
    EXPECT_EQ(Texts(form), (std::array<std::string, 3>{"", "0.001", ""}));
    EXPECT_TRUE(form.Enabled(Quantity::Erlang));
    EXPECT_TRUE(form.Enabled(Quantity::Blocking));
    EXPECT_FALSE(form.Enabled(Quantity::Lines));
    EXPECT_FALSE(form.Stopped());
}

// Press empties the new unknown and keeps the rest, the calculated 14 included. The way back gives
// 9.700 and not the 9 typed first, because 14 is a whole number of lines with some room to spare.
TEST(PageForm, TypicalRequestThenReverse) {
    PageForm form;
    form.Type(Quantity::Erlang, "9");
    form.Type(Quantity::Blocking, "0.05");
    ASSERT_EQ(form.Calculate(), Outcome::Answer);
    EXPECT_EQ(form.Text(Quantity::Lines), "14");
    EXPECT_EQ(form.OutcomeText(), "");

    form.Press(Quantity::Erlang);
    EXPECT_EQ(form.Unknown(), Quantity::Erlang);
    EXPECT_EQ(Texts(form), (std::array<std::string, 3>{"", "0.05", "14"}));
    ASSERT_EQ(form.Calculate(), Outcome::Answer);
    EXPECT_EQ(form.Text(Quantity::Erlang), "9.700");
}

// The message is handed to the page after the request, and the next request
// starts without it.
TEST(PageForm, MessageLeavesTheFieldsAndIsNotCarriedOver) {
    PageForm form;
    form.Type(Quantity::Erlang, "abc");
    ASSERT_EQ(form.Calculate(), Outcome::Message);
    EXPECT_EQ(form.OutcomeText(), messages::InvalidNumber);
    EXPECT_EQ(Texts(form), (std::array<std::string, 3>{"abc", "0.001", ""}));

    form.Type(Quantity::Erlang, "9");
    EXPECT_EQ(form.Calculate(), Outcome::Answer);
    EXPECT_EQ(form.OutcomeText(), "");
}

// 1e400 is beyond the range of a double. It gives a report and not the message for a malformed
// number, and the typed text stays.
TEST(PageForm, OverflowBecomesTheErrorReport) {
    PageForm form;
    form.Type(Quantity::Erlang, "1e400");
    ASSERT_EQ(form.Calculate(), Outcome::Report);
    EXPECT_EQ(form.OutcomeText(), "Floating point overflow.\r\rPress Ok to ignore.\r"
                                  "Press Cancel to stop the program.");
    EXPECT_EQ(Texts(form), (std::array<std::string, 3>{"1e400", "0.001", ""}));
}

// A field's text reaches the request whole, a NUL included.
TEST(PageForm, TextWithNulIsNotCutShort) {
    PageForm form;
    // The length is given because a string built from the literal alone would end at the NUL and
    // be a valid "9".
    form.Type(Quantity::Erlang, std::string("9\0", 2));
    EXPECT_EQ(form.Calculate(), Outcome::Message);
}

TEST(PageForm, TypingIntoTheUnknownFieldIsIgnored) {
    PageForm form;
    form.Type(Quantity::Lines, "99");
    EXPECT_EQ(form.Text(Quantity::Lines), "");
}

// Calculate still returns Answer after a stop, but the lines stay empty, so callers have to ask
// Stopped and not rely on the outcome.
TEST(PageForm, AfterStopNothingChanges) {
    PageForm form;
    form.Type(Quantity::Erlang, "9");
    form.Stop();
    form.Type(Quantity::Erlang, "10");
    form.Press(Quantity::Erlang);
    EXPECT_EQ(form.Calculate(), Outcome::Answer);
    EXPECT_TRUE(form.Stopped());
    EXPECT_EQ(form.Unknown(), Quantity::Lines);
    EXPECT_EQ(Texts(form), (std::array<std::string, 3>{"9", "0.001", ""}));
}

// The page changing to the window's mode: first sight, keeping what the
// window would take, and running again after a stop.
TEST(PageForm, TakesOverWhatTheWindowWouldTake) {
    PageForm form;
    form.Type(Quantity::Erlang, "1e400");
    ASSERT_EQ(form.Calculate(), Outcome::Report);
    form.Stop();
    form.Press(Quantity::Erlang);
    // Returns the quantities it did not take: "5%" is not accepted, so blocking falls back to
    // 0.001, and "14" belongs to the unknown.
    EXPECT_EQ(form.TakeOver({"9", "5%", "14"}),
              (std::vector<Quantity>{Quantity::Blocking, Quantity::Lines}));
    EXPECT_FALSE(form.Stopped());
    EXPECT_EQ(form.Unknown(), Quantity::Lines);
    EXPECT_EQ(Texts(form), (std::array<std::string, 3>{"9", "0.001", ""}));
    EXPECT_FALSE(form.Enabled(Quantity::Lines));
    EXPECT_EQ(form.Calculate(), Outcome::Answer);
    // The 20 lines are for 9 erlangs at the default 0.001, not at the 5% that was turned down.
    EXPECT_EQ(form.Text(Quantity::Lines), "20");
}

// The result tells whether the figure was placed. Once traffic is the unknown, Press has emptied
// its field and the "9" must not fill it.
TEST(PageForm, TheTrafficFromCallsGoesWhereTheUserTypes) {
    PageForm form;
    EXPECT_TRUE(UseAsTraffic(form, "60"));
    EXPECT_EQ(form.Text(Quantity::Erlang), "60");
    form.Press(Quantity::Erlang);
    EXPECT_FALSE(UseAsTraffic(form, "9"));
    EXPECT_EQ(form.Text(Quantity::Erlang), "");
}

} // namespace
