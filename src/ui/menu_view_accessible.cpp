/*
 * Presents the text area to Qt's accessibility as a list whose line interfaces are made on demand.
 * Qt calls the factory for the widget; the view it returns makes and registers a line when its
 * index is first asked for, and view and lines alike read names, places and selection from the
 * host at each call. The view's map from index to registered id is emptied when another menu is
 * drawn, before readers are told of the change. The announcing functions look the view up through
 * Qt and do nothing when there is none.
 */
#include "ui/menu_view_accessible.h"

#include "ui/menu_view.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>

#include <unordered_map>

namespace corvane {

namespace {

// One line of the menu; it reads the host each time, so it never holds a
// stale copy while the menu grows.
class MenuLineAccessible : public QAccessibleInterface {
public:
    MenuLineAccessible(CGopherClientArea* area, int line) : area_(area), line_(line) {}

    // Turns false when the widget is destroyed or the menu shrinks to line_ lines or fewer. The
    // methods that ask the host for this line check it first, so the host is not asked for a line
    // past its end.
    bool isValid() const override { return area_ && line_ < area_->Host().AccessibleLineCount(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return area_ ? area_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return area_ ? QAccessible::queryAccessibleInterface(area_.data()) : nullptr;
    }
    QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
    QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        if (!isValid())
            return QString();
        const AccessibleLine line = area_->Host().AccessibleLineAt(line_);
        switch (t) {
        case QAccessible::Name:
            return line.name;
        case QAccessible::Description:
            return line.description;
        default:
            return QString();
        }
    }
    void setText(QAccessible::Text /*t*/, const QString& /*text*/) override {}

    // Moves the host's rectangle from area to screen coordinates: with the area's corner at (200,
    // 100), a line at (10, 40) is reported at (210, 140), its size unchanged. A line scrolled out
    // of view stays an empty rectangle rather than an empty one at some screen position.
    QRect rect() const override {
        if (!isValid())
            return QRect();
        const QRect local = area_->Host().AccessibleLineAt(line_).rect;
        if (local.isEmpty())
            return QRect();
        return QRect(area_->mapToGlobal(local.topLeft()), local.size());
    }

    QAccessible::Role role() const override {
        if (isValid() && area_->Host().AccessibleLineAt(line_).staticText)
            return QAccessible::StaticText;
        return QAccessible::ListItem;
    }

    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        const AccessibleLine line = area_->Host().AccessibleLineAt(line_);
        if (line.rect.isEmpty()) {
            s.invisible = true;
            s.offscreen = true;
        }
        // Static lines leave here, before the flags that would offer them to a reader as something
        // to select or focus.
        if (line.staticText) {
            s.readOnly = true;
            return s;
        }
        s.selectable = true;
        s.focusable = true;
        if (area_->Host().AccessibleSelectedLine() == line_) {
            s.selected = true;
            // The keyboard focus belongs to the widget, so the selected line stands in for it only
            // while the area has it.
            s.focused = area_->hasFocus();
        }
        return s;
    }

private:
    // Cleared by Qt when the widget goes, which a registered line may outlive.
    QPointer<CGopherClientArea> area_;
    int line_;
};

// The view: a list whose children are made as readers ask for them (a menu
// may hold a million lines) and dropped when another menu is drawn.
class MenuViewAccessible : public QAccessibleWidget {
public:
    explicit MenuViewAccessible(CGopherClientArea* area)
        : QAccessibleWidget(area, QAccessible::List), area_(area) {}
    ~MenuViewAccessible() override { DropLines(); }

    // Qt's registry owns the lines, so they are deleted by id. Pointers that child() gave out
    // earlier are dead after this.
    void DropLines() {
        for (const auto& [line, id] : lines_)
            QAccessible::deleteAccessibleInterface(id);
        lines_.clear();
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && area_)
            return area_->Host().AccessibleMenuName();
        return QAccessibleWidget::text(t);
    }

    int childCount() const override { return area_ ? area_->Host().AccessibleLineCount() : 0; }

    // Gives the same interface for an index until DropLines. With 3 lines, 0 to 2 are accepted,
    // while 3 and the host's -1 for "no line" give nullptr; childAt and focusChild rely on that.
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount())
            return nullptr;
        auto found = lines_.find(index);
        if (found != lines_.end())
            return QAccessible::accessibleInterface(found->second);
        auto* line = new MenuLineAccessible(area_, index);
        // Registration hands the line to Qt; only the id is kept here, for finding it again and
        // for deleting it.
        lines_[index] = QAccessible::registerAccessibleInterface(line);
        return line;
    }

    // Searches only the lines made so far, by id, so an interface that did not come from this view
    // gives -1. The cast is there because uniqueId takes a non-const pointer.
    int indexOfChild(const QAccessibleInterface* child) const override {
        const QAccessible::Id id = QAccessible::uniqueId(const_cast<QAccessibleInterface*>(child));
        for (const auto& [line, lineId] : lines_) {
            if (lineId == id)
                return line;
        }
        return -1;
    }

    // Readers ask in screen coordinates, the host answers in those of the area.
    QAccessibleInterface* childAt(int x, int y) const override {
        if (!area_)
            return nullptr;
        return child(area_->Host().AccessibleLineUnder(area_->mapFromGlobal(QPoint(x, y))));
    }

    QAccessibleInterface* focusChild() const override {
        if (!area_ || !area_->hasFocus())
            return nullptr;
        return child(area_->Host().AccessibleSelectedLine());
    }

private:
    QPointer<CGopherClientArea> area_;
    // Mutable because child(), const in Qt's interface, fills it.
    mutable std::unordered_map<int, QAccessible::Id> lines_;
};

// Qt offers the class names of an object, from its own class up through its bases, so a subclass
// of the area is matched by its base's name. Returning nullptr leaves the object to other
// factories.
QAccessibleInterface* MenuViewFactory(const QString& className, QObject* object) {
    if (className == QLatin1String(CGopherClientArea::staticMetaObject.className()) &&
        object->isWidgetType())
        return new MenuViewAccessible(static_cast<CGopherClientArea*>(object));
    return nullptr;
}

// Qt makes the interface here if the area has none yet. The cast yields nullptr when the area is
// served by some other kind of interface.
MenuViewAccessible* ViewInterface(QWidget* area) {
    if (!area)
        return nullptr;
    return dynamic_cast<MenuViewAccessible*>(QAccessible::queryAccessibleInterface(area));
}

} // namespace

void InstallMenuViewAccessibility() {
    // The constructor of every text area comes through here; a function static is initialised on
    // the first call only.
    static const bool installed = [] {
        QAccessible::installFactory(MenuViewFactory);
        return true;
    }();
    (void)installed;
}

void AnnounceNewMenu(QWidget* area) {
    MenuViewAccessible* view = ViewInterface(area);
    if (!view)
        return;
    // Must come before the events: a reader may answer them by asking for children, and would be
    // given the former menu's interfaces under the same indexes.
    view->DropLines();
    QAccessibleEvent named(area, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
    QAccessibleEvent reordered(area, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reordered);
}

void AnnounceSelection(QWidget* area, int line, bool focused) {
    MenuViewAccessible* view = ViewInterface(area);
    if (!view)
        return;
    // Covers -1 as well as a line past the end. The event then names the area itself, as there is
    // no child to point to.
    if (line < 0 || line >= view->childCount()) {
        QAccessibleEvent cleared(area, QAccessible::SelectionRemove);
        QAccessible::updateAccessibility(&cleared);
        return;
    }
    QAccessibleEvent selected(area, QAccessible::Selection);
    selected.setChild(line);
    QAccessible::updateAccessibility(&selected);
    // Names the flags that changed, not their new values; a reader gets those from the line's
    // state().
    QAccessible::State changed;
    changed.selected = true;
    QAccessibleStateChangeEvent state(view->child(line), changed);
    QAccessible::updateAccessibility(&state);
    // Without this condition a reader could be drawn to the menu while the user is typing
    // elsewhere.
    if (focused) {
        QAccessibleEvent focus(area, QAccessible::Focus);
        focus.setChild(line);
        QAccessible::updateAccessibility(&focus);
    }
}

void AnnounceScroll(QWidget* area) {
    // The lines are kept on a scroll: their indexes still hold, and rect() and state() work out
    // the new places when asked.
    if (!ViewInterface(area))
        return;
    QAccessibleEvent scrolled(area, QAccessible::VisibleDataChanged);
    QAccessible::updateAccessibility(&scrolled);
}

} // namespace corvane
