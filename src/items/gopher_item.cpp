/*
 * Gives menu items their shared behaviour: the look taken from the type, copying, comparing, the
 * archive form, and the flags and markers of Gopher+. The attribute part is made at the first call
 * of Attributes, while AttributesOrEmpty reads without making one. MarkAttributesFetched judges by
 * the stored views, so they have to be in place before it is called.
 */
#include "items/gopher_item.h"

#include "items/byte_stream.h"
#include "items/item_images.h"
#include "platform/catalogue.h"
#include "platform/desktop.h"

#include <utility>

namespace corvane {

CGopherItem::CGopherItem() = default;

CGopherItem::CGopherItem(char type, std::string displayName, uint16_t port, std::string host,
                         std::string selector)
    : type(type), displayName(std::move(displayName)), port(port), host(std::move(host)),
      selector(std::move(selector)) {
    const ItemKindLook& look = LookOfType(type);
    tag = look.tag;
    icon = look.icon;
    iconPressed = look.iconPressed;
}

CGopherItem::~CGopherItem() = default;

void CGopherItem::ArchiveTransfer(ByteStream& stream) const {
    stream.WriteByte(static_cast<uint8_t>(type));
    stream.WriteString(displayName);
    stream.WriteUInt16(port);
    stream.WriteString(host);
    stream.WriteString(selector);
}

std::string ItemInfoText(const CGopherItem& item) {
    return CatalogueFormat(
        "Type:\t%1\nHost:\t%2\nPort:\t%3\nSelector:\t%4",
        {std::string(1, item.type), item.host, std::to_string(item.port), item.selector});
}

void CGopherItem::ShowInfo() const {
    ShowBox(ItemInfoText(*this), CatalogueFormat("Info on %1", {displayName}), BoxIcon::Information,
            BoxButtons::Ok);
}

// Flags, images and attributes do not count, so an item whose attributes were fetched still equals
// its bare form.
bool CGopherItem::IsSameItem(const CGopherItem& other) const {
    return type == other.type && displayName == other.displayName && port == other.port &&
           host == other.host && selector == other.selector;
}

// Makes a plain CGopherItem; the derived kinds override it to keep their class.
std::unique_ptr<CGopherItem> CGopherItem::Clone() const {
    auto copy = std::make_unique<CGopherItem>();
    CopyInto(*copy);
    return copy;
}

void CGopherItem::CopyInto(CGopherItem& copy) const {
    copy.type = type;
    copy.displayName = displayName;
    copy.tag = tag;
    copy.port = port;
    copy.host = host;
    copy.selector = selector;
    copy.flags = flags;
    copy.icon = icon;
    copy.iconPressed = iconPressed;
    copy.marker = marker;
    copy.markerPressed = markerPressed;
    // Views and questions are copied; abstractItem and adminItem are shared.
    copy.attributes_ = attributes_ ? std::make_unique<GopherPlusAttributes>(*attributes_) : nullptr;
}

GopherPlusAttributes& CGopherItem::Attributes() {
    if (!attributes_)
        attributes_ = std::make_unique<GopherPlusAttributes>();
    return *attributes_;
}

// One empty part serves the items that have none of their own. A reference taken before Attributes
// makes the real part goes on showing the empty one.
const GopherPlusAttributes& CGopherItem::AttributesOrEmpty() const {
    static const GopherPlusAttributes kNone;
    return attributes_ ? *attributes_ : kNone;
}

void CGopherItem::ClearViews() {
    if (attributes_)
        attributes_->views.clear();
}

void CGopherItem::ClearAskBlock() {
    if (attributes_)
        attributes_->askBlock.clear();
}

// Fills in a marker just where none is set, so an item that already shows the views marker keeps
// it.
void CGopherItem::MarkGopherPlus() {
    flags |= GopherPlus;
    if (!marker)
        marker = kImagePlus;
    if (!markerPressed)
        markerPressed = kImagePlusPressed;
}

void CGopherItem::MarkAttributesFetched() {
    flags |= AttributesFetched;
    // Without views the plus marker goes too, though the GopherPlus flag stays.
    if (AttributesOrEmpty().views.empty()) {
        flags &= static_cast<uint16_t>(~HasViews);
        marker = nullptr;
        markerPressed = nullptr;
    } else {
        flags |= HasViews;
        marker = kImageViews;
        markerPressed = kImageViewsPressed;
    }
}

} // namespace corvane
