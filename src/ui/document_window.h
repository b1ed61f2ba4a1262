// The program's own document windows (text and image): what they share, and
// the list of those open.
#pragma once

#include "platform/desktop.h"

#include <QByteArray>
#include <QMainWindow>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QMenu;

namespace corvane {

// How a document window asks for a file name and reports a failure: through
// the Desktop port in the window, through Qt directly for --open.
struct DocumentServices {
    std::function<std::optional<std::string>(const FileDialogRequest&)> chooseFile;
    std::function<void(const std::string&)> showSorry;
};

// A window that holds a document's bytes: File menu with Save As and Close
// (Ctrl+W, Escape). Deletes itself when closed.
class DocumentWindow : public QMainWindow {
    Q_OBJECT
public:
    DocumentWindow(const DocumentToShow& document, QByteArray bytes, DocumentServices services);
    ~DocumentWindow() override;

    const QByteArray& Bytes() const { return bytes_; }
    // Asks for a name (download directory, the document's name) and writes
    // the bytes as fetched; false when cancelled or the write failed.
    bool SaveAs();

protected:
    // Escape closes the window unless this takes it first.
    virtual bool EscapeTaken() { return false; }

private:
    QByteArray bytes_;
    DocumentToShow document_;
    DocumentServices services_;
};

// Reads the document's file whole and opens its window; false (after
// telling the user through `services`) when the file cannot be read.
bool OpenDocumentWindow(const DocumentToShow& document, const DocumentServices& services);
// The document windows open now, oldest first.
std::vector<DocumentWindow*> DocumentWindows();
void CloseDocumentWindows();

} // namespace corvane
