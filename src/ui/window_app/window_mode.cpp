/*
 * Runs the browser window from start to exit: it sets up the Qt application and its translations,
 * checks what is left of the command line, then builds the frame and stays in the event loop until
 * that ends. Problems found before the frame exists end the run early, with status 2 for bad
 * arguments and 1 for a fatal problem. The listening socket first belongs to a guard local to the
 * function, then passes to the InstanceServer, which feeds later URLs to the frame as new tabs.
 */
#include "ui/window_app/window_mode.h"

#include "ui/window_app/exit_signals.h"
#include "ui/window_app/instance_server.h"
#include "viewers/temp_files.h"

#include "items/gopher_item.h"
#include "items/gopher_url.h"
#include "ui/gopher_frame.h"
#include "ui/item_images.h"

#include "platform/catalogue.h"
#include "platform/desktop.h"
#include "platform/single_instance.h"

#include "ui/window_app/application_identity.h"
#include "ui/window_app/translations.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <memory>
#include <string>

namespace corvane {

int RunWindowMode(int& argc, char** argv, const std::string& fatalProblem,
                  const WindowInstance& instance) {
    // The socket is let go on every way out.
    struct ListenGuard {
        WindowInstance instance;
        ~ListenGuard() { ReleaseInstance(instance.listenFd, instance.socketPath); }
    } guard{instance};
    QApplication app(argc, argv);
    SetApplicationIdentity();
    QApplication::setApplicationVersion(QStringLiteral(CORVANE_VERSION));
    Translations translations;
    translations.Load(QLocale());

    // Qt has taken its own options out of argv; what is left is the URL.
    if (argc > 2) {
        std::fputs("Usage: corvane [OPTION]... [URL]\n", stderr);
        return 2;
    }
    if (!fatalProblem.empty()) {
        std::fprintf(stderr, "corvane: %s\n", fatalProblem.c_str());
        QMessageBox::critical(nullptr, QString::fromStdString(CatalogueText(kSorryCaption)),
                              QString::fromLocal8Bit(fatalProblem.c_str()));
        return 1;
    }
    // Stays null when no URL was given, and StartUp() is then handed the null pointer.
    std::unique_ptr<CGopherItem> startItem;
    if (argc == 2) {
        GopherUrl url;
        std::string error;
        if (!ParseGopherUrl(argv[1], url, error)) {
            std::fprintf(stderr, "corvane: %s: %s\n", argv[1], error.c_str());
            // Started from a desktop link there is no terminal to read that.
            QMessageBox::warning(nullptr, QString::fromStdString(CatalogueText(kSorryCaption)),
                                 QString::fromStdString(CatalogueFormat(
                                     "The address %1 cannot be opened:\n%2",
                                     {QString::fromLocal8Bit(argv[1]).toStdString(), error})));
            return 2;
        }
        startItem = ItemFromUrl(url, argv[1]);
    }

    RemoveStaleTempFiles();
    int status = 0;
    {
        // The objects of this block go in reverse order: the server, the exit signals, then the
        // frame. Both callbacks hold the frame by reference, so it has to be declared first.
        CGopherFrame frame;
        ExitSignals exitSignals([&frame] { frame.RequestExit(); });
        std::unique_ptr<InstanceServer> server;
        if (guard.instance.listenFd >= 0) {
            server = std::make_unique<InstanceServer>(
                guard.instance.listenFd, guard.instance.socketPath,
                [&frame](const std::string& url) { frame.OpenUrlInNewTab(url); });
            guard.instance.listenFd = -1; // the server's now
        }
        frame.setWindowIcon(ApplicationIcon());
        frame.StartUp(std::move(startItem));
        status = QApplication::exec();
    }
    // Runs after the block, when the frame is gone, but while `app` still exists.
    ReleaseItemImages();
    return status;
}

} // namespace corvane
