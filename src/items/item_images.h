// Resource names of the shared item images. Items hold these pointers; the GUI
// loads the pixels once and finds them by name.
#pragma once

#include "items/gopher_item.h"

namespace corvane {

extern const char kImageText[];
extern const char kImageTextPressed[];
extern const char kImageFile[];
extern const char kImageFilePressed[];
extern const char kImageSound[];
extern const char kImageSoundPressed[];
extern const char kImageImage[];
extern const char kImageImagePressed[];
extern const char kImageTelnet[];
extern const char kImageTelnetPressed[];
extern const char kImageTelnet3270[];
extern const char kImageTelnet3270Pressed[];
extern const char kImageDirectory[];
extern const char kImageDirectoryPressed[];
extern const char kImageIndex[];
extern const char kImageIndexPressed[];
extern const char kImageUnknown[];
extern const char kImageUnknownPressed[];
extern const char kImageMovie[];
extern const char kImageMoviePressed[];
extern const char kImageCso[];
extern const char kImageCsoPressed[];
extern const char kImagePlus[];
extern const char kImagePlusPressed[];
extern const char kImageViews[];
extern const char kImageViewsPressed[];
// Drawn in place of a kind's images: web links, and the marker of ASK items.
extern const char kImageWebLink[];
extern const char kImageWebLinkPressed[];
extern const char kImageAsk[];
extern const char kImageAskPressed[];

// Every image the loader must provide, in load order.
inline constexpr int kItemImageCount = 26;
extern const ImageRef kItemImageNames[kItemImageCount];

// What an item of one type character looks like in a menu.
struct ItemKindLook {
    const char* tag;
    ImageRef icon;
    ImageRef iconPressed;
};

// The look for `type`; unknown types get the "<?} " look.
const ItemKindLook& LookOfType(char type);

} // namespace corvane
