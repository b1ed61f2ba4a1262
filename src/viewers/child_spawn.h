// Starting another program from the client: it gets a clean signal state,
// none of the client's sockets and files, whatever the client changed, and
// /dev/null for its standard input, output and error, so that nothing it
// prints reaches the client's own terminal or pipes.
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

    // Starts argv[0], looked up on PATH; 0, or the error number. Descriptors
    // 0, 1 and 2 are opened on /dev/null first, then the caller's own file
    // actions run (so it may hand on a pipe instead), then every descriptor
    // from 3 up is closed.
    int Spawn(pid_t& child, char* const argv[]);
    // The child leads a process group of its own (whose id is its pid), so
    // that it can be stopped with everything it started.
    void NewProcessGroup();

    posix_spawn_file_actions_t actions;

private:
    posix_spawnattr_t attributes_;
};

} // namespace corvane
