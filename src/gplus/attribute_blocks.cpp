// The reader of an item's Gopher+ attribute blocks.
#include "gplus/attribute_blocks.h"

#include "gplus/ask_line.h"
#include "gplus/menu_attributes.h"
#include "gplus/view_line.h"
#include "items/gopher_item.h"
#include "net/connection_table.h"
#include "net/document_transfer.h"
#include "net/in_place_reads.h"
#include "platform/desktop.h"
#include "retrieval/listing_line.h"

#include <limits>
#include <string_view>

namespace corvane {

namespace {

constexpr int kAttributeLineBuffer = 512;

// Bytes of text an item keeps over its ADMIN, ABSTRACT and ASK blocks.
constexpr size_t kAttributeTextLimit = 1024 * 1024;
// Views, and ASK questions, an item keeps.
constexpr size_t kAttributeListLimit = 1000;

enum class BlockState { Header, Name, Admin, Abstract, Views, Ask, Skip };

// 16-bit counters that stop at their maximum instead of wrapping negative.
void Count(int16_t* counter) {
    if (counter && *counter < std::numeric_limits<int16_t>::max())
        ++*counter;
}

// Drops the rest of a header line (read as text, which takes the same
// bytes as a line and scans them once).
void DropLine(InPlaceReader& in) {
    char line[kAttributeLineBuffer];
    std::string_view dropped;
    in.ReadText(line, sizeof line, dropped);
}

// After "+ADMIN:" or "+ABSTRACT:": a blank starts the entry of the item
// the block names, read from this line alone; anything else is the end of
// the header line.
void ReadHeaderItem(int slot, InPlaceReader& in, AttributeSink& sink,
                    AttributeSink::HeaderItem which) {
    char ch = 0;
    const int r = in.ReadByte(ch);
    if (r == 1 && ch == ' ') {
        in.Settle();
        ListingLine line;
        EntryFields entry;
        const bool read =
            line.Judge(line.Read(slot), ListingLine::Form::HeaderItem, entry) == LineVerdict::Entry;
        sink.SetHeaderItem(which, read ? &entry : nullptr);
        return;
    }
    // A bare line feed already ended the line; reading on would eat the next one.
    if (!(r == 1 && ch == '\n'))
        DropLine(in);
}

// An item's own attributes.
class ItemSink final : public AttributeSink {
public:
    explicit ItemSink(CGopherItem& item) : item_(item) {}
    size_t TextBytes() const override {
        const GopherPlusAttributes& a = item_.AttributesOrEmpty();
        return a.adminText.size() + a.abstractText.size();
    }
    size_t ViewCount() const override { return item_.AttributesOrEmpty().views.size(); }
    size_t QuestionCount() const override { return item_.AttributesOrEmpty().askBlock.size(); }
    void AddAdminLine(std::string_view line) override {
        item_.Attributes().adminText.append(line).push_back('\n');
    }
    void AddAbstractLine(std::string_view line) override {
        item_.Attributes().abstractText.append(line).push_back('\n');
    }
    void AddView(std::string_view line) override {
        item_.Attributes().views.push_back(SplitViewLine(line));
    }
    void AddQuestion(CGopherAskItem question) override {
        item_.Attributes().askBlock.push_back(std::move(question));
    }
    void SetHeaderItem(HeaderItem which, const ItemFields* f) override {
        std::shared_ptr<CGopherItem> header;
        if (f)
            header = CreateItem(f->type, f->displayName, f->port, f->host, f->selector, f->mark);
        GopherPlusAttributes& a = item_.Attributes();
        (which == HeaderItem::Admin ? a.adminItem : a.abstractItem) = std::move(header);
    }

private:
    CGopherItem& item_;
};

// The reader for any sink; a sink of a final class has its calls made
// directly.
template <typename Sink>
AttributeBlocksEnd ReadBlocks(int slot, int32_t replyLength, Sink& sink, int16_t* blockCount,
                              int16_t* askCount) {
    if (blockCount)
        *blockCount = 0;
    if (askCount)
        *askCount = 0;
    InPlaceReader in(slot);
    char ch = 0;
    int r = in.ReadByte(ch);
    if (r < 0)
        return AttributeBlocksEnd::Failed;
    if (r == ToInt(ReadResult::EndOfData))
        return AttributeBlocksEnd::ReplyEnded;

    BlockState state = BlockState::Header;
    // Lines that run past the receive buffer are gathered here.
    char buffer[kAttributeLineBuffer];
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
            std::string_view name;
            in.ReadUntil(buffer, sizeof buffer, ':', name);
            if (name == "INFO") {
                in.ReadByte(ch);
                return AttributeBlocksEnd::NextItem;
            }
            Count(blockCount);
            if (name == "ADMIN") {
                ReadHeaderItem(slot, in, sink, AttributeSink::HeaderItem::Admin);
                state = BlockState::Admin;
            } else if (name == "ABSTRACT") {
                ReadHeaderItem(slot, in, sink, AttributeSink::HeaderItem::Abstract);
                state = BlockState::Abstract;
            } else {
                state = name == "VIEWS" ? BlockState::Views
                        : name == "ASK" ? BlockState::Ask
                                        : BlockState::Skip;
                DropLine(in);
            }
            break;
        }

        case BlockState::Admin:
        case BlockState::Abstract:
        case BlockState::Views:
        case BlockState::Ask:
        case BlockState::Skip: {
            ch = ' ';
            in.ReadByte(ch);
            if (ch != ' ') {
                state = BlockState::Header;
                break;
            }
            std::string_view text;
            r = in.ReadText(buffer, sizeof buffer, text);
            if (r == ToInt(ReadResult::EndOfData))
                return AttributeBlocksEnd::ReplyEnded;
            if (r < 0)
                return AttributeBlocksEnd::Failed;
            if (state != BlockState::Skip &&
                (sink.TextBytes() + askText + text.size() + 1 > kAttributeTextLimit ||
                 sink.ViewCount() >= kAttributeListLimit ||
                 sink.QuestionCount() >= kAttributeListLimit))
                return AttributeBlocksEnd::Cut;
            if (state == BlockState::Admin) {
                sink.AddAdminLine(text);
            } else if (state == BlockState::Abstract) {
                sink.AddAbstractLine(text);
            } else if (state == BlockState::Views) {
                sink.AddView(text);
            } else if (state == BlockState::Ask) {
                CGopherAskItem question = ParseAskLine(text);
                if (question.kind != AskUnknown) {
                    askText += question.prompt.size() + question.defaultText.size();
                    sink.AddQuestion(std::move(question));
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

} // namespace

AttributeBlocksEnd CGopherItem::ParseAttributeBlocks(int slot, int32_t replyLength,
                                                     int16_t* blockCount, int16_t* askCount) {
    ItemSink sink(*this);
    return ReadBlocks(slot, replyLength, sink, blockCount, askCount);
}

AttributeBlocksEnd ReadAttributeBlocks(int slot, int32_t replyLength, MenuAttributeSink& sink,
                                       int16_t* blockCount, int16_t* askCount) {
    return ReadBlocks(slot, replyLength, sink, blockCount, askCount);
}

} // namespace corvane
