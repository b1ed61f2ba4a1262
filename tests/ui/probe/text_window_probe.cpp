// Opens a text in the program's own window the way a fetched document is
// opened, with the address space limited to what the process holds plus
// a given amount, and prints what the window shows: run as a child by
// the window tests, so that the limit binds no other test.
//
//   text_window_probe FILE EXTRA_BYTES
#include "items/gopher_item.h"
#include "support/scripted_desktop.h"
#include "ui/document_window.h"
#include "ui/text_view.h"
#include "ui/text_viewer_window.h"
#include "viewers/own_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>

#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

uint64_t AddressSpace() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmSize:", 0) == 0)
            return std::stoull(line.substr(7)) * 1024;
    return 0;
}

// Shows documents in the program's own windows; anything else as the
// scripted desktop records it.
class WindowDesktop : public corvane::test::ScriptedDesktop {
public:
    bool ShowDocument(const corvane::DocumentToShow& document) override {
        corvane::DocumentServices services;
        services.showSorry = [](const std::string& text) {
            std::printf("sorry: %s\n", text.c_str());
        };
        return corvane::OpenDocumentWindow(document, services);
    }
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: text_window_probe FILE EXTRA_BYTES\n");
        return 64;
    }
    // Each of the toolkit's paint threads would reserve a heap of 64 MiB
    // of address space of its own: under the limit they share two, so that
    // what is measured is the text window's own need.
    mallopt(M_ARENA_MAX, 2);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    WindowDesktop desktop;
    const std::string path = argv[1];

    rlimit limit{};
    getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = AddressSpace() + std::stoull(argv[2]);
    if (setrlimit(RLIMIT_AS, &limit) != 0) {
        std::perror("setrlimit");
        return 65;
    }

    corvane::CGopherItem item('0', "Big text", 70, "127.0.0.1", "/big.txt");
    corvane::ShowInOwnWindow(item, corvane::DocumentKind::Text, path);
    std::printf("file left: %s\n", access(path.c_str(), F_OK) == 0 ? "yes" : "no");
    if (corvane::DocumentWindows().empty()) {
        std::printf("no window\n");
        return 1;
    }
    auto* window = dynamic_cast<corvane::TextViewerWindow*>(corvane::DocumentWindows().back());
    if (!window)
        return 2;
    window->show();
    QElapsedTimer clock;
    clock.start();
    while (!window->Loaded() && clock.elapsed() < 60000)
        QApplication::processEvents();
    // Drawn, as a user would see it.
    if (window->grab().isNull())
        return 3;
    const corvane::TextView* text = window->Editor();
    std::printf("loaded: %s\n", window->Loaded() ? "yes" : "no");
    std::printf("first line: %s\n", text->LineText(0).toStdString().c_str());
    std::printf("shown bytes: %zu\n", text->Lines().Bytes().size());
    std::printf("notice: %s\n",
                window->Notice() ? window->Notice()->text().toStdString().c_str() : "");
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::printf("windows after close: %zu\n", corvane::DocumentWindows().size());
    return 0;
}
