// The start and the end of every request an item makes of its server.
#pragma once

namespace corvane {

class CGopherItem;
class CGopherSetup;

// Opens a connection to the item's server: the slot, or a negative code
// when none could be opened (the user has been told, unless it was aborted).
int OpenItemConnection(const CGopherItem& item, const CGopherSetup& settings);

// Ends the request line: the ASK answers when the item carries a filled-in
// form, CR LF otherwise. False, with the connection closed, when the answers
// could not be sent.
bool EndRequest(CGopherItem& item, CGopherSetup& settings, int slot);

} // namespace corvane
