/*
 * Checks how the questions of an ASK block become a dialog and how its values become answers.
 * LayOutAskDialog places the controls from top to bottom, numbers the ones that take an answer
 * from 101 on and stores the first number of each question in its controlId. BuildAskDialog lays
 * the block out, shows it on the desktop and uses those numbers to find the values again. The
 * layout tests need no desktop; the others use a scripted one.
 */
#include "gplus/ask_dialog_layout.h"
#include "gplus/ask_line.h"
#include "support/scripted_desktop.h"

#include <gtest/gtest.h>

#include <tuple>

namespace corvane {
namespace {

using namespace DialogStyle;

CGopherAskItem Q(int16_t kind, std::string prompt, std::string defaultText = "") {
    CGopherAskItem q;
    q.kind = kind;
    q.prompt = std::move(prompt);
    q.defaultText = std::move(defaultText);
    return q;
}

// Ties all fields so that one comparison covers them. The tuple holds references and must not
// outlive the control.
auto Fields(const DialogControl& c) {
    return std::tie(c.className, c.id, c.style, c.text, c.x, c.y, c.width, c.height);
}

void ExpectControls(const std::vector<DialogControl>& got, const std::vector<DialogControl>& want) {
    // Unequal sizes end this helper before the loop could index past the shorter list. The calling
    // test goes on.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE("control " + std::to_string(i) + " " + want[i].text);
        EXPECT_EQ(Fields(got[i]), Fields(want[i]));
    }
}

TEST(AskDialogLayout, WorkedExample) {
    // The first question starts at 5 and takes 15, so the box starts at 20. Its four choices need
    // two rows, the first 10 below its top, and its height is 13 + 2 * 10 = 33. With a gap of 3
    // the check box lands at 56, and 15 more put the buttons at 71. The dialog ends 17 below that,
    // at 88.
    AskBlock block{Q(AskAsk, " Name?", "Joe"), Q(AskChoose, " Format?", "A\tB\tC\tD"),
                   Q(AskSelect, " Pictures:1")};
    const AskLayout layout = LayOutAskDialog(block);
    ASSERT_EQ(layout.result, AskLayout::Ready);
    EXPECT_EQ(layout.dialog.caption, "Gopher Server Asks");
    EXPECT_EQ(layout.dialog.width, 300);
    EXPECT_EQ(layout.dialog.height, 88);
    ExpectControls(
        layout.dialog.controls,
        {
            {"static", -1, RightAligned, " Name?", 4, 5, 140, 9},
            {"edit", 101, Border | Group | TabStop, "Joe", 150, 5, 140, 12},
            {"button", 102, AutoRadioButton | Group | Checked, "A", 7, 30, 90, 10},
            {"button", 103, AutoRadioButton, "B", 102, 30, 90, 10},
            {"button", 104, AutoRadioButton, "C", 197, 30, 90, 10},
            {"button", 105, AutoRadioButton, "D", 7, 40, 90, 10},
            {"button", -1, GroupBox, " Format?", 4, 20, 290, 33},
            {"button", 106, AutoCheckBox | Group | TabStop | Checked, " Pictures", 4, 56, 290, 9},
            {"button", 1, DefaultPushButton | TabStop, "&Okay", 4, 71, 40, 12},
            {"button", 2, PushButton | TabStop, "&Cancel", 54, 71, 40, 12},
        });
    EXPECT_EQ(block[0].controlId, 101);
    // A choose question stores the number of its first radio button. Its four choices use 102 to
    // 105, so the next question gets 106; labels and the group box have -1 and use up no number.
    EXPECT_EQ(block[1].controlId, 102);
    EXPECT_EQ(block[2].controlId, 106);
}

TEST(AskDialogLayout, ChooseRows) {
    // A tab ends a choice, so nothing is added for an empty rest after the last tab, while an
    // empty choice between tabs gets a button. Three choices fit in a row, 95 apart. The box grows
    // with each row begun: after "A\tB\tC\t" the third tab has opened a second row, so it is 33
    // high though that row is empty.
    struct Case {
        const char* choices;
        int boxHeight;
        std::vector<std::tuple<std::string, int, int>> radios; // text, x, y
    } cases[] = {
        {"", 23, {}}, // no tab: only the box
        {"A\tB\tC", 23, {{"A", 7, 15}, {"B", 102, 15}, {"C", 197, 15}}},
        {"A\tB\tC\tD", 33, {{"A", 7, 15}, {"B", 102, 15}, {"C", 197, 15}, {"D", 7, 25}}},
        {"A\tB\tC\t", 33, {{"A", 7, 15}, {"B", 102, 15}, {"C", 197, 15}}}, // row begun
        {"A\t\tB", 23, {{"A", 7, 15}, {"", 102, 15}, {"B", 197, 15}}},
        {"A\t", 23, {{"A", 7, 15}}},
        {"\t", 23, {{"", 7, 15}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choices);
        AskBlock block{Q(AskChoose, " Pick", c.choices)};
        const AskLayout layout = LayOutAskDialog(block);
        ASSERT_EQ(layout.result, AskLayout::Ready);
        const auto& controls = layout.dialog.controls;
        // Three more than the radio buttons: the group box and the two push buttons.
        ASSERT_EQ(controls.size(), c.radios.size() + 3);
        for (size_t i = 0; i < c.radios.size(); ++i) {
            EXPECT_EQ(std::tie(controls[i].text, controls[i].x, controls[i].y), c.radios[i]);
            EXPECT_EQ(controls[i].id, 101 + static_cast<int>(i));
        }
        const DialogControl& box = controls[c.radios.size()];
        EXPECT_EQ(box.style, GroupBox);
        EXPECT_EQ(std::tie(box.y, box.height), std::make_tuple(5, c.boxHeight));
        EXPECT_EQ(layout.dialog.height, 5 + c.boxHeight + 3 + 17);
        // Without a radio button the question has no control to read an answer from, which -1
        // records.
        EXPECT_EQ(block[0].controlId, c.radios.empty() ? -1 : 101);
    }
}

TEST(AskDialogLayout, RunningFlagsAndOtherKinds) {
    // After the first answer control only tab stops remain; a choose group
    // starts a new group for the next answer control.
    AskBlock block{
        Q(AskNote, " Read me"),       Q(AskAskP, " Password"),    Q(AskAskL, ""),
        Q(AskAskL, " Comments", "x"), Q(AskChoose, " C", "Y\tN"), Q(AskChooseF, " File", "f")};
    const AskLayout layout = LayOutAskDialog(block);
    ASSERT_EQ(layout.result, AskLayout::Ready);
    ExpectControls(
        layout.dialog.controls,
        {
            {"static", -1, 0, " Read me", 4, 5, 290, 9},
            {"static", -1, RightAligned, " Password", 4, 14, 140, 9},
            {"edit", 101, Border | Password | Group | TabStop, "", 150, 14, 140, 12},
            {"edit", 102, MultiLine | Border | Scrollbars | TabStop, "", 4, 29, 290, 48},
            {"static", -1, 0, " Comments", 4, 80, 290, 9},
            {"edit", 103, MultiLine | Border | Scrollbars | TabStop, "x", 4, 89, 290, 48},
            {"button", 104, AutoRadioButton | Group | Checked, "Y", 7, 150, 90, 10},
            {"button", 105, AutoRadioButton, "N", 102, 150, 90, 10},
            {"button", -1, GroupBox, " C", 4, 140, 290, 23},
            {"static", -1, RightAligned, " File", 4, 166, 140, 9},
            {"edit", 106, Border | Group | TabStop, "f", 150, 166, 140, 12},
            {"button", 1, DefaultPushButton | TabStop, "&Okay", 4, 181, 40, 12},
            {"button", 2, PushButton | TabStop, "&Cancel", 54, 181, 40, 12},
        });
    EXPECT_EQ(layout.dialog.height, 198);
    EXPECT_EQ(block[0].controlId, -1);
}

TEST(AskDialogLayout, SelectLabelsAndCheckedState) {
    struct Case {
        const char* prompt;
        const char* label;
        bool checked;
    } cases[] = {
        {" Include pictures:0", " Include pictures", false},
        {"Label:1", "Label", true},
        {"Label:", "Label", true},
        {"Label", "Label", false},
        {"Label:0:1", "Label", false},
    };
    // The label ends at the first colon. No colon means unchecked, a colon with nothing after it
    // means checked, and in "Label:0:1" the later 1 does not count.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prompt);
        AskBlock block{Q(AskSelect, c.prompt)};
        const AskLayout layout = LayOutAskDialog(block);
        const DialogControl& box = layout.dialog.controls.at(0);
        EXPECT_EQ(box.text, c.label);
        EXPECT_EQ((box.style & Checked) != 0, c.checked);
    }
    AskBlock longLabel{Q(AskSelect, std::string(300, 'x') + ":1")};
    // Labels are cut to 254 characters, the same length at which single-line answers are cut.
    EXPECT_EQ(LayOutAskDialog(longLabel).dialog.controls.at(0).text, std::string(254, 'x'));
}

TEST(AskDialogLayout, FormsThatAreNotShown) {
    // A single question of a kind that cannot be shown refuses the whole form, even after a good
    // one.
    for (int16_t kind : {6, 7, 0, 11, -1}) {
        AskBlock block{Q(AskAsk, " Name?"), Q(kind, " odd")};
        EXPECT_EQ(LayOutAskDialog(block).result, AskLayout::BadKind) << kind;
    }
    // The tallest form that fits: 3638 notes give a height of 32764.
    AskBlock notes(3638, Q(AskNote, " n"));
    AskLayout fits = LayOutAskDialog(notes);
    ASSERT_EQ(fits.result, AskLayout::Ready);
    // The start at 5, 3638 notes of 9 and the 17 at the end make 32764. One more note gives 32773,
    // which a signed 16-bit number cannot hold.
    EXPECT_EQ(fits.dialog.height, 32764);
    notes.push_back(Q(AskNote, " one more"));
    EXPECT_EQ(LayOutAskDialog(notes).result, AskLayout::TooLarge);
    // Choices without end.
    std::string many;
    // 20000 choices make 6667 rows of 10, far beyond the same limit, so a single question can be
    // too large too.
    for (int i = 0; i < 20000; ++i)
        many += "c\t";
    AskBlock choose{Q(AskChoose, " Pick", many)};
    EXPECT_EQ(LayOutAskDialog(choose).result, AskLayout::TooLarge);

    test::ScriptedDesktop desktop;
    AskBlock bad{Q(7, " x")};
    EXPECT_FALSE(BuildAskDialog(bad));
    EXPECT_FALSE(BuildAskDialog(choose));
    EXPECT_TRUE(desktop.dialogs.empty());
    // Both forms fail without a dialog, but the user is told just about the one that is too large;
    // the bad kind fails silently.
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].text, "This ASK form is too large to be shown");
    EXPECT_EQ(desktop.boxes[0].caption, kSorryCaption);
}

TEST(AskDialogLayout, OkayStoresAnswersCancelKeepsThem) {
    test::ScriptedDesktop desktop;
    AskBlock block{Q(AskAsk, " Name?", "Joe"), Q(AskChoose, " F", "Text\tPS\tPDF\tRTF"),
                   Q(AskChoose, " G", "X\tY"), Q(AskSelect, " Pics:0"),
                   Q(AskNote, " note"),        Q(AskAskL, " Text"),
                   Q(AskAskP, " Pw"),          Q(AskChooseF, " File")};
    // A mark to show whether the answer is overwritten: neither button of this group is checked
    // below.
    block[2].answer = "earlier";
    // 101 edit; 102-105 F; 106-107 G; 108 check; 109 askl; 110 askp; 111 file.
    const std::string longUtf8 = std::string(253, 'a') + "\xC3\xA9"; // é across the limit
    // A radio group's answer is the text of the button whose value is "1", so 105 gives the fourth
    // choice, RTF. This is the one set of values in the queue; the second run finds none and ends
    // as a cancel.
    desktop.dialogAnswers.push_back(DialogValues{{101, "Ann"},
                                                 {102, "0"},
                                                 {103, "0"},
                                                 {104, "0"},
                                                 {105, "1"},
                                                 {106, "0"},
                                                 {107, "0"},
                                                 {108, "1"},
                                                 {109, "one\r\ntwo"},
                                                 {110, longUtf8},
                                                 {111, std::string(300, 'f')}});
    ASSERT_TRUE(BuildAskDialog(block));
    ASSERT_EQ(desktop.dialogs.size(), 1u);
    EXPECT_EQ(block[0].answer, "Ann");
    EXPECT_EQ(block[1].answer, "RTF");
    EXPECT_EQ(block[2].answer, "earlier"); // none checked
    EXPECT_EQ(block[3].answer, "1");
    EXPECT_EQ(block[4].answer, "");
    EXPECT_EQ(block[5].answer, "one\r\ntwo");
    // The text has 255 bytes and the limit of 254 falls inside the last character. That character
    // is dropped whole, which leaves 253 bytes and no broken UTF-8.
    EXPECT_EQ(block[6].answer, std::string(253, 'a'));
    EXPECT_EQ(block[7].answer, std::string(254, 'f'));

    // Cancel leaves every answer; the next run shows the defaults again.
    EXPECT_FALSE(BuildAskDialog(block));
    ASSERT_EQ(desktop.dialogs.size(), 2u);
    // Control 0 is the label and control 1 its edit field. It is filled from defaultText, so the
    // stored answer "Ann" does not show.
    EXPECT_EQ(desktop.dialogs[1].controls[1].text, "Joe");
    EXPECT_EQ(block[0].answer, "Ann");
    EXPECT_EQ(block[1].answer, "RTF");
}

TEST(AskDialogLayout, NoDesktopNoDialog) {
    // The form itself could be shown, so the refusal must come from the missing desktop. An
    // earlier test that left one set would make this check meaningless.
    ASSERT_EQ(GetDesktop(), nullptr);
    AskBlock block{Q(AskAsk, " Name?")};
    EXPECT_FALSE(BuildAskDialog(block));
}

} // namespace
} // namespace corvane
