/*
 * Checks that classes can be found and made by name at run time. A lookup gives a pointer to a
 * class record or null, and CreateObject turns a name into an owned object of the requested type.
 * The registry is shared by both tests, so the second one relies on the core names being taken
 * already.
 */
#include "config/gopher_setup.h"
#include "items/gopher_menu.h"
#include "items/runtime_class.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(RuntimeClass, CoreClassesAreMadeByName) {
    for (const char* name : {"CGopherItem", "CGopherList", "CGopherSetup"}) {
        const RuntimeClass* c = FindRuntimeClass(name);
        ASSERT_NE(c, nullptr) << name;
        EXPECT_EQ(c->name, name);
        EXPECT_EQ(c->schema, 0);
    }
    EXPECT_EQ(FindRuntimeClass("cgopheritem"), nullptr);
    EXPECT_EQ(FindRuntimeClass("CGopherMenu"), nullptr);

    std::unique_ptr<CGopherItem> item = CreateObject<CGopherItem>("CGopherItem");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->type, 0);
    EXPECT_EQ(item->displayName, "");
    EXPECT_EQ(item->icon, nullptr);
    EXPECT_TRUE(item->AttributesOrEmpty().views.empty());
    std::unique_ptr<CGopherList> list = CreateObject<CGopherList>("CGopherList");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->Count(), 0u);

    test::TempHome home;
    // The file has to exist before the object is made: MenuRetain is expected to be 5 straight
    // after creation, with no separate load call.
    home.Write("CORVANE.INI", "[Menus]\nMenuRetain=5\n");
    std::unique_ptr<CGopherSetup> setup = CreateObject<CGopherSetup>("CGopherSetup");
    ASSERT_TRUE(setup);
    EXPECT_EQ(setup->MenuRetain, 5);

    // Asking for the wrong type gives nothing rather than a bad cast.
    EXPECT_EQ(CreateObject<CGopherList>("CGopherItem"), nullptr);
}

struct Sample {
    int value = 7;
};

TEST(RuntimeClass, RegistersOnce) {
    EXPECT_TRUE(RegisterRuntimeClass<Sample>("Sample"));
    EXPECT_FALSE(RegisterRuntimeClass<Sample>("Sample"));
    // The name alone decides. CGopherItem is taken, so offering another type under it is refused
    // and the first record stays.
    EXPECT_FALSE(RegisterRuntimeClass<CGopherList>("CGopherItem"));
    const RuntimeClass* found = FindRuntimeClass("CGopherItem");
    std::unique_ptr<Sample> sample = CreateObject<Sample>("Sample");
    ASSERT_TRUE(sample);
    EXPECT_EQ(sample->value, 7);
    EXPECT_EQ(FindRuntimeClass("CGopherItem"), found); // records stay put
}

} // namespace
} // namespace corvane
