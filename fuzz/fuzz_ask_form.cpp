// ASK lines into questions, the "Gopher Server Asks" layout, and the
// answers a confirmed dialog gives back.
#include "fuzz_support.h"

#include "gplus/ask_dialog_layout.h"
#include "gplus/ask_line.h"

#include <algorithm>
#include <set>

using namespace corvane;
using namespace corvane::fuzz;

// The input serves twice: first as ASK lines that are parsed into a block and laid out, then as
// the source of the answers stored back into that block.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    AskBlock block;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        // A last line without a newline runs to the end of the input; the next position is then
        // the size, which ends the loop.
        std::string_view line =
            text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        pos = end == std::string_view::npos ? text.size() : end + 1;
        line = line.substr(0, line.find('\r'));
        CGopherAskItem q = ParseAskLine(line);
        if (q.kind == AskUnknown)
            continue;
        Check(line.find(':') != std::string_view::npos, "question without a colon");
        // Strictly shorter, since the colon checked above must belong to neither part.
        Check(q.prompt.size() + q.defaultText.size() < line.size(),
              "question longer than its line");
        block.push_back(std::move(q));
    }

    AskLayout layout = LayOutAskDialog(block);
    // Lines of unknown kind were skipped above, so the layout can only be ready or too large.
    Check(layout.result != AskLayout::BadKind, "a parsed question has no kind");
    {
        // The dialog as the window gets it: a desktop that cancels it (or
        // says the form is too large) leaves every answer as it was.
        SlotFeed desktop(nullptr, 0);
        // Works on a copy: block stays as the reference for the comparison below and takes the
        // answers later.
        AskBlock asked = block;
        Check(!BuildAskDialog(asked), "a cancelled dialog gave answers");
        Check(desktop.boxes() == (layout.result == AskLayout::TooLarge ? 1 : 0),
              "a form too large without a word");
        for (size_t i = 0; i < asked.size(); ++i)
            Check(asked[i].answer == block[i].answer, "a cancelled dialog changed an answer");
    }
    if (layout.result != AskLayout::Ready)
        return 0;
    const RuntimeDialog& d = layout.dialog;
    Check(d.caption == kAskDialogCaption && d.width == kAskDialogWidth, "dialog frame");
    Check(d.height > 0 && d.height <= kAskDialogMaxHeight, "dialog height");
    std::set<int> ids;
    for (const DialogControl& c : d.controls) {
        Check(c.x >= 0 && c.x + c.width <= d.width, "control outside the width");
        Check(c.y >= 0 && c.y + c.height <= d.height, "control outside the height");
        // Controls may share the id -1, but any other id must be unique because the answers are
        // matched to controls by id.
        if (c.id != -1)
            Check(ids.insert(c.id).second, "control id used twice");
    }
    Check(ids.count(1) == 1 && ids.count(2) == 1, "no Okay or Cancel");

    // Every control answers with a piece of the input, or a check state.
    DialogValues values;
    size_t cursor = 0;
    for (const DialogControl& c : d.controls) {
        // Skips the controls without an id as well as Okay and Cancel, which carry no answer.
        if (c.id <= 2)
            continue;
        if (c.className == "button") {
            // The id picks the byte, wrapped to the input: with 10 bytes, id 13 reads data[3],
            // whose lowest bit is the check state. Size is not zero here, as empty input returned
            // at the start.
            values.emplace_back(c.id, (data[c.id % size] & 1) ? "1" : "0");
        } else {
            // Up to 510 bytes, cut at the end of the input. With size 100, cursor 90 and a byte of
            // 20, the length is min(40, 10) = 10 and the cursor wraps to 0, so it always stays
            // below size.
            const size_t length = std::min<size_t>(data[c.id % size] * 2u, size - cursor);
            values.emplace_back(c.id, std::string(text.substr(cursor, length)));
            cursor = (cursor + length) % size;
        }
    }
    StoreAskAnswers(block, values);
    for (const CGopherAskItem& q : block) {
        Check(q.answer.size() <= kAskTextLimit, "answer longer than the limit");
        if (q.kind == AskSelect)
            Check(q.answer == "0" || q.answer == "1", "select answer");
        // An empty answer is allowed; any other must be one of the choices listed in the
        // question's default text.
        if (q.kind == AskChoose && !q.answer.empty()) {
            const std::vector<std::string> choices = AskChoices(q.defaultText);
            Check(std::find(choices.begin(), choices.end(), q.answer) != choices.end(),
                  "choose answer is no choice");
        }
        if (q.kind == AskNote)
            Check(q.answer.empty(), "note got an answer");
        Consume(q.answer);
    }
    return 0;
}
