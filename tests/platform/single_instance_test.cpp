/*
 * Checks that one running program owns a socket and that later starts pass their URL to it.
 * StartFirst() forks a child that claims the socket and serves requests, while the test process
 * plays the second program with ClaimInstance() and HandOverToRunningInstance(). URLs the child
 * receives come back through a pipe that ReadLine() reads. The last tests check the socket path
 * and the request parser without a child.
 */
#include "platform/single_instance.h"

#include "support/scoped_env.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <csignal>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace corvane::test {
namespace {

// A first program in a child: it claims the socket, tells the test, then
// answers hand-overs, passing each URL on through `urls`.
pid_t StartFirst(const std::string& path, int urls) {
    // The child reports on this pipe after its claim, so the caller gets a process id only once
    // the socket is there to connect to.
    int ready[2];
    if (pipe(ready) != 0)
        return -1;
    const pid_t child = fork();
    if (child != 0) {
        // Without this close the read below would wait for good if the child died before writing,
        // since the parent itself would still hold a write end.
        close(ready[1]);
        char byte = 0;
        const bool up = read(ready[0], &byte, 1) == 1 && byte == 'y';
        close(ready[0]);
        return up ? child : -1;
    }
    const InstanceClaim claim = ClaimInstance(path);
    // _exit() ends the child without running the exit handlers it inherited from the test program.
    if (write(ready[1], claim.listenFd >= 0 ? "y" : "n", 1) != 1 || claim.listenFd < 0)
        _exit(1);
    for (;;) {
        pollfd p{claim.listenFd, POLLIN, 0};
        poll(&p, 1, -1);
        const int client = AcceptInstanceClient(claim.listenFd);
        if (client < 0)
            continue;
        // A request may come in pieces, so the bytes are gathered and the whole of them parsed
        // again after each read, until a full line is there or the limit is reached.
        std::string received;
        bool complete = false;
        std::optional<std::string> url;
        while (!complete && received.size() < kInstanceRequestLimit) {
            pollfd c{client, POLLIN, 0};
            poll(&c, 1, 2000);
            char buffer[256];
            const ssize_t n = read(client, buffer, sizeof buffer);
            if (n <= 0)
                break;
            received.append(buffer, static_cast<size_t>(n));
            url = ParseInstanceRequest(received, complete);
        }
        if (url) {
            const std::string line = *url + "\n";
            // The URL goes into the pipe before the client gets its reply, so a client that has
            // seen the reply can count on the line being there to read.
            if (write(urls, line.data(), line.size()) < 0 || write(client, kInstanceReply, 3) != 3)
                _exit(1);
        }
        close(client);
    }
}

// Reads byte by byte so that nothing after the line end is taken from the pipe and lost to the
// next call.
std::string ReadLine(int fd) {
    std::string line;
    char c = 0;
    while (read(fd, &c, 1) == 1 && c != '\n')
        line += c;
    return line;
}

TEST(SingleInstance, ASecondProgramHandsItsUrlToTheFirst) {
    TempHome home;
    ScopedEnv runtime("XDG_RUNTIME_DIR", home.path().c_str());
    const std::string path = InstanceSocketPath(home.File("settings"));
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.rfind(home.path() + "/corvane-", 0), 0u) << path;
    EXPECT_NE(path, InstanceSocketPath(home.File("other settings")));

    int urls[2];
    ASSERT_EQ(pipe(urls), 0);
    const pid_t first = StartFirst(path, urls[1]);
    ASSERT_GT(first, 0);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // No permission bit may be set for the group or for others.
    EXPECT_EQ(st.st_mode & 0077, 0u);

    const InstanceClaim second = ClaimInstance(path);
    EXPECT_EQ(second.listenFd, -1);
    EXPECT_TRUE(second.othersRunning);
    ASSERT_TRUE(HandOverToRunningInstance(path, "gopher://127.0.0.1:7070/1/phlog"));
    EXPECT_EQ(ReadLine(urls[0]), "gopher://127.0.0.1:7070/1/phlog");
    ASSERT_TRUE(HandOverToRunningInstance(path, ""));
    EXPECT_EQ(ReadLine(urls[0]), "");
    // A line end closes a request, so this URL would reach the first program as one request with a
    // second one behind it. It must be refused before it is sent.
    EXPECT_FALSE(HandOverToRunningInstance(path, "gopher://a/1/\nopen\tgopher://b/1/"));

    // The first crashes: its socket stays behind and the next start takes it.
    kill(first, SIGKILL);
    // Waiting for the child makes sure its listening descriptor is closed before the next
    // hand-over is tried.
    waitpid(first, nullptr, 0);
    ASSERT_EQ(lstat(path.c_str(), &st), 0);
    EXPECT_FALSE(HandOverToRunningInstance(path, "gopher://x/1/"));
    const InstanceClaim next = ClaimInstance(path);
    EXPECT_GE(next.listenFd, 0);
    EXPECT_FALSE(next.othersRunning);
    ReleaseInstance(next.listenFd, path);
    EXPECT_NE(lstat(path.c_str(), &st), 0);
    close(urls[0]);
    close(urls[1]);
}

TEST(SingleInstance, WithoutARuntimeDirectoryTheSettingsDirectoryHoldsTheSocket) {
    TempHome home;
    ScopedEnv runtime("XDG_RUNTIME_DIR", "relative");
    EXPECT_EQ(InstanceSocketPath(home.path()), home.path() + "/corvane.socket");
    EXPECT_EQ(InstanceSocketPath(""), "");
    // The path would have 216 bytes: 1 for the slash, 200 for the name and 15 for
    // "/corvane.socket". That is more than a Unix socket address holds.
    EXPECT_EQ(InstanceSocketPath("/" + std::string(200, 'd')), "");
}

TEST(SingleInstance, RequestsAreReadWholeOrNotAtAll) {
    struct Case {
        std::string received;
        bool complete;
        std::optional<std::string> url;
    };
    // The two results are separate: "complete" says that the line has ended, the URL that the
    // request was understood. "shut" is therefore complete without a URL, and "open" with nothing
    // after the tab gives an empty URL, which is not the same as none.
    const Case cases[] = {
        {"open\tgopher://h/1/\n", true, "gopher://h/1/"},
        {"open\tgopher://h/1/", false, std::nullopt},
        {"open\t\n", true, ""},
        {"shut\tgopher://h/1/\n", true, std::nullopt},
    };
    for (const Case& c : cases) {
        bool complete = false;
        EXPECT_EQ(ParseInstanceRequest(c.received, complete), c.url) << c.received;
        EXPECT_EQ(complete, c.complete) << c.received;
    }
}

} // namespace
} // namespace corvane::test
