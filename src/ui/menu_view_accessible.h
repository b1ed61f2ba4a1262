// The menu view as screen readers see it: a list with one child per line,
// each named by its text and described by its kind; info and error lines
// are static text. The frame tells readers what changed through the
// Announce functions.
#pragma once

class QWidget;

namespace corvane {

// Registers the view's interface with Qt's accessibility (once).
void InstallMenuViewAccessibility();

// Another menu is drawn: the lines readers knew are gone.
void AnnounceNewMenu(QWidget* area);
// `line` (-1: none) is selected now; the focused line when the view has focus.
void AnnounceSelection(QWidget* area, int line, bool focused);
// The view scrolled: other lines are on screen.
void AnnounceScroll(QWidget* area);

} // namespace corvane
