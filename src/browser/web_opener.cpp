#include "browser/web_opener.h"

#include "browser/menu_lines.h"
#include "config/gopher_setup.h"
#include "items/gopher_item.h"
#include "platform/catalogue.h"
#include "platform/desktop.h"
#include "platform/hex_digit.h"
#include "platform/ini_store.h"
#include "viewers/launch_viewer.h"
#include "viewers/viewer_command.h"

#include <string_view>

namespace corvane {

LinkRoute RouteOfLink(const std::string& url) {
    const std::string scheme = UrlScheme(url);
    if (scheme == "gopher" || scheme == "gophers")
        return LinkRoute::Gopher;
    if (IsBrowserScheme(scheme))
        return LinkRoute::WebBrowser;
    ShowSorry(CatalogueFormat("This link uses the scheme %1, which Corvane does not open",
                              {scheme.empty() ? url : scheme}));
    return LinkRoute::Refused;
}

namespace {

// A field name with its escapes decoded, in lower case.
std::string FieldName(std::string_view field) {
    const std::string_view name = field.substr(0, field.find('='));
    std::string decoded;
    for (size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c == '%' && i + 2 < name.size() && HexValue(name[i + 1]) >= 0 &&
            HexValue(name[i + 2]) >= 0) {
            c = static_cast<char>(HexValue(name[i + 1]) * 16 + HexValue(name[i + 2]));
            i += 2;
        }
        decoded += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    const size_t start = decoded.find_first_not_of(" \t");
    const size_t end = decoded.find_last_not_of(" \t");
    return start == std::string::npos ? std::string() : decoded.substr(start, end - start + 1);
}

} // namespace

std::string WithoutAttachments(const std::string& url) {
    const size_t query = url.find('?');
    if (UrlScheme(url) != "mailto" || query == std::string::npos)
        return url;
    std::string kept = url.substr(0, query);
    char separator = '?';
    const std::string_view fields = std::string_view(url).substr(query + 1);
    size_t start = 0;
    while (start <= fields.size()) {
        size_t end = fields.find('&', start);
        if (end == std::string_view::npos)
            end = fields.size();
        const std::string_view field = fields.substr(start, end - start);
        const std::string name = FieldName(field);
        if (!field.empty() && name != "attach" && name != "attachment") {
            kept += separator;
            kept += field;
            separator = '&';
        }
        start = end + 1;
    }
    return kept;
}

bool OpenInWebBrowser(const std::string& rawUrl) {
    const std::string url = WithoutAttachments(rawUrl);
    const std::string templ =
        GetProfileString(IniPath(), "Menus", kWebBrowserKey, kDefaultWebBrowser);
    // The template's escapes name no item here; the URL is an argument of its own.
    const CGopherItem none;
    ViewerCommandLine command = ExpandViewerCommand(templ, none, nullptr, nullptr);
    if (command.arguments.empty())
        command = ExpandViewerCommand(kDefaultWebBrowser, none, nullptr, nullptr);
    command.arguments.push_back(url);
    command.display += " " + url;
    const LaunchResult result = LaunchViewer(command, "", nullptr);
    if (!result.started) {
        ShowSorry(CatalogueFormat("Could not exec %1\n return code was %2",
                                  {command.display, std::to_string(result.code)}));
        return false;
    }
    return true;
}

} // namespace corvane
