#include "support/pygopherd_server.h"

#include "support/free_port.h"

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <spawn.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace corvane::test {

namespace {

namespace fs = std::filesystem;

constexpr const char* kPython = "/usr/bin/python3";
constexpr const char* kPygopherd = "/usr/sbin/pygopherd";
constexpr const char* kSystemConfig = "/etc/pygopherd/pygopherd.conf";

uint16_t FreePort() {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    uint16_t port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(fd);
    return port;
}

// The system configuration with the keys a test run needs replaced.
bool WriteConfig(const std::string& path, uint16_t port, const std::string& root,
                 const std::string& pidFile, bool threaded) {
    std::ifstream in(kSystemConfig);
    if (!in)
        return false;
    std::ostringstream out;
    std::string line;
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
        else if (threaded && key("servertype"))
            line = "servertype = ThreadingTCPServer";
        out << line << '\n';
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
    for (int attempt = 0; attempt < 3 && !running_; ++attempt) {
        port_ = FreePort();
        if (port_ == 0 ||
            !WriteConfig(config, port_, servedRoot_, workDirectory_ + "/pid", threaded))
            return;
        char* argv[] = {const_cast<char*>(kPython), const_cast<char*>(kPygopherd),
                        const_cast<char*>(config.c_str()), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        int spawned = posix_spawn(&pid_, kPython, &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            pid_ = -1;
            return;
        }
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < until) {
            if (LoopbackPortAnswers(port_)) {
                running_ = true;
                break;
            }
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (!running_ && pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }
}

PygopherdServer::~PygopherdServer() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        for (int i = 0; i < 100 && waitpid(pid_, &status, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (waitpid(pid_, &status, WNOHANG) == 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
        }
    }
    if (!workDirectory_.empty()) {
        std::error_code ignored;
        fs::remove_all(workDirectory_, ignored);
    }
}

} // namespace corvane::test
