#include "viewers/terminal_items.h"

#include "config/gopher_setup.h"
#include "items/gopher_item.h"
#include "net/connection_table.h"
#include "net/host_address.h"
#include "net/resolver.h"
#include "platform/catalogue.h"
#include "platform/desktop.h"
#include "viewers/launch_viewer.h"
#include "viewers/viewer_command.h"

namespace corvane {

namespace {

constexpr size_t kAddressTextLimit = 255;

// The host as a box can show it: control characters become "?".
std::string Printable(const std::string& text) {
    std::string shown = text;
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    return shown;
}

void StartTerminalProgram(const CGopherItem& item, const std::string& directory,
                          const std::string& viewer, CGopherSetup& settings, bool loginHint) {
    if (!IsPlainHostName(item.host)) {
        ShowSorry(CatalogueFormat(
            "Nothing was started for the host:\n%1\nIt is neither a host name nor a dotted address",
            {Printable(item.host)}));
        return;
    }
    // Set before the lookup, which is given no path of its own.
    SetResolverPath(settings.ResolvPath);
    std::string address = ResolveToAddressText(item.host, settings.NetworkFlags);
    if (address.size() > kAddressTextLimit)
        address.resize(kAddressTextLimit);
    // An empty or unfit result fails the same check as the host, so %i then gets the item's host,
    // which passed above.
    if (!IsPlainHostName(address))
        address = item.host;

    // No file belongs to a terminal item, so %f adds nothing here.
    const ViewerCommandLine command = ExpandViewerCommand(viewer, item, nullptr, &address);
    // The host check does not cover %s and %d, so a selector such as "-x" at the start of an
    // argument is stopped here.
    if (!command.optionLikeValue.empty()) {
        ShowSorry(OptionLikeValueMessage(command.optionLikeValue));
        return;
    }
    if (loginHint && !item.selector.empty())
        ShowInformation(CatalogueFormat("If a login name is required, try:\n%1", {item.selector}));

    const LaunchResult result = LaunchViewer(command, directory, nullptr);
    if (!result.started)
        ShowSorry(
            CatalogueFormat("Could not exec %1 : code %2", {viewer, std::to_string(result.code)}));
}

} // namespace

// Accepts "a-b.example" and refuses "-l" at its first character and "a;b" at the semicolon.
bool IsPlainHostName(const std::string& host) {
    // Tested first, since the colons and brackets of an IPv6 address would fail the loop below.
    if (IsIpv6AddressText(host))
        return true;
    if (host.empty() || host.front() == '-')
        return false;
    for (char c : host) {
        // Ranges are spelled out, so the locale has no say and bytes above 0x7f are refused.
        const bool plain = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
                           (c >= 'a' && c <= 'z') || c == '.' || c == '-' || c == '_';
        if (!plain)
            return false;
    }
    return true;
}

void CGopherItem::OpenCso(const std::string& directory, const std::string& viewer,
                          CGopherSetup& settings) {
    StartTerminalProgram(*this, directory, viewer, settings, false);
}

void CGopherItem::OpenTelnet(const std::string& directory, const std::string& viewer,
                             CGopherSetup& settings) {
    StartTerminalProgram(*this, directory, viewer, settings, true);
}

void CGopherItem::OpenTn3270(const std::string& directory, const std::string& viewer,
                             CGopherSetup& settings) {
    StartTerminalProgram(*this, directory, viewer, settings, true);
}

} // namespace corvane
