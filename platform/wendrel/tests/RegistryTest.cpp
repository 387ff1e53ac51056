/*
 * Checks the window registry that CWindowMgr lookups go through. One shared layout is loaded onto
 * the test sheet, and the tests ask for windows by slash-joined full names, by aliases from
 * RegName and RegPrefix user strings or AddPrefixAlias, and by names given in code. Lookups must
 * answer null rather than throw for unknown names. Destroying a window must drop every name it was
 * indexed under, so that a reload can reuse those names. The sheet's own name, TestSheet, is not
 * part of any registered path.
 */
#include "ToolkitEnv.h"

namespace wendrel_test {
namespace {

using RegistryTest = ToolkitTest;

// The layout holds two windows named Page1 and two named ItemSlot3. One pair sits under the tab
// control and one directly under the root, and the second ItemSlot3 also carries a RegName alias.
// Only full paths can tell these windows apart.
const char* const kBagLayout = R"(<?xml version="1.0" encoding="UTF-8"?>
<GUILayout version="4">
  <Window type="DefaultWindow" name="PlayerItemFrame">
    <Property name="Area" value="{{0,100},{0,100},{0,400},{0,400}}"/>
    <Window type="GameLook/FrameWindow" name="Frame">
      <Property name="Area" value="{{0,0},{0,0},{1,0},{1,0}}"/>
      <Window type="GameLook/Button" name="CloseButton"/>
    </Window>
    <Window type="GameLook/TabControl" name="Tabs">
      <Property name="Area" value="{{0,0},{0,30},{1,0},{1,0}}"/>
      <Window type="DefaultWindow" name="Page1">
        <Property name="Text" value="第一页"/>
        <Window type="GameLook/ItemSlot" name="ItemSlot3"/>
      </Window>
    </Window>
    <Window type="DefaultWindow" name="Page1">
      <Window type="GameLook/ItemSlot" name="ItemSlot3">
        <UserString name="RegName" value="PlayerItemFrame/ItemSlot03"/>
      </Window>
    </Window>
  </Window>
</GUILayout>)";

// Each case pairs a full name with the local name the found window must have, and every window
// found must lie inside the loaded tree. A null expectation must give null from GetWindow and
// false from IsWindowPresent.
TEST_F(RegistryTest, WindowsAreFoundByTheirFullNamesAndMissingOnesAreNull) {
    CEGUI::Window* root = Load(kBagLayout);
    ASSERT_NE(root, nullptr);
    struct Case {
        const char* name;
        const char* expectLocalName;  // null: not registered
    };
    // "PlayerItemFrame/ItemSlot03" reaches the ItemSlot3 that carries the RegName user string,
    // while "PlayerItemFrame/Tabs/Page1/ItemSlot3" reaches the copy inside the tab control.
    const std::vector<Case> kCases{
        {"PlayerItemFrame", "PlayerItemFrame"},
        {"PlayerItemFrame/Frame/CloseButton", "CloseButton"},
        {"PlayerItemFrame/Page1/ItemSlot3", "ItemSlot3"},
        {"PlayerItemFrame/ItemSlot03", "ItemSlot3"},  // a name the nesting does not give
        // Tab pages sit inside CEGUI's internal pane; the code's path skips it.
        {"PlayerItemFrame/Tabs/Page1/ItemSlot3", "ItemSlot3"},
        // Internal windows are not indexed, under either spelling.
        {"PlayerItemFrame/Frame/__auto_titlebar__", nullptr},
        {"PlayerItemFrame/Tabs/__auto_TabPane__", nullptr},
        // Lookups run on the registry, never on CEGUI's throwing path search.
        {"PlayerItemFrame/NoSuchWidget", nullptr},
        {"GUIRoot/PlayerItemFrame", nullptr},
        {"TestSheet/PlayerItemFrame", nullptr},
        {"", nullptr},
    };
    for (const Case& c : kCases) {
        CEGUI::Window* w = nullptr;
        // EXPECT_NO_THROW wraps the call, so a throwing lookup fails only that case and leaves w
        // null instead of aborting the loop.
        EXPECT_NO_THROW(w = CEGUI::CWindowMgr::GetWindow(c.name)) << c.name;
        if (c.expectLocalName) {
            ASSERT_NE(w, nullptr) << c.name;
            EXPECT_EQ(w->getName(), c.expectLocalName);
            // The ancestor check rules out a window with the same local name found outside this
            // layout.
            EXPECT_TRUE(w == root || w->isAncestor(root)) << c.name;
            EXPECT_TRUE(CEGUI::CWindowMgr::IsWindowPresent(c.name));
        } else {
            EXPECT_EQ(w, nullptr) << c.name;
            EXPECT_FALSE(CEGUI::CWindowMgr::IsWindowPresent(c.name));
        }
    }
    // The two "ItemSlot3" windows are different windows.
    EXPECT_NE(CEGUI::CWindowMgr::GetWindow("PlayerItemFrame/Page1/ItemSlot3"),
              CEGUI::CWindowMgr::GetWindow("PlayerItemFrame/Tabs/Page1/ItemSlot3"));
}

// Destroying a leaf must shrink the registry by exactly one entry and leave its parent findable.
// Destroying the root must remove every name beneath it, and a reload must register the same names
// again for the new windows.
TEST_F(RegistryTest, DestroyedWindowsLeaveTheRegistry) {
    CEGUI::Window* root = Load(kBagLayout);
    ASSERT_NE(root, nullptr);
    // reg is the process-wide singleton, so Size() counts every registered name; the check only
    // compares the counts before and after.
    auto& reg = wendrel::CWindowRegistry::Instance();
    const size_t before = reg.Size();

    CEGUI::Window* close = CEGUI::CWindowMgr::GetWindow("PlayerItemFrame/Frame/CloseButton");
    ASSERT_NE(close, nullptr);
    CEGUI::CWindowMgr::DestroyWindow(close);
    EXPECT_EQ(CEGUI::CWindowMgr::GetWindow("PlayerItemFrame/Frame/CloseButton"), nullptr);
    // before - 1: CloseButton is expected to hold exactly one entry, so one destroy removes one
    // name.
    EXPECT_EQ(reg.Size(), before - 1);
    EXPECT_NE(CEGUI::CWindowMgr::GetWindow("PlayerItemFrame/Frame"), nullptr);

    // Destroying the root takes every descendant, aliases included, out of the index.
    CEGUI::CWindowMgr::DestroyWindow(root);
    // The windows pending deletion are flushed before the names are checked and the layout is
    // loaded again.
    CEGUI::CWindowMgr::CleanDeadPool();
    // The list covers the root, an inner frame, both ItemSlot3 windows and the RegName alias.
    for (const char* name : {"PlayerItemFrame", "PlayerItemFrame/Frame",
                             "PlayerItemFrame/Page1/ItemSlot3", "PlayerItemFrame/ItemSlot03",
                             "PlayerItemFrame/Tabs/Page1/ItemSlot3"})
        EXPECT_EQ(CEGUI::CWindowMgr::GetWindow(name), nullptr) << name;

    // Loading the layout again gives fresh windows under the same names.
    CEGUI::Window* again = Load(kBagLayout);
    ASSERT_NE(again, nullptr);
    // again must be the window now registered as PlayerItemFrame, which shows the old entry was
    // replaced rather than left pointing at the destroyed root.
    EXPECT_EQ(CEGUI::CWindowMgr::GetWindow("PlayerItemFrame"), again);
    EXPECT_NE(CEGUI::CWindowMgr::GetWindow("PlayerItemFrame/ItemSlot03"), nullptr);
}

// There are two ways to add a second prefix. AddPrefixAlias maps names under FuncBar0Frame also
// under FuncbarFrame0/, and a RegPrefix user string on a layout's root does the same for
// FuncBar1Frame. Both spellings must give the same window.
TEST_F(RegistryTest, WidgetsAreAlsoIndexedUnderTheCodesPrefix) {
    const char* const layout = R"(<GUILayout version="4">
      <Window type="DefaultWindow" name="FuncBar0Frame">
        <Window type="GameLook/Button" name="Btn1"/>
        <Window type="DefaultWindow" name="Row"><Window type="GameLook/Button" name="Btn2"/></Window>
      </Window></GUILayout>)";
    // The alias is added before Load, ahead of the windows it covers. Its target ends in a slash
    // and the RegPrefix value below does not, yet both give "…/Btn1".
    wendrel::CWindowRegistry::Instance().AddPrefixAlias("FuncBar0Frame", "FuncbarFrame0/");
    CEGUI::Window* root = Load(layout);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(CEGUI::CWindowMgr::GetWindow("FuncbarFrame0/Btn1"),
              CEGUI::CWindowMgr::GetWindow("FuncBar0Frame/Btn1"));
    // Btn2 sits under Row, so the alias keeps the nesting below the root: FuncbarFrame0/Row/Btn2.
    EXPECT_NE(CEGUI::CWindowMgr::GetWindow("FuncbarFrame0/Row/Btn2"), nullptr);
    // The prefix alone, without its slash, names the root itself.
    EXPECT_EQ(CEGUI::CWindowMgr::GetWindow("FuncbarFrame0"), root);

    // A layout can say it by itself.
    const char* const own = R"(<GUILayout version="4">
      <Window type="DefaultWindow" name="FuncBar1Frame">
        <UserString name="RegPrefix" value="FuncbarFrame1"/>
        <Window type="GameLook/Button" name="Btn1"/>
      </Window></GUILayout>)";
    ASSERT_NE(Load(own), nullptr);
    EXPECT_EQ(CEGUI::CWindowMgr::GetWindow("FuncbarFrame1/Btn1"),
              CEGUI::CWindowMgr::GetWindow("FuncBar1Frame/Btn1"));
    // This check is needed because the EQ above would also pass if both lookups returned null.
    EXPECT_NE(CEGUI::CWindowMgr::GetWindow("FuncbarFrame1/Btn1"), nullptr);
}

// Load's prefix is joined to the root's CEGUI name with no separator, so "GiftItem0" +
// "ScripItemFrame" gives "GiftItem0ScripItemFrame", and the children are found under that name.
// Two loads with different prefixes give two separate trees side by side.
TEST_F(RegistryTest, NamePrefixesSpellEveryNameAsTheOlderToolkitDid) {
    const char* const gift = R"(<GUILayout version="4">
      <Window type="DefaultWindow" name="ScripItemFrame">
        <Window type="GameLook/StaticImage" name="Icon"/>
      </Window></GUILayout>)";
    // Two copies of one layout side by side under one parent.
    CEGUI::Window* first = Load(gift, "GiftItem0");
    CEGUI::Window* second = Load(gift, "GiftItem1");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->getName(), "GiftItem0ScripItemFrame");
    EXPECT_EQ(CEGUI::CWindowMgr::GetWindow("GiftItem0ScripItemFrame"), first);
    // The parent check ties the Icon found by the second prefixed path to the second copy rather
    // than the first.
    EXPECT_EQ(CEGUI::CWindowMgr::GetWindow("GiftItem1ScripItemFrame/Icon")->getParent(), second);
    EXPECT_NE(CEGUI::CWindowMgr::GetWindow("GiftItem0ScripItemFrame/Icon"),
              CEGUI::CWindowMgr::GetWindow("GiftItem1ScripItemFrame/Icon"));
    // A prefix that cannot be part of a CEGUI name still spells the registry's names.
    CEGUI::Window* third = CEGUI::CWindowMgr::LoadWindowLayoutFromString(gift, "Bar/");
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->getName(), "ScripItemFrame");
    EXPECT_EQ(CEGUI::CWindowMgr::GetWindow("Bar/ScripItemFrame/Icon")->getParent(), third);
    CEGUI::CWindowMgr::DestroyWindow(third);
}

// A name without a slash, dots included, is kept whole as one key. With a slash, the CEGUI window
// takes only the part after it (Overlay), while the whole string stays the lookup key. An unknown
// type throws CEGUI::Exception, and destroying each window removes its key.
TEST_F(RegistryTest, WindowsCreatedInCodeKeepTheNameTheyWereGiven) {
    CEGUI::Window* w = CEGUI::CWindowMgr::CreateWnd("GameLook/ImageButton", "HintFrame.layoutFlashWnd0");
    EXPECT_EQ(CEGUI::CWindowMgr::GetWindow("HintFrame.layoutFlashWnd0"), w);
    CEGUI::Window* nested = CEGUI::CWindowMgr::CreateWnd("DefaultWindow", "SomeFrame/Overlay");
    EXPECT_EQ(nested->getName(), "Overlay");
    EXPECT_EQ(CEGUI::CWindowMgr::GetWindow("SomeFrame/Overlay"), nested);
    EXPECT_THROW(CEGUI::CWindowMgr::CreateWnd("GameLook/NoSuchType", "X"), CEGUI::Exception);
    CEGUI::CWindowMgr::DestroyWindow(w);
    CEGUI::CWindowMgr::DestroyWindow(nested);
    EXPECT_EQ(CEGUI::CWindowMgr::GetWindow("HintFrame.layoutFlashWnd0"), nullptr);
    EXPECT_EQ(CEGUI::CWindowMgr::GetWindow("SomeFrame/Overlay"), nullptr);
}

}  // namespace
}  // namespace wendrel_test
