/*
 * Runs a dialog or menu to its end and returns the outcome. Outside a fiber, or with no active
 * Operations, it uses Qt's own exec(); otherwise it shows the widget and suspends the fiber. A
 * signal handler then sets a local flag and posts a wake, and the resumed fiber reads the result.
 * Widgets being waited on stand in one shared list, through which they can all be closed.
 */
#include "ui/modal_run.h"

#include "platform/fiber.h"
#include "ui/operations.h"

#include <QDialog>
#include <QMenu>
#include <QPointer>

#include <algorithm>
#include <vector>

namespace corvane {

namespace {

// What operations wait on now.
std::vector<QPointer<QWidget>>& WaitedOn() {
    static std::vector<QPointer<QWidget>> widgets;
    return widgets;
}

// Suspends the current operation until `done` holds; `widget` is shown
// meanwhile and listed for CancelOperationDialogs.
void SuspendWhileShown(QWidget& widget, const bool& done) {
    std::vector<QPointer<QWidget>>& list = WaitedOn();
    list.emplace_back(&widget);
    // A resume alone does not mean the widget is done: Operations::Drain resumes every fiber. The
    // flag is a reference, so each pass sees what the handler has set.
    while (!done)
        Fiber::Suspend();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&widget](const QPointer<QWidget>& w) {
                                  return w.isNull() || w.data() == &widget;
                              }),
               list.end());
}

} // namespace

int ExecModal(QDialog& dialog) {
    Fiber* self = Fiber::Current();
    Operations* operations = Operations::Active();
    if (!self || !operations)
        return dialog.exec();
    // show() does not make a dialog modal as exec() does. One that is already modal keeps its own
    // modality.
    if (!dialog.testAttribute(Qt::WA_ShowModal))
        dialog.setWindowModality(Qt::ApplicationModal);
    // Clears the result of an earlier run of the same dialog.
    dialog.setResult(0);
    bool done = false;
    const QMetaObject::Connection finished =
        QObject::connect(&dialog, &QDialog::finished, operations, [&done, operations, self] {
            done = true;
            operations->Wake(self);
        });
    dialog.show();
    SuspendWhileShown(dialog, done);
    QObject::disconnect(finished);
    return dialog.result();
}

QAction* ExecMenu(QMenu& menu, const QPoint& at) {
    Fiber* self = Fiber::Current();
    Operations* operations = Operations::Active();
    if (!self || !operations)
        return menu.exec(at);
    QAction* chosen = nullptr;
    bool done = false;
    const QMetaObject::Connection triggered = QObject::connect(
        &menu, &QMenu::triggered, operations, [&chosen](QAction* action) { chosen = action; });
    // The choice is delivered right after the menu hides; the wake is
    // posted, so it comes after both.
    const QMetaObject::Connection hidden =
        QObject::connect(&menu, &QMenu::aboutToHide, operations, [&done, operations, self] {
            done = true;
            operations->Wake(self);
        });
    menu.popup(at);
    SuspendWhileShown(menu, done);
    // Both handlers refer to locals of this call, so they must be gone before it returns; the menu
    // may live on.
    QObject::disconnect(triggered);
    QObject::disconnect(hidden);
    return chosen;
}

void CancelOperationDialogs() {
    // A copy, since closing a widget can set off code that changes the list. The null check covers
    // widgets destroyed along the way.
    const std::vector<QPointer<QWidget>> now = WaitedOn();
    for (const QPointer<QWidget>& widget : now) {
        if (widget.isNull())
            continue;
        // Either branch sets off the handler that ends the wait, so the caller gets the dialog's
        // rejected result or a null action.
        if (auto* dialog = qobject_cast<QDialog*>(widget.data()))
            dialog->reject();
        else
            widget->hide();
    }
}

} // namespace corvane
