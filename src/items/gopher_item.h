// One Gopher menu item and its five kinds.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

class CGopherMenu;
class CGopherSetup;
class ByteStream;
struct FetchTarget;

// A reference to one of the shared item images, by resource name; nullptr is
// "no image". The GUI loads the pixels once and finds them by this name.
using ImageRef = const char*;

// Item flags
inline constexpr uint16_t IconPressed = 0x01;
inline constexpr uint16_t GopherPlus = 0x02;
inline constexpr uint16_t HasAsk = 0x04;
inline constexpr uint16_t MarkerPressed = 0x08;
inline constexpr uint16_t AttributesFetched = 0x10;
inline constexpr uint16_t HasViews = 0x20;
// Fetched over TLS (a gophers:// item).
inline constexpr uint16_t OverTls = 0x40;

// One alternative Gopher+ view.
struct CGopherView {
    std::string viewType;
    std::string language;
    std::string sizeText;
    std::string languageName;
    int32_t sizeBytes = 0;
};

// One question of a Gopher+ ASK form.
struct CGopherAskItem {
    std::string prompt;
    std::string answer;
    std::string defaultText;
    int16_t kind = 0;
    int16_t controlId = -1;
};

using AskBlock = std::vector<CGopherAskItem>;

class CGopherItem;

// How ParseAttributeBlocks ended (the design's values).
enum class AttributeBlocksEnd : int16_t {
    ReplyEnded = 0, // the data, or the dot-terminated reply, ended
    Failed = -1,    // a read failed or stopped, or a line broke the block form
    NextItem = -2,  // "+INFO:": the next item and its blocks follow
    Cut = -3,       // the item's attribute text or views reached their bound;
                    // the reading stopped there
};

// The Gopher+ attribute data of an item. Most items of a menu never have
// any, so an item holds this part only once something is written to it.
struct GopherPlusAttributes {
    std::string abstractText;
    std::shared_ptr<CGopherItem> abstractItem;
    std::string adminText;
    std::shared_ptr<CGopherItem> adminItem;
    std::vector<CGopherView> views;
    AskBlock askBlock;
};

class CGopherItem {
public:
    // The base item of default construction: empty strings and lists.
    CGopherItem();
    CGopherItem(char type, std::string displayName, uint16_t port, std::string host,
                std::string selector);
    virtual ~CGopherItem();

    CGopherItem(const CGopherItem&) = delete;
    CGopherItem& operator=(const CGopherItem&) = delete;

    // --- the operation table, in slot order ---
    virtual const char* RuntimeClassName() const { return "CGopherItem"; }
    virtual void ArchiveTransfer(ByteStream& stream) const;

    virtual ImageRef GetIcon() const { return icon; }
    virtual ImageRef GetIconPressed() const { return iconPressed; }
    virtual ImageRef GetMarker() const { return marker; }
    virtual ImageRef GetMarkerPressed() const { return markerPressed; }
    virtual ImageRef SetIcon(ImageRef image) { return icon = image; }
    virtual ImageRef SetIconPressed(ImageRef image) { return iconPressed = image; }

    // Opens the item; menus come back, documents go to a viewer and give none.
    virtual std::unique_ptr<CGopherMenu> OpenItem(CGopherSetup& settings, int viewIndex);

    virtual void ShowAdmin(CGopherSetup& settings, int index);
    virtual void ShowAbstract(CGopherSetup& settings, int index);
    virtual bool PrepareAsk(CGopherSetup& settings);
    virtual bool SendAskData(CGopherSetup& settings, int slot);
    // The pop-up menus; each gives the chosen command id, or 0.
    virtual int ShowMarkerMenu(int x, int y);
    virtual int ShowAttributeMenu(int x, int y);
    virtual int ShowFetchMenu(int x, int y);
    virtual int ShowViewMenu(int x, int y);
    // Position of the best usable view in `views`, or -1.
    virtual int ChooseBestView();
    virtual void FetchItemAttributes(CGopherSetup& settings);
    virtual AttributeBlocksEnd ParseAttributeBlocks(int slot, int32_t replyLength,
                                                    int16_t* blockCount, int16_t* askCount);

    // Asks for a file name to save into; true with the path when chosen.
    virtual bool ChooseSaveFile(std::string& path, size_t bufferSize);
    virtual bool FetchToFile(const std::string& plusRequest, int transferType,
                             CGopherSetup& settings, const FetchTarget& target);
    virtual void ShowInfo() const;
    virtual bool IsSameItem(const CGopherItem& other) const;
    virtual std::unique_ptr<CGopherItem> Clone() const;
    virtual bool IsMenuKind() const { return false; }
    virtual bool CanSaveToFile() const { return false; }
    virtual bool IsTextKind() const { return false; }
    virtual bool WriteLinkRecord(std::FILE* file) const;
    virtual std::unique_ptr<CGopherMenu> FetchMenu(CGopherSetup& settings,
                                                   const std::string& viewType,
                                                   const std::string& plusRequest,
                                                   bool forceGopherPlus);
    virtual std::unique_ptr<CGopherMenu> SearchIndex(CGopherSetup& settings,
                                                     const std::string& viewType,
                                                     const std::string& plusRequest);
    virtual void OpenCso(const std::string& directory, const std::string& viewer,
                         CGopherSetup& settings);
    virtual void OpenTelnet(const std::string& directory, const std::string& viewer,
                            CGopherSetup& settings);
    virtual void OpenTn3270(const std::string& directory, const std::string& viewer,
                            CGopherSetup& settings);
    virtual void ClearViews();
    virtual void ClearAskBlock();

    void MarkGopherPlus();
    void MarkAttributesFetched();
    bool Has(uint16_t flag) const { return (flags & flag) != 0; }

    // The attribute part for writing; made empty on first use.
    GopherPlusAttributes& Attributes();
    // The attribute part for reading; empty values when the item has none.
    const GopherPlusAttributes& AttributesOrEmpty() const;
    bool HasAttributes() const { return attributes_ != nullptr; }

    // --- fields, in order, but for `flags`: beside `port` it fills padding,
    // which keeps a large menu's items one allocation size class smaller ---
    char type = 0;
    std::string displayName;
    const char* tag = ""; // one of the static kind tags
    uint16_t port = 0;
    uint16_t flags = 0;
    std::string host;
    std::string selector;
    ImageRef icon = nullptr;
    ImageRef iconPressed = nullptr;
    ImageRef marker = nullptr;
    ImageRef markerPressed = nullptr;

protected:
    // Copies every field of this item into `copy` (a new item of the same kind).
    void CopyInto(CGopherItem& copy) const;

private:
    std::unique_ptr<GopherPlusAttributes> attributes_;
};

class CGopherDocItem : public CGopherItem {
public:
    CGopherDocItem(char type, std::string displayName, uint16_t port, std::string host,
                   std::string selector);
    std::unique_ptr<CGopherItem> Clone() const override;
    bool CanSaveToFile() const override { return true; }
    bool IsTextKind() const override { return type == '0'; }
};

class CGopherDirItem : public CGopherItem {
public:
    CGopherDirItem(std::string displayName, uint16_t port, std::string host, std::string selector);
    std::unique_ptr<CGopherItem> Clone() const override;
    bool IsMenuKind() const override { return true; }
    std::unique_ptr<CGopherMenu> FetchMenu(CGopherSetup& settings, const std::string& viewType,
                                           const std::string& plusRequest,
                                           bool forceGopherPlus) override;
};

class CGopherIndexItem : public CGopherItem {
public:
    // The selector is split at its first tab into selector and search words;
    // explicit search words replace those.
    CGopherIndexItem(std::string displayName, uint16_t port, std::string host, std::string selector,
                     const std::string* searchWords = nullptr);
    std::unique_ptr<CGopherItem> Clone() const override;
    bool IsMenuKind() const override { return true; }
    bool IsSameItem(const CGopherItem& other) const override;
    bool WriteLinkRecord(std::FILE* file) const override;
    std::unique_ptr<CGopherMenu> SearchIndex(CGopherSetup& settings, const std::string& viewType,
                                             const std::string& plusRequest) override;

    std::string searchWords;
};

class CGopherTelnetItem : public CGopherItem {
public:
    CGopherTelnetItem(std::string displayName, uint16_t port, std::string host,
                      std::string selector);
    std::unique_ptr<CGopherItem> Clone() const override;
};

class CGopherTn3270Item : public CGopherItem {
public:
    CGopherTn3270Item(std::string displayName, uint16_t port, std::string host,
                      std::string selector);
    std::unique_ptr<CGopherItem> Clone() const override;
};

// "Type:", "Host:", "Port:" and "Selector:" lines, as the Info box shows them.
std::string ItemInfoText(const CGopherItem& item);

// Makes the item for a menu line's fields; appends it to `menu` when given.
// `plusMark` is the first character of the fifth field ('+', '?' or other).
// nullptr, and the menu unchanged, when memory runs out. With no menu the
// caller owns the item; the second form says so in its type.
CGopherItem* CreateItem(char type, std::string_view displayName, uint16_t port,
                        std::string_view host, std::string_view selector, char plusMark,
                        CGopherMenu* menu);
std::unique_ptr<CGopherItem> CreateItem(char type, std::string_view displayName, uint16_t port,
                                        std::string_view host, std::string_view selector,
                                        char plusMark);

} // namespace corvane
