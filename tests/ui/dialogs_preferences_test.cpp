/*
 * Checks the viewers, languages and servers dialogs through their controls, then compares the ini
 * file they leave. Viewers and languages work on one selected entry: selecting it loads the stored
 * values, Accept writes them, Undo puts the stored values back, and Done closes without writing.
 * The servers dialog instead changes its lists in memory and writes them together on Okay. The
 * dialogs take their lists from the ini file when they open, so the file must be in place before a
 * dialog is made.
 */
#include "ui/dialogs/languages_dialog.h"
#include "ui/dialogs/servers_dialog.h"
#include "ui/dialogs/viewers_dialog.h"

#include "config/gopher_setup.h"
#include "dialogs_test_support.h"
#include "platform/ini_store.h"
#include "support/scripted_desktop.h"
#include "support/temp_home.h"

#include <QCheckBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace corvane {
namespace {

using test::Click;
using test::ClickEntry;
using test::Entries;
using test::IsChecked;
using test::TextOf;
using test::Type;

bool Enabled(const QWidget* dialog, int id) {
    return FindControl<QWidget>(dialog, id)->isEnabled();
}

// ---- Viewers

using Viewers = CGopherViewersDialog;

// Some keys are left out so that the tests can see the defaults and where a new key goes:
// image/gif lacks Disabled and TransferType, and text lacks Dir. Yes and ASCII check that reading
// ignores case.
const char* const kViewersIni = "[Views]\n"
                                "text/plain=less %f\n"
                                "image/gif=xv %f\n"
                                "Audio=play %f\n"
                                "text=less %f\n"
                                "[Dir]\n"
                                "image/gif=/pictures\n"
                                "[Ext]\n"
                                "image/gif=gif,GIF\n"
                                "[Disabled]\n"
                                "text=Yes\n"
                                "[TransferType]\n"
                                "text/plain=ASCII\n"
                                "text=asciiunix\n"
                                "Audio=text\n"
                                "[FastWeight]\n"
                                "image/gif=10\n"
                                "[SlowWeight]\n"
                                "image/gif=20-$(SIZE)\n";

class ViewersDialogTest : public ::testing::Test {
protected:
    ViewersDialogTest() { dialog.show(); }
    QListWidget* List() { return FindControl<QListWidget>(&dialog, Viewers::kViewTypes); }

    // Members are built in this order, so the home with its ini file must come before the dialog
    // that reads it. Destruction runs backwards and takes the dialog first.
    test::HomeWithIni home{kViewersIni};
    test::ScriptedDesktop desktop;
    Viewers dialog;
};

TEST_F(ViewersDialogTest, ListsTheViewTypesSortedWithAcceptAndUndoDisabled) {
    EXPECT_EQ(dialog.windowTitle(), "Viewers");
    EXPECT_EQ(Entries(List()), (QStringList{"Audio", "image/gif", "text", "text/plain"}));
    EXPECT_FALSE(Enabled(&dialog, Viewers::kAccept));
    EXPECT_FALSE(Enabled(&dialog, Viewers::kUndo));
    EXPECT_TRUE(FindControl<QPushButton>(&dialog, Viewers::kAccept)->isDefault());
}

TEST_F(ViewersDialogTest, SelectingShowsTheStoredValues) {
    ClickEntry(List(), "image/gif");
    EXPECT_EQ(TextOf(&dialog, Viewers::kViewer), "xv %f");
    EXPECT_EQ(TextOf(&dialog, Viewers::kDirectory), "/pictures");
    EXPECT_EQ(TextOf(&dialog, Viewers::kExtensions), "gif,GIF");
    EXPECT_EQ(TextOf(&dialog, Viewers::kFastWeight), "10");
    EXPECT_EQ(TextOf(&dialog, Viewers::kSlowWeight), "20-$(SIZE)");
    EXPECT_FALSE(IsChecked(&dialog, Viewers::kDisabled));
    EXPECT_TRUE(Enabled(&dialog, Viewers::kAccept));
    EXPECT_TRUE(Enabled(&dialog, Viewers::kUndo));

    ClickEntry(List(), "text");
    // This type has no key under Dir, so the field must be cleared and not keep /pictures from the
    // entry before.
    EXPECT_EQ(TextOf(&dialog, Viewers::kDirectory), "");
    EXPECT_TRUE(IsChecked(&dialog, Viewers::kDisabled));
}

TEST_F(ViewersDialogTest, TransferTypeSelectsExactlyOneRadioButton) {
    const struct {
        const char* viewType;
        int checked;
    } cases[] = {{"text/plain", Viewers::kAscii}, // "ASCII"
                 {"text", Viewers::kUnix},
                 {"Audio", Viewers::kBinary},      // "text" is no transfer type
                 {"image/gif", Viewers::kBinary}}; // no key
    for (const auto& c : cases) {
        ClickEntry(List(), c.viewType);
        // Checking all three buttons each time catches one left on from the previous selection.
        for (int id : {Viewers::kBinary, Viewers::kAscii, Viewers::kUnix})
            EXPECT_EQ(IsChecked(&dialog, id), id == c.checked) << c.viewType << " " << id;
    }
}

TEST_F(ViewersDialogTest, AcceptWritesAllSevenValues) {
    ClickEntry(List(), "image/gif");
    Type(&dialog, Viewers::kViewer, "gimp %f");
    Type(&dialog, Viewers::kDirectory, "");
    Click(&dialog, Viewers::kAscii);
    Click(&dialog, Viewers::kAccept);
    EXPECT_TRUE(dialog.isVisible());

    // Existing keys keep their place, and the two new ones, image/gif=no and image/gif=ascii, go
    // to the end of their sections. The emptied directory stays as a key without a value. Lines of
    // other view types are untouched, down to the capitals of Yes and ASCII.
    EXPECT_EQ(home.Read("CORVANE.INI"), "[Views]\n"
                                        "text/plain=less %f\n"
                                        "image/gif=gimp %f\n"
                                        "Audio=play %f\n"
                                        "text=less %f\n"
                                        "[Dir]\n"
                                        "image/gif=\n"
                                        "[Ext]\n"
                                        "image/gif=gif,GIF\n"
                                        "[Disabled]\n"
                                        "text=Yes\n"
                                        "image/gif=no\n"
                                        "[TransferType]\n"
                                        "text/plain=ASCII\n"
                                        "text=asciiunix\n"
                                        "Audio=text\n"
                                        "image/gif=ascii\n"
                                        "[FastWeight]\n"
                                        "image/gif=10\n"
                                        "[SlowWeight]\n"
                                        "image/gif=20-$(SIZE)\n");
}

TEST_F(ViewersDialogTest, AcceptOfAnUnconfiguredViewTypeWritesNoAndBinary) {
    home.Write("CORVANE.INI", "[Views]\nfile=open %f\n");
    // The fixture's dialog was filled from the earlier ini file, so a second one is opened to read
    // this one.
    Viewers fresh;
    fresh.show();
    ClickEntry(FindControl<QListWidget>(&fresh, Viewers::kViewTypes), "file");
    Click(&fresh, Viewers::kAccept);
    // Sections that did not exist are added at the end in the order in which Accept writes them,
    // even where the value is empty.
    EXPECT_EQ(home.Read("CORVANE.INI"), "[Views]\nfile=open %f\n"
                                        "[Dir]\nfile=\n"
                                        "[Ext]\nfile=\n"
                                        "[FastWeight]\nfile=\n"
                                        "[SlowWeight]\nfile=\n"
                                        "[Disabled]\nfile=no\n"
                                        "[TransferType]\nfile=binary\n");
}

TEST_F(ViewersDialogTest, AcceptKeepsTheBytesOfAnUneditedValue) {
    // A Latin-1 directory name, shown decoded, is written back as it was.
    home.Write("CORVANE.INI", "[Views]\nfile=open %f\n[Dir]\nfile=/caf\xe9\n");
    Viewers fresh;
    fresh.show();
    ClickEntry(FindControl<QListWidget>(&fresh, Viewers::kViewTypes), "file");
    // The single byte E9 is not valid UTF-8 here, so it is shown as the Latin-1 letter. Storing
    // the shown text as UTF-8 would write the two bytes C3 A9 instead.
    EXPECT_EQ(TextOf(&fresh, Viewers::kDirectory), QString::fromUtf8("/caf\u00e9"));
    Type(&fresh, Viewers::kViewer, "vi %f");
    Click(&fresh, Viewers::kAccept);
    const std::string ini = home.Read("CORVANE.INI");
    EXPECT_NE(ini.find("[Views]\nfile=vi %f\n[Dir]\nfile=/caf\xe9\n"), std::string::npos) << ini;
}

TEST_F(ViewersDialogTest, LongCommandIsShownAndWrittenBackWhole) {
    // There are 35 characters before the filler, 200 in it and 3 after it, 238 together.
    const std::string command =
        "/usr/bin/viewer --geometry 800x600 " + std::string(200, 'o') + " %f";
    ASSERT_EQ(command.size(), 238u); // past the old 80, within the 254 the edit takes
    home.Write("CORVANE.INI", "[Views]\nfile=" + command + "\n");
    Viewers fresh;
    fresh.show();
    ClickEntry(FindControl<QListWidget>(&fresh, Viewers::kViewTypes), "file");
    EXPECT_EQ(TextOf(&fresh, Viewers::kViewer).toStdString(), command);
    // Nothing was edited, so a command cut short while loading would show up as a shortened line
    // in the file.
    Click(&fresh, Viewers::kAccept);
    EXPECT_NE(home.Read("CORVANE.INI").find("file=" + command + "\n"), std::string::npos);
}

TEST_F(ViewersDialogTest, UnacceptedEditsAreLostAndUndoRestores) {
    ClickEntry(List(), "image/gif");
    Type(&dialog, Viewers::kViewer, "changed");
    Click(&dialog, Viewers::kDisabled);
    Click(&dialog, Viewers::kUndo);
    EXPECT_EQ(TextOf(&dialog, Viewers::kViewer), "xv %f");
    EXPECT_FALSE(IsChecked(&dialog, Viewers::kDisabled));

    Type(&dialog, Viewers::kViewer, "changed");
    ClickEntry(List(), "text");
    ClickEntry(List(), "image/gif");
    EXPECT_EQ(TextOf(&dialog, Viewers::kViewer), "xv %f");
    Click(&dialog, Viewers::kDone);
    EXPECT_FALSE(dialog.isVisible());
    // Undo, a change of selection and Done all leave the file alone, so it is byte for byte the
    // one the test began with.
    EXPECT_EQ(home.Read("CORVANE.INI"), kViewersIni);
}

// ---- Languages

using Languages = CGopherLanguagesDialog;

TEST(LanguagesDialogTest, EditsTheWeightOfTheSelectedDisplayName) {
    test::TempHome home;
    test::ScriptedDesktop desktop;
    // The list shows the values of this section, not its keys, and the weights are keyed by those
    // display names. Xx_XX has an empty display name and is therefore not listed.
    home.Write("CORVANE.INI", "[Languages]\n"
                              "En_US=English\n"
                              "Xx_XX=\n"
                              "De_DE=Deutsch\n"
                              "[LangWeights]\n"
                              "English=5\n");
    Languages dialog;
    dialog.show();
    auto* list = FindControl<QListWidget>(&dialog, Languages::kLanguages);
    EXPECT_EQ(dialog.windowTitle(), "Languages");
    EXPECT_EQ(Entries(list), (QStringList{"Deutsch", "English"}));
    EXPECT_FALSE(Enabled(&dialog, Languages::kAccept));

    ClickEntry(list, "English");
    EXPECT_EQ(TextOf(&dialog, Languages::kWeight), "5");
    Type(&dialog, Languages::kWeight, "7");
    // Undo brings back the stored 5; without an Accept the typed 7 does not reach the file.
    Click(&dialog, Languages::kUndo);
    EXPECT_EQ(TextOf(&dialog, Languages::kWeight), "5");

    ClickEntry(list, "Deutsch");
    EXPECT_EQ(TextOf(&dialog, Languages::kWeight), "");
    // A weight is kept as text, so an expression like this is stored unchanged and not turned into
    // a number.
    Type(&dialog, Languages::kWeight, "10-$(SIZE)");
    Click(&dialog, Languages::kAccept);
    Click(&dialog, Languages::kDone);
    EXPECT_EQ(home.Read("CORVANE.INI"), "[Languages]\n"
                                        "En_US=English\n"
                                        "Xx_XX=\n"
                                        "De_DE=Deutsch\n"
                                        "[LangWeights]\n"
                                        "English=5\n"
                                        "Deutsch=10-$(SIZE)\n");
}

// ---- Servers and Add a Server

using Servers = CGopherServersDialog;
using AddServer = CGopherAddServerDialog;

// The hosts are the keys, and their values are empty. They stand out of alphabetical order so that
// sorting shows, and the speed is in lower case although Okay writes Slow with a capital.
const char* const kServersIni = "[FastServers]\n"
                                "zeta.example=\n"
                                "alpha.example=\n"
                                "[SlowServers]\n"
                                "slow.example=\n"
                                "[Servers]\n"
                                "Default=fast\n";

class ServersDialogTest : public ::testing::Test {
protected:
    ServersDialogTest() { dialog.show(); }
    QListWidget* Fast() { return FindControl<QListWidget>(&dialog, Servers::kFastServers); }
    QListWidget* Slow() { return FindControl<QListWidget>(&dialog, Servers::kSlowServers); }
    // Add Fast or Add Slow, typing `name` into Add a Server and pressing Okay.
    void Add(int button, const QString& name) {
        // Armed before the click, because the button opens Add a Server modally and the click does
        // not return until that dialog has closed.
        test::WhenModal<AddServer>([name](AddServer* add) {
            EXPECT_EQ(add->windowTitle(), "Add a Server");
            Type(add, AddServer::kHostName, name);
            Click(add, AddServer::kOkay);
        });
        Click(&dialog, button);
    }

    test::HomeWithIni home{kServersIni};
    test::ScriptedDesktop desktop;
    Servers dialog;
};

TEST_F(ServersDialogTest, OpensWithSortedListsAndTheDefaultSpeed) {
    EXPECT_EQ(dialog.windowTitle(), "Servers");
    EXPECT_EQ(Entries(Fast()), (QStringList{"alpha.example", "zeta.example"}));
    EXPECT_EQ(Entries(Slow()), (QStringList{"slow.example"}));
    EXPECT_TRUE(IsChecked(&dialog, Servers::kDefaultFast)); // "fast" in any case
    EXPECT_FALSE(IsChecked(&dialog, Servers::kDefaultSlow));
    EXPECT_FALSE(Enabled(&dialog, Servers::kDelete));
}

TEST_F(ServersDialogTest, AtMostOneListHasASelection) {
    ClickEntry(Fast(), "zeta.example");
    EXPECT_TRUE(Enabled(&dialog, Servers::kDelete));
    // Selecting in one list clears the other, so Delete has a single target; it stays enabled
    // because a selection still exists.
    ClickEntry(Slow(), "slow.example");
    EXPECT_TRUE(Fast()->selectedItems().isEmpty());
    EXPECT_TRUE(Enabled(&dialog, Servers::kDelete));

    Click(&dialog, Servers::kDelete);
    EXPECT_TRUE(Entries(Slow()).isEmpty());
    EXPECT_EQ(Entries(Fast()), (QStringList{"alpha.example", "zeta.example"}));
    EXPECT_FALSE(Enabled(&dialog, Servers::kDelete));

    // Calls the method directly, since the button is disabled by now: without a selection it beeps
    // once and removes nothing.
    dialog.DeleteSelected(); // nothing selected
    EXPECT_EQ(desktop.beeps, 1);
    EXPECT_EQ(Fast()->count(), 2);
}

TEST_F(ServersDialogTest, HostAddedTwiceIsListedTwiceAndWrittenOnce) {
    Add(Servers::kAddFast, "mid.example");
    Add(Servers::kAddFast, "mid.example");
    Add(Servers::kAddSlow, "  "); // empty: adds nothing
    // Blanks around a name are trimmed before it is added, which is also why the two blanks above
    // count as empty.
    Add(Servers::kAddSlow, " b.example ");
    EXPECT_EQ(Entries(Fast()),
              (QStringList{"alpha.example", "mid.example", "mid.example", "zeta.example"}));
    EXPECT_EQ(Entries(Slow()), (QStringList{"b.example", "slow.example"}));

    Click(&dialog, Servers::kDefaultSlow);
    Click(&dialog, Servers::kOkay);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Default is changed in place, while both server sections are dropped and written anew, so
    // they move behind Servers. Hosts follow the order of the lists, and two equal entries make a
    // single key.
    EXPECT_EQ(home.Read("CORVANE.INI"), "[Servers]\n"
                                        "Default=Slow\n"
                                        "[FastServers]\n"
                                        "alpha.example=\n"
                                        "mid.example=\n"
                                        "zeta.example=\n"
                                        "[SlowServers]\n"
                                        "b.example=\n"
                                        "slow.example=\n");
}

TEST(ServersDialogBudgetTest, OkayKeepsTheHostsBeyondTheListingBudget) {
    // 300 hosts of 13 bytes each with their terminators: about 157 fit the
    // 2048 bytes a list is filled from.
    std::string ini = "[FastServers]\n";
    std::vector<std::string> hosts;
    for (int i = 0; i < 300; ++i) {
        // Starting at 100 keeps the numbers at three digits, so the names have equal lengths (2048
        // / 13 gives 157 whole entries) and file order equals sorted order.
        hosts.push_back("h" + std::to_string(100 + i) + ".example");
        ini += hosts.back() + "=\n";
    }
    test::HomeWithIni home(ini + "[Servers]\nDefault=Fast\n");
    test::ScriptedDesktop desktop;
    Servers dialog;
    dialog.show();
    QListWidget* fast = FindControl<QListWidget>(&dialog, Servers::kFastServers);
    // Loose bounds: the list must be cut short, but the exact count is left open.
    ASSERT_GT(fast->count(), 100);
    ASSERT_LT(fast->count(), 300);
    ClickEntry(fast, "h100.example");
    Click(&dialog, Servers::kDelete);
    Click(&dialog, Servers::kOkay);

    // SIZE_MAX lifts the budget for this reading, so all stored keys come back. The 299 hosts
    // other than h100.example must be there in their old order, both those from the list and those
    // that did not fit into it.
    const std::vector<std::string> kept = GetProfileKeys(IniPath(), "FastServers", SIZE_MAX);
    EXPECT_EQ(kept, std::vector<std::string>(hosts.begin() + 1, hosts.end()));
}

TEST_F(ServersDialogTest, EnterIsOkayNotAddAServer) {
    bool addOpened = false;
    // Were Add a Server to open, this closes it and notes it.
    QTimer::singleShot(0, [&] {
        if (QWidget* modal = QApplication::activeModalWidget(); qobject_cast<AddServer*>(modal)) {
            addOpened = true;
            // Closing it ends its modal loop; otherwise keyClick would not return and the test
            // would hang.
            modal->close();
        }
    });
    // In a Qt dialog Enter can click an auto-default button when no other default is set, so with
    // the focus on a list it must still reach Okay.
    Fast()->setFocus();
    QTest::keyClick(Fast(), Qt::Key_Return);
    // Runs the timer if no nested loop has done so, before addOpened, which it refers to, goes out
    // of scope.
    QApplication::processEvents();
    EXPECT_FALSE(addOpened);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(ServersDialogTest, CancelWritesNothing) {
    Add(Servers::kAddSlow, "new.example");
    test::WhenModal<AddServer>([](AddServer* add) {
        Type(add, AddServer::kHostName, "cancelled.example");
        Click(add, AddServer::kCancel);
    });
    Click(&dialog, Servers::kAddFast);
    ClickEntry(Fast(), "alpha.example");
    Click(&dialog, Servers::kDelete);
    // The cancelled name is not in the list, and alpha.example has gone from it, though so far
    // only in memory.
    EXPECT_EQ(Entries(Fast()), (QStringList{"zeta.example"}));

    Click(&dialog, Servers::kCancel);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // Okay is the step that writes, so leaving with Cancel drops both the added host and the
    // deletion.
    EXPECT_EQ(home.Read("CORVANE.INI"), kServersIni);
}

} // namespace
} // namespace corvane
