// The attributes of a Gopher+ menu's entries as they are read: each
// entry's packed into one record for the menu to keep, the language names
// of its views looked up once per menu and kept with the menu's strings.
#pragma once

#include "gplus/attribute_blocks.h"
#include "items/attribute_record.h"

#include <cstddef>
#include <functional>
#include <map>
#include <string>

namespace corvane {

class MenuAttributeSink final : public AttributeSink {
public:
    explicit MenuAttributeSink(CGopherList& list) : list_(list) {}

    // Starts the next entry.
    void Clear() { record_.Clear(); }
    // The entry's record, for CGopherList::AppendWithAttributes.
    std::string_view Finish() { return record_.Finish(); }

    size_t TextBytes() const override { return record_.TextBytes(); }
    size_t ViewCount() const override { return record_.ViewCount(); }
    size_t QuestionCount() const override { return record_.QuestionCount(); }
    void AddAdminLine(std::string_view line) override { record_.AppendAdminLine(line); }
    void AddAbstractLine(std::string_view line) override { record_.AppendAbstractLine(line); }
    void AddView(std::string_view line) override;
    void AddQuestion(CGopherAskItem question) override { record_.AddQuestion(question); }
    void SetHeaderItem(HeaderItem which, const ItemFields* fields) override;

private:
    // The [Languages] name of `code` as kept in the list; length 0 when the
    // name is the code itself.
    ArenaText LanguageName(std::string_view code);

    CGopherList& list_;
    AttributeRecordWriter record_;
    std::map<std::string, ArenaText, std::less<>> languageNames_;
    // The codes asked for last: a menu names few languages throughout.
    struct RecentCode {
        std::string code;
        ArenaText name;
    };
    static constexpr size_t kRecentCodes = 4;
    RecentCode recent_[kRecentCodes];
    size_t nextRecent_ = 0;
};

// The blocks of one item from `slot` into a menu's record (as the design's
// ParseAttributeBlocks reads them into an item); the counters as there.
AttributeBlocksEnd ReadAttributeBlocks(int slot, int32_t replyLength, MenuAttributeSink& sink,
                                       int16_t* blockCount, int16_t* askCount);

} // namespace corvane
