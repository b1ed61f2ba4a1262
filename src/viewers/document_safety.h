// Keeps programs from a server away from generic openers: a desktop with
// wine, java or a script handler registered would run them on a click.
#pragma once

#include "viewers/viewer_command.h"

#include <string>

namespace corvane {

// The command's program hands files on to whatever the desktop registered
// (xdg-open, gio open, kde-open, exo-open, mimeopen, ...).
bool IsGenericOpener(const ViewerCommandLine& command);

// Why the document in `path`, named `name` by its server, must not go to a
// generic opener: "a program", "a script", "an installer" or "a desktop
// entry", with the type found; "" when it may. The file's own bytes and the
// MIME database decide, and the name's extension (ignoring case).
std::string ProgramKind(const std::string& path, const std::string& name);

} // namespace corvane
