/*
 * Opens texts and images in windows of their own, places them and keeps the list of those open.
 * OpenDocumentWindow has MakeDocumentWindow load the document and build the right kind of window,
 * then places and shows it; failures are reported through the caller's services. Both constructors
 * end in AddCommands, which enters the window in the list behind OpenWindows, and the destructor
 * takes it out. A window holds either bytes or a mapped file, and WriteDocument picks its way of
 * saving by which of the two is there.
 */
#include "ui/document_window.h"

#include "platform/catalogue.h"
#include "platform/file_replace.h"
#include "platform/mapped_file.h"
#include "platform/paths.h"
#include "ui/image_viewer_window.h"
#include "ui/item_images.h"
#include "ui/qt_desktop.h"
#include "ui/text_viewer_window.h"
#include "ui/window_position.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>

#include <new>

namespace corvane {

namespace {

// The entries are guarded pointers, which turn null when their window is destroyed, so a reader
// has to test each one before use.
std::vector<QPointer<DocumentWindow>>& OpenWindows() {
    static std::vector<QPointer<DocumentWindow>> windows;
    return windows;
}

// Over the window the user works in, a step further for each one open, and
// wholly on its screen. The new window is not framed yet: the anchor's frame
// stands in for its own.
void PlaceNearActiveWindow(QWidget* window) {
    const QWidget* anchor = QApplication::activeWindow();
    if (!anchor || anchor == window)
        return;
    // The new window is already in the list, because its constructor put it there. The first one
    // is therefore shifted by 32, the seventh by 224, and with eight open the shift starts again
    // at 0.
    const int step = 32 * int(OpenWindows().size() % 8);
    const QMargins decorations = Decorations(anchor);
    const QScreen* screen = anchor->screen();
    const QRect outer = CascadedOuter(anchor->frameGeometry(), decorations, window->size(), step,
                                      screen ? screen->availableGeometry() : QRect());
    window->resize(ClientSizeFor(outer, decorations));
    window->move(outer.topLeft());
}

} // namespace

DocumentWindow::DocumentWindow(const DocumentToShow& document, QByteArray bytes,
                               DocumentServices services)
    : QMainWindow(nullptr), bytes_(std::move(bytes)), document_(document),
      services_(std::move(services)) {
    AddCommands();
}

// Leaves bytes_ empty, so Bytes() has nothing to give for such a window; the content is reached
// through File().
DocumentWindow::DocumentWindow(const DocumentToShow& document, std::unique_ptr<MappedFile> file,
                               DocumentServices services)
    : QMainWindow(nullptr), file_(std::move(file)), document_(document),
      services_(std::move(services)) {
    AddCommands();
}

// Runs in the constructor bodies, after the members are set, since the title comes from document_.
void DocumentWindow::AddCommands() {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(ToDisplayText(document_.title));
    setWindowIcon(ApplicationIcon());
    QMenu* fileMenu = menuBar()->addMenu(tr("&File"));
    QAction* save = fileMenu->addAction(tr("Save &As..."), this, [this] { SaveAs(); });
    // Nothing else to save here: Ctrl+S serves as well.
    save->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_S), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)});
    save->setObjectName(QStringLiteral("saveAs"));
    fileMenu->addSeparator();
    QAction* closing = fileMenu->addAction(tr("&Close"), this, &QWidget::close);
    closing->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    // Escape closes too, unless a part of the window uses it first.
    auto* escape = new QAction(this);
    escape->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(escape, &QAction::triggered, this, [this] {
        if (!EscapeTaken())
            close();
    });
    addAction(escape);
    OpenWindows().emplace_back(this);
}

// The window's own pointer is not null yet at this point, hence the comparison with this. The
// destructor also runs when a derived constructor throws, so a window that was only half built
// leaves no entry behind.
DocumentWindow::~DocumentWindow() {
    std::erase_if(OpenWindows(), [this](const QPointer<DocumentWindow>& w) {
        return w.isNull() || w.data() == this;
    });
}

// Cancelling, an empty name and a missing chooseFile all return false without a message; a failed
// write is the one case that is reported.
bool DocumentWindow::SaveAs() {
    if (!services_.chooseFile)
        return false;
    FileDialogRequest request;
    request.save = true;
    request.title = CatalogueFormat("Save %1 As", {document_.title});
    request.initialDirectory = DownloadDirectory();
    request.suggestedName = document_.saveName;
    request.overwritePrompt = true;
    request.filters = {{CatalogueKey("All files (*)"), "*"}};
    const std::optional<std::string> chosen = services_.chooseFile(request);
    if (!chosen || chosen->empty())
        return false;
    if (!WriteDocument(*chosen)) {
        if (services_.showSorry)
            services_.showSorry(CatalogueFormat("Cannot write the file\n%1", {*chosen}));
        return false;
    }
    return true;
}

void DocumentWindow::Sorry(const std::string& text) const {
    if (services_.showSorry)
        services_.showSorry(text);
}

bool DocumentWindow::WriteDocument(const std::string& path) const {
    if (!file_)
        return ReplaceFile(path, bytes_.toStdString(), 0644);
    // The copy goes to a replacement for the target, which takes its place at Commit. If copying
    // fails, the replacement is discarded instead of committed.
    FileReplacement replacement(path, 0644);
    if (!replacement.Create())
        return false;
    if (!file_->CopyTo(replacement.Descriptor())) {
        replacement.Discard();
        return false;
    }
    return replacement.Commit() == FileReplacement::Result::Replaced;
}

namespace {

DocumentWindow* MakeDocumentWindow(const DocumentToShow& document,
                                   const DocumentServices& services) {
    if (document.kind == DocumentKind::Text) {
        std::unique_ptr<MappedFile> file = MappedFile::Open(document.path);
        // Open hands back an object even when it fails, so the failure shows in its status and not
        // as a null pointer.
        if (file->status() == MappedFile::Status::Unreadable)
            return nullptr;
        return new TextViewerWindow(document, std::move(file), services);
    }
    std::string read;
    if (ReadWholeFile(document.path, read) != FileRead::Read)
        return nullptr;
    QByteArray bytes(read.data(), qsizetype(read.size()));
    read = std::string();
    return new ImageViewerWindow(document, std::move(bytes), services);
}

} // namespace

bool OpenDocumentWindow(const DocumentToShow& document, const DocumentServices& services) {
    DocumentWindow* window = nullptr;
    // Loading and building the window both happen inside this block, so memory running out in
    // either ends in the message below.
    try {
        window = MakeDocumentWindow(document, services);
    } catch (const std::bad_alloc&) {
        if (services.showSorry)
            services.showSorry(CatalogueFormat(
                "There is not enough memory to show the document\n%1", {document.title}));
        return false;
    }
    if (!window) {
        if (services.showSorry)
            services.showSorry(CatalogueFormat("Cannot read the document\n%1", {document.path}));
        return false;
    }
    PlaceNearActiveWindow(window);
    window->show();
    window->raise();
    window->activateWindow();
    return true;
}

// A closed window is hidden at once but deleted only later, from the event loop. The visibility
// test keeps such windows out.
std::vector<DocumentWindow*> DocumentWindows() {
    std::vector<DocumentWindow*> windows;
    for (const QPointer<DocumentWindow>& w : OpenWindows())
        if (!w.isNull() && w->isVisible())
            windows.push_back(w.data());
    return windows;
}

void CloseDocumentWindows() {
    // Iterates over a copy of the list, so windows that leave OpenWindows() do not disturb the
    // loop.
    for (DocumentWindow* window : DocumentWindows())
        window->close();
}

} // namespace corvane
