// The window's navigation commands: the state moves, the window lays out anew.
#include "ui/gopher_frame.h"

namespace corvane {

void CGopherFrame::PreviousMenu() {
    if (closed_)
        return;
    BusyScope busy(State());
    State().PreviousMenu();
    RelayoutClient();
}

void CGopherFrame::ShowList(CGopherMenu& list) {
    if (closed_)
        return;
    BusyScope busy(State());
    State().ShowList(list);
    RelayoutClient();
}

void CGopherFrame::Flip() {
    if (closed_)
        return;
    BusyScope busy(State());
    State().Flip();
    RelayoutClient();
}

void CGopherFrame::GoHome() {
    if (closed_)
        return;
    BusyScope busy(State());
    State().GoHome();
    RelayoutClient();
}

} // namespace corvane
