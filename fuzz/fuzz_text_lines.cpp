// The text window's line index, encoding, decoding and find over any bytes,
// read in steps of any size, against straightforward models: lines split at
// every break, the encoding of the whole, the text as copied, and an ASCII
// needle found where a case-blind byte search finds it.
#include "fuzz_models.h"

#include "browser/text_decode.h"
#include "browser/text_find.h"
#include "browser/text_lines.h"
#include "items/utf8_text.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace corvane;

namespace {

void Check(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c + 32) : c;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    // Byte 0: the step the index reads in; byte 1: the length of the
    // needle, taken from the text's start and made ASCII.
    const size_t step = 1 + data[0] % 64;
    const size_t needleLength = 1 + data[1] % 8;
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);

    TextLines lines(text);
    const std::vector<std::string> model = fuzz::ModelTextLines(text, TextLines::kLongestLine);
    for (int guard = 0; !lines.IndexMore(step); ++guard) {
        Check(guard < 1'000'000, "the index ends");
        Check(lines.LineCount() <= int64_t(model.size()), "no more lines known than there are");
    }
    Check(lines.LineCount() == int64_t(model.size()), "line count");
    for (int64_t i = 0; i < lines.LineCount(); ++i) {
        const size_t start = lines.LineStart(i);
        const size_t end = lines.LineEnd(i);
        Check(start <= end && end <= lines.NextLineStart(i), "line bounds");
        Check(text.substr(start, end - start) == model[size_t(i)], "line text");
        Check(lines.LineOf(start) == i, "line of its start");
    }
    const bool utf8 = IsValidUtf8(text);
    Check(lines.Encoding() == (utf8 ? TextEncoding::Utf8 : TextEncoding::Latin1), "encoding");

    // The whole text as copied: decoded as names are, breaks as LF.
    std::u16string copied(text.size(), u'\0');
    copied.resize(DecodeRange(text, lines.Encoding(), copied.data()));
    const std::u16string decoded = DecodeName(text);
    std::u16string expected;
    for (size_t i = 0; i < decoded.size(); ++i) {
        if (decoded[i] == u'\r' && i + 1 < decoded.size() && decoded[i + 1] == u'\n')
            continue;
        expected.push_back(decoded[i] == u'\r' ? u'\n' : decoded[i]);
    }
    Check(copied == expected, "copied text");

    // Each line decodes with a byte for every unit, in order.
    for (int64_t i = 0; i < lines.LineCount(); ++i) {
        const std::string& line = model[size_t(i)];
        const DecodedLine shown = DecodeLine(line, lines.Encoding());
        Check(shown.byteOf.size() == shown.text.size() + 1, "a byte for every unit");
        for (size_t u = 0; u + 1 < shown.byteOf.size(); ++u)
            Check(shown.byteOf[u] <= shown.byteOf[u + 1] && shown.byteOf[u] < line.size(),
                  "units in order");
    }

    std::string needle;
    for (size_t i = 0; i < needleLength && i < text.size(); ++i)
        needle.push_back(char(0x20 + static_cast<unsigned char>(text[i]) % 0x5F));
    std::string lower;
    for (char c : text)
        lower.push_back(Lower(c));
    std::string lowerNeedle;
    for (char c : needle)
        lowerNeedle.push_back(Lower(c));
    const std::u32string wanted(needle.begin(), needle.end());
    const std::optional<TextMatch> found = FindText(text, lines.Encoding(), wanted, 0, false);
    const size_t at = lowerNeedle.empty() ? std::string::npos : lower.find(lowerNeedle);
    Check(found.has_value() == (at != std::string::npos), "found when the bytes hold it");
    if (found) {
        Check(found->start == at && found->end == at + needle.size(), "found where it is");
        const std::optional<TextMatch> last =
            FindText(text, lines.Encoding(), wanted, text.size(), true);
        Check(last && last->start == lower.rfind(lowerNeedle), "found last backwards");
    }
    return 0;
}
