#include "app/display_check.h"

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

namespace corvane {

namespace {

// The platform Qt would start: -platform NAME, else QT_QPA_PLATFORM; empty
// for the default.
std::string ChosenPlatform(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0)
            return argv[i + 1];
    const char* chosen = std::getenv("QT_QPA_PLATFORM");
    return chosen ? chosen : "";
}

bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

// Tries the X display the way Qt's xcb plug-in will; true when it cannot be
// tried (no libxcb), so that Qt's own answer stands.
bool XDisplayAnswers() {
    void* xcb = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_LOCAL);
    if (!xcb)
        return true;
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using Disconnect = void (*)(void*);
    auto connect = reinterpret_cast<Connect>(dlsym(xcb, "xcb_connect"));
    auto hasError = reinterpret_cast<HasError>(dlsym(xcb, "xcb_connection_has_error"));
    auto disconnect = reinterpret_cast<Disconnect>(dlsym(xcb, "xcb_disconnect"));
    bool answers = true;
    if (connect && hasError && disconnect) {
        void* connection = connect(nullptr, nullptr);
        answers = hasError(connection) == 0;
        disconnect(connection);
    }
    dlclose(xcb);
    return answers;
}

} // namespace

std::string DisplayProblem(int argc, char** argv) {
    const std::string platform = ChosenPlatform(argc, argv);
    const bool x = platform.empty() || platform.rfind("xcb", 0) == 0;
    const bool wayland = platform.empty() || platform.rfind("wayland", 0) == 0;
    if (!x && !wayland)
        return {}; // offscreen, vnc, eglfs...: Qt knows
    if (wayland && IsSet("WAYLAND_DISPLAY"))
        return {};
    if (!x || !IsSet("DISPLAY"))
        return "no display";
    if (!XDisplayAnswers())
        return std::string("the display ") + std::getenv("DISPLAY") + " does not answer";
    return {};
}

} // namespace corvane
