/*
 * Turns the questions of an ASK form into a flat list of dialog controls, runs them as a modal
 * dialog and copies the answers back. One running record carries the vertical position, the last
 * id used and the pending group and tab flags from question to question. Layout and storing meet
 * only in each question's controlId, so answers must be stored against the same, unchanged block
 * that was laid out. Both sides split choices with the same function, which keeps the nth radio
 * button matched to the nth choice.
 */
#include "gplus/ask_dialog_layout.h"
#include "platform/catalogue.h"

#include "gplus/ask_line.h"

#include <map>
#include <string_view>

namespace corvane {

namespace {

using namespace DialogStyle;

constexpr int kButtonRow = 17; // the Okay/Cancel row below the questions

const char* const kTooLarge = CatalogueKey("This ASK form is too large to be shown");

// The running values of the layout.
struct Layout {
    RuntimeDialog& dialog;
    int y = 5;
    // Raised before each use, so the first answer control gets 101, clear of the button ids 1 and
    // 2.
    int id = 100;
    bool group = true;
    bool tab = true;

    unsigned Running() const { return (group ? Group : 0u) | (tab ? TabStop : 0u); }
    void Add(const char* className, int controlId, unsigned style, std::string text, int x, int top,
             int width, int height) {
        dialog.controls.push_back(
            {className, controlId, style, std::move(text), x, top, width, height});
    }
    // The button row is reserved in advance: y may reach 32750, since 32750 + 17 is exactly the
    // limit of 32767.
    bool Fits() const { return y + kButtonRow <= kAskDialogMaxHeight; }
};

// An answer from the dialog, cut to the limit without splitting a UTF-8
// sequence (the desktop hands back UTF-8).
std::string CutAnswer(const std::string& text) {
    if (text.size() <= kAskTextLimit)
        return text;
    // text[cut] is the first byte dropped. While it is a continuation byte the cut moves back, so
    // a three-byte character at bytes 253 to 255 goes entirely and 253 bytes stay.
    size_t cut = kAskTextLimit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return text.substr(0, cut);
}

std::string SelectLabel(const std::string& prompt) {
    // Without a colon, find gives npos and the whole prompt is the label.
    return prompt.substr(0, prompt.find(':')).substr(0, kAskTextLimit);
}

// "Label:1" and "Label:" start checked; "Label:0" and "Label" do not.
bool SelectChecked(const std::string& prompt) {
    const size_t colon = prompt.find(':');
    return colon != std::string::npos && (colon + 1 == prompt.size() || prompt[colon + 1] != '0');
}

void AddPromptAndEdit(Layout& l, CGopherAskItem& q) {
    l.Add("static", -1, RightAligned, q.prompt, 4, l.y, 140, 9);
    ++l.id;
    unsigned style = Border | l.Running();
    if (q.kind == AskAskP)
        style |= Password;
    l.Add("edit", l.id, style, q.defaultText, 150, l.y, 140, 12);
    l.y += 15;
}

void AddSelect(Layout& l, CGopherAskItem& q) {
    ++l.id;
    unsigned style = AutoCheckBox | l.Running();
    if (SelectChecked(q.prompt))
        style |= Checked;
    l.Add("button", l.id, style, SelectLabel(q.prompt), 4, l.y, 290, 9);
    l.y += 15;
}

void AddMultiLine(Layout& l, CGopherAskItem& q) {
    if (!q.prompt.empty()) {
        l.Add("static", -1, 0, q.prompt, 4, l.y, 290, 9);
        l.y += 9;
    }
    ++l.id;
    l.Add("edit", l.id, MultiLine | Border | Scrollbars | l.Running(), q.defaultText, 4, l.y, 290,
          48);
    l.y += 51;
}

void AddNote(Layout& l, const CGopherAskItem& q) {
    l.Add("static", -1, 0, q.prompt, 4, l.y, 290, 9);
    l.y += 9;
}

// Radio buttons in rows of three inside a group box; false when the rows
// outgrow the dialog.
bool AddChoose(Layout& l, CGopherAskItem& q) {
    const int top = l.y;
    l.y += 10;
    l.group = true;
    l.tab = false;
    // Stays -1 when there are no choices, so that StoreAskAnswers passes the question over.
    q.controlId = -1;
    const std::vector<std::string> choices = AskChoices(q.defaultText);
    // The last choice ends the text unless an empty field follows it.
    const bool trailingTab = !q.defaultText.empty() && q.defaultText.back() == '\t';
    int column = 0;
    for (size_t i = 0; i < choices.size(); ++i) {
        ++l.id;
        unsigned style = AutoRadioButton | l.Running();
        if (i == 0) {
            style |= Checked;
            // Only the first id is kept; the other buttons follow it without gaps.
            q.controlId = static_cast<int16_t>(l.id);
        }
        l.Add("button", l.id, style, choices[i], 7 + 95 * column, l.y, 90, 10);
        l.group = false;
        l.tab = false;
        ++column;
        const bool endsText = i + 1 == choices.size() && !trailingTab;
        // A full row opens another only if more text follows: "A\tB\tC" stays on one row, while
        // "A\tB\tC\t" gets a second, empty one.
        if (column == 3 && !endsText) {
            column = 0;
            l.y += 10;
            if (!l.Fits())
                return false;
        }
    }
    l.group = true;
    l.tab = true;
    l.y += 13;
    // Added after the buttons because its height depends on their rows: 23 for a single row (10
    // above, 13 below).
    l.Add("button", -1, GroupBox, q.prompt, 4, top, 290, l.y - top);
    l.y += 3;
    return true;
}

} // namespace

std::vector<std::string> AskChoices(const std::string& defaultText) {
    std::vector<std::string> choices;
    const std::string_view text(defaultText);
    size_t start = 0;
    for (;;) {
        const size_t tab = text.find('\t', start);
        const bool last = tab == std::string_view::npos;
        const std::string_view field =
            text.substr(start, last ? std::string_view::npos : tab - start);
        // Only an empty last field is dropped: "a\t\tb" gives three choices, the middle one empty,
        // and "" gives none.
        if (last && field.empty())
            break;
        choices.emplace_back(field.substr(0, kAskTextLimit));
        if (last)
            break;
        start = tab + 1;
    }
    return choices;
}

// When it stops early, the questions already laid out keep their new ids and the dialog is
// incomplete, so check the result before using it.
AskLayout LayOutAskDialog(AskBlock& block) {
    AskLayout result;
    result.dialog.caption = kAskDialogCaption;
    result.dialog.width = kAskDialogWidth;
    Layout l{result.dialog};
    for (CGopherAskItem& q : block) {
        switch (q.kind) {
        case AskAsk:
        case AskAskF:
        case AskChooseF:
        case AskAskP:
            AddPromptAndEdit(l, q);
            break;
        case AskSelect:
            AddSelect(l, q);
            break;
        case AskAskL:
            AddMultiLine(l, q);
            break;
        case AskChoose:
            if (!AddChoose(l, q)) {
                result.result = AskLayout::TooLarge;
                return result;
            }
            break;
        case AskNote:
            AddNote(l, q);
            break;
        default:
            result.result = AskLayout::BadKind;
            return result;
        }
        if (q.kind != AskChoose && q.kind != AskNote) {
            // The cast loses nothing: ids grow by at most three per 10 units of height, so the
            // height limit holds them near 10000.
            q.controlId = static_cast<int16_t>(l.id);
            l.group = false;
        }
        if (!l.Fits()) {
            result.result = AskLayout::TooLarge;
            return result;
        }
    }
    l.Add("button", 1, DefaultPushButton | TabStop, "&Okay", 4, l.y, 40, 12);
    l.Add("button", 2, PushButton | TabStop, "&Cancel", 54, l.y, 40, 12);
    result.dialog.height = l.y + kButtonRow;
    return result;
}

void StoreAskAnswers(AskBlock& block, const DialogValues& values) {
    const std::map<int, std::string> byId(values.begin(), values.end());
    auto valueOf = [&byId](int id) -> const std::string* {
        auto it = byId.find(id);
        return it == byId.end() ? nullptr : &it->second;
    };
    for (CGopherAskItem& q : block) {
        // Notes and choose questions without choices have no control to read.
        if (q.controlId < 0)
            continue;
        switch (q.kind) {
        case AskNote:
            break;
        case AskChoose: {
            const std::vector<std::string> choices = AskChoices(q.defaultText);
            for (size_t i = 0; i < choices.size(); ++i) {
                // With a first id of 105, the third choice is looked up as 107. If no button
                // reports "1", the earlier answer stays.
                const std::string* v = valueOf(q.controlId + static_cast<int>(i));
                if (v && *v == "1") {
                    q.answer = choices[i];
                    break;
                }
            }
            break;
        }
        case AskSelect: {
            const std::string* v = valueOf(q.controlId);
            // A missing value counts as unchecked, whereas the text kinds below keep their earlier
            // answer.
            q.answer = v && *v == "1" ? "1" : "0";
            break;
        }
        default:
            if (const std::string* v = valueOf(q.controlId))
                q.answer = CutAnswer(*v);
            break;
        }
    }
}

bool BuildAskDialog(AskBlock& block) {
    AskLayout layout = LayOutAskDialog(block);
    if (layout.result == AskLayout::TooLarge) {
        ShowSorry(kTooLarge);
        return false;
    }
    if (layout.result != AskLayout::Ready)
        return false;
    Desktop* desktop = GetDesktop();
    if (!desktop)
        return false;
    const std::optional<DialogValues> values = desktop->RunDialog(layout.dialog);
    if (!values)
        return false;
    // Reached only after confirmation, so a cancelled dialog changes controlIds but no answers.
    StoreAskAnswers(block, *values);
    return true;
}

} // namespace corvane
