#include "items/gopher_menu.h"

#include <ctime>
#include <utility>

namespace corvane {

CGopherItem* CGopherList::At(size_t index) const {
    return index < items_.size() ? items_[index].get() : nullptr;
}

CGopherItem* CGopherList::Append(std::unique_ptr<CGopherItem> item) {
    if (!item)
        return nullptr;
    items_.push_back(std::move(item));
    return items_.back().get();
}

CGopherItem* CGopherList::InsertFront(std::unique_ptr<CGopherItem> item) {
    if (!item)
        return nullptr;
    return items_.insert(items_.begin(), std::move(item))->get();
}

std::unique_ptr<CGopherItem> CGopherList::Replace(size_t index, std::unique_ptr<CGopherItem> item,
                                                  bool& replaced) {
    replaced = item && index < items_.size();
    if (replaced)
        items_[index].swap(item);
    return item;
}

std::unique_ptr<CGopherItem> CGopherList::Detach(size_t index) {
    if (index >= items_.size())
        return nullptr;
    std::unique_ptr<CGopherItem> item = std::move(items_[index]);
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    return item;
}

CGopherMenu::CGopherMenu() : fetchTime(static_cast<uint32_t>(std::time(nullptr))) {}

CGopherMenu::CGopherMenu(const CGopherItem& item)
    : sourceItem(item.Clone()), title(item.displayName),
      fetchTime(static_cast<uint32_t>(std::time(nullptr))) {}

void CGopherMenu::Changed() {
    changeCount = static_cast<uint16_t>(changeCount + 1u);
}

CGopherItem* CGopherMenu::Append(std::unique_ptr<CGopherItem> item) {
    CGopherItem* added = items.Append(std::move(item));
    if (added)
        Changed();
    return added;
}

CGopherItem* CGopherMenu::InsertFront(std::unique_ptr<CGopherItem> item) {
    CGopherItem* added = items.InsertFront(std::move(item));
    if (added)
        Changed();
    return added;
}

CGopherItem* CGopherMenu::At(int index) const {
    return index < 0 ? nullptr : items.At(static_cast<size_t>(index));
}

bool CGopherMenu::Replace(int index, std::unique_ptr<CGopherItem> item,
                          std::unique_ptr<CGopherItem>* old) {
    bool replaced = false;
    std::unique_ptr<CGopherItem> back =
        index < 0 ? std::move(item)
                  : items.Replace(static_cast<size_t>(index), std::move(item), replaced);
    if (replaced)
        Changed();
    if (old)
        *old = std::move(back);
    return replaced;
}

bool CGopherMenu::RemoveAt(int index) {
    return DetachAt(index) != nullptr;
}

std::unique_ptr<CGopherItem> CGopherMenu::DetachAt(int index) {
    if (index < 0)
        return nullptr;
    std::unique_ptr<CGopherItem> item = items.Detach(static_cast<size_t>(index));
    if (item)
        Changed();
    return item;
}

void CGopherMenu::Clear() {
    items.Clear();
    sourceItem.reset();
    title = "Untitled";
    fileName.clear();
}

} // namespace corvane
