/*
 * Holds the open tabs and passes what their browser states report on to the window. Each state
 * talks to its own relay, which filters titles and command states by whether its tab is open and
 * in front. Closing takes a tab out of the list at once but parks its state until the shared part
 * is no longer busy, so CollectClosed has to be called again for tabs closed during work.
 */
#include "browser/tab_set.h"

#include <algorithm>

namespace corvane {

// Hands one tab's requests to the window: titles and command states only
// while the tab is in front.
class TabSet::Relay : public BrowserWindow {
public:
    explicit Relay(TabSet& set) : set_(set) {}
    void ShowTitle(const std::string& title) override {
        if (!closed)
            set_.Retitled(*this, title);
    }
    void CommandStatesChanged() override {
        if (!closed && set_.IsActive(*this))
            set_.window_.CommandStatesChanged();
    }
    // Passed on even after closing, so the window still hears the end of a fetch that a closed tab
    // had running.
    void FetchRunning(bool running) override { set_.window_.FetchRunning(running); }
    bool closed = false;

private:
    TabSet& set_;
};

TabSet::TabSet(TabsWindow& window) : window_(window) {
    tabs_.push_back(MakeTab());
}

TabSet::~TabSet() {
    // The states go before their relays.
    for (auto* list : {&tabs_, &closed_})
        for (std::unique_ptr<Tab>& tab : *list)
            tab->state.reset();
}

std::unique_ptr<TabSet::Tab> TabSet::MakeTab() {
    auto tab = std::make_unique<Tab>();
    tab->relay = std::make_unique<Relay>(*this);
    tab->state = std::make_unique<BrowserState>(*tab->relay, shared_);
    if (tab->state->Current())
        tab->title = tab->state->Current()->title;
    return tab;
}

int TabSet::IndexOf(const BrowserState& state) const {
    for (size_t i = 0; i < tabs_.size(); ++i)
        if (tabs_[i]->state.get() == &state)
            return static_cast<int>(i);
    return -1;
}

bool TabSet::IsActive(const Relay& relay) const {
    return tabs_[static_cast<size_t>(active_)]->relay.get() == &relay;
}

void TabSet::Retitled(Relay& relay, const std::string& title) {
    for (std::unique_ptr<Tab>& tab : tabs_) {
        if (tab->relay.get() != &relay)
            continue;
        // Stored for background tabs too, so Activate can show it later.
        tab->title = title;
        if (IsActive(relay))
            window_.ShowTitle(title);
        window_.TabsChanged();
        return;
    }
}

BrowserState& TabSet::Open(bool activate) {
    const auto at = tabs_.begin() + active_ + 1;
    BrowserState& state = *(*tabs_.insert(at, MakeTab()))->state;
    if (activate)
        Activate(active_ + 1);
    else
        window_.TabsChanged();
    return state;
}

void TabSet::Activate(int index) {
    if (index < 0 || index >= Count())
        return;
    active_ = index;
    Active().CatchUpWithBookmarks();
    window_.ShowTitle(tabs_[static_cast<size_t>(index)]->title);
    window_.CommandStatesChanged();
    window_.TabsChanged();
}

void TabSet::ActivateNext() {
    Activate((active_ + 1) % Count());
}

void TabSet::ActivatePrevious() {
    // Adding Count() keeps the left operand from going negative: from 0 of 3 this gives 2.
    Activate((active_ + Count() - 1) % Count());
}

bool TabSet::Close(int index) {
    if (index < 0 || index >= Count() || Count() == 1)
        return false;
    std::unique_ptr<Tab> tab = std::move(tabs_[static_cast<size_t>(index)]);
    tabs_.erase(tabs_.begin() + index);
    // Set before the state is touched: until active_ is adjusted below it may lie past the end of
    // tabs_, and the closed flag keeps the relay from using it as an index.
    tab->relay->closed = true;
    tab->state->MarkClosed();
    tab->state->LeaveCurrentMenu(); // its menu goes to the shared cache
    closed_.push_back(std::move(tab));
    // Closing 0 of 3 with 2 active makes 1 active, the same tab. Closing the active tab moves on
    // to its right neighbour, or to the left one if it was last.
    if (active_ > index || active_ >= Count())
        --active_;
    CollectClosed();
    Activate(active_);
    return true;
}

void TabSet::CollectClosed() {
    if (shared_.Busy())
        return;
    for (std::unique_ptr<Tab>& tab : closed_)
        tab->state.reset();
    closed_.clear();
}

} // namespace corvane
