// Web links go to the desktop's web browser: the command of the [Menus] key
// "WebBrowser" (by default "xdg-open") with the URL as its last argument,
// started without a shell.
#pragma once

#include <functional>
#include <string>

namespace corvane {

inline constexpr const char* kWebBrowserKey = "WebBrowser";
inline constexpr const char* kDefaultWebBrowser = "xdg-open";

// Starts the browser for `url`; false after telling the user why not.
bool OpenInWebBrowser(const std::string& url);

// Where a link's URL opens: gopher:// ones in Corvane, the browser schemes in
// the web browser; any other is refused, and the user told why.
enum class LinkRoute { Gopher, WebBrowser, Refused };
LinkRoute RouteOfLink(const std::string& url);

using WebOpener = std::function<bool(const std::string& url)>;

} // namespace corvane
