/*
 * Checks the help book first as data and then as a window. The data tests take the topic list,
 * read the pages it names from the Qt resources, and compare titles, links and search results with
 * it. The window tests open the help window on a throwaway owner widget, drive it with keys and
 * watch it go away. The help language is shared by the whole process, so the test that changes it
 * sets it back at its end; the other tests name pages under qrc:/help/ and rely on that default.
 */
#include "ui/help_window.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

namespace corvane {
namespace {

// QFile does not take qrc: addresses, so "qrc:/help/ask.html" becomes ":/help/ask.html". A page
// that cannot be opened comes back as an empty string, which the caller must test for.
QString Resource(const QString& page) {
    QFile file(QUrl(page).path().prepend(':'));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The names of the pages in the help book's language.
QStringList PageNames() {
    // Only the part after the last slash counts, so "qrc:/help/de/strip.html" and
    // "qrc:/help/strip.html" give the same name. Several topics may share a page, hence the check
    // for duplicates.
    QStringList names;
    for (const HelpTopic& topic : HelpTopics())
        if (!names.contains(topic.page.section('/', -1)))
            names << topic.page.section('/', -1);
    // Sorted so that two languages compare equal even when their topics come in a different order.
    names.sort();
    return names;
}

// Each language's pages: titled, linking only among themselves, and the
// same pages as the English book.
TEST(HelpBook, EveryPageHasATitleAndEveryLinkLeadsToAPage) {
    SetHelpLanguage(QString());
    const QStringList english = PageNames();
    const struct {
        const char* language;
        const char* folder;
    } books[] = {{"", "qrc:/help/"}, {"de_DE", "qrc:/help/de/"}, {"fr", "qrc:/help/"}};
    // "de_DE" must find the folder of plain "de", and "fr", which has no folder here, must fall
    // back to the English pages.
    for (const auto& book : books) {
        SetHelpLanguage(book.language);
        QSet<QString> pages;
        for (const HelpTopic& topic : HelpTopics())
            pages.insert(topic.page);
        ASSERT_GE(pages.size(), 10);
        EXPECT_EQ(PageNames(), english) << book.language;
        // The capture stops at a quote or a '#', so "strip.html#end" yields "strip.html", and a
        // link to a place within its own page does not match at all.
        static const QRegularExpression link("href=\"([^\"#]+)");
        for (const QString& page : pages) {
            EXPECT_TRUE(page.startsWith(book.folder)) << page.toStdString();
            const QString text = Resource(page);
            ASSERT_FALSE(text.isEmpty()) << page.toStdString();
            EXPECT_TRUE(text.contains("<title>")) << page.toStdString();
            for (auto it = link.globalMatch(text); it.hasNext();) {
                // Links are taken as names relative to the book's folder. A full address put in a
                // page would be appended to the folder, match no page and fail here.
                const QString target = book.folder + it.next().captured(1);
                EXPECT_TRUE(pages.contains(target))
                    << page.toStdString() << " -> " << target.toStdString();
            }
        }
    }
    SetHelpLanguage(QString());
}

TEST(HelpBook, DescribesEveryMenuCommand) {
    const QString text = Resource("qrc:/help/commands.html");
    const char* const entries[] = {"Go Home",
                                   "Fetch Item",
                                   "Info on Item",
                                   "Previous Menu",
                                   "History",
                                   "Flip",
                                   "Exit",
                                   "Flush Cache",
                                   "Copy Mode",
                                   "Gopher Set Up",
                                   "Network Set Up",
                                   "Viewer Set up",
                                   "Language Set up",
                                   "Server Set up",
                                   "Mark Item",
                                   "Mark Menu",
                                   "Show Bookmarks",
                                   "Hide Bookmarks",
                                   "Remove Bookmark",
                                   "Clear All Bookmarks",
                                   "Create Bookmark",
                                   "Edit Bookmark",
                                   "Load Bookmarks",
                                   "Append Bookmarks",
                                   "Save Bookmarks...",
                                   "Save Bookmarks As",
                                   "Contents",
                                   "Search",
                                   "About Corvane"};
    // The tag is left open, so an entry matches as a prefix of the bold text. That is why "Save
    // Bookmarks..." keeps its dots: without them "Save Bookmarks As" would satisfy it too.
    for (const char* entry : entries)
        EXPECT_TRUE(text.contains(QString("<b>%1").arg(entry))) << entry;
}

TEST(HelpBook, KeywordSearchFindsPagesByKeywordAndTitle) {
    // Order matters here: the strip page must be the first result, not merely one of them.
    auto strip = FindHelpTopics("transfer terminate");
    ASSERT_FALSE(strip.isEmpty());
    EXPECT_EQ(strip.front().page, QStringLiteral("qrc:/help/strip.html"));
    bool bookmarksFound = false;
    // The key is in capitals to show that case is ignored; the page may stand anywhere in the
    // results.
    for (const HelpTopic& topic : FindHelpTopics("BOOKMARK"))
        bookmarksFound |= topic.page == QStringLiteral("qrc:/help/bookmarks.html");
    EXPECT_TRUE(bookmarksFound);
    EXPECT_TRUE(FindHelpTopics("no such word anywhere").isEmpty());
    // An empty key matches every topic, which the search window relies on to list them all when it
    // opens.
    EXPECT_EQ(FindHelpTopics("").size(), HelpTopics().size());
}

TEST(HelpBook, WindowOpensAtContentsAndSearches) {
    auto main = std::make_unique<QWidget>();
    ShowHelpContents(main.get());
    HelpWindow* help = HelpWindow::Existing();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->Browser()->source(), QUrl("qrc:/help/index.html"));
    EXPECT_EQ(help->Browser()->documentTitle(), QStringLiteral("Contents"));
    EXPECT_FALSE(help->SearchShown());

    // The search opens with an empty key listing every keyword.
    ShowHelpSearch(main.get(), QString());
    // The search reuses the window that is already open instead of making a second one.
    EXPECT_EQ(HelpWindow::Existing(), help);
    EXPECT_TRUE(help->SearchShown());
    EXPECT_TRUE(help->SearchField()->text().isEmpty());
    EXPECT_EQ(help->Matches()->count(), HelpTopics().size());

    QTest::keyClicks(help->SearchField(), "ask forms");
    ASSERT_GE(help->Matches()->count(), 1);
    // Return in the search field opens the page for the typed words, with no need to pick a line
    // in the list first.
    QTest::keyClick(help->SearchField(), Qt::Key_Return);
    EXPECT_EQ(help->Browser()->source(), QUrl("qrc:/help/ask.html"));
    help->grab().save(QDir(CORVANE_TEST_BINARY_DIR).filePath("help_window.png"));

    // Following a link of the contents page.
    help->ShowContents();
    // The relative name is resolved against the page being shown, as it is for a clicked link,
    // giving qrc:/help/starting.html.
    help->Browser()->setSource(QUrl("starting.html"));
    EXPECT_EQ(help->Browser()->documentTitle(), QStringLiteral("Getting started"));

    // The help window goes with its owner.
    main.reset();
    // The raw pointer in help dangles from here on, so only Existing() may be asked.
    EXPECT_EQ(HelpWindow::Existing(), nullptr);
}

TEST(HelpBook, EscapeAndCtrlWCloseTheWindow) {
    auto main = std::make_unique<QWidget>();
    for (const QKeyCombination key :
         {QKeyCombination(Qt::Key_Escape), QKeyCombination(Qt::ControlModifier, Qt::Key_W)}) {
        ShowHelpContents(main.get());
        // The QPointer turns null when the window is destroyed, so the wait below proves deletion
        // and not just hiding. Each turn therefore opens a new window.
        QPointer<HelpWindow> help = HelpWindow::Existing();
        ASSERT_NE(help, nullptr);
        help->activateWindow();
        // Shortcuts are only delivered to an active window, so the key must not be sent before
        // this.
        ASSERT_TRUE(QTest::qWaitForWindowActive(help));
        QTest::keyClick(help->Browser(), key.key(), key.keyboardModifiers());
        EXPECT_TRUE(QTest::qWaitFor([&] { return help.isNull(); })) << key.key();
    }
}

} // namespace
} // namespace corvane
