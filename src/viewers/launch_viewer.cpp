/*
 * Starts a program straight from its argument list and hands the child on to be watched.
 * LaunchViewer settles the start directory, spawns, and turns a spawn error into a launch code. A
 * child with a temporary file goes to RecordLaunchedViewer, one without to TrackChild, and both
 * are reaped later from there.
 */
#include "viewers/launch_viewer.h"

#include "viewers/child_spawn.h"
#include "viewers/launched_viewers.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace corvane {

namespace {

// Folds errno values into the launch codes: ENOENT gives 2, EACCES 5, and one not listed, such as
// EIO, 31.
int CodeOf(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return LaunchProgramNotFound;
    case EACCES:
    case EPERM:
    case ETXTBSY:
        return LaunchAccessDenied;
    case ENOMEM:
    case EAGAIN:
    case E2BIG:
        return LaunchOutOfMemory;
    case ENOEXEC:
        return LaunchNotExecutable;
    default:
        return LaunchOtherFailure;
    }
}

// The directory to start in: leading blanks and a drive letter dropped.
std::string ChildDirectory(const std::string& configured) {
    size_t start = configured.find_first_not_of(" \t\r\n\v\f");
    if (start == std::string::npos)
        return "";
    std::string dir = configured.substr(start);
    // " C:/docs" becomes "/docs"; "C:" alone becomes "", which leaves the directory unchanged.
    if (dir.size() >= 2 && dir[1] == ':' &&
        ((dir[0] >= 'A' && dir[0] <= 'Z') || (dir[0] >= 'a' && dir[0] <= 'z')))
        dir.erase(0, 2);
    return dir;
}

} // namespace

LaunchResult LaunchViewer(const ViewerCommandLine& command, const std::string& directory,
                          const std::string* tempPath, const ViewedDocument& document) {
    LaunchResult result;
    if (command.arguments.empty() || command.arguments.front().empty()) {
        result.code = LaunchProgramNotFound;
        return result;
    }

    ChildSpawn spawn;
    const std::string dir = ChildDirectory(directory);
    if (!dir.empty()) {
        // A directory that is missing or cannot be entered is passed over:
        // the program then starts where the client stands.
        struct stat st {};
        // Checked beforehand because a chdir action that fails in the child makes the whole spawn
        // fail.
        if (stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && access(dir.c_str(), X_OK) == 0)
            posix_spawn_file_actions_addchdir_np(&spawn.actions, dir.c_str());
    }

    std::vector<char*> argv;
    // The pointers lead into command.arguments, which must stay unchanged until the spawn returns.
    argv.reserve(command.arguments.size() + 1);
    for (const std::string& argument : command.arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t child = 0;
    const int error = spawn.Spawn(child, argv.data());
    if (error != 0) {
        result.code = CodeOf(error);
        return result;
    }
    result.started = true;
    result.task = child;
    // Reached only after a successful start: on failure the temporary file stays with the caller.
    if (tempPath)
        RecordLaunchedViewer(child, *tempPath, command.display, document);
    else
        TrackChild(child, command.display);
    return result;
}

} // namespace corvane
