/*
 * Checks how the best view of an item is picked from weights in CORVANE.INI. The tests climb from
 * the bottom up: the expression tokens and their evaluation, the speed class of a host, the weight
 * of one view as the sum of its type and language weights, and last the index of the heaviest
 * usable view. Each test writes its settings before the calls that read them, and a rewritten file
 * counts from the next call on.
 */
#include "gplus/view_line.h"
#include "gplus/view_weights.h"
#include "items/gopher_item.h"
#include "support/scripted_desktop.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

// Terms are added and subtracted from left to right. $(SIZE) is the size in whole kilobytes,
// rounded toward zero: 5000 bytes give 4, so "100-$(SIZE)" is 96, and 1023 bytes give 0. An
// operator at the end is ignored, while one at the start is an error.
TEST(ViewWeights, EvaluatesExpressions) {
    struct Case {
        const char* expression;
        int32_t size;
        std::optional<int32_t> value;
    } cases[] = {
        {"", 0, 0},
        {"   ", 0, 0},
        {"10", 0, 10},
        {"10+5", 0, 15},
        {"10 - 5", 0, 5},
        {"100-$(SIZE)", 5000, 96},
        {"$(SIZE)", 1023, 0},
        {"$(SIZE)", -2048, -2},
        {"5+", 0, 5},
        {"5-", 0, 5},
        {"1-2-3+10", 0, 6},
        {"-5", 0, std::nullopt},
        {"+5", 0, std::nullopt},
        {"5 6", 0, std::nullopt},
        {"5x", 0, std::nullopt},
        {"5++1", 0, std::nullopt},
        {"$SIZE", 0, std::nullopt},
        {"$(SIZE", 0, std::nullopt},
        {"$(size)", 0, std::nullopt},
        {"$(LANG)", 0, std::nullopt},
        {"$(SIZE)$(SIZE)", 0, std::nullopt},
        // Signed 32-bit wrap-around.
        {"2147483647+1", 0, INT32_MIN},
        {"0-2147483647-2", 0, INT32_MAX},
        {"4294967296", 0, 0},
        {"4294967297", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        // A failed parse is an empty optional, which differs from the 0 that a blank expression
        // yields.
        EXPECT_EQ(EvaluateWeight(c.expression, c.size), c.value);
    }
}

TEST(ViewWeights, VariableNamesOfAtMost79Characters) {
    int32_t number = 0;
    std::string name;
    std::string text = "$(" + std::string(79, 'A') + ")";
    std::string_view cursor = text;
    EXPECT_EQ(NextWeightToken(cursor, number, name), WeightToken::Variable);
    EXPECT_EQ(name, std::string(79, 'A'));
    EXPECT_TRUE(cursor.empty());

    text = "$(" + std::string(80, 'A') + ")";
    // The cursor only views the string, so it has to be set again once the string has been
    // reassigned.
    cursor = text;
    EXPECT_EQ(NextWeightToken(cursor, number, name), WeightToken::Error);

    // Each call moves the cursor past the token it returns, skipping blanks on the way, so
    // repeated calls walk the whole text.
    cursor = " \t 42 +";
    EXPECT_EQ(NextWeightToken(cursor, number, name), WeightToken::Number);
    EXPECT_EQ(number, 42);
    EXPECT_EQ(NextWeightToken(cursor, number, name), WeightToken::Plus);
    EXPECT_EQ(NextWeightToken(cursor, number, name), WeightToken::End);
}

TEST(ViewWeights, ServerSpeed) {
    test::TempHome home;
    // An entry with an empty value is enough to list a host, but the value "no" does not list it.
    // A host in both sections is fast, as the fast list takes precedence.
    home.Write("CORVANE.INI", "[FastServers]\nfast.host=\nboth.host=\nnotfast.host=no\n"
                              "[SlowServers]\nslow.host=\nboth.host=\n");
    EXPECT_EQ(ServerSpeedOf("fast.host"), ServerSpeed::Fast);
    EXPECT_EQ(ServerSpeedOf("FAST.HOST"), ServerSpeed::Fast);
    EXPECT_EQ(ServerSpeedOf("both.host"), ServerSpeed::Fast);
    EXPECT_EQ(ServerSpeedOf("slow.host"), ServerSpeed::Slow);
    EXPECT_EQ(ServerSpeedOf("notfast.host"), ServerSpeed::Slow);
    EXPECT_EQ(ServerSpeedOf("other.host"), ServerSpeed::Slow);
    // The "no" does not force the host to be slow. It only leaves it unlisted, so the default
    // decides, and that is matched without case.
    home.Write("CORVANE.INI", "[FastServers]\nnotfast.host=no\n[Servers]\nDefault=fAST\n");
    EXPECT_EQ(ServerSpeedOf("notfast.host"), ServerSpeed::Fast);
    EXPECT_EQ(ServerSpeedOf("other.host"), ServerSpeed::Fast);
    // A default that is no known speed counts as slow, as does a missing one.
    home.Write("CORVANE.INI", "[Servers]\nDefault=Quick\n");
    EXPECT_EQ(ServerSpeedOf("other.host"), ServerSpeed::Slow);
}

// Only the language code is set, not languageName, so a language weight found for such a view
// comes from a lookup of the code. The size is in bytes.
CGopherView View(const char* type, const char* language, int32_t size) {
    CGopherView v;
    v.viewType = type;
    v.language = language;
    v.sizeBytes = size;
    return v;
}

// Shared start of the settings: a view is usable only if its type has a viewer command here. It
// ends with a line break so that a test can append further sections. The command of blank/type is
// only spaces and counts as none.
const char* const kViewers = "[Views]\ntext/plain=less %f\napplication/postscript=gv %f\n"
                             "image/gif=display %f\nblank/type=   \n";

TEST(ViewWeights, UsableViewsOnly) {
    test::TempHome home;
    home.Write("CORVANE.INI", std::string(kViewers) + "[Disabled]\nimage/gif=YES\n"
                                                      "[FastWeight]\nimage/gif=1000\n");
    // Starts at -1 so that the 0 expected below must have been written by the call.
    int32_t weight = -1;
    EXPECT_TRUE(WeighView(View("text/plain", "", 0), "h", weight));
    EXPECT_EQ(weight, 0);
    // Being disabled outranks both the viewer and the weight of 1000.
    EXPECT_FALSE(WeighView(View("image/gif", "", 0), "h", weight));
    EXPECT_FALSE(WeighView(View("blank/type", "", 0), "h", weight));
    EXPECT_FALSE(WeighView(View("no/viewer", "", 0), "h", weight));
}

TEST(ViewWeights, FastAndSlowWeightsFallBackOnEachOther) {
    test::TempHome home;
    // Each server speed prefers its own section: text/plain weighs 10 on the fast host and 3 on
    // the slow one. PostScript has only a slow weight, so the fast host uses that 7.
    home.Write("CORVANE.INI", std::string(kViewers) +
                                  "[FastServers]\nfast=\n"
                                  "[FastWeight]\ntext/plain=10\n"
                                  "[SlowWeight]\ntext/plain=3\napplication/postscript=7\n");
    int32_t weight = 0;
    ASSERT_TRUE(WeighView(View("text/plain", "", 0), "fast", weight));
    EXPECT_EQ(weight, 10);
    ASSERT_TRUE(WeighView(View("text/plain", "", 0), "slow", weight));
    EXPECT_EQ(weight, 3);
    ASSERT_TRUE(WeighView(View("application/postscript", "", 0), "fast", weight));
    EXPECT_EQ(weight, 7);
}

TEST(ViewWeights, LanguageWeightGoesThroughTheDisplayName) {
    test::TempHome home;
    home.Write("CORVANE.INI", std::string(kViewers) + "[Languages]\nEn_US=English\n"
                                                      "[LangWeights]\nEnglish=5\nDe_DE=50\n");
    int32_t weight = 0;
    // Two lookups: En_US gives English, and English gives 5. No type weight is set, so the sum is
    // 5.
    ASSERT_TRUE(WeighView(View("text/plain", "En_US", 0), "h", weight));
    EXPECT_EQ(weight, 5);
    ASSERT_TRUE(WeighView(View("text/plain", "De_DE", 0), "h", weight));
    EXPECT_EQ(weight, 0); // a weight stored under the code itself is not used
}

TEST(ViewWeights, UnparsableWeightsAreReportedAndSkipped) {
    test::TempHome home;
    home.Write("CORVANE.INI", std::string(kViewers) +
                                  "[Languages]\nEn_US=English\n[LangWeights]\nEnglish=-5\n"
                                  "[SlowWeight]\napplication/postscript=5x\n");
    test::ScriptedDesktop desktop;
    CGopherItem item('0', "Paper", 70, "h", "/p");
    // The first view fails on its language weight, the second on its type weight. The third has no
    // weights and totals 0, yet it wins at index 2. Had the bad ones counted as 0, the earliest
    // would have won.
    item.Attributes().views = {View("text/plain", "En_US", 0),
                               View("application/postscript", "", 0), View("text/plain", "", 0)};
    EXPECT_EQ(item.ChooseBestView(), 2);
    ASSERT_EQ(desktop.boxes.size(), 2u);
    EXPECT_EQ(desktop.boxes[0].text, "Unparsable weight: -5\nOn Language:English");
    EXPECT_EQ(desktop.boxes[0].caption, "I'm Sorry but");
    EXPECT_EQ(desktop.boxes[0].icon, BoxIcon::Warning);
    EXPECT_EQ(desktop.boxes[1].text, "Unparsable weight: 5x\nOn View Type:application/postscript");
    EXPECT_EQ(desktop.boxes[1].caption, "I'm Sorry but");
}

TEST(ViewWeights, WorkedExampleOnFastAndSlowServers) {
    test::TempHome home;
    // There is no SlowWeight section, so the slow host falls back on the fast weights and both
    // hosts expect the same numbers.
    home.Write("CORVANE.INI", std::string(kViewers) +
                                  "[FastServers]\nfast.example=\n"
                                  "[Languages]\nEn_US=English\n[LangWeights]\nEnglish=5\n"
                                  "[FastWeight]\ntext/plain=10\n"
                                  "application/postscript=20-$(SIZE)\n");
    for (const char* host : {"fast.example", "slow.example"}) {
        SCOPED_TRACE(host);
        CGopherItem item('0', "Paper", 70, host, "/p");
        item.Attributes().views = {SplitViewLine("application/postscript En_US: <100K>"),
                                   SplitViewLine("text/plain En_US: <2K>")};
        int32_t weight = 0;
        ASSERT_TRUE(WeighView(item.AttributesOrEmpty().views[0], host, weight));
        // 100K is 102400 bytes, so $(SIZE) is 100: 20 - 100 = -80, plus 5 for English. A negative
        // total still leaves the view usable.
        EXPECT_EQ(weight, -75);
        ASSERT_TRUE(WeighView(item.AttributesOrEmpty().views[1], host, weight));
        // 10 for the type plus 5 for English, which beats -75 and makes index 1 the choice.
        EXPECT_EQ(weight, 15);
        EXPECT_EQ(item.ChooseBestView(), 1);
    }
}

TEST(ViewWeights, EarliestOfEqualWeightsWinsAndNoneWhenUnusable) {
    test::TempHome home;
    home.Write("CORVANE.INI", std::string(kViewers) +
                                  "[SlowWeight]\ntext/plain=4\napplication/postscript=4\n"
                                  "image/gif=2147483647\n");
    CGopherItem item('0', "Paper", 70, "h", "/p");
    // The unusable view keeps its place in the count. The other two both weigh 4, so the earlier
    // one wins, at index 1.
    item.Attributes().views = {View("no/viewer", "", 0), View("application/postscript", "", 0),
                               View("text/plain", "", 0)};
    EXPECT_EQ(item.ChooseBestView(), 1);
    // The largest 32-bit weight comes last in the list and must still beat the 4s before it.
    item.Attributes().views.push_back(View("image/gif", "", 0));
    EXPECT_EQ(item.ChooseBestView(), 3);
    // -1 stands for no choice, both when no view is usable and when the list is empty.
    item.Attributes().views = {View("no/viewer", "", 0)};
    EXPECT_EQ(item.ChooseBestView(), -1);
    item.Attributes().views.clear();
    EXPECT_EQ(item.ChooseBestView(), -1);
}

} // namespace
} // namespace corvane
