#include "ui/item_images.h"

#include "items/item_images.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <array>
#include <cmath>
#include <deque>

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

// Web links and the marker of ASK items.
constexpr std::array<const char*, 4> kBrowserImageNames = {"weblink", "weblinkd", "ask", "askd"};

constexpr int kWidth = 21;
constexpr int kHeight = 17;

// The hand-drawn pixels, one per logical pixel, by lower-case name.
QHash<QString, QPixmap>& Images() {
    static QHash<QString, QPixmap> images;
    return images;
}

// Images drawn for a device pixel ratio above 1, by name and ratio.
QHash<QPair<QString, int>, QPixmap>& ScaledImages() {
    static QHash<QPair<QString, int>, QPixmap> images;
    return images;
}

// Found images by the reference they were asked for; a deque keeps the
// pixmaps where they are as it grows.
struct ImageByReference {
    ImageRef name;
    int percent; // the device pixel ratio, in hundredths
    QPixmap pixmap;
};
std::deque<ImageByReference>& ImagesByReference() {
    static std::deque<ImageByReference> known;
    return known;
}

bool loaded = false;

bool LoadOne(const char* name) {
    QPixmap pixmap(QStringLiteral(":/images/%1.xpm").arg(QLatin1String(name)));
    if (pixmap.isNull())
        return false;
    Images().insert(QString::fromLatin1(name).toLower(), pixmap);
    return true;
}

// The raised frame of a button, or the sunken one of a held-down button, in
// logical pixels.
void DrawFrame(QPainter& painter, bool pressed) {
    const QColor light(Qt::white), shadow(0x80, 0x80, 0x80), dark(Qt::black);
    painter.fillRect(QRectF(0, 0, kWidth, kHeight), QColor(0xC0, 0xC0, 0xC0));
    if (!pressed) {
        painter.fillRect(QRectF(0, 0, kWidth - 1, 1), light);
        painter.fillRect(QRectF(0, 0, 1, kHeight - 1), light);
        painter.fillRect(QRectF(1, kHeight - 2, kWidth - 2, 1), shadow);
        painter.fillRect(QRectF(kWidth - 2, 1, 1, kHeight - 2), shadow);
        painter.fillRect(QRectF(kWidth - 1, 0, 1, kHeight), dark);
        painter.fillRect(QRectF(0, kHeight - 1, kWidth, 1), dark);
    } else {
        painter.fillRect(QRectF(0, 0, kWidth, 1), dark);
        painter.fillRect(QRectF(0, 0, 1, kHeight), dark);
        painter.fillRect(QRectF(1, 1, kWidth - 2, 1), shadow);
        painter.fillRect(QRectF(1, 1, 1, kHeight - 2), shadow);
        painter.fillRect(QRectF(kWidth - 1, 1, 1, kHeight - 1), light);
        painter.fillRect(QRectF(1, kHeight - 1, kWidth - 1, 1), light);
    }
}

// Draws `name` at `ratio` from its scalable picture: the frame, and the
// picture moved one pixel right and down when the button is held. A null
// pixmap when the image has no scalable picture.
QPixmap DrawScaled(const QString& name, qreal ratio) {
    QString base = name;
    bool pressed = false;
    if (name.endsWith(QLatin1Char('d')) && Images().contains(name.chopped(1))) {
        base = name.chopped(1);
        pressed = true;
    }
    const QString path = QStringLiteral(":/images/scalable/%1.svg").arg(base);
    if (!QFile::exists(path))
        return QPixmap();
    QSvgRenderer picture(path);
    if (!picture.isValid())
        return QPixmap();
    QImage image(int(std::ceil(kWidth * ratio)), int(std::ceil(kHeight * ratio)),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawFrame(painter, pressed);
    const qreal shift = pressed ? 1 : 0;
    painter.setClipRect(QRectF(2, 2, kWidth - 4, kHeight - 4));
    picture.render(&painter, QRectF(shift, shift, kWidth, kHeight));
    painter.end();
    return QPixmap::fromImage(image);
}

qreal CurrentRatio() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance())
               ? qGuiApp->devicePixelRatio()
               : 1.0;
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
    for (const char* name : kBrowserImageNames)
        all = LoadOne(name) && all;
    loaded = all;
    return all;
}

void ReleaseItemImages() {
    Images().clear();
    ScaledImages().clear();
    ImagesByReference().clear();
    loaded = false;
}

const QPixmap& ItemImage(const QString& name, qreal ratio) {
    static const QPixmap none;
    const QString key = name.toLower();
    auto it = Images().constFind(key);
    if (it == Images().constEnd())
        return none;
    // At 1 the hand-drawn pixels are exact; above it a scaled copy of them
    // would be blurred or blocky, so the image is drawn afresh.
    if (ratio <= 1.0)
        return *it;
    const QPair<QString, int> scaledKey(key, int(std::lround(ratio * 100)));
    auto scaled = ScaledImages().constFind(scaledKey);
    if (scaled == ScaledImages().constEnd()) {
        QPixmap drawn = DrawScaled(key, ratio);
        scaled = ScaledImages().insert(scaledKey, drawn.isNull() ? *it : drawn);
    }
    return *scaled;
}

const QPixmap& ItemImage(const QString& name) {
    return ItemImage(name, CurrentRatio());
}

const QPixmap& ItemImage(ImageRef name, qreal ratio) {
    static const QPixmap none;
    if (!name)
        return none;
    // Items share a few static names: each is looked up by its text once per
    // ratio, then found by the reference alone.
    const int percent = int(std::lround(ratio * 100));
    for (const ImageByReference& known : ImagesByReference())
        if (known.name == name && known.percent == percent)
            return known.pixmap;
    const QPixmap& found = ItemImage(QString::fromLatin1(name), ratio);
    if (found.isNull())
        return found; // not loaded (yet): asked by its text again next time
    ImagesByReference().push_back({name, percent, found});
    return ImagesByReference().back().pixmap;
}

const QPixmap& ItemImage(ImageRef name) {
    return ItemImage(name, CurrentRatio());
}

bool HasItemImage(ImageRef name) {
    return !ItemImage(name).isNull();
}

QSize ItemImageSize(const QPixmap& image) {
    return image.isNull() ? QSize(kWidth, kHeight) : image.deviceIndependentSize().toSize();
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
