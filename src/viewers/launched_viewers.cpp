#include "viewers/launched_viewers.h"

#include <cerrno>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace corvane {

namespace {

std::list<LaunchedViewer>& Viewers() {
    static std::list<LaunchedViewer> viewers;
    return viewers;
}

// Children without a file: reaped, never reported.
std::vector<pid_t>& Untracked() {
    static std::vector<pid_t> children;
    return children;
}

// True once `task` has ended (and been reaped, by us or anyone else).
bool HasEnded(pid_t task) {
    int status = 0;
    pid_t r;
    do {
        r = waitpid(task, &status, WNOHANG);
    } while (r < 0 && errno == EINTR);
    return r == task || (r < 0 && errno == ECHILD);
}

void WaitFor(pid_t task) {
    int status = 0;
    while (waitpid(task, &status, 0) < 0 && errno == EINTR) {
    }
}

unsigned long startedChildren = 0;

} // namespace

const std::list<LaunchedViewer>& LaunchedViewerList() {
    return Viewers();
}

void RecordLaunchedViewer(pid_t task, const std::string& path) {
    Viewers().push_back({task, path, false});
    ++startedChildren;
}

void TrackChild(pid_t task) {
    Untracked().push_back(task);
    ++startedChildren;
}

unsigned long StartedChildCount() {
    return startedChildren;
}

int CleanUpViewers() {
    std::vector<pid_t>& children = Untracked();
    std::erase_if(children, HasEnded);

    int removed = 0;
    std::list<LaunchedViewer>& viewers = Viewers();
    for (auto it = viewers.begin(); it != viewers.end();) {
        if (it->ended || HasEnded(it->task)) {
            unlink(it->path.c_str());
            it = viewers.erase(it);
            ++removed;
        } else {
            ++it;
        }
    }
    return removed;
}

void WaitForLaunchedViewers() {
    for (LaunchedViewer& viewer : Viewers()) {
        if (!viewer.ended) {
            WaitFor(viewer.task);
            viewer.ended = true;
        }
    }
    for (pid_t child : Untracked())
        WaitFor(child);
    Untracked().clear();
}

} // namespace corvane
