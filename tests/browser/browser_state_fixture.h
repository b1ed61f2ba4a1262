// A BrowserState in a fresh settings directory, with a window that only
// records what it is told, and menus that wait in the cache so that
// navigation needs no network.
#pragma once

#include "browser/browser_state.h"
#include "config/gopher_setup.h"
#include "platform/ini_store.h"
#include "support/scripted_desktop.h"
#include "support/temp_home.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace corvane::test {

// Puts a menu of `lines` document lines into `cache`; the item that opens it.
inline CGopherDirItem PutCachedMenu(MenuCache& cache, const std::string& name, int lines) {
    CGopherDirItem source(name, 70, "cache.invalid", "/" + name);
    auto menu = std::make_unique<CGopherMenu>(source);
    for (int i = 0; i < lines; ++i)
        CreateItem('0', name + " " + std::to_string(i), 70, "cache.invalid",
                   "/" + name + "/" + std::to_string(i), '\0', menu.get());
    cache.PutMenu(std::move(menu));
    return CGopherDirItem(name, 70, "cache.invalid", "/" + name);
}

class RecordingWindow : public BrowserWindow {
public:
    void ShowTitle(const std::string& title) override { titles.push_back(title); }
    void CommandStatesChanged() override {
        ++changes;
        if (onChange)
            onChange();
    }

    std::vector<std::string> titles;
    int changes = 0;
    std::function<void()> onChange; // the window reading the command states
};

class BrowserStateTest : public ::testing::Test {
protected:
    BrowserStateTest() {
        EnsureDefaultIni();
        WriteProfileString(IniPath(), "InitialConnection", "GopherServer", "");
        state = std::make_unique<BrowserState>(window);
        previousDesktop = GetDesktop();
        SetDesktop(&desktop);
    }
    ~BrowserStateTest() override { SetDesktop(previousDesktop); }

    // The item of a menu of `lines` document lines, waiting in the cache.
    CGopherDirItem CachedMenu(const std::string& name, int lines) {
        return PutCachedMenu(state->Cache(), name, lines);
    }

    std::string Title() const { return window.titles.empty() ? "" : window.titles.back(); }

    TempHome home;
    ScriptedDesktop desktop;
    Desktop* previousDesktop = nullptr;
    RecordingWindow window;
    std::unique_ptr<BrowserState> state;
};

} // namespace corvane::test
