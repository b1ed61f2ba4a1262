// The Qt implementation of the Desktop port used by the window.
#pragma once

#include "platform/desktop.h"
#include "ui/operations.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

#include <string>
#include <vector>

namespace corvane {

// Byte strings from the network or the settings as text: UTF-8 when they
// are valid UTF-8, else Latin-1 (older servers), so no byte is lost.
QString ToDisplayText(const std::string& bytes);

// A Qt file dialog filter line from (description, pattern) pairs:
// "Bookmarks (*.gbm);;All Files (*.*)"; ";"-separated patterns become blanks.
QString FileDialogFilter(const std::vector<std::pair<std::string, std::string>>& filters);

// The request's filters with "All files (*)" added unless one takes every file.
std::vector<std::pair<std::string, std::string>>
FiltersWithAllFiles(std::vector<std::pair<std::string, std::string>> filters);

// A modal Qt open or save dialog for `request`; the chosen path, or nothing.
std::optional<std::string> RunFileDialog(QWidget* parent, const FileDialogRequest& request);

// Installs itself as the program's Desktop on construction and restores the
// one before on destruction.
class QtDesktop : public QObject, public Desktop {
    Q_OBJECT
public:
    // Why the last network-wait pass ended.
    enum class WaitEnd { None, Tick, Ready, Fallback, Gone };

    QtDesktop();
    ~QtDesktop() override;

    // The window boxes and dialogs belong to. A wait pass returns false
    // while none is set, once it is destroyed, and once the program quits.
    void SetMainWindow(QWidget* window);
    QWidget* MainWindow() const { return mainWindow_; }
    bool WindowGone() const;
    // The frame's 100 ms timer calls this on every tick: it ends every
    // network-wait pass under way.
    void NotifyTick();
    WaitEnd LastWaitEnd() const { return lastWaitEnd_; }
    // The operations that wait through this desktop.
    Operations& WindowOperations() { return operations_; }
    // Ends every operation (their waits fail, their dialogs are cancelled);
    // false when one would not end.
    bool EndOperations();
    // Without ticks a pass still ends after this many milliseconds, so a
    // missing timer can never freeze a wait.
    static constexpr int kFallbackMilliseconds = 250;

    BoxAnswer MessageBox(const std::string& text, const std::string& caption, BoxIcon icon,
                         BoxButtons buttons) override;
    void InfoBox(const std::string& text, const std::string& caption,
                 const std::string& copyText) override;
    // A non-modal warning box: shown, and the call returns at once.
    void Note(const std::string& text, const std::string& caption) override;
    void Beep() override;
    std::optional<std::string> ChooseFile(const FileDialogRequest& request) override;
    std::optional<std::string> IndexSearchDialog(const std::string& initialText) override;
    std::optional<DialogValues> RunDialog(const RuntimeDialog& dialog) override;
    int PopupMenu(int x, int y, const std::vector<PopupEntry>& entries) override;
    // Inside an operation a pass suspends it until the socket is ready or
    // the next tick; elsewhere it polls the socket for at most one tick
    // (no event loop runs for a network wait).
    bool NetworkWaitPass(int fd, short events) override;
    // Inside an operation: lets the window and the other operations run.
    void DispatchPendingEvents() override;
    void StopRequested() override { EndAllWaits(WaitEnd::Tick); }
    // A text or image window of the program's own; they close with the main
    // window (SetMainWindow(nullptr)) and with this desktop.
    bool ShowDocument(const DocumentToShow& document) override;
    // Told of each document before its window shows it.
    std::function<void(const DocumentToShow&)> documentShown;
    // Told before an operation waits for the network, so the window can draw
    // what has arrived without waiting for the next tick.
    std::function<void()> operationWaits;

private:
    QWidget* DialogParent() const;
    void EndAllWaits(WaitEnd why);
    bool OperationWaitPass(int fd, short events);
    bool PollPass(int fd, short events);
    // Boxes asked by an operation once the window is gone are not shown.
    bool Unanswerable() const;

    Desktop* previous_ = nullptr;
    QPointer<QWidget> mainWindow_;
    bool quitting_ = false;
    WaitEnd lastWaitEnd_ = WaitEnd::None;
    Operations operations_;
    // The passes under way: each ends its own, once.
    struct ActiveWait {
        int id;
        std::function<void(WaitEnd)> end;
    };
    std::vector<ActiveWait> waits_;
    int nextWaitId_ = 0;
};

} // namespace corvane
