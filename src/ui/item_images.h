// The bundled 21x17 images: item kinds, Gopher+ markers and the status
// strip's buttons. Loaded once at start-up and shared by reference. In a
// light palette at a device pixel ratio of 1 they are the hand-drawn pixels;
// above it, and in a dark palette at every ratio, they are drawn afresh from
// scalable pictures in the palette's colours.
#pragma once

#include "items/gopher_item.h"
#include "ui/palette_colours.h"

#include <QIcon>
#include <QPixmap>
#include <QStringList>

namespace corvane {

// Loads every bundled image; later calls do nothing. False when one is
// missing or unreadable (the others are still loaded).
bool LoadItemImages();
// Drops the images (program exit).
void ReleaseItemImages();

// The image of that resource name, compared without regard to case, for the
// application's device pixel ratio and palette or the ones given; a null
// pixmap for an unknown name or a null reference. The reference stays good
// until the drawn images are dropped.
const QPixmap& ItemImage(ImageRef name);
const QPixmap& ItemImage(ImageRef name, qreal devicePixelRatio);
const QPixmap& ItemImage(ImageRef name, qreal devicePixelRatio, const ImageColours& colours);
const QPixmap& ItemImage(const QString& name);
const QPixmap& ItemImage(const QString& name, qreal devicePixelRatio);
const QPixmap& ItemImage(const QString& name, qreal devicePixelRatio, const ImageColours& colours);
// The colours of the application's palette (the classic ones without a
// window system).
ImageColours ApplicationImageColours();
// Drops the images drawn for a ratio or a palette, as when the palette
// changes; the hand-drawn ones stay.
void DropDrawnItemImages();
// An image's size in logical pixels (21 x 17 for a null one).
QSize ItemImageSize(const QPixmap& image);
bool HasItemImage(ImageRef name);
// The names of all loaded images, lower case.
QStringList ItemImageNames();

// The program's icon, at the sizes it ships.
QIcon ApplicationIcon();

} // namespace corvane
