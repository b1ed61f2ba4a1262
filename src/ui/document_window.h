// The program's own document windows (text and image): what they share, and
// the list of those open.
#pragma once

#include "platform/desktop.h"

#include <QByteArray>
#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QMenu;

namespace corvane {

class MappedFile;

// How a document window asks for a file name and reports a failure: through
// the Desktop port in the window, through Qt directly for --open.
struct DocumentServices {
    std::function<std::optional<std::string>(const FileDialogRequest&)> chooseFile;
    std::function<void(const std::string&)> showSorry;
};

// A window that holds a document, as bytes read or as its mapped file:
// File menu with Save As and Close (Ctrl+W, Escape). Deletes itself when
// closed, and with it the document.
class DocumentWindow : public QMainWindow {
    Q_OBJECT
public:
    DocumentWindow(const DocumentToShow& document, QByteArray bytes, DocumentServices services);
    DocumentWindow(const DocumentToShow& document, std::unique_ptr<MappedFile> file,
                   DocumentServices services);
    ~DocumentWindow() override;

    const QByteArray& Bytes() const { return bytes_; }
    // The mapped file of a window made with one, else null.
    const MappedFile* File() const { return file_.get(); }
    // Asks for a name (download directory, the document's name) and writes
    // the bytes as fetched, the whole file also where only a part is
    // mapped; false when cancelled or the write failed.
    bool SaveAs();

protected:
    // Tells the user of a failure, as the window's owner tells them.
    void Sorry(const std::string& text) const;
    // Escape closes the window unless this takes it first.
    virtual bool EscapeTaken() { return false; }

private:
    void AddCommands();
    bool WriteDocument(const std::string& path) const;

    QByteArray bytes_;
    std::unique_ptr<MappedFile> file_;
    DocumentToShow document_;
    DocumentServices services_;
};

// Opens the document's window: a text maps its file, an image reads it
// whole. False (after telling the user through `services`) when the file
// cannot be read or there is no memory for it. The window holds the file
// open, so its name may be removed as soon as this returns.
bool OpenDocumentWindow(const DocumentToShow& document, const DocumentServices& services);
// The document windows open now, oldest first.
std::vector<DocumentWindow*> DocumentWindows();
void CloseDocumentWindows();

} // namespace corvane
