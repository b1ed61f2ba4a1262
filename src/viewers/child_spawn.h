// Starting another program from the client: it gets a clean signal state and
// none of the client's sockets and files, whatever the client changed.
#pragma once

#include <spawn.h>
#include <sys/types.h>

namespace corvane {

class ChildSpawn {
public:
    ChildSpawn();
    ~ChildSpawn();
    ChildSpawn(const ChildSpawn&) = delete;
    ChildSpawn& operator=(const ChildSpawn&) = delete;

    // Starts argv[0], looked up on PATH; 0, or the error number. The caller's
    // own file actions run first, then every descriptor from 3 up is closed.
    int Spawn(pid_t& child, char* const argv[]);

    posix_spawn_file_actions_t actions;

private:
    posix_spawnattr_t attributes_;
};

} // namespace corvane
