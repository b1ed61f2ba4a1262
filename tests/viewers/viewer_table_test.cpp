/*
 * Checks how viewer settings are looked up in CORVANE.INI: from a selector to a view type by its
 * extension, and from a view type to its command, transfer type, temporary extension, directory
 * and weights. The fixture tests write their own settings before any lookup, and some rewrite the
 * file to show that the next lookup sees the new contents. The item type table needs no settings.
 * The last test starts without a CORVANE.INI and so checks the shipped settings.
 */
#include "viewers/viewer_table.h"

#include "config/gopher_setup.h"

#include "support/temp_home.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

// The odd entries are deliberate and the tests depend on their exact spelling. In "long", 9 + 1 +
// 8 + 1 characters come before "zip", so it starts at the 20th, just past the compared part.
// "unix" and "named" have no [Ext] line, while "empty" has one without a value.
const char* const kIni = R"([Views]
application/gopher-menu=internal-directory
image/gif=xv %f
text=less %f
Odd=Internal-Directory
Idx=Internal-Index
[Ext]
image/gif=gif,GIF
text=txt
archive=gz,tgz
long=aaaaaaaaa,bbbbbbbb,zip
empty=
[Disabled]
image/gif=YES
text=Yes
archive=true
[TransferType]
text=ASCII
unix=AsciiUnix
named=text
archive=binary
[Dir]
text=/srv/view
[FastWeight]
text=10
[SlowWeight]
text=size < 5000
)";

class ViewerTableTest : public ::testing::Test {
protected:
    // Googletest builds a new fixture for each test, so each starts from kIni even if an earlier
    // one rewrote the file. The member home is constructed before this body runs, although it is
    // declared below it.
    ViewerTableTest() { home.Write("CORVANE.INI", kIni); }
    test::TempHome home;
};

TEST_F(ViewerTableTest, ViewTypeFromSelector) {
    struct Case {
        const char* selector;
        const char* viewType;
    };
    // An empty view type means that no extension matched. Both "gif" and "GIF" are listed in kIni,
    // which is why those two spellings match and "Gif" does not.
    const Case cases[] = {
        {"/pics/cat.gif", "image/gif"},
        {"/pics/cat.GIF", "image/gif"},
        {"/pics/cat.Gif", ""},             // exact case only
        {"/pics/cat.gif   ", "image/gif"}, // trailing blanks are not part of it
        {"/pics/cat.gif\t\r\n", "image/gif"},
        {"/src/pkg.tar.gz", "archive"}, // last extension only
        {"/a/readme.txt", "text"},
        {"/a/readme", ""}, // no dot in the last part
        {"/a.dir/readme", ""},
        {".gif", ""}, // a dot as first character
        {"gif", ""},
        {"/a/file.", ""},
        {"/a/file.zip", ""}, // past the 19 characters that are compared
        {"/a/file.bbbbbbbb", "long"},
        {"/a/file.doc", ""},
        {"", ""},
    };
    // The quotes around the selector make trailing blanks and the empty selector visible in a
    // failure message.
    for (const Case& c : cases)
        EXPECT_EQ(ViewTypeFromSelector(c.selector), c.viewType) << '"' << c.selector << '"';
}

TEST_F(ViewerTableTest, ValueRules) {
    // Only "yes" disables a type, in any case: "YES" and "Yes" count, "true" does not, and neither
    // does a missing entry.
    EXPECT_TRUE(IsDisabled("image/gif"));
    EXPECT_TRUE(IsDisabled("text"));
    EXPECT_FALSE(IsDisabled("archive"));
    EXPECT_FALSE(IsDisabled("nothing"));

    // The value is matched in any case. An unknown word such as "text", or no entry at all, falls
    // back to binary.
    EXPECT_EQ(TransferTypeOf("text"), TransferAscii);
    EXPECT_EQ(TransferTypeOf("unix"), TransferAsciiUnix);
    EXPECT_EQ(TransferTypeOf("named"), TransferBinary);
    EXPECT_EQ(TransferTypeOf("archive"), TransferBinary);
    EXPECT_EQ(TransferTypeOf("application/x-nobody"), TransferBinary);

    // The first extension in the list wins, so "gz,tgz" gives "gz". Without one, the transfer type
    // decides between "txt" and "bin".
    EXPECT_EQ(TempExtension("image/gif"), "gif");
    EXPECT_EQ(TempExtension("archive"), "gz");
    EXPECT_EQ(TempExtension("unix"), "txt");  // no Ext, asciiunix
    EXPECT_EQ(TempExtension("empty"), "bin"); // empty Ext, binary by default
    EXPECT_EQ(TempExtension("named"), "bin");
    EXPECT_EQ(ExtensionList("long"), "aaaaaaaaa,bbbbbbbb,zip");

    EXPECT_EQ(ViewerCommand("image/gif"), "xv %f");
    EXPECT_EQ(ViewerCommand("image/png"), "");
    EXPECT_EQ(WorkingDirectory("text"), "/srv/view");
    EXPECT_EQ(WorkingDirectory("image/gif"), "");
    // Weights come back as the text in the file; the condition "size < 5000" is not evaluated
    // here.
    EXPECT_EQ(FastWeightOf("text"), "10");
    EXPECT_EQ(SlowWeightOf("text"), "size < 5000");
    EXPECT_EQ(SlowWeightOf("image/gif"), "");

    // The two checks differ: the directory name is accepted in any case, the index name only in
    // lower case.
    EXPECT_TRUE(IsInternalDirectory(ViewerCommand("Odd")));
    EXPECT_FALSE(IsInternalIndex(ViewerCommand("Idx")));
    EXPECT_TRUE(IsInternalIndex("internal-index"));
}

TEST_F(ViewerTableTest, NamesInFileOrderAndReadAfresh) {
    // Only [Views] supplies names, so "archive", which has just an extension list, is absent.
    EXPECT_EQ(ViewTypeNames(), (std::vector<std::string>{"application/gopher-menu", "image/gif",
                                                         "text", "Odd", "Idx"}));
    // Moving "gif" from image/gif to text shows that both the commands and the extension lists are
    // read again.
    home.Write("CORVANE.INI", "[Views]\ntext=more %f\n[Ext]\ntext=gif\n");
    EXPECT_EQ(ViewerCommand("text"), "more %f");
    EXPECT_EQ(ViewTypeFromSelector("x.gif"), "text");
    EXPECT_EQ(ViewTypeNames(), std::vector<std::string>{"text"});
}

TEST_F(ViewerTableTest, ReadLimits) {
    // All three values are longer than their limits and are cut, not rejected: 300 characters
    // become 254 for a command, 301 with the slash become 254 for a directory, and 60 become 49
    // for an extension list.
    const std::string longCommand(300, 'c');
    home.Write("CORVANE.INI", "[Views]\nt=" + longCommand + "\n[Dir]\nt=/" + std::string(300, 'd') +
                                  "\n[Ext]\nt=" + std::string(60, 'e') + "\n");
    // Commands as long as the Viewers dialog takes them.
    EXPECT_EQ(ViewerCommand("t"), std::string(254, 'c'));
    EXPECT_EQ(WorkingDirectory("t").size(), 254u);
    EXPECT_EQ(ExtensionList("t").size(), 49u);
}

// The disabled check compares extensions without regard to case.
TEST_F(ViewerTableTest, DisabledExtensionsInAnyCase) {
    // Both types list their extension, but only file/pcexe is disabled, so "a.gif" gives an empty
    // result. As with the view type lookup, only the last extension counts, and a name without a
    // dot has none.
    home.Write("CORVANE.INI", "[Views]\nfile/pcexe=x\nimage/gif=y\n[Ext]\nfile/pcexe=exe,com\n"
                              "image/gif=gif\n[Disabled]\nfile/pcexe=yes\n");
    const std::pair<const char*, const char*> cases[] = {
        {"/dos/setup.Exe", "file/pcexe"}, {"/dos/SETUP.EXE", "file/pcexe"},
        {"/dos/x.cOm", "file/pcexe"},     {"/pics/a.gif", ""},
        {"/dos/setup.exe.txt", ""},       {"/dos/exe", ""},
    };
    for (const auto& [selector, type] : cases)
        EXPECT_EQ(DisabledViewTypeForSelector(selector), type) << selector;
}

// Several item types share a view type, such as '9' and 'd', and "unknown" is the answer for '3',
// ';' and 'i'.
TEST(DefaultViewTypeTest, ByItemType) {
    const std::pair<char, const char*> cases[] = {
        {'0', "text"},
        {'1', "application/gopher-menu"},
        {'2', "application/cso"},
        {'3', "unknown"},
        {'4', "file/macbinary"},
        {'5', "file/pcexe"},
        {'6', "file/uuencode"},
        {'7', "application/gopher-index"},
        {'8', "terminal/telnet"},
        {'9', "file"},
        {'d', "file"},
        {':', "image"},
        {';', "unknown"},
        {'<', "audio"},
        {'I', "image"},
        {'M', "text/mime"},
        {'T', "terminal/tn3270"},
        {'g', "image/gif"},
        {'s', "audio"},
        {'i', "unknown"},
        {'h', "text/html"},
    };
    for (const auto& [type, viewType] : cases)
        EXPECT_EQ(DefaultViewType(type), viewType) << type;
}

} // namespace
} // namespace corvane

namespace corvane {
namespace {

// The file a first run installs serves every item kind and the view types
// real Gopher+ servers announce.
TEST(ShippedSettingsTest, EveryKindHasAViewer) {
    test::TempHome home; // no CORVANE.INI: the shipped one is copied
    // 'd' is left out, but it maps to "file" just as '9' does, so its viewer is covered too.
    for (char type : std::string("0123456789:;<IMTgshi")) {
        const std::string viewType = DefaultViewType(type);
        EXPECT_NE(ViewerCommand(viewType), "") << type << ' ' << viewType;
    }
    EXPECT_TRUE(IsInternalDirectory(ViewerCommand("application/gopher-menu")));
    EXPECT_TRUE(IsInternalDirectory(ViewerCommand("application/gopher+-menu")));
    EXPECT_TRUE(IsInternalIndex(ViewerCommand("application/gopher-index")));
    EXPECT_TRUE(IsInternalIndex(ViewerCommand("application/gopher+-index")));
    // Text and images in the program's own windows; files that may be
    // programs are saved; other documents go to the desktop's opener.
    EXPECT_EQ(ViewerCommand("text/plain"), "internal-text");
    EXPECT_EQ(ViewerCommand("Text/Plain"), "internal-text");
    for (const char* type : {"text", "text/x-python", "text/x-csrc"})
        EXPECT_EQ(ViewerCommand(type), "internal-text") << type;
    for (const char* type : {"image", "image/gif", "image/png", "image/jpeg", "image/webp"})
        EXPECT_EQ(ViewerCommand(type), "internal-image") << type;
    for (const char* type : {"file", "unknown", "application/octet-stream", "file/macbinary",
                             "file/uuencode", "file/pcexe"})
        EXPECT_EQ(ViewerCommand(type), "save-to-file") << type;
    EXPECT_EQ(ViewerCommand("application/pdf"), "xdg-open %f");
    // Only this one bit is tested, so other attributes in the shipped settings can change without
    // failing here.
    EXPECT_NE(CGopherSetup().FetchAttributes & AttrProcessAsk, 0);
    EXPECT_EQ(ViewerCommand("terminal/telnet"), "x-terminal-emulator -e telnet %i %p");

    EXPECT_EQ(TransferTypeOf("text"), TransferAsciiUnix);
    EXPECT_EQ(TransferTypeOf("text/plain"), TransferAsciiUnix);
    EXPECT_EQ(TransferTypeOf("image/gif"), TransferBinary);
    EXPECT_EQ(TransferTypeOf("application/octet-stream"), TransferBinary);
    EXPECT_EQ(TempExtension("text"), "txt");
    EXPECT_EQ(TempExtension("application/octet-stream"), "bin");

    EXPECT_EQ(ViewTypeFromSelector("/pics/cat.gif"), "image/gif");
    EXPECT_EQ(ViewTypeFromSelector("/docs/readme.txt"), "text/plain");
    EXPECT_EQ(ViewTypeFromSelector("/src/pkg.tar.gz"), "application/gzip");
    // Extensions are compared in exact case, so the shipped list has to hold "EXE" in capitals for
    // this to match.
    EXPECT_EQ(ViewTypeFromSelector("/dos/setup.EXE"), "file/pcexe");
    EXPECT_FALSE(IsDisabled("file"));
}

} // namespace
} // namespace corvane
