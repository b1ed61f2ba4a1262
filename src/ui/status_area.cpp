/*
 * Paints the strip of connection slots and command buttons, and asks what to do with a transfer
 * when its slot button is clicked. The strip registers as slot observer; a reported change becomes
 * a label and a state, kept per slot in labels_ and states_, and both painting and accessible
 * names read those copies. LayoutStrip measures the font, then FitSlots and PlaceButtons settle
 * the sizes from which LabelBox and ActivitySquare are worked out. The right-hand buttons send
 * command numbers through sendCommand_, while a slot button opens TransferTerminateDialog, whose
 * result sets the slot's state.
 */
#include "ui/status_area.h"

#include "ui/palette_colours.h"

#include "platform/desktop.h"
#include "ui/dialog_units.h"
#include "ui/item_images.h"
#include "ui/modal_run.h"
#include "ui/qt_desktop.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace corvane {

// Divides without rounding up, so the text changes only at whole units: 1023 gives "1023", 1024
// gives "1K", 1048575 still gives "1023K" and 1048576 gives "1M". The largest count gives "4095M",
// so the text has at most five characters.
QString FormatByteCount(uint32_t count) {
    if (count < 1024u)
        return QString::number(count);
    if (count < 1024u * 1024u)
        return QStringLiteral("%1K").arg(count / 1024u);
    return QStringLiteral("%1M").arg(count / (1024u * 1024u));
}

// --- ImageButton ---

ImageButton::ImageButton(int id, QWidget* parent) : QAbstractButton(parent), id_(id) {
    SetControlId(this, id);
    // The strip's buttons never take the keyboard from the menu view.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
}

void ImageButton::SetImages(const QPixmap& normal, const QPixmap& pressed) {
    normal_ = normal;
    pressed_ = pressed;
    update();
}

QSize ImageButton::sizeHint() const {
    return ItemImageSize(normal_);
}

void ImageButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPixmap& image = isDown() ? pressed_ : normal_;
    if (!image.isNull())
        painter.drawPixmap(QRect(QPoint(0, 0), ItemImageSize(image)), image);
    if (hasFocus()) {
        QPen pen(palette().color(QPalette::Highlight));
        pen.setStyle(Qt::DotLine);
        painter.setPen(pen);
        // An outline reaches one pixel beyond the width and height it is given. Without the -1 its
        // right and bottom lines would fall outside the button.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void ImageButton::keyPressEvent(QKeyEvent* event) {
    // Space clicks as on any button; Enter does too, as on a dialog's.
    if (focusPolicy() != Qt::NoFocus &&
        (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        // Shows the pressed image for a moment and then emits clicked, as a mouse click would.
        // Returning here keeps the key from going on to the parent.
        animateClick();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

// --- CGopherStatusArea ---

namespace {

// Each pair is the normal and then the pressed image, in the order SetImages takes them.
const char* const kSlotImages[kSlotCount][2] = {
    {"con1", "con1d"}, {"con2", "con2d"}, {"con3", "con3d"}};

} // namespace

CGopherStatusArea::CGopherStatusArea(QWidget* parent, const Images& images, CommandSink sendCommand)
    : QWidget(parent), sendCommand_(std::move(sendCommand)), images_(images) {
    setObjectName(QStringLiteral("GopherStatusArea"));
    setProperty("controlId", kControlId);
    setCursor(Qt::ArrowCursor);
    // Our own role: a parent's background role would otherwise be inherited.
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);

    for (int slot = 0; slot < kSlotCount; ++slot) {
        auto* button = new ImageButton(kSlotButton0 + slot, this);
        button->SetImages(ItemImage(kSlotImages[slot][0]), ItemImage(kSlotImages[slot][1]));
        // The connection buttons are reached with Tab, so the keyboard can
        // stop a transfer.
        button->setFocusPolicy(Qt::TabFocus);
        connect(button, &QAbstractButton::clicked, this, [this, slot] { OnSlotButton(slot); });
        slotButtons_[slot] = button;
        // Read now because the observer is told of changes only, and a transfer may already be
        // under way. NameSlotButton needs both the stored button and this state, so it comes last.
        states_[slot] = GetSlotState(slot);
        NameSlotButton(slot);
    }
    copyModeButton_ = new ImageButton(kCopyModeButton, this);
    copyModeButton_->SetImages(ItemImage("viewmode"), ItemImage("viewmoded"));
    homeButton_ = new ImageButton(kHomeButton, this);
    homeButton_->SetImages(images_.home, images_.homePressed);
    previousButton_ = new ImageButton(kPreviousButton, this);
    previousButton_->SetImages(images_.previous, images_.previousPressed);
    copyModeButton_->setAccessibleName(tr("Copy Mode"));
    copyModeButton_->setAccessibleDescription(tr("off"));
    homeButton_->setAccessibleName(tr("Go Home"));
    previousButton_->setAccessibleName(tr("Previous Menu"));
    // An owner may pass an empty sink; the buttons then do nothing when clicked.
    auto send = [this](int command) {
        if (sendCommand_)
            sendCommand_(command);
    };
    connect(copyModeButton_, &QAbstractButton::clicked, this, [send] { send(kCopyModeCommand); });
    connect(homeButton_, &QAbstractButton::clicked, this, [send] { send(kGoHomeCommand); });
    connect(previousButton_, &QAbstractButton::clicked, this,
            [send] { send(kPreviousMenuCommand); });

    // Registered last, since OnSlotChanged uses the buttons, labels and states set up above.
    SetSlotObserver(this);
}

CGopherStatusArea::~CGopherStatusArea() {
    // Slot changes go on after the strip is gone and must not reach a destroyed widget.
    SetSlotObserver(nullptr);
}

void CGopherStatusArea::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A new application palette reaches here as the widget's own change.
    if (event->type() == QEvent::PaletteChange) {
        // Images drawn for the old palette are of no more use to anyone.
        DropDrawnItemImages();
        // Must follow the drop, or the old palette's drawings could be handed out again.
        ReloadImages();
        update();
    }
}

// Draws for the highest pixel ratio among the screens and in the colours of this widget's own
// palette.
QPixmap CGopherStatusArea::ButtonImage(const char* name) const {
    return ItemImage(name, qApp->devicePixelRatio(), ImageColoursOf(palette()));
}

void CGopherStatusArea::ReloadImages() {
    // The constructor makes this button after all the others, so once it is set the rest can be
    // used too.
    if (!previousButton_)
        return; // still being made: its first palette is set before the buttons
    // The owner hands in the named images; a new palette draws them anew.
    images_ = {ButtonImage("previous"), ButtonImage("previousd"), ButtonImage("home"),
               ButtonImage("homed")};
    for (int slot = 0; slot < kSlotCount; ++slot)
        slotButtons_[slot]->SetImages(ButtonImage(kSlotImages[slot][0]),
                                      ButtonImage(kSlotImages[slot][1]));
    if (copyModeShown_)
        copyModeButton_->SetImages(ButtonImage("filemode"), ButtonImage("filemoded"));
    else
        copyModeButton_->SetImages(ButtonImage("viewmode"), ButtonImage("viewmoded"));
    homeButton_->SetImages(images_.home, images_.homePressed);
    previousButton_->SetImages(images_.previous, images_.previousPressed);
}

// One image stands for all: the slot buttons and the three on the right are laid out at this size.
QSize CGopherStatusArea::ButtonSize() const {
    return ItemImageSize(images_.previous);
}

// The text for a slot's new state; an idle slot has none. Only Waiting looks at the state before:
// coming from Connecting or Securing it starts at "0", or "Plain" after a fall back, and otherwise
// it keeps the text shown. So 2048 bytes received show "2K", and a pause in the data leaves "2K"
// standing.
QString CGopherStatusArea::LabelFor(int slot, SlotState before, SlotState after) const {
    switch (after) {
    case Aborted:
        return tr("Aborted");
    case Idle:
        return QString();
    case Connecting:
        return GetSlotInfo(slot).fellToPlain ? tr("Plain") : tr("Connect");
    case Resolving:
        return tr("Resolve");
    case Securing:
        return tr("Secure");
    case Unsecured:
        return tr("Plain");
    case Waiting:
        // A connection that fell back to plain says so until data comes.
        if (before == Connecting || before == Securing)
            return GetSlotInfo(slot).fellToPlain ? tr("Plain") : QStringLiteral("0");
        return labels_[slot];
    case Receiving:
        return FormatByteCount(GetSlotInfo(slot).receivedCount);
    case Ended:
        return tr("Ended");
    }
    return labels_[slot];
}

namespace {

// Gives the English word, only marked for translation in the strip's context; callers pass it
// through tr(), which looks it up there. The last return serves a value outside the enumeration.
const char* SlotStateWord(SlotState state) {
    switch (state) {
    case Aborted:
        return QT_TRANSLATE_NOOP("corvane::CGopherStatusArea", "aborted");
    case Idle:
        return QT_TRANSLATE_NOOP("corvane::CGopherStatusArea", "idle");
    case Connecting:
        return QT_TRANSLATE_NOOP("corvane::CGopherStatusArea", "connecting");
    case Resolving:
        return QT_TRANSLATE_NOOP("corvane::CGopherStatusArea", "resolving");
    case Securing:
        return QT_TRANSLATE_NOOP("corvane::CGopherStatusArea", "securing");
    case Unsecured:
        return QT_TRANSLATE_NOOP("corvane::CGopherStatusArea", "falling back to plain");
    case Waiting:
        return QT_TRANSLATE_NOOP("corvane::CGopherStatusArea", "waiting");
    case Receiving:
        return QT_TRANSLATE_NOOP("corvane::CGopherStatusArea", "receiving");
    case Ended:
        return QT_TRANSLATE_NOOP("corvane::CGopherStatusArea", "ended");
    }
    return QT_TRANSLATE_NOOP("corvane::CGopherStatusArea", "idle");
}

} // namespace

// Built from the stored state and label, not from the live state, so that what is read out agrees
// with what is painted. A slot 0 that is receiving with the label "12K" reads "Connection 1:
// receiving, 12K from" and the host.
QString CGopherStatusArea::SlotAccessibleName(int slot) const {
    const SlotState state = states_.at(slot);
    QString name = tr("Connection %1: %2").arg(slot + 1).arg(tr(SlotStateWord(state)));
    if (state == Idle)
        return name;
    bool counted = false;
    // A label is a byte count exactly when it starts with a digit: "12K" is added to the name,
    // "Connect" or an empty label is not, as the state word already says as much.
    labels_.at(slot).left(1).toInt(&counted);
    if (counted)
        name += QStringLiteral(", ") + labels_.at(slot);
    const SlotInfo info = GetSlotInfo(slot);
    if (!info.host.empty())
        name += tr(" from %1").arg(ToDisplayText(info.host));
    return name;
}

void CGopherStatusArea::NameSlotButton(int slot) {
    ImageButton* button = slotButtons_.at(slot);
    if (!button)
        return;
    const QString name = SlotAccessibleName(slot);
    // Set only when it differs, so that screen readers are not told of a change that is none.
    if (button->accessibleName() != name)
        button->setAccessibleName(name);
    button->setAccessibleDescription(tr(SlotStateWord(states_.at(slot))));
}

void CGopherStatusArea::OnSlotChanged(int slot, SlotState before, SlotState after) {
    if (slot < 0 || slot >= kSlotCount)
        return;
    // Worked out before the stored label is replaced, because LabelFor may return the old one.
    QString label = LabelFor(slot, before, after);
    // Most receives leave the text as it was (it changes once per KiB or
    // MiB): only a visible change asks for a paint.
    if (label == labels_[slot] && after == states_[slot])
        return;
    // Both are stored before NameSlotButton, which reads them. A slot left out of a narrow strip
    // is kept up to date as well: its rectangles are empty and nothing is painted, but the right
    // text is there once the strip widens.
    labels_[slot] = std::move(label);
    states_[slot] = after;
    NameSlotButton(slot);
    // Through the event loop: a network wait dispatches events at least
    // every 100 ms, so the count stays visible, and a synchronous paint per
    // receive would cost one X round trip each.
    update(LabelBox(slot).united(ActivitySquare(slot)));
}

void CGopherStatusArea::ShowCopyMode(bool on) {
    if (copyModeShown_ == on)
        return;
    // Stored as well as shown, because ReloadImages picks the pair of images by it after a palette
    // change.
    copyModeShown_ = on;
    copyModeButton_->setAccessibleDescription(on ? tr("on") : tr("off"));
    if (on)
        copyModeButton_->SetImages(ButtonImage("filemode"), ButtonImage("filemoded"));
    else
        copyModeButton_->SetImages(ButtonImage("viewmode"), ButtonImage("viewmoded"));
    copyModeButton_->update();
}

// Places the strip in its parent and works out everything that depends on its size. The font is
// measured again only when the height changes, as the search below tries one size after another.
void CGopherStatusArea::LayoutStrip(int x, int y, int width, int height) {
    setGeometry(x, y, width, height);
    if (!fontCreated_ || height != stripHeight_) {
        // The desktop's UI font with a character cell of (height - 5) pixels.
        QFont font = QApplication::font();
        font.setStyleHint(QFont::SansSerif);
        font.setWeight(QFont::Normal);
        font.setFixedPitch(false);
        // A strip 24 high gives a cell of 19. The search starts at a pixel size of 19 and goes
        // down, since a font's height with its descent is often more than its pixel size; it stops
        // at 1 even if that is still too tall.
        const int cell = std::max(1, height - 5);
        int size = cell;
        font.setPixelSize(size);
        while (size > 1 && QFontMetrics(font).height() > cell)
            font.setPixelSize(--size);
        labelFont_ = font;
        fontCreated_ = true;
        // "Connect" at 50 pixels would ask for 58 and gets the least width of 60; at 70 it gets
        // 78.
        fullBoxWidth_ = std::max(60, QFontMetrics(labelFont_).horizontalAdvance(tr("Connect")) + 8);
    }
    stripWidth_ = width;
    stripHeight_ = height;
    // FitSlots reads the strip's width and the font measured above, and PlaceButtons needs the box
    // width and slot count it leaves, so the order is fixed.
    FitSlots();
    PlaceButtons();
    update();
}

void CGopherStatusArea::FitSlots() {
    // The boxes keep their full width while they fit left of the right-hand
    // buttons; a narrow window first narrows them down to the widest state
    // word, then leaves out the slots that still do not fit.
    const QFontMetrics metrics(labelFont_);
    int narrowest = 0;
    for (const QString& word :
         {tr("Connect"), tr("Resolve"), tr("Aborted"), tr("Ended"), QStringLiteral("1023K")})
        narrowest = std::max(narrowest, metrics.horizontalAdvance(word) + 6);
    // A long translated word can be wider than the full box. Without this limit no width would
    // pass the test below and all slots would vanish, however wide the strip.
    narrowest = std::min(narrowest, fullBoxWidth_);
    const int room = stripWidth_ - 3 * ButtonSize().width() - 4;
    // Tries the most slots first. Take buttons 20 wide, a kSlotGap of 40, three slots, a full
    // width of 60 and a narrowest of 50. A strip of 400 has room 336 and shows three boxes of 60;
    // one of 360 has room 296 and shows three of 54. At 320 the room is 256, three would get only
    // 41 each, and two boxes of 60 are shown.
    for (int n = kSlotCount; n > 0; --n) {
        // Slot n - 1's activity square ends at n * (W + kSlotGap) + 12.
        const int width = std::min(fullBoxWidth_, (room - n * kSlotGap - 12) / n);
        if (width >= narrowest) {
            shownSlots_ = n;
            boxWidth_ = width;
            return;
        }
    }
    // Reached when not even one box fits, also when the room is negative. The box width still gets
    // a usable value, because PlaceButtons positions the hidden buttons too.
    shownSlots_ = 0;
    boxWidth_ = fullBoxWidth_;
}

void CGopherStatusArea::PlaceButtons() {
    const QSize size = ButtonSize();
    for (int slot = 0; slot < kSlotCount; ++slot) {
        slotButtons_[slot]->setVisible(slot < shownSlots_);
        // The button ends 4 pixels left of its slot's box. With a width of 24 the first one starts
        // at 12 and its box at 40.
        slotButtons_[slot]->setGeometry(40 + slot * (boxWidth_ + kSlotGap) - 4 - size.width(), 1,
                                        size.width(), size.height());
    }
    previousButton_->setGeometry(stripWidth_ - size.width(), 1, size.width(), size.height());
    homeButton_->setGeometry(stripWidth_ - 2 * size.width(), 1, size.width(), size.height());
    copyModeButton_->setGeometry(stripWidth_ - 3 * size.width(), 1, size.width(), size.height());
}

// Empty for a slot that is not shown, which OnSlotChanged relies on. Both corners belong to the
// box: in a strip 24 high it covers rows 2 to 21.
QRect CGopherStatusArea::LabelBox(int slot) const {
    if (slot < 0 || slot >= shownSlots_)
        return QRect();
    const int x = 40 + slot * (boxWidth_ + kSlotGap);
    return QRect(QPoint(x, 2), QPoint(x + boxWidth_ - 1, stripHeight_ - 3));
}

// An 8 by 8 square starting 4 pixels after the box. With a box 60 wide in a strip 24 high, slot 0
// has it at columns 104 to 111 and rows 6 to 13. It is empty for a slot that is not shown.
QRect CGopherStatusArea::ActivitySquare(int slot) const {
    if (slot < 0 || slot >= shownSlots_)
        return QRect();
    const int right = LabelBox(slot).left() + boxWidth_;
    const int middle = (stripHeight_ - 4) / 2;
    return QRect(QPoint(right + 4, middle - 4), QPoint(right + 11, middle + 3));
}

ImageButton* CGopherStatusArea::Button(int id) const {
    switch (id) {
    case kCopyModeButton:
        return copyModeButton_;
    case kHomeButton:
        return homeButton_;
    case kPreviousButton:
        return previousButton_;
    default:
        if (id >= kSlotButton0 && id < kSlotButton0 + kSlotCount)
            return slotButtons_[id - kSlotButton0];
        return nullptr;
    }
}

void CGopherStatusArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(labelFont_);
    // The face is the window's own (filled by the widget); the boxes are
    // sunken in its shades.
    const StripColours colours = StripColoursOf(palette());
    const QColor& text = colours.text;
    for (int slot = 0; slot < shownSlots_; ++slot) {
        const QRect box = LabelBox(slot);
        painter.setPen(palette().color(QPalette::Shadow));
        painter.drawLine(box.topLeft(), box.topRight());
        painter.drawLine(box.topLeft(), box.bottomLeft());
        painter.setPen(palette().color(QPalette::Light));
        painter.drawLine(box.topRight(), box.bottomRight());
        painter.drawLine(box.bottomLeft(), box.bottomRight());

        painter.save();
        // In a narrowed box a long word is cut off at the left, as it is aligned right, and does
        // not run into the button beside it. restore() lifts the clip again, or the activity
        // square outside the box would not be painted.
        painter.setClipRect(box);
        painter.setPen(text);
        painter.drawText(box.adjusted(0, 0, -3, 0), Qt::AlignRight | Qt::AlignVCenter,
                         labels_[slot]);
        painter.restore();

        const SlotState state = states_[slot];
        // Marks the states in which a connection is open or being made: green while data arrives,
        // white otherwise. Resolving and Unsecured have no square, nor do the states after the
        // end.
        if (state == Connecting || state == Securing || state == Waiting || state == Receiving) {
            const QRect square = ActivitySquare(slot);
            painter.setPen(Qt::black);
            painter.setBrush(state == Receiving ? QColor(0, 255, 0) : QColor(Qt::white));
            painter.drawRect(square.adjusted(0, 0, -1, -1));
            painter.setBrush(Qt::NoBrush);
        }
    }
}

void CGopherStatusArea::OnSlotButton(int slot) {
    if (slot < 0 || slot >= kSlotCount)
        return;
    if (GetSlotState(slot) == Idle) {
        Beep();
        return;
    }
    // The dialog takes its texts from the slot as it is now and does not follow later changes.
    TransferTerminateDialog dialog(GetSlotInfo(slot), window());
    const int choice = ExecModal(dialog);
    // The transfer may have finished while the dialog was open; an idle
    // slot must not be left marked.
    if (GetSlotState(slot) == Idle)
        return;
    // Any other result, such as Cancel, leaves the transfer running.
    if (choice == TransferTerminateDialog::kAbortId)
        SetSlotState(slot, Aborted);
    else if (choice == TransferTerminateDialog::kEndId)
        SetSlotState(slot, Ended);
}

// --- TransferTerminateDialog ---

TransferTerminateDialog::TransferTerminateDialog(const SlotInfo& info, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("TransferDlg"));
    setWindowTitle(tr("Transfer Terminate"));
    setModal(true);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("Transfering:")), 0, 0);
    name_ = new QLabel(ToDisplayText(info.displayName));
    SetControlId(name_, 715);
    // The name is not ours, so it must not be read as markup.
    name_->setTextFormat(Qt::PlainText);
    grid->addWidget(name_, 0, 1);
    grid->addWidget(new QLabel(tr("From:")), 1, 0);
    // A host "h" with port "70" is shown as "h  (70)".
    peer_ = new QLabel(ToDisplayText(info.host) + QStringLiteral("  (") + ToDisplayText(info.port) +
                       QStringLiteral(")"));
    SetControlId(peer_, 716);
    peer_->setTextFormat(Qt::PlainText);
    grid->addWidget(peer_, 1, 1);
    grid->setColumnStretch(1, 1);

    auto* explanation = new QLabel(
        tr("You can Abort the transfer or\nEnd it and view what has already been\nfetched"));

    auto makeButton = [this](const QString& text, int id) {
        auto* button = new QPushButton(text, this);
        SetControlId(button, id);
        // Without this a focused Abort or End would take Enter for itself. Now Enter goes to the
        // default button even then, and Space still presses the focused one.
        button->setAutoDefault(false);
        return button;
    };
    abort_ = makeButton(tr("&Abort"), kAbortId);
    end_ = makeButton(tr("&End"), kEndId);
    auto* cancel = makeButton(tr("&Cancel"), kCancelId);
    // Enter keeps the transfer going.
    cancel->setDefault(true);
    cancel_ = cancel;
    // The id given to done() is the result that OnSlotButton compares after the dialog has closed.
    // Cancel uses reject(), the same way out as Escape.
    connect(abort_, &QAbstractButton::clicked, this, [this] { done(kAbortId); });
    connect(end_, &QAbstractButton::clicked, this, [this] { done(kEndId); });
    connect(cancel_, &QAbstractButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(abort_);
    buttons->addWidget(end_);
    buttons->addWidget(cancel_);

    // The labels and the inner layouts were made without a parent; adding them to the dialog's own
    // layout hands them over to the dialog.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(explanation);
    layout->addLayout(buttons);
}

QAbstractButton* TransferTerminateDialog::Button(int id) const {
    switch (id) {
    case kAbortId:
        return abort_;
    case kEndId:
        return end_;
    case kCancelId:
        return cancel_;
    default:
        return nullptr;
    }
}

QString TransferTerminateDialog::NameText() const {
    return name_->text();
}

QString TransferTerminateDialog::PeerText() const {
    return peer_->text();
}

// --- CGopherFillArea ---

CGopherFillArea::CGopherFillArea(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("GopherFillArea"));
    setProperty("controlId", kControlId);
    setCursor(Qt::ArrowCursor);
    // The button face, from whichever palette is in force.
    setBackgroundRole(QPalette::Button);
    // Qt fills the area with the role set above, so no paintEvent is needed and a new palette
    // shows without further work.
    setAutoFillBackground(true);
}

} // namespace corvane
