// Web links go to the desktop's web browser: the command of the [Menus] key
// "WebBrowser" (by default "xdg-open") with the URL as its last argument,
// started without a shell.
#pragma once

#include <functional>
#include <string>

namespace corvane {

inline constexpr const char* kWebBrowserKey = "WebBrowser";
inline constexpr const char* kDefaultWebBrowser = "xdg-open";

// Starts the browser for `url`; false after telling the user why not. A
// mailto: link goes without its attachment fields (WithoutAttachments).
bool OpenInWebBrowser(const std::string& url);

// A mailto: URL without its "attach" and "attachment" fields (names in any
// case, also percent-escaped), which would have the mail program attach a
// file of the user's; any other URL as it is.
std::string WithoutAttachments(const std::string& url);

// Where a link's URL opens: gopher:// ones in Corvane, the browser schemes in
// the web browser; any other is refused, and the user told why.
enum class LinkRoute { Gopher, WebBrowser, Refused };
LinkRoute RouteOfLink(const std::string& url);

using WebOpener = std::function<bool(const std::string& url)>;

} // namespace corvane
