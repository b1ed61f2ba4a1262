/*
 * Draws and measures menu text on a grid of equal columns, borrowing characters the menu font
 * lacks from other fonts. SetFont comes first: it measures the cell and empties the caches. Draw
 * and Columns then ask SourceOf for a character's font and width in cells; on the first gap it
 * lists the fallback families, and it loads each one when its turn comes. Both methods must treat
 * marks and widths alike, or the measured columns would drift from the drawn ones. With a
 * proportional font there is no grid and Qt lays out the whole text.
 */
#include "ui/menu_text.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QRawFont>

#include <algorithm>
#include <cmath>

namespace corvane {

namespace {

// Monospace families known to fill the gaps of common menu fonts, tried
// first; Unifont (braille, and nearly all of the BMP) is dual-width, which
// the font database does not count as fixed pitch.
const char* const kPreferredFallbacks[] = {"DejaVu Sans Mono", "Unifont",  "Noto Sans Mono",
                                           "Liberation Mono",  "FreeMono", "Unifont Upper"};

bool IsAscii(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// Marks and joiners ride on the character before them.
bool TakesNoCell(char32_t c) {
    // The zero-width joiner and the variation selectors are not in the mark categories tested
    // below, so they are named here.
    if (c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F))
        return true;
    const QChar::Category category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing;
}

// A raw font is a single physical font, so a glyph Qt would substitute from another family does
// not count as supported.
bool Supports(const QFont& font, char32_t c) {
    return QRawFont::fromFont(font).supportsCharacter(c);
}

} // namespace

void MenuText::SetFont(const QFont& font) {
    font_ = font;
    const QFontInfo info(font);
    gridded_ = info.fixedPitch();
    const QFontMetricsF metrics(font);
    // At least 1, because widths are divided by it. It stays fractional, so long lines do not
    // gather rounding errors.
    cell_ = std::max<qreal>(1, gridded_ ? metrics.horizontalAdvance(QLatin1Char('0'))
                                        : metrics.averageCharWidth());
    ascent_ = metrics.ascent();
    descent_ = metrics.descent();
    // Both caches go together: a cached source holds an index into fallbacks_, and its width was
    // measured against the old cell.
    sources_.clear();
    fallbacks_.clear();
    fallbacksListed_ = false;
}

// Listed the first time the menu font lacks a character: going through the
// font database costs the window's start tens of milliseconds.
void MenuText::ListFallbacks() const {
    // Set before the early return, so that a proportional font, which gets no fallbacks, is not
    // asked about again.
    fallbacksListed_ = true;
    if (!gridded_)
        return;
    const QString own = QFontInfo(font_).family();
    const QStringList families = QFontDatabase::families();
    QStringList order;
    for (const char* name : kPreferredFallbacks) {
        const QString family = QString::fromLatin1(name);
        if (families.contains(family) && family != own)
            order << family;
    }
    for (const QString& family : families) {
        if (!order.contains(family) && family != own && QFontDatabase::isFixedPitch(family))
            order << family;
    }
    // Only the names are stored here. The order is the order of preference, and cached sources
    // refer to these positions.
    for (const QString& family : order) {
        Fallback fallback;
        fallback.family = family;
        fallbacks_.push_back(fallback);
    }
}

void MenuText::Load(Fallback& fallback) const {
    fallback.loaded = true;
    // Sized so that a narrow character fills one cell and the text fits
    // the menu font's height.
    const int pixels = std::max(1, QFontInfo(font_).pixelSize());
    QFont font(fallback.family);
    font.setPixelSize(pixels);
    font.setWeight(font_.weight());
    font.setItalic(font_.italic());
    const QFontMetricsF metrics(font);
    const qreal zero = metrics.horizontalAdvance(QLatin1Char('0'));
    // With a cell of 8, a zero 10 wide, a menu font height of 18 against 20, and 16 pixels, the
    // scales are 0.8 and 0.9. The smaller wins, and 12.8 is rounded down to 12 so that the
    // character does not outgrow its cell.
    qreal scale = zero > 0 ? cell_ / zero : 1;
    const qreal height = metrics.ascent() + metrics.descent();
    if (height > 0)
        scale = std::min(scale, (ascent_ + descent_) / height);
    font.setPixelSize(std::max(1, static_cast<int>(std::floor(pixels * scale))));
    fallback.font = font;
}

// The font is -1 for the menu font, -2 when no listed font has the character, else an index into
// fallbacks_. Failures are cached too, so the list is searched once per character until the font
// changes.
MenuText::Source MenuText::SourceOf(char32_t c) const {
    auto found = sources_.constFind(c);
    if (found != sources_.constEnd())
        return *found;
    Source source;
    const QString text = QString::fromUcs4(&c, 1);
    if (Supports(font_, c)) {
        source.font = -1;
    } else {
        source.font = -2;
        if (!fallbacksListed_)
            ListFallbacks();
        for (size_t i = 0; i < fallbacks_.size(); ++i) {
            Fallback& fallback = fallbacks_[i];
            if (!fallback.loaded)
                Load(fallback);
            // The font system may answer a request with another family; such a substitute is
            // passed over.
            if (QFontInfo(fallback.font).family() == fallback.family &&
                Supports(fallback.font, c)) {
                source.font = static_cast<int>(i);
                break;
            }
        }
        const QFont& drawn = source.font >= 0 ? fallbacks_[source.font].font : font_;
        const qreal advance = QFontMetricsF(drawn).horizontalAdvance(text);
        // With a cell of 8, an advance of 15 gives 2 cells, 3 gives 1 rather than 0, and 30 is
        // held to 2.
        source.cells = std::clamp(static_cast<int>(std::lround(advance / cell_)), 1, 2);
    }
    sources_.insert(c, source);
    return source;
}

QString MenuText::FamilyFor(char32_t c) const {
    const Source source = SourceOf(c);
    if (source.font == -1)
        return QFontInfo(font_).family();
    return source.font >= 0 ? fallbacks_[source.font].family : QString();
}

int MenuText::Columns(const QString& text) const {
    // Rounded up to whole columns: a width of 50 with a cell of 8 gives 7.
    if (!gridded_)
        return static_cast<int>(std::ceil(QFontMetricsF(font_).horizontalAdvance(text) / cell_));
    if (IsAscii(text))
        return static_cast<int>(text.size());
    int columns = 0;
    for (char32_t c : text.toUcs4()) {
        if (!TakesNoCell(c))
            columns += SourceOf(c).cells;
    }
    return columns;
}

void MenuText::Draw(QPainter& painter, qreal x, qreal baseline, const QString& text) const {
    painter.setFont(font_);
    if (!gridded_ || IsAscii(text)) {
        painter.drawText(QPointF(x, baseline), text);
        return;
    }
    // Runs of the menu font's own characters are drawn whole; every other
    // character alone, centred in its cells.
    QString run;
    // Positions are worked out from the column, not from the widths drawn. With x 100 and a cell
    // of 8, two menu font characters start at 100; a two-cell character 14 wide then goes to 100 +
    // 16 + 1 = 117, and the next run starts at 132.
    qreal runX = x;
    int column = 0;
    auto flush = [&] {
        if (!run.isEmpty())
            painter.drawText(QPointF(runX, baseline), run);
        run.clear();
    };
    const QList<uint> codes = text.toUcs4();
    for (qsizetype i = 0; i < codes.size(); ++i) {
        const char32_t c = codes[i];
        const Source source = SourceOf(c);
        if (source.font == -1 || TakesNoCell(c)) {
            if (run.isEmpty())
                runX = x + column * cell_;
            run += QString::fromUcs4(&c, 1);
            if (!TakesNoCell(c))
                ++column;
            continue;
        }
        // The waiting run must be drawn before the font changes and before the column moves on.
        flush();
        QString piece = QString::fromUcs4(&c, 1);
        // Marks are drawn in one piece with their base character, in its font, so that they can
        // combine with it.
        while (i + 1 < codes.size() && TakesNoCell(codes[i + 1])) {
            const char32_t mark = codes[++i];
            piece += QString::fromUcs4(&mark, 1);
        }
        const QFont& font = source.font >= 0 ? fallbacks_[source.font].font : font_;
        const qreal advance = QFontMetricsF(font).horizontalAdvance(piece);
        const qreal left = x + column * cell_ + (source.cells * cell_ - advance) / 2;
        painter.setFont(font);
        painter.drawText(QPointF(left, baseline), piece);
        // Later runs rely on the menu font being set again.
        painter.setFont(font_);
        column += source.cells;
    }
    // Text that ends in the menu font's characters still has its last run waiting.
    flush();
}

} // namespace corvane
