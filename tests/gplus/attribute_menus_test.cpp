/*
 * Drives a gopher item's pop-up menus and its admin and abstract boxes through a scripted desktop,
 * with no server involved. The tests fill the item's attributes by hand, queue the id the user is
 * to pick, call a Show method, then check the returned id and what the desktop recorded. Popups
 * and boxes pile up in order of appearance, so a later call is read at the next index.
 */
#include "config/gopher_setup.h"
#include "gplus/attribute_menus.h"
#include "items/gopher_item.h"
#include "support/scripted_desktop.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

// "text=id" per entry, sub-menus in brackets.
std::string Layout(const std::vector<PopupEntry>& entries) {
    std::string text;
    for (const PopupEntry& e : entries) {
        if (!text.empty())
            text += " | ";
        // The id stays in the text even for an entry that opens a sub-menu, so such a head reads
        // "Admin menu=0 [...]".
        text += e.text + "=" + std::to_string(e.id);
        if (!e.submenu.empty())
            text += " [" + Layout(e.submenu) + "]";
    }
    return text;
}

CGopherView View(const std::string& type, const std::string& languageName,
                 const std::string& size) {
    CGopherView v;
    v.viewType = type;
    v.languageName = languageName;
    v.sizeText = size;
    return v;
}

TEST(AttributeMenus, AttributeMenuLayout) {
    ScriptedDesktop desktop;
    CGopherItem item('0', "Paper", 70, "h", "/p");
    // No answer is queued, so the call returns 0 for "nothing chosen". The menu still has its two
    // fixed entries.
    EXPECT_EQ(item.ShowAttributeMenu(3, 4), 0);
    ASSERT_EQ(desktop.popups.size(), 1u);
    EXPECT_EQ(Layout(desktop.popups[0]), "Info=153 | Copy URL=905");

    item.Attributes().adminText = "Admin: A\n";
    item.Attributes().adminItem = std::make_shared<CGopherItem>('1', "Admin menu", 70, "h", "/a");
    // The views belong to the admin item, not to the paper, so they hang below its entry. Their
    // ids follow the 610 of the admin text: 611, then 612.
    item.AttributesOrEmpty().adminItem->Attributes().views = {
        View("text/plain", "English", "<2K>"), View("application/postscript", "", "")};
    item.Attributes().abstractText = "About.\n";
    item.Attributes().abstractItem = std::make_shared<CGopherItem>('0', "About", 70, "h", "/b");
    desktop.popupAnswers = {612};
    EXPECT_EQ(item.ShowAttributeMenu(3, 4), 612);
    // View text is type, tab, space, language, space, size. The separators stay when language and
    // size are empty, hence the tab and two spaces before "=612". The abstract item has no views,
    // so it is a plain entry.
    EXPECT_EQ(Layout(desktop.popups[1]),
              "Info=153 | Admin=610 | Admin menu=0 [text/plain\t English <2K>=611 | "
              "application/postscript\t  =612] | Abstract=650 | About=651 | Copy URL=905");
}

TEST(AttributeMenus, MarkerAndViewMenus) {
    ScriptedDesktop desktop;
    CGopherItem item('0', "Paper", 70, "h", "/p");
    item.flags = GopherPlus;
    desktop.popupAnswers = {250};
    EXPECT_EQ(item.ShowMarkerMenu(0, 0), 250);
    EXPECT_EQ(Layout(desktop.popups[0]), "Fetch Attributes=250");

    // Five views more than the menu holds: ids run from 251 to 270, and the last five are left out
    // of the menu but stay in the item.
    for (int i = 0; i < 25; ++i)
        item.Attributes().views.push_back(View("type/" + std::to_string(i), "Lang", "<1k>"));
    // This mark switches the same call from offering the fetch to listing the views.
    item.MarkAttributesFetched();
    desktop.popupAnswers = {270};
    EXPECT_EQ(item.ShowMarkerMenu(0, 0), 270);
    const std::vector<PopupEntry>& views = desktop.popups[1];
    ASSERT_EQ(views.size(), 20u);
    EXPECT_EQ(views[0].text, "type/0\t Lang <1k>");
    EXPECT_EQ(views[0].id, 251);
    EXPECT_EQ(views[19].text, "type/19\t Lang <1k>");
    EXPECT_EQ(views[19].id, 270);
    EXPECT_EQ(item.AttributesOrEmpty().views.size(), 25u);
}

TEST(AttributeMenus, WithoutDesktopNothingIsChosen) {
    CGopherItem item('0', "Paper", 70, "h", "/p");
    EXPECT_EQ(item.ShowAttributeMenu(0, 0), 0);
    EXPECT_EQ(item.ShowViewMenu(0, 0), 0);
}

TEST(AttributeMenus, AdminAndAbstractTexts) {
    TempHome home;
    ScriptedDesktop desktop;
    CGopherSetup settings;
    CGopherItem item('0', "Paper", 70, "h", "/p");
    // Index -1 asks for the item's own text. While that text is empty, no box may appear.
    item.ShowAdmin(settings, -1);
    item.ShowAbstract(settings, -1);
    item.ShowAdmin(settings, 0); // no admin item: nothing happens
    EXPECT_TRUE(desktop.boxes.empty());

    item.Attributes().adminText = "Admin: A\nMod-Date: B\n";
    item.Attributes().abstractText = "A short paper.\n";
    item.ShowAdmin(settings, -1);
    item.ShowAbstract(settings, -1);
    ASSERT_EQ(desktop.boxes.size(), 2u);
    EXPECT_EQ(desktop.boxes[0].text, "Admin: A\nMod-Date: B\n");
    EXPECT_EQ(desktop.boxes[0].caption, "Information");
    EXPECT_EQ(desktop.boxes[0].icon, BoxIcon::Information);
    EXPECT_EQ(desktop.boxes[1].text, "A short paper.\n");
}

} // namespace
} // namespace corvane::test
