// A CGopherFrame in a fresh settings directory, with scripted boxes and the
// window's own network wait, and helpers to drive it.
#pragma once

#include "config/gopher_setup.h"
#include "items/gopher_item.h"
#include "items/gopher_menu.h"
#include "net/connection_table.h"
#include "platform/ini_store.h"
#include "support/scripted_desktop.h"
#include "support/temp_home.h"
#include "ui/gopher_frame.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <QTest>
#include <QTimer>

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace corvane::test {

// Runs the event loop until `done` holds or `milliseconds` have passed.
// The busy connection slot fetching `displayName`, or -1.
inline int SlotOf(const std::string& displayName) {
    for (int slot = 0; slot < kSlotCount; ++slot)
        if (GetSlotState(slot) != Idle && GetSlotInfo(slot).displayName == displayName)
            return slot;
    return -1;
}

inline bool PumpUntil(const std::function<bool()>& done, int milliseconds = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QTest::qWait(5);
    }
    return true;
}

// Runs `action` once the event loop (or a nested wait) has run `milliseconds`.
inline void After(int milliseconds, std::function<void()> action) {
    QTimer::singleShot(milliseconds, std::move(action));
}

// One menu line of a plain listing.
inline std::string MenuLine(char type, const std::string& name, const std::string& selector,
                            uint16_t port, const std::string& host = "127.0.0.1") {
    return std::string(1, type) + name + "\t" + selector + "\t" + host + "\t" +
           std::to_string(port) + "\r\n";
}

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClosingDown = false;
        TickCounter = 0;
        EnsureDefaultIni();
        // No home server unless a test names one: Go Home shows the bookmarks.
        SetIni("InitialConnection", "GopherServer", "");
    }

    void TearDown() override {
        frame.reset();
        ClosingDown = false;
    }

    void SetIni(const std::string& section, const std::string& key, const std::string& value) {
        WriteProfileString(IniPath(), section, key, value);
    }

    // Makes the window, shows it and lets the start-up commands run.
    void Start(std::unique_ptr<CGopherItem> startItem = nullptr) {
        frame = std::make_unique<CGopherFrame>(&desktop);
        frame->resize(480, 360);
        frame->StartUp(std::move(startItem));
        ASSERT_TRUE(PumpUntil([this] { return frame->TimerRunning(); }));
        QCoreApplication::processEvents();
        Settle();
    }

    // Shows a menu of `lines` document lines without the network: the menu
    // waits in the cache and NavigateTo takes it from there.
    CGopherMenu* ShowBuiltMenu(const std::string& name, int lines, bool withHistory = true) {
        auto source = std::make_unique<CGopherDirItem>(name, 70, "cache.invalid", "/" + name);
        auto menu = std::make_unique<CGopherMenu>(*source);
        for (int i = 0; i < lines; ++i)
            CreateItem('0', name + " line " + std::to_string(i), 70, "cache.invalid",
                       "/" + name + "/" + std::to_string(i), '\0', menu.get());
        CGopherMenu* raw = menu.get();
        frame->State().Cache().PutMenu(std::move(menu));
        EXPECT_TRUE(Navigate(*source, withHistory, -1));
        frame->RelayoutClient();
        EXPECT_EQ(frame->State().Current(), raw);
        return raw;
    }

    // The middle of a line's name text, in client coordinates.
    QPoint LinePoint(int line) const {
        return QPoint(frame->TextX() + 20,
                      (line - frame->State().TopLine()) * frame->Metrics().lineHeight +
                          frame->Metrics().lineHeight / 2);
    }

    // Runs a command as the window does and waits until every operation it
    // started has ended.
    void Command(CommandId id) {
        frame->OnCommand(id);
        Settle();
    }

    // Runs `body` as one of the window's operations and waits for its end.
    void InOperation(const std::function<void()>& body) {
        frame->RunOperation(body);
        Settle();
    }

    // Navigation as the window runs it: in an operation of its own.
    bool Navigate(const CGopherItem& item, bool withHistory, int viewIndex, bool reload = false) {
        bool result = false;
        InOperation(
            [&] { result = frame->State().NavigateTo(item, withHistory, viewIndex, reload); });
        return result;
    }

    // Waits until the window runs no operation.
    void Settle(int milliseconds = 10000) {
        EXPECT_TRUE(
            PumpUntil([this] { return !frame || frame->OperationsRunning() == 0; }, milliseconds))
            << "an operation did not end";
    }

    std::string WindowTitle() const { return frame->windowTitle().toStdString(); }

    TempHome home;
    ScriptedDesktop desktop;
    std::unique_ptr<CGopherFrame> frame;
};

} // namespace corvane::test
