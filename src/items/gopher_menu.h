// Ordered lists of items, and one menu as the browser shows it.
#pragma once

#include "items/gopher_item.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace corvane {

// An ordered list of owned items. Removing "without deleting" hands the item back.
// A null item is never stored: adding one adds nothing and gives nullptr.
class CGopherList {
public:
    CGopherList() = default;
    const char* RuntimeClassName() const { return "CGopherList"; }

    size_t Count() const { return items_.size(); }
    CGopherItem* At(size_t index) const;
    CGopherItem* Append(std::unique_ptr<CGopherItem> item);
    CGopherItem* InsertFront(std::unique_ptr<CGopherItem> item);
    // Puts `item` at `index` and hands back the old one; nothing changes (and
    // `item` comes back) when the index does not exist or `item` is null.
    std::unique_ptr<CGopherItem> Replace(size_t index, std::unique_ptr<CGopherItem> item,
                                         bool& replaced);
    std::unique_ptr<CGopherItem> Detach(size_t index);
    void Clear() { items_.clear(); }

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<std::unique_ptr<CGopherItem>> items_;
};

class CGopherMenu {
public:
    // A menu for no item (bookmarks, history).
    CGopherMenu();
    // A menu for `item`: its source item is a clone, its title the item's name.
    explicit CGopherMenu(const CGopherItem& item);

    // Every change below raises changeCount by one.
    CGopherItem* Append(std::unique_ptr<CGopherItem> item);
    CGopherItem* InsertFront(std::unique_ptr<CGopherItem> item);
    CGopherItem* At(int index) const;
    // Replaces without deleting: the old item comes back through `old`; false
    // and nothing changed when the index does not exist, and then `item` itself
    // comes back through `old`. Whatever `old` does not take is deleted.
    bool Replace(int index, std::unique_ptr<CGopherItem> item,
                 std::unique_ptr<CGopherItem>* old = nullptr);
    bool RemoveAt(int index);                         // and deletes it
    std::unique_ptr<CGopherItem> DetachAt(int index); // without deleting
    int Count() const { return static_cast<int>(items.Count()); }
    // Deletes every item and the source item; title "Untitled", no file name.
    // Leaves changeCount to the owner (bookmarks reset it themselves).
    void Clear();

    CGopherList items;
    std::unique_ptr<CGopherItem> sourceItem;
    std::string title;
    std::string fileName;
    uint32_t fetchTime = 0;
    uint16_t changeCount = 0;
    uint16_t hasGopherPlusItems = 0;
    int savedTopLine = 0;

private:
    // 16-bit, wrapping.
    void Changed();
};

} // namespace corvane
