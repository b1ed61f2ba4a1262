/*
 * Opens the connection for an item's request and ends the request line; the fields are sent in
 * between. OpenItemConnection must come first, since its slot is what SendRequestField and
 * EndRequest write to. A negative slot is an OpenFailure and no connection.
 */
#include "net/item_request.h"

#include "config/gopher_setup.h"
#include "items/gopher_item.h"
#include "net/connection_table.h"
#include "net/known_hosts.h"
#include "net/resolver.h"
#include "platform/catalogue.h"
#include "platform/decimal.h"
#include "platform/desktop.h"

namespace corvane {

bool CheckItemPort(const CGopherItem& item) {
    if (item.port != kNoPort)
        return true;
    ShowSorry(CatalogueFormat(
        "The port given for %1 is not a port between 1 and 65535\nNothing was opened",
        {item.host}));
    return false;
}

int OpenItemConnection(CGopherItem& item, const CGopherSetup& settings) {
    if (!CheckItemPort(item))
        return ToInt(OpenFailure::ConnectFailed);
    // This path is shared by the whole resolver, so it is set before connecting; an empty one
    // leaves the current path in place.
    SetResolverPath(settings.ResolvPath);
    Transport transport = Transport::Plain;
    // Tested before PreferTls, so that a host known to speak TLS never gets the choice that allows
    // plain text.
    if (item.Has(OverTls) || IsKnownTlsHost(item.host, item.port))
        transport = Transport::Tls;
    else if (settings.PreferTls)
        transport = Transport::TlsOrPlain;
    const int slot =
        OpenConnection(item.host, item.displayName, item.port, settings.NetworkFlags, transport);
    if (slot < 0) {
        const OpenFailure failure = OpenFailureOf(slot);
        if (failure != OpenFailure::Aborted && failure != OpenFailure::CertificateRefused)
            ShowSorry(ConnectFailureText(failure, item.host, item.port));
        return slot;
    }
    // With TlsOrPlain the outcome is known only now. The flag is added here but not cleared.
    if (GetSlotInfo(slot).secure)
        item.flags |= OverTls;
    return slot;
}

std::string_view RequestField(std::string_view text) {
    // Without a line break the position is npos and the whole text stays; "a\r\nb" gives "a".
    return text.substr(0, text.find_first_of("\r\n"));
}

SendResult SendRequestField(int slot, std::string_view text) {
    const std::string_view field = RequestField(text);
    return SendBytes(slot, field.data(), field.size()) == field.size() ? SendResult::Sent
                                                                       : SendResult::Failed;
}

bool EndRequest(CGopherItem& item, CGopherSetup& settings, int slot) {
    if (!item.Has(HasAsk) || !item.Has(AttributesFetched)) {
        SendString(slot, "\r\n");
        return true;
    }
    if (item.SendAskData(settings, slot))
        return true;
    // The slot is closed here, so after false the caller must not use it again.
    CloseConnection(slot);
    return false;
}

} // namespace corvane
