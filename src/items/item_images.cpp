/*
 * Maps a one-character item type to the tag and pair of images a menu shows for it. The image
 * names are defined once as shared arrays, and both the load table and the looks refer to those
 * arrays. LookOfType picks among constant looks and falls back to one for the characters it does
 * not list.
 */
#include "items/item_images.h"

namespace corvane {

// The extern declarations in the header give these const arrays external linkage; without them
// each would be private to this file. A pressed name is the plain name plus a "d", as in "text"
// and "textd".
const char kImageText[] = "text";
const char kImageTextPressed[] = "textd";
const char kImageFile[] = "file";
const char kImageFilePressed[] = "filed";
const char kImageSound[] = "sound";
const char kImageSoundPressed[] = "soundd";
const char kImageImage[] = "image";
const char kImageImagePressed[] = "imaged";
const char kImageTelnet[] = "telnet";
const char kImageTelnetPressed[] = "telnetd";
const char kImageTelnet3270[] = "telnet3270";
const char kImageTelnet3270Pressed[] = "telnet3270d";
const char kImageDirectory[] = "directory";
const char kImageDirectoryPressed[] = "directoryd";
const char kImageIndex[] = "index";
const char kImageIndexPressed[] = "indexd";
const char kImageUnknown[] = "unknown";
const char kImageUnknownPressed[] = "unknownd";
const char kImageMovie[] = "movie";
const char kImageMoviePressed[] = "movied";
const char kImageCso[] = "cso";
const char kImageCsoPressed[] = "csod";
const char kImagePlus[] = "plus";
const char kImagePlusPressed[] = "plusd";
const char kImageViews[] = "views";
const char kImageViewsPressed[] = "viewsd";
const char kImageWebLink[] = "weblink";
const char kImageWebLinkPressed[] = "weblinkd";
const char kImageAsk[] = "ask";
const char kImageAskPressed[] = "askd";

// Plain images sit at even indexes, each followed by its pressed one: kImageFile is 2,
// kImageFilePressed 3. A list shorter than kItemImageCount would still compile and leave empty
// entries at the end.
const ImageRef kItemImageNames[kItemImageCount] = {
    kImageText,      kImageTextPressed,      kImageFile,       kImageFilePressed,
    kImageSound,     kImageSoundPressed,     kImageImage,      kImageImagePressed,
    kImageTelnet,    kImageTelnetPressed,    kImageTelnet3270, kImageTelnet3270Pressed,
    kImageDirectory, kImageDirectoryPressed, kImageIndex,      kImageIndexPressed,
    kImageUnknown,   kImageUnknownPressed,   kImageMovie,      kImageMoviePressed,
    kImageCso,       kImageCsoPressed,       kImagePlus,       kImagePlusPressed,
    kImageViews,     kImageViewsPressed,
};

namespace {

const ItemKindLook kText{"<txt> ", kImageText, kImageTextPressed};
// Shares the text images; only the tag sets it apart from kText.
const ItemKindLook kDocument{"<doc> ", kImageText, kImageTextPressed};
const ItemKindLook kDirectory{">>> ", kImageDirectory, kImageDirectoryPressed};
const ItemKindLook kCso{"<cso> ", kImageCso, kImageCsoPressed};
const ItemKindLook kBinary{"<bin> ", kImageFile, kImageFilePressed};
const ItemKindLook kIndex{"<idx> ", kImageIndex, kImageIndexPressed};
const ItemKindLook kTelnet{"<tel> ", kImageTelnet, kImageTelnetPressed};
const ItemKindLook kImage{"<img> ", kImageImage, kImageImagePressed};
// Same tag as kImage, so only the icons tell the two apart.
const ItemKindLook kMovie{"<img> ", kImageMovie, kImageMoviePressed};
const ItemKindLook kSound{"<snd> ", kImageSound, kImageSoundPressed};
const ItemKindLook kTn3270{"<tn3> ", kImageTelnet3270, kImageTelnet3270Pressed};
const ItemKindLook kUnknown{"<?} ", kImageUnknown, kImageUnknownPressed};

} // namespace

// The reference is to a constant that lives as long as the program, so callers may keep it. The
// match is on the exact byte: 'I' gives kImage, but 'i' ends in kUnknown.
const ItemKindLook& LookOfType(char type) {
    switch (type) {
    case '0':
    case 'M':
        return kText;
    case '1':
        return kDirectory;
    case '2':
        return kCso;
    case '4':
    case '5':
    case '6':
    case '9':
        return kBinary;
    case 'd':
        return kDocument;
    case '7':
        return kIndex;
    case '8':
        return kTelnet;
    case ':':
    case 'I':
    case 'g':
        return kImage;
    case ';':
        return kMovie;
    case '<':
    case 's':
        return kSound;
    case 'T':
        return kTn3270;
    default:
        return kUnknown;
    }
}

} // namespace corvane
