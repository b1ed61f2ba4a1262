/*
 * Keeps a menu's entries as small slots with their texts in a shared arena, and makes a
 * CGopherItem for a compact entry when At first asks for it. From then on the slot holds the
 * pointer and the list owns the item; fullItems_ counts such slots and has to follow each change
 * to them. Slots manages the array, by realloc while small and in reserved address space when
 * large. CGopherMenu wraps the list and raises changeCount when an entry is added, replaced or
 * removed through it.
 */
#include "items/gopher_menu.h"

#include "items/attribute_record.h"
#include "items/large_block.h"
#include "items/small_bytes.h"
#include "platform/catalogue.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <new>
#include <utility>

namespace corvane {

namespace {

// Slot arrays from this size on grow in place in a reserved block, which
// has room for every entry a menu can hold and the two lines a menu may
// get besides (the note that it was cut, the line back to the previous
// menu), in whole huge pages.
constexpr size_t kSlotBytes = 16;
// 64 KiB is 4096 slots of 16 bytes, so the move comes when 2048 slots are full and one more is
// added.
constexpr size_t kReservedFrom = 64 * 1024;
constexpr size_t kReservation =
    ((size_t{kMenuEntryLimit} + 2) * kSlotBytes + kHugeBlock - 1) / kHugeBlock * kHugeBlock;

char MarkOf(const CGopherItem& item) {
    if (item.Has(HasAsk))
        return '?';
    return item.Has(GopherPlus) ? '+' : '\0';
}

} // namespace

ItemFields ItemFieldsOf(const CGopherItem& item) {
    return {item.type, item.displayName, item.selector, item.host, item.port, MarkOf(item)};
}

CGopherList::Slots::~Slots() {
    FreeData();
}

// The two kinds of memory are not interchangeable; a reservation is released by its full length,
// not by the part committed.
void CGopherList::Slots::FreeData() {
    if (reserved_)
        ReleaseBlock(data_, limit_);
    else
        std::free(data_);
}

// False means no address space was given, and the caller may still go on with realloc; a failed
// commit throws. In both cases the old array is still in place, because it is freed after the
// copy.
bool CGopherList::Slots::MoveToReservation(size_t limit, size_t committed) {
    void* reserved = ReserveBlock(limit);
    if (!reserved)
        return false;
    if (!CommitBlock(reserved, 0, committed)) {
        ReleaseBlock(reserved, limit);
        throw std::bad_alloc();
    }
    if (size_)
        std::memcpy(reserved, data_, size_ * sizeof(Slot));
    FreeData();
    data_ = static_cast<Slot*>(reserved);
    capacity_ = committed / sizeof(Slot);
    reserved_ = true;
    limit_ = limit;
    return true;
}

void CGopherList::Slots::Grow() {
    static_assert(sizeof(Slot) == kSlotBytes);
    const size_t bytes = capacity_ * sizeof(Slot);
    if (reserved_) {
        // Doubling up to a huge page, then a huge page at a time.
        const size_t grown = bytes < kHugeBlock ? bytes * 2 : bytes + kHugeBlock;
        if (grown <= limit_) {
            if (!CommitBlock(data_, bytes, grown))
                throw std::bad_alloc();
            capacity_ = grown / sizeof(Slot);
            return;
        }
        // The reservation is full, so a block twice as large takes over. realloc is no way out
        // here, as the data did not come from malloc.
        if (!MoveToReservation(limit_ * 2, grown))
            throw std::bad_alloc();
        return;
    }
    const size_t capacity = capacity_ ? capacity_ * 2 : 16;
    // Where no address space is given, realloc goes on.
    if (capacity * sizeof(Slot) >= kReservedFrom &&
        MoveToReservation(kReservation, capacity * sizeof(Slot)))
        return;
    // On failure realloc leaves the old block as it was, so the throw loses no slot.
    void* grown = std::realloc(data_, capacity * sizeof(Slot));
    if (!grown)
        throw std::bad_alloc();
    data_ = static_cast<Slot*>(grown);
    if (bytes >= kPrefaultFrom)
        Prefault(data_ + capacity_, (capacity - capacity_) * sizeof(Slot));
    capacity_ = capacity;
}

// Growing comes first, so a throw leaves the list unchanged. `slot` must not lie in this array,
// which Grow may move.
void CGopherList::Slots::push_back(const Slot& slot) {
    if (size_ == capacity_)
        Grow();
    data_[size_++] = slot;
}

void CGopherList::Slots::push_front(const Slot& slot) {
    if (size_ == capacity_)
        Grow();
    std::memmove(data_ + 1, data_, size_ * sizeof(Slot));
    data_[0] = slot;
    ++size_;
}

// Needs index < size_, or the count would wrap; Detach makes sure of it through At.
void CGopherList::Slots::erase(size_t index) {
    std::memmove(data_ + index, data_ + index + 1, (size_ - index - 1) * sizeof(Slot));
    --size_;
}

// The pointer's bytes lie over the start of the slot, and hostLength, set after the copy, marks it
// as holding a full item. Copying a slot does not copy the item.
CGopherList::Slot CGopherList::FullSlot(CGopherItem* item) {
    Slot slot;
    // NOLINTNEXTLINE(bugprone-sizeof-expression): the slot holds the pointer itself.
    std::memcpy(static_cast<void*>(&slot), &item, sizeof item);
    slot.hostLength = kHoldsFullItem;
    return slot;
}

// The loop stops once the last full item is found, so a count that is too low would leak items.
// The slots still hold the old pointers and have to be dropped right after.
void CGopherList::DeleteFullItems() {
    // Walking a large listing's slots only to find no full item is skipped.
    for (size_t i = 0; fullItems_ > 0 && i < slots_.size(); ++i) {
        if (CGopherItem* item = FullItem(slots_[i])) {
            delete item;
            --fullItems_;
        }
    }
    fullItems_ = 0;
}

CGopherList::~CGopherList() {
    DeleteFullItems();
}

// Name, selector and record lie back to back, so one position finds all three: with strings at
// 100, a name of 5 and a selector of 8 bytes, the selector is at 105 and the record at 113.
CGopherItem* CGopherList::Make(const Slot& slot) const {
    const std::string_view name = strings_.Get(slot.strings, slot.displayNameLength);
    const std::string_view selector =
        strings_.Get(slot.strings + slot.displayNameLength, slot.selectorLength);
    std::unique_ptr<CGopherItem> item =
        CreateItem(slot.type, name, slot.port, strings_.Get(slot.host, slot.hostLength), selector,
                   ShownMark(slot.mark));
    if (item && HoldsRecord(slot.mark)) {
        const uint32_t record = slot.strings + slot.displayNameLength + slot.selectorLength;
        try {
            TakeRecord(*item, RecordAt(strings_, record));
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }
    if (item && Secure(item->host, item->port))
        item->flags |= OverTls;
    return item.release();
}

// The order matters: MarkAttributesFetched looks at the views the record brought, and takes the
// plus marker away when there are none. Run last, MarkGopherPlus would put it back.
void CGopherList::TakeRecord(CGopherItem& item, std::string_view record) const {
    ApplyAttributeRecord(record, strings_, item);
    item.MarkGopherPlus();
    item.MarkAttributesFetched();
}

void CGopherList::SetSecurePeer(std::string host, uint16_t port) {
    secureHost_ = std::move(host);
    securePort_ = port;
}

// Puts the full item in place of the compact slot, so later calls give the same pointer and
// changes to the item last. When memory runs out the slot stays compact, and a later call can try
// again.
CGopherItem* CGopherList::At(size_t index) const {
    if (index >= slots_.size())
        return nullptr;
    Slot& slot = slots_[index];
    if (CGopherItem* item = FullItem(slot))
        return item;
    CGopherItem* item = Make(slot);
    if (item) {
        slot = FullSlot(item);
        ++fullItems_;
    }
    return item;
}

// Entries whose host is still remembered share one copy in the arena. The remembered hosts form a
// ring, where a new one overwrites the oldest once all places are taken; an overwritten host is
// stored again if it comes back.
uint32_t CGopherList::AddOtherHost(std::string_view host) {
    for (int i = 0; i < knownHostCount_; ++i) {
        if (SameHost(knownHosts_[i], host)) {
            lastKnownHost_ = i;
            return knownHosts_[i].position;
        }
    }
    const uint32_t position = strings_.Add(host);
    lastKnownHost_ = nextKnownHost_;
    // The view is of the arena's copy, as the caller's text may be gone by the next call.
    knownHosts_[lastKnownHost_] = {position, strings_.Get(position, host.size())};
    nextKnownHost_ = (nextKnownHost_ + 1) % kKnownHosts;
    knownHostCount_ = std::min(knownHostCount_ + 1, kKnownHosts);
    return position;
}

// Lengths are narrowed to 8 and 16 bits, so callers first rule out NeedsFullItem. `strings` must
// point at the name with the selector right behind it.
void CGopherList::PushCompact(const ItemFields& f, char mark, uint32_t strings) {
    Slot slot;
    slot.type = f.type;
    slot.mark = mark;
    slot.port = f.port;
    slot.strings = strings;
    slot.displayNameLength = static_cast<uint8_t>(f.displayName.size());
    slot.selectorLength = static_cast<uint16_t>(f.selector.size());
    slot.host = AddHost(f.host);
    slot.hostLength = static_cast<uint8_t>(f.host.size());
    slots_.push_back(slot);
}

bool CGopherList::AppendFields(const ItemFields& f) {
    // What does not fit the compact form is kept as a full item.
    if (NeedsFullItem(f)) {
        std::unique_ptr<CGopherItem> item =
            CreateItem(f.type, f.displayName, f.port, f.host, f.selector, f.mark);
        try {
            return Append(std::move(item)) != nullptr;
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    try {
        // Other marks mean no more than none, and leave room for the record marks.
        PushCompact(f, f.mark == '+' || f.mark == '?' ? f.mark : '\0',
                    strings_.Add(f.displayName, f.selector));
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// `record` comes with its length in front: the arena keeps that for RecordAt, while a full item is
// given the record at once, without it.
bool CGopherList::AppendWithAttributes(const ItemFields& f, std::string_view record,
                                       bool hasViews) {
    try {
        if (NeedsFullItem(f)) {
            std::unique_ptr<CGopherItem> item =
                CreateItem(f.type, f.displayName, f.port, f.host, f.selector, f.mark);
            if (!item)
                return false;
            TakeRecord(*item, RecordBody(record));
            return Append(std::move(item)) != nullptr;
        }
        // The mark also says whether there are views, so AttributesAt can answer without unpacking
        // the record.
        const char mark = f.mark == '?' ? (hasViews ? kRecordAskWithViews : kRecordAskWithoutViews)
                                        : (hasViews ? kRecordWithViews : kRecordWithoutViews);
        PushCompact(f, mark, strings_.Add(f.displayName, f.selector, record));
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// A full item gives NotRead even when it has attributes; its own flags tell.
CGopherList::EntryAttributes CGopherList::AttributesAt(size_t index) const {
    if (index >= slots_.size() || FullItem(slots_[index]))
        return EntryAttributes::NotRead;
    switch (slots_[index].mark) {
    case kRecordWithViews:
    case kRecordAskWithViews:
        return EntryAttributes::WithViews;
    case kRecordWithoutViews:
    case kRecordAskWithoutViews:
        return EntryAttributes::WithoutViews;
    default:
        return EntryAttributes::NotRead;
    }
}

std::optional<uint32_t> CGopherList::KeepText(std::string_view text) {
    try {
        return strings_.Add(text);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

CGopherItem* CGopherList::Append(std::unique_ptr<CGopherItem> item) {
    if (!item)
        return nullptr;
    if (Secure(item->host, item->port))
        item->flags |= OverTls;
    // The item is released after push_back, so it is still freed if growing throws.
    slots_.push_back(FullSlot(item.get()));
    ++fullItems_;
    return item.release();
}

CGopherItem* CGopherList::InsertFront(std::unique_ptr<CGopherItem> item) {
    if (!item)
        return nullptr;
    slots_.push_front(FullSlot(item.get()));
    ++fullItems_;
    return item.release();
}

std::unique_ptr<CGopherItem> CGopherList::Replace(size_t index, std::unique_ptr<CGopherItem> item,
                                                  bool& replaced) {
    // At turns a compact entry into a full item, so there is one to hand back. One full item then
    // takes the place of another, and fullItems_ stays.
    replaced = item && At(index) != nullptr;
    if (!replaced)
        return item;
    std::unique_ptr<CGopherItem> old(FullItem(slots_[index]));
    slots_[index] = FullSlot(item.release());
    return old;
}

std::unique_ptr<CGopherItem> CGopherList::Detach(size_t index) {
    if (!At(index))
        return nullptr;
    std::unique_ptr<CGopherItem> item(FullItem(slots_[index]));
    slots_.erase(index);
    --fullItems_;
    return item;
}

void CGopherList::Clear() {
    DeleteFullItems();
    slots_.clear();
    strings_.Clear();
    // The known hosts are positions and views in the arena just emptied; kept, they would give new
    // entries stale text.
    knownHostCount_ = 0;
    nextKnownHost_ = 0;
    lastKnownHost_ = 0;
}

CGopherMenu::CGopherMenu() : fetchTime(static_cast<uint32_t>(std::time(nullptr))) {}

CGopherMenu::CGopherMenu(const CGopherItem& item)
    : sourceItem(item.Clone()), title(item.displayName),
      fetchTime(static_cast<uint32_t>(std::time(nullptr))) {}

// Wraps from 65535 to 0, so compare counts for being different, not for which is larger.
void CGopherMenu::Changed() {
    changeCount = static_cast<uint16_t>(changeCount + 1u);
}

CGopherItem* CGopherMenu::Append(std::unique_ptr<CGopherItem> item) {
    CGopherItem* added = items.Append(std::move(item));
    if (added)
        Changed();
    return added;
}

bool CGopherMenu::AppendFields(const ItemFields& fields) {
    const bool added = items.AppendFields(fields);
    if (added)
        Changed();
    return added;
}

bool CGopherMenu::AppendWithAttributes(const ItemFields& fields, std::string_view record,
                                       bool hasViews) {
    const bool added = items.AppendWithAttributes(fields, record, hasViews);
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

// `old` receives the item that was replaced or, when nothing was, the new item back. Without `old`
// that item is deleted here.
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

// The detached item is destroyed at once, so pointers to it from At end here.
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
    title = CatalogueText("Untitled");
    fileName.clear();
}

} // namespace corvane
