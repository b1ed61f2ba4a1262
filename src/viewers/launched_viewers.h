// The programs the client started: their temporary files, deleted once the
// viewer has ended and the file has lain a while, and the report of a
// viewer that failed soon after its start.
#pragma once

#include "viewers/keep_document.h"

#include <chrono>
#include <functional>
#include <list>
#include <string>
#include <sys/types.h>

namespace corvane {

using ViewerClock = std::chrono::steady_clock;

// A viewer that ends within this time of its start with a non-zero status
// is reported.
inline constexpr std::chrono::seconds kFailureReportWindow{10};
// A temporary file stays this long after its viewer ended: a launcher such
// as xdg-open ends at once while the program it started still reads.
inline constexpr std::chrono::seconds kTempFileGrace{60};

struct LaunchedViewer {
    pid_t task = 0;
    std::string path;        // the temporary file, "" for a program without one
    std::string command;     // the command line as shown to the user
    ViewedDocument document; // how its file is offered for saving when it fails
    ViewerClock::time_point started{};
    bool ended = false; // reaped already
    ViewerClock::time_point endedAt{};
    int status = 0; // exit status, 128 + signal when killed
    bool reported = false;
    bool held = false; // its box offers the file for saving: not deleted meanwhile
};

// The viewers with a temporary file, in launch order; lives for the whole run.
const std::list<LaunchedViewer>& LaunchedViewerList();

// Records a started viewer whose temporary file `path` is to be deleted.
void RecordLaunchedViewer(pid_t task, const std::string& path, const std::string& command = "",
                          const ViewedDocument& document = {});
// Remembers a child that has no file, so that it is reaped (and reported).
void TrackChild(pid_t task, const std::string& command = "");

// How many children have been started in this run.
unsigned long StartedChildCount();

// Reaps ended children and shows, once for each, "The viewer\n<command>\n
// ended with status <n>" for one that ended non-zero within
// kFailureReportWindow of its start; for a viewer with a temporary file the
// box offers "Save As…", and the document saved leaves the list. The window
// calls it on every tick. Returns how many were reported.
int ReportFailedViewers();

// Deletes the files of viewers that ended at least kTempFileGrace before
// `now` and drops their entries; the number of files deleted. Also forgets
// ended children that have no file.
int CleanUpViewers(ViewerClock::time_point now = ViewerClock::now());

// Blocks until every child started has ended (the headless open), or,
// when `stopWaiting` is given, until it says so (checked every 100 ms).
// The files stay; their grace time starts now.
void WaitForLaunchedViewers(const std::function<bool()>& stopWaiting = {});

} // namespace corvane
