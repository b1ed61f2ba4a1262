// The bundled 21x17 images: item kinds, Gopher+ markers and the status
// strip's buttons. Loaded once at start-up and shared by reference; above a
// device pixel ratio of 1 they are drawn afresh from scalable pictures.
#pragma once

#include "items/gopher_item.h"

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
// application's device pixel ratio or the one given; a null pixmap for an
// unknown name or a null reference.
const QPixmap& ItemImage(ImageRef name);
const QPixmap& ItemImage(ImageRef name, qreal devicePixelRatio);
const QPixmap& ItemImage(const QString& name);
const QPixmap& ItemImage(const QString& name, qreal devicePixelRatio);
// An image's size in logical pixels (21 x 17 for a null one).
QSize ItemImageSize(const QPixmap& image);
bool HasItemImage(ImageRef name);
// The names of all loaded images, lower case.
QStringList ItemImageNames();

// The program's icon, at the sizes it ships.
QIcon ApplicationIcon();

} // namespace corvane
