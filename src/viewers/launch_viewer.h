// Starting viewer and terminal programs, without a shell.
#pragma once

#include "viewers/launched_viewers.h"
#include "viewers/viewer_command.h"

#include <string>
#include <sys/types.h>

namespace corvane {

// Why a start failed; every code is below 32.
inline constexpr int LaunchOutOfMemory = 8;
inline constexpr int LaunchProgramNotFound = 2;
inline constexpr int LaunchAccessDenied = 5;
inline constexpr int LaunchNotExecutable = 11;
inline constexpr int LaunchOtherFailure = 31;

struct LaunchResult {
    bool started = false;
    int code = 0;   // when not started: one of the codes above
    pid_t task = 0; // when started: the child's pid, its task handle
};

// Starts the program of `command` with its arguments, in `directory` when
// that names one (a leading drive letter and colon are ignored; a directory
// that does not exist or cannot be entered is passed over). The client's own current directory
// never changes. With a temporary path the started viewer is recorded, and its file deleted by
// CleanUpViewers once it has ended (or offered for saving as `document` when it fails); every
// child is reaped either way. The program's standard input, output and error are /dev/null.
LaunchResult LaunchViewer(const ViewerCommandLine& command, const std::string& directory,
                          const std::string* tempPath, const ViewedDocument& document = {});

} // namespace corvane
