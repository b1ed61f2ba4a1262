/*
 * Spawns a child process with posix_spawnp, follows it to its end with waitpid, and looks through
 * /proc to learn when it serves a TCP port. Running() is the step the rest leans on: it reaps the
 * child without blocking and stores the outcome, and Wait, the destructor and WaitUntilListening
 * poll it. Once `ended_` is set the pid is spent, so later calls answer from `status_`. Stop is a
 * SIGTERM followed by Wait, which turns to SIGKILL at its limit.
 */
#include "support/spawn_program.h"
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/free_port.h"

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace corvane::test {

namespace {

// A file wins over a descriptor. With neither, no action is added and the child inherits the
// stream.
void AddRedirect(posix_spawn_file_actions_t* actions, int target, const Redirect& redirect) {
    if (!redirect.file.empty()) {
        const int flags = target == STDIN_FILENO ? O_RDONLY : O_WRONLY | O_CREAT | O_TRUNC;
        posix_spawn_file_actions_addopen(actions, target, redirect.file.c_str(), flags, 0600);
    } else if (redirect.descriptor >= 0) {
        posix_spawn_file_actions_adddup2(actions, redirect.descriptor, target);
    }
}

int ExitStatus(int status) {
    // waitpid is called without WUNTRACED, so a status that is not an exit is a death by signal:
    // SIGKILL (9) gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace

Program::Program(const std::vector<std::string>& args, const ProgramOptions& options)
    : ownGroup_(options.ownProcessGroup) {
    // With no arguments `pid_` stays -1, so started() is false and Wait returns -1 at once.
    if (args.empty())
        return;
    std::vector<char*> argv;
    // The pointers borrow from `args`, which outlives the spawn call below.
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    AddRedirect(&actions, STDIN_FILENO, options.input);
    AddRedirect(&actions, STDOUT_FILENO, options.output);
    // File actions run in the order they were added. Standard output is already redirected when
    // this copies it, so both streams share one destination.
    if (options.errorToOutput)
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    else
        AddRedirect(&actions, STDERR_FILENO, options.error);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (ownGroup_) {
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        // Group 0 makes the child's own pid the group id, which is why Signal can address the
        // group as -pid_.
        posix_spawnattr_setpgroup(&attributes, 0);
    }
    // The pid is unspecified after a failed spawn, so it is set back to -1 for started().
    if (posix_spawnp(&pid_, argv[0], &actions, &attributes, argv.data(), environ) != 0)
        pid_ = -1;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
}

Program::~Program() {
    if (Running()) {
        Signal(SIGKILL);
        Wait(std::chrono::seconds(10));
    }
}

bool Program::Running() {
    if (pid_ <= 0 || ended_)
        return false;
    int status = 0;
    const pid_t reaped = waitpid(pid_, &status, WNOHANG);
    if (reaped == 0)
        return true;
    ended_ = true;
    // An error from waitpid also counts as ended, with status -1, so that no caller polls forever.
    status_ = reaped == pid_ ? ExitStatus(status) : -1;
    return false;
}

// Without a group, a reaped pid gets no signal, because the system may have given its number to
// another process.
void Program::Signal(int signal) {
    // A group outlives its first process; its id is not reused while it does.
    if (pid_ > 0 && ownGroup_)
        kill(-pid_, signal);
    else if (pid_ > 0 && !ended_)
        kill(pid_, signal);
}

int Program::Wait(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    // Short naps first: most programs a test runs end within milliseconds.
    std::chrono::milliseconds nap(1);
    while (Running()) {
        if (std::chrono::steady_clock::now() >= end) {
            Signal(SIGKILL);
            // Running() has just found the child unreaped, so this blocking call collects it and
            // leaves no zombie.
            waitpid(pid_, nullptr, 0);
            ended_ = true;
            status_ = -1;
            break;
        }
        std::this_thread::sleep_for(nap);
        // The naps run 1, 2, 4, 8, 16 and then 20 ms.
        nap = std::min(nap * 2, std::chrono::milliseconds(20));
    }
    return status_;
}

int Program::Stop(std::chrono::milliseconds grace) {
    // A program that dies of this signal gives 143 (128 + 15); one that outlives `grace` gives -1.
    Signal(SIGTERM);
    return Wait(grace);
}

namespace {

// The inodes of the TCP sockets listening on `port`, IPv4 and IPv6.
std::vector<std::string> ListeningInodes(uint16_t port) {
    char suffix[8];
    // The kernel's tables print ports as four upper-case hex digits: 8080 becomes ":1F90".
    std::snprintf(suffix, sizeof suffix, ":%04X", port);
    std::vector<std::string> inodes;
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::ifstream in(table);
        std::string line;
        std::getline(in, line); // the heading
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
            fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >>
                timeout >> inode;
            // State 0A is a listening socket; connections on the same port have other states.
            if (state == "0A" && local.size() > 5 &&
                local.compare(local.size() - 5, 5, suffix) == 0)
                inodes.push_back(inode);
        }
    }
    return inodes;
}

// Whether `pid` itself holds a socket listening on `port`: under load another
// test's server can take a port freed for this one, and answer in its place.
bool OwnsListener(pid_t pid, uint16_t port) {
    const std::vector<std::string> inodes = ListeningInodes(port);
    // With an error code, a process directory that is already gone gives an empty loop, not an
    // exception.
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
        for (const std::string& inode : inodes)
            if (target == "socket:[" + inode + "]")
                return true;
    }
    return false;
}

} // namespace

bool WaitUntilListening(Program& program, uint16_t port, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end && program.Running()) {
        if (OwnsListener(program.pid(), port) && LoopbackPortAnswers(port))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

int RunProgram(const std::vector<std::string>& args, const ProgramOptions& options,
               std::chrono::milliseconds limit) {
    return Program(args, options).Wait(limit);
}

} // namespace corvane::test
