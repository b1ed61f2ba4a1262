// A web page shown in the text window as the text a reader sees, for a
// desktop where no application opens web pages.
#pragma once

#include "platform/desktop.h"
#include "ui/document_window.h"

#include <QByteArray>
#include <QString>

namespace corvane {

// The page's text, each link marked "[n]" after its words and listed at the
// end as "[n] URL". Nothing the page names (images, style sheets) is read.
QString PageText(const QByteArray& html);

// Writes the text of the page at `page.path` to a temporary file beside it
// and opens that in the text window; false after telling the user why not
// (through `services`).
bool OpenPageAsText(const DocumentToShow& page, const DocumentServices& services);

} // namespace corvane
