// The viewers started with a temporary file, and the sweep that deletes
// those files once their viewer has ended.
#pragma once

#include <list>
#include <string>
#include <sys/types.h>

namespace corvane {

struct LaunchedViewer {
    pid_t task = 0;
    std::string path;
    bool ended = false; // reaped already, file not yet deleted
};

// In launch order; lives for the whole run.
const std::list<LaunchedViewer>& LaunchedViewerList();

// Records a started viewer whose temporary file `path` is to be deleted.
void RecordLaunchedViewer(pid_t task, const std::string& path);
// Remembers a child that has no file, only so that it is reaped.
void TrackChild(pid_t task);

// How many children have been started in this run.
unsigned long StartedChildCount();

// Deletes the files of ended viewers and drops their entries; the number of
// entries removed. Also reaps ended children that have no file.
int CleanUpViewers();

// Blocks until every child started has ended (the headless open); the
// files stay for the next CleanUpViewers.
void WaitForLaunchedViewers();

} // namespace corvane
