// The reader of Gopher+ attribute blocks, and where it puts what it reads:
// an item's own attributes, or the records of a menu's entries.
#pragma once

#include "items/gopher_item.h"
#include "items/gopher_menu.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace corvane {

class AttributeSink {
public:
    enum class HeaderItem { Admin, Abstract };

    virtual ~AttributeSink() = default;
    // Bytes of admin and abstract text, views and questions kept so far.
    virtual size_t TextBytes() const = 0;
    virtual size_t ViewCount() const = 0;
    virtual size_t QuestionCount() const = 0;

    virtual void AddAdminLine(std::string_view line) = 0;
    virtual void AddAbstractLine(std::string_view line) = 0;
    // A VIEWS line, its leading blank and line end removed.
    virtual void AddView(std::string_view line) = 0;
    virtual void AddQuestion(CGopherAskItem question) = 0;
    // The item an ADMIN or ABSTRACT header line names; nullptr when the
    // line names none. Fields are valid during the call only.
    virtual void SetHeaderItem(HeaderItem which, const ItemFields* fields) = 0;
};

} // namespace corvane
