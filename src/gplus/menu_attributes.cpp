#include "gplus/menu_attributes.h"

#include "gplus/view_line.h"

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
    if (code == lastCode_)
        return lastName_;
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
        known = languageNames_.emplace(key, kept).first;
    }
    lastCode_.assign(code);
    lastName_ = known->second;
    return lastName_;
}

} // namespace corvane
