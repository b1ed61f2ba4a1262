#include "ui/item_images.h"

#include "items/item_images.h"

#include <QHash>

#include <array>

// The resources live in a static library: naming the initialiser keeps the
// linker from dropping them.
static void InitImageResources() {
    Q_INIT_RESOURCE(images);
}

namespace corvane {

namespace {

// The status strip's and the browser window's own images.
constexpr std::array<const char*, 14> kStripImageNames = {
    "con1",      "con2",     "con3",      "con1d", "con2d", "con3d",    "viewmode",
    "viewmoded", "filemode", "filemoded", "home",  "homed", "previous", "previousd",
};

QHash<QString, QPixmap>& Images() {
    static QHash<QString, QPixmap> images;
    return images;
}

bool loaded = false;

bool LoadOne(const char* name) {
    QPixmap pixmap(QStringLiteral(":/images/%1.xpm").arg(QLatin1String(name)));
    if (pixmap.isNull())
        return false;
    Images().insert(QString::fromLatin1(name).toLower(), pixmap);
    return true;
}

} // namespace

bool LoadItemImages() {
    if (loaded)
        return true;
    InitImageResources();
    bool all = true;
    for (ImageRef name : kItemImageNames)
        all = LoadOne(name) && all;
    for (const char* name : kStripImageNames)
        all = LoadOne(name) && all;
    loaded = all;
    return all;
}

void ReleaseItemImages() {
    Images().clear();
    loaded = false;
}

const QPixmap& ItemImage(const QString& name) {
    static const QPixmap none;
    auto it = Images().constFind(name.toLower());
    return it == Images().constEnd() ? none : *it;
}

const QPixmap& ItemImage(ImageRef name) {
    static const QPixmap none;
    if (!name)
        return none;
    return ItemImage(QString::fromLatin1(name));
}

bool HasItemImage(ImageRef name) {
    return !ItemImage(name).isNull();
}

QStringList ItemImageNames() {
    QStringList names = Images().keys();
    names.sort();
    return names;
}

QIcon ApplicationIcon() {
    InitImageResources();
    QIcon icon;
    for (int size : {16, 32, 48, 128})
        icon.addFile(QStringLiteral(":/icons/corvane-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace corvane
