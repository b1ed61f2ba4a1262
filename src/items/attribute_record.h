// An item's Gopher+ attributes packed into one run of bytes, as a menu keeps
// them for its entries until an entry's full item is made: lengths and
// texts back to back, no allocation per text, view or question.
#pragma once

#include "items/gopher_item.h"
#include "items/gopher_menu.h"

#include <cstdint>
#include <memory>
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

    size_t TextBytes() const { return adminText_.Size() + abstractText_.Size(); }
    size_t ViewCount() const { return viewCount_; }
    size_t QuestionCount() const { return questionCount_; }

    // The record, its length in front; valid until the next change.
    std::string_view Finish();

private:
    // A run of bytes grown by appends that are written inline; Clear
    // keeps its memory.
    class Bytes {
    public:
        void Clear() { size_ = 0; }
        size_t Size() const { return size_; }
        std::string_view View() const { return {data_.get(), size_}; }
        // Room for `count` more bytes, to be written at the pointer given
        // and committed with Grown.
        char* Reserve(size_t count) {
            if (count > capacity_ - size_)
                Enlarge(count);
            return data_.get() + size_;
        }
        void Grown(const char* end) { size_ = static_cast<size_t>(end - data_.get()); }

    private:
        void Enlarge(size_t count);

        std::unique_ptr<char[]> data_;
        size_t size_ = 0;
        size_t capacity_ = 0;
    };

    void AppendLine(Bytes& text, std::string_view line);

    Bytes adminText_;
    Bytes abstractText_;
    Bytes headerItems_[2];
    bool hasHeaderItem_[2] = {false, false};
    Bytes views_;
    size_t viewCount_ = 0;
    Bytes questions_;
    size_t questionCount_ = 0;
    Bytes record_;
};

// The record (without its length) that Finish put at `position` of `arena`.
std::string_view RecordAt(const StringArena& arena, uint32_t position);
// The record in Finish's bytes, without its length.
std::string_view RecordBody(std::string_view finished);
// Gives `item` the attributes of `record` (as Finish made it, without its
// length); language names are read from `arena`.
void ApplyAttributeRecord(std::string_view record, const StringArena& arena, CGopherItem& item);

} // namespace corvane
