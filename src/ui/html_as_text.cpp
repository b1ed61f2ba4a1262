#include "ui/html_as_text.h"

#include "platform/catalogue.h"
#include "platform/file_replace.h"
#include "viewers/temp_files.h"

#include <QStringDecoder>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <QVariant>

#include <cerrno>
#include <unistd.h>
#include <vector>

namespace corvane {

namespace {

// Reads the markup only, never a file the page names as an image or style
// sheet (it could name /dev/zero, a FIFO or one of the program's own
// descriptors).
class InertDocument : public QTextDocument {
protected:
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

// The charset the page declares (or its byte order mark), else UTF-8; bytes
// that are not what it says, or a charset Qt does not know, are read as
// Latin-1 unless they are valid UTF-8.
QString DecodePage(const QByteArray& html) {
    const std::optional<QStringConverter::Encoding> declared =
        QStringConverter::encodingForHtml(html);
    QStringDecoder decoder(declared.value_or(QStringConverter::Utf8),
                           QStringConverter::Flag::Stateless);
    QString text = decoder.decode(html);
    if (!decoder.hasError())
        return text;
    if (declared && *declared != QStringConverter::Utf8) {
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        text = utf8.decode(html);
        if (!utf8.hasError())
            return text;
    }
    return QString::fromLatin1(html);
}

struct Link {
    QString href;
    int end; // the position just after its last character
};

// The page's links in order; a link whose words are split into several
// fragments (bold inside it) is one link.
std::vector<Link> LinksOf(const QTextDocument& document) {
    std::vector<Link> links;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (!fragment.isValid() || !format.isAnchor() || format.anchorHref().isEmpty())
                continue;
            const int end = fragment.position() + fragment.length();
            if (!links.empty() && links.back().href == format.anchorHref() &&
                links.back().end == fragment.position())
                links.back().end = end;
            else
                links.push_back({format.anchorHref(), end});
        }
    }
    return links;
}

// "page.html" becomes "page.txt": the saved file holds the text.
std::string TextSaveName(const std::string& saveName) {
    const size_t dot = saveName.find_last_of('.');
    const std::string base =
        dot == std::string::npos || dot == 0 ? saveName : saveName.substr(0, dot);
    return (base.empty() ? std::string("page") : base) + ".txt";
}

bool WriteAll(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = write(fd, data, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        left -= n;
    }
    return true;
}

std::string DirectoryOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

} // namespace

QString PageText(const QByteArray& html) {
    InertDocument document;
    document.setHtml(DecodePage(html));
    const std::vector<Link> links = LinksOf(document);
    // From the last, so that the earlier positions stay as they were.
    QTextCursor cursor(&document);
    for (size_t i = links.size(); i-- > 0;) {
        cursor.setPosition(links[i].end);
        cursor.insertText(QStringLiteral("[%1]").arg(i + 1), QTextCharFormat());
    }
    // Images stand as object marks in the text: they show nothing here.
    QString text = document.toPlainText().remove(QChar::ObjectReplacementCharacter);
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        qsizetype end = line.size();
        while (end > 0 && line.at(end - 1).isSpace())
            --end;
        line.truncate(end);
    }
    while (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    while (!lines.isEmpty() && lines.front().isEmpty())
        lines.removeFirst();
    text = lines.join(QLatin1Char('\n'));
    if (!text.isEmpty())
        text += QLatin1Char('\n');
    if (!links.empty()) {
        text += QStringLiteral("\nLinks:\n");
        for (size_t i = 0; i < links.size(); ++i)
            text += QStringLiteral("[%1] %2\n").arg(i + 1).arg(links[i].href);
    }
    return text;
}

bool OpenPageAsText(const DocumentToShow& page, const DocumentServices& services) {
    auto sorry = [&services](const std::string& text) {
        if (services.showSorry)
            services.showSorry(text);
    };
    std::string html;
    if (ReadWholeFile(page.path, html) != FileRead::Read) {
        sorry(CatalogueFormat("Cannot read the document\n%1", {page.path}));
        return false;
    }
    const QByteArray text = PageText(QByteArray(html.data(), qsizetype(html.size()))).toUtf8();
    html = std::string();
    const std::optional<TempFile> made =
        CreateTempFile(DirectoryOf(page.path), "txt", page.path, false);
    if (!made) {
        sorry(CatalogueText("Cannot open tmp file, check tmp directory setting"));
        return false;
    }
    const bool written = WriteAll(made->descriptor, text);
    close(made->descriptor);
    bool shown = false;
    if (!written) {
        sorry(CatalogueFormat("Cannot write the file\n%1", {made->path}));
    } else {
        DocumentToShow shownText = page;
        shownText.kind = DocumentKind::Text;
        shownText.path = made->path;
        shownText.saveName = TextSaveName(page.saveName);
        shown = OpenDocumentWindow(shownText, services);
    }
    // The window has read the file whole.
    unlink(made->path.c_str());
    return shown;
}

} // namespace corvane
