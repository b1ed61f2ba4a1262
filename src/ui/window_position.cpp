/*
 * Computes and applies the outer rectangle of a window, frame included, although Qt sizes a widget
 * without its frame. Before the window is shown, PlaceBeforeShow() picks a rectangle that fits the
 * screen and gives the window that size as if it had no frame. The caller passes the returned
 * rectangle to KeepOuterRectangleOnceFramed() after show(), which waits for the frame and takes
 * its margins off the size. The remaining functions are plain geometry that keeps no state.
 */
#include "ui/window_position.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <memory>

namespace corvane {

namespace {

constexpr int kFramePollMs = 10;
constexpr int kFrameWaitMs = 3000;

// A point on no screen, such as one on a monitor since unplugged, falls back to the primary
// screen. With no screen at all the result is an invalid rectangle, which the callers take as "do
// not fit".
QRect AvailableAt(const QPoint& point) {
    QScreen* screen = QGuiApplication::screenAt(point);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

// QRect::right() is left + width - 1, but the same 1 is in both operands and cancels out.
QMargins Decorations(const QWidget* window) {
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    return QMargins(client.left() - frame.left(), client.top() - frame.top(),
                    frame.right() - client.right(), frame.bottom() - client.bottom());
}

QRect FitWithin(const QRect& outer, const QRect& available) {
    if (!available.isValid())
        return outer;
    // Shrinking comes first: it keeps the upper bound of each clamp from falling below the lower
    // one, which std::clamp requires. On a 1920 wide area starting at 0, a window 800 wide at 1800
    // is moved to 1120.
    QRect fitted(outer.topLeft(), outer.size().boundedTo(available.size()));
    fitted.moveLeft(std::clamp(fitted.left(), available.left(),
                               available.left() + available.width() - fitted.width()));
    fitted.moveTop(std::clamp(fitted.top(), available.top(),
                              available.top() + available.height() - fitted.height()));
    return fitted;
}

// An outer width of 800 with 4 on either side leaves 792. The floor of 1 keeps the size valid when
// the frame is larger than `outer`.
QSize ClientSizeFor(const QRect& outer, const QMargins& decorations) {
    return QSize(std::max(1, outer.width() - decorations.left() - decorations.right()),
                 std::max(1, outer.height() - decorations.top() - decorations.bottom()));
}

QRect CascadedOuter(const QRect& anchorOuter, const QMargins& decorations, const QSize& clientSize,
                    int step, const QRect& available) {
    const QRect outer(anchorOuter.topLeft() + QPoint(40 + step, 40 + step),
                      clientSize.grownBy(decorations));
    if (!available.isValid())
        return outer;
    // The margin of 8 is kept at the right and bottom only.
    return FitWithin(outer, available.adjusted(0, 0, -8, -8));
}

QRect PlaceBeforeShow(QWidget* window, const QRect& saved, const QSize& defaultSize) {
    QRect outer;
    if (saved.isValid()) {
        outer = FitWithin(saved, AvailableAt(saved.center()));
        // move() counts the frame and resize() does not, so the position is already final here
        // while the size is still too large by the frame.
        window->move(outer.topLeft());
    } else {
        // Centred on the primary screen, placed by us rather than the window
        // manager, so that boxes shown before the window is mapped are centred
        // on where it will be, not on the screen's corner.
        const QRect available = AvailableAt(QPoint(0, 0));
        outer = QRect(QPoint(0, 0),
                      available.isValid() ? defaultSize.boundedTo(available.size()) : defaultSize);
        if (available.isValid())
            outer.moveCenter(available.center());
        window->move(outer.topLeft());
    }
    // The frame is not known yet; it is taken off once the window is framed.
    window->resize(outer.size());
    return outer;
}

void KeepOuterRectangleOnceFramed(QWidget* window, const QRect& outer) {
    // The timer is a child of the window and dies with it, so the lambda never sees a dangling
    // pointer.
    auto* poll = new QTimer(window);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(poll, &QTimer::timeout, window, [window, outer, poll, clock] {
        const QMargins decorations = Decorations(window);
        // All margins are zero until a frame appears, so a window that stays without one is left
        // as it is when the time runs out.
        const bool framed = !decorations.isNull();
        if (framed) {
            window->resize(ClientSizeFor(outer, decorations));
            window->move(outer.topLeft());
        }
        if (framed || clock->elapsed() > kFrameWaitMs) {
            poll->stop();
            poll->deleteLater();
        }
    });
    poll->start(kFramePollMs);
}

QRect OuterRectangle(const QWidget* window) {
    return window->frameGeometry();
}

} // namespace corvane
