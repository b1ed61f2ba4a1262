// The menu font: long UTF-8 lines and braille plots drawn whole and in
// columns, and the Menu Font choice stored in [Menus] and used.
#include "frame_fixture.h"

#include "browser/menu_cursor.h"
#include "dialogs_test_support.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QImage>

namespace corvane::test {
namespace {

using FrameMenuFont = FrameTest;

constexpr int kChosenPoints = 20;

// The rightmost column of line `line` whose pixels differ from the text
// area's background, in client coordinates; -1 when the line is blank.
int RightmostInk(const QImage& shot, const CGopherFrame& frame, int line) {
    const MenuMetrics& m = frame.Metrics();
    const QColor base = frame.ClientArea()->palette().color(QPalette::Base);
    const int top = (line - frame.State().TopLine()) * m.lineHeight;
    for (int x = std::min(shot.width(), m.textWidth) - 1; x >= 0; --x) {
        for (int y = top; y < top + m.lineHeight && y < shot.height(); ++y) {
            if (shot.pixelColor(x, y) != base)
                return x;
        }
    }
    return -1;
}

std::string Repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

void SaveShot(const QImage& shot, const char* name) {
    shot.save(QDir(QStringLiteral(CORVANE_TEST_BINARY_DIR)).filePath(QString::fromLatin1(name)));
}

TEST_F(FrameMenuFont, ABrailleLineEndsWhereAnAsciiLineOfEqualLengthEnds) {
    Start();
    frame->resize(640, 300);
    CGopherMenu* menu = ShowBuiltMenu("Plot", 0);
    // U+28FF and U+2847 in UTF-8, 40 characters each line, closed by a bar.
    const std::string braille = Repeat("\xe2\xa3\xbf\xe2\xa1\x87", 20) + "|";
    const std::string ascii = Repeat("#.", 20) + "|";
    menu->Append(CreateItem('i', braille, 0, "", "", '\0'));
    menu->Append(CreateItem('i', ascii, 0, "", "", '\0'));
    menu->Append(CreateItem('i', "ab" + Repeat("\xe2\xa3\xbf", 38) + "|", 0, "", "", '\0'));
    frame->RelayoutClient();
    ASSERT_EQ(frame->LineCount(), 3);
    ASSERT_EQ(frame->LineText(0).size(), 42);

    // Braille comes from a fixed-pitch fallback, never from the toolkit's
    // proportional pick.
    ASSERT_TRUE(frame->MenuTextCells().Gridded());
    EXPECT_FALSE(frame->MenuTextCells().FamilyFor(0x28FF).isEmpty());
    EXPECT_EQ(frame->MenuTextCells().Columns(frame->LineText(0)), 42);

    const QImage shot = frame->ClientArea()->grab().toImage();
    SaveShot(shot, "frame_braille.png");
    const int brailleEnd = RightmostInk(shot, *frame, 0);
    const int asciiEnd = RightmostInk(shot, *frame, 1);
    const int mixedEnd = RightmostInk(shot, *frame, 2);
    const double cell = frame->Metrics().columnAdvance;
    EXPECT_EQ(cell, frame->MenuTextCells().CellWidth());
    // The bar sits in cell 41 of each line.
    EXPECT_GT(asciiEnd, frame->TextX() + 41 * cell);
    EXPECT_LE(asciiEnd, frame->TextX() + 42 * cell + 1);
    EXPECT_NEAR(brailleEnd, asciiEnd, 1);
    EXPECT_NEAR(mixedEnd, asciiEnd, 1);
    // The braille cells carry ink (dots, not blank boxes) across the line.
    const QColor base = frame->ClientArea()->palette().color(QPalette::Base);
    int inked = 0;
    const int top = 0;
    for (int column = 1; column <= 40; ++column) {
        const int left = frame->TextX() + frame->ColumnsWidth(column);
        const int right = frame->TextX() + frame->ColumnsWidth(column + 1);
        bool ink = false;
        for (int x = left; x < right && !ink; ++x)
            for (int y = top; y < top + frame->Metrics().lineHeight && !ink; ++y)
                ink = shot.pixelColor(x, y) != base;
        inked += ink ? 1 : 0;
    }
    EXPECT_EQ(inked, 40);
}

TEST_F(FrameMenuFont, A180ByteUtf8InfoLineIsDrawnToItsEnd) {
    Start();
    frame->resize(480, 300);
    CGopherMenu* menu = ShowBuiltMenu("Phlog", 0, false);
    // 29 times "café " (6 bytes, 5 characters), then "finis!": 180 bytes,
    // 151 characters.
    const std::string text = Repeat("caf\xc3\xa9 ", 29) + "finis!";
    ASSERT_EQ(text.size(), 180u);
    menu->Append(CreateItem('i', text, 0, "", "", '\0'));
    frame->RelayoutClient();
    ASSERT_EQ(frame->LineText(0), QLatin1Char(' ') + QString::fromUtf8(text.c_str()));

    // Scrolled to the far right, the line's last characters are in view
    // and inked up to the end of cell 152.
    ASSERT_GT(frame->State().Cursor().MaxLeftColumn(), 0);
    frame->ScrollHorizontal(ThumbPosition, frame->State().Cursor().MaxLeftColumn());
    const int textEnd = frame->TextX() + frame->ColumnsWidth(152);
    // Short of the scroll bar: the end is drawn, not cut off by it.
    ASSERT_LT(textEnd, frame->Metrics().textWidth - 2);
    const QImage shot = frame->ClientArea()->grab().toImage();
    SaveShot(shot, "frame_long_line.png");
    const int end = RightmostInk(shot, *frame, 0);
    EXPECT_GT(end, textEnd - frame->Metrics().columnAdvance);
    EXPECT_LE(end, textEnd + 1);
}

TEST_F(FrameMenuFont, TheMenuFontChoiceIsStoredAndUsed) {
    Start();
    const QFont system = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    EXPECT_EQ(frame->ClientArea()->font().family(), system.family());
    EXPECT_EQ(GetProfileString(IniPath(), "Menus", kMenuFontKey, "none"), "none");
    const int narrowWidth = frame->Metrics().charWidth;

    // Cancelled, nothing changes.
    WhenModal<QFontDialog>([](QFontDialog* dialog) { dialog->reject(); });
    Command(CommandId::MenuFont);
    EXPECT_EQ(GetProfileString(IniPath(), "Menus", kMenuFontKey, "none"), "none");

    // Chosen while the proportional font is shown: stored, and shown.
    Command(CommandId::FixedPitchFont);
    ASSERT_FALSE(frame->FixedPitchMenus());
    WhenModal<QFontDialog>([](QFontDialog* dialog) {
        QFont chosen(QStringLiteral("DejaVu Sans Mono"));
        chosen.setPointSize(kChosenPoints);
        dialog->setCurrentFont(chosen);
        dialog->accept();
    });
    Command(CommandId::MenuFont);
    QFont stored;
    ASSERT_TRUE(stored.fromString(
        QString::fromStdString(GetProfileString(IniPath(), "Menus", kMenuFontKey, ""))));
    EXPECT_EQ(stored.family(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(stored.pointSize(), kChosenPoints);
    EXPECT_TRUE(frame->FixedPitchMenus());
    EXPECT_EQ(GetProfileInt(IniPath(), "Menus", kFixedPitchKey, 0), 1);
    EXPECT_EQ(QFontInfo(frame->ClientArea()->font()).family(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(frame->ClientArea()->font().pointSize(), kChosenPoints);
    EXPECT_GT(frame->Metrics().charWidth, narrowWidth);

    // The toggle goes on working, and a new window starts in the choice.
    Command(CommandId::FixedPitchFont);
    EXPECT_NE(frame->ClientArea()->font().pointSize(), kChosenPoints);
    frame.reset();
    Start();
    EXPECT_FALSE(frame->FixedPitchMenus());
    Command(CommandId::FixedPitchFont);
    EXPECT_EQ(frame->ClientArea()->font().pointSize(), kChosenPoints);
    EXPECT_EQ(frame->Metrics().columnAdvance,
              QFontMetricsF(frame->ClientArea()->font()).horizontalAdvance('0'));
}

} // namespace
} // namespace corvane::test
