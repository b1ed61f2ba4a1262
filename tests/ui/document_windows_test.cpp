// The built-in text and image windows, driven as a user drives them.
#include "frame_fixture.h"

#include "platform/paths.h"
#include "support/temp_home.h"
#include "ui/document_window.h"
#include "ui/image_viewer_window.h"
#include "ui/qt_desktop.h"
#include "ui/text_view.h"
#include "ui/text_viewer_window.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <sys/stat.h>

namespace corvane::test {
namespace {

// Opens text and picture windows on files in a temporary home and checks what they show, find,
// copy, save and close. The fixture writes the bytes to a file, hands it to OpenDocumentWindow and
// takes the newest entry of DocumentWindows(); OpenText and OpenImage then pump the event loop
// until loading has ended. The windows get callbacks that note file requests and error texts in
// the fixture, so a test sets `answer` before it triggers a save and reads `requests` and `sorry`
// afterwards. Tests that must act before loading ends, or need a path or title of their own, skip
// these helpers.
std::string ViewerFixtureFile(const std::string& name) {
    return ReadFile(std::string(CORVANE_TEST_SOURCE_DIR) + "/fixtures/gopherroot/viewers/" + name);
}

class DocumentWindowTest : public ::testing::Test {
protected:
    // The body runs before the members are destroyed, so the windows go while `home` and the
    // vectors used by the callbacks still exist.
    ~DocumentWindowTest() override {
        CloseDocumentWindows();
        // No event loop runs between tests, so deletions put off with deleteLater() are delivered
        // here; the null receiver means those of every object.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Opens a window on `bytes` as the fetch would leave them in a file.
    DocumentWindow* Open(DocumentKind kind, const std::string& bytes,
                         const std::string& title = "A Document") {
        // A file of its own each time: a text window maps its file, and the
        // program never writes a file a window shows.
        const std::string name = "doc" + std::to_string(++opened_);
        home.Write(name, bytes);
        DocumentToShow document{kind, home.File(name), title, "doc.txt", ""};
        // The second test keeps back() below from being called on an empty list, which would be
        // undefined.
        if (!OpenDocumentWindow(document, services) || DocumentWindows().empty())
            return nullptr;
        DocumentWindow* window = DocumentWindows().back();
        // Shortcuts reach the active window only.
        window->activateWindow();
        // EXPECT, not ASSERT: a failing ASSERT does a plain return, which does not compile in a
        // function that returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        return window;
    }
    TextViewerWindow* OpenText(const std::string& bytes) {
        // The cast gives null both for a refused document and for a window of another kind, so the
        // caller's one ASSERT_NE covers both.
        auto* window = dynamic_cast<TextViewerWindow*>(Open(DocumentKind::Text, bytes));
        if (window)
            PumpUntil([window] { return window->Loaded(); }, 60000);
        return window;
    }
    // Waits for the picture, or the reason it cannot be shown.
    ImageViewerWindow* OpenImage(const std::string& bytes) {
        // Loading() also turns false for a picture that cannot be read, so callers tell the two
        // outcomes apart with Decoded().
        auto* window = dynamic_cast<ImageViewerWindow*>(Open(DocumentKind::Image, bytes));
        if (window) {
            EXPECT_TRUE(PumpUntil([window] { return !window->Loading(); }, 30000));
        }
        return window;
    }

    TempHome home;
    int opened_ = 0;
    std::vector<FileDialogRequest> requests;
    // Without a value, a request gets nullopt, which is also what QtDesktop::ChooseFile returns
    // for a closed dialog.
    std::optional<std::string> answer;
    std::vector<std::string> sorry;
    // The callbacks capture `this` and read `answer` when called, so a test can set or change it
    // after the window is open.
    DocumentServices services{[this](const FileDialogRequest& r) {
                                  requests.push_back(r);
                                  return answer;
                              },
                              [this](const std::string& text) { sorry.push_back(text); }};
};

TEST_F(DocumentWindowTest, TextIsUtf8WhenValidElseLatin1) {
    // C3 BC and C3 9F are valid UTF-8 for ü and ß, while FC DF is not valid UTF-8 and falls back
    // to Latin-1, with the same text as the result. The literals are split before the "e" because
    // a hex escape takes in every hex digit that follows, and \x9fe would be too large. The first
    // case also shows \r\n turned into \n.
    const std::pair<std::string, QString> cases[] = {
        {"Gr\xc3\xbc\xc3\x9f"
         "e\r\nzwei\n",
         QString::fromUtf8("Grüße\nzwei\n")},
        {"Gr\xfc\xdf"
         "e\n",
         QString::fromUtf8("Grüße\n")},
        {"", QString()},
    };
    for (const auto& [bytes, shown] : cases) {
        TextViewerWindow* window = OpenText(bytes);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->Editor()->toPlainText(), shown);
        EXPECT_EQ(window->windowTitle(), QStringLiteral("A Document"));
        window->close();
    }
}

TEST_F(DocumentWindowTest, TextIsFixedPitchUnwrappedUntilToggled) {
    TextViewerWindow* window = OpenText("text\n");
    ASSERT_NE(window, nullptr);
    TextView* editor = window->Editor();
    // QFontInfo describes the font really in use, whereas the QFont itself only holds what was
    // asked for.
    EXPECT_TRUE(QFontInfo(editor->font()).fixedPitch());
    EXPECT_FALSE(editor->WordWrap());
    // Actions are looked up by object name; a renamed one gives null here and crashes the test
    // instead of failing it.
    window->findChild<QAction*>(QStringLiteral("wordWrap"))->trigger();
    window->findChild<QAction*>(QStringLiteral("proportional"))->trigger();
    EXPECT_TRUE(editor->WordWrap());
    EXPECT_EQ(editor->font(), QFontDatabase::systemFont(QFontDatabase::GeneralFont));
}

TEST_F(DocumentWindowTest, FindWithKeysWrapsAroundAndEscapeCloses) {
    // "beta" starts at offsets 6, 17 and 22, counting each newline as one character; the checks
    // below rely on these numbers.
    TextViewerWindow* window = OpenText("alpha beta\ngamma beta\nbeta end\n");
    ASSERT_NE(window, nullptr);
    QTest::keyClick(window, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(window->FindField()->isVisible());
    QTest::keyClicks(window->FindField(), QStringLiteral("beta"));
    QTest::keyClick(window->FindField(), Qt::Key_Return);
    TextView* editor = window->Editor();
    EXPECT_EQ(editor->SelectedText(), QStringLiteral("beta"));
    EXPECT_EQ(editor->Selection().Start(), 6);
    QTest::keyClick(window, Qt::Key_F3);
    EXPECT_EQ(editor->Selection().Start(), 17);
    QTest::keyClick(window, Qt::Key_F3);
    // From 17 the first press goes to 22, and the second finds nothing further on and starts again
    // at 6.
    QTest::keyClick(window, Qt::Key_F3); // wraps to the first one
    EXPECT_EQ(editor->Selection().Start(), 6);
    QTest::keyClick(window, Qt::Key_F3, Qt::ShiftModifier); // and back round
    EXPECT_EQ(editor->Selection().Start(), 22);
    window->FindField()->setText(QStringLiteral("delta"));
    EXPECT_FALSE(window->FindNext());

    // Escape first leaves the find field, then closes the window.
    window->FindField()->setFocus();
    QTest::keyClick(window->FindField(), Qt::Key_Escape);
    EXPECT_FALSE(window->FindField()->isVisible());
    EXPECT_EQ(DocumentWindows().size(), 1u);
    QTest::keyClick(window->Editor(), Qt::Key_Escape);
    // The list is asked, not the window, since the pointer may no longer be valid after closing.
    EXPECT_TRUE(DocumentWindows().empty());

    TextViewerWindow* second = OpenText("x\n");
    ASSERT_NE(second, nullptr);
    QTest::keyClick(second, Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(DocumentWindows().empty());
}

TEST_F(DocumentWindowTest, SelectionIsCopied) {
    TextViewerWindow* window = OpenText("copy me\n");
    ASSERT_NE(window, nullptr);
    QTest::keyClick(window->Editor(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(window->Editor(), Qt::Key_C, Qt::ControlModifier);
    // Select All takes in the final newline too.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("copy me\n"));
}

TEST_F(DocumentWindowTest, SaveAsWritesTheBytesAsFetched) {
    // The window would show this as UTF-8 text with a bare \n; the saved file must still hold the
    // byte E9 and the \r\n.
    const std::string latin1 = "caf\xe9\r\n";
    TextViewerWindow* window = OpenText(latin1);
    ASSERT_NE(window, nullptr);
    // Set before the key press, because the save asks for the file name and writes within that key
    // event.
    answer = home.File("saved.txt");
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].save);
    EXPECT_EQ(requests[0].initialDirectory, DownloadDirectory());
    EXPECT_EQ(requests[0].suggestedName, "doc.txt");
    EXPECT_EQ(home.Read("saved.txt"), latin1);

    // The parent directories do not exist, so the write fails. `sorry` then holds exactly one
    // text, which also shows that the first save reported nothing.
    answer = home.File("no/such/dir/x");
    EXPECT_FALSE(window->SaveAs());
    EXPECT_EQ(sorry, std::vector<std::string>{"Cannot write the file\n" + *answer});
}

// The window keeps its file open: OpenItem removes the name at once.
TEST_F(DocumentWindowTest, TextStaysWhenItsFileNameIsRemoved) {
    // Written and opened by hand, not with OpenText, which would finish loading before the name
    // could be removed.
    home.Write("doc", "kept in memory\n");
    DocumentToShow document{DocumentKind::Text, home.File("doc"), "T", "doc", ""};
    ASSERT_TRUE(OpenDocumentWindow(document, services));
    unlink(home.File("doc").c_str()); // as OpenItem does at once
    auto* window = dynamic_cast<TextViewerWindow*>(DocumentWindows().back());
    ASSERT_NE(window, nullptr);
    // Pumping starts after the unlink, so whatever is still to be read comes from a file without a
    // name.
    PumpUntil([window] { return window->Loaded(); });
    EXPECT_EQ(window->Editor()->toPlainText(), QStringLiteral("kept in memory\n"));

    // A second open goes by the name, which is gone, and is refused with a message.
    EXPECT_FALSE(OpenDocumentWindow(document, services));
    EXPECT_EQ(sorry, std::vector<std::string>{"Cannot read the document\n" + home.File("doc")});
}

// A pipe with no writer would block the open: it is no document, refused at once.
TEST_F(DocumentWindowTest, APipeIsRefusedWithoutWaiting) {
    // Asserted because a missing file gives the same message, and the test would then pass without
    // any pipe.
    ASSERT_EQ(mkfifo(home.File("pipe").c_str(), 0600), 0);
    DocumentToShow document{DocumentKind::Text, home.File("pipe"), "T", "pipe", ""};
    EXPECT_FALSE(OpenDocumentWindow(document, services));
    EXPECT_EQ(sorry, std::vector<std::string>{"Cannot read the document\n" + home.File("pipe")});
    EXPECT_TRUE(DocumentWindows().empty());
}

// A long text is read in parts, so the caller gets control back before it
// is all known; it all arrives.
TEST_F(DocumentWindowTest, LongTextLoadsInParts) {
    // 79 characters and a newline make 80 bytes. The loop stops at the first multiple of 80 that
    // reaches 16 MiB (16777216), which is 209716 lines or 16777280 bytes.
    std::string line(79, 'x');
    line += '\n';
    std::string big;
    while (big.size() < 16u * 1024 * 1024)
        big += line;
    home.Write("doc", big);
    ASSERT_TRUE(
        OpenDocumentWindow({DocumentKind::Text, home.File("doc"), "T", "doc", ""}, services));
    auto* window = dynamic_cast<TextViewerWindow*>(DocumentWindows().back());
    ASSERT_NE(window, nullptr);
    // This must come before anything runs the event loop. Open() waits for the window to become
    // active and would let loading go on, so it is not used here.
    EXPECT_FALSE(window->Loaded());
    EXPECT_EQ(window->Editor()->LineText(0), QString::fromStdString(line.substr(0, 79)));
    ASSERT_TRUE(PumpUntil([window] { return window->Loaded(); }, 110000));
    // One more than the number of newlines, 209717, as the empty line after the last newline
    // counts.
    EXPECT_EQ(window->Editor()->Lines().LineCount(), int64_t(big.size() / line.size() + 1));
    // The text is ASCII with bare \n, so characters and bytes are equal in number.
    EXPECT_EQ(window->Editor()->toPlainText().size(), qsizetype(big.size()));
}

// Returns an empty string if Qt cannot write the format, which the caller turns into a failure of
// its own instead of a misleading one from the viewer.
std::string Encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    return writer.write(image) ? bytes.toStdString() : std::string();
}

TEST_F(DocumentWindowTest, ImagesInEveryFormatQtReads) {
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(QColor(30, 90, 200));
    for (const char* format : {"png", "jpeg", "bmp", "webp", "tiff"}) {
        SCOPED_TRACE(format);
        const std::string bytes = Encoded(image, format);
        ASSERT_FALSE(bytes.empty());
        ImageViewerWindow* window = OpenImage(bytes);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->Decoded());
        // Only the size is compared; JPEG is lossy and need not give back the exact colour.
        EXPECT_EQ(window->Frame().size(), QSize(24, 16));
        EXPECT_FALSE(window->Animated());
        window->close();
    }
}

TEST_F(DocumentWindowTest, AnimatedGifPlays) {
    ImageViewerWindow* window = OpenImage(ViewerFixtureFile("anim.gif"));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->Animated());
    ASSERT_TRUE(window->Decoded());
    // Playing is recognised by the corner pixel changing, so the fixture's frames have to differ
    // at (0, 0).
    const QRgb first = window->Frame().pixel(0, 0);
    EXPECT_TRUE(PumpUntil([&] { return window->Frame().pixel(0, 0) != first; }, 3000));
    EXPECT_EQ(window->Frame().size(), QSize(20, 10));
}

TEST_F(DocumentWindowTest, FitAndActualSize) {
    ImageViewerWindow* window = OpenImage(ViewerFixtureFile("picture.png"));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->FitToWindow());
    window->findChild<QAction*>(QStringLiteral("actualSize"))->trigger();
    EXPECT_FALSE(window->FitToWindow());
    window->findChild<QAction*>(QStringLiteral("fit"))->trigger();
    EXPECT_TRUE(window->FitToWindow());
}

// A small picture does not make its window too narrow for its title.
TEST_F(DocumentWindowTest, ImageWindowIsWideEnoughForItsTitle) {
    const std::string title = "A picture of a gopher hole with a long name";
    // Calls Open directly because OpenImage has no way to pass a title; the wait for the picture
    // is therefore repeated below.
    DocumentWindow* window = Open(DocumentKind::Image, ViewerFixtureFile("picture.png"), title);
    ASSERT_NE(window, nullptr);
    auto* image = dynamic_cast<ImageViewerWindow*>(window);
    ASSERT_TRUE(PumpUntil([image] { return !image->Loading(); }));
    EXPECT_GT(window->width(),
              window->fontMetrics().horizontalAdvance(QString::fromStdString(title)));
}

TEST_F(DocumentWindowTest, UndecodableImageSaysSo) {
    ImageViewerWindow* window = OpenImage(ViewerFixtureFile("broken.png"));
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->Decoded());
    auto* label = window->findChild<QLabel*>(QStringLiteral("problem"));
    ASSERT_NE(label, nullptr);
    // Only the start is compared, leaving the wording of the reason free.
    EXPECT_TRUE(label->text().startsWith(QStringLiteral("This image cannot be shown: ")))
        << label->text().toStdString();
}

TEST_F(DocumentWindowTest, SeveralOpenAndAllCloseWithTheMainWindow) {
    QtDesktop qtDesktop;
    QWidget main;
    qtDesktop.SetMainWindow(&main);
    ASSERT_NE(OpenText("one\n"), nullptr);
    ASSERT_NE(OpenImage(ViewerFixtureFile("picture.png")), nullptr);
    EXPECT_EQ(DocumentWindows().size(), 2u);
    // Each shows the program's icon in its title bar, as the main window does.
    for (const DocumentWindow* window : DocumentWindows())
        EXPECT_FALSE(window->windowIcon().isNull());
    // Taking the main window away is what closes the document windows. It also comes before `main`
    // is destroyed, which happens before `qtDesktop` goes.
    qtDesktop.SetMainWindow(nullptr);
    EXPECT_TRUE(DocumentWindows().empty());
}

// Save As of a text window opens its dialog over that window, not over the
// main window behind it.
TEST_F(DocumentWindowTest, SaveAsDialogOpensOverItsWindow) {
    QtDesktop qtDesktop;
    QWidget main;
    qtDesktop.SetMainWindow(&main);
    TextViewerWindow* window = OpenText("text\n");
    ASSERT_NE(window, nullptr);
    QWidget* parent = nullptr;
    // Queued before ChooseFile, which does not return while its dialog is open; the timer fires
    // inside the dialog's own event loop, notes the parent and closes it.
    QTimer::singleShot(0, [&parent] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            parent = dialog->parentWidget();
            dialog->close();
        }
    });
    FileDialogRequest request;
    request.save = true;
    EXPECT_EQ(qtDesktop.ChooseFile(request), std::nullopt);
    // OpenText has made `window` the active one, and the dialog is expected to belong to it
    // although `main` is the main window.
    EXPECT_EQ(parent, window);
    qtDesktop.SetMainWindow(nullptr);
}

// Every save and open dialog offers "All files" beside its own filter.
TEST(FileDialogFilters, AllFilesBesideTheDesignsFilter) {
    using Filters = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(FiltersWithAllFiles({{"Gopher Book Marks (*.gbm)", "*.gbm"}}),
              (Filters{{"Gopher Book Marks (*.gbm)", "*.gbm"}, {"All files (*)", "*"}}));
    // A filter that already matches everything gets no second such entry.
    EXPECT_EQ(FiltersWithAllFiles({{"All Files (*.*)", "*.*"}}),
              (Filters{{"All Files (*.*)", "*.*"}}));
}

} // namespace
} // namespace corvane::test
