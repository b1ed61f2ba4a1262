// The start and the end of every request an item makes of its server.
#pragma once

#include "net/connection_results.h"

#include <string_view>

namespace corvane {

class CGopherItem;
class CGopherSetup;

// Opens a connection to the item's server: the slot, or ToInt of the
// OpenFailure when none could be opened (the user has been told, unless it
// was Aborted).
// An item without a port (kNoPort: its listing, bookmark or URL named one
// outside 1 to 65535) connects nowhere. A gophers:// item, or one whose
// host and port are known to speak TLS, connects over TLS only; with
// "Prefer TLS" any other tries TLS first. The item is marked OverTls when
// its connection is.
int OpenItemConnection(CGopherItem& item, const CGopherSetup& settings);

// False, with a box, when the item has no port.
bool CheckItemPort(const CGopherItem& item);

// A piece of the request line (selector, search words, Gopher+ view) as it
// goes out: cut at its first CR or LF, as other clients send it, so that
// no text from a server, a file or a URL ever adds a line to the request.
std::string_view RequestField(std::string_view text);
// Sends RequestField(text): Sent when it all went out, Failed otherwise.
SendResult SendRequestField(int slot, std::string_view text);

// Ends the request line: the ASK answers when the item carries a filled-in
// form, CR LF otherwise. False, with the connection closed, when the answers
// could not be sent.
bool EndRequest(CGopherItem& item, CGopherSetup& settings, int slot);

} // namespace corvane
