/*
 * Exercises the game's own widgets and window extras on the test sheet. These include the rich
 * edit's runs, wrapping, pictures, scrolling and link clicks, the pickup control's restore,
 * windows glued to a tool window, and the popup menu. They also cover effect frames, per-window
 * alarms and particles, the right-click-close flag and imagesets built from image files. Each test
 * drives input and time by hand through CSystem's inject calls. Widgets hang off the sheet and go
 * with it at teardown unless a test destroys them earlier.
 */
#include <algorithm>
#include <cmath>

#include "ToolkitEnv.h"

namespace wendrel_test {
namespace {

using WidgetTest = ToolkitTest;

// Builds a rich-edit run whose start and length count characters of the text. Here type 1 with an
// imageset and image makes a picture run, and type 3 makes a run that fires EventRichLink.
CEGUI::STRU_RICH_ITEM Item(uint8_t type, uint32_t start, uint32_t length, uint32_t colour = 0xFFFFFFFF) {
    CEGUI::STRU_RICH_ITEM r;
    r.type = type;
    r.start = start;
    r.length = length;
    r.colour = colour;
    return r;
}

// w and h go into the offset parts of the UDims, so the size is in absolute pixels whatever the
// parent's size.
CEGUI::CRichEdit* MakeRichEdit(CEGUI::Window* parent, float w, float h) {
    auto* edit = static_cast<CEGUI::CRichEdit*>(
        CEGUI::CWindowMgr::CreateWnd("GameLook/RichEdit", "NpcTalkFrame/Text"));
    edit->setArea(CEGUI::URect(CEGUI::UDim(0, 0), CEGUI::UDim(0, 0), CEGUI::UDim(0, w), CEGUI::UDim(0, h)));
    parent->addChild(edit);
    return edit;
}

TEST_F(WidgetTest, RichEditKeepsRunsThroughInsertsAndPlaceholders) {
    CEGUI::CRichEdit* edit = MakeRichEdit(Sheet(), 300, 200);
    // Four characters with two runs: [0,2) coloured and [2,4) of type 2.
    edit->StreamIn(L"去找铁匠", {Item(0, 0, 2, 0xFFFF0000), Item(2, 2, 2, 0xFF00FF00)});
    ASSERT_EQ(edit->GetItems().size(), 2u);

    // Inserting inside the link splits it around the new run.
    edit->StreamIn(L"老", {Item(0, 0, 1, 0xFF0000FF)}, 3);
    EXPECT_EQ(edit->StreamOut(), L"去找铁老匠");
    struct Want {
        uint8_t type;
        uint32_t start, length, colour;
    };
    const std::vector<Want> kAfterInsert{
        {0, 0, 2, 0xFFFF0000}, {2, 2, 1, 0xFF00FF00}, {0, 3, 1, 0xFF0000FF}, {2, 4, 1, 0xFF00FF00}};
    ASSERT_EQ(edit->GetItems().size(), kAfterInsert.size());
    for (size_t i = 0; i < kAfterInsert.size(); ++i) {
        EXPECT_EQ(edit->GetItems()[i].type, kAfterInsert[i].type) << i;
        EXPECT_EQ(edit->GetItems()[i].start, kAfterInsert[i].start) << i;
        EXPECT_EQ(edit->GetItems()[i].length, kAfterInsert[i].length) << i;
        EXPECT_EQ(edit->GetItems()[i].colour, kAfterInsert[i].colour) << i;
    }

    // Placeholders stretch the run they sit in and shift the later ones.
    edit->AddTransMeaning(L"%1", L"小明");
    edit->StreamIn(L"你好%1，再见", {Item(0, 0, 4, 0xFF111111), Item(2, 5, 2)});
    EXPECT_EQ(edit->StreamOut(), L"你好小明，再见");
    ASSERT_EQ(edit->GetItems().size(), 2u);
    EXPECT_EQ(edit->GetItems()[0].length, 4u);
    EXPECT_EQ(edit->GetItems()[1].start, 5u);

    // Runs beyond the text or overlapping earlier ones are clipped, never trusted.
    edit->StreamIn(L"abc", {Item(0, 0, 2), Item(2, 1, 10), Item(3, 7, 2)});
    ASSERT_EQ(edit->GetItems().size(), 2u);
    EXPECT_EQ(edit->GetItems()[1].start, 2u);
    EXPECT_EQ(edit->GetItems()[1].length, 1u);

    // The reset must clear the text, the runs and the line layout.
    edit->ResetContent();
    EXPECT_TRUE(edit->StreamOut().empty());
    EXPECT_TRUE(edit->GetItems().empty());
    EXPECT_EQ(edit->GetLineCount(), 0u);
}

// The 990 px rectangle fits the whole text on one line. The 100 px one must need more than two
// lines, stay within 100 px and keep its top-left at (10, 20).
TEST_F(WidgetTest, RichEditWrapsToTheWidthItIsGiven) {
    CEGUI::CRichEdit* edit = MakeRichEdit(Sheet(), 300, 200);
    edit->StreamIn(L"这是一段很长的任务说明文字，需要在窄的窗口里换行显示。", {});
    const float line = edit->GetLineHeight();
    ASSERT_GT(line, 0.0f);
    const CEGUI::Rectf wide = edit->CalculateTextRect(CEGUI::Rectf(10, 20, 1000, 500));
    const CEGUI::Rectf narrow = edit->CalculateTextRect(CEGUI::Rectf(10, 20, 110, 500));
    EXPECT_FLOAT_EQ(wide.getHeight(), line);
    EXPECT_GT(narrow.getHeight(), 2 * line);
    EXPECT_LE(narrow.getWidth(), 100.0f);
    EXPECT_EQ(narrow.left(), 10.0f);
    EXPECT_EQ(narrow.top(), 20.0f);
    // Latin words are not cut when they fit a line.
    edit->StreamIn(L"abcd abcd abcd abcd", {});
    const float alpha = CEGUI::FontManager::getSingleton().get("DefaultFont").getTextExtent("abcd abcd");
    // The box is 2 px wider than "abcd abcd", so each line holds two of the four words, which
    // gives exactly two lines.
    const CEGUI::Rectf words = edit->CalculateTextRect(CEGUI::Rectf(0, 0, alpha + 2, 500));
    EXPECT_FLOAT_EQ(words.getHeight(), 2 * line);
    // Explicit line breaks and paragraphs.
    edit->StreamIn(L"一\n二", {});
    // After "一\n二" the paragraph break puts "三" at index 4 (一 0, \n 1, 二 2, \n 3), and the
    // appended run's start 0 is counted from there.
    edit->BeginNewParagraph();
    edit->AppendFormatText(L"三", Item(0, 0, 0, 0xFFFFFF00));
    EXPECT_EQ(edit->StreamOut(), L"一\n二\n三");
    EXPECT_EQ(edit->GetItems().back().start, 4u);
    EXPECT_EQ(edit->GetLineCount(), 3u);
    edit->ScrollToLineDown();
    edit->ScrollToLineDown();
    edit->ScrollToLineDown();
    EXPECT_EQ(edit->GetFirstVisibleLine(), 2u);
    edit->ScrollToLineUp();
    EXPECT_EQ(edit->GetFirstVisibleLine(), 1u);

    // The wheel scrolls only a box whose text overflows it.
    edit->ScrollToTop();
    Sys().InjectMousePosition(20, 10);
    Sys().InjectMouseWheelChange(-1);
    EXPECT_EQ(edit->GetFirstVisibleLine(), 0u);
    edit->setHeight(CEGUI::UDim(0, line * 1.5f));
    Sys().InjectMouseWheelChange(-1);
    EXPECT_EQ(edit->GetFirstVisibleLine(), 1u);
    Sys().InjectMouseWheelChange(1);
    EXPECT_EQ(edit->GetFirstVisibleLine(), 0u);
}

// The run at start 2, length 3 covers "#01" in "ab#01cd" and is drawn as the picture instead. The
// line height is the larger of the picture and the line spacing, and the width is "ab" + 36 +
// "cd".
TEST_F(WidgetTest, RichEditImageRunsTakeThePicturesSize) {
    CEGUI::CRichEdit* edit = MakeRichEdit(Sheet(), 300, 200);
    CEGUI::STRU_RICH_ITEM face = Item(1, 2, 3);
    face.imageset = "GameLook";
    face.image = "ItemSlotFrame";  // 36 x 36
    edit->StreamIn(L"ab#01cd", {face});
    const CEGUI::Rectf rect = edit->CalculateTextRect(CEGUI::Rectf(0, 0, 300, 200));
    const CEGUI::Font& font = CEGUI::FontManager::getSingleton().get("DefaultFont");
    EXPECT_FLOAT_EQ(rect.getHeight(), std::max(36.0f, font.getLineSpacing()));
    EXPECT_NEAR(rect.getWidth(), font.getTextAdvance("ab") + 36.0f + font.getTextAdvance("cd"), 0.01f);
    // A picture the toolkit does not know takes no room and draws nothing.
    face.image = "NoSuchImage";
    edit->StreamIn(L"ab#01cd", {face});
    EXPECT_NEAR(edit->CalculateTextRect(CEGUI::Rectf(0, 0, 300, 200)).getWidth(),
                font.getTextAdvance("ab") + font.getTextAdvance("cd"), 0.01f);
    // Rendering afterwards checks that a run whose picture is unknown can be drawn.
    CEGUI::System::getSingleton().renderAllGUIContexts();
}

// The edit sits at (100, 100). The link run [3,7) is "去长安城", following "前往 ". The click lands half
// a link width past the text before it, and half a line down.
TEST_F(WidgetTest, ClickOnALinkRunFiresTheLinkEvent) {
    CEGUI::CRichEdit* edit = MakeRichEdit(Sheet(), 400, 100);
    edit->setPosition(CEGUI::UVector2(CEGUI::UDim(0, 100), CEGUI::UDim(0, 100)));
    CEGUI::STRU_RICH_ITEM link = Item(3, 3, 4, 0xFF00FF00);
    // user comes back in the event args. The handler checks 77 and an itemIndex of 0, the link's
    // place among the runs.
    link.user = 77;
    edit->StreamIn(L"前往 去长安城 吧", {link});
    std::vector<int> clicked;
    uintptr_t user = 0;
    edit->subscribeEvent(CEGUI::CRichEdit::EventRichLink, [&](const CEGUI::EventArgs& e) {
        const auto& args = static_cast<const CEGUI::RichLinkEventArgs&>(e);
        clicked.push_back(args.itemIndex);
        user = args.item.user;
        return true;
    });
    const CEGUI::Font& font = CEGUI::FontManager::getSingleton().get("DefaultFont");
    const float before = font.getTextAdvance("x") * 0 + font.getTextExtent(
        CEGUI::String(reinterpret_cast<const CEGUI::utf8*>(u8"前往 ")));
    const float linkWidth = font.getTextExtent(CEGUI::String(reinterpret_cast<const CEGUI::utf8*>(u8"去长安城")));
    ClickAt(100 + before + linkWidth / 2, 100 + font.getLineSpacing() / 2);
    ASSERT_EQ(clicked.size(), 1u);
    EXPECT_EQ(clicked[0], 0);
    EXPECT_EQ(user, 77u);
    ClickAt(100 + 2, 100 + font.getLineSpacing() / 2);  // plain text: no link
    // 190 is inside the 100 px high edit (100..200) but below its single line of text.
    ClickAt(100 + before + linkWidth / 2, 190);       // below the text
    EXPECT_EQ(clicked.size(), 1u);
}

// Restore must fire EventPickupRestore on the source recorded in the pickup info. It must then
// reset the info to kind 0, container 255, index -1 and a null source, drop the image and hide the
// slot.
TEST_F(WidgetTest, PickupRestoreReturnsTheThingToItsSource) {
    auto* slot = static_cast<CEGUI::CPickupCtrl*>(
        CEGUI::CWindowMgr::CreateWnd("GameLook/PickupCtrl", "PickupCtrlFrame/Slot"));
    Sheet()->addChild(slot);
    CEGUI::Window* source = CEGUI::CWindowMgr::CreateWnd("GameLook/ItemSlot", "PlayerItemFrame/ItemSlot05");
    Sheet()->addChild(source);
    int restored = 0;
    CEGUI::STRU_PICKUP_INFO seen;
    source->subscribeEvent(CEGUI::CPickupCtrl::EventPickupRestore, [&](const CEGUI::EventArgs& e) {
        ++restored;
        seen = static_cast<const CEGUI::PickupEventArgs&>(e).info;
        return true;
    });
    CEGUI::STRU_PICKUP_INFO info;
    info.container = 2;
    info.index = 5;
    info.kind = 1;
    info.source = source;
    slot->SetPickupInfo(info);
    slot->SetImage(CEGUI::CImagesetMgr::GetImage("GameLook", "ItemSlotBack"), CEGUI::Rectf(0, 0, 32, 32));
    slot->setVisible(true);
    EXPECT_EQ(slot->GetImageArea().getWidth(), 32.0f);

    // The carried image never steals the click meant for the slot under it.
    slot->setArea(CEGUI::URect(CEGUI::UDim(0, 0), CEGUI::UDim(0, 0), CEGUI::UDim(0, 64), CEGUI::UDim(0, 64)));
    source->setArea(CEGUI::URect(CEGUI::UDim(0, 0), CEGUI::UDim(0, 0), CEGUI::UDim(0, 36), CEGUI::UDim(0, 36)));
    int sourceClicks = 0;
    source->subscribeEvent(CEGUI::Window::EventMouseClick, [&](const CEGUI::EventArgs&) { ++sourceClicks; return true; });
    ClickAt(10, 10);
    EXPECT_EQ(sourceClicks, 1);

    slot->Restore();
    EXPECT_EQ(restored, 1);
    EXPECT_EQ(seen.index, 5);
    EXPECT_EQ(seen.kind, 1u);
    EXPECT_FALSE(slot->isVisible());
    EXPECT_EQ(slot->GetPickupInfo().kind, 0u);
    EXPECT_EQ(slot->GetPickupInfo().container, 255);
    EXPECT_EQ(slot->GetPickupInfo().index, -1);
    EXPECT_EQ(slot->GetPickupInfo().source, nullptr);
    EXPECT_EQ(slot->GetImage(), nullptr);
    // Nothing carried: nothing fired.
    slot->Restore();
    EXPECT_EQ(restored, 1);
}

// A repeated AddConglutinationSubWnd is ignored. Moving the bag by (50, -10) moves side from (300,
// 100) to (350, 90). The drag moves the mouse by (30, 10), taking the bag to (180, 100) and side
// to (380, 100). A move vector of (-10, 5) then puts side at (370, 105).
TEST_F(WidgetTest, GluedWindowsFollowTheToolWindow) {
    auto* bag = static_cast<CEGUI::CToolWindow*>(CEGUI::CWindowMgr::CreateWnd("GameLook/ToolWindow", "PlayerItemFrame2"));
    bag->setArea(CEGUI::URect(CEGUI::UDim(0, 100), CEGUI::UDim(0, 100), CEGUI::UDim(0, 300), CEGUI::UDim(0, 300)));
    Sheet()->addChild(bag);
    CEGUI::Window* side = CEGUI::CWindowMgr::CreateWnd("DefaultWindow", "EquipsCompareSide");
    side->setArea(CEGUI::URect(CEGUI::UDim(0, 300), CEGUI::UDim(0, 100), CEGUI::UDim(0, 400), CEGUI::UDim(0, 200)));
    Sheet()->addChild(side);
    bag->AddConglutinationSubWnd(side);
    bag->AddConglutinationSubWnd(side);  // once only
    EXPECT_EQ(bag->GetConglutinationSubWnds().size(), 1u);
    EXPECT_TRUE(bag->IsConglutinatedMainWnd());

    bag->setPosition(CEGUI::UVector2(CEGUI::UDim(0, 150), CEGUI::UDim(0, 90)));
    EXPECT_EQ(side->getPosition(), CEGUI::UVector2(CEGUI::UDim(0, 350), CEGUI::UDim(0, 90)));

    // Dragging the body with the mouse moves both.
    Sys().InjectMousePosition(200, 200);
    Sys().InjectMouseButtonDown(CEGUI::LeftButton);
    Sys().InjectMousePosition(230, 210);
    Sys().InjectMouseButtonUp(CEGUI::LeftButton);
    EXPECT_EQ(bag->getPosition(), CEGUI::UVector2(CEGUI::UDim(0, 180), CEGUI::UDim(0, 100)));
    EXPECT_EQ(side->getPosition(), CEGUI::UVector2(CEGUI::UDim(0, 380), CEGUI::UDim(0, 100)));

    bag->SetConglutinationSubWndMoveVec(CEGUI::Vector2f(-10, 5));
    EXPECT_EQ(side->getPosition(), CEGUI::UVector2(CEGUI::UDim(0, 370), CEGUI::UDim(0, 105)));

    // A destroyed sub is forgotten; moving afterwards is safe.
    CEGUI::CWindowMgr::DestroyWindow(side);
    EXPECT_FALSE(bag->IsConglutinatedMainWnd());
    bag->setPosition(CEGUI::UVector2(CEGUI::UDim(0, 0), CEGUI::UDim(0, 0)));
    bag->DelConglutinationSubWnd(side);
}

// Hiding Menu2 leaves Menu1 and Menu3, laid out 20 px apart, so Menu3 moves to y 20 and the menu
// becomes 40 px high. SetItemVisible accepts a local or a full registered name and returns false
// for an unknown item.
TEST_F(WidgetTest, PopupMenuShowsChosenItemsAndClosesOnAClick) {
    CEGUI::Window* root = Load(R"(<GUILayout version="4">
      <Window type="GameLook/PopupMenu" name="PlayerMenuFrame">
        <Property name="Area" value="{{0,100},{0,100},{0,220},{0,400}}"/>
        <Window type="GameLook/Button" name="Menu1"><Property name="Size" value="{{1,0},{0,20}}"/></Window>
        <Window type="GameLook/Button" name="Menu2"><Property name="Size" value="{{1,0},{0,20}}"/></Window>
        <Window type="GameLook/Button" name="Menu3"><Property name="Size" value="{{1,0},{0,20}}"/></Window>
      </Window></GUILayout>)");
    auto* menu = dynamic_cast<CEGUI::CPopupMenu*>(root);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->SetItemVisible("Menu2", false));
    EXPECT_TRUE(menu->SetItemVisible("PlayerMenuFrame/Menu3", true));
    EXPECT_FALSE(menu->SetItemVisible("Menu9", false));
    menu->OpenPopupMenu(true);
    EXPECT_TRUE(menu->IsOpen());
    EXPECT_EQ(menu->GetVisibleItemCount(), 2u);
    EXPECT_EQ(menu->getPixelSize().d_height, 40.0f);
    CEGUI::Window* third = CEGUI::CWindowMgr::GetWindow("PlayerMenuFrame/Menu3");
    EXPECT_EQ(third->getPosition().d_y, CEGUI::UDim(0, 20));

    int itemClicks = 0;
    CEGUI::String chosen;
    menu->subscribeEvent(CEGUI::CMenuBase::EventItemClicked, [&](const CEGUI::EventArgs& e) {
        ++itemClicks;
        chosen = static_cast<const CEGUI::WindowEventArgs&>(e).window->getName();
        return true;
    });
    // The menu's top is at 100, so y 130 is 30 px into it.
    ClickAt(150, 130);  // Menu3 now sits at 20..40
    EXPECT_EQ(itemClicks, 1);
    EXPECT_EQ(chosen, "Menu3");
    EXPECT_FALSE(menu->IsOpen());

    // Clicking elsewhere closes an open menu.
    menu->OpenPopupMenu(true);
    // A second button at 500..600 by 500..550, outside the menu, gives the closing click somewhere
    // to land.
    ASSERT_NE(Load(R"(<GUILayout version="4"><Window type="GameLook/Button" name="OtherFrame">
        <Property name="Area" value="{{0,500},{0,500},{0,600},{0,550}}"/></Window></GUILayout>)"), nullptr);
    ClickAt(550, 520);
    EXPECT_FALSE(menu->IsOpen());
}

TEST_F(WidgetTest, EffectFrameCyclesItsImagesWithTheTimePulse) {
    auto* fx = static_cast<CEGUI::CEffectFrame*>(CEGUI::CWindowMgr::CreateWnd("GameLook/EffectFrame", "SpeUIEffectFrame/Glow"));
    Sheet()->addChild(fx);
    // The first entry is in "set: image:" form and the rest in "set/image" form, and the property
    // reads back entirely in "set/image" form.
    fx->setProperty("EffectImages", "set:GameLook image:Glow0;GameLook/Glow1;GameLook/Glow2");
    fx->setProperty("FrameInterval", "0.25");
    EXPECT_EQ(fx->GetFrameCount(), 3u);
    EXPECT_EQ(fx->getProperty("EffectImages"), "GameLook/Glow0;GameLook/Glow1;GameLook/Glow2");
    Sys().InjectTimePulse(0.3f);
    EXPECT_EQ(fx->GetCurrentFrame(), 1u);
    Sys().InjectTimePulse(0.5f);
    EXPECT_EQ(fx->GetCurrentFrame(), 0u);  // looped
    CEGUI::CWindowExt::SetEffectEnabled(fx, false);
    EXPECT_FALSE(CEGUI::CWindowExt::IsEffectEnabled(fx));
    Sys().InjectTimePulse(1.0f);
    EXPECT_EQ(fx->GetCurrentFrame(), 0u);

    // With Loop off, three 0.3 s pulses step through frames 1 and 2 and then end. The frame stays
    // at 2, EffectEnded fires once and the effect switches itself off.
    int ended = 0;
    fx->subscribeEvent(CEGUI::CEffectFrame::EventEffectEnded, [&](const CEGUI::EventArgs&) { ++ended; return true; });
    fx->setProperty("Loop", "false");
    fx->SetEffectEnabled(true);
    Sys().InjectTimePulse(0.3f);
    Sys().InjectTimePulse(0.3f);
    Sys().InjectTimePulse(0.3f);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(fx->GetCurrentFrame(), 2u);
    EXPECT_FALSE(fx->IsEffectEnabled());

    // Item slots carry the switch as a property of their look; a slot holding an effect frame
    // switches both.
    CEGUI::Window* slot = CEGUI::CWindowMgr::CreateWnd("GameLook/ItemSlot", "PlayerItemFrame/ItemSlot01");
    Sheet()->addChild(slot);
    auto* glow = static_cast<CEGUI::CEffectFrame*>(CEGUI::CWindowMgr::CreateWnd("GameLook/EffectFrame", "Glow"));
    slot->addChild(glow);
    EXPECT_FALSE(CEGUI::CWindowExt::IsEffectEnabled(slot));
    CEGUI::CWindowExt::SetEffectEnabled(slot, true);
    EXPECT_EQ(slot->getProperty("EffectEnabled"), "true");
    EXPECT_TRUE(CEGUI::CWindowExt::IsEffectEnabled(slot));
    EXPECT_TRUE(glow->IsEffectEnabled());
    CEGUI::CWindowExt::SetEffectEnabled(slot, false);
    EXPECT_FALSE(glow->IsEffectEnabled());
    CEGUI::CWindowExt::SetEffectFrameInterval(slot, 0.5f);
    EXPECT_FLOAT_EQ(glow->GetFrameInterval(), 0.5f);
    // Plain windows keep the switch in the toolkit's own record.
    CEGUI::CWindowExt::SetEffectEnabled(Sheet(), true);
    EXPECT_TRUE(CEGUI::CWindowExt::IsEffectEnabled(Sheet()));
    // A null window is accepted: setting has no effect and the query answers false.
    CEGUI::CWindowExt::SetEffectEnabled(nullptr, true);
    EXPECT_FALSE(CEGUI::CWindowExt::IsEffectEnabled(nullptr));
}

// The fourteen 0.1 s pulses span 1.4 s. Every sampled alpha must be either the window's own 0.9 or
// the dim 0.3, and switching the alarm off must restore 0.9.
TEST_F(WidgetTest, AlarmBlinksAndRestoresTheWindow) {
    CEGUI::Window* btn = CEGUI::CWindowMgr::CreateWnd("GameLook/Button", "FuncBar2Frame/TeamButton");
    Sheet()->addChild(btn);
    btn->setAlpha(0.9f);
    CEGUI::CWindowExt::SetAlarm(btn, true, 7, false);
    EXPECT_TRUE(CEGUI::CWindowExt::IsAlarmOn(btn));
    std::vector<float> alphas;
    for (int i = 0; i < 14; ++i) {
        Sys().InjectTimePulse(0.1f);
        alphas.push_back(btn->getAlpha());
    }
    // Kind 7 blinks every 0.7 s: both levels appear.
    const auto dim = std::count_if(alphas.begin(), alphas.end(), [](float a) { return std::abs(a - 0.3f) < 1e-4f; });
    const auto full = std::count_if(alphas.begin(), alphas.end(), [](float a) { return a == 0.9f; });
    EXPECT_GT(dim, 0);
    EXPECT_GT(full, 0);
    EXPECT_EQ(dim + full, static_cast<long>(alphas.size()));
    CEGUI::CWindowExt::SetAlarm(btn, false, 7, false);
    EXPECT_FALSE(CEGUI::CWindowExt::IsAlarmOn(btn));
    EXPECT_FLOAT_EQ(btn->getAlpha(), 0.9f);

    // Particles are kept per window and forgotten with it.
    CEGUI::CWindowExt::SetParticle(btn, nullptr, "data/particle/scene/ty_jm05.pscript", 20, 10);
    // A null second argument keeps the script given to SetParticle and changes only the size, to
    // 64 x 32.
    CEGUI::CWindowExt::ChangeParticle(btn, nullptr, 64, 32);
    const CEGUI::STRU_WINDOW_PARTICLE* p = CEGUI::CWindowExt::GetParticle(btn);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->script, "data/particle/scene/ty_jm05.pscript");
    EXPECT_EQ(p->width, 64);
    CEGUI::CWindowExt::SetAlarm(btn, true, 7, true);
    // Destroying the button must drop both its particle and its alarm, each set just before.
    CEGUI::CWindowMgr::DestroyWindow(btn);
    EXPECT_EQ(CEGUI::CWindowExt::GetParticle(btn), nullptr);
    EXPECT_FALSE(CEGUI::CWindowExt::IsAlarmOn(btn));
    Sys().InjectTimePulse(0.1f);  // no stale window touched
}

// The RightClickClose user string turns the flag on for the loaded root, and SetRightClickClose
// overrides it. The sheet and null both answer false.
TEST_F(WidgetTest, RightClickCloseIsAWindowSetting) {
    CEGUI::Window* root = Load(R"(<GUILayout version="4"><Window type="DefaultWindow" name="ShopFrame">
        <UserString name="RightClickClose" value="True"/></Window></GUILayout>)");
    EXPECT_TRUE(CEGUI::CWindowExt::IsRightClickClose(root));
    CEGUI::CWindowExt::SetRightClickClose(root, false);
    EXPECT_FALSE(CEGUI::CWindowExt::IsRightClickClose(root));
    EXPECT_FALSE(CEGUI::CWindowExt::IsRightClickClose(Sheet()));
    EXPECT_FALSE(CEGUI::CWindowExt::IsRightClickClose(nullptr));
}

// An imageset built from an image file is named by its path and holds a full_image of the whole
// picture, here 128 x 128. Creating it again under the same name throws.
TEST_F(WidgetTest, ImagesetsFromImageFiles) {
    const char* file = "datafiles/imagesets/GameLook.png";
    EXPECT_TRUE(CEGUI::CImagesetMgr::IsImagesetPresent("GameLook"));  // from the scheme
    EXPECT_FALSE(CEGUI::CImagesetMgr::IsImagesetPresent(file));
    CEGUI::CImagesetMgr::CreateImagesetFromImageFile(file, file, "data");
    ASSERT_TRUE(CEGUI::CImagesetMgr::IsImagesetPresent(file));
    CEGUI::Image* full = CEGUI::CImagesetMgr::GetImage(file, "full_image");
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->getRenderedSize(), CEGUI::Sizef(128, 128));
    EXPECT_THROW(CEGUI::CImagesetMgr::CreateImagesetFromImageFile(file, file, "data"), CEGUI::Exception);

    // A sub-image keeps its first definition.
    EXPECT_TRUE(CEGUI::CImagesetMgr::DefineImage(file, "part", CEGUI::Rectf(0, 0, 12, 32)));
    // The second definition returns false and leaves the 12 x 32 rectangle in place.
    EXPECT_FALSE(CEGUI::CImagesetMgr::DefineImage(file, "part", CEGUI::Rectf(0, 0, 50, 50)));
    EXPECT_EQ(CEGUI::CImagesetMgr::GetImage(file, "part")->getRenderedSize(), CEGUI::Sizef(12, 32));
    EXPECT_EQ(CEGUI::CImagesetMgr::GetImage(file, "nothing"), nullptr);
    // An unknown imageset makes DefineImage return false rather than throw.
    EXPECT_FALSE(CEGUI::CImagesetMgr::DefineImage("NoSuchSet", "x", CEGUI::Rectf(0, 0, 1, 1)));
    // Images of imagesets loaded from .imageset files can be extended as well.
    EXPECT_TRUE(CEGUI::CImagesetMgr::DefineImage("GameLook", "Corner", CEGUI::Rectf(0, 0, 4, 4)));
    EXPECT_THROW(CEGUI::CImagesetMgr::CreateImagesetFromImageFile("Missing", "no/such.png", "data"),
                 CEGUI::Exception);
    // A failed creation must leave no imageset behind under its name.
    EXPECT_FALSE(CEGUI::CImagesetMgr::IsImagesetPresent("Missing"));
    CEGUI::CImagesetMgr::DestroyImageset(file);
    CEGUI::CImagesetMgr::DestroyImageset("GameLook/Corner");
    EXPECT_FALSE(CEGUI::CImagesetMgr::IsImagesetPresent(file));
}

}  // namespace
}  // namespace wendrel_test
