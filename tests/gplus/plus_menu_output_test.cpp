// What a Gopher+ menu shows of its items' attributes, read over a scripted
// server and compared with a fixture: the marker and attribute pop-ups,
// the admin and abstract boxes, the views with their languages and sizes,
// the ASK questions and their dialog, and the view chosen by weight.
#include "browser/menu_lines.h"
#include "config/gopher_setup.h"
#include "gplus/attribute_menus.h"
#include "items/gopher_item.h"
#include "items/gopher_menu.h"
#include "retrieval/plus_memory.h"
#include "support/scripted_desktop.h"
#include "support/scripted_server.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <fstream>

namespace corvane::test {
namespace {

const std::string kFixtures = std::string(CORVANE_TEST_SOURCE_DIR) + "/fixtures/plusmenu/";

// The null is tested first because a std::string must not be built from a null pointer; "-" then
// stands for no image.
std::string Image(ImageRef image) {
    return image ? image : "-";
}

// Gives, for example, `0|Paper|/paper|host|70|+`. A zero mark adds nothing, since a one-character
// string made from it would put a NUL byte into the text.
std::string FieldsText(const ItemFields& f) {
    return std::string(1, f.type) + "|" + std::string(f.displayName) + "|" +
           std::string(f.selector) + "|" + std::string(f.host) + "|" + std::to_string(f.port) +
           "|" + (f.mark ? std::string(1, f.mark) : "");
}

std::string ItemText(const CGopherItem& item) {
    return FieldsText(ItemFieldsOf(item)) + " flags " + std::to_string(item.flags) + " marker " +
           Image(item.GetMarker()) + "/" + Image(item.GetMarkerPressed());
}

// Goes through LineOf and not At, so a line can be described before its item is opened.
std::string LineText(const CGopherMenu& menu, int index) {
    const MenuLine line = LineOf(menu, index);
    return FieldsText(line.fields) + " icon " + Image(line.icon) + " marker " + Image(line.marker);
}

// Walks depth first: a submenu follows its entry directly, two blanks deeper, so the nesting can
// be read from the fixture.
void PutEntries(std::string& out, const std::vector<PopupEntry>& entries,
                const std::string& indent) {
    for (const PopupEntry& entry : entries) {
        out += indent + std::to_string(entry.id) + " [" + entry.text + "]\n";
        PutEntries(out, entry.submenu, indent + "  ");
    }
}

// Turns a fetched menu into one text that can be compared with a file. Read fetches and walks the
// menu, Describe writes out one item, and Popup and Boxes capture what that item hands to the
// desktop.
class PlusMenuOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // This memory is not part of the fixture, so an earlier test could have left something in
        // it.
        ForgetAttributeListingServers();
        home.Write("CORVANE.INI", ReadFile(kFixtures + "CORVANE.INI"));
    }

    // The pop-up the item shows from `show`, as the desktop was handed it.
    std::string Popup(const std::function<int()>& show, const std::string& indent) {
        // Cleared first so that the text holds only what `show` brings up; the number `show`
        // returns is not used.
        desktop.popups.clear();
        show();
        std::string out;
        for (const auto& entries : desktop.popups)
            PutEntries(out, entries, indent);
        return out;
    }

    // The boxes `show` puts up.
    std::string Boxes(const std::function<void()>& show, const std::string& indent) {
        desktop.boxes.clear();
        show();
        std::string out;
        for (const RecordedBox& box : desktop.boxes)
            out += indent + box.caption + ": [" + box.text + "]\n";
        return out;
    }

    // The parts come in the order of the fixture file, so moving or adding one means changing that
    // file too.
    std::string Describe(CGopherItem& item) {
        std::string out = "  item " + ItemText(item) + "\n";
        out += "  marker menu\n" + Popup([&] { return item.ShowMarkerMenu(0, 0); }, "    ");
        out += "  attribute menu\n" + Popup([&] { return item.ShowAttributeMenu(0, 0); }, "    ");
        out += Boxes([&] { item.ShowAdmin(settings, -1); }, "  admin ");
        out += Boxes([&] { item.ShowAbstract(settings, -1); }, "  abstract ");
        const GopherPlusAttributes& a = item.AttributesOrEmpty();
        for (const CGopherView& v : a.views)
            out += "  view [" + v.viewType + "] [" + v.language + "] [" + v.sizeText + "] [" +
                   v.languageName + "] " + std::to_string(v.sizeBytes) + "\n";
        for (const CGopherAskItem& q : a.askBlock)
            out += "  ask " + std::to_string(q.kind) + " [" + q.prompt + "] [" + q.answer + "] [" +
                   q.defaultText + "]\n";
        // Either header item may be missing and then gives no line. The raw pointers only borrow;
        // the attributes keep ownership.
        for (const auto& [name, header] : {std::pair{"admin item ", a.adminItem.get()},
                                           std::pair{"abstract item ", a.abstractItem.get()}})
            if (header)
                out += "  " + std::string(name) + ItemText(*header) + "\n";
        // The dialog is prepared only when the questions have been read in. Positions and sizes go
        // into the text, so a change of layout shows up as well.
        if (item.Has(HasAsk) && item.Has(AttributesFetched)) {
            desktop.dialogs.clear();
            item.PrepareAsk(settings);
            for (const RuntimeDialog& dialog : desktop.dialogs) {
                out += "  ask dialog [" + dialog.caption + "] " + std::to_string(dialog.width) +
                       "x" + std::to_string(dialog.height) + "\n";
                for (const DialogControl& c : dialog.controls)
                    out += "    " + c.className + " " + std::to_string(c.id) + " " +
                           std::to_string(c.style) + " [" + c.text + "] " + std::to_string(c.x) +
                           "," + std::to_string(c.y) + " " + std::to_string(c.width) + "x" +
                           std::to_string(c.height) + "\n";
            }
        }
        out += "  best view " + std::to_string(item.ChooseBestView()) + "\n";
        return out;
    }

    // The menu read from the fixture's replies, the second one sent in
    // pieces of `pieceSize` bytes (0: at once), described line by line.
    std::string Read(size_t pieceSize) {
        desktop.boxes.clear();
        // Replies are served in a fixed order: first the plain menu, then the answer to the same
        // selector with `$`, which asks for the attributes of all entries at once.
        ScriptedServer server(std::vector<ServerScript>{
            Reply(ReadFile(kFixtures + "plain.txt")),
            Reply(ReadFile(kFixtures + "attributes.txt"), pieceSize, pieceSize ? 1 : 0)});
        CGopherDirItem dir("Top", server.port(), "127.0.0.1", "/dir");
        std::unique_ptr<CGopherMenu> menu =
            dir.FetchMenu(settings, "application/gopher-menu", "", false);
        // Returning a short text makes a failed fetch show up as a difference from the fixture and
        // not as a crash.
        if (!menu)
            return "no menu";
        EXPECT_EQ(server.Connections(), 2);
        EXPECT_EQ(server.Received(1), "/dir\t$\r\n");
        EXPECT_TRUE(desktop.boxes.empty());

        // Lines are drawn before any item is opened, then the items are opened.
        std::string out = "has gopher+ items " + std::to_string(menu->hasGopherPlusItems) + "\n";
        for (int i = 0; i < menu->Count(); ++i)
            out += "line " + LineText(*menu, i) + "\n";
        for (int i = 0; i < menu->Count(); ++i) {
            CGopherItem* item = menu->At(i);
            if (!item)
                return out + "no item " + std::to_string(i);
            out += "entry " + std::to_string(i) + "\n" + Describe(*item);
            // Written again after the item was opened, so whatever opening changes in the line can
            // be compared with the first listing.
            out += "  line " + LineText(*menu, i) + "\n";
        }
        // A clone carries the same attributes.
        std::unique_ptr<CGopherItem> clone = menu->At(0)->Clone();
        return out + "clone of entry 0\n" + Describe(*clone);
    }

    TempHome home;
    ScriptedDesktop desktop;
    CGopherSetup settings;
};

TEST_F(PlusMenuOutputTest, AttributesShowAsBefore) {
    const std::string expected = ReadFile(kFixtures + "popups.txt");
    // Pieces that split headers, lines and entries across receives.
    for (const size_t pieceSize : {0, 7, 61}) {
        SCOPED_TRACE(pieceSize);
        const std::string out = Read(pieceSize);
        const std::string actual = std::string(CORVANE_TEST_BINARY_DIR) + "/plusmenu_popups.txt";
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the comparison names it.
        std::ofstream(actual, std::ios::binary) << out;
        EXPECT_EQ(out, expected) << "what came out is in " << actual;
    }
}

} // namespace
} // namespace corvane::test
