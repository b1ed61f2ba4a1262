// An item's Gopher+ attributes packed into one run of bytes, as a menu keeps
// them for its entries until an entry's full item is made: lengths and
// texts back to back, no allocation per text, view or question.
#pragma once

#include "items/gopher_item.h"
#include "items/gopher_menu.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace corvane {

class StringArena;

// A text kept in a menu's string arena: where, and how long.
struct ArenaText {
    uint32_t position = 0;
    uint32_t length = 0;
};

// Builds the record of one item, block line by block line; Clear starts
// the next item and keeps the memory.
class AttributeRecordWriter {
public:
    enum class HeaderItem { Admin, Abstract };

    void Clear();
    void AppendAdminLine(std::string_view line);
    void AppendAbstractLine(std::string_view line);
    // The item a header line names; nullptr for a header that names none.
    void SetHeaderItem(HeaderItem which, const ItemFields* fields);
    // A view; `languageName` of length 0 when it is the language code itself.
    void AddView(std::string_view viewType, std::string_view language, std::string_view sizeText,
                 int32_t sizeBytes, ArenaText languageName);
    void AddQuestion(const CGopherAskItem& question);

    size_t TextBytes() const { return adminText_.size() + abstractText_.size(); }
    size_t ViewCount() const { return viewCount_; }
    size_t QuestionCount() const { return questionCount_; }

    // The record, its length in front; valid until the next change.
    std::string_view Finish();

private:
    std::string adminText_;
    std::string abstractText_;
    std::string headerItems_[2];
    bool hasHeaderItem_[2] = {false, false};
    std::string views_;
    size_t viewCount_ = 0;
    std::string questions_;
    size_t questionCount_ = 0;
    std::string record_;
};

// The record (without its length) that Finish put at `position` of `arena`.
std::string_view RecordAt(const StringArena& arena, uint32_t position);
// The record in Finish's bytes, without its length.
std::string_view RecordBody(std::string_view finished);
// Gives `item` the attributes of `record` (as Finish made it, without its
// length); language names are read from `arena`.
void ApplyAttributeRecord(std::string_view record, const StringArena& arena, CGopherItem& item);

} // namespace corvane
