// The one port through which the core reaches the desktop: boxes, dialogs,
// pop-up menus and the passes of the network wait. The GUI installs a Qt
// implementation, the headless modes a console one, tests a scripted fake.
#pragma once

#include "platform/catalogue.h"
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace corvane {

enum class BoxIcon { None, Information, Warning, Exclamation, Question };
// SaveAsClose offers to keep a document that could not be shown: "Save
// As…" answers SaveAs, "Close" Cancel.
enum class BoxButtons { Ok, OkCancel, YesNo, YesNoCancel, SaveAsClose };
enum class BoxAnswer { Ok = 1, Cancel = 2, Yes = 6, No = 7, SaveAs = 100 };

// A standard open or save file dialog.
struct FileDialogRequest {
    bool save = false;
    std::vector<std::pair<std::string, std::string>> filters; // (description, pattern)
    std::string defaultExtension;                             // without the dot
    std::string initialDirectory;                             // "" means the current one
    bool overwritePrompt = false;
    bool hideReadOnly = true;
    std::string title;         // "" gives the toolkit's own
    std::string suggestedName; // the file name offered at open
};

// The built-in document viewers. A web page is shown in the text window as
// its text, its links listed.
enum class DocumentKind { Text, Image, Html };

// A fetched document for a built-in viewer. The viewer opens `path` before
// ShowDocument returns and keeps it open, so its name may be removed at once.
struct DocumentToShow {
    DocumentKind kind = DocumentKind::Text;
    std::string path;     // the fetched file
    std::string title;    // the item's display name
    std::string saveName; // the name Save As offers
    std::string url;      // where it came from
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

// Style bits of a DialogControl. The low four bits of a "button" pick its
// kind; the other bits combine freely.
namespace DialogStyle {
inline constexpr unsigned ButtonKindMask = 0x000F;
inline constexpr unsigned PushButton = 0x0000;        // "button": plain push button
inline constexpr unsigned DefaultPushButton = 0x0001; // "button": pressed by Enter
inline constexpr unsigned AutoCheckBox = 0x0003;      // "button": check box
inline constexpr unsigned GroupBox = 0x0007;          // "button": frame with a title
inline constexpr unsigned AutoRadioButton = 0x0009;   // "button": radio button
inline constexpr unsigned RightAligned = 0x0002;      // "static": text right-aligned
inline constexpr unsigned MultiLine = 0x0004;         // "edit": several lines, Enter breaks
inline constexpr unsigned Password = 0x0020;          // "edit": characters hidden
inline constexpr unsigned Checked = 0x0100;           // check box or radio button checked at open
inline constexpr unsigned TabStop = 0x10000;          // reached with Tab
inline constexpr unsigned Group = 0x20000;            // starts a group (radio buttons: a new set)
inline constexpr unsigned Border = 0x800000;          // "edit": framed
inline constexpr unsigned Scrollbars = 0x300000;      // "edit": both scroll bars
} // namespace DialogStyle

// On OK a dialog gives back every edit's text (a multi-line edit with "\r\n"
// between its lines) and "1"/"0" for each check box and radio button.
// Buttons with id 1 and 2 are OK and Cancel.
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
    // A transfer was told to stop (Abort or End): waits under way end now.
    virtual void StopRequested() {}
    // Opens a viewer window of the program's own for a document and returns
    // without waiting for it; false when none could be opened (the desktop
    // has told the user why).
    virtual bool ShowDocument(const DocumentToShow& document) = 0;
    // An information box with OK that can also copy `copyText` (a URL) to
    // the clipboard; by default a plain information box.
    virtual void InfoBox(const std::string& text, const std::string& caption,
                         const std::string& /*copyText*/) {
        MessageBox(text, caption, BoxIcon::Information, BoxButtons::Ok);
    }
    // A warning the user need not answer before work goes on; a window
    // desktop shows it without blocking, by default it is a box.
    virtual void Note(const std::string& text, const std::string& caption) {
        MessageBox(text, caption, BoxIcon::Warning, BoxButtons::Ok);
    }
};

// The installed desktop, or nullptr when there is no main window.
Desktop* GetDesktop();
void SetDesktop(Desktop* desktop);

// The answer a box gets when nobody can answer it: Cancel, or No where
// there is no Cancel.
BoxAnswer SafeAnswer(BoxButtons buttons);

// Convenience forms used all over the core. With no desktop installed the
// box is written to stderr and the safe answer (Cancel, or No) returned.
BoxAnswer ShowBox(const std::string& text, const std::string& caption,
                  BoxIcon icon = BoxIcon::Warning, BoxButtons buttons = BoxButtons::Ok);
void ShowSorry(const std::string& text);         // "I'm Sorry but", warning
void ShowInternalError(const std::string& text); // "Internal Error", warning
void ShowInformation(const std::string& text);   // "Information", information icon
void ShowSorryNote(const std::string& text);     // "I'm Sorry but", as a Note
// An information box that offers to copy `copyText`.
void ShowInfoBox(const std::string& text, const std::string& caption, const std::string& copyText);
void Beep();

inline constexpr const char* kSorryCaption = CatalogueKey("I'm Sorry but");
inline constexpr const char* kInternalErrorCaption = CatalogueKey("Internal Error");
inline constexpr const char* kInformationCaption = CatalogueKey("Information");

} // namespace corvane
