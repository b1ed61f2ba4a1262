// Keeps programs from a server away from generic openers: a desktop with
// wine, java or a script handler registered would run them on a click. And
// a document no application of the desktop opens is not handed to one,
// which would fall back to whatever it finds and show nothing.
#pragma once

#include "viewers/viewer_command.h"

#include <string>

namespace corvane {

// The command's program hands files on to whatever the desktop registered
// (xdg-open, gio open, kde-open, exo-open, mimeopen, ...).
bool IsGenericOpener(const ViewerCommandLine& command);

// A web page's MIME type (any case).
bool IsHtmlType(const std::string& type);

// What may become of the document in `path`, named `name` by its server,
// before a generic opener gets it.
struct OpenerCheck {
    enum class Verdict {
        Open,          // an application of the desktop opens its type
        Save,          // it is offered for saving only: see `reason`
        NoApplication, // no application opens its type
    };
    Verdict verdict = Verdict::Save;
    // Why it is saved, completing "Not opened: ...": "the document is a
    // script (.sh)", or that its type could not be told.
    std::string reason;
    // The MIME type of its content as the desktop's database names it; ""
    // when unknown.
    std::string type;
};

// The file's own bytes decide first, then the MIME database's type of its
// content, then the name's extension (ignoring case); a type query that
// fails, is refused or takes too long means "save". Last the database is
// asked whether an application opens the type; no answer means none does.
OpenerCheck CheckForGenericOpener(const std::string& path, const std::string& name);

} // namespace corvane
