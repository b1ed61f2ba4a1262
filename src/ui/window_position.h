// The main window's outer rectangle (frame included), as the [Position] keys
// keep it: restored exactly under a window manager, and fitted on the screen
// the window opens on.
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace corvane {

// The frame the window manager put around `window` (none before it is mapped).
QMargins Decorations(const QWidget* window);

// `outer` moved and, where it must be, shrunk so that it lies within
// `available` (a screen's work area).
QRect FitWithin(const QRect& outer, const QRect& available);

// The client size that gives `outer` once the window manager has added its
// frame of `decorations`.
QSize ClientSizeFor(const QRect& outer, const QMargins& decorations);

// A document window's outer rectangle: `clientSize` in a frame of
// `decorations`, a cascade `step` below and right of `anchorOuter`, and
// wholly within `available` with a small margin.
QRect CascadedOuter(const QRect& anchorOuter, const QMargins& decorations, const QSize& clientSize,
                    int step, const QRect& available);

// Before the window is shown: the saved outer rectangle fitted on its screen,
// or, when `saved` is not valid, `defaultSize` fitted on the primary screen.
// Returns the outer rectangle the window is to have.
QRect PlaceBeforeShow(QWidget* window, const QRect& saved, const QSize& defaultSize);

// After show(): the window manager frames the window only once it is mapped,
// so the frame is measured then and the size corrected by it, once, so that
// the outer rectangle is exactly `outer`. Without a window manager (no frame
// within a few seconds) nothing changes.
void KeepOuterRectangleOnceFramed(QWidget* window, const QRect& outer);

// The outer rectangle in screen coordinates, for the [Position] keys.
QRect OuterRectangle(const QWidget* window);

} // namespace corvane
