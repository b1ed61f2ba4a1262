/*
 * Paints the rows of the menu shown and maps a point back to a line and a zone. PaintMenuLines
 * reads the touched lines from BrowserState, fills each row, then places the images to the left of
 * textX and the name from textX on. HitTest cuts the row at the same offsets, so a change to the
 * image positions must be made in both. LineLabel and the painting build their text through Label
 * and therefore agree on it.
 */
#include "ui/menu_painter.h"

#include "browser/browser_state.h"
#include "browser/menu_lines.h"
#include "ui/item_images.h"
#include "ui/menu_text.h"
#include "ui/menu_view.h"
#include "ui/palette_colours.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPaintEngine>
#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace corvane {

namespace {

// The label of the line back, around the previous menu's name.
QString PreviousLabel() {
    return QCoreApplication::translate("MenuLines", " Previous Menu ( %1 )");
}

QString Label(const MenuLine& line, bool previous) {
    const QString name = MenuLineText(line.fields.displayName);
    if (previous)
        return PreviousLabel().arg(name);
    return QLatin1Char(' ') + name;
}

} // namespace

// Counted in UTF-8 bytes, not characters, so a translation with accented letters gives more. The
// untranslated label has 21 bytes, which leaves 19.
int PreviousLabelExtra() {
    const QString label = PreviousLabel();
    return static_cast<int>(label.toUtf8().size()) - 2; // less the "%1"
}

// A line outside the menu gives an empty string, so an unchecked line number, such as one from
// HitTest, may be passed.
QString LineLabel(const BrowserState& state, int line) {
    if (line < 0 || line >= state.LineCount())
        return QString();
    return Label(state.Line(line), state.IsPreviousLine(line));
}

void PaintMenuLines(QPainter& painter, const QRect& update, const QWidget& area,
                    const BrowserState& state, const MenuMetrics& m, const MenuText& text,
                    int textX) {
    // The images for the surface painted on (a widget's backing store, or
    // the image it is rendered into), crisp at that surface's pixel ratio.
    const QPaintDevice* surface =
        painter.paintEngine() ? painter.paintEngine()->paintDevice() : painter.device();
    const qreal ratio = surface ? surface->devicePixelRatioF() : 1.0;
    const MenuColours colours = MenuColoursOf(area.palette());
    const ImageColours imageColours = ImageColoursOf(area.palette());
    const bool focused = area.hasFocus();
    // With the focus, a bar runs down the left edge of the lines (the same
    // on every line, so scrolled pixels stay right) and the selected line
    // wears a focus frame.
    constexpr int kFocusBar = 2;
    const QFontMetrics fontMetrics(area.font());

    const int topLine = state.TopLine();
    const int first = std::max(0, update.y() / m.lineHeight + topLine - 1);
    const int end =
        std::min(state.LineCount(), (update.y() + update.height()) / m.lineHeight + 1 + topLine);
    // The fill starts at textLeft, not at textX, so it stays put under sideways scrolling. What
    // lies left of it is not cleared here, apart from the focus bar.
    const int fillLeft = m.textLeft;

    painter.setBackgroundMode(Qt::OpaqueMode);
    for (int i = first; i < end; ++i) {
        const MenuLine line = state.Line(i);
        const int y = (i - topLine) * m.lineHeight;
        const bool selected = i == state.SelectedLine();
        const QColor& fill = !selected ? colours.background
                             : focused ? colours.selectedFill
                                       : colours.dimmedFill;
        const QColor& name = !selected ? colours.link
                             : focused ? colours.selectedText
                                       : colours.dimmedText;
        painter.setPen(name);
        painter.setBackground(fill);
        const QRect lineRect(fillLeft, y, std::max(0, m.clientWidth - fillLeft), m.lineHeight);
        painter.fillRect(lineRect, fill);
        if (focused) {
            painter.fillRect(0, y, kFocusBar, m.lineHeight, colours.focusFrame);
            if (selected) {
                // The name drawn afterwards still needs the pen and the opaque mode set above,
                // hence the save and restore.
                painter.save();
                painter.setPen(QPen(colours.selectedText, 1, Qt::DotLine));
                painter.setBackgroundMode(Qt::TransparentMode);
                // A one-pixel pen draws one pixel beyond the rectangle's width and height, so the
                // frame is shrunk to stay inside its own row.
                painter.drawRect(lineRect.adjusted(0, 0, -1, -1));
                painter.restore();
            }
        }
        const int baseline = y + fontMetrics.ascent();

        if (line.kind != LineKind::Item) {
            // Info and error lines are text alone, never selected.
            painter.setPen(line.kind == LineKind::Error ? colours.error : colours.text);
            text.Draw(painter, textX, baseline, Label(line, state.IsPreviousLine(i)));
            continue;
        }
        const QPixmap& icon = ItemImage(line.icon, ratio, imageColours);
        if (!icon.isNull()) {
            // With textX 50 and cells 21 wide, the image covers x 29 to 49 and the marker 7 to 27,
            // with one pixel between them.
            painter.drawPixmap(QRect(textX - m.cellWidth, y, m.cellWidth, m.cellHeight), icon);
            if (line.marker) {
                const QPixmap& marker = ItemImage(line.marker, ratio, imageColours);
                if (!marker.isNull())
                    painter.drawPixmap(
                        QRect(textX - 2 * m.cellWidth - 1, y, m.cellWidth, m.cellHeight), marker);
            }
        } else {
            // Without an image the type is written as text, its right end at textX where the name
            // begins. No marker is drawn in this case.
            const QString tag = QLatin1Char(' ') + MenuLineText(line.tag);
            painter.drawText(textX - fontMetrics.horizontalAdvance(tag), baseline, tag);
        }
        text.Draw(painter, textX, baseline, Label(line, state.IsPreviousLine(i)));
    }
}

// The first line sits one row below the top. The painter's font is not set here, so it must
// already be the area's, from which the baseline is measured.
void PaintAreaHint(QPainter& painter, const QWidget& area, const MenuMetrics& m,
                   const std::vector<std::string>& lines) {
    painter.setPen(area.palette().color(QPalette::Text));
    const QFontMetrics fontMetrics(area.font());
    int y = m.lineHeight;
    for (const std::string& line : lines) {
        painter.drawText(m.textLeft, y + fontMetrics.ascent(), QString::fromStdString(line));
        y += m.lineHeight;
    }
}

// The line is not checked against the menu's length, so a point below the last line gives a number
// past the end. With textX 50 and cells 21 wide, x above 50 is Text, 29 to 50 Icon, 7 to 28
// Marker, and anything less stays Margin.
MenuHit HitTest(int x, int y, const MenuMetrics& m, int textX, int topLine) {
    MenuHit hit;
    hit.line = y / std::max(1, m.lineHeight) + topLine;
    if (x > textX)
        hit.zone = HitZone::Text;
    else if (x >= textX - m.cellWidth)
        hit.zone = HitZone::Icon;
    else if (x >= textX - 2 * m.cellWidth - 1)
        hit.zone = HitZone::Marker;
    return hit;
}

} // namespace corvane
