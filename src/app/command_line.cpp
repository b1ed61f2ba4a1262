/*
 * Turns the arguments into a headless run, a help or version text, a handover to a running
 * instance or a window, and returns the exit status. A mode option counts only as the first
 * argument; the words after it are copied, the shared options among them are moved into static
 * settings of ConsoleDesktop and HeadlessSession, and the rest goes to the mode's runner. Without
 * a mode, help and version are looked for first, then unknown options. The window path comes last
 * and checks the display before it claims the instance socket.
 */
#include "app/command_line.h"

#include "app/display_check.h"
#include "app/fetch_mode.h"
#include "app/list_mode.h"
#include "app/window_invocation.h"
#include "headless/console_desktop.h"
#include "headless/headless_session.h"
#include "items/gopher_url.h"
#include "platform/decimal.h"
#include "platform/paths.h"
#include "platform/single_instance.h"
#include "ui/window_app/open_mode.h"
#include "ui/window_app/window_mode.h"

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace corvane {

namespace {

// A headless mode: its option (the first argument) and its runner, which
// gets the arguments after the option.
struct Mode {
    const char* option;
    int (*run)(int argc, char** argv);
    const char* usage;
};

constexpr const char* kNewInstanceOption = "--new-instance";

// One table serves the dispatch in RunCorvane, the check in IsKnownOption and the help text, which
// prints the usage parts in this order. A mode added here reaches all three.
const Mode kModes[] = {
    {"--fetch", RunFetchMode, kFetchUsage},
    {"--list", RunListMode, kListUsage},
    {"--open", RunOpenMode, kOpenUsage},
};

const char* const kUsageHead = R"(Usage: corvane [--new-instance] [URL]
       corvane --fetch|--list|--open URL [OPTION]...
A Gopher and Gopher+ client.

Without an option Corvane opens its window at the home menu of CORVANE.INI,
or at URL (gopher://host[:port]/[type][selector][%09search words]; gophers://
for the same over TLS). While Corvane already runs with the same settings
directory, the URL (or the home menu) opens in a new tab of its window
instead, and this start ends.

)";

const char* const kUsageTail = R"(  --new-instance open a window of its own even while Corvane runs
  --timeout SECONDS
                 with --fetch, --list or --open: stop a transfer when the
                 server sends nothing for SECONDS (default 120; 0: never)
  --max-size SIZE
                 with --fetch or --open: stop a document larger than SIZE
                 (bytes; K, M or G for KiB, MiB or GiB) and keep nothing of
                 it (default: MaxDocumentSize in CORVANE.INI, 4G; 0: none)
  --accept-new-certificate
                 with --fetch, --list or --open: trust a TLS server's
                 certificate on first use and store its fingerprint in
                 KNOWN_HOSTS (without it such a server is refused; a
                 changed certificate always is)
  -h, --help     show this help and exit
  -V, --version  show the version and exit

Environment:
  CORVANE_HOME        the settings directory (default: $XDG_CONFIG_HOME/corvane,
                      else ~/.config/corvane)
  CORVANE_HOSTS_FILE  the hosts file searched when no name server answers
                      (default: /etc/hosts)
  LOCALDOMAIN         the default domain for DNS lookups (overrides RESOLV.CF)
  HOSTALIASES         a file of host name aliases for names without a dot
  XDG_CACHE_HOME      temporary documents go to $XDG_CACHE_HOME/corvane unless
                      TmpDir is set in CORVANE.INI

Files (in the settings directory):
  CORVANE.INI    settings, viewers, weights and servers; created on first run
  RESOLV.CF      the name servers and domain used when UseDNS=yes
  KNOWN_HOSTS    the certificate fingerprints of TLS servers, per host and port
See corvane(1) for every section and key.
)";

// Tells two cases apart for the user: no candidate path at all, or a path that could not be made.
// Meant for when WindowsDirectory() came back empty.
std::string NoSettingsDirectoryText() {
    const std::string tried = SettingsDirectoryCandidate();
    return tried.empty() ? std::string("No settings directory can be found: there is no home "
                                       "directory and CORVANE_HOME is not set")
                         : "The settings directory\n" + tried + "\ncannot be made";
}

constexpr const char* kTimeoutUsage = "corvane --fetch|--list|--open URL ... --timeout SECONDS";
// One day, 86400 seconds. RunMode's error message spells the number out, so the two must change
// together.
constexpr int kLongestTimeout = 24 * 60 * 60;

// Takes "--timeout SECONDS" out of a headless mode's words and sets the
// silence limit; false for a value that is not a number of seconds.
bool TakeTimeout(std::vector<char*>& words) {
    for (size_t i = 0; i < words.size(); ++i) {
        if (std::strcmp(words[i], "--timeout") != 0)
            continue;
        // An option at the very end has no value; the empty string stands for that and is refused
        // just below.
        const char* value = i + 1 < words.size() ? words[i + 1] : "";
        int seconds = 0;
        if (!*value)
            return false;
        for (const char* c = value; *c; ++c) {
            // Testing the limit before each further digit keeps the number from overflowing:
            // seconds is at most 86400 here, so the next step gives at most 864009. A long run of
            // nines stops at its sixth digit.
            if (*c < '0' || *c > '9' || seconds > kLongestTimeout)
                return false;
            seconds = seconds * 10 + (*c - '0');
        }
        // The loop tests only what came before each digit, so a value that passes the limit with
        // its last digit, such as 86401, is caught here.
        if (seconds > kLongestTimeout)
            return false;
        // When the option is repeated, the last value wins. A value of 0 turns the limit off,
        // since CountSilence returns early for it.
        ConsoleDesktop::silenceLimitSeconds = seconds;
        // Both the option and its value go, so the mode's runner does not meet them.
        words.erase(words.begin() + static_cast<std::ptrdiff_t>(i),
                    words.begin() + static_cast<std::ptrdiff_t>(i) + 2);
        // The next word has moved into this place and must be looked at too. At i = 0 the unsigned
        // index wraps round, and the loop's ++i brings it back to 0.
        --i;
    }
    return true;
}

constexpr const char* kMaxSizeUsage = "corvane --fetch|--list|--open URL ... --max-size SIZE";

// Takes "--max-size SIZE" out of a headless mode's words and sets the
// document size limit; false for a value that is not a size.
bool TakeMaxSize(std::vector<char*>& words) {
    for (size_t i = 0; i < words.size(); ++i) {
        if (std::strcmp(words[i], "--max-size") != 0)
            continue;
        // A missing value becomes nullopt and is refused just like one that does not parse.
        const std::optional<uint64_t> size =
            i + 1 < words.size() ? ParseByteSize(words[i + 1]) : std::nullopt;
        if (!size)
            return false;
        HeadlessSession::maxDocumentSize = *size;
        words.erase(words.begin() + static_cast<std::ptrdiff_t>(i),
                    words.begin() + static_cast<std::ptrdiff_t>(i) + 2);
        --i;
    }
    return true;
}

// Takes "--accept-new-certificate" out of a headless mode's words.
void TakeAcceptNewCertificate(std::vector<char*>& words) {
    for (size_t i = 0; i < words.size(); ++i) {
        if (std::strcmp(words[i], "--accept-new-certificate") != 0)
            continue;
        HeadlessSession::acceptNewCertificate = true;
        // This option has no value, so a single word is removed; the step back below keeps the
        // word after it from being skipped.
        words.erase(words.begin() + static_cast<std::ptrdiff_t>(i));
        --i;
    }
}

int RunMode(const Mode& mode, int argc, char** argv) {
    // The options are cut from a copy of the pointers, so argv itself stays as it was. The copy
    // lives until the runner returns.
    std::vector<char*> words(argv, argv + argc);
    TakeAcceptNewCertificate(words);
    if (!TakeTimeout(words))
        return UsageError("--timeout takes a whole number of seconds (at most 86400)",
                          kTimeoutUsage);
    if (!TakeMaxSize(words))
        return UsageError("--max-size takes a number of bytes, with K, M or G for KiB, MiB or GiB "
                          "(0: no limit)",
                          kMaxSizeUsage);
    // Ends the list with a null pointer as a real argv does; the count passed on leaves it out.
    words.push_back(nullptr);
    return mode.run(static_cast<int>(words.size()) - 1, words.data());
}

constexpr const char* kVersionText =
    "corvane " CORVANE_VERSION "\n"
    "Copyright 2026 The Corvane developers.\n"
    "This is free software under the MIT licence: you may use, change and pass it on.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

// Every option Corvane knows, the modes' own included: one of them in the
// wrong place is a usage error, not an unknown option.
bool IsKnownOption(const char* word) {
    for (const Mode& mode : kModes)
        if (std::strcmp(word, mode.option) == 0)
            return true;
    // The short forms -h and -V are not needed here, because RunCorvane asks only about words that
    // begin with "--".
    for (const char* option :
         {"--help", "--version", "--timeout", "--max-size", "--output", "--transfer", "--view",
          "--accept-new-certificate", kNewInstanceOption})
        if (std::strcmp(word, option) == 0)
            return true;
    return false;
}

// Standard output written whole, or a message and exit status 1 (a full
// disk or a closed pipe must not pass for success).
int FinishedOutput(int status) {
    // Buffered output may fail only when it is flushed, so the flush comes first; ferror then also
    // catches a write that failed earlier.
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return status;
    std::fprintf(stderr, "corvane: cannot write to standard output: %s\n", std::strerror(errno));
    return 1;
}

// Takes --new-instance out of the arguments; true when it was there.
bool TakeNewInstanceOption(int& argc, char** argv) {
    bool found = false;
    // Compacts argv in place from index 1, leaving the program name alone. The order of the other
    // arguments is kept, and repeated options are removed together.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], kNewInstanceOption) == 0)
            found = true;
        else
            argv[kept++] = argv[i];
    }
    // kept is at most argc, so this writes no further than the slot of argv's own closing null.
    argv[kept] = nullptr;
    argc = kept;
    return found;
}

// Hands a valid URL (or none: the home menu) to the program already
// running; a URL it cannot open is left for this start to report.
bool HandsOver(int argc, char** argv, const std::string& socketPath) {
    // Only a lone URL or nothing can be handed over; other arguments are left to this process.
    if (argc > 2)
        return false;
    std::string url;
    if (argc == 2) {
        GopherUrl parsed;
        std::string error;
        // The parser's message is dropped here, as the window start that follows gets the same
        // argument.
        if (!ParseGopherUrl(argv[1], parsed, error))
            return false;
        url = argv[1];
    }
    if (HandOverToRunningInstance(socketPath, url))
        return true;
    std::fputs("corvane: the Corvane already running does not answer; opening a window of "
               "its own\n",
               stderr);
    return false;
}

void PrintUsage(std::FILE* to) {
    std::fputs(kUsageHead, to);
    for (const Mode& mode : kModes)
        std::fputs(mode.usage, to);
    std::fputs(kUsageTail, to);
}

} // namespace

// The order of the steps decides which one wins. After a mode option, even --help goes to that
// mode's runner; without one, "corvane --bogus --help" prints the help and returns 0, because the
// help scan runs before the check for unknown options.
int RunCorvane(int argc, char** argv) {
    if (argc > 1) {
        for (const Mode& mode : kModes) {
            if (std::strcmp(argv[1], mode.option) != 0)
                continue;
            // Never the current directory in its place.
            if (WindowsDirectory().empty()) {
                std::fprintf(stderr, "corvane: %s\n", NoSettingsDirectoryText().c_str());
                return 1;
            }
            const int status = RunMode(mode, argc - 2, argv + 2);
            // Only list mode has its standard output checked here; the other modes' status is
            // passed on as it is.
            return mode.run == RunListMode ? FinishedOutput(status) : status;
        }
    }
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            PrintUsage(stdout);
            return FinishedOutput(0);
        }
        if (std::strcmp(argv[i], "--version") == 0 || std::strcmp(argv[i], "-V") == 0) {
            std::fputs(kVersionText, stdout);
            return FinishedOutput(0);
        }
    }
    for (int i = 1; i < argc; ++i) {
        // Only words with two dashes are judged here. A known option in the wrong place, such as a
        // --fetch after the URL, passes and is left to the checks below.
        if (std::strncmp(argv[i], "--", 2) == 0 && !IsKnownOption(argv[i])) {
            std::fprintf(stderr, "corvane: unknown option '%s'\nTry 'corvane --help'.\n", argv[i]);
            return 2;
        }
    }
    // No mode option: the window, with an optional URL.
    const bool newInstance = TakeNewInstanceOption(argc, argv);
    // --new-instance is already out of argv by now, so this test and HandsOver count only the
    // remaining arguments.
    if (IsWindowInvocation(argc, argv)) {
        // Done before the claim below, so a start that has no display ends without touching the
        // instance socket.
        if (const std::string problem = DisplayProblem(argc, argv); !problem.empty()) {
            std::fprintf(stderr,
                         "corvane: cannot open the window: %s (set DISPLAY, or use --list, "
                         "--fetch or --open)\n",
                         problem.c_str());
            return 1;
        }
        const std::string settings = WindowsDirectory();
        WindowInstance instance;
        // Without a settings directory there is no path to derive the socket from, so such a start
        // goes on alone, as with --new-instance.
        if (!newInstance && !settings.empty()) {
            instance.socketPath = InstanceSocketPath(settings);
            const InstanceClaim claim = ClaimInstance(instance.socketPath);
            instance.listenFd = claim.listenFd;
            // If the handover fails, this start goes on to open its own window with whatever
            // descriptor the claim returned.
            if (claim.othersRunning && HandsOver(argc, argv, instance.socketPath))
                return 0;
        }
        // Unlike a headless mode, the window still starts without a settings directory and gets
        // the problem as text; an empty text means there is none.
        return RunWindowMode(argc, argv, settings.empty() ? NoSettingsDirectoryText() : "",
                             instance);
    }
    PrintUsage(stderr);
    return 2;
}

} // namespace corvane
