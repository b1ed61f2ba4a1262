// The attributes of a Gopher+ menu's entries as they are read: each
// entry's packed into one record for the menu to keep, the language names
// of its views looked up once per menu and kept with the menu's strings.
#pragma once

#include "gplus/attribute_blocks.h"
#include "items/attribute_record.h"

#include <functional>
#include <map>
#include <string>

namespace corvane {

class MenuAttributeSink : public AttributeSink {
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
    // The code asked for last: most menus name one language throughout.
    std::string lastCode_;
    ArenaText lastName_;
};

} // namespace corvane
