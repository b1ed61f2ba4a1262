/*
 * Decides from an image's bytes alone whether they may go on to a decoder, and answers with a
 * reason for the user or an empty string. RefusalAt looks inside JPEG and SVG data only: a JPEG
 * has its scans counted, while an SVG is unpacked if gzipped, read once as XML, and its embedded
 * pictures are sent back through RefusalAt one level deeper. One DecodeBudget is passed down the
 * whole recursion, so nested pictures share a single deadline and cancel flag. The first refusal
 * found, at whatever depth, is the answer for the outer picture.
 */
#include "ui/image_checks.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QXmlStreamReader>

#include <zlib.h>

namespace corvane {

namespace {

// Spent() reads the clock, so the XML loop asks it once in this many tokens rather than at each
// one.
constexpr int kTokensBetweenBudgetChecks = 4096;
constexpr qsizetype kShownReferenceLength = 60;
// Four layers are unpacked; data that is still gzip after the fourth is refused.
constexpr int kDeepestGzipLayer = 4;

// DecodeImage replaces this with its own wording, which names the seconds, when the budget is
// spent.
QString OutOfTime() {
    return QCoreApplication::translate("ImageChecks", "decoding took too long");
}

// A reference as the user may read it: one line, not too long.
QString Shown(QString reference) {
    // Line breaks are control characters, and format characters include those that reverse the
    // direction of text, so neither can disturb the message around the reference.
    for (QChar& c : reference)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            c = QLatin1Char('?');
    if (reference.size() > kShownReferenceLength)
        reference = reference.left(kShownReferenceLength) + QChar(0x2026);
    return reference;
}

QString Outside(const QString& reference) {
    return QCoreApplication::translate("ImageChecks",
                                       "it refers to something outside the picture: %1")
        .arg(Shown(reference));
}

// A reference that stays in the document: a fragment of it, nothing at all,
// or a data: URL. The plug-in takes a value that starts with "data" as
// inline data and anything else as a file name.
bool StaysInside(const QString& value) {
    // Trimmed here and in CollectEmbedded, so both judge the same text when a value has spaces
    // around it.
    const QString reference = value.trimmed();
    return reference.isEmpty() || reference.startsWith(QLatin1Char('#')) ||
           reference.startsWith(QLatin1String("data:"));
}

// The picture the image plug-in decodes from a data: URL, as it finds it:
// everything after the last "base64,".
void CollectEmbedded(const QString& value, std::vector<QByteArray>& embedded) {
    const QString reference = value.trimmed();
    if (!reference.startsWith(QLatin1String("data:")))
        return;
    const qsizetype at = reference.lastIndexOf(QLatin1String("base64,"));
    // The 7 is the length of "base64,". In "data:image/png;base64,AAAA" the mark is found at 15,
    // so decoding starts at 22.
    if (at >= 0)
        embedded.push_back(QByteArray::fromBase64(reference.mid(at + 7).toLatin1()));
}

// The first url(...) in CSS text whose target leaves the document, or an
// empty string; "@import" always does.
QString CssReferenceOutside(QStringView css) {
    if (css.contains(QLatin1String("@import"), Qt::CaseInsensitive))
        return QStringLiteral("@import");
    qsizetype from = 0;
    // In "fill:url(#a);stroke:url('b.png')" the first target, "#a", stays inside, the search
    // resumes at its closing bracket, and the second target, "b.png", is returned. An empty target
    // counts as inside, so a non-empty result always means that a reference was found.
    while ((from = css.indexOf(QLatin1String("url("), from, Qt::CaseInsensitive)) >= 0) {
        qsizetype at = from + 4;
        while (at < css.size() && css[at].isSpace())
            ++at;
        qsizetype end = -1;
        qsizetype start = at;
        if (at < css.size() && (css[at] == QLatin1Char('"') || css[at] == QLatin1Char('\''))) {
            start = at + 1;
            end = css.indexOf(css[at], start);
        } else {
            end = css.indexOf(QLatin1Char(')'), at);
        }
        // An unclosed url( runs to the end of the text, so its target is still judged.
        if (end < 0)
            end = css.size();
        QString target = css.mid(start, end - start).toString();
        if (!StaysInside(target))
            return target;
        from = end;
    }
    return QString();
}

bool IsGzip(const QByteArray& bytes) {
    return bytes.startsWith("\x1f\x8b");
}

// Unpacks every member of a gzip stream; false when it is damaged or grows
// past the largest document.
bool Gunzip(const QByteArray& packed, QByteArray& unpacked, QString& problem) {
    z_stream stream{};
    // Adding 16 to the window bits makes zlib expect a gzip header and trailer instead of its own.
    if (inflateInit2(&stream, MAX_WBITS + 16) != Z_OK) {
        problem =
            QCoreApplication::translate("ImageChecks", "its compressed SVG cannot be unpacked");
        return false;
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = uInt(packed.size());
    unpacked.clear();
    char chunk[64 * 1024];
    int result = Z_OK;
    while (true) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        result = inflate(&stream, Z_NO_FLUSH);
        // A truncated stream leaves the loop here too: with no input left inflate reports
        // Z_BUF_ERROR, and the test after the loop calls the data damaged.
        if (result != Z_OK && result != Z_STREAM_END)
            break;
        unpacked.append(chunk, qsizetype(sizeof chunk - stream.avail_out));
        // Checked after each chunk, so the output passes the limit by 64 KiB at most before it is
        // refused.
        if (unpacked.size() > kLargestSvgDocument) {
            inflateEnd(&stream);
            problem = QCoreApplication::translate("ImageChecks",
                                                  "its compressed SVG unpacks to more than %1 MiB")
                          .arg(kLargestSvgDocument / (1024 * 1024));
            return false;
        }
        // Gzip members may follow one another. With input left, the reset prepares for another
        // header while next_in stays where the last member stopped; trailing bytes that are no
        // member then fail as damaged.
        if (result == Z_STREAM_END) {
            if (stream.avail_in == 0 || inflateReset(&stream) != Z_OK)
                break;
        }
    }
    inflateEnd(&stream);
    if (result != Z_STREAM_END) {
        problem = QCoreApplication::translate("ImageChecks", "its compressed SVG is damaged");
        return false;
    }
    return true;
}

// Declared early because SvgRefusal and RefusalAt call each other.
QString RefusalAt(const QByteArray& bytes, const QByteArray& format, const DecodeBudget& budget,
                  int depth);

QString SvgRefusal(QByteArray document, const DecodeBudget& budget, int depth) {
    // The plug-in unpacks a gzip stream, and what it unpacks, again.
    for (int layer = 0; IsGzip(document); ++layer) {
        QString problem;
        QByteArray unpacked;
        if (layer == kDeepestGzipLayer)
            return QCoreApplication::translate("ImageChecks",
                                               "its compressed SVG is packed too many times");
        if (!Gunzip(document, unpacked, problem))
            return problem;
        document = std::move(unpacked);
    }
    SvgReferences found = CheckSvgReferences(document, budget);
    if (!found.problem.isEmpty())
        return found.problem;
    // The embedded pictures are decoded copies, so this hold on the outer document can go before
    // the recursion starts.
    document = QByteArray();
    for (const QByteArray& inner : found.embedded) {
        // The outermost picture has depth 0, so depths 0 to 7 are allowed; an embedded picture at
        // depth 8 is refused whatever its format.
        if (depth + 1 >= kDeepestNestedPicture)
            return QCoreApplication::translate("ImageChecks", "it nests pictures more than %1 deep")
                .arg(kDeepestNestedPicture);
        QString problem = RefusalAt(inner, DetectedImageFormat(inner), budget, depth + 1);
        if (!problem.isEmpty())
            return problem;
    }
    return QString();
}

QString RefusalAt(const QByteArray& bytes, const QByteArray& format, const DecodeBudget& budget,
                  int depth) {
    // Asked again for each embedded picture, since a small document ends before the XML loop makes
    // its own first check.
    if (budget.Spent())
        return OutOfTime();
    if (format == "jpeg" || format == "jpg") {
        if (const int scans = JpegScanCount(bytes); scans > kMostJpegScans)
            return QCoreApplication::translate("ImageChecks",
                                               "its JPEG data has %1 scans, more than %2")
                .arg(scans)
                .arg(kMostJpegScans);
    }
    if (format == "svg" || format == "svgz")
        return SvgRefusal(bytes, budget, depth);
    return QString();
}

} // namespace

SvgReferences CheckSvgReferences(const QByteArray& document, const DecodeBudget& budget) {
    SvgReferences found;
    QXmlStreamReader xml(document);
    int styleDepth = 0;
    for (int tokens = 1; !xml.atEnd(); ++tokens) {
        if (tokens % kTokensBetweenBudgetChecks == 0 && budget.Spent()) {
            found.problem = OutOfTime();
            return found;
        }
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            if (!xml.entityDeclarations().isEmpty() ||
                xml.text().contains(QLatin1String("<!ENTITY"))) {
                found.problem =
                    QCoreApplication::translate("ImageChecks", "it declares XML entities");
                return found;
            }
            break;
        // Built-in entities such as amp arrive as plain characters; this token is a reference the
        // reader could not resolve.
        case QXmlStreamReader::EntityReference:
            found.problem = QCoreApplication::translate("ImageChecks", "it uses XML entities");
            return found;
        case QXmlStreamReader::ProcessingInstruction:
            if (xml.processingInstructionTarget().compare(QLatin1String("xml-stylesheet"),
                                                          Qt::CaseInsensitive) == 0) {
                found.problem = Outside(xml.processingInstructionData().toString().trimmed());
                return found;
            }
            break;
        case QXmlStreamReader::StartElement:
            // Counts the open elements from the style element inwards, so text in a child of it is
            // still read as CSS, and the count is back at zero after the closing tag.
            if (styleDepth > 0 || xml.name() == QLatin1String("style"))
                ++styleDepth;
            for (const QXmlStreamAttribute& attribute : xml.attributes()) {
                const QString value = attribute.value().toString();
                // name() leaves out the namespace prefix, so xlink:href is caught together with
                // href. Other attributes are read as CSS, because ones such as fill, filter and
                // style may hold a url(...).
                if (attribute.name() == QLatin1String("href")) {
                    if (!StaysInside(value)) {
                        found.problem = Outside(value.trimmed());
                        return found;
                    }
                    CollectEmbedded(value, found.embedded);
                } else if (const QString target = CssReferenceOutside(value); !target.isEmpty()) {
                    found.problem = Outside(target);
                    return found;
                }
            }
            break;
        case QXmlStreamReader::EndElement:
            if (styleDepth > 0)
                --styleDepth;
            break;
        case QXmlStreamReader::Characters:
            if (styleDepth > 0) {
                if (const QString target = CssReferenceOutside(xml.text()); !target.isEmpty()) {
                    found.problem = Outside(target);
                    return found;
                }
            }
            break;
        default:
            break;
        }
    }
    // atEnd() is also true after a parse error, so a malformed document leaves the loop early. The
    // pictures gathered up to then are dropped with the refusal.
    if (xml.hasError()) {
        found.problem =
            QCoreApplication::translate("ImageChecks", "it is not well-formed SVG: %1 (line %2)")
                .arg(xml.errorString())
                .arg(xml.lineNumber());
        found.embedded.clear();
    }
    return found;
}

// A file that ends early or has a malformed length still gives the count so far. In FF D8 FF DA 00
// 0C the first marker has no segment; the second counts one scan, and its length of 12 leads to
// the entropy-coded data.
int JpegScanCount(const QByteArray& bytes) {
    constexpr unsigned char kMarker = 0xFF;
    constexpr unsigned char kStuffed = 0x00;
    constexpr unsigned char kTem = 0x01;
    constexpr unsigned char kFirstRestart = 0xD0;
    constexpr unsigned char kLastRestart = 0xD7;
    constexpr unsigned char kSoi = 0xD8;
    constexpr unsigned char kEoi = 0xD9;
    constexpr unsigned char kSos = 0xDA;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    int scans = 0;
    qsizetype at = 0;
    while (at < size) {
        if (data[at] != kMarker) {
            ++at; // entropy-coded data, or bytes a decoder skips
            continue;
        }
        while (at < size && data[at] == kMarker)
            ++at; // fill bytes
        if (at >= size)
            break;
        const unsigned char code = data[at++];
        // An FF byte within entropy-coded data is written as FF 00, and restart markers stand
        // between its parts, so neither has a length to jump over.
        if (code == kStuffed || code == kTem || code == kSoi ||
            (code >= kFirstRestart && code <= kLastRestart))
            continue; // no segment follows
        if (code == kEoi)
            break;
        if (code == kSos)
            ++scans;
        if (at + 2 > size)
            break;
        // The big-endian length counts its own two bytes, so a value under 2 is malformed. A jump
        // past the end of the data simply ends the loop.
        const int length = (data[at] << 8) | data[at + 1];
        if (length < 2)
            break;
        at += length;
    }
    return scans;
}

// Gives embedded pictures their format from their content, so the type a data: URL declares plays
// no part in choosing the checks.
QByteArray DetectedImageFormat(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader::imageFormat(&buffer);
}

// The outer picture starts the depth count at 0, and its format is taken from the caller rather
// than detected again.
QString ImageRefusal(const QByteArray& bytes, const QByteArray& format,
                     const DecodeBudget& budget) {
    return RefusalAt(bytes, format, budget, 0);
}

} // namespace corvane
