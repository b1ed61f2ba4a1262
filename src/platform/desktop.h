// The one port through which the core reaches the desktop: boxes, dialogs,
// pop-up menus and the passes of the network wait. The GUI installs a Qt
// implementation, the headless modes a console one, tests a scripted fake.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace corvane {

enum class BoxIcon { None, Information, Warning, Exclamation, Question };
enum class BoxButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class BoxAnswer { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

// A standard open or save file dialog.
struct FileDialogRequest {
    bool save = false;
    std::vector<std::pair<std::string, std::string>> filters; // (description, pattern)
    std::string defaultExtension;                             // without the dot
    std::string initialDirectory;                             // "" means the current one
    bool overwritePrompt = false;
    bool hideReadOnly = true;
};

// One entry of a pop-up menu: a command (id > 0), or a sub-menu when
// `submenu` is not empty.
struct PopupEntry {
    std::string text;
    int id = 0;
    std::vector<PopupEntry> submenu;
};

// A control of a dialog built at run time, in dialog units.
struct DialogControl {
    std::string className; // "button", "static", "edit"
    int id = -1;
    unsigned style = 0;
    std::string text;
    int x = 0, y = 0, width = 0, height = 0;
};

struct RuntimeDialog {
    std::string caption;
    int width = 0, height = 0;
    std::vector<DialogControl> controls;
};

// What a run-time dialog gave back on OK: per control id its text (edits)
// or "1"/"0" (check boxes and radio buttons).
using DialogValues = std::vector<std::pair<int, std::string>>;

class Desktop {
public:
    virtual ~Desktop() = default;

    virtual BoxAnswer MessageBox(const std::string& text, const std::string& caption, BoxIcon icon,
                                 BoxButtons buttons) = 0;
    virtual void Beep() = 0;
    // The chosen full path, or nothing when cancelled.
    virtual std::optional<std::string> ChooseFile(const FileDialogRequest& request) = 0;
    // The "INDEX" dialog: the confirmed text, or nothing on Cancel.
    virtual std::optional<std::string> IndexSearchDialog(const std::string& initialText) = 0;
    // A modal dialog from a control list; values on OK, nothing on Cancel.
    virtual std::optional<DialogValues> RunDialog(const RuntimeDialog& dialog) = 0;
    // Tracks a pop-up menu at a screen point; the chosen id, or 0.
    virtual int PopupMenu(int x, int y, const std::vector<PopupEntry>& entries) = 0;
    // One pass of the network wait: returns after the next timer tick, or
    // earlier once `fd` is ready for `events` (poll(2) flags). False when the
    // main window is gone or the program is quitting.
    virtual bool NetworkWaitPass(int fd, short events) = 0;
    // Dispatches pending window events without waiting.
    virtual void DispatchPendingEvents() = 0;
};

// The installed desktop, or nullptr when there is no main window.
Desktop* GetDesktop();
void SetDesktop(Desktop* desktop);

// Convenience forms used all over the core. With no desktop installed the
// box is written to stderr and the safe answer (Cancel, or No) returned.
BoxAnswer ShowBox(const std::string& text, const std::string& caption,
                  BoxIcon icon = BoxIcon::Warning, BoxButtons buttons = BoxButtons::Ok);
void ShowSorry(const std::string& text);         // "I'm Sorry but", warning
void ShowInternalError(const std::string& text); // "Internal Error", warning
void ShowInformation(const std::string& text);   // "Information", information icon
void Beep();

inline constexpr const char* kSorryCaption = "I'm Sorry but";
inline constexpr const char* kInternalErrorCaption = "Internal Error";
inline constexpr const char* kInformationCaption = "Information";

} // namespace corvane
