/*
 * Drives the set-up dialog through its controls and checks what each button does to two separate
 * stores: the settings record in memory and the INI file. The fixture gives the two different
 * values, so each expectation shows which one was read or written. OK checks the numbers and
 * assigns the record, Save writes the file as typed, Restore and Factory only refill the controls,
 * and Cancel leaves both stores alone. Message boxes go to a scripted desktop, where the tests
 * count and read them.
 */
#include "ui/dialogs/setup_dialog.h"

#include "dialogs_test_support.h"
#include "platform/paths.h"
#include "support/scripted_desktop.h"
#include "support/temp_home.h"

#include <QAbstractButton>

#include <gtest/gtest.h>

#include <tuple>

namespace corvane {
namespace {

using Box = CGopherSetUpBox;
using test::Click;
using test::IsChecked;
using test::TextOf;
using test::Type;

// Each value differs from the one the fixture sets in memory. Tests also compare the whole file
// with this text, so order and spelling matter.
const char* const kIni = "[InitialConnection]\n"
                         "GopherServer=file.example\n"
                         "GopherPort=7070\n"
                         "GopherSelector=/file\n"
                         "TopTitle=File Title\n"
                         "FetchAttributes=12\n"
                         "[files]\n"
                         "TmpDir=/tmp/file\n"
                         "[Menus]\n"
                         "MenuRetain=300\n"
                         "InitialBookMarks=/home/file.gbm\n";

// Gathers settings into one value, so that a test can take a snapshot and later show with one
// comparison that nothing was assigned. A new setting has to be added here before those
// comparisons notice it.
auto Fields(const CGopherSetup& s) {
    return std::make_tuple(s.GopherServer, s.GopherPort, s.GopherSelector, s.TopTitle, s.TmpDir,
                           s.FetchAttributes, s.MenuRetain, s.InitialBookMarks, s.NetworkFlags);
}

class SetUpBoxTest : public ::testing::Test {
protected:
    SetUpBoxTest() {
        // The record in memory differs from the file, as after an earlier OK.
        settings.GopherServer = "memory.example";
        settings.GopherPort = 7071;
        settings.GopherSelector = "/memory";
        settings.TopTitle = "Memory Title";
        settings.TmpDir = "/tmp/memory";
        // These two bits are 2 and 32, so the dialog opens with 34. The bit sums expected in later
        // tests start from this value.
        settings.FetchAttributes = AttrPrefetchRefetch | AttrAskFilesText;
        settings.MenuRetain = 120;
        settings.InitialBookMarks = "/home/memory.gbm";
        dialog = std::make_unique<Box>(settings);
        dialog->show();
    }

    // Members are built in this order and destroyed in reverse. The INI file has to exist before
    // the settings, which read it when constructed, and the dialog has to go before the settings
    // that it assigns to on OK.
    test::HomeWithIni home{kIni};
    test::ScriptedDesktop desktop;
    CGopherSetup settings;
    std::unique_ptr<Box> dialog;
};

TEST_F(SetUpBoxTest, OpensWithTheRecordsValues) {
    EXPECT_EQ(dialog->windowTitle(), "Gopher Set Up Options");
    EXPECT_EQ(TextOf(dialog.get(), Box::kServer), "memory.example");
    EXPECT_EQ(TextOf(dialog.get(), Box::kPort), "7071");
    EXPECT_EQ(TextOf(dialog.get(), Box::kSelector), "/memory");
    EXPECT_EQ(TextOf(dialog.get(), Box::kTopTitle), "Memory Title");
    EXPECT_EQ(TextOf(dialog.get(), Box::kTmpDir), "/tmp/memory");
    EXPECT_EQ(TextOf(dialog.get(), Box::kMenuRetain), "120");
    EXPECT_EQ(TextOf(dialog.get(), Box::kBookmarks), "/home/memory.gbm");
    EXPECT_EQ(FindControl<QAbstractButton>(dialog.get(), Box::kNoPrefetch)->text(),
              "Don't prefetch Gopher+ Attributes");
}

// A FetchAttributes value and the controls that have to be on for it; the controls not listed have
// to be off.
struct BitsCase {
    uint16_t bits;
    std::vector<int> on;
};

void PrintTo(const BitsCase& c, std::ostream* os) {
    *os << "bits " << c.bits;
}

// SetUpBoxTest takes no parameter, so WithParamInterface is added here and the fixture's set-up is
// reused.
class SetUpBoxBitsTest : public SetUpBoxTest, public ::testing::WithParamInterface<BitsCase> {};

TEST_P(SetUpBoxBitsTest, EachBitIsOneControlAndOkGivesItBack) {
    settings.FetchAttributes = GetParam().bits;
    // The fixture's dialog was filled from the record before this test changed the bits, so a
    // second box is opened to show the parameter.
    Box box(settings);
    box.show();
    for (int id : {Box::kPrefetch, Box::kPrefetchRefetch, Box::kNoPrefetch, Box::kProcessAsk,
                   Box::kAskFilesBinary, Box::kAskFilesText}) {
        const bool expected =
            std::find(GetParam().on.begin(), GetParam().on.end(), id) != GetParam().on.end();
        EXPECT_EQ(IsChecked(&box, id), expected) << id;
    }
    // Overwrites the record while the box is open. OK then has to rebuild the value from the
    // controls; a box that left the field alone or merged its bits into it would give back 0xFFFF.
    settings.FetchAttributes = 0xFFFF;
    Click(&box, Box::kOk);
    EXPECT_EQ(settings.FetchAttributes, GetParam().bits);
}

// 34 is 2 + 32, and 1 | 8 | 16 is 25. The value 3 switches on two buttons of one group, which
// clicking could not do, and OK has to return it unchanged.
INSTANTIATE_TEST_SUITE_P(
    Bits, SetUpBoxBitsTest,
    ::testing::Values(BitsCase{34, {Box::kPrefetchRefetch, Box::kAskFilesText}},
                      BitsCase{1 | 8 | 16,
                               {Box::kPrefetch, Box::kProcessAsk, Box::kAskFilesBinary}},
                      BitsCase{4, {Box::kNoPrefetch}}, BitsCase{0, {}},
                      // Two buttons of one group, as a hand-edited file may say.
                      BitsCase{3, {Box::kPrefetch, Box::kPrefetchRefetch}}));

// The dialog opens with 34. Each click on a button of a group switches its partner off, so bits 2
// and 32 go and the result is 4 + 8 + 16 = 28.
TEST_F(SetUpBoxTest, ClickedButtonsMakeTheBitSum) {
    Click(dialog.get(), Box::kNoPrefetch);
    Click(dialog.get(), Box::kProcessAsk);
    Click(dialog.get(), Box::kAskFilesBinary);
    EXPECT_FALSE(IsChecked(dialog.get(), Box::kPrefetchRefetch));
    EXPECT_FALSE(IsChecked(dialog.get(), Box::kAskFilesText));
    Click(dialog.get(), Box::kOk);
    EXPECT_EQ(settings.FetchAttributes, AttrNoPrefetch | AttrProcessAsk | AttrAskFilesBinary);
}

TEST_F(SetUpBoxTest, OkAssignsTheRecordAndWritesNothing) {
    Type(dialog.get(), Box::kServer, "new.example");
    Type(dialog.get(), Box::kPort, "");
    Type(dialog.get(), Box::kSelector, "1/new");
    Type(dialog.get(), Box::kTopTitle, "New Title");
    Type(dialog.get(), Box::kTmpDir, "/tmp/new");
    Type(dialog.get(), Box::kMenuRetain, "45");
    Type(dialog.get(), Box::kBookmarks, "/b.gbm");
    EXPECT_FALSE(IsChecked(dialog.get(), Box::kPreferTls));
    Click(dialog.get(), Box::kPreferTls);
    Click(dialog.get(), Box::kOk);

    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(settings.GopherServer, "new.example");
    EXPECT_EQ(settings.GopherPort, 0); // an empty port passes as 0
    EXPECT_EQ(settings.GopherSelector, "1/new");
    EXPECT_EQ(settings.TopTitle, "New Title");
    EXPECT_EQ(settings.TmpDir, "/tmp/new");
    EXPECT_EQ(settings.MenuRetain, 45);
    EXPECT_EQ(settings.InitialBookMarks, "/b.gbm");
    EXPECT_TRUE(settings.PreferTls);
    // OK changes the record in memory only. The file still has its original text, byte for byte.
    EXPECT_EQ(home.Read("CORVANE.INI"), kIni);
    EXPECT_TRUE(desktop.boxes.empty());
}

struct BadNumberCase {
    const char* port;
    const char* retain;
    const char* message;
};

void PrintTo(const BadNumberCase& c, std::ostream* os) {
    *os << "port '" << c.port << "' retain '" << c.retain << "'";
}

class SetUpBoxBadNumberTest : public SetUpBoxTest,
                              public ::testing::WithParamInterface<BadNumberCase> {};

TEST_P(SetUpBoxBadNumberTest, IsReportedAndTheDialogStaysOpen) {
    const auto before = Fields(settings);
    // A valid change typed beside the bad number. The comparison at the end shows that nothing is
    // assigned when one field fails, not even the fields that are in order.
    Type(dialog.get(), Box::kServer, "changed.example");
    Type(dialog.get(), Box::kPort, GetParam().port);
    Type(dialog.get(), Box::kMenuRetain, GetParam().retain);
    Click(dialog.get(), Box::kOk);

    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].text, GetParam().message);
    EXPECT_EQ(desktop.boxes[0].caption, "Internal Error");
    EXPECT_EQ(desktop.boxes[0].icon, BoxIcon::Exclamation);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(Fields(settings), before);
}

// A leading space is refused, and so is 65536, one more than a 16-bit port can hold. With both
// fields bad only the port is reported, as it is checked first. In the last case the empty port
// passes, so the message is about the retention.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetUpBoxBadNumberTest,
    ::testing::Values(BadNumberCase{"70a", "600", "Port MUST be a whole number"},
                      BadNumberCase{" 70", "600", "Port MUST be a whole number"},
                      BadNumberCase{"70a", "x", "Port MUST be a whole number"},
                      BadNumberCase{"65536", "600", "Port MUST be a whole number"},
                      BadNumberCase{"70", "-5", "Menu Retension MUST be a whole number"},
                      BadNumberCase{"", "6 0", "Menu Retension MUST be a whole number"}));

// Values that come from the file have to survive an OK without edits. 40000 would not fit a signed
// 16-bit number, 65535 is the largest port, and the stored -1 is accepted although a typed -5 is
// refused in the test above.
TEST_F(SetUpBoxTest, StoredValuesAreShownAndTakenBackAsTheyAre) {
    struct Case {
        const char* ini;
        const char* port;
        const char* retain;
        uint16_t portValue;
        int32_t retainValue;
    } cases[] = {
        {"GopherPort=40000\n[Menus]\nMenuRetain=40000\n", "40000", "40000", 40000, 40000},
        {"GopherPort=65535\n[Menus]\nMenuRetain=-1\n", "65535", "-1", 65535, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        // The section line is put in front here, so each case's text starts inside
        // [InitialConnection]. The file has to be written before fromFile is constructed, because
        // that is when it is read.
        home.Write("CORVANE.INI", std::string("[InitialConnection]\n") + c.ini);
        CGopherSetup fromFile;
        desktop.boxes.clear();
        Box box(fromFile);
        box.show();
        EXPECT_EQ(TextOf(&box, Box::kPort), c.port);
        EXPECT_EQ(TextOf(&box, Box::kMenuRetain), c.retain);
        Click(&box, Box::kOk);
        EXPECT_TRUE(desktop.boxes.empty());
        EXPECT_EQ(box.result(), QDialog::Accepted);
        EXPECT_EQ(fromFile.GopherPort, c.portValue);
        EXPECT_EQ(fromFile.MenuRetain, c.retainValue);
    }
}

TEST_F(SetUpBoxTest, SaveWritesTheControlsAsTyped) {
    const auto before = Fields(settings);
    Type(dialog.get(), Box::kServer, "saved.example");
    Type(dialog.get(), Box::kPort, "70a");
    Type(dialog.get(), Box::kSelector, "");
    Type(dialog.get(), Box::kMenuRetain, "9x");
    Click(dialog.get(), Box::kNoPrefetch);
    Click(dialog.get(), Box::kPreferTls);
    Click(dialog.get(), Box::kSave);

    // Save does not check numbers, so "70a" and "9x" reach the file as they are. Untouched
    // controls write the memory values over the file's, such as "Memory Title". The attributes
    // were 34, and choosing no prefetch replaces 2 with 4, which gives 36. PreferTLS had no
    // section yet, so [Network] is added at the end.
    EXPECT_EQ(home.Read("CORVANE.INI"), "[InitialConnection]\n"
                                        "GopherServer=saved.example\n"
                                        "GopherPort=70a\n"
                                        "GopherSelector=\n"
                                        "TopTitle=Memory Title\n"
                                        "FetchAttributes=36\n"
                                        "[files]\n"
                                        "TmpDir=/tmp/memory\n"
                                        "[Menus]\n"
                                        "MenuRetain=9x\n"
                                        "InitialBookMarks=/home/memory.gbm\n"
                                        "[Network]\n"
                                        "PreferTLS=yes\n");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_EQ(Fields(settings), before);
}

TEST_F(SetUpBoxTest, RestoreShowsTheFilesValues) {
    // These edits differ from both the record and the file, so the values expected below can only
    // come from reading the file again.
    Type(dialog.get(), Box::kServer, "typed.example");
    Type(dialog.get(), Box::kPort, "1");
    Click(dialog.get(), Box::kPrefetch);
    Click(dialog.get(), Box::kRestore);

    EXPECT_EQ(TextOf(dialog.get(), Box::kServer), "file.example");
    EXPECT_EQ(TextOf(dialog.get(), Box::kPort), "7070");
    EXPECT_EQ(TextOf(dialog.get(), Box::kSelector), "/file");
    EXPECT_EQ(TextOf(dialog.get(), Box::kTopTitle), "File Title");
    EXPECT_EQ(TextOf(dialog.get(), Box::kTmpDir), "/tmp/file");
    EXPECT_EQ(TextOf(dialog.get(), Box::kMenuRetain), "300");
    EXPECT_EQ(TextOf(dialog.get(), Box::kBookmarks), "/home/file.gbm");
    // FetchAttributes=12: no prefetch and process ASK, no ASK file mode.
    EXPECT_FALSE(IsChecked(dialog.get(), Box::kPrefetch));
    EXPECT_TRUE(IsChecked(dialog.get(), Box::kNoPrefetch));
    EXPECT_TRUE(IsChecked(dialog.get(), Box::kProcessAsk));
    EXPECT_FALSE(IsChecked(dialog.get(), Box::kAskFilesText));
    // Restore fills the controls only. The record keeps its own value until OK.
    EXPECT_EQ(settings.GopherServer, "memory.example");
}

TEST_F(SetUpBoxTest, FactoryThenCancelChangesNothing) {
    const auto before = Fields(settings);
    // The defaults appear in the controls without touching the record or the file, which is why
    // the Cancel below is enough to drop them.
    Click(dialog.get(), Box::kFactory);

    EXPECT_EQ(TextOf(dialog.get(), Box::kServer), CORVANE_DEFAULT_SERVER_HOST);
    EXPECT_EQ(TextOf(dialog.get(), Box::kPort), "70");
    EXPECT_EQ(TextOf(dialog.get(), Box::kSelector), "");
    EXPECT_EQ(TextOf(dialog.get(), Box::kTopTitle), "Top Level Menu");
    EXPECT_EQ(TextOf(dialog.get(), Box::kTmpDir), QString::fromStdString(DefaultTempDirectory()));
    EXPECT_EQ(TextOf(dialog.get(), Box::kMenuRetain), "600");
    EXPECT_EQ(TextOf(dialog.get(), Box::kBookmarks), "");
    EXPECT_TRUE(IsChecked(dialog.get(), Box::kPrefetchRefetch));
    EXPECT_TRUE(IsChecked(dialog.get(), Box::kAskFilesText));
    EXPECT_FALSE(IsChecked(dialog.get(), Box::kProcessAsk));

    Click(dialog.get(), Box::kCancel);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(Fields(settings), before);
    EXPECT_EQ(home.Read("CORVANE.INI"), kIni);
}

TEST_F(SetUpBoxTest, RunSetUpBoxTellsOkFromCancel) {
    // Closes the fixture's box first, so that the one opened by RunSetUpBox is the only box of
    // this type.
    dialog.reset();
    // The action has to be registered before the call, because RunSetUpBox does not return until
    // its dialog is closed.
    test::WhenModal<Box>([](Box* box) {
        test::Type(box, Box::kPort, "8080");
        test::Click(box, Box::kOk);
    });
    EXPECT_TRUE(RunSetUpBox(nullptr, settings));
    EXPECT_EQ(settings.GopherPort, 8080);

    test::WhenModal<Box>([](Box* box) {
        test::Type(box, Box::kPort, "9090");
        test::Click(box, Box::kCancel);
    });
    EXPECT_FALSE(RunSetUpBox(nullptr, settings));
    // The typed 9090 is dropped by Cancel, and the 8080 from the first run stays.
    EXPECT_EQ(settings.GopherPort, 8080);
}

} // namespace
} // namespace corvane
