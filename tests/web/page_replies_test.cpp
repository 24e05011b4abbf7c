// The replies the page's script reads: JSON whatever the process's locale,
// the planner's answer as the core's values (the blocking on the answer's
// lines and its percentage in the browser's separator, the request's values
// with points for the address), the chart's sampling, and the table and
// bandwidth replies with the refusals the page shows.
#include "web/page_replies.h"

#include "calc/numbers/number_text.h"
#include "calc/requests/planner.h"
#include "tests/case_name.h"
#include "tests/in_locale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

namespace {

using trunkwise::cases::CaseName;
using trunkwise::cases::InLocale;
using trunkwise::cases::PrintTo;

using namespace trunkwise;
using namespace trunkwise::page;

// The German locale writes a decimal comma and the C locale a point, so a number formatted through
// the process's locale would differ between the two runs.
constexpr const char* Locales[] = {"C", "de_DE.UTF-8"};

// The reply holds the member as written: "name":value.
::testing::AssertionResult Holds(const std::string& reply, const std::string& member) {
    // A plain substring search: it ignores what surrounds the member, so a case can check a few
    // members without fixing the whole reply.
    if (reply.find(member) != std::string::npos)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << member << " not in " << reply;
}

struct JsonCase {
    const char* name;
    // A std::string rather than a pointer, so a text can carry a NUL byte inside it.
    std::string text;
    std::string json;
};

class JsonStrings : public ::testing::TestWithParam<JsonCase> {};

TEST_P(JsonStrings, EscapeWhatJsonMustAndKeepTheRest) {
    EXPECT_EQ(Json(std::string_view(GetParam().text)), GetParam().json);
}

// Controls below 0x20 take the six-character form with lower-case hex digits, even tab and line
// feed, for which JSON has shorter escapes. Texts with a NUL give their length, since construction
// from a bare pointer would stop at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Texts, JsonStrings,
    ::testing::Values(JsonCase{"Plain", "9 erlangs", R"("9 erlangs")"},
                      JsonCase{"QuoteAndBackslash", R"("a"\b)", R"("\"a\"\\b")"},
                      JsonCase{"LineBreaksOfACsv", "a,b\r\n1,2\n", R"("a,b\u000d\u000a1,2\u000a")"},
                      JsonCase{"OtherControls", std::string("\x01\x1f\t", 3),
                               R"("\u0001\u001f\u0009")"},
                      JsonCase{"NulInside", std::string("a\0b", 3), R"("a\u0000b")"},
                      JsonCase{"Utf8AndDeleteKept", "\xC3\xBC\x7F", "\"\xC3\xBC\x7F\""},
                      JsonCase{"InvalidUtf8KeptAsTyped", "\xFF", "\"\xFF\""}),
    CaseName());

class JsonNumbers : public ::testing::TestWithParam<const char*> {};

// A comma would end the number and break the reply.
TEST_P(JsonNumbers, WriteAPointInEveryLocale) {
    // Named, so that it lives until the test ends and the conversions below run under its locale.
    const InLocale locale(GetParam());
    // The long double goes out with a double's precision: 17 significant digits, enough to read
    // the same double back, with no padding zeros for 0.5.
    EXPECT_EQ(JsonNumber(9.729L), "9.7289999999999992");
    EXPECT_EQ(JsonNumber(0.5L), "0.5");
    EXPECT_EQ(JsonNumber(6.6431e-21L), "6.6431000000000003e-21");
    // JSON has no spelling for infinity or NaN, so both become null.
    EXPECT_EQ(JsonNumber(std::numeric_limits<long double>::infinity()), "null");
    EXPECT_EQ(JsonNumber(std::numeric_limits<long double>::quiet_NaN()), "null");
}

INSTANTIATE_TEST_SUITE_P(Locales, JsonNumbers, ::testing::ValuesIn(Locales));

TEST(JsonMembers, EmptyObjectsAndArraysStayJson) {
    EXPECT_EQ(JsonObject({}), "{}");
    EXPECT_EQ(JsonArray({}), "[]");
    // Members and elements are taken as finished JSON: the text 1 comes out as a number, without
    // quotes. A string value has to be quoted before it is handed over.
    EXPECT_EQ(JsonObject({{"a", "1"}, {"b", JsonArray({"2", "3"})}}), R"({"a":1,"b":[2,3]})");
}

// The highest line count on the chart, and the count that carries the answer's marker.
struct ChartCase {
    const char* name;
    int last;
    int answer;
};

class ChartSampling : public ::testing::TestWithParam<ChartCase> {};

// The curve starts at 1 and ends at the last count, in order, never twice
// the same count, and the answer's marker sits on one of its points.
TEST_P(ChartSampling, KeepsTheEndsAndTheAnswer) {
    const ChartCase& c = GetParam();
    const std::vector<int> lines = ChartLines(c.last, c.answer);
    // A chart that fits shows every count; a longer one is thinned to exactly MostChartPoints. The
    // assertion stops the test before front() and back() could touch an empty list.
    ASSERT_EQ(lines.size(), std::size_t(std::min(c.last, MostChartPoints)));
    EXPECT_EQ(lines.front(), 1);
    EXPECT_EQ(lines.back(), c.last);
    // Looks for a neighbour pair whose left count is not below its right one. Finding none proves
    // the order and the absence of duplicates at once, and the binary search below relies on that
    // order.
    EXPECT_TRUE(std::adjacent_find(lines.begin(), lines.end(), std::greater_equal<>()) ==
                lines.end());
    EXPECT_TRUE(std::binary_search(lines.begin(), lines.end(), c.answer));
}

// The last two cases put the answer at 2 and at 9999 of 10000, right beside the ends, where making
// room for the marker must neither drop an end nor repeat a count.
INSTANTIATE_TEST_SUITE_P(Counts, ChartSampling,
                         ::testing::Values(ChartCase{"OneLine", ChartLastLines(1), 1},
                                           ChartCase{"EveryCountUpToTheMost", MostChartPoints, 333},
                                           ChartCase{"FirstSampled", ChartLastLines(334), 334},
                                           ChartCase{"AnswerBetweenSamples", ChartLastLines(4321),
                                                     4321},
                                           ChartCase{"LargestAnswer", ChartLastLines(10000), 10000},
                                           ChartCase{"AnswerNextToTheFirst", 10000, 2},
                                           ChartCase{"AnswerNextToTheLast", 10000, 9999}),
                         CaseName());

// Where every blocked caller retries, the counts up to the traffic have no
// steady state and no point; above them a point is at least the plain
// blocking.
TEST(ChartCurve, LeavesOutCountsWithoutASteadyState) {
    AnswerCheck check;
    check.traffic = 10;
    check.lines = 20;
    const std::vector<ChartPoint> plain = ChartCurve(check);
    // A retry share of 1 means that every blocked call comes back until it is carried. Ten erlangs
    // would then keep ten lines busy without a pause, so 11 is the first count with a steady
    // state.
    const std::vector<ChartPoint> retried = ChartCurve(check, 1);
    // Counts without a steady state keep their entry and lack only the blocking, so one index
    // means the same line count in both curves.
    ASSERT_EQ(plain.size(), retried.size());
    for (std::size_t index = 0; index < plain.size(); ++index) {
        SCOPED_TRACE(plain[index].lines);
        if (plain[index].lines <= 10) {
            EXPECT_FALSE(retried[index].blocking);
            continue;
        }
        // Asserted rather than expected, because the next line dereferences the value.
        ASSERT_TRUE(retried[index].blocking);
        EXPECT_GE(*retried[index].blocking, *plain[index].blocking);
    }
    // Without traffic there is no curve at all, not a row of zero points.
    check.traffic = 0;
    EXPECT_TRUE(ChartCurve(check).empty());
}

struct PlanCase {
    const char* name;
    Quantity unknown;
    // In the order traffic, blocking, lines, step, retry; the quantity sought is left empty, and
    // so is any field that should take its default.
    PlannerTexts texts;
    // The browser's decimal separator, which is independent of the process's locale that each case
    // is also run under.
    char separator;
    // Members of the reply, as written.
    std::vector<std::string> members;
};

class PlanReplies : public ::testing::TestWithParam<std::tuple<PlanCase, const char*>> {};

// The cases check each other. For 9 erlangs at 5%, 13 lines block 0.054393 and 14 block 0.033785,
// so 14 is the answer. For 14 lines at 5%, 9.730 erlangs already block 0.050012, so the answer
// stays one step lower, at 9.729.
TEST_P(PlanReplies, GiveTheCoresValues) {
    const auto& [c, locale] = GetParam();
    const InLocale in(locale);
    const std::string reply =
        PlanReply(Plan(c.unknown, c.texts, c.separator, c.separator), c.separator);
    for (const std::string& member : c.members)
        EXPECT_TRUE(Holds(reply, member));
}

// The checked figures are the command line's --explain.
INSTANTIATE_TEST_SUITE_P(
    Answers, PlanReplies,
    ::testing::Combine(
        ::testing::Values(
            PlanCase{"Lines",
                     Quantity::Lines,
                     {"9", "5%", "", "", ""},
                     ',',
                     {R"("text":"14")",
                      R"("values":{"traffic":"9","blocking":"0.05","lines":"14","retry":"0"})",
                      R"("blockingOnLines":"0,033785")", R"("percent":"3,3785")",
                      R"(["blocking with 14 lines","0,033785"])", R"("lines":14,)",
                      R"("traffic":9,)", R"("target":0.050000000000000003,)",
                      R"("perAttempt":false)"}},
            PlanCase{"Blocking",
                     Quantity::Blocking,
                     {"9,0", "", "14", "", ""},
                     ',',
                     {R"("text":"0,033785")", R"("blockingOnLines":"0,033785")",
                      R"("percent":"3,3785")", R"("answerText":"0,033785")",
                      R"([14,0.033785400237487918,"0,033785"])",
                      R"(["blocking with 13 lines","0,054393"])"}},
            PlanCase{"TrafficHasNoBlockingOnLines",
                     Quantity::Erlang,
                     {"", "0.05", "14", "", ""},
                     '.',
                     {R"("text":"9.729")", R"("values":{"traffic":"9.729")",
                      R"("blockingOnLines":"")", R"("percent":"")", R"("defaultStep":true)",
                      R"(["blocking at 9.730 erlangs","0.050012"])",
                      R"("traffic":9.7289999999999992,)"}},
            PlanCase{"FinerStep",
                     Quantity::Erlang,
                     {"", "0.05", "14", "0.0001", ""},
                     '.',
                     {R"("step":"0.0001")", R"("defaultStep":false)"}},
            // Far below a double's least: the figure and its percentage
            // come from the exact value.
            PlanCase{
                "RetriesFarBelowDoubles",
                Quantity::Lines,
                {"100", "1e-20", "", "", "0.5"},
                '.',
                {R"("values":{"traffic":"100","blocking":"0.00000000000000000001","lines":"206","retry":"0.5"})",
                 R"("blockingOnLines":"6.6431e-21")", R"("percent":"6.6431e-19")",
                 R"(["share of callers finally lost","3.3215e-21"])", R"("perAttempt":true)"}}),
        ::testing::ValuesIn(Locales)),
    [](const ::testing::TestParamInfo<std::tuple<PlanCase, const char*>>& info) {
        // Test names may not hold the dot and hyphen of the locale's own name, so a suffix stands
        // for it. Anything but "C" gets the German suffix; a third locale would need its own, as
        // names must be unique.
        return std::string(std::get<0>(info.param).name) +
               (std::string(std::get<1>(info.param)) == "C" ? "_C" : "_de_DE");
    });

TEST(PlanRefusals, NameThePageFieldOrNoneForTheStep) {
    // The field number is the zero-based place of the lines among the planner's texts, and the
    // quotes in the message arrive escaped.
    EXPECT_EQ(PlanRefusal({PlannerField::Lines, R"("x" is not a number)"}),
              R"({"refused":"\"x\" is not a number","field":2})");
    // The member stays, as null, so the reply has the same shape whether or not a field is to
    // blame.
    EXPECT_EQ(PlanRefusal({PlannerField::Step, "no step"}),
              R"({"refused":"no step","field":null})");
}

TEST(TableReplies, RowsWithPointsAndBothDownloads) {
    TableFields fields;
    fields.lines = "1-2";
    fields.targets = "0,01 0,5";
    const TableReply table = Table(fields, ',');
    // One line blocks a/(1+a) of a erlangs, so a target of 0.5 gives 1.000; for two lines it gives
    // 1+√3, or 2.732. Results are rounded down: two lines at 0.01 carry 0.1526, shown as 0.152.
    // Cells are strings, which keeps their trailing zeros.
    EXPECT_EQ(table.reply, R"({"header":["lines","0.01","0.5"],)"
                           R"("rows":[["1","0.010","1.000"],["2","0.152","2.732"]],)"
                           R"("retries":false})");
    EXPECT_EQ(table.csv, "lines,0.01,0.5\n1,0.010,1.000\n2,0.152,2.732\n");
    // With a comma as the decimal mark, the local download has to part its columns with
    // semicolons.
    EXPECT_EQ(table.csvLocal, "lines;0,01;0,5\n1;0,010;1,000\n2;0,152;2,732\n");
}

TEST(TableReplies, SayWhetherCallersRetry) {
    TableFields fields;
    // Turns the table round: rows are traffic values and cells are line counts, here 118 lines for
    // 100 erlangs.
    fields.reverse = true;
    fields.traffic = "100";
    fields.targets = "0.01";
    fields.retry = "50%";
    const TableReply table = Table(fields, '.');
    // The raw string needs the delimiter j because the header's text contains a closing
    // parenthesis followed by a quote, which would end a plain one.
    EXPECT_EQ(table.reply, R"j({"header":["erlangs (retry 50%)","0.01"],"rows":[["100","118"]],)j"
                           R"("retries":true})");
}

// Empty fields take the defaults, as omitted options do.
TEST(TableReplies, EmptyFieldsTakeTheDefaults) {
    const TableReply table = Table({}, '.');
    // One header and the 180 default line counts, each row ending in a line feed, the last
    // included.
    EXPECT_EQ(std::count(table.csv.begin(), table.csv.end(), '\n'), 181);
    EXPECT_TRUE(table.csv.starts_with("lines,0.001,0.002,0.005,0.01,0.02,0.05,0.1\n1,0.001,0.002,0."
                                      "005,0.010,0.020,0.052,0.111\n"))
        << table.csv.substr(0, 100);
}

struct TableRefusalCase {
    const char* name;
    TableFields fields;
    std::string reply;
};

class TableRefusals : public ::testing::TestWithParam<TableRefusalCase> {};

// No download stays beside a refusal, where it would pass for the table
// refused.
TEST_P(TableRefusals, NameTheOptionAndLeaveNoDownload) {
    const TableReply table = Table(GetParam().fields, '.');
    EXPECT_EQ(table.reply, GetParam().reply);
    EXPECT_EQ(table.csv, "");
    EXPECT_EQ(table.csvLocal, "");
}

// Blanks alone count as no traffic. Line counts have two limits: 1-1000 passes only the page's
// 500, so the message points to the command line, while 1-20000 passes the table's own 10000 and
// gets that limit instead.
INSTANTIATE_TEST_SUITE_P(
    Fields, TableRefusals,
    ::testing::Values(
        TableRefusalCase{"ReverseWithoutTraffic",
                         {true, "", "  ", "", "", ""},
                         R"({"refused":"give one traffic value or more, such as 5 10 20, )"
                         R"(or a range such as 10-200/10.","option":1})"},
        TableRefusalCase{"BeyondThePagesLimits",
                         {false, "1-1000", "", "", "", ""},
                         R"({"refused":"\"1-1000\" is outside the accepted line counts, whole )"
                         R"(numbers from 1 to 500; trunkwise-cli table makes larger ones",)"
                         R"("option":0})"},
        TableRefusalCase{"BeyondTheTables",
                         {false, "1-20000", "", "", "", ""},
                         R"({"refused":"\"1-20000\" is outside the accepted line counts, whole )"
                         R"(numbers from 1 to 10000","option":0})"},
        TableRefusalCase{"Retry",
                         {false, "", "", "", "", "half"},
                         R"({"refused":"\"half\" is not a number","option":4})"}),
    CaseName());

TEST(BandwidthReplies, AnswerWithFiguresOrRefuseNamingTheOption) {
    BandwidthRequest request;
    request.lines = "30";
    // Fields left alone take their defaults. The figures follow from each other: 218 bytes × 8 ×
    // 50 packets make 87.2 kbit/s per call, and 30 calls make 2616 kbit/s, or 2.616 Mbit/s.
    EXPECT_EQ(Bandwidth(request, ','),
              R"({"total":"2616,0","perCall":"87,2","totalMbit":"2,616",)"
              R"("figures":[["per call in kbit/s","87,2"],["packets per second","50"],)"
              R"(["bytes per packet","218"]]})");
    request.codec = "g723";
    const std::string refused = Bandwidth(request, '.');
    // Start and end are checked apart, which leaves the list of codecs between them free to
    // change.
    EXPECT_TRUE(Holds(refused, R"({"refused":"\"g723\" is not one of the codecs: )"));
    EXPECT_TRUE(Holds(refused, R"(,"option":1})"));
}

TEST(BandwidthReplies, ChoicesWithTheirDefaults) {
    const std::string choices = BandwidthChoices();
    EXPECT_TRUE(Holds(choices, R"({"codec":"G.711","ptime":"20","link":"ethernet",)"));
    EXPECT_TRUE(Holds(choices, R"({"name":"G.711","kbit":64,"others":["PCMU","PCMA"]})"));
    // A codec without other names still carries an empty array.
    EXPECT_TRUE(Holds(choices, R"({"name":"G.722","kbit":64,"others":[]})"));
    EXPECT_TRUE(Holds(choices, R"("ptimes":["10","20","30","40","60"])"));
    EXPECT_TRUE(Holds(choices, R"({"name":"wire","bytes":38,)"
                               R"("counts":"Ethernet with preamble 8 and inter-frame gap 12"})"));
}

TEST(TableDefaults, ListTheirSeparatorsForTheBrowsersSeparator) {
    // The comma is taken as the decimal mark here, so it is not offered for parting a list; the
    // default targets keep their points.
    EXPECT_EQ(TableDefaults(','),
              R"({"lines":"1-180","targets":"0.001 0.002 0.005 0.01 0.02 0.05 0.1",)"
              R"("step":"0.001","listSeparators":"spaces or semicolons"})");
}

} // namespace
