// Hostile and huge pictures in the built-in image window: SVG references
// that leave the picture, JPEG scan bombs, pictures larger than Qt's own
// allocation limit, and windows closed while their picture decodes.
#include "frame_fixture.h"

#include "support/temp_home.h"
#include "ui/document_window.h"
#include "ui/image_checks.h"
#include "ui/image_decoder.h"
#include "ui/image_viewer_window.h"

#include <QAction>
#include <QBuffer>
#include <QImageWriter>
#include <QLabel>
#include <QThreadPool>

#include <sys/stat.h>
#include <zlib.h>

namespace corvane::test {
namespace {

// The window puts this before every reason; the tests append the reason they expect and compare
// the whole text.
const QString kRefusal = QStringLiteral("This image cannot be shown: ");

// Returns the encoded file as bytes, or an empty string when the writer fails, for instance
// because the format has no plugin.
std::string Encoded(const QImage& image, const char* format, bool progressive = false) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    return writer.write(image) ? bytes.toStdString() : std::string();
}

std::string Filled(QSize size, QColor colour, const char* format = "png") {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return Encoded(image, format);
}

std::string Gzipped(const std::string& bytes) {
    z_stream stream{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own.
    EXPECT_EQ(deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, MAX_WBITS + 16, 8,
                           Z_DEFAULT_STRATEGY),
              Z_OK);
    // With room for the worst case, a single deflate call with Z_FINISH must reach the end of the
    // stream. The unused tail is cut off afterwards.
    std::string packed(deflateBound(&stream, uLong(bytes.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = uInt(packed.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return packed;
}

std::string Base64(const std::string& bytes) {
    return QByteArray::fromStdString(bytes).toBase64().toStdString();
}

// An 8000 x 8000 picture of 205 KB: 256 MiB decoded, twice Qt's own limit.
const std::string& LargePng() {
    // Encoded once, on first use, and shared by the tests that need it, since drawing and
    // compressing this many pixels is slow.
    static const std::string png = [] {
        QImage image(8000, 8000, QImage::Format_RGB32);
        image.fill(QColor(10, 120, 200));
        // Every 50th row is red on a blue ground, so a test can tell from a single pixel whether
        // it sees the picture at full resolution.
        for (int y = 0; y < image.height(); y += 50)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb(255, 0, 0));
        return Encoded(image, "png");
    }();
    return png;
}

// A PNG header for width x height RGB pixels, with one row of data: a
// decoder must allocate the whole picture before it finds the rest missing.
std::string PngHeaderOnly(uint32_t width, uint32_t height) {
    // A PNG chunk is the length of its data, big-endian, then type, data and a CRC. The length
    // leaves out the type, but the CRC covers both.
    auto chunk = [](const std::string& type, const std::string& data) {
        std::string out;
        for (int shift = 24; shift >= 0; shift -= 8)
            out += char((data.size() >> shift) & 0xff);
        const std::string body = type + data;
        const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()));
        out += body;
        for (int shift = 24; shift >= 0; shift -= 8)
            out += char((crc >> shift) & 0xff);
        return out;
    };
    std::string header;
    for (uint32_t value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            header += char((value >> shift) & 0xff);
    // The length is given because the string would otherwise end at its first zero byte.
    header += std::string("\x08\x02\x00\x00\x00", 5); // 8-bit RGB, no interlace
    // One filter byte and three bytes a pixel: 60001 bytes for a width of 20000.
    const std::string row(1 + 3 * size_t(width), '\0');
    std::string packed(compressBound(uLong(row.size())), '\0');
    uLongf packedSize = uLongf(packed.size());
    // packedSize goes in as the room available and comes out as the bytes used.
    compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
             reinterpret_cast<const Bytef*>(row.data()), uLong(row.size()));
    packed.resize(packedSize);
    return "\x89PNG\r\n\x1a\n" + chunk("IHDR", header) + chunk("IDAT", packed) + chunk("IEND", "");
}

// Opens image windows on given bytes through the same call as other documents, and cleans up after
// each test. Start returns at once, while the picture may still be decoding; Open goes on to
// handle events until loading ends. Both return null when no image window came up, so callers
// check for that first.
class ImageWindowTest : public ::testing::Test {
protected:
    ~ImageWindowTest() override {
        // The order matters: windows are closed, then really destroyed by the deferred deletes,
        // and only then are the workers waited for, so that none runs on into the next test. The
        // members are still alive during all this, as they are destroyed after this body.
        CloseDocumentWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThreadPool::globalInstance()->waitForDone(30000);
    }

    // Opens a window on `bytes` as the fetch leaves them in a file.
    ImageViewerWindow* Start(const std::string& bytes) {
        // Every picture goes to the same file name, so a later one replaces the earlier.
        home.Write("picture", bytes);
        const DocumentToShow document{DocumentKind::Image, home.File("picture"), "A Picture",
                                      "picture", ""};
        if (!OpenDocumentWindow(document, services) || DocumentWindows().empty())
            return nullptr;
        // The window just opened is taken to be the last in the list; the cast gives null if it is
        // of another kind.
        return dynamic_cast<ImageViewerWindow*>(DocumentWindows().back());
    }
    // Opens and waits for the picture, or the reason it cannot be shown.
    ImageViewerWindow* Open(const std::string& bytes) {
        ImageViewerWindow* window = Start(bytes);
        if (window) {
            // Running out of time is recorded as a failure, but the window is still returned.
            EXPECT_TRUE(PumpUntil([window] { return !window->Loading(); }, 30000));
        }
        return window;
    }
    // Gives the reason on display, or an empty string when the label is absent or hidden.
    static QString Shown(ImageViewerWindow* window) {
        const auto* label = window->findChild<QLabel*>(QStringLiteral("problem"));
        return label && label->isVisible() ? label->text() : QString();
    }

    TempHome home;
    // The file chooser answers with no name and the second callback ignores its text, so no test
    // here depends on either.
    DocumentServices services{[](const FileDialogRequest&) { return std::nullopt; },
                              [](const std::string&) {}};
};

TEST_F(ImageWindowTest, SvgIsDrawnOnlyWhenItRefersToNothingOutsideItself) {
    const std::string fifo = home.File("fifo");
    // Opening a FIFO that has no writer blocks, so a decoder that followed the reference would
    // hang instead of failing quietly.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // This is a real, readable picture beside the document, so its refusal cannot be put down to a
    // missing file.
    home.Write("local.png", Filled(QSize(4, 4), Qt::green));
    const std::string local = home.File("local.png");
    const std::string redPng = Filled(QSize(20, 10), Qt::red);
    // Goes inside a data: URL below: the outer picture refers only to itself, and the reference
    // that leaves it shows up only once the inner one is examined.
    const std::string leaking =
        "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink'"
        " width='9' height='9'><image xlink:href='/proc/self/fd/3' width='9' height='9'/></svg>";

    struct Case {
        const char* what;
        std::string prolog;
        std::string body;
        std::string refusal; // empty: drawn
        bool gzip = false;
    };
    // The refusal names the offending target. For a nested or compressed picture that is the inner
    // target, which shows that the check looked inside.
    const auto outside = [](const std::string& target) {
        return "it refers to something outside the picture: " + target;
    };
    const auto image = [](const std::string& target, const std::string& attribute = "xlink:href") {
        return "<image " + attribute + "='" + target + "' width='20' height='10'/>";
    };
    // Targets are expected without surrounding spaces, as in the href case, but otherwise as
    // written, so a file URL keeps its scheme. The cases with an empty refusal keep the check from
    // turning away pictures that refer only to their own parts or to embedded data.
    const Case cases[] = {
        {"a descriptor of the client", "", image("/proc/self/fd/3"), outside("/proc/self/fd/3")},
        {"the terminal", "", image("/dev/tty"), outside("/dev/tty")},
        {"a FIFO", "", image(fifo), outside(fifo)},
        {"a local picture", "", image(local), outside(local)},
        {"a web address", "", image("http://127.0.0.1:9/x.png"),
         outside("http://127.0.0.1:9/x.png")},
        {"a file URL", "", image("file://" + local), outside("file://" + local)},
        {"a relative name", "", image("local.png"), outside("local.png")},
        {"href without xlink", "", image(" /proc/self/fd/3 ", "href"), outside("/proc/self/fd/3")},
        {"CSS url() in a style attribute", "",
         "<rect width='5' height='5' style='fill: url(\"" + local + "\")'/>", outside(local)},
        {"CSS url() in a style element", "", "<style>rect { fill: url(" + local + ") }</style>",
         outside(local)},
        {"a style sheet import", "", "<style>@import 'x.css';</style>", outside("@import")},
        {"a style sheet instruction", "<?xml-stylesheet href='x.css'?>", "",
         outside("href='x.css'")},
        {"entity declarations", "<!DOCTYPE svg [<!ENTITY a 'aaaaaaaa'>]>", "<desc>&a;</desc>",
         "it declares XML entities"},
        {"a picture in a data: URL that leaks", "",
         image("data:image/svg+xml;base64," + Base64(leaking)), outside("/proc/self/fd/3")},
        {"a compressed picture that leaks", "", image("/proc/self/fd/3"),
         outside("/proc/self/fd/3"), true},
        {"a data: URL", "", image("data:image/png;base64," + Base64(redPng)), ""},
        {"references within the picture", "",
         "<defs><linearGradient id='g'><stop offset='0' stop-color='red'/></linearGradient>"
         "<rect id='r' width='20' height='10' fill='url(#g)' style='stroke: url(#g)'/></defs>"
         "<use xlink:href='#r'/>",
         ""},
        {"a compressed picture", "", image("data:image/png;base64," + Base64(redPng)), "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string document =
            "<?xml version='1.0'?>" + c.prolog +
            "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink'"
            " width='20' height='10'><rect width='20' height='10' fill='#3060c0'/>" +
            c.body + "</svg>";
        ImageViewerWindow* window = Open(c.gzip ? Gzipped(document) : document);
        ASSERT_NE(window, nullptr);
        if (c.refusal.empty()) {
            ASSERT_TRUE(window->Decoded()) << window->Problem().toStdString();
            EXPECT_EQ(window->ImageSize(), QSize(20, 10));
            // The ground is blue, so red here means that the embedded picture or the referenced
            // shape was really drawn. The gradient has a single stop and so paints plain red.
            EXPECT_EQ(window->Frame().pixelColor(10, 5), QColor(Qt::red));
        } else {
            EXPECT_FALSE(window->Decoded());
            EXPECT_EQ(Shown(window), kRefusal + QString::fromStdString(c.refusal));
        }
        window->close();
    }
}

// A progressive JPEG whose last scan repeats: every scan is one more pass
// over the whole picture.
TEST_F(ImageWindowTest, JpegWithTooManyScansIsRefused) {
    QImage picture(64, 48, QImage::Format_RGB32);
    // The factors keep each colour within a byte: 63 * 4 is 252 and 47 * 5 is 235. The varied
    // pixels give the scans something to encode.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 4, y * 5, (x * y) % 256));
    const QByteArray progressive = QByteArray::fromStdString(Encoded(picture, "jpeg", true));
    // ff d9 is the end of image marker. The arithmetic below cuts exactly these two bytes, so it
    // must be the last thing in the file.
    ASSERT_TRUE(progressive.endsWith("\xff\xd9"));
    const int scans = JpegScanCount(progressive);
    ASSERT_GT(scans, 1);
    // ff da starts a scan. Within the coded data an ff is followed by a zero or a restart marker,
    // so the last match is a true scan start. In a file of 1000 bytes with that match at 900, the
    // 98 bytes from there up to the end marker are repeated.
    const qsizetype lastScan = progressive.lastIndexOf("\xff\xda");
    const QByteArray repeated = progressive.mid(lastScan, progressive.size() - 2 - lastScan);

    // Exactly at the limit, one past it and far past it. With 10 scans and a limit of 100, the
    // extras would be 90, 91 and 2000, for totals of 100, 101 and 2010.
    for (const int extra : {kMostJpegScans - scans, kMostJpegScans - scans + 1, 2000}) {
        SCOPED_TRACE(extra);
        QByteArray bomb = progressive.left(progressive.size() - 2);
        for (int i = 0; i < extra; ++i)
            bomb += repeated;
        bomb += "\xff\xd9";
        // Checks the counter on its own first, so that a wrong count is not mistaken for a fault
        // in the window.
        EXPECT_EQ(JpegScanCount(bomb), scans + extra);
        ImageViewerWindow* window = Open(bomb.toStdString());
        ASSERT_NE(window, nullptr);
        if (scans + extra <= kMostJpegScans) {
            EXPECT_TRUE(window->Decoded()) << window->Problem().toStdString();
            EXPECT_EQ(window->ImageSize(), QSize(64, 48));
        } else {
            EXPECT_EQ(Shown(window), kRefusal + QStringLiteral("its JPEG data has %1 scans, more "
                                                               "than %2")
                                                    .arg(scans + extra)
                                                    .arg(kMostJpegScans));
        }
        window->close();
    }
}

// Shown fitted from a decode at the window's size; 1:1 decodes it whole.
TEST_F(ImageWindowTest, AnImageBeyondQtsOwnLimitOpens) {
    ImageViewerWindow* window = Open(LargePng());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->Decoded()) << window->Problem().toStdString();
    // ImageSize is the size of the picture itself, while Frame holds the pixels decoded for
    // display, which may be fewer.
    EXPECT_EQ(window->ImageSize(), QSize(8000, 8000));
    const QSize fitted = window->Frame().size();
    EXPECT_LT(fitted.width(), 8000);
    EXPECT_EQ(fitted.width(), fitted.height());
    // The middle row, 4000, is a red one, so the probe sits three pixels lower. In a frame 800
    // high, row 403 stands for row 4030, in the blue between the lines at 4000 and 4050.
    EXPECT_EQ(window->Frame().pixelColor(fitted.width() / 2, fitted.height() / 2 + 3),
              QColor(10, 120, 200));

    // A larger window gets a frame of its size.
    window->resize(window->size() * 2);
    // The frame need not double exactly with the window, so more than one and a half times counts:
    // from 600 pixels, anything above 900. The new decode arrives later, hence the wait.
    ASSERT_TRUE(PumpUntil([&] { return window->Frame().width() > fitted.width() * 3 / 2; }, 30000));
    EXPECT_LT(window->Frame().width(), 8000);

    window->findChild<QAction*>(QStringLiteral("actualSize"))->trigger();
    ASSERT_TRUE(PumpUntil([window] { return window->Frame().size() == QSize(8000, 8000); }, 30000))
        << window->Problem().toStdString();
    EXPECT_TRUE(window->Decoded());
    // Row 50 is a red line one pixel high, which stays pure red only in a decode at full size, not
    // in a small frame scaled up.
    EXPECT_EQ(window->Frame().pixelColor(7999, 50), QColor(255, 0, 0));

    // Back to the window's size, the whole picture is not kept.
    window->findChild<QAction*>(QStringLiteral("fit"))->trigger();
    EXPECT_TRUE(PumpUntil([window] { return window->Frame().width() < 8000; }, 30000));
}

TEST_F(ImageWindowTest, AnImageBeyondTheMemoryBudgetSaysSo) {
    // At four bytes a pixel this is 1.6 billion bytes, about 1526 MiB and well over the budget,
    // though the file itself is tiny.
    ImageViewerWindow* window = Open(PngHeaderOnly(20000, 20000));
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->Decoded());
    EXPECT_EQ(Shown(window), kRefusal + QStringLiteral("at 20000 \u00d7 20000 pixels it needs "
                                                       "more than the 1024 MiB of memory an "
                                                       "image may take"));
}

// The worker holds its own bytes and its result goes nowhere.
TEST_F(ImageWindowTest, ClosingWhileThePictureDecodesIsSafe) {
    // Start is used instead of Open because the window must be closed before its picture is ready.
    ImageViewerWindow* window = Start(LargePng());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->Loading());
    window->close();
    // Destroys the closed window now; the pointer must not be used again until it is assigned
    // anew.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(DocumentWindows().empty());

    window = Open(LargePng());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->Decoded());
    window->findChild<QAction*>(QStringLiteral("actualSize"))->trigger();
    // The second round closes the window during a decode for 1:1, when it already has a frame to
    // show.
    EXPECT_TRUE(window->Redecoding());
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Lets the worker run to its end with its window gone, which is the moment a stale pointer
    // would be used.
    EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(30000));
    PumpUntil([] { return false; }, 50); // a result posted late finds no window
    EXPECT_TRUE(DocumentWindows().empty());
}

TEST(ImageDecoder, StopsWhenOutOfTimeOrCancelled) {
    // No window is opened here and the decoder is called directly, so the test sets the budget
    // itself.
    SetImageMemoryBudget();
    const QByteArray bytes = QByteArray::fromStdString(LargePng());
    // One millisecond is far too short to decode 8000 x 8000 pixels, so the first run must stop on
    // time alone.
    const std::chrono::milliseconds spent{1};
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel);
        // In the second run the flag is set before the decode starts and the full time is allowed,
        // so only the flag can stop it.
        const std::atomic<bool> cancelled{cancel};
        const DecodedImage result = DecodeImage(
            DecodeRequest{bytes, QSize(), cancel ? kDecodeTimeBudget : spent}, cancelled);
        EXPECT_TRUE(result.frames.empty());
        // A cancelled decode reports the same problem as a late one, worded with the time that run
        // was allowed.
        EXPECT_EQ(result.problem, OutOfTimeProblem(cancel ? kDecodeTimeBudget : spent));
    }
}

} // namespace
} // namespace corvane::test
