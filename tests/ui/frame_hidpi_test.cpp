// The window's images at a device pixel ratio above 1.
#include "frame_fixture.h"
#include "ui/item_images.h"

#include <QImage>

namespace corvane::test {
namespace {

class FrameHighDpi : public FrameTest {};

TEST_F(FrameHighDpi, MenuLinesDrawTheirImagesAtTheSurfacesPixelRatio) {
    Start();
    ShowBuiltMenu("A", 2, false);
    QWidget* client = frame->ClientArea();
    QImage shot(client->size() * 2, QImage::Format_RGB32);
    // At ratio 2 the image has twice the widget's pixels but the same logical size, so render()
    // fills it exactly.
    shot.setDevicePixelRatio(2.0);
    client->render(&shot);
    const QImage expected = ItemImage(frame->State().Current()->At(1)->GetIcon(), 2.0)
                                .toImage()
                                .convertToFormat(QImage::Format_RGB32);
    // The 21 by 17 cell doubled.
    ASSERT_EQ(expected.size(), QSize(42, 34));
    // The image cell ends where the text begins, so its left edge is one cell width before
    // TextX(). The corner is logical, while copy() counts device pixels, hence the doubling.
    const QPoint cell(frame->TextX() - frame->Metrics().cellWidth, 1 * frame->Metrics().lineHeight);
    QImage drawn = shot.copy(QRect(cell * 2, expected.size()));
    drawn.setDevicePixelRatio(1.0);
    EXPECT_EQ(drawn, expected);
    shot.save(QStringLiteral(CORVANE_TEST_BINARY_DIR "/frame_menu_2x.png"));
}

} // namespace
} // namespace corvane::test
