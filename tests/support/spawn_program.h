// Starts a program for a test, with its standard streams sent where the test
// says, and waits for it with a time limit.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace corvane::test {

// Where one standard stream of a started program goes: a file (one written
// to is made anew), else an open descriptor of this process, else, by
// default, wherever this process's own goes.
struct Redirect {
    std::string file;
    int descriptor = -1;
};

// Built in a chain: ProgramOptions().Input("/dev/null").Output(path).
struct ProgramOptions {
    ProgramOptions& Input(std::string file) {
        input.file = std::move(file);
        return *this;
    }
    ProgramOptions& Output(std::string file) {
        output.file = std::move(file);
        return *this;
    }
    ProgramOptions& OutputTo(int descriptor) {
        output.descriptor = descriptor;
        return *this;
    }
    ProgramOptions& Error(std::string file) {
        error.file = std::move(file);
        return *this;
    }
    // Standard error goes wherever standard output goes.
    ProgramOptions& ErrorToOutput() {
        errorToOutput = true;
        return *this;
    }
    // A process group of its own, so that signals reach its children too.
    ProgramOptions& OwnProcessGroup() {
        ownProcessGroup = true;
        return *this;
    }

    Redirect input, output, error;
    bool errorToOutput = false;
    bool ownProcessGroup = false;
};

// One started program; killed and reaped at the end of its scope if it is
// still running then.
class Program {
public:
    // `args[0]` is the program, looked up on PATH when it has no slash.
    explicit Program(const std::vector<std::string>& args, const ProgramOptions& options = {});
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    // False once it has ended (or never started).
    bool Running();
    // Sends `signal` to the program (to its group, with ownProcessGroup).
    void Signal(int signal);
    // The exit status, 128 + the signal's number when a signal ended it, or
    // -1 when it did not start or has not ended within `limit` (it is then
    // killed).
    int Wait(std::chrono::milliseconds limit = std::chrono::seconds(60));
    // SIGTERM, then Wait for `grace`.
    int Stop(std::chrono::milliseconds grace = std::chrono::seconds(10));

private:
    pid_t pid_ = -1;
    bool ownGroup_ = false;
    bool ended_ = false;
    int status_ = -1;
};

// Waits while the program runs until something accepts connections on the
// loopback `port`; false when the program ended or the time ran out first.
bool WaitUntilListening(Program& program, uint16_t port,
                        std::chrono::milliseconds limit = std::chrono::seconds(10));

// Starts the program and waits for it: its exit status as Program::Wait gives it.
int RunProgram(const std::vector<std::string>& args, const ProgramOptions& options = {},
               std::chrono::milliseconds limit = std::chrono::seconds(60));

} // namespace corvane::test
