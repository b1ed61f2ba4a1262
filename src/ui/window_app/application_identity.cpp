#include "ui/window_app/application_identity.h"

#include <QApplication>

namespace corvane {

void SetApplicationIdentity() {
    QApplication::setApplicationName(QStringLiteral("Corvane"));
    QApplication::setApplicationDisplayName(QStringLiteral("Corvane"));
    // The AppStream id, which names the installed desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.corvane.Corvane"));
}

} // namespace corvane
