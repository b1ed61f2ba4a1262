// The text area widget of the browser window; it hands its paints and
// input to its host.
#include "ui/menu_view.h"

#include "items/utf8_text.h"
#include "ui/item_images.h"
#include "ui/menu_view_accessible.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>

namespace corvane {

// DecodeName settles the encoding first, so the loop sees UTF-16 units and not raw bytes. It
// replaces U+0000 to U+001F, U+007F and U+0080 to U+009F one for one, so the length stays the
// same: a tab turns into U+FFFD, while U+00A0 is kept.
QString MenuLineText(std::string_view bytes) {
    QString text = QString::fromStdU16String(DecodeName(bytes));
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0))
            c = QChar(0xfffd);
    }
    return text;
}

// --- the client area widget ---

CGopherClientArea::CGopherClientArea(MenuViewHost& host, QWidget* parent)
    : QWidget(parent), host_(host) {
    setObjectName(QStringLiteral("GopherTextArea"));
    setFocusPolicy(Qt::StrongFocus);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    InstallMenuViewAccessibility();
}

void CGopherClientArea::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    host_.PaintArea(painter, event->rect());
}

void CGopherClientArea::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    host_.AreaResized(width(), height());
}

void CGopherClientArea::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        host_.AreaClicked(at.x(), at.y());
    else if (event->button() == Qt::RightButton)
        host_.AreaRightClicked();
    else if (event->button() == Qt::MiddleButton)
        host_.AreaMiddleClicked(at.x(), at.y());
    else
        QWidget::mousePressEvent(event);
}

void CGopherClientArea::mouseDoubleClickEvent(QMouseEvent* event) {
    // A right double click is not a second right button down.
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        host_.AreaDoubleClicked(at.x(), at.y());
    else
        QWidget::mouseDoubleClickEvent(event);
}

void CGopherClientArea::keyPressEvent(QKeyEvent* event) {
    if (!host_.AreaKeyPressed(event->key(), event->text(), event->modifiers()))
        QWidget::keyPressEvent(event);
}

void CGopherClientArea::wheelEvent(QWheelEvent* event) {
    host_.AreaWheel(event->angleDelta().y());
    event->accept();
}

void CGopherClientArea::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    host_.AreaFocusChanged(true);
}

void CGopherClientArea::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    host_.AreaFocusChanged(false);
}

void CGopherClientArea::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A new application palette reaches here as the widget's own change.
    if (event->type() == QEvent::PaletteChange) {
        // The lines' images are drawn again in the new palette's colours.
        DropDrawnItemImages();
        update();
    }
}

} // namespace corvane
