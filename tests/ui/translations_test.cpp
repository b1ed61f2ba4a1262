// The window in German: its menus, a dialog, the core's messages in a box,
// and Qt's own buttons. Without a catalogue for the locale all stays English.
#include "platform/catalogue.h"
#include "ui/dialogs/servers_dialog.h"
#include "ui/dialogs_test_support.h"
#include "ui/frame_fixture.h"
#include "ui/qt_desktop.h"
#include "ui/status_area.h"
#include "ui/window_app/translations.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>

namespace corvane::test {
namespace {

const QLocale kGerman(QLocale::German, QLocale::Germany);

class GermanWindowTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        ASSERT_TRUE(german.Load(kGerman, QStringLiteral(CORVANE_TRANSLATIONS_DIR)));
    }

    Translations german;
};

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
    auto* find = frame->findChild<QLineEdit*>(QStringLiteral("FindField"));
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(find->placeholderText(), QString::fromUtf8("Im Menü suchen"));
    auto* strip = frame->findChild<CGopherStatusArea*>();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->SlotAccessibleName(0), QStringLiteral("Verbindung 1: frei"));
}

TEST_F(GermanWindowTest, ADialogSpeaksGerman) {
    CGopherServersDialog dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Server"));
    QStringList buttons;
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        buttons << button->text();
    EXPECT_TRUE(buttons.contains(QString::fromUtf8("&Löschen")))
        << buttons.join(", ").toStdString();
    EXPECT_TRUE(buttons.contains(QStringLiteral("&Abbrechen")));
}

TEST_F(GermanWindowTest, TheCoresMessagesAndQtsButtonsAreGermanInABox) {
    QtDesktop qtDesktop;
    QWidget window;
    qtDesktop.SetMainWindow(&window);
    struct Case {
        std::function<std::string()> text; // worded where the core words it
        const char* caption;
        QString expected;
    };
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
    EXPECT_EQ(QString::fromStdString(CatalogueText(kSorryCaption)), QStringLiteral("Leider"));
}

TEST(TranslationsTest, OnlyALocaleWithACatalogueChangesTheTexts) {
    const struct {
        QLocale locale;
        bool loaded;
    } cases[] = {
        {QLocale::c(), false}, {QLocale(QLocale::French, QLocale::France), false}, {kGerman, true}};
    for (const auto& c : cases) {
        {
            Translations translations;
            EXPECT_EQ(translations.Load(c.locale, QStringLiteral(CORVANE_TRANSLATIONS_DIR)),
                      c.loaded)
                << c.locale.name().toStdString();
            EXPECT_EQ(CatalogueText("directory"), c.loaded ? "Verzeichnis" : "directory");
        }
        // Gone with the object: English again.
        EXPECT_EQ(CatalogueText("directory"), "directory");
        EXPECT_EQ(QCoreApplication::translate("MainMenu", "&Commands"),
                  QStringLiteral("&Commands"));
    }
}

} // namespace
} // namespace corvane::test
