// Runs Debian's pygopherd on 127.0.0.1 on a free port for one test, serving
// a copy of a directory tree (the fixture tree by default).
#pragma once

#include "support/spawn_program.h"

#include <cstdint>
#include <memory>
#include <string>

namespace corvane::test {

class PygopherdServer {
public:
    // Serves a copy of `root` (so the server's cache files stay out of the
    // source tree); waits until the server answers. `threaded` serves each
    // request on a thread instead of a forked process: much faster, for
    // tests that make thousands of requests.
    explicit PygopherdServer(const std::string& root = FixtureRoot(), bool threaded = false);
    ~PygopherdServer();
    PygopherdServer(const PygopherdServer&) = delete;
    PygopherdServer& operator=(const PygopherdServer&) = delete;

    // False when the server could not be started.
    bool running() const { return running_; }
    uint16_t port() const { return port_; }
    // The directory actually served.
    const std::string& root() const { return servedRoot_; }

    // tests/fixtures/gopherroot
    static std::string FixtureRoot();

private:
    std::string workDirectory_;
    std::string servedRoot_;
    uint16_t port_ = 0;
    std::unique_ptr<Program> program_;
    bool running_ = false;
};

} // namespace corvane::test
