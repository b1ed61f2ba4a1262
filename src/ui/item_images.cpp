#include "ui/item_images.h"

#include "items/item_images.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <unordered_map>
#include <utility>
#include <vector>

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

// The colour schemes images were drawn in; a scheme is known by its place.
std::vector<ImageColours>& Schemes() {
    static std::vector<ImageColours> schemes;
    return schemes;
}

int SchemeOf(const ImageColours& colours) {
    std::vector<ImageColours>& schemes = Schemes();
    const auto found = std::find(schemes.begin(), schemes.end(), colours);
    if (found != schemes.end())
        return int(found - schemes.begin());
    schemes.push_back(colours);
    return int(schemes.size()) - 1;
}

// An image drawn from its scalable picture: by name, device pixel ratio
// (in hundredths) and colour scheme.
struct DrawnKey {
    QString name;
    int percent;
    int scheme;
    bool operator==(const DrawnKey&) const = default;
};
struct DrawnKeyHash {
    size_t operator()(const DrawnKey& key) const {
        return qHashMulti(0, key.name, key.percent, key.scheme);
    }
};
// Node-based, so that a returned reference outlives later insertions.
std::unordered_map<DrawnKey, QPixmap, DrawnKeyHash>& DrawnImages() {
    static std::unordered_map<DrawnKey, QPixmap, DrawnKeyHash> images;
    return images;
}

// Found images by the reference they were asked for; a deque keeps the
// pixmaps where they are as it grows.
struct ImageByReference {
    ImageRef name;
    int percent; // the device pixel ratio, in hundredths
    int scheme;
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
void DrawFrame(QPainter& painter, bool pressed, const ImageColours& colours) {
    const QColor &light = colours.light, &shadow = colours.shade, &dark = colours.edge;
    painter.fillRect(QRectF(0, 0, kWidth, kHeight), colours.face);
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

// The scalable pictures write the colours that stand for a role by name:
// "black" for ink, "white" for paper, "navy" for accent, "maroon" for red
// marks. Outside the classic scheme the scheme's colours take their places;
// colours written as #rrggbb are the things' own (a yellow folder, a red
// roof) and stay.
QByteArray InSchemeColours(QByteArray picture, const ImageColours& colours) {
    if (colours.classic)
        return picture;
    const std::pair<const char*, QColor> roles[] = {{"black", colours.ink},
                                                    {"white", colours.paper},
                                                    {"navy", colours.accent},
                                                    {"maroon", colours.mark}};
    for (const auto& [role, colour] : roles)
        picture.replace(QByteArray("\"") + role + '"',
                        QByteArray("\"") + colour.name().toLatin1() + '"');
    return picture;
}

// Draws `name` at `ratio` from its scalable picture: the frame, and the
// picture moved one pixel right and down when the button is held. A null
// pixmap when the image has no scalable picture.
QPixmap DrawScaled(const QString& name, qreal ratio, const ImageColours& colours) {
    QString base = name;
    bool pressed = false;
    if (name.endsWith(QLatin1Char('d')) && Images().contains(name.chopped(1))) {
        base = name.chopped(1);
        pressed = true;
    }
    QFile file(QStringLiteral(":/images/scalable/%1.svg").arg(base));
    if (!file.open(QIODevice::ReadOnly))
        return QPixmap();
    QSvgRenderer picture(InSchemeColours(file.readAll(), colours));
    if (!picture.isValid())
        return QPixmap();
    QImage image(int(std::ceil(kWidth * ratio)), int(std::ceil(kHeight * ratio)),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawFrame(painter, pressed, colours);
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

void DropDrawnItemImages() {
    DrawnImages().clear();
    ImagesByReference().clear();
    Schemes().clear();
}

void ReleaseItemImages() {
    DropDrawnItemImages();
    Images().clear();
    loaded = false;
}

ImageColours ApplicationImageColours() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance())
               ? ImageColoursOf(QGuiApplication::palette())
               : ClassicImageColours();
}

const QPixmap& ItemImage(const QString& name, qreal ratio, const ImageColours& colours) {
    static const QPixmap none;
    const QString key = name.toLower();
    auto it = Images().constFind(key);
    if (it == Images().constEnd())
        return none;
    // At 1 the hand-drawn pixels are exact; above it a scaled copy of them
    // would be blurred or blocky, and another palette wants other colours,
    // so the image is drawn afresh.
    if (ratio <= 1.0 && colours.classic)
        return *it;
    ratio = std::max(ratio, 1.0);
    const DrawnKey drawnKey{key, int(std::lround(ratio * 100)), SchemeOf(colours)};
    auto drawn = DrawnImages().find(drawnKey);
    if (drawn == DrawnImages().end()) {
        QPixmap picture = DrawScaled(key, ratio, colours);
        drawn = DrawnImages().emplace(drawnKey, picture.isNull() ? *it : picture).first;
    }
    return drawn->second;
}

const QPixmap& ItemImage(const QString& name, qreal ratio) {
    return ItemImage(name, ratio, ApplicationImageColours());
}

const QPixmap& ItemImage(const QString& name) {
    return ItemImage(name, CurrentRatio());
}

const QPixmap& ItemImage(ImageRef name, qreal ratio, const ImageColours& colours) {
    static const QPixmap none;
    if (!name)
        return none;
    // Items share a few static names: each is looked up by its text once per
    // ratio and scheme, then found by the reference alone.
    const int percent = int(std::lround(ratio * 100));
    const int scheme = SchemeOf(colours);
    for (const ImageByReference& known : ImagesByReference())
        if (known.name == name && known.percent == percent && known.scheme == scheme)
            return known.pixmap;
    const QPixmap& found = ItemImage(QString::fromLatin1(name), ratio, colours);
    if (found.isNull())
        return found; // not loaded (yet): asked by its text again next time
    ImagesByReference().push_back({name, percent, scheme, found});
    return ImagesByReference().back().pixmap;
}

const QPixmap& ItemImage(ImageRef name, qreal ratio) {
    return ItemImage(name, ratio, ApplicationImageColours());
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
