/*
 * Checks the step before a form is sent: `PrepareAsk` refuses when forms are disabled, fetches
 * missing attributes, runs the dialog and stores the answers in the item. The fixture supplies an
 * item with a form and settings that enable it; the tests vary the flags, the settings and the
 * scripted dialog answers.
 */
#include "config/gopher_setup.h"
#include "gplus/ask_line.h"
#include "items/gopher_item.h"
#include "net/connection_table.h"
#include "support/scripted_desktop.h"
#include "support/scripted_server.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

class PrepareAskTest : public ::testing::Test {
protected:
    PrepareAskTest() : item('0', "Form", 70, "127.0.0.1", "/form") {
        item.flags |= GopherPlus | HasAsk;
        settings.FetchAttributes = AttrProcessAsk | AttrAskFilesText;
    }

    test::TempHome home;
    test::ScriptedDesktop desktop;
    CGopherDocItem item;
    CGopherSetup settings;
};

TEST_F(PrepareAskTest, DisabledFormIsRefused) {
    item.flags |= AttributesFetched;
    item.Attributes().askBlock.push_back(ParseAskLine("Ask: Name?"));
    // Replaces the fixture's setting, so the refusal comes from the settings although the form
    // itself is ready.
    settings.FetchAttributes = 34;
    EXPECT_FALSE(item.PrepareAsk(settings));
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].text,
              "This item requires ASK Block processing\nWhich is currently disabled");
    EXPECT_EQ(desktop.boxes[0].caption, kSorryCaption);
    EXPECT_EQ(desktop.boxes[0].icon, BoxIcon::Warning);
    EXPECT_TRUE(desktop.dialogs.empty());
}

TEST_F(PrepareAskTest, FetchedFormRunsTheDialog) {
    item.flags |= AttributesFetched;
    item.Attributes().askBlock.push_back(ParseAskLine("Ask: Name?\tJoe"));
    // One dialog answer is queued for two calls; the second dialog finds none and counts as
    // cancelled.
    desktop.dialogAnswers.push_back(DialogValues{{101, "Ann"}});
    EXPECT_TRUE(item.PrepareAsk(settings));
    EXPECT_EQ(item.AttributesOrEmpty().askBlock[0].answer, "Ann");
    EXPECT_FALSE(item.PrepareAsk(settings)); // cancelled
    // Cancelling keeps the earlier answer and does not fall back to the default "Joe".
    EXPECT_EQ(item.AttributesOrEmpty().askBlock[0].answer, "Ann");
    EXPECT_EQ(desktop.dialogs.size(), 2u);
    EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(PrepareAskTest, AttributesAreFetchedFirst) {
    test::ScriptedServer server(test::Reply("+-1\r\n"
                                            "+INFO: 0Form\t/form\t127.0.0.1\t70\t?\r\n"
                                            "+ASK:\r\n"
                                            " Ask: Name?\tJoe\r\n"
                                            " Frob: dropped\r\n"
                                            " Choose: Format?\tText\tPS\r\n"
                                            ".\r\n"));
    item.port = server.port();
    EXPECT_FALSE(item.PrepareAsk(settings)); // the dialog is cancelled
    EXPECT_EQ(server.Received(0), "/form\t!\r\n");
    EXPECT_TRUE(item.Has(AttributesFetched));
    ASSERT_EQ(desktop.dialogs.size(), 1u);
    const auto& controls = desktop.dialogs[0].controls;
    // Two controls for the name, two choices and their prompt, and two buttons make seven. The
    // unknown "Frob" line adds none.
    ASSERT_EQ(controls.size(), 7u);
    EXPECT_EQ(controls[0].text, " Name?");
    EXPECT_EQ(controls[1].text, "Joe");
    EXPECT_EQ(controls[2].text, "Text");
    EXPECT_EQ(controls[4].text, " Format?");
}

TEST_F(PrepareAskTest, NoDialogWhenAttributesCannotBeHad) {
    // The complement is an int after promotion, hence the cast back to the width of the flags.
    item.flags &= static_cast<uint16_t>(~GopherPlus); // the fetch does nothing
    EXPECT_FALSE(item.PrepareAsk(settings));
    EXPECT_TRUE(desktop.dialogs.empty());
}

} // namespace
} // namespace corvane
