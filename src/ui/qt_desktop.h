// The Qt implementation of the Desktop port used by the window.
#pragma once

#include "platform/desktop.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <string>
#include <vector>

class QEventLoop;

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
    // True while events are dispatched from inside a network wait (the frame
    // applies no accelerators then).
    bool InNetworkWait() const { return waitDepth_ > 0; }
    WaitEnd LastWaitEnd() const { return lastWaitEnd_; }
    // Without ticks a pass still ends after this many milliseconds, so a
    // missing timer can never freeze a wait.
    static constexpr int kFallbackMilliseconds = 250;

    BoxAnswer MessageBox(const std::string& text, const std::string& caption, BoxIcon icon,
                         BoxButtons buttons) override;
    void InfoBox(const std::string& text, const std::string& caption,
                 const std::string& copyText) override;
    void Beep() override;
    std::optional<std::string> ChooseFile(const FileDialogRequest& request) override;
    std::optional<std::string> IndexSearchDialog(const std::string& initialText) override;
    std::optional<DialogValues> RunDialog(const RuntimeDialog& dialog) override;
    int PopupMenu(int x, int y, const std::vector<PopupEntry>& entries) override;
    bool NetworkWaitPass(int fd, short events) override;
    void DispatchPendingEvents() override;
    // A text or image window of the program's own; they close with the main
    // window (SetMainWindow(nullptr)) and with this desktop.
    bool ShowDocument(const DocumentToShow& document) override;

private:
    QWidget* DialogParent() const;
    void EndAllWaits(WaitEnd why);

    Desktop* previous_ = nullptr;
    QPointer<QWidget> mainWindow_;
    bool quitting_ = false;
    int waitDepth_ = 0;
    WaitEnd lastWaitEnd_ = WaitEnd::None;
    struct ActiveWait {
        QEventLoop* loop;
        WaitEnd* end;
    };
    std::vector<ActiveWait> waits_;
};

} // namespace corvane
