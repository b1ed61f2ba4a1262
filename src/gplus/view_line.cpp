/*
 * Cuts a VIEWS line into view type, language and size text, and turns the size text into bytes.
 * The scanners share one index that moves forward through the line, so each part starts where the
 * one before it ended. SplitViewParts copies nothing; SplitViewLine builds on it and makes a view
 * with its own strings.
 */
#include "gplus/view_line.h"

#include "config/gopher_setup.h"
#include "platform/ini_store.h"

#include <array>
#include <limits>

namespace corvane {

namespace {

constexpr size_t kLanguageNameBuffer = 50;

// Classes of the bytes that end the parts of a VIEWS line.
enum : uint8_t { kSpace = 1, kColon = 2 };

// The table is built at compile time, and the classes are bits, so one test can stop at white
// space, a colon or both.
constexpr auto kByteClasses = [] {
    std::array<uint8_t, 256> classes{};
    for (const unsigned char c : {' ', '\t', '\n', '\v', '\f', '\r'})
        classes[c] = kSpace;
    classes[':'] = kColon;
    return classes;
}();

inline uint8_t ClassOf(char c) {
    // A plain char may be signed; without the cast a byte from 0x80 up could give a negative
    // index.
    return kByteClasses[static_cast<unsigned char>(c)];
}

inline bool IsSpace(char c) {
    return ClassOf(c) == kSpace;
}

inline bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

inline void SkipSpace(std::string_view text, size_t& i) {
    while (i < text.size() && IsSpace(text[i]))
        ++i;
}

// Moves i to the first byte of a class in `stops`, or to the end.
inline void SkipUntil(std::string_view text, size_t& i, uint8_t stops) {
    while (i < text.size() && (ClassOf(text[i]) & stops) == 0)
        ++i;
}

// Decimal digits at i, saturating at the 32-bit maximum.
int64_t ReadDigits(std::string_view text, size_t& i) {
    constexpr int64_t limit = std::numeric_limits<int32_t>::max();
    int64_t value = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        value = value * 10 + (text[i] - '0');
        // Capping at each digit keeps the next multiplication far inside 64 bits. The loop still
        // runs over the remaining digits, so i ends after the whole number.
        if (value > limit)
            value = limit;
    }
    return value;
}

} // namespace

// "text/plain En_US: <12K>" gives "text/plain", "En_US" and "<12K>". The parts point into the line
// and are valid as long as its bytes are.
ViewLineParts SplitViewParts(std::string_view line) {
    ViewLineParts parts;
    size_t i = 0;
    SkipSpace(line, i);
    size_t start = i;
    SkipUntil(line, i, kSpace | kColon);
    parts.viewType = line.substr(start, i - start);
    if (i < line.size() && line[i] == ':') {
        ++i; // no language
    } else {
        SkipSpace(line, i);
        start = i;
        // Blanks inside the language are kept, as the colon alone ends it. Without a colon the
        // rest of the line becomes the language and the size text stays empty.
        SkipUntil(line, i, kColon);
        parts.language = line.substr(start, i - start);
        if (i < line.size())
            ++i;
    }
    SkipSpace(line, i);
    start = i;
    SkipUntil(line, i, kSpace);
    parts.sizeText = line.substr(start, i - start);
    return parts;
}

CGopherView SplitViewLine(std::string_view line) {
    const ViewLineParts parts = SplitViewParts(line);
    CGopherView view;
    view.viewType.assign(parts.viewType);
    view.language.assign(parts.language);
    view.sizeText.assign(parts.sizeText);
    view.languageName = LanguageNameOf(view.language);
    view.sizeBytes = SizeBytesOf(view.sizeText);
    return view;
}

// For "<1.5K>" whole is 1, fraction 5 and unit 1024: 5 * 1024 / 10 + 1 * 1024 = 1536. Multiplying
// before dividing matters, as 5 / 10 alone would be 0.
int32_t SizeBytesOf(std::string_view text) {
    size_t i = 0;
    SkipSpace(text, i);
    if (i >= text.size() || text[i] != '<')
        return 0;
    ++i;
    SkipSpace(text, i);
    const int64_t whole = ReadDigits(text, i);
    SkipSpace(text, i);
    int64_t fraction = 0;
    if (i < text.size() && text[i] == '.') {
        ++i;
        SkipSpace(text, i);
        fraction = ReadDigits(text, i);
    }
    SkipSpace(text, i);
    // Without a known letter the number counts bytes: "<12>" is 12.
    int64_t unit = 1;
    if (i < text.size() && text[i] != '>') {
        switch (text[i]) {
        case 'k':
        case 'K':
            unit = 1024;
            break;
        case 'm':
        case 'M':
            unit = 1048576;
            break;
        case 'g':
        case 'G':
            unit = 1073741824;
            break;
        default:
            break;
        }
    }
    // At most about 2^62: no overflow in 64 bits.
    const int64_t bytes = fraction * unit / 10 + whole * unit;
    // "<3G>" comes to 3221225472 and is returned as 2147483647.
    constexpr int64_t limit = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(bytes > limit ? limit : bytes);
}

std::string LanguageNameOf(const std::string& language) {
    if (language.empty())
        return language;
    std::string name = GetProfileString(IniPath(), "Languages", language, "", kLanguageNameBuffer);
    // Falling back to the code gives a view with a language something to show in the menus.
    return name.empty() ? language : name;
}

} // namespace corvane
