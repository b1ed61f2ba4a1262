// Reads in place give what the copying reads give, wherever the received
// pieces end.
#include "net/in_place_reads.h"
#include "net_fixture.h"
#include "support/scripted_server.h"

#include <sstream>

namespace corvane::test {
namespace {

// Runs `ops` ("b" a byte, "l N" a line into N bytes, "t N" the same as
// text, "u N" up to ':' into N bytes) on a fresh connection to a server that sends `bytes` in
// pieces; every result and text, one per line.
std::string RunReads(const std::string& bytes, size_t piece, const std::string& ops, bool inPlace) {
    ScriptedServer server(Reply(bytes, piece, piece ? 1 : 0));
    const int slot = OpenConnection("127.0.0.1", "t", server.port(), 1);
    if (slot < 0)
        return "no connection";
    SendString(slot, "x\r\n");
    std::string out;
    {
        // The inner block destroys the reader while the slot is still open; CloseConnection comes
        // after it. The copying run builds a reader too but does no read through it.
        InPlaceReader in(slot);
        std::istringstream script(ops);
        std::string op;
        while (script >> op) {
            int size = 0;
            if (op != "b")
                script >> size;
            // One byte more than the size told to the reads; "b" has no size and leaves it at 0.
            std::vector<char> buffer(static_cast<size_t>(size) + 1);
            std::string_view text;
            int r = 0;
            if (op == "b") {
                char byte = 0;
                r = inPlace ? in.ReadByte(byte) : ReadBytes(slot, &byte, 1);
                // The byte is added when one was read; otherwise the result number stands alone,
                // as for the end of the data.
                out += std::to_string(r) + (r == 1 ? std::string(1, byte) : "") + "\n";
                continue;
            }
            if (op == "t" && inPlace) {
                // ReadText has to cut the text itself: the trimming further down is reached for
                // "t" by the copying run alone.
                r = in.ReadText(buffer.data(), size, text);
            } else if (op == "l" || op == "t") {
                if (inPlace) {
                    r = in.ReadLine(buffer.data(), size, text);
                } else {
                    // The copying read's count takes in one byte beyond the text unless the last
                    // counted byte is an LF. So "ab\n" with a count of 3 keeps all three bytes,
                    // while a count of 3 ending in another byte gives a text of two.
                    r = ReadLine(slot, buffer.data(), size);
                    if (r > 0)
                        text = std::string_view(
                            buffer.data(), static_cast<size_t>(buffer[r - 1] == '\n' ? r : r - 1));
                }
                // A line's text ends at its first CR, else at its first LF.
                if (op == "t") {
                    // The whole line has been consumed by now, so what follows the CR is lost:
                    // "a\rb\r\n" gives "a", and the next read starts on the line after it. With
                    // neither CR nor LF, substr gets npos and keeps everything.
                    const size_t cr = text.find('\r');
                    text = text.substr(0, cr != std::string_view::npos ? cr : text.find('\n'));
                }
            } else {
                if (inPlace) {
                    r = in.ReadUntil(buffer.data(), size, ':', text);
                } else {
                    // Here the last counted byte is dropped whatever it is, so the ':' does not
                    // appear in the text.
                    r = ReadUntil(slot, buffer.data(), size, ':');
                    if (r > 0)
                        text = std::string_view(buffer.data(), static_cast<size_t>(r - 1));
                }
            }
            out += std::to_string(r) + "[" + std::string(text) + "]\n";
        }
    }
    CloseConnection(slot);
    return out;
}

TEST_F(NetTest, InPlaceReadsGiveWhatCopyingReadsGive) {
    // 602 bytes, more than the 512 the reads are given, so one call cannot take the line whole and
    // the next operation goes on inside it.
    const std::string longLine = std::string(600, 'x') + "\r\n";
    const struct {
        const char* what;
        std::string bytes;
        const char* ops;
    } cases[] = {
        {"lines, headers and bytes", "+ADMIN:\r\n Admin: A\r\n+VIEWS:\n text/plain: <1k>\r\n.\r\n",
         "b u 512 l 512 b l 512 b u 512 l 512 b l 512 b l 512 b"},
        {"a line longer than the buffer", " " + longLine + " next\r\n", "b l 512 b l 512 l 512 b"},
        {"small buffers", "abcdef:ghij\r\nkl", "l 4 l 1 u 3 u 512 l 8 l 8 l 8"},
        {"a header without colon", "+INFO\r\n 0A\t/a\th\t70\r\n", "b u 512 b l 512"},
        {"the end inside a line", "ab", "b l 512 l 512 b u 512"},
        {"nothing at all", "", "b l 512 u 512 t 512"},
        {"texts of lines", " a\rb\r\n c\n d\r\r\n e\r" + longLine + "f\r\n g\rh",
         "b t 512 b t 512 b t 512 b t 512 t 512 t 512 b t 512 t 512"},
        {"texts in small buffers", "ab\rcd\r\nef\ngh\r\n", "t 3 t 3 t 4 t 2 t 1 t 8 t 8"},
    };
    for (const auto& c : cases) {
        for (const size_t piece : {0, 3, 7}) {
            SCOPED_TRACE(std::string(c.what) + ", pieces of " + std::to_string(piece));
            // No expected output is written down: the copying run is the measure, made on its own
            // server with the same bytes and pieces.
            const std::string copied = RunReads(c.bytes, piece, c.ops, false);
            EXPECT_EQ(RunReads(c.bytes, piece, c.ops, true), copied);
            // "no connection" holds no '[', so two runs that both failed to connect would be equal
            // but still fail here.
            EXPECT_NE(copied.find('['), std::string::npos);
        }
    }
}

TEST_F(NetTest, InPlaceReadsStopAsCopyingReadsDo) {
    // The server holds the connection open after "ab", so the results below come from the changed
    // state and not from the end of the data.
    ScriptedServer server(ServerScript{ReceiveUntil("\n"), SendPiece("ab"), HoldOpen()});
    const int slot = Open(server.port());
    ASSERT_GE(slot, 0);
    // The script waits for an LF before it sends, so without this line no byte would arrive.
    SendString(slot, "x\r\n");
    InPlaceReader in(slot);
    char byte = 0;
    ASSERT_EQ(in.ReadByte(byte), 1);
    SetSlotState(slot, Aborted);
    char buffer[16];
    std::string_view text;
    // The byte received before the stop still comes; then the stop results.
    EXPECT_EQ(in.ReadByte(byte), 1);
    EXPECT_EQ(byte, 'b');
    // The stop is reported once, by the first read that finds no byte left; the two reads after
    // it, of other kinds, give Error.
    EXPECT_EQ(in.ReadLine(buffer, sizeof buffer, text), ToInt(ReadResult::Stopped));
    EXPECT_EQ(in.ReadUntil(buffer, sizeof buffer, ':', text), ToInt(ReadResult::Error));
    EXPECT_EQ(in.ReadByte(byte), ToInt(ReadResult::Error));
}

} // namespace
} // namespace corvane::test
