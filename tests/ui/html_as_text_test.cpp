/*
 * Checks how PageText turns the raw bytes of an HTML page into plain text. Each test runs a table
 * of pages and expected texts through TextOf, which passes the bytes on unchanged and returns the
 * result as UTF-8.
 */
#include "ui/html_as_text.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

std::string TextOf(const std::string& html) {
    return PageText(QByteArray(html.data(), qsizetype(html.size()))).toStdString();
}

TEST(PageTextTest, WordsThenNumberedLinks) {
    const std::pair<std::string, std::string> cases[] = {
        {"<p>No links &lt;here&gt;</p>", "No links <here>\n"},
        {"<h1>Title</h1><p>See <a href='a.html'>one <i>page</i></a> and "
         "<a href=\"mailto:x@example.org\">mail</a>.</p>",
         "Title\nSee one page[1] and mail[2].\n\nLinks:\n[1] a.html\n[2] mailto:x@example.org\n"},
        // The same address twice is two links; an anchor without href none.
        {"<a href=u>a</a> <a href=u>b</a> <a name=top>c</a>",
         "a[1] b[2] c\n\nLinks:\n[1] u\n[2] u\n"},
        {"<ul><li>x</li><li><a href='gopher://h/1/'>y</a></li></ul>",
         "x\ny[1]\n\nLinks:\n[1] gopher://h/1/\n"},
        {"<script>alert(1)</script><p>shown</p>", "shown\n"},
        {"", ""},
    };
    for (const auto& [html, text] : cases)
        EXPECT_EQ(TextOf(html), text) << html;
}

// The declared charset decides, else UTF-8 when the bytes are valid, else
// Latin-1.
TEST(PageTextTest, Charsets) {
    // In the third row the byte e9 is followed by '<', which is not valid UTF-8, so it is read as
    // Latin-1 and comes out as c3 a9. The last row holds only ASCII: character references name
    // code points, so 263A becomes e2 98 ba whatever the charset.
    const std::pair<std::string, std::string> cases[] = {
        {"<meta charset=\"iso-8859-1\"><p>caf\xe9</p>", "caf\xc3\xa9\n"},
        {"<p>caf\xc3\xa9</p>", "caf\xc3\xa9\n"},
        {"<p>caf\xe9</p>", "caf\xc3\xa9\n"},
        {"<p>&eacute;&#233;&#x263A;</p>", "\xc3\xa9\xc3\xa9\xe2\x98\xba\n"},
    };
    for (const auto& [html, text] : cases)
        EXPECT_EQ(TextOf(html), text) << html;
}

} // namespace
} // namespace corvane
