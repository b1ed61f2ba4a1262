#include "items/gopher_item.h"
#include "items/gopher_menu.h"
#include "items/link_record.h"
#include "platform/paths.h"
#include "support/scripted_desktop.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <memory>

namespace corvane {
namespace {

using namespace std::string_literals;

// Closes the file on each way out of a test, including the early return of a failed ASSERT.
// unique_ptr does not call it for a null pointer.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Writes by length, so text with NUL bytes goes in whole, and rewinds so that the first read
// starts at byte 0.
File FileWith(const std::string& bytes) {
    File file(std::tmpfile());
    std::fwrite(bytes.data(), 1, bytes.size(), file.get());
    std::rewind(file.get());
    return file;
}

// Returns the whole file wherever its position was, and leaves the position at the end; a caller
// that wants to read records afterwards must rewind again.
std::string Contents(std::FILE* file) {
    std::rewind(file);
    std::string bytes;
    // c is an int so that EOF stays distinct from the byte 0xFF.
    for (int c; (c = std::getc(file)) != EOF;)
        bytes.push_back(static_cast<char>(c));
    return bytes;
}

std::string Written(const CGopherItem& item) {
    File file(std::tmpfile());
    EXPECT_TRUE(item.WriteLinkRecord(file.get()));
    return Contents(file.get());
}

TEST(LinkRecord, WriterFormsPerKind) {
    CGopherDirItem dir("Main", 70, "10.1.2.3", "");
    // An empty selector still gets its "Path=" line. The reader waits for the missing keys of a
    // record, so a dropped line would make it run on into the next one.
    EXPECT_EQ(Written(dir), "#\r\nType=1\r\nName=Main\r\nPath=\r\nHost=10.1.2.3\r\nPort=70\r\n");

    auto ask = CreateItem('0', "Form", 65535, "h", "0/f", '?');
    EXPECT_EQ(Written(*ask), "#\r\nType=0?\r\nName=Form\r\nPath=0/f\r\nHost=h\r\nPort=65535\r\n");

    auto plus = CreateItem('8', "Tel", 23, "h", "", '+');
    EXPECT_EQ(Written(*plus), "#\r\nType=8+\r\nName=Tel\r\nPath=\r\nHost=h\r\nPort=23\r\n");

    // The index kind never writes "?", and keeps its search words on the Path line.
    auto index = CreateItem('7', "Find", 70, "h", "s\tgopher clients", '?');
    EXPECT_EQ(Written(*index),
              "#\r\nType=7+\r\nName=Find\r\nPath=s\tgopher clients\r\nHost=h\r\nPort=70\r\n");
    auto plain = CreateItem('7', "Find", 70, "h", "s", 0);
    EXPECT_EQ(Written(*plain), "#\r\nType=7\r\nName=Find\r\nPath=s\r\nHost=h\r\nPort=70\r\n");
}

TEST(LinkRecord, ATlsItemKeepsItsKeyThroughAFile) {
    auto secure = CreateItem('1', "Safe", 7443, "h", "/s", '+');
    secure->flags |= OverTls;
    auto index = CreateItem('7', "Find", 70, "h", "q\tword", 0);
    index->flags |= OverTls;
    File file(std::tmpfile());
    ASSERT_TRUE(secure->WriteLinkRecord(file.get()));
    ASSERT_TRUE(index->WriteLinkRecord(file.get()));
    // Before the record's last key, so that a reader that stops at it
    // takes the key, and one that knows no TLS skips it.
    EXPECT_EQ(Contents(file.get()),
              "#\r\nType=1+\r\nName=Safe\r\nPath=/s\r\nHost=h\r\nTLS=yes\r\nPort=7443\r\n"
              "#\r\nType=7\r\nName=Find\r\nPath=q\tword\r\nHost=h\r\nTLS=yes\r\nPort=70\r\n");
    std::rewind(file.get());
    CGopherMenu menu;
    ASSERT_TRUE(ReadLinkRecord(file.get(), &menu));
    ASSERT_TRUE(ReadLinkRecord(file.get(), &menu));
    ASSERT_EQ(menu.Count(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(menu.At(i)->Has(OverTls)) << i;
    EXPECT_TRUE(menu.At(0)->Has(GopherPlus));

    // A plain record after a TLS one stays plain.
    File mixed = FileWith("#\r\nType=1\r\nName=A\r\nPath=\r\nHost=h\r\nTLS=yes\r\nPort=70\r\n"
                          "#\r\nType=1\r\nName=B\r\nPath=\r\nHost=h\r\nPort=70\r\n");
    CGopherMenu read;
    ASSERT_TRUE(ReadLinkRecord(mixed.get(), &read));
    ASSERT_TRUE(ReadLinkRecord(mixed.get(), &read));
    EXPECT_TRUE(read.At(0)->Has(OverTls));
    EXPECT_FALSE(read.At(1)->Has(OverTls));
}

TEST(LinkRecord, FieldsAreCutAtTheirFirstLineEnd) {
    // A server's fields may hold CR or LF; every record must stay six lines,
    // or the next record would take this one's host and port.
    CGopherMenu written;
    // Name, host and selector each hold a line end followed by something that looks like a key.
    // The name keeps "Evil", the host "good.example" and the path "/s".
    CreateItem('1', "Evil\r\nHost=attacker", 70, "good.example\nPort=6666", "/s\rPath=/x", '+',
               &written);
    // The tab must survive, since it divides the selector from the search words; the cut comes at
    // the line end after "word".
    CreateItem('7', "Find", 7070, "h", "q\tword\nHost=other", 0, &written);
    CreateItem('0', "Next", 71, "next.example", "/n", 0, &written);
    File file(std::tmpfile());
    for (const auto& item : written.items)
        ASSERT_TRUE(item->WriteLinkRecord(file.get()));
    EXPECT_EQ(Contents(file.get()),
              "#\r\nType=1+\r\nName=Evil\r\nPath=/s\r\nHost=good.example\r\nPort=70\r\n"
              "#\r\nType=7\r\nName=Find\r\nPath=q\tword\r\nHost=h\r\nPort=7070\r\n"
              "#\r\nType=0\r\nName=Next\r\nPath=/n\r\nHost=next.example\r\nPort=71\r\n");
    std::rewind(file.get());
    CGopherMenu read;
    // The body is empty because each successful call has already appended its item.
    while (ReadLinkRecord(file.get(), &read)) {
    }
    ASSERT_EQ(read.Count(), 3);
    // The third item's own host and port show that the first two records used up exactly their own
    // lines.
    EXPECT_EQ(read.At(2)->host, "next.example");
    EXPECT_EQ(read.At(2)->port, 71);
}

TEST(LinkRecord, WriterReportsAFailedWrite) {
    File file = FileWith("");
    // Opens the same temporary file a second time through its descriptor, now for reading, so that
    // any write to this stream fails. The first handle has to be open at this point, because the
    // path names its descriptor.
    File readOnly(std::fopen(("/proc/self/fd/" + std::to_string(fileno(file.get()))).c_str(), "r"));
    ASSERT_TRUE(readOnly);
    CGopherDirItem dir("Main", 70, "h", "");
    EXPECT_FALSE(dir.WriteLinkRecord(readOnly.get()));
}

struct ReadCase {
    const char* what;
    std::string text;
    char type;
    std::string name, selector, host;
    uint16_t port;
    // Rows that leave this out expect no flags at all.
    uint16_t flags = 0;
};

TEST(LinkRecord, ReaderRules) {
    const ReadCase cases[] = {
        {"CR LF", "#\r\nType=0\r\nName=A b\r\nPath=0/a\r\nHost=h.x\r\nPort=70\r\n", '0', "A b",
         "0/a", "h.x", 70},
        {"LF only", "#\nType=0\nName=A b\nPath=0/a\nHost=h.x\nPort=70\n", '0', "A b", "0/a", "h.x",
         70},
        {"any order, # anywhere, no final line end",
         "Port=71\n#c\nHost=h\n# Name=no\nName=N\nPath=p\nType=I", 'I', "N", "p", "h", 71},
        {"lower-case and indented keys are ignored",
         "type=0\nname=x\n Name=y\nType=9\nName=N\nPath=\nHost=h\nPort=1\n", '9', "N", "", "h", 1},
        {"later lines replace earlier ones", "Type=0\nName=old\nName=new\nPath=\nHost=h\nPort=1\n",
         '0', "new", "", "h", 1},
        {"cut at the first CR", "Type=0\nName=a\rb\nPath=p\r\r\nHost=h\nPort=2\n", '0', "a", "p",
         "h", 2},
        {"NUL kept", "Type=0\nName=a\0b\nPath=\nHost=h\nPort=2\n"s, '0', "a\0b"s, "", "h", 2},
        {"plus host and port", "Type=1\nName=N\nPath=\nHost=+\nPort=+\n", '1', "N", "", "localhost",
         70},
        {"plus and more is literal", "Type=1\nName=N\nPath=\nHost=+x\nPort=+12\n", '1', "N", "",
         "+x", 12},
        {"empty port", "Type=1\nName=N\nPath=\nHost=h\nPort=\n", '1', "N", "", "h", 0},
        {"blank, sign and junk", "Type=1\nName=N\nPath=\nHost=h\nPort= \t+71x\n", '1', "N", "", "h",
         71},
        {"below 1 is no port", "Type=1\nName=N\nPath=\nHost=h\nPort=-1\n", '1', "N", "", "h", 0},
        {"beyond 65535 is no port", "Type=1\nName=N\nPath=\nHost=h\nPort=99999\n", '1', "N", "",
         "h", 0},
        {"marks", "Type=0?x\nName=N\nPath=\nHost=h\nPort=1\n", '0', "N", "", "h", 1,
         GopherPlus | HasAsk},
        {"empty type", "Type=\nName=N\nPath=\nHost=h\nPort=1\n", '\0', "N", "", "h", 1},
        {"index words", "Type=7+\nName=N\nPath=s\tw x\nHost=h\nPort=1\n", '7', "N", "s", "h", 1,
         GopherPlus},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        File file = FileWith(c.text);
        CGopherMenu menu;
        ASSERT_TRUE(ReadLinkRecord(file.get(), &menu));
        ASSERT_EQ(menu.Count(), 1);
        const CGopherItem* item = menu.At(0);
        EXPECT_EQ(item->type, c.type);
        EXPECT_EQ(item->displayName, c.name);
        EXPECT_EQ(item->selector, c.selector);
        EXPECT_EQ(item->host, c.host);
        EXPECT_EQ(item->port, c.port);
        EXPECT_EQ(item->flags, c.flags);
        EXPECT_FALSE(ReadLinkRecord(file.get(), &menu));
        EXPECT_EQ(menu.Count(), 1);
    }
}

// A name of 1 000 bytes (a listing's longest) is written and read back whole.
TEST(LinkRecord, LongUtf8NamesSurviveTheRoundTrip) {
    std::string name;
    while (name.size() + 3 <= 1000)
        name += "\xe2\xa3\xbf"; // U+28FF, a braille cell
    name += "a";
    const CGopherDocItem item('0', name, 7070, "h", "/p");
    const std::string written = Written(item);
    File file = FileWith(written);
    CGopherMenu menu;
    ASSERT_TRUE(ReadLinkRecord(file.get(), &menu));
    ASSERT_EQ(menu.Count(), 1);
    EXPECT_EQ(menu.At(0)->displayName, name);
    EXPECT_EQ(menu.At(0)->port, 7070);
}

TEST(LinkRecord, IncompleteRecordsGiveNoItem) {
    // Keys are matched by case, so neither "port" nor "PORT" supplies the port. In the last text
    // CR ends no line, which leaves a single line that starts with "Type=".
    const char* texts[] = {
        "",
        "#\r\n",
        "#\nType=1\nName=N\nPath=\nHost=h\n", // cut short before Port
        "Type=1\nName=N\nPath=\nHost=h\nport=70\nPORT=70\n",
        "Type=1\rName=N\rPath=\rHost=h\rPort=70\r", // CR alone ends no line
    };
    for (const char* text : texts) {
        File file = FileWith(text);
        CGopherMenu menu;
        EXPECT_FALSE(ReadLinkRecord(file.get(), &menu)) << text;
        EXPECT_EQ(menu.Count(), 0) << text;
        // A zero count also rules out an item that was added and then taken away again.
        EXPECT_EQ(menu.changeCount, 0) << text;
    }
    File file = FileWith("Type=1\nName=N\nPath=\nHost=h\nPort=1\n");
    // The record itself is complete here, so the null menu alone causes the refusal.
    EXPECT_FALSE(ReadLinkRecord(file.get(), nullptr));
    CGopherMenu menu;
    EXPECT_FALSE(ReadLinkRecord(nullptr, &menu));
}

TEST(LinkRecord, ReadErrorEndsTheRecord) {
    File file(std::tmpfile());
    std::fputs("Type=1\nName=N\nPath=\nHost=h\nPort=1\n", file.get());
    // A stream opened for writing cannot be read, so the reader meets a stream error instead of an
    // ordinary end of file. It must return false and append nothing.
    File writeOnly(
        std::fopen(("/proc/self/fd/" + std::to_string(fileno(file.get()))).c_str(), "w"));
    ASSERT_TRUE(writeOnly);
    CGopherMenu menu;
    EXPECT_FALSE(ReadLinkRecord(writeOnly.get(), &menu));
    EXPECT_EQ(menu.Count(), 0);
}

TEST(LinkRecord, StopsRightAfterTheCompletingLine) {
    const std::string first = "#\nType=1\nName=A\nPath=/a\nHost=h\nPort=70\n";
    // "Host=second" comes before the next "#" and is the sole Host line left, so the second item
    // gets it only if the first call stopped in time.
    File file = FileWith(first + "Host=second\n#\nType=0\nName=B\nPath=/b\nPort=71\n");
    CGopherMenu menu;
    ASSERT_TRUE(ReadLinkRecord(file.get(), &menu));
    // The position is part of the contract: the next call starts reading here, so anything read
    // beyond the completing line would be lost to it.
    EXPECT_EQ(std::ftell(file.get()), static_cast<long>(first.size()));
    ASSERT_TRUE(ReadLinkRecord(file.get(), &menu));
    ASSERT_EQ(menu.Count(), 2);
    EXPECT_EQ(menu.At(0)->displayName, "A");
    EXPECT_EQ(menu.At(0)->host, "h");
    EXPECT_EQ(menu.At(1)->displayName, "B");
    EXPECT_EQ(menu.At(1)->host, "second");
    EXPECT_EQ(menu.changeCount, 2);
}

TEST(LinkRecord, ShortRecordsMerge) {
    // The first record has no Host or Port, and "#" does not start afresh. Reading runs on, B's
    // Type, Name and Path replace A's, and the record is complete at "Port=70".
    File file =
        FileWith("#\nType=1\nName=A\nPath=/a\n#\nType=0\nName=B\nPath=/b\nHost=h\nPort=70\n");
    CGopherMenu menu;
    ASSERT_TRUE(ReadLinkRecord(file.get(), &menu));
    EXPECT_FALSE(ReadLinkRecord(file.get(), &menu));
    ASSERT_EQ(menu.Count(), 1);
    EXPECT_EQ(menu.At(0)->type, '0');
    EXPECT_EQ(menu.At(0)->displayName, "B");
    EXPECT_EQ(menu.At(0)->selector, "/b");
}

TEST(LinkRecord, LongLinesKeepTheirFirst1023CharactersAndNoMore) {
    // The rest of a long Name line begins with a key; it is still part of
    // the Name line and sets no port.
    const std::string longName(1018, 'x');
    File file = FileWith("Type=0\nName=" + longName + "Port=9\nPath=\nHost=h\nPort=70\n");
    CGopherMenu menu;
    ASSERT_TRUE(ReadLinkRecord(file.get(), &menu));
    EXPECT_EQ(menu.At(0)->displayName, longName);
    // If the rest counted as a line of its own, the record would be complete at "Host=h" with port
    // 9, and "Port=70" would be left unread.
    EXPECT_EQ(menu.At(0)->port, 70);
    EXPECT_FALSE(ReadLinkRecord(file.get(), &menu));
}

TEST(LinkRecord, BinaryJunkBeforeARecordIsSkipped) {
    // Two megabytes of bytes with NULs and no line end, then a record.
    std::string junk;
    // A fixed start value gives the same bytes on each run. The unsigned arithmetic wraps by
    // definition, and the top byte is used because the low bits of such a generator repeat
    // soonest.
    uint32_t state = 12345;
    for (int i = 0; i < 2 * 1024 * 1024; ++i) {
        state = state * 1103515245u + 12345u;
        const char c = static_cast<char>(state >> 24);
        // Line feeds become NULs, which keeps the junk one single line.
        junk.push_back(c == '\n' ? '\0' : c);
    }
    // The line feed after the first junk lets "Type=g" begin a line. The junk at the end makes the
    // second call read through to the end of the file and still find no record.
    File file = FileWith(junk + "\nType=g\nName=G\nPath=/g\nHost=h\nPort=70\n" + junk);
    CGopherMenu menu;
    ASSERT_TRUE(ReadLinkRecord(file.get(), &menu));
    EXPECT_EQ(menu.At(0)->displayName, "G");
    EXPECT_FALSE(ReadLinkRecord(file.get(), &menu));
    EXPECT_EQ(menu.Count(), 1);
}

TEST(LinkRecord, EveryKindRoundTrips) {
    // Includes edge values: empty selectors, ports 0 and 65535, a host in mixed case, and a name
    // with "=", "#" and "name=" in it, which must not be taken for a comment or a key.
    CGopherMenu written;
    CreateItem('0', "Text", 70, "h", "0/t", 0, &written);
    CreateItem('1', "Dir", 7070, "Host.Example", "", '+', &written);
    CreateItem('7', "Find", 70, "h", "search\tgopher clients", '?', &written);
    CreateItem('7', "Plain find", 70, "h", "search", 0, &written);
    CreateItem('8', "Tel", 23, "h", "login", 0, &written);
    CreateItem('T', "Ibm", 23, "10.0.0.1", "", 0, &written);
    CreateItem('I', "Pic", 70, "h", "I/p.gif", '?', &written);
    CreateItem(';', "Movie", 0, "h", "m", 0, &written);
    CreateItem('i', "=weird # name=", 65535, "h", "s=1", 0, &written);

    File file(std::tmpfile());
    for (const auto& item : written.items)
        ASSERT_TRUE(item->WriteLinkRecord(file.get()));
    std::rewind(file.get());
    CGopherMenu read;
    while (ReadLinkRecord(file.get(), &read)) {
    }
    ASSERT_EQ(read.Count(), written.Count());
    for (int i = 0; i < read.Count(); ++i) {
        const CGopherItem& a = *written.At(i);
        const CGopherItem& b = *read.At(i);
        SCOPED_TRACE(a.displayName);
        EXPECT_TRUE(b.IsSameItem(a));
        // Class, tag, icon and marker are not written to the record. Equal values show that the
        // reader arrives at them from the type and mark, as CreateItem does.
        EXPECT_EQ(typeid(b), typeid(a));
        EXPECT_STREQ(b.tag, a.tag);
        EXPECT_EQ(b.icon, a.icon);
        EXPECT_EQ(b.marker, a.marker);
        // An index item's ask mark is not kept, only its Gopher+ mark.
        const bool index = a.type == '7';
        EXPECT_EQ(b.flags, index ? (a.flags & ~HasAsk) : a.flags);
    }
    // The cast depends on index 2 being the '7' item with a tab in its selector, so the order of
    // the CreateItem calls above matters.
    EXPECT_EQ(static_cast<const CGopherIndexItem*>(read.At(2))->searchWords, "gopher clients");
}

// Every type byte, a CR or LF too, comes back with its mark, and the record
// after it stays whole.
TEST(LinkRecord, AnyTypeByteSurvivesTheRoundTrip) {
    for (int byte = 0; byte < 256; ++byte) {
        for (const char mark : {'\0', '+', '?'}) {
            const char type = static_cast<char>(byte);
            SCOPED_TRACE(std::to_string(byte) + " mark " + std::to_string(mark));
            CGopherMenu written;
            CreateItem(type, "Odd", 70, "h", "/odd", mark, &written);
            CreateItem('0', "Next", 7071, "next.example", "/next", 0, &written);
            File file(std::tmpfile());
            for (const auto& item : written.items)
                ASSERT_TRUE(item->WriteLinkRecord(file.get()));
            std::rewind(file.get());
            CGopherMenu read;
            while (ReadLinkRecord(file.get(), &read)) {
            }
            ASSERT_EQ(read.Count(), 2);
            EXPECT_EQ(read.At(0)->type, type);
            EXPECT_EQ(read.At(0)->Has(GopherPlus), written.At(0)->Has(GopherPlus));
            // The index kind keeps no ask mark.
            if (type != '7') {
                EXPECT_EQ(read.At(0)->Has(HasAsk), written.At(0)->Has(HasAsk));
            }
            EXPECT_EQ(read.At(0)->selector, "/odd");
            EXPECT_TRUE(read.At(1)->IsSameItem(*written.At(1)));
        }
    }
}

TEST(LinkRecord, ChooseSaveFileAsksForAGopherOrTextFile) {
    CGopherDocItem item('0', "Doc", 70, "h", "0/papers/report.ps");
    test::ScriptedDesktop desktop;
    // With one slash the path has 255 characters, with two it has 256. The answers are used up in
    // order, one for each ChooseSaveFile call below.
    const std::string fits(254, 'p');
    desktop.fileAnswers = {std::nullopt, "/home/u/doc.gop", "/" + fits, "//" + fits};

    // Starts with a value so that the cancelled dialog has to clear it.
    std::string path = "stale";
    EXPECT_FALSE(item.ChooseSaveFile(path, 255)); // cancelled
    EXPECT_EQ(path, "");
    ASSERT_EQ(desktop.fileRequests.size(), 1u);
    const FileDialogRequest& request = desktop.fileRequests[0];
    EXPECT_TRUE(request.save);
    ASSERT_EQ(request.filters.size(), 2u);
    EXPECT_EQ(request.filters[0], std::make_pair("Gopher Files (*.gop)"s, "*.gop"s));
    EXPECT_EQ(request.filters[1], std::make_pair("Text Files (*.txt)"s, "*.txt"s));
    EXPECT_EQ(request.defaultExtension, "gop");
    // It starts in the download directory with the document's own name.
    EXPECT_EQ(request.initialDirectory, DownloadDirectory());
    // The name is the last part of the selector "0/papers/report.ps", not the display name "Doc".
    EXPECT_EQ(request.suggestedName, "report.ps");
    EXPECT_TRUE(request.overwritePrompt);
    EXPECT_TRUE(request.hideReadOnly);

    EXPECT_TRUE(item.ChooseSaveFile(path, 255));
    EXPECT_EQ(path, "/home/u/doc.gop");
    EXPECT_TRUE(item.ChooseSaveFile(path, 256)); // 255 characters fit 256
    EXPECT_EQ(path, "/" + fits);
    // Neither the cancelled dialog nor the accepted paths showed a message.
    EXPECT_TRUE(desktop.boxes.empty());

    // A path that does not fit is refused, never shortened into another name.
    EXPECT_FALSE(item.ChooseSaveFile(path, 256));
    // The path still held the previous choice, and clearing it keeps a caller from saving over
    // that file after the refusal.
    EXPECT_EQ(path, "");
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].caption, "I'm Sorry but");
    EXPECT_EQ(desktop.boxes[0].text, "The path of the chosen file is too long");
}

} // namespace
} // namespace corvane
