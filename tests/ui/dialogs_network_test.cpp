/*
 * Drives the network setup dialog against real files in a temporary home and checks what it shows,
 * writes and returns. On opening, the dialog takes servers and domain from RESOLV.CF and two
 * switches from CORVANE.INI. Okay writes RESOLV.TMP, renames it to RESOLV.CF and stores the
 * switches; failing to make or write the temporary leaves the dialog open, while a failed rename
 * does not. The scripted desktop records message boxes for the tests to inspect, and the last two
 * tests go through RunNetworkSetUp for its result.
 */
#include "ui/dialogs/network_setup_dialog.h"

#include "config/gopher_setup.h"
#include "dialogs_test_support.h"
#include "support/scripted_desktop.h"
#include "support/temp_home.h"

#include <QCheckBox>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane {
namespace {

using Dlg = CGopherNetworkSetUp;
using test::Click;
using test::IsChecked;
using test::TextOf;
using test::Type;

// The capital in UseDNS=Yes checks that reading ignores case, and it shows whether Okay has
// written the key, since Okay stores a lower-case yes.
const char* const kIni = "[Network]\nUseVendor=no\nUseDNS=Yes\n";
// Four servers for three fields, and a search line with no field of its own, so that a rewrite has
// lines to keep as well as lines to replace.
const char* const kResolv = "search s.example\r\n"
                            "domain\tlocal.example\r\n"
                            "nameserver 10.0.0.1\r\n"
                            "nameserver 10.0.0.2\r\n"
                            "nameserver 10.0.0.3\r\n"
                            "nameserver 10.0.0.4\r\n";

bool Exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

class NetworkSetUpTest : public ::testing::Test {
protected:
    NetworkSetUpTest() { home.Write("CORVANE.INI", kIni); }

    std::unique_ptr<Dlg> Open() {
        auto dialog = std::make_unique<Dlg>();
        dialog->show();
        return dialog;
    }

    test::TempHome home;
    test::ScriptedDesktop desktop;
};

TEST_F(NetworkSetUpTest, OpensWithTheFilesSwitchesAndTheFirstThreeServers) {
    home.Write("RESOLV.CF", kResolv);
    auto dialog = Open();
    EXPECT_EQ(dialog->windowTitle(), "Network Setup");
    EXPECT_EQ(TextOf(dialog.get(), Dlg::kFirstServer), "10.0.0.1");
    EXPECT_EQ(TextOf(dialog.get(), Dlg::kSecondServer), "10.0.0.2");
    EXPECT_EQ(TextOf(dialog.get(), Dlg::kThirdServer), "10.0.0.3");
    EXPECT_EQ(TextOf(dialog.get(), Dlg::kLocalDomain), "local.example");
    EXPECT_FALSE(IsChecked(dialog.get(), Dlg::kUseVendor));
    EXPECT_TRUE(IsChecked(dialog.get(), Dlg::kUseDns));
    EXPECT_EQ(dialog->dlgUseVendor, 0);
    EXPECT_EQ(dialog->dlgUseDns, 1);
}

TEST_F(NetworkSetUpTest, OkayRewritesResolvCfAndTheNetworkKeys) {
    home.Write("RESOLV.CF", kResolv);
    auto dialog = Open();
    Type(dialog.get(), Dlg::kFirstServer, "192.0.2.1");
    Type(dialog.get(), Dlg::kSecondServer, "192.0.2.2");
    Type(dialog.get(), Dlg::kThirdServer, "");
    Type(dialog.get(), Dlg::kLocalDomain, "new.example");
    Click(dialog.get(), Dlg::kUseVendor);
    Click(dialog.get(), Dlg::kUseDns);
    Click(dialog.get(), Dlg::kOkay);

    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_EQ(home.Read("RESOLV.CF"), "domain new.example\r\n"
                                      "nameserver 192.0.2.1\r\n"
                                      "nameserver 192.0.2.2\r\n"
                                      "search s.example\r\n"
                                      "nameserver 10.0.0.4\r\n");
    EXPECT_FALSE(Exists(home.File("RESOLV.TMP")));
    EXPECT_EQ(home.Read("CORVANE.INI"), "[Network]\nUseVendor=yes\nUseDNS=no\n");
    EXPECT_EQ(dialog->dlgUseVendor, 1);
    EXPECT_EQ(dialog->dlgUseDns, 0);
}

TEST_F(NetworkSetUpTest, WithoutResolvCfTheFieldsAreEmptyAndOkayCreatesIt) {
    auto dialog = Open();
    for (int id : {Dlg::kFirstServer, Dlg::kSecondServer, Dlg::kThirdServer, Dlg::kLocalDomain})
        EXPECT_EQ(TextOf(dialog.get(), id), "") << id;
    // Only the second field is filled: the blank ones must not leave an empty nameserver or domain
    // line in the new file.
    Type(dialog.get(), Dlg::kSecondServer, "192.0.2.9");
    Click(dialog.get(), Dlg::kOkay);
    EXPECT_EQ(home.Read("RESOLV.CF"), "nameserver 192.0.2.9\r\n");
    EXPECT_EQ(home.Read("CORVANE.INI"), "[Network]\nUseVendor=no\nUseDNS=yes\n");
}

TEST_F(NetworkSetUpTest, TemporaryThatCannotBeCreatedKeepsTheDialogOpenAndWritesNothing) {
    home.Write("RESOLV.CF", kResolv);
    // A directory of that name makes opening the temporary for writing fail, even when the tests
    // run as root.
    ASSERT_EQ(mkdir(home.File("RESOLV.TMP").c_str(), 0700), 0);
    auto dialog = Open();
    Type(dialog.get(), Dlg::kFirstServer, "192.0.2.1");
    Click(dialog.get(), Dlg::kUseVendor);
    Click(dialog.get(), Dlg::kOkay);

    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].text, "Could not open file: " + home.File("RESOLV.TMP"));
    EXPECT_EQ(desktop.boxes[0].caption, "Internal Error");
    EXPECT_EQ(desktop.boxes[0].icon, BoxIcon::Exclamation);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(home.Read("RESOLV.CF"), kResolv);
    // The vendor click has not reached the file, so the switches are stored only after the
    // temporary could be made.
    EXPECT_EQ(home.Read("CORVANE.INI"), kIni);
}

TEST_F(NetworkSetUpTest, FailedWriteIsReportedAndResolvCfKept) {
    home.Write("RESOLV.CF", kResolv);
    auto dialog = Open();
    Type(dialog.get(), Dlg::kFirstServer, "192.0.2.1");
    // A file size limit of one byte makes the write fail.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going past the limit raises SIGXFSZ, whose default action ends the process; when it is
    // ignored, the write returns an error instead.
    const auto previous = signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = saved;
    tiny.rlim_cur = 1;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    Click(dialog.get(), Dlg::kOkay);
    // Put back before the checks, because a failing ASSERT leaves the test at once and the limit
    // would stay for the whole process.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previous);

    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].text, "Could not write file: " + home.File("RESOLV.TMP"));
    EXPECT_EQ(desktop.boxes[0].caption, "Internal Error");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(home.Read("RESOLV.CF"), kResolv);
}

TEST_F(NetworkSetUpTest, FailedRenameIsReportedAndTheDialogStillCloses) {
    // A directory where RESOLV.CF should be cannot be renamed over.
    ASSERT_EQ(mkdir(home.File("RESOLV.CF").c_str(), 0700), 0);
    // The entry keeps the directory from being empty, so it cannot simply be removed to make room
    // for the rename either.
    home.Write("RESOLV.CF/keep", "x");
    auto dialog = Open();
    Type(dialog.get(), Dlg::kLocalDomain, "d.example");
    Click(dialog.get(), Dlg::kOkay);

    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].text, "Could not rename resolv.tmp to resolv.cf");
    EXPECT_EQ(desktop.boxes[0].caption, "Internal Error");
    EXPECT_EQ(desktop.boxes[0].icon, BoxIcon::Exclamation);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(home.Read("RESOLV.TMP"), "domain d.example\r\n");
    EXPECT_EQ(home.Read("RESOLV.CF/keep"), "x");
    EXPECT_EQ(home.Read("CORVANE.INI"), "[Network]\nUseVendor=no\nUseDNS=yes\n");
}

TEST_F(NetworkSetUpTest, CancelWritesNothingAndGivesTheSwitchesReadAtOpen) {
    home.Write("RESOLV.CF", kResolv);
    test::WhenModal<Dlg>([](Dlg* dialog) {
        Type(dialog, Dlg::kFirstServer, "192.0.2.1");
        Click(dialog, Dlg::kUseVendor);
        Click(dialog, Dlg::kCancel);
    });
    const NetworkSetUpResult result = RunNetworkSetUp(nullptr);
    EXPECT_FALSE(result.accepted);
    // The ticked box is ignored: Cancel leaves the switches as they were read, 0 and 1.
    EXPECT_EQ(result.dlgUseVendor, 0);
    EXPECT_EQ(result.dlgUseDns, 1);
    EXPECT_EQ(result.NetworkFlags(), NetUseDns);
    EXPECT_EQ(home.Read("RESOLV.CF"), kResolv);
    EXPECT_EQ(home.Read("CORVANE.INI"), kIni);
}

TEST_F(NetworkSetUpTest, CancelAfterAFailedOkayGivesTheCheckBoxStates) {
    ASSERT_EQ(mkdir(home.File("RESOLV.TMP").c_str(), 0700), 0);
    test::WhenModal<Dlg>([](Dlg* dialog) {
        Click(dialog, Dlg::kUseVendor);
        // Okay copies the check boxes into the switches before it fails on the temporary, and
        // Cancel does not take that back. Both flags are therefore set, though the file still says
        // no for the vendor.
        Click(dialog, Dlg::kOkay);
        Click(dialog, Dlg::kCancel);
    });
    const NetworkSetUpResult result = RunNetworkSetUp(nullptr);
    EXPECT_FALSE(result.accepted);
    EXPECT_EQ(result.NetworkFlags(), NetUseVendor | NetUseDns);
    EXPECT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(home.Read("CORVANE.INI"), kIni);
}

} // namespace
} // namespace corvane
