// The checks an image passes before it is decoded, against models: SVG
// documents built from known references are refused exactly when one of
// those leaves the document, and JPEG marker streams built with a known
// number of scans count exactly those. Raw inputs reach both checks too.
#include <QByteArray>
#include <QString>

#include "ui/image_checks.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace corvane;

namespace {

// A broken expectation ends the process, so the fuzzer records the input that caused it; the
// message on stderr tells which one failed.
void Check(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "image checks: %s\n", what);
        std::abort();
    }
}

// One spelling of a reference and the verdict expected for it: `inside` is true when following it
// needs nothing beyond the document itself.
struct Reference {
    const char* text;
    bool inside;
};
// No text here holds a quote, a bracket or an ampersand, so SvgModel can paste each one unescaped
// into attributes, url() and element text. A new entry has to keep to that, or the document
// changes shape. The pairs that look alike matter: "  #b " is inside despite its blanks, while
// "DATA:" in capitals and " data" without a colon are outside.
const Reference kReferences[] = {
    {"data:image/png;base64,iVBORw0KGgo=", true},
    {"#a", true},
    {"", true},
    {"  #b ", true},
    {"data:,x", true},
    {"/proc/self/fd/3", false},
    {"http://127.0.0.1/x.png", false},
    {"x.png", false},
    {"file:///etc/passwd", false},
    {"DATA:image/png;base64,x", false},
    {" data", false},
    {"//127.0.0.1/x", false},
};
constexpr size_t kReferenceCount = sizeof kReferences / sizeof kReferences[0];

// Places a reference can stand; the last two are no references at all.
enum Place {
    // The order carries meaning: SvgModel treats every place before Description as one that is
    // followed. A new place that loads something belongs above it, and kPlaces has to stay last
    // because it is the count.
    ImageHref,
    UseXlinkHref,
    StyleAttribute,
    StyleElement,
    FillAttribute,
    LinkHref,
    Description,
    Identifier,
    kPlaces
};

// Each pair of bytes adds one element, the first byte choosing the reference and the second the
// place; an odd last byte is ignored. Bytes 18 and 8 give entry 18 % 12 = 6, the http image, at
// place 8 % 8 = 0, an image href, so the document must be refused.
void SvgModel(const uint8_t* data, size_t size) {
    std::string body;
    bool outside = false;
    for (size_t i = 0; i + 1 < size; i += 2) {
        const Reference& reference = kReferences[data[i] % kReferenceCount];
        const std::string text = reference.text;
        const auto place = Place(data[i + 1] % kPlaces);
        switch (place) {
        case ImageHref:
            body += "<image href='" + text + "'/>";
            break;
        case UseXlinkHref:
            body += "<use xlink:href='" + text + "'/>";
            break;
        case StyleAttribute:
            body += "<rect style='stroke: blue; fill: url(" + text + ")'/>";
            break;
        case StyleElement:
            body += "<style>rect { fill: url(\"" + text + "\") }</style>";
            break;
        case FillAttribute:
            body += "<rect fill='url(" + text + ")'/>";
            break;
        case LinkHref:
            body += "<a href='" + text + "'><rect/></a>";
            break;
        case Description:
            body += "<desc>" + text + "</desc>";
            break;
        case Identifier:
        // The remainder above never yields kPlaces; the label only completes the switch. The
        // offset `i` differs for each element, so no two ids are the same.
        case kPlaces:
            body += "<g id='g" + std::to_string(i) + "' class='" + text + "'/>";
            break;
        }
        // One outside reference in a followed place is enough, whatever comes after it. The same
        // text in a description or a class is plain text and must not cause a refusal.
        if (place < Description && !reference.inside)
            outside = true;
    }
    const std::string document =
        "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink'>" +
        body + "</svg>";
    // The latest possible time point as the deadline keeps running time from deciding the result.
    const DecodeBudget budget{std::chrono::steady_clock::time_point::max(), nullptr};
    const SvgReferences found = CheckSvgReferences(QByteArray::fromStdString(document), budget);
    // The equality tests both directions: a missed outside reference fails, and so does a refusal
    // of a document that has none.
    Check(found.problem.isEmpty() == !outside,
          outside ? "a reference outside passed" : "a document refused for nothing");
}

void JpegModel(const uint8_t* data, size_t size) {
    std::string stream = "\xff\xd8";
    int scans = 0;
    size_t at = 0;
    // Past the end of the input this yields zeros, so a segment that has begun still gets its full
    // length. The outer loop ends because each round takes at least one byte.
    auto next = [&] { return at < size ? data[at++] : uint8_t(0); };
    while (at < size) {
        const uint8_t what = next();
        const size_t length = next() % 64;
        std::string payload;
        for (size_t n = 0; n < length; ++n)
            payload += char(next());
        // The length field is big-endian and counts its own two bytes: 10 payload bytes give 00
        // 0C. The braces build a string of exactly two chars, so the zero high byte is kept.
        const std::string header = {char((payload.size() + 2) >> 8),
                                    char((payload.size() + 2) & 0xff)};
        switch (what % 4) {
        case 0: // a segment whose bytes may look like markers
            // A payload may contain FF DA; a reader that searches for markers instead of skipping
            // by length would count a scan too many.
            stream += std::string("\xff") + char(0xe0 + what % 16) + header + payload;
            break;
        case 1: { // a scan, its entropy-coded data stuffed, with restarts
            ++scans;
            stream += "\xff\xda" + header + payload;
            for (size_t n = 0; n < length; ++n) {
                const char byte = char(next());
                stream += byte;
                // In entropy-coded data FF 00 stands for a plain FF byte. Without the zero, the
                // next byte could turn it into a marker the model did not count.
                if (byte == '\xff')
                    stream += '\0';
                // A restart marker follows every sixteenth byte and does not end the scan or begin
                // another. At n = 15 it is D0 + 7 = D7.
                if (n % 16 == 15)
                    stream += std::string("\xff") + char(0xd0 + n % 8);
            }
            break;
        }
        case 2: // fill bytes before a marker
            // A marker may be preceded by extra FF bytes, so the reader has to pass over them to
            // find DB, which is no scan.
            stream += "\xff\xff\xff\xdb" + header + payload;
            break;
        default:
            break;
        }
    }
    stream += "\xff\xd9\xff\xda\x00\x02"; // nothing after the end counts
    Check(JpegScanCount(QByteArray::fromStdString(stream)) == scans, "scans miscounted");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Without this, data[0] would be read from nothing and size - 1 would wrap around.
    if (size == 0)
        return 0;
    const QByteArray rest(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const DecodeBudget budget{std::chrono::steady_clock::time_point::max(), nullptr};
    switch (data[0] % 4) {
    case 0:
        SvgModel(data + 1, size - 1);
        break;
    case 1:
        JpegModel(data + 1, size - 1);
        break;
    case 2: {
        const SvgReferences found = CheckSvgReferences(rest, budget);
        // Raw input has no expected verdict, so the test asks only that the same bytes get the
        // same answer twice.
        Check(CheckSvgReferences(rest, budget).problem == found.problem, "two answers");
        break;
    }
    default:
        // A marker takes two bytes, so five bytes can hold at most two scans.
        Check(JpegScanCount(rest) <= rest.size() / 2, "more scans than markers");
        break;
    }
    return 0;
}
