// Modal dialogs and pop-up menus that never run an event loop on an
// operation's stack: inside an operation the dialog is shown and the
// operation suspends until it is done, while the window's own loop goes on
// (other transfers included); elsewhere they run as usual.
#pragma once

class QAction;
class QDialog;
class QMenu;
class QPoint;

namespace corvane {

// QDialog::exec() in effect: the dialog's result code.
int ExecModal(QDialog& dialog);
// QMenu::exec(at) in effect: the chosen action, or nullptr.
QAction* ExecMenu(QMenu& menu, const QPoint& at);
// Closes every dialog and pop-up an operation waits on (cancelled), so that
// a closing window can end its operations.
void CancelOperationDialogs();

} // namespace corvane
