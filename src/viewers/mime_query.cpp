#include "viewers/mime_query.h"

#include "net/connection_table.h"
#include "platform/desktop.h"
#include "viewers/child_spawn.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace corvane {

namespace {

using Clock = std::chrono::steady_clock;

// More than any answer holds: the rest is not read.
constexpr size_t kAnswerLimit = 4096;

// Waits until `fd` can be read or the deadline passes. In the window the
// wait is a pass of the network wait, so the window and other transfers go
// on meanwhile. False at the deadline, or when the window is gone.
bool WaitReadable(int fd, Clock::time_point deadline) {
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0 || ClosingDown)
            return false;
        pollfd p{fd, POLLIN, 0};
        Desktop* desktop = GetDesktop();
        const int r = poll(&p, 1, desktop ? 0 : static_cast<int>(left.count()));
        if (r > 0)
            return true;
        if (r < 0 && errno != EINTR)
            return false;
        if (desktop && !desktop->NetworkWaitPass(fd, POLLIN))
            return false;
    }
}

// Runs xdg-mime with `arguments` and returns what it printed up to its
// end; nothing when it could not start or did not finish in time.
std::optional<std::string> RunXdgMime(const std::vector<std::string>& arguments) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return std::nullopt;
    pid_t child = -1;
    int error = 0;
    {
        ChildSpawn spawn;
        spawn.NewProcessGroup();
        posix_spawn_file_actions_adddup2(&spawn.actions, fds[1], STDOUT_FILENO);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>("xdg-mime"));
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        error = spawn.Spawn(child, argv.data());
    }
    close(fds[1]);
    if (error != 0) {
        close(fds[0]);
        return std::nullopt;
    }
    std::string output;
    bool finished = false;
    const Clock::time_point deadline = Clock::now() + kMimeQueryTimeout;
    char buffer[512];
    while (output.size() <= kAnswerLimit && WaitReadable(fds[0], deadline)) {
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            finished = n == 0;
            break;
        }
        output.append(buffer, static_cast<size_t>(n));
    }
    close(fds[0]);
    // The script and whatever it started; harmless when they have ended.
    kill(-child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!finished)
        return std::nullopt;
    return output;
}

// The first line of an answer, without parameters and trailing blanks.
std::string FirstValue(const std::string& answer) {
    std::string value = answer.substr(0, answer.find_first_of("\r\n;"));
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
        value.pop_back();
    return value;
}

bool IsMimeTypeName(const std::string& text) {
    const size_t slash = text.find('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 == text.size() ||
        text.find('/', slash + 1) != std::string::npos)
        return false;
    for (char c : text) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                             (c >= '0' && c <= '9') || c == '/' || c == '.' || c == '+' ||
                             c == '-' || c == '_';
        if (!allowed)
            return false;
    }
    return text.front() != '-';
}

} // namespace

std::optional<std::string> QueryFileType(const std::string& path) {
    const std::optional<std::string> answer = RunXdgMime({"query", "filetype", path});
    if (!answer)
        return std::nullopt;
    std::string type = FirstValue(*answer);
    if (!IsMimeTypeName(type))
        return std::nullopt;
    return type;
}

std::optional<std::string> QueryDefaultApplication(const std::string& type) {
    if (!IsMimeTypeName(type))
        return std::nullopt;
    const std::optional<std::string> answer = RunXdgMime({"query", "default", type});
    if (!answer)
        return std::nullopt;
    return FirstValue(*answer);
}

} // namespace corvane
