// The reader of an item's Gopher+ attribute blocks.
#include "gplus/ask_line.h"
#include "gplus/view_line.h"
#include "items/gopher_item.h"
#include "net/connection_table.h"
#include "net/document_transfer.h"
#include "platform/desktop.h"
#include "retrieval/menu_readers.h"

#include <limits>
#include <string_view>

namespace corvane {

namespace {

constexpr int kAttributeLineBuffer = 512;

// Bytes of text an item keeps over its ADMIN, ABSTRACT and ASK blocks.
constexpr size_t kAttributeTextLimit = 1024 * 1024;
// Views, and ASK questions, an item keeps.
constexpr size_t kAttributeListLimit = 1000;

size_t TextSize(const GopherPlusAttributes& a) {
    return a.adminText.size() + a.abstractText.size();
}

enum class BlockState { Header, Name, Admin, Abstract, Views, Ask, Skip };

// 16-bit counters that stop at their maximum instead of wrapping negative.
void Count(int16_t* counter) {
    if (counter && *counter < std::numeric_limits<int16_t>::max())
        ++*counter;
}

// A line without its end: cut at the first CR, else at the first LF.
std::string_view CutLine(const char* buffer, int result) {
    std::string_view text(buffer, static_cast<size_t>(result - 1));
    if (buffer[result - 1] == '\n')
        text = std::string_view(buffer, static_cast<size_t>(result));
    size_t cut = text.find('\r');
    if (cut == std::string_view::npos)
        cut = text.find('\n');
    return text.substr(0, cut);
}

// Drops the rest of a header line.
void DropLine(int slot) {
    char line[kAttributeLineBuffer];
    ReadLine(slot, line, sizeof line);
}

// After "+ADMIN:" or "+ABSTRACT:": a blank starts the entry of the item
// the block names, read from this line alone; anything else is the end of
// the header line.
std::shared_ptr<CGopherItem> ReadHeaderItem(int slot, std::shared_ptr<CGopherItem> current) {
    char ch = 0;
    const int r = ReadBytes(slot, &ch, 1);
    if (r == 1 && ch == ' ')
        return std::shared_ptr<CGopherItem>(ReadMenuEntry(slot));
    // A bare line feed already ended the line; reading on would eat the next one.
    if (!(r == 1 && ch == '\n'))
        DropLine(slot);
    return current;
}

} // namespace

AttributeBlocksEnd CGopherItem::ParseAttributeBlocks(int slot, int32_t replyLength,
                                                     int16_t* blockCount, int16_t* askCount) {
    if (blockCount)
        *blockCount = 0;
    if (askCount)
        *askCount = 0;
    char ch = 0;
    int r = ReadBytes(slot, &ch, 1);
    if (r < 0)
        return AttributeBlocksEnd::Failed;
    if (r == ToInt(ReadResult::EndOfData))
        return AttributeBlocksEnd::ReplyEnded;

    BlockState state = BlockState::Header;
    char line[kAttributeLineBuffer];
    size_t askText = 0;
    for (;;) {
        switch (state) {
        case BlockState::Header:
            if (ch == '+') {
                state = BlockState::Name;
                break;
            }
            if (ch == '.')
                return replyLength == LengthDotTerminated ? AttributeBlocksEnd::ReplyEnded
                                                          : AttributeBlocksEnd::Failed;
            return AttributeBlocksEnd::Failed;

        case BlockState::Name: {
            r = ReadUntil(slot, line, sizeof line, ':');
            const std::string_view name(line, r > 0 ? static_cast<size_t>(r - 1) : 0);
            if (name == "INFO") {
                ReadBytes(slot, &ch, 1);
                return AttributeBlocksEnd::NextItem;
            }
            Count(blockCount);
            if (name == "ADMIN") {
                Attributes().adminItem = ReadHeaderItem(slot, AttributesOrEmpty().adminItem);
                state = BlockState::Admin;
            } else if (name == "ABSTRACT") {
                Attributes().abstractItem = ReadHeaderItem(slot, AttributesOrEmpty().abstractItem);
                state = BlockState::Abstract;
            } else {
                DropLine(slot);
                state = name == "VIEWS" ? BlockState::Views
                        : name == "ASK" ? BlockState::Ask
                                        : BlockState::Skip;
            }
            break;
        }

        case BlockState::Admin:
        case BlockState::Abstract:
        case BlockState::Views:
        case BlockState::Ask:
        case BlockState::Skip: {
            ch = ' ';
            ReadBytes(slot, &ch, 1);
            if (ch != ' ') {
                state = BlockState::Header;
                break;
            }
            r = ReadLine(slot, line, sizeof line);
            if (r == ToInt(ReadResult::EndOfData))
                return AttributeBlocksEnd::ReplyEnded;
            if (r < 0)
                return AttributeBlocksEnd::Failed;
            const std::string_view text = CutLine(line, r);
            if (state != BlockState::Skip && HasAttributes()) {
                const GopherPlusAttributes& a = AttributesOrEmpty();
                if (TextSize(a) + askText + text.size() + 1 > kAttributeTextLimit ||
                    a.views.size() >= kAttributeListLimit ||
                    a.askBlock.size() >= kAttributeListLimit)
                    return AttributeBlocksEnd::Cut;
            }
            if (state == BlockState::Admin) {
                Attributes().adminText.append(text).push_back('\n');
            } else if (state == BlockState::Abstract) {
                Attributes().abstractText.append(text).push_back('\n');
            } else if (state == BlockState::Views) {
                Attributes().views.push_back(SplitViewLine(text));
            } else if (state == BlockState::Ask) {
                CGopherAskItem question = ParseAskLine(text);
                if (question.kind != AskUnknown) {
                    askText += question.prompt.size() + question.defaultText.size();
                    Attributes().askBlock.push_back(std::move(question));
                    Count(askCount);
                }
            }
            break;
        }

        default:
            ShowInternalError("Bad gopher plus state machine");
            return AttributeBlocksEnd::Failed;
        }
    }
}

} // namespace corvane
