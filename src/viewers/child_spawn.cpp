/*
 * Starts a program found on PATH with posix_spawnp. The caller adds its file actions to the public
 * member after construction and before Spawn.
 */
#include "viewers/child_spawn.h"

#include <csignal>
#include <initializer_list>
#include <unistd.h>

extern char** environ;

namespace corvane {

ChildSpawn::ChildSpawn() {
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes_);
    sigset_t none;
    sigemptyset(&none);
    // A blocked or ignored signal stays so across exec, so both the mask and the default actions
    // are set explicitly.
    posix_spawnattr_setsigmask(&attributes_, &none);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int s : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD})
        sigaddset(&defaults, s);
    posix_spawnattr_setsigdefault(&attributes_, &defaults);
    // Without these flags the two signal sets above would have no effect.
    posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
}

ChildSpawn::~ChildSpawn() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes_);
}

int ChildSpawn::Spawn(pid_t& child, char* const argv[]) {
    // Last, so that descriptors the caller hands on are set up before.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    return posix_spawnp(&child, argv[0], &actions, &attributes_, argv, environ);
}

} // namespace corvane
