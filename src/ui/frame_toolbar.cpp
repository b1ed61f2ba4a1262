/*
 * Builds the address bar and turns what the user does in it into calls on the callbacks handed to
 * the constructor; it does no navigation or searching itself. The owner reports back through
 * ShowAddress, SetForwardEnabled and ShowNotFound. The last address reported is kept apart from
 * the field's text, so that Escape can undo what was typed. Both text fields send their events
 * through one event filter, which handles Escape for them.
 */
#include "ui/frame_toolbar.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

namespace corvane {

namespace {

// A padlock drawn in the text colour: a shackle over a filled body.
QIcon LockIcon(const QColor& color) {
    constexpr int kSide = 16;
    QPixmap pixmap(kSide, kSide);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 2));
    painter.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so 180 *
    // 16 is the upper half of the ellipse. Its box is 10 high from y = 1, so the arc ends at y =
    // 6, where the two straight legs begin.
    painter.drawArc(QRectF(4, 1, 8, 10), 0, 180 * 16);
    painter.drawLine(QPointF(4, 6), QPointF(4, 8));
    painter.drawLine(QPointF(12, 6), QPointF(12, 8));
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    // The body starts at y = 7 and is painted last, so it covers the lower ends of the legs at y =
    // 8.
    painter.drawRoundedRect(QRectF(2, 7, 12, 8), 1.5, 1.5);
    return QIcon(pixmap);
}

} // namespace

// The callbacks are called without testing for an unset one, so the caller has to supply those
// used here.
FrameToolbar::FrameToolbar(QWidget* parent, Actions actions)
    : QToolBar(tr("Address"), parent), actions_(std::move(actions)) {
    setObjectName(QStringLiteral("AddressBar"));
    setMovable(false);
    setFloatable(false);
    setContextMenuPolicy(Qt::PreventContextMenu);
    setFocusPolicy(Qt::NoFocus);

    QAction* previous = addAction(style()->standardIcon(QStyle::SP_ArrowBack), tr("Previous"));
    previous->setObjectName(QStringLiteral("PreviousButton"));
    previous->setToolTip(tr("Previous Menu (Alt+Left)"));
    connect(previous, &QAction::triggered, this, [this] { actions_.previous(); });
    forward_ = addAction(style()->standardIcon(QStyle::SP_ArrowForward), tr("Forward"));
    forward_->setObjectName(QStringLiteral("ForwardButton"));
    forward_->setToolTip(tr("Forward (Alt+Right)"));
    forward_->setEnabled(false);
    connect(forward_, &QAction::triggered, this, [this] { actions_.forward(); });
    QAction* reload = addAction(style()->standardIcon(QStyle::SP_BrowserReload), tr("Reload"));
    reload->setObjectName(QStringLiteral("ReloadButton"));
    reload->setToolTip(tr("Reload (F5)"));
    connect(reload, &QAction::triggered, this, [this] { actions_.reload(); });

    address_ = new QLineEdit(this);
    address_->setObjectName(QStringLiteral("AddressField"));
    address_->setPlaceholderText(QStringLiteral("gopher://"));
    address_->setAccessibleName(tr("Address"));
    address_->setClearButtonEnabled(false);
    address_->installEventFilter(this);
    lock_ = address_->addAction(LockIcon(address_->palette().color(QPalette::Text)),
                                QLineEdit::LeadingPosition);
    lock_->setObjectName(QStringLiteral("AddressLock"));
    lock_->setToolTip(tr("Fetched over TLS"));
    lock_->setVisible(false);
    addWidget(address_);
    // The address is trimmed, so blanks pasted around a URL do no harm; the find text below is
    // passed on exactly as typed.
    connect(address_, &QLineEdit::returnPressed, this,
            [this] { actions_.openAddress(address_->text().trimmed()); });

    find_ = new QLineEdit(this);
    find_->setObjectName(QStringLiteral("FindField"));
    find_->setPlaceholderText(tr("Find in menu"));
    find_->setAccessibleName(tr("Find in menu"));
    find_->setMaximumWidth(180);
    find_->installEventFilter(this);
    addWidget(find_);
    connect(find_, &QLineEdit::returnPressed, this, [this] { actions_.find(find_->text()); });

    // A child of the find field, not of the toolbar, so its position is in the field's own
    // coordinates. It lets mouse events through, and clicking on it still reaches the field.
    notFound_ = new QLabel(tr("Not found"), find_);
    notFound_->setObjectName(QStringLiteral("NotFound"));
    notFound_->setForegroundRole(QPalette::PlaceholderText);
    notFound_->setAttribute(Qt::WA_TransparentForMouseEvents);
    notFound_->hide();
    // textEdited fires for the user's changes only, not for setText, so the note goes away as soon
    // as the search text is edited.
    connect(find_, &QLineEdit::textEdited, this, [this] { ShowNotFound(false); });
}

void FrameToolbar::ShowNotFound(bool shown) {
    if (shown == NotFoundShown())
        return;
    if (shown) {
        // At the field's right end, the typed text kept clear of it.
        const QSize size = notFound_->sizeHint();
        // With a field 180 wide and a label 60 wide, right() is 179, so the label starts at x =
        // 115 and the text margin becomes 66.
        const QRect inside = find_->rect();
        notFound_->setGeometry(inside.right() - size.width() - 4,
                               (inside.height() - size.height()) / 2, size.width(), size.height());
        find_->setTextMargins(0, 0, size.width() + 6, 0);
    } else {
        find_->setTextMargins(0, 0, 0, 0);
    }
    notFound_->setVisible(shown);
    find_->setAccessibleDescription(shown ? notFound_->text() : QString());
}

bool FrameToolbar::NotFoundShown() const {
    // isHidden tells whether the label itself was hidden. isVisible would also be false while the
    // window is not on screen, and ShowNotFound would then misjudge the current state.
    return !notFound_->isHidden();
}

// The lock and the address kept for Escape always follow the new URL, but the field's text is left
// alone while the user is in the middle of editing it. A field that has focus but no edits is
// still updated.
void FrameToolbar::ShowAddress(const QString& url) {
    shown_ = url;
    lock_->setVisible(url.startsWith(QLatin1String("gophers://"), Qt::CaseInsensitive));
    if (!address_->hasFocus() || !address_->isModified()) {
        address_->setText(url);
        address_->setModified(false);
        // Back to the start, so that a long URL shows its scheme and host rather than its tail.
        address_->setCursorPosition(0);
    }
}

void FrameToolbar::SetForwardEnabled(bool on) {
    forward_->setEnabled(on);
}

void FrameToolbar::FocusAddress() {
    address_->setFocus(Qt::ShortcutFocusReason);
    address_->selectAll();
}

void FrameToolbar::FocusFind() {
    find_->setFocus(Qt::ShortcutFocusReason);
    find_->selectAll();
}

// Escape in the address field first puts back the last reported address; in the find field the
// text stays. Both then call leave, and returning true keeps the key from going any further.
bool FrameToolbar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        if (watched == address_) {
            address_->setText(shown_);
            address_->setModified(false);
        }
        actions_.leave();
        return true;
    }
    return QToolBar::eventFilter(watched, event);
}

} // namespace corvane
