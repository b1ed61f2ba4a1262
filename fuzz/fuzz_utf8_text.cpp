// Server text on its way to a person: the UTF-8 check and the name decoder
// against a decoder written from the table of well-formed sequences, the cut
// of a field on a character, and the terminal escaping of names and of a
// printed listing, which must never let a control byte through.
#include "fuzz_models.h"
#include "fuzz_support.h"

#include "headless/console_desktop.h"
#include "headless/listing_output.h"
#include "items/gopher_item.h"
#include "items/gopher_menu.h"
#include "items/utf8_text.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

using namespace corvane;
using namespace corvane::fuzz;

namespace {

std::u16string ModelDecode(std::string_view bytes) {
    std::u16string out;
    if (!ModelIsUtf8(bytes)) {
        for (unsigned char c : bytes)
            out.push_back(c);
        return out;
    }
    for (size_t at = 0; at < bytes.size();) {
        const size_t n = ModelUtf8Length(bytes, at);
        char32_t code = ModelCodePoint(bytes, at, n);
        at += n;
        if (code >= 0x10000) {
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 | (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 | (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
    }
    return out;
}

bool Control(char32_t c, bool keepLayout) {
    if (keepLayout && (c == '\t' || c == '\n'))
        return false;
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F);
}

// Every byte of a control character, or of a byte outside a character
// that is one, as "\xHH"; the rest as it is.
std::string ModelEscape(std::string_view text, bool keepLayout) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (size_t at = 0; at < text.size();) {
        size_t n = ModelUtf8Length(text, at);
        const char32_t c =
            n > 0 ? ModelCodePoint(text, at, n) : static_cast<unsigned char>(text[at]);
        if (n == 0)
            n = 1;
        for (size_t i = 0; i < n; ++i) {
            const auto byte = static_cast<unsigned char>(text[at + i]);
            if (Control(c, keepLayout)) {
                out += "\\x";
                out += hex[byte >> 4];
                out += hex[byte & 15];
            } else {
                out += static_cast<char>(byte);
            }
        }
        at += n;
    }
    return out;
}

// No control character, as a character or as a lone byte.
void CheckNoControls(std::string_view text, bool keepLayout, const char* what) {
    for (size_t at = 0; at < text.size();) {
        const size_t n = ModelUtf8Length(text, at);
        const char32_t c =
            n > 0 ? ModelCodePoint(text, at, n) : static_cast<unsigned char>(text[at]);
        Check(!Control(c, keepLayout), what);
        at += n > 0 ? n : 1;
    }
}

// A terminal to print to: the listing writer escapes only for one.
struct Terminal {
    int master = -1;
    int slave = -1;
    std::FILE* file = nullptr;
    Terminal() {
        master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
            Fail("no pseudo terminal");
        slave = open(ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
        termios raw{};
        if (slave < 0 || tcgetattr(slave, &raw) != 0)
            Fail("no pseudo terminal");
        cfmakeraw(&raw);
        tcsetattr(slave, TCSANOW, &raw);
        fcntl(master, F_SETFL, O_NONBLOCK);
        file = fdopen(slave, "w");
    }
    ~Terminal() {
        std::fclose(file);
        close(master);
    }
    std::string Read() {
        std::string out;
        char buffer[4096];
        ssize_t n;
        while ((n = read(master, buffer, sizeof buffer)) > 0)
            out.append(buffer, static_cast<size_t>(n));
        return out;
    }
};

// The listing's lines hold six fields; to a terminal none holds a control.
void CheckListing(const CGopherMenu& menu, std::string_view terminal, std::string_view plain) {
    std::string expected;
    for (const auto& item : menu.items) {
        const char mark = item->Has(HasAsk) ? '?' : item->Has(GopherPlus) ? '+' : 0;
        expected += std::string(1, item->type) + "\t" + item->displayName + "\t" + item->selector +
                    "\t" + item->host + "\t" + std::to_string(item->port) + "\t" +
                    (mark ? std::string(1, mark) : "") + "\n";
    }
    Check(plain == expected, "a listing to a file is not the fields as kept");
    CheckNoControls(terminal, true, "a control byte reached the terminal");
    size_t lines = 0;
    size_t tabs = 0;
    for (char c : terminal) {
        lines += c == '\n';
        tabs += c == '\t';
    }
    Check(lines == menu.items.Count() && tabs == 5 * lines, "escaped fields changed the lines");
}

} // namespace

// Byte 0: the cut limit; then the text. The text's thirds are also a menu
// item's name, selector and host for the listing.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const size_t limit = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

    Check(IsValidUtf8(text) == ModelIsUtf8(text), "UTF-8 check differs from the model");
    Check(DecodeName(text) == ModelDecode(text), "decoded name differs from the model");
    const size_t cut = CutOnCharacter(text, limit);
    Check(cut == ModelCut(text, limit), "cut differs from the model");
    for (const bool keepLayout : {false, true}) {
        const std::string escaped = EscapeTerminalControls(text, keepLayout);
        Check(escaped == ModelEscape(text, keepLayout), "escaping differs from the model");
        CheckNoControls(escaped, keepLayout, "a control byte kept");
    }

    // A listing small enough for the terminal's buffer, which nothing reads
    // while it is written.
    if (text.size() > 250)
        return 0;
    const size_t third = text.size() / 3;
    CGopherMenu menu;
    CreateItem(text.empty() ? '0' : text[0], text.substr(0, third), static_cast<uint16_t>(size),
               text.substr(2 * third), text.substr(third, third), "+?\0"[data[0] % 3], &menu);
    CreateItem('i', text, 0, "", "", '\0', &menu);
    Terminal terminal;
    // libFuzzer's time-out alarm would break off a write the terminal holds
    // for a moment; the program's own writes see no such alarm.
    sigset_t alarm, before;
    sigemptyset(&alarm);
    sigaddset(&alarm, SIGALRM);
    pthread_sigmask(SIG_BLOCK, &alarm, &before);
    const bool toTerminal = WriteListing(menu, terminal.file);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    Check(toTerminal, "writing to the terminal failed");
    char* plain = nullptr;
    size_t plainSize = 0;
    std::FILE* file = open_memstream(&plain, &plainSize);
    Check(WriteListing(menu, file), "writing to a file failed");
    std::fclose(file);
    CheckListing(menu, terminal.Read(), std::string_view(plain, plainSize));
    std::free(plain);
    return 0;
}
