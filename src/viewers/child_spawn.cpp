/*
 * Prepares the file actions and attributes for posix_spawn. The constructor sets the defaults, the
 * caller may then append to `actions` or ask for a process group, and Spawn() adds the closing of
 * descriptors and starts the program.
 */
#include "viewers/child_spawn.h"

#include <csignal>
#include <fcntl.h>
#include <initializer_list>
#include <unistd.h>

extern char** environ;

namespace corvane {

ChildSpawn::ChildSpawn() {
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_init(&attributes_);
    sigset_t none;
    sigemptyset(&none);
    // A child inherits the signal mask, so signals blocked in the client would otherwise stay
    // blocked in it.
    posix_spawnattr_setsigmask(&attributes_, &none);
    sigset_t defaults;
    sigemptyset(&defaults);
    // Exec resets caught signals by itself, but ignored ones stay ignored unless listed here.
    for (int s : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD})
        sigaddset(&defaults, s);
    posix_spawnattr_setsigdefault(&attributes_, &defaults);
    posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
}

ChildSpawn::~ChildSpawn() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes_);
}

void ChildSpawn::NewProcessGroup() {
    short flags = 0;
    // The flags are read back first, since setting SETPGROUP alone would drop the two signal
    // flags.
    posix_spawnattr_getflags(&attributes_, &flags);
    posix_spawnattr_setflags(&attributes_, static_cast<short>(flags | POSIX_SPAWN_SETPGROUP));
    posix_spawnattr_setpgroup(&attributes_, 0);
}

// `argv` must end with a null pointer.
int ChildSpawn::Spawn(pid_t& child, char* const argv[]) {
    // Last, so that descriptors the caller hands on are set up before.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    return posix_spawnp(&child, argv[0], &actions, &attributes_, argv, environ);
}

} // namespace corvane
