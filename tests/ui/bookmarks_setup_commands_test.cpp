// The set-up and preference commands of the "&Options" menu open their
// dialogs, and the window takes up what the set-up dialogs leave.
#include "frame_fixture.h"

#include "dialogs_test_support.h"
#include "ui/dialogs/languages_dialog.h"
#include "ui/dialogs/network_setup_dialog.h"
#include "ui/dialogs/servers_dialog.h"
#include "ui/dialogs/setup_dialog.h"
#include "ui/dialogs/viewers_dialog.h"

namespace corvane::test {
namespace {

class SetUpCommands : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        Start();
    }

    // Runs `command` with `action` on its dialog of type T.
    template <class T> bool RunWithDialog(CommandId command, std::function<void(T*)> action) {
        bool opened = false;
        WhenModal<T>([&](T* dialog) {
            opened = true;
            EXPECT_EQ(dialog->parentWidget(), frame.get());
            action(dialog);
        });
        Command(command);
        QCoreApplication::processEvents(); // a timer that found no dialog reports here
        return opened;
    }
};

TEST_F(SetUpCommands, GopherSetUpSetsTheCacheRetentionWhateverTheOutcome) {
    using Box = CGopherSetUpBox;
    EXPECT_TRUE(RunWithDialog<Box>(CommandId::GopherSetUp, [](Box* dialog) {
        Type(dialog, Box::kMenuRetain, "5");
        Click(dialog, Box::kOk);
    }));
    EXPECT_EQ(frame->State().Settings().MenuRetain, 5);
    EXPECT_EQ(frame->State().Cache().Retention(), 5u);

    // Setting 42 and cache 5 now differ. Cancel drops the typed 7, yet the cache ends at 42: the
    // command hands the current setting to the cache after the dialog, accepted or not.
    frame->State().Settings().MenuRetain = 42; // changed behind the cache's back
    EXPECT_TRUE(RunWithDialog<Box>(CommandId::GopherSetUp, [](Box* dialog) {
        Type(dialog, Box::kMenuRetain, "7");
        Click(dialog, Box::kCancel);
    }));
    EXPECT_EQ(frame->State().Settings().MenuRetain, 42);
    EXPECT_EQ(frame->State().Cache().Retention(), 42u);
}

TEST_F(SetUpCommands, NetworkSetUpRebuildsTheNetworkFlagsWhateverTheOutcome) {
    using Dlg = CGopherNetworkSetUp;
    SetIni("Network", "UseVendor", "no");
    SetIni("Network", "UseDNS", "yes");
    // Starts from a flag the file contradicts. After Cancel only NetUseDns is left, so the
    // dialog's result replaces the old flags and is not merged into them.
    frame->State().Settings().NetworkFlags = NetUseVendor;
    EXPECT_TRUE(RunWithDialog<Dlg>(CommandId::NetworkSetUp,
                                   [](Dlg* dialog) { Click(dialog, Dlg::kCancel); }));
    EXPECT_EQ(frame->State().Settings().NetworkFlags, NetUseDns); // the switches as read at open

    EXPECT_TRUE(RunWithDialog<Dlg>(CommandId::NetworkSetUp, [](Dlg* dialog) {
        // The file still says no for the vendor switch, so one click turns it on, while DNS stays
        // on from the file.
        Click(dialog, Dlg::kUseVendor);
        Click(dialog, Dlg::kOkay);
    }));
    EXPECT_EQ(frame->State().Settings().NetworkFlags, NetUseVendor | NetUseDns);
    EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(SetUpCommands, PreferenceCommandsOpenTheirDialogs) {
    EXPECT_TRUE(RunWithDialog<CGopherViewersDialog>(CommandId::ViewerSetUp, [](auto*) {}));
    EXPECT_TRUE(RunWithDialog<CGopherLanguagesDialog>(CommandId::LanguageSetUp, [](auto*) {}));
    EXPECT_TRUE(RunWithDialog<CGopherServersDialog>(CommandId::ServerSetUp, [](auto*) {}));
    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_EQ(desktop.beeps, 0);
}

} // namespace
} // namespace corvane::test
