// Ordered lists of items, and one menu as the browser shows it.
#pragma once

#include "items/gopher_item.h"
#include "items/small_bytes.h"
#include "items/string_arena.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace corvane {

// A menu keeps at most this many entries read from a server or a file; the
// rest of a longer listing is not read.
inline constexpr int kMenuEntryLimit = 1000000;

// The fields of a menu line as read: what an item is made from, and what a
// compact entry gives back. `mark` is the Gopher+ mark ('+', '?' or other).
struct ItemFields {
    char type = 0;
    std::string_view displayName;
    std::string_view selector;
    std::string_view host;
    uint16_t port = 70;
    char mark = 0;
};

// The fields of a full item; its mark from its flags ('?' with HasAsk, '+'
// for another Gopher+ item).
ItemFields ItemFieldsOf(const CGopherItem& item);

// An ordered list of owned items. Removing "without deleting" hands the item back.
// A null item is never stored: adding one adds nothing and gives nullptr.
//
// Entries read from a listing are kept compact: their fields in a string
// arena shared by the list (one copy of each host), their tag, images and
// flags derived from the type and mark. The full item is made the first
// time it is asked for (At, iteration) and kept from then on, so a pointer
// handed out stays valid until the item is removed.
class CGopherList {
public:
    CGopherList() = default;
    ~CGopherList();
    CGopherList(const CGopherList&) = delete;
    CGopherList& operator=(const CGopherList&) = delete;
    const char* RuntimeClassName() const { return "CGopherList"; }

    size_t Count() const { return slots_.size(); }
    // The full item; nullptr for an index that does not exist, or when
    // memory runs out making it.
    CGopherItem* At(size_t index) const;
    // The entry's full item when one was made, else nullptr; never makes one.
    const CGopherItem* ExistingItem(size_t index) const {
        return index < slots_.size() ? FullItem(slots_[index]) : nullptr;
    }
    // How many entries hold a full item.
    size_t FullItemCount() const { return fullItems_; }
    // The fields of an entry, without making its full item.
    ItemFields FieldsAt(size_t index) const {
        if (index >= slots_.size())
            return {};
        const Slot& slot = slots_[index];
        if (const CGopherItem* item = FullItem(slot))
            return ItemFieldsOf(*item);
        return {slot.type,
                strings_.Get(slot.strings, slot.displayNameLength),
                strings_.Get(slot.strings + slot.displayNameLength, slot.selectorLength),
                strings_.Get(slot.host, slot.hostLength),
                slot.port,
                ShownMark(slot.mark)};
    }
    CGopherItem* Append(std::unique_ptr<CGopherItem> item);
    // A compact entry; false (and nothing added) when memory runs out.
    bool AppendFields(const ItemFields& fields);
    // A compact entry whose Gopher+ attributes were read with it: `record`
    // (from an AttributeRecordWriter) is kept beside its strings, and its
    // full item is made from both, marked AttributesFetched. `fields.mark`
    // is the item's final mark. False when memory runs out.
    bool AppendWithAttributes(const ItemFields& fields, std::string_view record, bool hasViews);
    // Whether a compact entry came with its attributes, and views among them.
    enum class EntryAttributes : uint8_t { NotRead, WithViews, WithoutViews };
    EntryAttributes AttributesAt(size_t index) const;
    // Keeps a text with the entries' strings, for the records to name.
    // Nothing when memory runs out.
    std::optional<uint32_t> KeepText(std::string_view text);
    CGopherItem* InsertFront(std::unique_ptr<CGopherItem> item);
    // Puts `item` at `index` and hands back the old one; nothing changes (and
    // `item` comes back) when the index does not exist or `item` is null.
    std::unique_ptr<CGopherItem> Replace(size_t index, std::unique_ptr<CGopherItem> item,
                                         bool& replaced);
    std::unique_ptr<CGopherItem> Detach(size_t index);
    void Clear();

    // Iteration gives each item's full object (CGopherItem*), made as needed.
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = CGopherItem*;
        using difference_type = std::ptrdiff_t;
        using pointer = CGopherItem* const*;
        using reference = CGopherItem*;
        Iterator(const CGopherList* list, size_t index) : list_(list), index_(index) {}
        CGopherItem* operator*() const { return list_->At(index_); }
        Iterator& operator++() {
            ++index_;
            return *this;
        }
        bool operator==(const Iterator& other) const { return index_ == other.index_; }
        bool operator!=(const Iterator& other) const { return index_ != other.index_; }

    private:
        const CGopherList* list_;
        size_t index_;
    };
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, slots_.size()}; }

private:
    // 16 bytes per entry: the compact fields, or (hostLength kHoldsFullItem)
    // the owned full item's pointer in the first eight bytes.
    struct Slot {
        uint32_t strings = 0; // the display name, the selector right after it
        uint32_t host = 0;
        uint16_t selectorLength = 0;
        uint16_t port = 0;
        uint8_t displayNameLength = 0;
        uint8_t hostLength = 0;
        char type = 0;
        char mark = 0;
    };
    static_assert(sizeof(Slot) == 16);
    static_assert(std::is_trivially_copyable_v<Slot>);
    static constexpr uint8_t kHoldsFullItem = UINT8_MAX;
    // Marks of entries kept with an attribute record after their selector;
    // other entries keep '+', '?' or 0.
    static constexpr char kRecordWithViews = 1;
    static constexpr char kRecordWithoutViews = 2;
    static constexpr char kRecordAskWithViews = 3;
    static constexpr char kRecordAskWithoutViews = 4;
    static char ShownMark(char mark) {
        if (static_cast<unsigned char>(mark - 1) < 4u)
            return mark >= kRecordAskWithViews ? '?' : '+';
        return mark;
    }
    static bool HoldsRecord(char mark) { return ShownMark(mark) != mark; }
    static CGopherItem* FullItem(const Slot& slot) {
        if (slot.hostLength != kHoldsFullItem)
            return nullptr;
        CGopherItem* item = nullptr;
        // NOLINTNEXTLINE(bugprone-sizeof-expression): the slot holds the pointer itself.
        std::memcpy(&item, &slot, sizeof item);
        return item;
    }
    static Slot FullSlot(CGopherItem* item);

    // A growable array of slots: small ones grow with realloc; from 64 KiB
    // on, one in address space of its own, with room for a whole menu's
    // entries, grows in place, in huge pages from 2 MiB on. A list longer
    // than any menu (a long history) moves once to twice the room.
    class Slots {
    public:
        Slots() = default;
        ~Slots();
        Slots(const Slots&) = delete;
        Slots& operator=(const Slots&) = delete;
        size_t size() const { return size_; }
        Slot& operator[](size_t i) const { return data_[i]; }
        void push_back(const Slot& slot);  // std::bad_alloc when full
        void push_front(const Slot& slot); // the same
        void erase(size_t index);
        void clear() { size_ = 0; }

    private:
        void Grow();
        // Moves the slots into a new reserved block of `limit` bytes with
        // `committed` of them usable; false when no address space is given.
        bool MoveToReservation(size_t limit, size_t committed);
        void FreeData();
        Slot* data_ = nullptr;
        size_t size_ = 0;
        size_t capacity_ = 0;
        bool reserved_ = false; // data_ is a reserved block
        size_t limit_ = 0;      // its size in bytes
    };

    CGopherItem* Make(const Slot& slot) const;
    // Whether the fields need a full item: they do not fit a slot.
    static bool NeedsFullItem(const ItemFields& f) {
        return f.displayName.size() > UINT8_MAX || f.host.size() >= kHoldsFullItem ||
               f.selector.size() > UINT16_MAX;
    }
    // Appends a compact slot for `f` whose texts start at `strings`.
    void PushCompact(const ItemFields& f, char mark, uint32_t strings);
    // Gives a new full item the attributes of its record.
    void TakeRecord(CGopherItem& item, std::string_view record) const;
    // Most entries name the host the one before named: that one is checked
    // inline.
    uint32_t AddHost(std::string_view host) {
        const KnownHost& last = knownHosts_[lastKnownHost_];
        if (knownHostCount_ > 0 && SameHost(last, host))
            return last.position;
        return AddOtherHost(host);
    }
    uint32_t AddOtherHost(std::string_view host);

    void DeleteFullItems();

    Slots slots_;
    // Slots that hold a full item; none in a listing only printed.
    mutable size_t fullItems_ = 0;
    StringArena strings_;
    // The last few distinct hosts and where they are: most listings name few.
    struct KnownHost {
        uint32_t position = 0;
        std::string_view bytes; // in the arena, which never moves them
    };
    static bool SameHost(const KnownHost& known, std::string_view host) {
        return known.bytes.size() == host.size() &&
               SameBytes(known.bytes.data(), host.data(), host.size());
    }
    static constexpr int kKnownHosts = 8;
    KnownHost knownHosts_[kKnownHosts];
    int knownHostCount_ = 0;
    int nextKnownHost_ = 0;
    int lastKnownHost_ = 0;
};

class CGopherMenu {
public:
    // A menu for no item (bookmarks, history).
    CGopherMenu();
    // A menu for `item`: its source item is a clone, its title the item's name.
    explicit CGopherMenu(const CGopherItem& item);

    // Every change below raises changeCount by one.
    CGopherItem* Append(std::unique_ptr<CGopherItem> item);
    bool AppendFields(const ItemFields& fields);
    bool AppendWithAttributes(const ItemFields& fields, std::string_view record, bool hasViews);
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
