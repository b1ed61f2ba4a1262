/*
 * Brings up gophernicus behind a socat listener for one test and takes it down again. The
 * constructor checks for the programs it needs, copies the tree into a temporary directory, picks
 * a port, starts the process chain and waits for it to listen. A step that fails puts its reason
 * in missing_ and returns early, so the destructor has to cope with members that were never set.
 */
#include "support/gophernicus_server.h"

#include "support/free_port.h"

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace corvane::test {

namespace {

namespace fs = std::filesystem;

constexpr const char* kGophernicus = "/usr/sbin/gophernicus";

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string rest = path ? path : "/usr/bin:/bin";
    // Both ends of each element are found by hand: for "/usr/bin:/bin" the passes cover 0 to 8 and
    // 9 to 13, then start is 14 and the loop ends.
    for (size_t start = 0; start <= rest.size();) {
        size_t end = rest.find(':', start);
        if (end == std::string::npos)
            end = rest.size();
        if (access((rest.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

// A copy of `root` that the unprivileged server can read.
bool CopyReadable(const std::string& root, const std::string& to) {
    std::error_code error;
    fs::copy(root, to, fs::copy_options::recursive, error);
    if (error)
        return false;
    // The iterator below yields what is inside the directory but not the directory itself, so that
    // one gets its mode here.
    chmod(to.c_str(), 0755);
    for (const auto& entry : fs::recursive_directory_iterator(to, error))
        chmod(entry.path().c_str(), entry.is_directory() ? 0755 : 0644);
    return !error;
}

} // namespace

GophernicusServer::GophernicusServer(const std::string& root) {
    if (access(kGophernicus, X_OK) != 0) {
        missing_ = "gophernicus is not installed";
        return;
    }
    for (const char* program : {"socat", "setpriv"}) {
        if (!OnPath(program)) {
            missing_ = std::string(program) + " is not installed";
            return;
        }
    }
    std::string pattern = fs::temp_directory_path().string() + "/corvane-gophernicus-XXXXXX";
    // mkdtemp overwrites the X characters in place, so afterwards the pattern is the real
    // directory name.
    if (!mkdtemp(pattern.data())) {
        missing_ = "no temporary directory";
        return;
    }
    workDirectory_ = pattern;
    // mkdtemp creates the directory with mode 0700, which would keep the nobody user from reaching
    // the copy inside.
    chmod(workDirectory_.c_str(), 0755);
    const std::string served = workDirectory_ + "/root";
    if (!CopyReadable(root, served)) {
        missing_ = "the fixture could not be copied";
        return;
    }
    port_ = UnusedLoopbackPort(SOCK_STREAM);
    const std::string listen =
        "TCP-LISTEN:" + std::to_string(port_) + ",bind=127.0.0.1,reuseaddr,fork";
    const std::string serve = std::string("EXEC:") + kGophernicus + " -h 127.0.0.1 -p " +
                              std::to_string(port_) + " -r " + served + " -ns -nv";
    // setpriv changes the user and group before it runs socat, so socat and the servers it forks
    // for each connection all run as nobody.
    std::vector<std::string> args = {"setpriv",
                                     "--reuid=nobody",
                                     "--regid=nogroup",
                                     "--clear-groups",
                                     "socat",
                                     "-lf/dev/null",
                                     listen,
                                     serve};
    // A process group of its own, so that socat's children stop with it.
    program_ = std::make_unique<Program>(args, ProgramOptions().OwnProcessGroup());
    if (!program_->started()) {
        missing_ = "setpriv could not be started";
        return;
    }
    if (WaitUntilListening(*program_, port_))
        return;
    missing_ = "gophernicus did not answer (setpriv needs root)";
}

GophernicusServer::~GophernicusServer() {
    if (program_)
        program_->Stop();
    if (!workDirectory_.empty()) {
        std::error_code ignored;
        fs::remove_all(workDirectory_, ignored);
    }
}

} // namespace corvane::test
