// The text window's model without the window: its lines, encoding,
// decoding, finding, caret steps and rows.
#include "fuzz_models.h"

#include "browser/text_decode.h"
#include "browser/text_find.h"
#include "browser/text_lines.h"
#include "browser/text_rows.h"
#include "browser/text_selection.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace corvane::test {
namespace {

// A line longer than this many bytes goes on as a further line even without a break.
constexpr size_t kLongest = TextLines::kLongestLine;

// Cuts each known line from the bytes by its start and end, which leaves the break itself out. It
// also works while the index is unfinished and then gives the lines known so far.
std::vector<std::string> IndexedLines(const TextLines& lines) {
    std::vector<std::string> shown;
    for (int64_t i = 0; i < lines.LineCount(); ++i)
        shown.emplace_back(
            lines.Bytes().substr(lines.LineStart(i), lines.LineEnd(i) - lines.LineStart(i)));
    return shown;
}

// Indexes `text` whole, in steps of `step` bytes.
void IndexInSteps(TextLines& lines, size_t step) {
    // IndexMore returns true once the end is reached. The guard turns an index that makes no
    // progress into a failure rather than an endless loop. A failed ASSERT leaves only this
    // helper, not the test that called it.
    for (int guard = 0; !lines.IndexMore(step); ++guard)
        ASSERT_LT(guard, 10'000'000);
}

TEST(TextLinesTest, LinesEndAtEveryKindOfBreak) {
    // CR LF counts as one break, but LF CR as two. In "a\r\r\nb\n\r" the first CR ends "a", the CR
    // LF ends an empty line, LF ends "b" and the last CR ends another empty line; the text after
    // it is the fifth line, also empty. Even an empty text has one line. A line of exactly
    // kLongest bytes followed by LF is not split and gives no extra line.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"", {""}},
        {"x", {"x"}},
        {"a\nb\n", {"a", "b", ""}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b", ""}},
        {"a\r\r\nb\n\r", {"a", "", "b", "", ""}},
        {"\n", {"", ""}},
        {std::string(kLongest, 'x') + "\n", {std::string(kLongest, 'x'), ""}},
        {std::string(kLongest + 1, 'x'), {std::string(kLongest, 'x'), "x"}},
    };
    for (const auto& [text, expected] : cases) {
        // With a step of one byte the CR and the LF of a pair arrive in different calls, and must
        // still count as one break.
        for (size_t step : {size_t(1), size_t(3), size_t(1) << 20}) {
            TextLines lines(text);
            IndexInSteps(lines, step);
            EXPECT_EQ(IndexedLines(lines), expected)
                << '"' << text.substr(0, 20) << "\" in steps of " << step;
        }
    }
}

// Random texts of letters, two-byte letters and breaks, indexed in random
// steps, against the simple rule: lines, line of each offset, and the
// lines known before the end.
TEST(TextLinesTest, MatchesTheRuleOnRandomTexts) {
    // The fixed seed gives the same texts on every run, so a failing round can be repeated.
    std::mt19937 random(7);
    const std::string pieces[] = {"a", "b", "\xC3\xA9", "\n", "\r", "\r\n", " "};
    for (int round = 0; round < 200; ++round) {
        std::string text;
        const int length = int(random() % (round % 10 == 0 ? 20000 : 300));
        // Every tenth round may be up to 19999 pieces long and draws from the first three pieces
        // only, which hold neither breaks nor spaces. Where such a text is split, the length limit
        // did it.
        const bool longLines = round % 10 == 0;
        for (int i = 0; i < length; ++i) {
            const size_t piece = random() % (longLines ? 3 : 7);
            text += pieces[piece];
        }
        const std::vector<std::string> expected = fuzz::ModelTextLines(text, kLongest);
        TextLines lines(text);
        while (!lines.IndexMore(1 + random() % 700)) {
            // What is known is a true beginning.
            const std::vector<std::string> known = IndexedLines(lines);
            // The size has to be checked first: std::equal with three iterators trusts the second
            // range to be long enough and would read past the end of `expected`.
            ASSERT_LE(known.size(), expected.size());
            // The last known line must match in full too, so a line whose end has not been found
            // yet may not be reported.
            ASSERT_TRUE(std::equal(known.begin(), known.end(), expected.begin()));
        }
        ASSERT_EQ(IndexedLines(lines), expected) << "round " << round;
        // Steps of 1 to 5 bytes also land inside characters and breaks. The bytes of a break
        // belong to the line they end, and the offset just past the text belongs to the last line.
        for (size_t offset = 0; offset <= text.size(); offset += 1 + random() % 5) {
            const int64_t line = lines.LineOf(offset);
            ASSERT_LE(lines.LineStart(line), offset);
            ASSERT_TRUE(offset < lines.NextLineStart(line) || line + 1 == lines.LineCount())
                << "round " << round << " offset " << offset;
        }
    }
}

TEST(TextLinesTest, ALongLineGoesOnWithoutSplittingACharacter) {
    std::string text;
    // The repeated unit is 2 + 3 = 5 bytes and has no break, so the lines come from the length
    // limit alone. Where that limit falls inside a character, the line has to end a little
    // earlier.
    while (text.size() < 3 * kLongest)
        text += "\xC3\xA9\xE2\x82\xAC"; // é€
    TextLines lines(text);
    IndexInSteps(lines, 1000);
    ASSERT_GT(lines.LineCount(), 2);
    std::string joined;
    for (const std::string& line : IndexedLines(lines)) {
        EXPECT_LE(line.size(), kLongest);
        // CheckUtf8 counts the bytes of whole characters. If that equals the line's size, the line
        // neither starts nor ends inside one.
        EXPECT_EQ(CheckUtf8(line).valid, line.size());
        joined += line;
    }
    // Joined again, the lines give the text back, so no byte is lost or repeated where a line goes
    // on.
    EXPECT_EQ(joined, text);
    EXPECT_EQ(lines.Encoding(), TextEncoding::Utf8);
    EXPECT_LE(lines.LongestLine(), kLongest);
}

TEST(TextLinesTest, Utf8UnlessAByteSaysOtherwise) {
    // One bad sequence makes the whole text Latin-1. A character cut at the end counts as bad here
    // because the index has seen the end of the text. The literals are split before "e" because a
    // hex escape takes every hex digit that follows, and "\x9Fe" would be one escape.
    const std::pair<std::string, TextEncoding> cases[] = {
        {"plain", TextEncoding::Utf8},
        {"Gr\xC3\xBC\xC3\x9F"
         "e \xF0\x9F\x90\xB9\n",
         TextEncoding::Utf8},
        {"Gr\xFC\xDF"
         "e\n",
         TextEncoding::Latin1},
        {"overlong \xC0\xAF", TextEncoding::Latin1},
        {"surrogate \xED\xA0\x80", TextEncoding::Latin1},
        {"beyond \xF4\x90\x80\x80", TextEncoding::Latin1},
        {"cut at the end \xE2\x82", TextEncoding::Latin1},
    };
    for (const auto& [text, encoding] : cases) {
        // Every step size splits the characters somewhere else.
        for (size_t step = 1; step <= 5; ++step) {
            TextLines lines(text);
            IndexInSteps(lines, step);
            EXPECT_EQ(lines.Encoding(), encoding) << text << " in steps of " << step;
        }
    }
}

// A character cut off where the bytes end is no error, only not yet valid.
TEST(TextLinesTest, Utf8CheckTellsACutCharacterFromABadOne) {
    // The number is the count of bytes in whole characters before the trouble, and the flag tells
    // whether more bytes could still mend it. After E2 82 a third byte may follow, so it is only
    // cut; 28 can never follow E2. After E0 the next byte must be at least A0, so E0 80 is already
    // bad.
    const std::tuple<std::string, size_t, bool> cases[] = {
        {"ab\xE2\x82", 2, false}, {"ab\xE2\x28", 2, true},
        {"ab\xF0", 2, false},     {"ab\xE0\x80", 2, true}, // an overlong start, cut or not
        {"a\xC3\xA9", 3, false},  {"12345678\xFF", 8, true},
    };
    for (const auto& [bytes, valid, invalid] : cases) {
        const Utf8Check check = CheckUtf8(bytes);
        EXPECT_EQ(check.valid, valid) << bytes;
        EXPECT_EQ(check.invalid, invalid) << bytes;
    }
}

TEST(TextDecodeTest, LinesDecodeWithTheBytesOfEachUnit) {
    const DecodedLine utf8 = DecodeLine("a\xC3\xA9\xF0\x9F\x90\xB9z", TextEncoding::Utf8);
    EXPECT_EQ(utf8.text, u"a\u00E9\U0001F439z");
    // One entry for each UTF-16 unit and one for the end. The é starts at byte 1, both halves of
    // the pair give byte 3, z is at 7 and the line ends at 8.
    EXPECT_EQ(utf8.byteOf, (std::vector<uint32_t>{0, 1, 3, 3, 7, 8}));
    EXPECT_EQ(UnitOfByte(utf8, 2), 1u); // inside é
    EXPECT_EQ(UnitOfByte(utf8, 5), 2u); // inside the pair: its first unit
    EXPECT_EQ(UnitOfByte(utf8, 8), 5u);

    EXPECT_EQ(DecodeLine("caf\xE9", TextEncoding::Latin1).text, u"caf\u00E9");
    EXPECT_EQ(DecodeLine("bad \xFF!", TextEncoding::Utf8).text, u"bad \uFFFD!");
    // The 3 skips the byte order mark. The offsets still count from the start of the line's bytes,
    // so the first letter is at 3 and not at 0.
    const DecodedLine marked = DecodeLine("\xEF\xBB\xBFhi", TextEncoding::Utf8, 3);
    EXPECT_EQ(marked.text, u"hi");
    EXPECT_EQ(marked.byteOf, (std::vector<uint32_t>{3, 4, 5}));
}

TEST(TextDecodeTest, RangesCopyWithEveryBreakAsLineFeed) {
    const std::tuple<std::string, TextEncoding, std::u16string> cases[] = {
        {"a\r\nb\rc\nd", TextEncoding::Utf8, u"a\nb\nc\nd"},
        {"\r\r\n", TextEncoding::Utf8, u"\n\n"},
        {"\n", TextEncoding::Utf8, u"\n"}, // a range that starts inside CR LF
        {"\xC3\xA9\r\n", TextEncoding::Utf8, u"\u00E9\n"},
        {"\xE9\r\n", TextEncoding::Latin1, u"\u00E9\n"},
    };
    for (const auto& [bytes, encoding, text] : cases) {
        // As many units as bytes is always room enough: a character of one to three bytes becomes
        // one unit and one of four bytes becomes two. DecodeRange returns how many it wrote, and
        // the rest is cut off.
        std::u16string out(bytes.size(), u'?');
        out.resize(DecodeRange(bytes, encoding, out.data()));
        EXPECT_EQ(out, text);
    }
}

TEST(TextFindTest, FindsWhateverTheCaseAndWrapsRound) {
    const std::string text = "alpha Beta\ngamma BETA\nbeta end \xC3\x84rger \xC3\xA4rger";
    // Gives the byte offset of the match, or -1 for none. Offsets count bytes, so Ä at 31 takes
    // two and "rger" follows at 33.
    const auto at = [&](std::u32string_view wanted, size_t from, bool backwards) -> long {
        const std::optional<TextMatch> found =
            FindText(text, TextEncoding::Utf8, wanted, from, backwards);
        return found ? long(found->start) : -1;
    };
    EXPECT_EQ(at(U"beta", 0, false), 6);
    // A forward search includes its starting offset, so starting at 7 just misses the match at 6
    // and the next one is at 17.
    EXPECT_EQ(at(U"beta", 7, false), 17);
    EXPECT_EQ(at(U"beta", 23, false), -1);
    // A backward search takes only matches that start before the given offset: from 17 it finds
    // the one at 6, and from 6 nothing.
    EXPECT_EQ(at(U"beta", 17, true), 6);
    EXPECT_EQ(at(U"beta", 6, true), -1);
    EXPECT_EQ(at(U"\u00E4RGER", 0, false), 31);
    EXPECT_EQ(at(U"\u00E4rger", 32, false), 38);
    EXPECT_EQ(at(U"end \u00C4", 0, false), 27);
    EXPECT_EQ(at(U"ger", 41, false), 41); // the last bytes
    EXPECT_EQ(at(U"ger", 42, false), -1);
    EXPECT_EQ(at(U"gerx", 0, false), -1);
    EXPECT_EQ(at(U"", 0, false), -1);

    // Round from the other end, and the selection itself when it is the only one.
    const auto around = [&](size_t start, size_t end, bool backwards) {
        return FindAround(text, TextEncoding::Utf8, U"beta", start, end, backwards)->start;
    };
    // Nothing follows the selection that ends at 26, so the search starts over and finds the first
    // match at 6. Backwards from 6 it starts over from the end and finds the last one at 22.
    EXPECT_EQ(around(22, 26, false), 6u);
    EXPECT_EQ(around(6, 10, true), 22u);
    const std::optional<TextMatch> only =
        FindAround("one word", TextEncoding::Utf8, U"WORD", 4, 8, false);
    ASSERT_TRUE(only);
    EXPECT_EQ(only->start, 4u);
    EXPECT_EQ(only->end, 8u);

    // Latin-1: the byte is the letter.
    EXPECT_EQ(FindText("caf\xC9 caf\xE9", TextEncoding::Latin1, U"CAF\u00C9", 1, false)->start, 5u);
}

TEST(TextFindTest, FoldsTheLettersOfLatinGreekAndCyrillic) {
    // The pairs cover different distances: 0x20 for A and À, 0x50 for U+0401, and U+0178, whose
    // small letter lies back in Latin-1. In neighbouring pairs the capital is even at U+0100 but
    // odd at U+0139 and U+04C1, so one parity rule would not do for them all.
    const std::pair<char32_t, char32_t> pairs[] = {
        {U'A', U'a'},           {U'\u00C0', U'\u00E0'}, {U'\u0178', U'\u00FF'},
        {U'\u0100', U'\u0101'}, {U'\u0139', U'\u013A'}, {U'\u0391', U'\u03B1'},
        {U'\u0401', U'\u0451'}, {U'\u0416', U'\u0436'}, {U'\u04C1', U'\u04C2'},
    };
    for (const auto& [upper, lower] : pairs) {
        EXPECT_EQ(FoldCase(upper), lower) << std::hex << uint32_t(upper);
        EXPECT_EQ(FoldCase(lower), lower) << std::hex << uint32_t(lower);
    }
    // These must stay as they are. U+00D7 lies among the Latin-1 capitals, and adding 0x20 to it
    // as for a letter would give the division sign.
    for (const char32_t same : {U'1', U'\u00D7', U'\u00DF', U'\u0131', U'\u4E00'})
        EXPECT_EQ(FoldCase(same), same) << std::hex << uint32_t(same);
}

TEST(TextSelectionTest, CaretStepsOverCharactersAndBreaks) {
    const std::string text = "a\xC3\xA9\r\nb";
    TextLines lines(text);
    // 100 bytes is more than the text holds, so the one call indexes it whole before the caret
    // steps use it.
    lines.IndexMore(100);
    // The é takes bytes 1 and 2, and CR LF bytes 3 and 4, so each is crossed in one step: 1 to 3,
    // then 3 to 5. At the end, 6, the caret stays, as it does at 0 on the way back.
    const size_t forward[] = {0, 1, 3, 5, 6, 6};
    for (size_t i = 0; i + 1 < std::size(forward); ++i)
        EXPECT_EQ(CharacterAfter(lines, forward[i]), forward[i + 1]) << forward[i];
    const size_t back[] = {6, 5, 3, 1, 0, 0};
    for (size_t i = 0; i + 1 < std::size(back); ++i)
        EXPECT_EQ(CharacterBefore(lines, back[i]), back[i + 1]) << back[i];

    TextLines words(std::string_view("one two_2 \xC3\xA9t\xC3\xA9!\n"));
    words.IndexMore(100);
    // Digits and the underscore belong to a word. Offset 11 lies inside the first é and still
    // gives the whole word from 10 to 15. An offset just behind a word, such as 15 or 3, names the
    // word before it.
    EXPECT_EQ(WordAround(words, 5), std::make_pair(size_t(4), size_t(9)));
    EXPECT_EQ(WordAround(words, 11), std::make_pair(size_t(10), size_t(15)));
    EXPECT_EQ(WordAround(words, 15), std::make_pair(size_t(10), size_t(15)));
    EXPECT_EQ(WordAround(words, 3), std::make_pair(size_t(0), size_t(3)));
}

TEST(TextRowsTest, WrappedLinesScrollRowByRow) {
    // Line i takes i % 3 + 1 rows: 1, 2, 3, 1, 2, ...
    const RowsOfLine rowsOf = [](int64_t line) { return int(line % 3) + 1; };
    const int64_t lines = 10;
    EXPECT_EQ(MoveRows({0, 0}, 1, lines, rowsOf), (TextRow{1, 0}));
    // A position is a line and a row within it. Four rows down from {1, 0} are {1, 1}, {2, 0}, {2,
    // 1} and {2, 2}. Moves past either end stop at the first or the last row.
    EXPECT_EQ(MoveRows({1, 0}, 4, lines, rowsOf), (TextRow{2, 2}));
    EXPECT_EQ(MoveRows({2, 2}, -3, lines, rowsOf), (TextRow{1, 1}));
    EXPECT_EQ(MoveRows({3, 0}, -100, lines, rowsOf), (TextRow{0, 0}));
    EXPECT_EQ(MoveRows({8, 0}, 100, lines, rowsOf), (TextRow{9, 0}));
    // Line 7's second row, line 8's three and line 9 fill the last five rows.
    EXPECT_EQ(LastTopRow(lines, 5, rowsOf), (TextRow{7, 1}));
    EXPECT_EQ(LastTopRow(0, 5, rowsOf), (TextRow{0, 0}));
    EXPECT_EQ(TopShowing({2, 0}, {1, 1}, 5, rowsOf), (TextRow{1, 1}));
    EXPECT_EQ(TopShowing({2, 0}, {4, 0}, 5, rowsOf), (TextRow{2, 0}));
    EXPECT_EQ(TopShowing({2, 0}, {4, 1}, 5, rowsOf), (TextRow{2, 1}));
    EXPECT_EQ(TopShowing({2, 0}, {5, 2}, 5, rowsOf), (TextRow{4, 0}));

    // Without wrap every line is a row.
    const RowsOfLine one = [](int64_t) { return 1; };
    EXPECT_EQ(LastTopRow(100, 30, one), (TextRow{70, 0}));
}

TEST(TextRowsTest, MoreLinesThanAScrollBarTakesAreCountedInSteps) {
    const int64_t few = 1000;
    EXPECT_EQ(ScrollValueOfLine(999, few), 999);
    EXPECT_EQ(LineOfScrollValue(999, few), 999);
    const int64_t many = int64_t(3) << 31;
    // `many` is 6442450944, more than a 32-bit int can hold, so one scroll step stands for several
    // lines. The way there and back is therefore compared only to the thousand.
    EXPECT_EQ(LineOfScrollValue(ScrollValueOfLine(many - 1, many), many) / 1000, (many - 1) / 1000);
    EXPECT_LE(ScrollValueOfLine(many - 1, many), int(kMostScrollSteps));
}

} // namespace
} // namespace corvane::test
