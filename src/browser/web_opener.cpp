#include "browser/web_opener.h"

#include "browser/menu_lines.h"
#include "config/gopher_setup.h"
#include "items/gopher_item.h"
#include "platform/desktop.h"
#include "platform/ini_store.h"
#include "viewers/launch_viewer.h"
#include "viewers/viewer_command.h"

namespace corvane {

LinkRoute RouteOfLink(const std::string& url) {
    const std::string scheme = UrlScheme(url);
    if (scheme == "gopher")
        return LinkRoute::Gopher;
    if (IsBrowserScheme(scheme))
        return LinkRoute::WebBrowser;
    ShowSorry("This link uses the scheme " + (scheme.empty() ? url : scheme) +
              ", which Corvane does not open");
    return LinkRoute::Refused;
}

bool OpenInWebBrowser(const std::string& url) {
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
        ShowSorry("Could not exec " + command.display + "\n return code was " +
                  std::to_string(result.code));
        return false;
    }
    return true;
}

} // namespace corvane
