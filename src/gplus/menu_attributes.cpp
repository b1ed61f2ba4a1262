/*
 * Packs the views and header items of a menu's entries into the record writer. Language names are
 * sought first among the recent codes, then in the menu's map, and last in the settings; the
 * records refer to one copy in the list.
 */
#include "gplus/menu_attributes.h"

#include "gplus/view_line.h"
#include "items/small_bytes.h"

namespace corvane {

void MenuAttributeSink::AddView(std::string_view line) {
    const ViewLineParts parts = SplitViewParts(line);
    record_.AddView(parts.viewType, parts.language, parts.sizeText, SizeBytesOf(parts.sizeText),
                    LanguageName(parts.language));
}

void MenuAttributeSink::SetHeaderItem(HeaderItem which, const ItemFields* fields) {
    record_.SetHeaderItem(which == HeaderItem::Admin ? AttributeRecordWriter::HeaderItem::Admin
                                                     : AttributeRecordWriter::HeaderItem::Abstract,
                          fields);
}

ArenaText MenuAttributeSink::LanguageName(std::string_view code) {
    if (code.empty())
        return {};
    // A slot not yet filled has an empty code and cannot match, as an empty code has returned
    // above.
    for (const RecentCode& recent : recent_)
        if (recent.code.size() == code.size() &&
            SameBytes(recent.code.data(), code.data(), code.size()))
            return recent.name;
    auto known = languageNames_.find(code);
    if (known == languageNames_.end()) {
        const std::string key(code);
        const std::string name = LanguageNameOf(key);
        ArenaText kept;
        if (name != key) {
            // Where memory runs out the code stands for its name.
            if (const std::optional<uint32_t> position = list_.KeepText(name))
                kept = {*position, static_cast<uint32_t>(name.size())};
        }
        // A length of 0 is stored too, so the settings are asked once per code.
        known = languageNames_.emplace(key, kept).first;
    }
    // The slots are filled in turn: a fifth code replaces the first, however often that one was
    // found.
    RecentCode& recent = recent_[nextRecent_];
    nextRecent_ = (nextRecent_ + 1) % kRecentCodes;
    recent.code.assign(code);
    recent.name = known->second;
    return recent.name;
}

} // namespace corvane
