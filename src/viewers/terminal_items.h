// Telnet, tn3270 and CSO phone-book items: programs that talk to the item's
// host themselves.
#pragma once

#include <string>

namespace corvane {

// True for a dotted address, an IPv6 address (bare or in brackets), or a
// host name of letters, digits, dots,
// hyphens and underscores that does not begin with a hyphen. Only such a
// host is put on a terminal program's command line: terminal emulators may
// hand their arguments to a shell.
bool IsPlainHostName(const std::string& host);

} // namespace corvane
