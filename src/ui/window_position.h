// The main window's outer rectangle (frame included), as the [Position] keys
// keep it: restored exactly under a window manager, and fitted on the screen
// the window opens on.
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace corvane {

// `outer` moved and, where it must be, shrunk so that it lies within
// `available` (a screen's work area).
QRect FitWithin(const QRect& outer, const QRect& available);

// The client size that gives `outer` once the window manager has added its
// frame of `decorations`.
QSize ClientSizeFor(const QRect& outer, const QMargins& decorations);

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
