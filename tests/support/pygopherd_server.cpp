/*
 * Starts pygopherd on a private copy of a directory tree and waits until it listens. Its
 * configuration is the installed one with the keys that matter to a test rewritten, so the package
 * has to be installed. A server that does not come up is tried again on a new port, and running_
 * turns true only once one listens. The destructor stops the program before it deletes the
 * directory being served.
 */
#include "support/pygopherd_server.h"

#include "support/free_port.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace corvane::test {

namespace {

namespace fs = std::filesystem;

constexpr const char* kPython = "/usr/bin/python3";
constexpr const char* kPygopherd = "/usr/sbin/pygopherd";
constexpr const char* kSystemConfig = "/etc/pygopherd/pygopherd.conf";

// The system configuration with the keys a test run needs replaced.
bool WriteConfig(const std::string& path, uint16_t port, const std::string& root,
                 const std::string& pidFile, bool threaded) {
    std::ifstream in(kSystemConfig);
    if (!in)
        return false;
    std::ostringstream out;
    std::string line;
    // Looks at the current `line`, captured by reference. The name must start the line with a
    // space or "=" right after it: "port = 70" and "port=70" match "port", while "# port = 70" is
    // copied unchanged.
    auto key = [&](const char* name) {
        std::string prefix = std::string(name) + " ";
        return line.rfind(prefix, 0) == 0 || line.rfind(std::string(name) + "=", 0) == 0;
    };
    while (std::getline(in, line)) {
        if (key("port"))
            line = "port = " + std::to_string(port);
        else if (key("usechroot"))
            line = "usechroot = no";
        else if (key("root"))
            line = "root = " + root;
        else if (key("pidfile"))
            line = "pidfile = " + pidFile;
        else if (key("logmethod"))
            line = "logmethod = none";
        else if (key("cachetime"))
            // Its directory cache is one file that two requests at once can
            // write and read half written: the readiness probe, an empty
            // request, is served as the root listing too.
            line = "cachetime = 0";
        else if (threaded && key("servertype"))
            line = "servertype = ThreadingTCPServer";
        out << line << '\n';
        // These two keys go directly below the header so that they belong to that section.
        if (line == "[pygopherd]")
            out << "interface = 127.0.0.1\nservername = 127.0.0.1\n";
    }
    std::ofstream file(path);
    file << out.str();
    return static_cast<bool>(file);
}

} // namespace

std::string PygopherdServer::FixtureRoot() {
    return std::string(CORVANE_TEST_SOURCE_DIR) + "/fixtures/gopherroot";
}

PygopherdServer::PygopherdServer(const std::string& root, bool threaded) {
    std::string pattern = fs::temp_directory_path().string() + "/corvane-gopherd-XXXXXX";
    if (!mkdtemp(pattern.data()))
        return;
    workDirectory_ = pattern;
    servedRoot_ = workDirectory_ + "/root";
    std::error_code error;
    fs::copy(root, servedRoot_, fs::copy_options::recursive, error);
    if (error)
        return;

    const std::string config = workDirectory_ + "/pygopherd.conf";
    // The port is released before the server binds it, so another process can take it in between.
    // Each of up to three attempts picks a new port and overwrites the configuration to match.
    for (int attempt = 0; attempt < 3 && !running_; ++attempt) {
        port_ = UnusedLoopbackPort(SOCK_STREAM);
        if (port_ == 0 ||
            !WriteConfig(config, port_, servedRoot_, workDirectory_ + "/pid", threaded))
            return;
        program_ =
            std::make_unique<Program>(std::vector<std::string>{kPython, kPygopherd, config},
                                      ProgramOptions().Output("/dev/null").Error("/dev/null"));
        // A program that cannot be started at all would not fare better on another port, so this
        // ends the attempts.
        if (!program_->started())
            return;
        running_ = WaitUntilListening(*program_, port_);
        // Drops the failed server before the next attempt; after the last one program_ stays null
        // and the destructor has nothing to stop.
        if (!running_)
            program_.reset();
    }
}

PygopherdServer::~PygopherdServer() {
    if (program_)
        program_->Stop(std::chrono::seconds(2));
    if (!workDirectory_.empty()) {
        std::error_code ignored;
        fs::remove_all(workDirectory_, ignored);
    }
}

} // namespace corvane::test
