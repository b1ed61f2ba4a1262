// The headless desktop shows server text without handing the terminal any
// control sequence.
#include "headless/console_desktop.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

namespace corvane {
namespace {

using namespace std::string_literals;

// C1 controls are 0x80 to 0x9F. In UTF-8 they come as C2 plus that byte, so C2 9B is escaped whole
// while C2 A0 stays. The 0x82 inside the euro sign is kept as part of a character, but is escaped
// in the cut one.
TEST(EscapeTerminalControlsTest, EscapesC0DelAndC1Only) {
    struct {
        std::string text;
        // When set, line feed and tab pass through, but carriage return is still escaped.
        bool keepLayout;
        std::string shown;
    } cases[] = {
        {"plain text", true, "plain text"},
        {"two\nlines\tand tab", true, "two\nlines\tand tab"},
        {"two\nlines\tand tab", false, "two\\x0Alines\\x09and tab"},
        {"\x1b]52;c;cGF3bmVk\x07", true, "\\x1B]52;c;cGF3bmVk\\x07"},
        {"clear\x1b[2J\r\x7f", true, "clear\\x1B[2J\\x0D\\x7F"},
        {"nul\0end"s, true, "nul\\x00end"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", true,
         "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
        {"csi \xc2\x9b"
         "2J and \xc2\xa0",
         true, "csi \\xC2\\x9B2J and \xc2\xa0"},
        {"latin-1 \x9b"
         "2J \xe9",
         true, "latin-1 \\x9B2J \xe9"},
        {"cut \xe2\x82", true, "cut \xe2\\x82"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EscapeTerminalControls(c.text, c.keepLayout), c.shown) << c.shown;
}

TEST(ConsoleDesktopTest, BoxTextsAreEscaped) {
    std::FILE* captured = std::tmpfile();
    ASSERT_NE(captured, nullptr);
    // Text still buffered must leave through the old descriptor.
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    dup2(fileno(captured), STDERR_FILENO);
    {
        ConsoleDesktop desktop;
        desktop.MessageBox("Server says\n\x1b]0;owned\x07", "I'm Sorry but", BoxIcon::Warning,
                           BoxButtons::Ok);
    }
    // Pushes the box text into the temporary file before stderr points back to its old target.
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    // The duplicated descriptor shares its file position with `captured`, and writing left it at
    // the end.
    std::rewind(captured);
    char buffer[256] = {};
    const size_t n = std::fread(buffer, 1, sizeof buffer - 1, captured);
    std::fclose(captured);
    EXPECT_EQ(std::string(buffer, n), "I'm Sorry but: Server says\n\\x1B]0;owned\\x07\n");
}

} // namespace
} // namespace corvane
