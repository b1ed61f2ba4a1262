// The window in German: its menus, a dialog, the core's messages in a box,
// and Qt's own buttons. Without a catalogue for the locale all stays English.
#include "browser/bookmark_file.h"
#include "browser/empty_area_hint.h"
#include "browser/menu_lines.h"
#include "history/history_store.h"
#include "items/gopher_url.h"
#include "net/certificate_trust.h"
#include "net/document_transfer.h"
#include "net/known_hosts.h"
#include "platform/catalogue.h"
#include "support/scripted_server.h"
#include "ui/dialogs/bookmark_edit_dialog.h"
#include "ui/dialogs/languages_dialog.h"
#include "ui/dialogs/servers_dialog.h"
#include "ui/dialogs/viewers_dialog.h"
#include "ui/dialogs_test_support.h"
#include "ui/frame_fixture.h"
#include "ui/help_window.h"
#include "ui/qt_desktop.h"
#include "ui/status_area.h"
#include "ui/window_app/translations.h"
#include "viewers/document_safety.h"
#include "viewers/launch_viewer.h"
#include "viewers/launched_viewers.h"
#include "viewers/temp_files.h"
#include "viewers/viewer_command.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBrowser>

#include <sys/stat.h>

namespace corvane::test {
namespace {

// Runs the window, its dialogs, message boxes and help with the German catalogue loaded, and
// compares what they show with the expected German. The fixture loads the catalogue before a test
// builds any widget, since texts may be fixed when a widget is made. Some tests read real widgets,
// others the boxes that the fixture's desktop records. Texts that come from a server must pass
// through unchanged. The last test works without the fixture, and checks that loading fails for a
// locale with no catalogue and that English returns when the Translations object is destroyed.
const QLocale kGerman(QLocale::German, QLocale::Germany);

class GermanWindowTest : public FrameTest {
protected:
    // A fatal failure here keeps the test body from running, so a missing catalogue shows as one
    // clear failure and not as many wrong texts. Start is left to the tests, and so comes after
    // the load.
    void SetUp() override {
        FrameTest::SetUp();
        ASSERT_TRUE(german.Load(kGerman, QStringLiteral(CORVANE_TRANSLATIONS_DIR)));
    }

    // As a member of the derived class it is destroyed before the members of FrameTest. Its end
    // takes the German texts away again, so the next test begins in English.
    Translations german;
};

// The titles keep their "&", so comparing them checks the access keys as well as the words.
QStringList MenuTitles(QMenuBar* bar) {
    QStringList titles;
    for (QAction* action : bar->actions())
        titles << action->text();
    return titles;
}

TEST_F(GermanWindowTest, MenusToolbarAndStripSpeakGerman) {
    Start();
    EXPECT_EQ(MenuTitles(frame->menuBar()),
              (QStringList{"&Befehle", "&Optionen", "&Lesezeichen", "&Hilfe"}));
    QAction* previous = frame->CommandAction(CommandId::PreviousMenu);
    ASSERT_NE(previous, nullptr);
    EXPECT_EQ(previous->text(), QString::fromUtf8("&Vorheriges Menü"));
    EXPECT_EQ(previous->shortcut(), QKeySequence(QStringLiteral("p"))); // keys stay as they are
    // The field is found by its object name, which is not translated and has to stay the same in
    // the window's code.
    auto* find = frame->findChild<QLineEdit*>(QStringLiteral("FindField"));
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(find->placeholderText(), QString::fromUtf8("Im Menü suchen"));
    auto* strip = frame->findChild<CGopherStatusArea*>();
    ASSERT_NE(strip, nullptr);
    // Slots are counted from 0 in the code but from 1 in the text, so slot 0 is "Verbindung 1".
    EXPECT_EQ(strip->SlotAccessibleName(0), QStringLiteral("Verbindung 1: frei"));
}

TEST_F(GermanWindowTest, ADialogSpeaksGerman) {
    // The dialog is built but never run; its texts have to be in place after construction.
    CGopherServersDialog dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Server"));
    QStringList buttons;
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        buttons << button->text();
    EXPECT_TRUE(buttons.contains(QString::fromUtf8("&Löschen")))
        << buttons.join(", ").toStdString();
    EXPECT_TRUE(buttons.contains(QStringLiteral("&Abbrechen")));
}

// German texts are longer than the English ones: a label still ends before
// the control beside it, and every control lies inside its dialog.
TEST_F(GermanWindowTest, LabelsFitBesideTheirControls) {
    // The menu and the list are declared before the dialogs that are given them, so they are
    // destroyed after those dialogs.
    CGopherMenu bookmarks;
    QListWidget servers;
    std::vector<std::unique_ptr<QDialog>> dialogs;
    dialogs.push_back(std::make_unique<CGopherBookmarkEdit>(nullptr, -1, bookmarks));
    dialogs.push_back(std::make_unique<CGopherServersDialog>());
    dialogs.push_back(std::make_unique<CGopherAddServerDialog>(&servers));
    dialogs.push_back(std::make_unique<CGopherViewersDialog>());
    dialogs.push_back(std::make_unique<CGopherLanguagesDialog>());
    for (size_t i = 0; i < dialogs.size(); ++i) {
        const std::unique_ptr<QDialog>& dialog = dialogs[i];
        SCOPED_TRACE(dialog->windowTitle().toStdString());
        // The pictures, german_dialog_0.png to german_dialog_4.png, are there to be looked at.
        // Whether saving worked is not checked.
        dialog->grab().save(QDir(QStringLiteral(CORVANE_TEST_BINARY_DIR))
                                .filePath(QStringLiteral("german_dialog_%1.png").arg(i)));
        // Only direct children are taken, because their geometry is in the dialog's own
        // coordinates and can be compared with its rectangle as it stands.
        const QList<QWidget*> controls = dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (const QWidget* control : controls)
            EXPECT_TRUE(dialog->rect().contains(control->geometry()))
                << control->metaObject()->className();
        for (const QLabel* label : dialog->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
            // The size hint is the room the text needs, whatever room the label was given. A label
            // at x = 10 that is 80 wide but needs 120 covers 10 to 129 here, and so is found to
            // run into a control at x = 100, though the label itself ends before it.
            const QRect text(label->pos(), label->sizeHint());
            EXPECT_TRUE(dialog->rect().contains(text)) << label->text().toStdString();
            // A box drawn round the label is no control beside it.
            for (const QWidget* control : controls)
                if (control != label && control->geometry().intersects(text) &&
                    !control->geometry().contains(text))
                    ADD_FAILURE() << label->text().toStdString() << " runs into "
                                  << control->metaObject()->className();
        }
    }
}

TEST_F(GermanWindowTest, TheCoresMessagesAndQtsButtonsAreGermanInABox) {
    // This test needs a real message box with Qt's own buttons, where the fixture's desktop would
    // record the box instead.
    QtDesktop qtDesktop;
    QWidget window;
    qtDesktop.SetMainWindow(&window);
    struct Case {
        std::function<std::string()> text; // worded where the core words it
        const char* caption;
        QString expected;
    };
    // The cases take three ways to the box. The first arrives in English and is translated on
    // being shown, the second is already put into German with its path filled in, and the third is
    // in no catalogue and must stay as it is.
    const Case cases[] = {
        {[] { return std::string("Please give me a string"); }, kSorryCaption,
         QStringLiteral("Bitte geben Sie einen Suchtext ein")},
        {[] { return CatalogueFormat("Could not write file: %1", {"/tmp/a b"}); },
         kInternalErrorCaption,
         QStringLiteral("Die Datei konnte nicht geschrieben werden: /tmp/a b")},
        {[] { return std::string("a server's own words"); }, kSorryCaption,
         QStringLiteral("a server's own words")},
    };
    for (const Case& c : cases) {
        QString text, title, cancel;
        // This has to be set up before ShowBox, which does not return until its box is closed. The
        // texts are copied out while the box exists, and reject then ends it; without that the
        // test would hang.
        WhenModal<QMessageBox>([&](QMessageBox* box) {
            text = box->text();
            title = box->windowTitle();
            cancel = box->button(QMessageBox::Cancel)->text();
            box->reject();
        });
        ShowBox(c.text(), c.caption, BoxIcon::Warning, BoxButtons::OkCancel);
        EXPECT_EQ(text, c.expected);
        EXPECT_EQ(title, QString::fromStdString(CatalogueText(c.caption)));
        EXPECT_EQ(cancel, QStringLiteral("Abbrechen")); // Qt's own catalogue
    }
    // The loop compares titles with the catalogue's own answer, which would also agree if nothing
    // were translated. This pins one caption to its German word.
    EXPECT_EQ(QString::fromStdString(CatalogueText(kSorryCaption)), QStringLiteral("Leider"));
}

TEST_F(GermanWindowTest, TheProgramsOwnTitlesAreGermanAndAServersStayAsSent) {
    Start(); // no home server: the bookmark list
    EXPECT_EQ(WindowTitle(), "Lesezeichen [Unbenannt]");
    ShowBuiltMenu("History", 1); // a server's title that is one of ours in English
    EXPECT_EQ(WindowTitle(), "History");
    // A second menu on top makes "History" the previous one. Row 0 then joins a German phrase of
    // the program with a title that stays as the server sent it.
    ShowBuiltMenu("B", 1);
    EXPECT_EQ(frame->LineText(0).toStdString(), " Vorheriges Menü ( History )");
    // The program's own history has the same English title as the menu above, but this one is
    // translated.
    Command(CommandId::History);
    EXPECT_EQ(WindowTitle(), "Verlauf");

    // The server reads the request and then pauses before it answers, which leaves time to see the
    // title shown while the item is being fetched.
    ScriptedServer slow(
        {ReceiveUntil("\n"), PauseFor(400), SendPiece(MenuLine('0', "Late", "/l", 70) + ".\r\n")});
    CGopherDirItem item("Slow", slow.port(), "127.0.0.1", "/s");
    frame->RunOperation([&] { frame->State().NavigateTo(item, true, -1); });
    EXPECT_TRUE(PumpUntil([this] { return WindowTitle() == "Angeforderter Eintrag wird geholt"; }))
        << WindowTitle();
    // Once the answer is in, the German title gives way to the item's own name, untranslated.
    Settle();
    EXPECT_EQ(WindowTitle(), "Slow");
}

TEST_F(GermanWindowTest, MessagesBuiltFromPartsAreGerman) {
    const std::string open = home.File("open");
    ASSERT_EQ(mkdir(open.c_str(), 0700), 0);
    // Mode 0777 lets other users write to the directory, which is what TempDirectoryProblem has to
    // complain of.
    ASSERT_EQ(chmod(open.c_str(), 0777), 0); // past the umask
    home.Write("script", "#!/bin/sh\n");
    // No host is set, and the missing host is the reason NoUrlMessage has to give.
    CGopherItem hostless;
    hostless.type = '0';
    hostless.port = 70;
    GopherUrl url;
    std::string urlError;
    // The address is of another scheme, so parsing fails. Only the message left in `urlError`
    // matters here, not the result.
    ParseGopherUrl("http://example.org/", url, urlError);
    // The texts are worded while the table is being filled, which is after SetUp has loaded the
    // catalogue. In the value "-e" followed by the byte 0x01, the control byte is expected to come
    // out as "?".
    struct Case {
        std::string text;
        std::string expected;
    } cases[] = {
        {EmptyAreaHint(false, false).front(), "Hier gibt es nichts zu zeigen."},
        {TempDirectoryProblem(open),
         "In das temporäre Verzeichnis\n" + open +
             "\nkönnen andere Benutzer schreiben; Dokumente werden nicht hineingeholt.\n"
             "Setzen Sie TmpDir auf ein Verzeichnis, in das nur Sie schreiben können"},
        {OptionLikeValueMessage("-e\x01"),
         "Nichts wurde gestartet: Der Wert\n-e?\nwürde ein Argument mit „-“ beginnen und als "
         "Option genommen"},
        {NoUrlMessage(hostless), "Dieser Eintrag hat keine URL:\ner nennt keinen Host"},
        {urlError, "keine gopher://-URL"},
        {SizeText(5), "5 Bytes"},
        {CheckForGenericOpener(home.File("script"), "script").reason,
         "das Dokument ist ein Skript (es beginnt mit #!)"},
        {HistoryStore("").Failure(),
         "Der Verlauf kann nicht geführt werden: Es gibt keinen persönlichen Ordner."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, c.expected);
}

TEST_F(GermanWindowTest, BoxesOfCertificatesViewersAndCutFilesAreGerman) {
    // A SHA-256 fingerprint of 32 bytes that are all `byte`.
    const auto fingerprint = [](const char* byte) {
        // The first byte stands alone and 31 more follow, each with a colon before it: 2 + 31 * 3
        // = 95 characters.
        std::string text = byte;
        for (int i = 1; i < 32; ++i)
            text += std::string(":") + byte;
        return text;
    };
    const std::string stored = fingerprint("AA"), changed = fingerprint("CC"),
                      first = fingerprint("EE");
    // The policy is not part of the fixture. It is put back after the three calls so that later
    // tests do not run under this one.
    const CertificatePolicy before = GetCertificatePolicy();
    SetCertificatePolicy({false, false, ""});
    // One port for each case keeps them apart. 7070 has a stored fingerprint and is then offered
    // another, 7071 has none stored, and 7072 leads to the box for a server that presented no
    // certificate.
    ASSERT_TRUE(RememberHostCertificate("127.0.0.1", 7070, stored));
    TrustServerCertificate("127.0.0.1", 7070, false, changed);
    TrustServerCertificate("127.0.0.1", 7071, false, first);
    TrustServerCertificate("127.0.0.1", 7072, false, "");
    SetCertificatePolicy(before);

    // The shell command is what runs and ends with status 4. The second text is what the box names
    // as the viewer.
    ViewerCommandLine failing{{"/bin/sh", "-c", "exit 4"}, "xdg-open x.txt", ""};
    ASSERT_TRUE(LaunchViewer(failing, "", nullptr).started);
    // The viewer ends in its own time, so the report is asked for again and again until it counts
    // one failure. That call also brings the box that is checked below.
    EXPECT_TRUE(PumpUntil([] { return ReportFailedViewers() == 1; }));

    // Two entries are written and read back with a limit of 1, so the list is cut and the last box
    // appears.
    CGopherMenu two;
    for (const char* name : {"M0", "M1"})
        two.Append(std::make_unique<CGopherDirItem>(name, 70, "h", "/m"));
    ASSERT_TRUE(WriteBookmarkFile(home.File("two.gbm"), two));
    CGopherMenu list;
    // The opened file is a temporary that lives until the end of this statement, which is long
    // enough for the pointer handed to ReadBookmarks.
    ReadBookmarks(OpenBookmarkFile(home.File("two.gbm")).get(), list, 1);

    std::vector<std::string> texts;
    for (const RecordedBox& box : desktop.boxes)
        texts.push_back(box.text);
    // The whole list is compared, so the boxes must come in the order of the steps above, and one
    // too many fails as well. A new step needs its text at the same place here.
    EXPECT_EQ(texts,
              (std::vector<std::string>{
                  "Das Zertifikat von 127.0.0.1 an Port 7070 hat sich geändert.\n\n"
                  "Gespeicherter SHA-256-Fingerabdruck:\n" +
                      stored + "\nVorgelegter SHA-256-Fingerabdruck:\n" + changed +
                      "\n\nAn den Server wurde nichts gesendet. Das gespeicherte Zertifikat "
                      "bleibt erhalten.",
                  "127.0.0.1 an Port 7071 legt ein Zertifikat vor, das bisher nicht gesehen "
                  "wurde.\n\nSHA-256-Fingerabdruck:\n" +
                      first + "\n\nAn den Server wurde nichts gesendet.",
                  "127.0.0.1 an Port 7072 hat kein Zertifikat vorgelegt\nEs wurde nichts gesendet",
                  "Der Betrachter\nxdg-open x.txt\nendete mit Status 4",
                  "Diese Lesezeichendatei wurde nach 1 Einträgen abgeschnitten",
              }));
}

TEST_F(GermanWindowTest, TheHelpBookIsGerman) {
    auto main = std::make_unique<QWidget>();
    ShowHelpContents(main.get());
    HelpWindow* help = HelpWindow::Existing();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->Browser()->source(), QUrl("qrc:/help/de/index.html"));
    EXPECT_EQ(help->Browser()->documentTitle(), QStringLiteral("Inhalt"));
    EXPECT_EQ(help->windowTitle(), QStringLiteral("Corvane-Hilfe - Inhalt"));
    // A relative address is resolved against the page now shown, in qrc:/help/de/, so following it
    // stays in the German book. The contents page has to be open first.
    help->Browser()->setSource(QUrl("starting.html"));
    EXPECT_EQ(help->Browser()->documentTitle(), QStringLiteral("Erste Schritte"));
    const QVector<HelpTopic> found = FindHelpTopics(QStringLiteral("Lesezeichen"));
    // This has to be fatal, because front() must not be called on an empty list.
    ASSERT_FALSE(found.isEmpty());
    EXPECT_TRUE(found.front().page.startsWith(QStringLiteral("qrc:/help/de/")));
}

TEST(TranslationsTest, OnlyALocaleWithACatalogueChangesTheTexts) {
    // The C locale and French have no catalogue here and must leave everything in English; German
    // shows that a load does take effect.
    const struct {
        QLocale locale;
        bool loaded;
    } cases[] = {
        {QLocale::c(), false}, {QLocale(QLocale::French, QLocale::France), false}, {kGerman, true}};
    for (const auto& c : cases) {
        {
            // The inner block ends the object's life before the checks after it, which are about
            // what remains once it is gone.
            Translations translations;
            EXPECT_EQ(translations.Load(c.locale, QStringLiteral(CORVANE_TRANSLATIONS_DIR)),
                      c.loaded)
                << c.locale.name().toStdString();
            // The text and the help folder must agree with the result of Load: a failed load
            // changes neither.
            EXPECT_EQ(CatalogueText("directory"), c.loaded ? "Verzeichnis" : "directory");
            EXPECT_EQ(HelpFolder(), c.loaded ? ":/help/de" : ":/help");
        }
        // Gone with the object: English again.
        EXPECT_EQ(CatalogueText("directory"), "directory");
        EXPECT_EQ(HelpFolder(), ":/help");
        // This asks Qt's own translation, apart from the catalogue checked above, so a translator
        // left installed in the application would show here.
        EXPECT_EQ(QCoreApplication::translate("MainMenu", "&Commands"),
                  QStringLiteral("&Commands"));
    }
}

} // namespace
} // namespace corvane::test
