/*
 * Keeps the book of started children in two lists, those with a temporary file and those without.
 * Entries come in through RecordLaunchedViewer and TrackChild, and Poll marks them ended once
 * waitpid has reaped them. ReportFailedViewers then tells of early failures, and CleanUpViewers
 * deletes files whose grace time is over. Both are meant to be called again and again, since
 * neither waits for a child.
 */
#include "viewers/launched_viewers.h"

#include "platform/catalogue.h"
#include "platform/desktop.h"

#include <cerrno>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace corvane {

namespace {

// A list, because its entries keep their addresses while others come and go; ReportFailedViewers
// holds pointers to them across its boxes.
std::list<LaunchedViewer>& Viewers() {
    static std::list<LaunchedViewer> viewers;
    return viewers;
}

// Children without a file: reaped and reported, never deleted after.
std::list<LaunchedViewer>& Untracked() {
    static std::list<LaunchedViewer> children;
    return children;
}

unsigned long startedChildren = 0;

int StatusOf(int waitStatus) {
    if (WIFEXITED(waitStatus))
        return WEXITSTATUS(waitStatus);
    // A child killed by SIGKILL (9) gives 137, so a death by signal counts as non-zero.
    if (WIFSIGNALED(waitStatus))
        return 128 + WTERMSIG(waitStatus);
    return 0;
}

// Reaps `viewer` when it has ended (or was reaped by someone else).
void Poll(LaunchedViewer& viewer, bool block) {
    if (viewer.ended)
        return;
    int status = 0;
    pid_t r;
    do {
        r = waitpid(viewer.task, &status, block ? 0 : WNOHANG);
    } while (r < 0 && errno == EINTR);
    // ECHILD means the exit status can no longer be had. The entry still ends, with status 0, so
    // it is not reported as a failure.
    if (r == viewer.task || (r < 0 && errno == ECHILD)) {
        viewer.ended = true;
        // The time of the poll that noticed the end, not of the end itself: both the failure
        // window and the grace time are measured from it.
        viewer.endedAt = ViewerClock::now();
        viewer.status = r == viewer.task ? StatusOf(status) : 0;
    }
}

template <class F> void ForEachChild(F f) {
    for (LaunchedViewer& viewer : Viewers())
        f(viewer);
    for (LaunchedViewer& viewer : Untracked())
        f(viewer);
}

LaunchedViewer NewEntry(pid_t task, const std::string& path, const std::string& command,
                        const ViewedDocument& document = {}) {
    LaunchedViewer viewer;
    viewer.task = task;
    viewer.path = path;
    viewer.command = command;
    viewer.document = document;
    viewer.started = ViewerClock::now();
    // Counts children of both lists and is not lowered when entries are dropped.
    ++startedChildren;
    return viewer;
}

} // namespace

const std::list<LaunchedViewer>& LaunchedViewerList() {
    return Viewers();
}

void RecordLaunchedViewer(pid_t task, const std::string& path, const std::string& command,
                          const ViewedDocument& document) {
    Viewers().push_back(NewEntry(task, path, command, document));
}

void TrackChild(pid_t task, const std::string& command) {
    Untracked().push_back(NewEntry(task, "", command));
}

unsigned long StartedChildCount() {
    return startedChildren;
}

int ReportFailedViewers() {
    struct Failure {
        std::string message;
        LaunchedViewer* withFile; // held until its box is answered
    };
    std::vector<Failure> failures;
    // Failures are gathered first and shown afterwards, because a box may run a nested event loop
    // that changes the lists during the walk.
    ForEachChild([&](LaunchedViewer& viewer) {
        Poll(viewer, false);
        if (!viewer.ended || viewer.reported)
            return;
        viewer.reported = true; // before the box: it may run a nested event loop
        // Status 1 after exactly 10 seconds is still reported, after 11 no longer.
        if (viewer.status == 0 || viewer.endedAt - viewer.started > kFailureReportWindow)
            return;
        const bool withFile = !viewer.path.empty();
        viewer.held = withFile;
        // A child without a file leaves only its message here: once marked reported, its entry may
        // be erased by CleanUpViewers while a box is open.
        failures.push_back({CatalogueFormat("The viewer\n%1\nended with status %2",
                                            {viewer.command, std::to_string(viewer.status)}),
                            withFile ? &viewer : nullptr});
    });
    for (const Failure& failure : failures) {
        LaunchedViewer* viewer = failure.withFile;
        if (!viewer) {
            ShowSorry(failure.message);
            continue;
        }
        const bool saved = OfferToSave(failure.message, viewer->path, viewer->document);
        viewer->held = false;
        // The saved file has moved: nothing is left to delete.
        if (saved)
            Viewers().remove_if([viewer](const LaunchedViewer& v) { return &v == viewer; });
    }
    return static_cast<int>(failures.size());
}

int CleanUpViewers(ViewerClock::time_point now) {
    ForEachChild([](LaunchedViewer& viewer) { Poll(viewer, false); });
    // A child that has not been through ReportFailedViewers yet stays to be told.
    std::erase_if(Untracked(),
                  [](const LaunchedViewer& child) { return child.ended && child.reported; });

    int removed = 0;
    std::list<LaunchedViewer>& viewers = Viewers();
    for (auto it = viewers.begin(); it != viewers.end();) {
        // With a grace of 60 seconds, a viewer seen to end at second 100 keeps its file until
        // second 160, and longer while its box is open.
        if (it->ended && !it->held && now - it->endedAt >= kTempFileGrace) {
            unlink(it->path.c_str());
            it = viewers.erase(it);
            ++removed;
        } else {
            ++it;
        }
    }
    return removed;
}

void WaitForLaunchedViewers(const std::function<bool()>& stopWaiting) {
    if (!stopWaiting) {
        ForEachChild([](LaunchedViewer& viewer) { Poll(viewer, true); });
        return;
    }
    constexpr int kCheckMilliseconds = 100;
    // Shared by the whole walk: after a stop, each remaining child gets one poll that does not
    // block, and stopWaiting is not asked again.
    bool stopped = false;
    ForEachChild([&](LaunchedViewer& viewer) {
        for (Poll(viewer, false); !viewer.ended && !stopped; Poll(viewer, false)) {
            stopped = stopWaiting();
            // With no descriptors to watch, poll is merely a sleep of 100 ms between two checks.
            if (!stopped)
                poll(nullptr, 0, kCheckMilliseconds);
        }
    });
}

} // namespace corvane
