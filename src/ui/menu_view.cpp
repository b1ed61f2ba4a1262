// Drawing, scrolling, hit-testing and selecting the lines of the current menu.
#include "ui/menu_view.h"

#include "ui/gopher_frame.h"
#include "ui/item_images.h"
#include "ui/qt_desktop.h"
#include "ui/status_area.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

namespace corvane {

QString MenuLineText(const std::string& bytes) {
    QString text = QString::fromStdU16String(DecodeName(bytes));
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0))
            c = QChar(0xfffd);
    }
    return text;
}

// --- the client area widget ---

CGopherClientArea::CGopherClientArea(CGopherFrame& frame, QWidget* parent)
    : QWidget(parent), frame_(frame) {
    setObjectName(QStringLiteral("GopherTextArea"));
    setFocusPolicy(Qt::StrongFocus);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

void CGopherClientArea::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    frame_.PaintMenu(painter, event->rect());
}

void CGopherClientArea::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    frame_.Relayout(width(), height());
}

void CGopherClientArea::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        frame_.ClickAt(at.x(), at.y());
    else if (event->button() == Qt::RightButton)
        frame_.Flip();
    else
        QWidget::mousePressEvent(event);
}

void CGopherClientArea::mouseDoubleClickEvent(QMouseEvent* event) {
    // A right double click is not a second right button down.
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        frame_.DoubleClickAt(at.x(), at.y());
    else
        QWidget::mouseDoubleClickEvent(event);
}

void CGopherClientArea::keyPressEvent(QKeyEvent* event) {
    if (!frame_.KeyPressed(event->key(), event->text(), event->modifiers()))
        QWidget::keyPressEvent(event);
}

void CGopherClientArea::wheelEvent(QWheelEvent* event) {
    const int notches = event->angleDelta().y() / 120;
    for (int i = 0; i < 3 * std::abs(notches); ++i)
        frame_.ScrollVertical(notches > 0 ? LineUp : LineDown, 0);
    event->accept();
}

// --- measuring and layout ---

int CGopherFrame::TextX() const {
    return 5 * capsWidth - charWidth * leftColumn;
}

void CGopherFrame::MeasureFont() {
    const QFont font = client_->font();
    const QFontMetrics metrics(font);
    charWidth = static_cast<int16_t>(std::max(1, metrics.averageCharWidth()));
    const bool variablePitch = !QFontInfo(font).fixedPitch();
    capsWidth = static_cast<int16_t>((variablePitch ? 3 : 2) * charWidth / 2);
    textHeight = static_cast<int16_t>(metrics.height() + std::max(0, metrics.leading()));
    maxLineWidth = static_cast<int16_t>(81 * capsWidth);
    leftColumn = 0;
    topLine = 0;
}

void CGopherFrame::RelayoutClient() {
    if (client_ && !closed_)
        Relayout(client_->width(), client_->height());
}

void CGopherFrame::Relayout(int width, int height) {
    clientWidth = static_cast<int16_t>(width);
    clientHeight = static_cast<int16_t>(height);
    stripHeight = static_cast<int16_t>(cellHeight + 3);
    textWidth = static_cast<int16_t>(clientWidth - vBarWidth);
    textAreaHeight = static_cast<int16_t>(clientHeight - stripHeight - hBarHeight);
    visibleLines = static_cast<int16_t>(textAreaHeight / lineHeight);

    if (vBar_)
        vBar_->setGeometry(textWidth, 0, vBarWidth, std::max<int>(0, textAreaHeight));
    if (hBar_)
        hBar_->setGeometry(0, textAreaHeight, std::max<int>(0, textWidth), hBarHeight);

    maxTopLine = static_cast<int16_t>(std::max(0, LineCount() - visibleLines));
    topLine = std::min(topLine, maxTopLine);
    if (vBar_) {
        settingBar_ = true;
        vBar_->setRange(0, maxTopLine);
        vBar_->setPageStep(std::max<int>(1, visibleLines));
        settingBar_ = false;
        SetBarPosition(vBar_, topLine);
    }

    maxLeftColumn = static_cast<int16_t>(std::max(0, (maxLineWidth - textWidth) / charWidth));
    leftColumn = std::min(leftColumn, maxLeftColumn);
    if (hBar_) {
        settingBar_ = true;
        hBar_->setRange(0, maxLeftColumn);
        hBar_->setPageStep(8);
        settingBar_ = false;
        SetBarPosition(hBar_, leftColumn);
    }

    if (strip_)
        strip_->LayoutStrip(0, clientHeight - stripHeight, clientWidth, stripHeight);
    if (filler_)
        filler_->setGeometry(textWidth, textAreaHeight, vBarWidth, hBarHeight);

    if (client_->isVisible())
        client_->repaint();
    else
        client_->update();
}

void CGopherFrame::SetBarPosition(QScrollBar* bar, int position) {
    if (!bar)
        return;
    const bool was = settingBar_;
    settingBar_ = true;
    bar->setSliderPosition(position);
    bar->setValue(position);
    settingBar_ = was;
}

// --- painting ---

void CGopherFrame::PaintMenu(QPainter& painter, const QRect& update) {
    // The images for the surface painted on (a widget's backing store, or
    // the image it is rendered into), crisp at that surface's pixel ratio.
    const QPaintDevice* surface =
        painter.paintEngine() ? painter.paintEngine()->paintDevice() : painter.device();
    const qreal ratio = surface ? surface->devicePixelRatioF() : 1.0;
    ++paintPasses;
    if (!currentMenu)
        return;
    const QPalette& palette = client_->palette();
    const QColor windowText = palette.color(QPalette::Text);
    const QColor windowBack = palette.color(QPalette::Base);
    const QColor highlight = palette.color(QPalette::Highlight);
    const QColor highlightText = palette.color(QPalette::HighlightedText);
    const QFontMetrics metrics(client_->font());

    const int updateTop = update.y();
    const int updateBottom = update.y() + update.height();
    const int first = std::max(0, updateTop / lineHeight + topLine - 1);
    const int end = std::min(LineCount(), updateBottom / lineHeight + 1 + topLine);
    const int textX = TextX();
    const int fillLeft = 5 * capsWidth;

    painter.setBackgroundMode(Qt::OpaqueMode);
    for (int i = first; i < end; ++i) {
        const CGopherItem* item = currentMenu->At(i);
        if (!item)
            continue;
        const int y = (i - topLine) * lineHeight;
        const bool selected = i == selectedLine;
        const QColor& fill = selected ? highlight : windowBack;
        painter.setPen(selected ? highlightText : windowText);
        painter.setBackground(fill);
        painter.fillRect(fillLeft, y, std::max(0, clientWidth - fillLeft), lineHeight, fill);

        ImageRef icon = item->Has(IconPressed) ? item->GetIconPressed() : item->GetIcon();
        const QPixmap& iconImage = ItemImage(icon, ratio);
        if (!iconImage.isNull()) {
            painter.drawPixmap(QRect(textX - cellWidth, y, cellWidth, cellHeight), iconImage);
            if (item->Has(GopherPlus)) {
                ImageRef marker =
                    item->Has(MarkerPressed) ? item->GetMarkerPressed() : item->GetMarker();
                const QPixmap& markerImage = ItemImage(marker, ratio);
                if (!markerImage.isNull())
                    painter.drawPixmap(QRect(textX - 2 * cellWidth - 1, y, cellWidth, cellHeight),
                                       markerImage);
            }
        } else {
            const QString tag = QLatin1Char(' ') + MenuLineText(item->tag);
            painter.drawText(textX - metrics.horizontalAdvance(tag), y + metrics.ascent(), tag);
        }

        painter.drawText(textX, y + metrics.ascent(), LineText(i));
    }
}

QString CGopherFrame::LineText(int line) const {
    const CGopherItem* item = currentMenu ? currentMenu->At(line) : nullptr;
    if (!item)
        return QString();
    if (line == 0 && previousShown)
        return QStringLiteral(" Previous Menu ( ") + MenuLineText(item->displayName) +
               QStringLiteral(" )");
    return QLatin1Char(' ') + MenuLineText(item->displayName);
}

void CGopherFrame::InvalidateLine(int line) {
    if (client_)
        client_->update(0, (line - topLine) * lineHeight, clientWidth, lineHeight);
}

void CGopherFrame::RepaintLine(int line) {
    if (client_ && client_->isVisible())
        client_->repaint(0, (line - topLine) * lineHeight, clientWidth, lineHeight);
    else
        InvalidateLine(line);
}

// --- scrolling ---

void CGopherFrame::ScrollVertical(int code, int thumb) {
    int d = 0;
    switch (code) {
    case LineUp:
        d = -1;
        break;
    case LineDown:
        d = 1;
        break;
    case PageUp:
        d = -std::max<int>(1, visibleLines);
        break;
    case PageDown:
        d = std::max<int>(1, visibleLines);
        break;
    case ThumbTrack:
        d = thumb - topLine;
        break;
    case ScrollTop:
        d = -topLine;
        break;
    case ScrollBottom:
        d = maxTopLine - topLine;
        break;
    default:
        d = 0; // the thumb's release and anything else
        break;
    }
    d = std::max<int>(-topLine, std::min<int>(d, maxTopLine - topLine));
    if (d == 0)
        return;
    topLine = static_cast<int16_t>(topLine + d);
    client_->scroll(0, -d * lineHeight, QRect(0, 0, textWidth, textAreaHeight));
    SetBarPosition(vBar_, topLine);
    if (currentMenu)
        currentMenu->savedTopLine = topLine;
}

void CGopherFrame::ScrollHorizontal(int code, int thumb) {
    int d = 0;
    switch (code) {
    case LineUp:
        d = -1;
        break;
    case LineDown:
        d = 1;
        break;
    case PageUp:
        d = -8;
        break;
    case PageDown:
        d = 8;
        break;
    case ThumbPosition:
        d = thumb - leftColumn;
        break;
    default:
        d = 0; // the dragged thumb moves the view only when released
        break;
    }
    d = std::max<int>(-leftColumn, std::min<int>(d, maxLeftColumn - leftColumn));
    if (d == 0)
        return;
    leftColumn = static_cast<int16_t>(leftColumn + d);
    client_->scroll(-d * charWidth, 0, QRect(0, 0, textWidth, textAreaHeight));
    SetBarPosition(hBar_, leftColumn);
}

namespace {

int ScrollCodeOf(int action) {
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        return LineUp;
    case QAbstractSlider::SliderSingleStepAdd:
        return LineDown;
    case QAbstractSlider::SliderPageStepSub:
        return PageUp;
    case QAbstractSlider::SliderPageStepAdd:
        return PageDown;
    case QAbstractSlider::SliderToMinimum:
        return ScrollTop;
    case QAbstractSlider::SliderToMaximum:
        return ScrollBottom;
    case QAbstractSlider::SliderMove:
        return ThumbTrack;
    default:
        return EndScroll;
    }
}

} // namespace

void CGopherFrame::OnVerticalAction(int action) {
    if (settingBar_)
        return;
    ScrollVertical(ScrollCodeOf(action), vBar_->sliderPosition());
    SetBarPosition(vBar_, topLine);
}

void CGopherFrame::OnHorizontalAction(int action) {
    if (settingBar_)
        return;
    int code = ScrollCodeOf(action);
    // A move without a held thumb (the wheel) is final at once.
    if (code == ThumbTrack && !hBar_->isSliderDown())
        code = ThumbPosition;
    ScrollHorizontal(code, hBar_->sliderPosition());
    if (code != ThumbTrack)
        SetBarPosition(hBar_, leftColumn);
}

void CGopherFrame::OnHorizontalReleased() {
    if (settingBar_)
        return;
    ScrollHorizontal(ThumbPosition, hBar_->sliderPosition());
    SetBarPosition(hBar_, leftColumn);
}

bool CGopherFrame::ScrollKey(int qtKey) {
    switch (qtKey) {
    case Qt::Key_PageUp:
        ScrollVertical(PageUp, 0);
        return true;
    case Qt::Key_PageDown:
        ScrollVertical(PageDown, 0);
        return true;
    case Qt::Key_Home:
        ScrollVertical(ScrollTop, 0);
        return true;
    case Qt::Key_End:
        ScrollVertical(ScrollBottom, 0);
        return true;
    case Qt::Key_Left:
        ScrollHorizontal(PageUp, 0);
        return true;
    case Qt::Key_Right:
        ScrollHorizontal(PageDown, 0);
        return true;
    default:
        return false;
    }
}

// --- mouse ---

void CGopherFrame::ClickAt(int x, int y) {
    if (closed_)
        return;
    BusyScope busy(*this);
    InvalidateSelectedLine();
    const int line = y / lineHeight + topLine;
    if (line == selectedLine || line >= LineCount()) {
        selectedLine = -1;
    } else {
        const int textX = TextX();
        if (x > textX) {
            selectedLine = static_cast<int16_t>(line);
            InvalidateLine(line);
        } else if (x >= textX - cellWidth) {
            PopupAttributeMenu(line);
        } else if (x >= textX - 2 * cellWidth - 1) {
            PopupMarkerMenu(line);
        }
    }
    if (!closed_)
        UpdateCommandStates();
}

void CGopherFrame::DoubleClickAt(int x, int y) {
    if (closed_)
        return;
    BusyScope busy(*this);
    if (selectedLine == -1)
        ClickAt(x, y);
    OnCommand(407);
}

void CGopherFrame::PopupAttributeMenu(int line) {
    BusyScope busy(*this);
    CGopherItem* item = LineItem(line);
    if (!item || !item->GetIconPressed()) {
        Beep();
        return;
    }
    item->flags |= IconPressed;
    const QPoint anchor = client_->mapToGlobal(QPoint(
        TextX() - cellWidth + cellWidth / 2, cellHeight / 2 + (line - topLine) * lineHeight));
    attributePopupLine = static_cast<int16_t>(line);
    RepaintLine(line);
    const int command = item->ShowAttributeMenu(anchor.x(), anchor.y());
    item->flags &= static_cast<uint16_t>(~IconPressed);
    if (closed_)
        return;
    RepaintLine(line);
    if (command > 0)
        PostCommand(command);
}

void CGopherFrame::PopupMarkerMenu(int line) {
    BusyScope busy(*this);
    CGopherItem* item = LineItem(line);
    if (!item || !item->GetMarkerPressed()) {
        Beep();
        return;
    }
    item->flags |= MarkerPressed;
    const QPoint anchor =
        client_->mapToGlobal(QPoint(TextX() - 2 * cellWidth - 1 + cellWidth / 2,
                                    cellHeight / 2 + (line - topLine) * lineHeight));
    markerPopupLine = static_cast<int16_t>(line);
    RepaintLine(line);
    const int command = item->ShowMarkerMenu(anchor.x(), anchor.y());
    item->flags &= static_cast<uint16_t>(~MarkerPressed);
    if (closed_)
        return;
    RepaintLine(line);
    if (command > 0)
        PostCommand(command);
}

// --- keyboard selection ---

void CGopherFrame::SelectPreviousLine() {
    InvalidateSelectedLine();
    if (selectedLine == 0 || selectedLine == -1) {
        selectedLine = static_cast<int16_t>(LineCount() - 1);
        topLine = static_cast<int16_t>(std::max(0, selectedLine + 1 - visibleLines));
        SetBarPosition(vBar_, topLine);
        if (currentMenu)
            currentMenu->savedTopLine = topLine;
        client_->update();
    } else {
        selectedLine = static_cast<int16_t>(selectedLine - 1);
        if (selectedLine < topLine)
            ScrollVertical(LineUp, 0);
        KeepSelectionVisible();
    }
    UpdateCommandStates();
    InvalidateSelectedLine();
}

void CGopherFrame::SelectNextLine() {
    InvalidateSelectedLine();
    const int count = LineCount();
    if (count == 0) {
        selectedLine = -1;
    } else if (selectedLine == -1 || selectedLine == count - 1) {
        selectedLine = 0;
        topLine = 0;
        SetBarPosition(vBar_, 0);
        if (currentMenu)
            currentMenu->savedTopLine = topLine;
        client_->update();
    } else {
        selectedLine = static_cast<int16_t>(selectedLine + 1);
        if (selectedLine - topLine + 1 > visibleLines)
            ScrollVertical(LineDown, 0);
        KeepSelectionVisible();
    }
    UpdateCommandStates();
    InvalidateSelectedLine();
}

void CGopherFrame::KeepSelectionVisible() {
    bool moved = false;
    if (selectedLine - topLine > visibleLines) {
        topLine = static_cast<int16_t>(selectedLine - visibleLines + 1);
        moved = true;
    }
    if (selectedLine < topLine) {
        topLine = selectedLine;
        moved = true;
    }
    if (moved) {
        SetBarPosition(vBar_, topLine);
        if (currentMenu)
            currentMenu->savedTopLine = topLine;
        client_->update();
    }
}

} // namespace corvane
