// Runs Debian's gophernicus on 127.0.0.1 on a free port for one test: an
// inetd-style server behind socat, as an unprivileged user (it refuses to
// run as root), serving a world-readable copy of a directory tree.
#pragma once

#include "support/spawn_program.h"

#include <cstdint>
#include <memory>
#include <string>

namespace corvane::test {

class GophernicusServer {
public:
    explicit GophernicusServer(const std::string& root);
    ~GophernicusServer();
    GophernicusServer(const GophernicusServer&) = delete;
    GophernicusServer& operator=(const GophernicusServer&) = delete;

    // Empty when the server runs; otherwise why it does not.
    const std::string& missing() const { return missing_; }
    uint16_t port() const { return port_; }

private:
    std::string workDirectory_;
    std::string missing_;
    uint16_t port_ = 0;
    std::unique_ptr<Program> program_;
};

} // namespace corvane::test
