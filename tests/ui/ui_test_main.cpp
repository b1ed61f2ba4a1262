// The GUI test program: GoogleTest first, then the QApplication every widget
// test needs (offscreen unless a platform is chosen).
#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Corvane"));
    // Tests close windows and go on; only a test's own loop may end.
    app.setQuitOnLastWindowClosed(false);
    return RUN_ALL_TESTS();
}
