// The tabs of one window: each its own browser state (menu shown, trail,
// Forward list, selection and scroll), all sharing one BrowserShared (the
// settings, the menu cache, the bookmark list) and the connection slots.
#pragma once

#include "browser/browser_shared.h"
#include "browser/browser_state.h"

#include <memory>
#include <string>
#include <vector>

namespace corvane {

// What the tabs ask of the window that shows them.
class TabsWindow {
public:
    virtual ~TabsWindow() = default;
    // The active tab's title and command states.
    virtual void ShowTitle(const std::string& title) = 0;
    virtual void CommandStatesChanged() = 0;
    // A fetch of any tab starts or ends.
    virtual void FetchRunning(bool /*running*/) {}
    // A tab opened, closed, came to the front or changed its title.
    virtual void TabsChanged() {}
};

class TabSet {
public:
    // Starts with one tab, active.
    explicit TabSet(TabsWindow& window);
    ~TabSet();
    TabSet(const TabSet&) = delete;
    TabSet& operator=(const TabSet&) = delete;

    BrowserShared& Shared() { return shared_; }
    int Count() const { return static_cast<int>(tabs_.size()); }
    int ActiveIndex() const { return active_; }
    BrowserState& Active() const { return *tabs_[static_cast<size_t>(active_)]->state; }
    BrowserState& At(int index) const { return *tabs_[static_cast<size_t>(index)]->state; }
    // The title its menu last showed.
    const std::string& Title(int index) const { return tabs_[static_cast<size_t>(index)]->title; }
    // The index of `state`, -1 when it is no open tab.
    int IndexOf(const BrowserState& state) const;

    // A new tab right of the active one, showing the empty home menu;
    // brought to the front when `activate`.
    BrowserState& Open(bool activate);
    // Out-of-range indexes are ignored.
    void Activate(int index);
    // Right or left, wrapping.
    void ActivateNext();
    void ActivatePrevious();
    // Closes a tab; the last one stays (false). A fetch under way in it is
    // dropped as it ends; the state goes once no command may still use it.
    bool Close(int index);
    // Frees closed tabs no command may still use.
    void CollectClosed();

private:
    class Relay;
    struct Tab {
        std::unique_ptr<Relay> relay;
        std::unique_ptr<BrowserState> state;
        std::string title;
    };
    std::unique_ptr<Tab> MakeTab();
    void Retitled(Relay& relay, const std::string& title);
    bool IsActive(const Relay& relay) const;

    TabsWindow& window_;
    BrowserShared shared_;
    std::vector<std::unique_ptr<Tab>> tabs_;
    std::vector<std::unique_ptr<Tab>> closed_;
    int active_ = 0;
};

} // namespace corvane
