/*
 * Feeds small texts through the line rules and compares the bytes that reach a sink. Apply passes
 * one text in two pieces to Take, calls Finish and returns what was stored, either through a sink
 * that takes writes or through one that also lends its buffer. The last test limits the sink's
 * room, to see a refused write carry over into later calls.
 */
#include "net/document_transfer_text.h"

#include <gtest/gtest.h>

#include <string>

namespace corvane::test {
namespace {

class StringSink : public ByteSink {
public:
    bool Write(const char* data, size_t length) override {
        bytes.append(data, length);
        // The bytes are appended before this check, so a refused write still shows in `bytes`.
        // `room` shrinks on success alone: with 3 left, a write of 9 returns false and leaves 3.
        return length <= room && (room -= length, true);
    }
    std::string bytes;
    size_t room = std::string::npos;
};

// A sink that also lends its buffer, as the output file does.
class BufferSink : public StringSink {
public:
    char* Reserve(size_t length) override {
        lent.resize(length);
        return lent.data();
    }
    void Commit(size_t used) override { bytes.append(lent.data(), used); }
    std::string lent;
};

std::string Apply(const std::string& text, size_t split, bool crLf, bool dotRules, bool unstuff,
                  bool lend) {
    BufferSink lending;
    StringSink writing;
    StringSink& sink = lend ? lending : writing;
    TextLineRules rules(sink, crLf, dotRules, unstuff);
    EXPECT_TRUE(rules.Take(text.data(), split));
    EXPECT_TRUE(rules.Take(text.data() + split, text.size() - split));
    EXPECT_TRUE(rules.Finish());
    return sink.bytes;
}

// The result never depends on where the received pieces end: every case
// is taken whole and split at every byte.
TEST(TextLineRulesTest, SameBytesWhereverThePiecesEnd) {
    // With both dot settings on, a line that is exactly ".." becomes ".", while "..b" and "..\r"
    // stay; a "." line is dropped when it is the last one and kept when more follows.
    struct Case {
        std::string text;
        bool crLf;
        bool dotRules;
        bool unstuff;
        std::string stored;
    } cases[] = {
        {"a\r\nb\nc", false, true, true, "a\nb\nc"},
        {"a\r\nb\nc\r", true, true, true, "a\r\nb\r\nc\r"},
        {"x\ry\r\r\n\r", false, false, false, "x\ry\r\n\r"},
        {".\r\n..\r\n.a\r\n..b\r\n.\r\r\n..\r\r\n.\r\n", false, true, true,
         ".\n.\n.a\n..b\n.\r\n..\r\n"},
        {".\r\n..\r\n.\r\n", false, false, false, ".\n..\n.\n"},
        // A server that did not say it dot-stuffs: ".." is text, a last "." still goes.
        {".\r\n..\r\nend\n..\n.\r\n", false, true, false, ".\n..\nend\n..\n"},
        {"end\n..", false, true, true, "end\n."},
        {"end\n..", false, true, false, "end\n.."},
        {"end\n.\r", false, true, true, "end\n.\r"},
        {"end\n..\r", false, true, true, "end\n..\r"},
        {".", false, true, true, ""},
        {"\n.\n\n.\n", true, true, true, "\r\n.\r\n\r\n"},
    };
    for (const Case& c : cases) {
        // Both ends are included, so an empty first or second piece must be accepted too.
        for (size_t split = 0; split <= c.text.size(); ++split)
            for (bool lend : {false, true})
                EXPECT_EQ(Apply(c.text, split, c.crLf, c.dotRules, c.unstuff, lend), c.stored)
                    << '"' << c.text << "\" split at " << split << (lend ? " in place" : "");
    }
}

TEST(TextLineRulesTest, RefusedWriteStopsTheRules) {
    StringSink sink;
    // The 18 bytes below cannot fit in 3, however the rules divide their writes.
    sink.room = 3;
    TextLineRules rules(sink, false, true, true);
    EXPECT_FALSE(rules.Take("line one\nline two\n", 18));
    EXPECT_FALSE(rules.Take("more\n", 5));
    EXPECT_FALSE(rules.Finish());
}

} // namespace
} // namespace corvane::test
