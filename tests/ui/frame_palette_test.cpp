// The window follows a palette that changes while it is open.
#include "frame_fixture.h"
#include "test_palettes.h"
#include "ui/item_images.h"
#include "ui/palette_colours.h"
#include "ui/status_area.h"

#include <QApplication>
#include <QImage>

namespace corvane::test {
namespace {

// The palette belongs to the whole application, so a test that sets it has to put the old one
// back, or the change would outlive the test.
class FramePalette : public FrameTest {
protected:
    // The restored palette reaches the widgets through posted events, so these are delivered
    // before the base class takes its own things down.
    void TearDown() override {
        QApplication::setPalette(before_);
        QCoreApplication::processEvents();
        FrameTest::TearDown();
    }

    // Initialised when the fixture object is built, before a test body can change the palette. It
    // is a copy, not a reference to the live palette.
    const QPalette before_ = QApplication::palette();
};

// Both sides of a comparison pass through one pixel format, so images that differ only in format
// or alpha channel storage don't count as different.
QImage Rgb(const QPixmap& pixmap) {
    return pixmap.toImage().convertToFormat(QImage::Format_RGB32);
}

TEST_F(FramePalette, ADarkApplicationPaletteRedrawsLineImagesAndStripButtons) {
    Start();
    frame->show();
    ShowBuiltMenu("A", 2, false);
    const ImageRef icon = frame->State().Current()->At(1)->GetIcon();
    // Taken while the starting palette is in force; it serves as the reference again after the
    // palette is switched back.
    const QImage lightIcon = Rgb(ItemImage(icon, 1.0));
    QApplication::setPalette(AdwaitaDarkPalette());
    QCoreApplication::processEvents(); // widgets learn of it through posted events
    const ImageColours dark = ImageColoursOf(AdwaitaDarkPalette());

    QWidget* client = frame->ClientArea();
    QImage shot(client->size(), QImage::Format_RGB32);
    client->render(&shot);
    const QImage darkIcon = Rgb(ItemImage(icon, 1.0, dark));
    // Without this, the next comparison could pass with an icon that had not been recoloured at
    // all.
    ASSERT_NE(darkIcon, lightIcon);
    // The item at index 1 is drawn on the second row, so its top is 1 * lineHeight, and its image
    // starts one cell width left of the text.
    const QPoint cell(frame->TextX() - frame->Metrics().cellWidth, 1 * frame->Metrics().lineHeight);
    EXPECT_EQ(shot.copy(QRect(cell, darkIcon.size())), darkIcon);

    CGopherStatusArea* strip = frame->StatusStrip();
    const std::pair<int, const char*> buttons[] = {
        {CGopherStatusArea::kSlotButton0, "con1"},
        {CGopherStatusArea::kSlotButton0 + 2, "con3"},
        {CGopherStatusArea::kCopyModeButton, "viewmode"},
        {CGopherStatusArea::kHomeButton, "home"},
        {CGopherStatusArea::kPreviousButton, "previous"}};
    for (const auto& [id, name] : buttons) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Rgb(strip->Button(id)->NormalImage()), Rgb(ItemImage(name, 1.0, dark)));
        // The pressed picture's name is the normal one with "d" added: "home" gives "homed".
        EXPECT_EQ(Rgb(strip->Button(id)->PressedImage()),
                  Rgb(ItemImage(QString(name) + "d", 1.0, dark)));
    }
    // The corner between the scroll bars takes the new button face too.
    auto* filler = frame->findChild<CGopherFillArea*>();
    ASSERT_NE(filler, nullptr);
    EXPECT_EQ(filler->grab().toImage().pixelColor(0, 0),
              AdwaitaDarkPalette().color(QPalette::Button));

    // And back: the classic pixels again.
    QApplication::setPalette(before_);
    QCoreApplication::processEvents();
    client->render(&shot);
    EXPECT_EQ(shot.copy(QRect(cell, lightIcon.size())), lightIcon);
    EXPECT_EQ(Rgb(strip->Button(CGopherStatusArea::kHomeButton)->NormalImage()),
              Rgb(ItemImage("home", 1.0)));
}

} // namespace
} // namespace corvane::test
