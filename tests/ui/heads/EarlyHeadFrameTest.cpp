// The earlier edition's head bars: the hero's six bars with their tips, the level, no pet side (its
// widgets left alone, its messages ignored), the player and estate target heads with their menus, and
// medicines without pet food from the bars.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <CEGUI/CEGUI.h>

#include "EarlyEdition.h"
#include "Mgr/Edition.h"
#include "Mgr/GuiHintMsgMgr.h"
#include "Mgr/GuiMgr.h"
#include "Testbed.h"
#include "WindowReads.h"
#include "frames/common/HomeMenus.h"
#include "frames/heads/HeadFrame.h"
#include "quenby/Dialogs.h"
#include "quenby/MenuLogic.h"
#include "quenby/SimBagItems.h"
#include "quenby/SimEarlyHeads.h"
#include "quenby/SimEarlySheet.h"
#include "quenby/SimItems.h"
#include "quenby/SimSheet.h"
#include "wendrel/WindowExt.h"
#include "wnd/GuiText.h"
#include "wnd/WndImages.h"
#include "wnd/WndMgr.h"

namespace {

// The edition flag the earlier library sets before its manager starts, for one test.
struct CEarlyEditionFlag {
    CEarlyEditionFlag() { Ombrel::SetEdition(Ombrel::EEdition::Early); }
    ~CEarlyEditionFlag() { Ombrel::SetEdition(Ombrel::EEdition::Current); }
};

// The earlier layouts, and with petSide the current edition's pet widgets put into the head frame, so
// a test can see that the earlier code leaves them alone.
CTestbed::Options EarlyAssets(bool petSide) {
    CTestbed::Options options = CEarlyEdition::Assets();
    if (!petSide)
        return options;
    auto copyEarly = options.prepare;
    options.prepare = [copyEarly](const std::string& gameDir) {
        copyEarly(gameDir);
        const std::string path = gameDir + "/datafiles/layouts/HeadFrame.layout";
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        std::string layout = text.str();
        std::string extra;
        auto add = [&](const char* type, const char* name, const char* area, const char* more) {
            extra += std::string("<Window type=\"GameLook/") + type + "\" name=\"" + name +
                     "\"><Property name=\"Area\" value=\"" + area + "\"/>" + more +
                     "<UserString name=\"RegName\" value=\"HeadFrame/" + name + "\"/></Window>";
        };
        add("ProgressBar", "PetHP", "{{0,0},{0,0},{0,10},{0,4}}", "");
        add("StaticText", "PetLv", "{{0,0},{0,0},{0,10},{0,4}}", "<Property name=\"Text\" value=\"x\"/>");
        add("StaticImage", "PetIcon", "{{0,0},{0,0},{0,4},{0,4}}", "");
        add("StaticImage", "PetLvbg", "{{0,0},{0,0},{0,4},{0,4}}", "");
        add("Button", "IncButton1", "{{0,0},{0,0},{0,4},{0,4}}", "");
        add("Button", "IncButton2", "{{0,0},{0,0},{0,4},{0,4}}", "");
        add("Button", "IncButton3", "{{0,0},{0,0},{0,4},{0,4}}", "");
        add("Button", "UplineBtn", "{{0,0},{0,0},{0,4},{0,4}}", "");
        add("Button", "EatButton", "{{0,300},{0,90},{0,304},{0,94}}", "");
        add("Button", "DanderButton", "{{0,290},{0,90},{0,294},{0,94}}", "");
        add("Button", "HelperButton", "{{0,280},{0,90},{0,284},{0,94}}", "");
        const size_t at = layout.find("<UserString name=\"RightClickClose\"");
        ASSERT_NE(at, std::string::npos);
        layout.insert(at, extra);
        std::ofstream(path) << layout;
    };
    return options;
}

class EarlyHeadFrameTest : public ::testing::Test {
public:
    explicit EarlyHeadFrameTest(bool petSide = false) : tb(EarlyAssets(petSide)) {}

    void SetUp() override {
        tb.Sim().State().state = 0;
        quenby::FillDemoEarlyHeads();
        tb.Sim().SetText(100202, L"生命:%u/%u");
        tb.Sim().SetText(100203, L"法力:%u/%u");
        tb.Sim().SetText(100204, L"体力:%u/%u");
        tb.Sim().SetText(100205, L"怒气:%u/%u");
        tb.Sim().SetText(100544, L"%u/%u");
        tb.Sim().SetText(100541, L"%u/%u");
        tb.Sim().SetText(100586, L"等级");
        tb.Sim().SetText(100201, L"点击查看人物属性");
        tb.Sim().SetHintText(7018, L"没有可用的药品");
        tb.Sim().SetHintText(9142, L"九一四二");
        tb.Wnd().ShowFrame(L"HeadFrame", true, true);
    }
    KZ::CHeadFrame* Head() { return dynamic_cast<KZ::CHeadFrame*>(tb.Wnd().GetDlg(L"HeadFrame", false)); }
    CEGUI::Window* W(const std::string& name) { return tb.Window(name); }
    float Bar(const std::string& name) { return dynamic_cast<CEGUI::ProgressBar*>(W(name))->getProgress(); }
    std::wstring Tip(const std::string& name) { return FromGuiString(W(name)->getTooltipText()); }
    bool Requested(const std::string& text) {
        const auto requests = tb.Requests();
        return std::find(requests.begin(), requests.end(), text) != requests.end();
    }
    bool Hinted(const std::wstring& text) {
        const auto hints = tb.Hints();
        return std::find(hints.begin(), hints.end(), text) != hints.end();
    }
    // The picture a window shows starts with the file named (the rest names the part of the file).
    bool Shows(const std::string& name, const std::wstring& file) {
        return GetStaticImageName(W(name)).rfind(file + L"#", 0) == 0;
    }

    CEarlyEditionFlag flag;
    CEarlyEdition edition;
    CTestbed tb;
};

class EarlyHeadFramePetWidgetsTest : public EarlyHeadFrameTest {
public:
    EarlyHeadFramePetWidgetsTest() : EarlyHeadFrameTest(true) {}
};

TEST_F(EarlyHeadFrameTest, SixBarsShowTheHeroWithTheirTips) {
    struct Row {
        const char* bar;
        float share;
        const wchar_t* tip;
    };
    auto check = [&](const std::vector<Row>& rows) {
        for (const Row& r : rows) {
            EXPECT_FLOAT_EQ(Bar(std::string("HeadFrame/") + r.bar), r.share) << r.bar;
            EXPECT_EQ(Tip(std::string("HeadFrame/") + r.bar), r.tip) << r.bar;
        }
    };
    check({{"HP", 820.0f / 900.0f, L"生命:820/900"},
           {"MP", 300.0f / 320.0f, L"法力:300/320"},
           {"Stamina", 0.86f, L"体力:86/100"},
           {"Dander", 35.0f / 150.0f, L"怒气:35/150"},
           {"Exp", 0.72f, L"清洁:72/100"},
           {"OnlineTime", 0.40f, L"饥饿:40/100"}});
    EXPECT_EQ(WindowText(tb, "HeadFrame/Level"), L"35级");
    EXPECT_EQ(Tip("HeadFrame/Level"), L"等级");

    // New values with a refresh; the stamina message moves the stamina bar alone.
    const wchar_t* scenario = L"earlylife 50|150|10|95";
    tb.Publish(quenby::SIM_SCENARIO_MSG, 0, reinterpret_cast<uintptr_t>(scenario));
    check({{"Stamina", 0.5f, L"体力:50/100"},
           {"Dander", 1.0f, L"怒气:150/150"},
           {"Exp", 0.1f, L"清洁:10/100"},
           {"OnlineTime", 0.95f, L"饥饿:95/100"}});
    quenby::EarlySheet().life.dwStamina = 20;
    quenby::EarlySheet().life.dwClean = 99;
    tb.Publish(0x200452);
    check({{"Stamina", 0.2f, L"体力:20/100"}, {"Exp", 0.1f, L"清洁:10/100"}});

    // A zero maximum leaves its bar as it was but tells the value.
    quenby::EarlyHeads().hungerMax = 0;
    quenby::Sheet().values.nValues[0] = 0;
    tb.Publish(0x20040A);
    EXPECT_FLOAT_EQ(Bar("HeadFrame/OnlineTime"), 0.95f);
    EXPECT_EQ(Tip("HeadFrame/OnlineTime"), L"饥饿:95/0");
    EXPECT_FLOAT_EQ(Bar("HeadFrame/HP"), 820.0f / 900.0f);
    // A game core that does not know the values yet leaves the four bars alone.
    quenby::EarlyHeads().known = false;
    quenby::EarlySheet().life.dwStamina = 100;
    tb.Publish(0x20040A);
    EXPECT_FLOAT_EQ(Bar("HeadFrame/Stamina"), 0.2f);

    // The level comes through the placeholder filler; experience messages refresh it.
    tb.Sim().Hero().level = 100;
    tb.Publish(0x20040B);
    EXPECT_EQ(WindowText(tb, "HeadFrame/Level"), L"100级");

    // The level-up notice holds with the earlier bars: the experience crosses the need.
    tb.Sim().SetHintText(9089, L"可以升级了");
    tb.Sim().Hero().level = 50;
    quenby::Sheet().levelExp[51] = 5000;
    quenby::Items().heroInfo.nExperience = 4950;
    const int64_t gain = 100;
    tb.Publish(0x200B7E, 0, reinterpret_cast<uintptr_t>(&gain));
    EXPECT_TRUE(Hinted(L"可以升级了"));
}

TEST_F(EarlyHeadFrameTest, TheHeroHeadIsAlwaysTheModelPicture) {
    // An uploaded picture is not the earlier edition's: the model's picture stays, with its tip.
    quenby::Items().heroInfo.byHasPicture = 1;
    tb.Publish(0x20040A);
    EXPECT_TRUE(Shows("HeadFrame/PlayerIcon", L"pic\\race\\1.png")) << GetStaticImageName(W("HeadFrame/PlayerIcon"));
    EXPECT_EQ(Tip("HeadFrame/PlayerIcon"), L"点击查看人物属性");

    // A model without a record, and a picture file the client lacks, leave the head empty.
    quenby::Sheet().look.dwModelId = 99;
    tb.Publish(0x20040A);
    EXPECT_EQ(GetStaticImageName(W("HeadFrame/PlayerIcon")), L"");
    quenby::Sheet().portraits[99] = STRU_PORTRAIT_INFO{L"pic\\race\\none.png", 64, 64};
    EXPECT_NO_THROW(tb.Publish(0x20040A));
    EXPECT_EQ(GetStaticImageName(W("HeadFrame/PlayerIcon")), L"");

    // Pressing the head opens the sheet, and again closes it.
    ASSERT_TRUE(tb.Click("HeadFrame/PlayerIcon"));
    EXPECT_TRUE(tb.Shown(L"PlayerInfoFrame"));
    tb.Click("HeadFrame/PlayerIcon");
    EXPECT_FALSE(tb.Shown(L"PlayerInfoFrame"));
}

TEST_F(EarlyHeadFramePetWidgetsTest, NoPetSideEvenWhereTheLayoutHasOne) {
    // The widgets keep what the layout gave them: no tips, texts, pictures, glows or hiding.
    for (const char* name : {"PetHP", "PetLv", "PetIcon", "PetLvbg", "IncButton1", "IncButton2", "IncButton3",
                             "UplineBtn"}) {
        CEGUI::Window* w = W(std::string("HeadFrame/") + name);
        ASSERT_NE(w, nullptr) << name;
        EXPECT_TRUE(w->isVisible()) << name;
        EXPECT_EQ(w->getTooltipText(), "") << name;
        EXPECT_EQ(CEGUI::CWindowExt::GetParticle(w), nullptr) << name;
    }
    EXPECT_EQ(WindowText(tb, "HeadFrame/PetLv"), L"x");
    EXPECT_FLOAT_EQ(Bar("HeadFrame/PetHP"), 0.0f);
    EXPECT_EQ(GetStaticImageName(W("HeadFrame/PetIcon")), L"");

    // Feed, card and help buttons do nothing; a pet bar right-clicked uses nothing.
    tb.Sim().ClearRequests();
    for (const char* name : {"HeadFrame/EatButton", "HeadFrame/DanderButton", "HeadFrame/HelperButton"})
        ASSERT_TRUE(tb.Click(name));
    tb.RightClick("HeadFrame/PetHP");
    EXPECT_FALSE(tb.Shown(L"MagicCardFrame"));
    EXPECT_FALSE(tb.Shown(L"HelpDocFrame"));
    EXPECT_TRUE(tb.Requests().empty()) << ::testing::PrintToString(tb.Requests());
    EXPECT_TRUE(tb.Hints().empty());

    // The pet messages, 0x20081A and 0x200430 reach nothing; a refresh message still does.
    tb.Sim().Hero().level = 40;
    for (uint32_t id : {0x200FC9u, 0x200FCDu, 0x200FCEu, 0x200FBEu, 0x200FC0u, 0x200FC4u, 0x20081Au, 0x200430u})
        tb.Publish(id, 71, 60);
    EXPECT_EQ(WindowText(tb, "HeadFrame/Level"), L"35级");
    EXPECT_FLOAT_EQ(Bar("HeadFrame/PetHP"), 0.0f);
    EXPECT_FALSE(Hinted(L"九一四二"));
    tb.Publish(0x20040F);
    EXPECT_EQ(WindowText(tb, "HeadFrame/Level"), L"40级");
    EXPECT_EQ(WindowText(tb, "HeadFrame/PetLv"), L"x");
}

TEST_F(EarlyHeadFrameTest, APickedPlayerGetsAHeadWhoseMenuOpensOnAPress) {
    auto* menu = tb.Wnd().GetDlg(L"PlayerMenuFrame", true);
    ASSERT_NE(menu, nullptr);
    // Items the earlier head frame leaves to the menu.
    W("PlayerMenuFrame/Menu13")->setEnabled(false);
    W("PlayerMenuFrame/Menu15")->setEnabled(false);

    tb.Publish(0x200802, (200u << 16) | 150u, 502);
    KZ::CHeadFrame* head = Head();
    EXPECT_EQ(head->m_byTargetKind, 0);
    EXPECT_TRUE(WindowVisible(tb, "HeadFrame/PlayerTargetIcon"));
    EXPECT_TRUE(WindowVisible(tb, "HeadFrame/PlayerTargetIconBG"));
    EXPECT_FALSE(WindowVisible(tb, "HeadFrame/HomeTargetIcon"));
    EXPECT_TRUE(Shows("HeadFrame/PlayerTargetIcon", L"pic\\race\\2.png"));
    EXPECT_FALSE(tb.Shown(L"PlayerMenuFrame")) << "the message carries no position";

    tb.MoveMouse(270, 30);
    EXPECT_EQ(Tip("HeadFrame/PlayerTargetIcon"), L"白衣剑客");
    ASSERT_TRUE(tb.Click("HeadFrame/PlayerTargetIcon"));
    ASSERT_TRUE(tb.Shown(L"PlayerMenuFrame"));
    const CEGUI::Rectf icon = W("HeadFrame/PlayerTargetIcon")->getUnclippedOuterRect().get();
    const CEGUI::Rectf placed = menu->GetRootWindow()->getUnclippedOuterRect().get();
    EXPECT_NEAR(placed.left(), icon.left() + icon.getWidth() / 2, 1.0f) << "the menu opens where the head was pressed";
    EXPECT_TRUE(WindowEnabled(tb, "PlayerMenuFrame/Menu10")) << "state flags 0x20";
    EXPECT_FALSE(WindowEnabled(tb, "PlayerMenuFrame/Menu11")) << "the hero has no guild";
    EXPECT_FALSE(WindowEnabled(tb, "PlayerMenuFrame/Menu13"));
    EXPECT_FALSE(WindowEnabled(tb, "PlayerMenuFrame/Menu15"));
    tb.Wnd().ShowFrame(L"PlayerMenuFrame", false, true);

    // A player who has left clears the head; so does a right click on the bare screen.
    tb.Publish(0x200802, 0, 999);
    EXPECT_EQ(head->m_byTargetKind, 255);
    EXPECT_FALSE(WindowVisible(tb, "HeadFrame/PlayerTargetIcon"));
    EXPECT_FALSE(WindowVisible(tb, "HeadFrame/PlayerTargetIconBG"));
    tb.Publish(0x200802, 0, 502);
    EXPECT_TRUE(WindowVisible(tb, "HeadFrame/PlayerTargetIconBG"));
    CEGUI::MouseEventArgs right(nullptr);
    right.button = CEGUI::RightButton;
    EXPECT_TRUE(head->OnSheetPressed(right));
    EXPECT_FALSE(WindowVisible(tb, "HeadFrame/PlayerTargetIcon"));
    EXPECT_FALSE(WindowVisible(tb, "HeadFrame/PlayerTargetIconBG"));
}

TEST_F(EarlyHeadFrameTest, AnEstateModelGetsTheOwnersHeadAndTheEstateMenu) {
    struct Case {
        const char* name;
        uint32_t owner;
        const wchar_t* tip;  // null: no head
        const wchar_t* picture;
    } cases[] = {
        {"a neighbour", 502, L"白衣剑客的家园", L"pic\\race\\2.png"},
        {"the hero", 10001, L"云游侠客的家园", L"pic\\race\\1.png"},
        {"a name with places", 503, L"%s%d的家园", L"pic\\race\\2.png"},
        {"an unknown owner", 999, nullptr, nullptr},
    };
    STRU_MENU_PLAYER odd = quenby::MenuWorld().players[502];
    odd.id = 503;
    odd.name = L"%s%d";
    quenby::MenuWorld().players[503] = odd;
    KZ::CHeadFrame* head = Head();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tb.Publish(0x200802, 0, 502);  // a player head first: the estate replaces it
        tb.Publish(0x200801, 1, c.owner);
        EXPECT_FALSE(WindowVisible(tb, "HeadFrame/PlayerTargetIcon"));
        EXPECT_FALSE(WindowVisible(tb, "HeadFrame/PlayerTargetIconBG"));
        EXPECT_EQ(WindowVisible(tb, "HeadFrame/HomeTargetIcon"), c.tip != nullptr);
        EXPECT_EQ(WindowVisible(tb, "HeadFrame/HomeTargetIconBG"), c.tip != nullptr);
        if (!c.tip) {
            EXPECT_EQ(head->m_byTargetKind, 255);
            continue;
        }
        EXPECT_EQ(head->m_byTargetKind, 1);
        EXPECT_EQ(Tip("HeadFrame/HomeTargetIcon"), c.tip);
        EXPECT_TRUE(Shows("HeadFrame/HomeTargetIcon", c.picture));
    }

    tb.Publish(0x200801, 1, 502);
    ASSERT_TRUE(tb.Click("HeadFrame/HomeTargetIcon"));
    ASSERT_TRUE(tb.Shown(L"HomeModelMenuFrame"));
    auto* menu = dynamic_cast<KZ::CHomeModelFrame*>(tb.Wnd().GetDlg(L"HomeModelMenuFrame", false));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->m_nTarget, 502);
    EXPECT_FALSE(tb.Shown(L"PlayerMenuFrame"));

    // A negative owner is ignored; clearing hides the estate head.
    tb.Publish(0x200801, 1, static_cast<uint32_t>(-5));
    EXPECT_EQ(head->m_dwTargetId, 502u);
    tb.Publish(0x200800, 0x80000000u);
    EXPECT_EQ(head->m_byTargetKind, 255);
    EXPECT_FALSE(WindowVisible(tb, "HeadFrame/HomeTargetIcon"));
    EXPECT_FALSE(WindowVisible(tb, "HeadFrame/HomeTargetIconBG"));
}

TEST_F(EarlyHeadFrameTest, TheBarsUseMedicinesButNeverPetFood) {
    struct Case {
        const char* name;
        const char* bar;
        bool medicine;       // an HP medicine at position 2 besides the pet food at 1
        std::string request;  // "" when nothing is used
    } cases[] = {
        {"HP bar takes the medicine", "HeadFrame/HP", true, "IHero::UseItem(2,2,10001)"},
        {"food is no medicine", "HeadFrame/HP", false, ""},
        {"MP bar finds no MP medicine", "HeadFrame/MP", true, ""},
        {"the stamina bar uses nothing", "HeadFrame/Stamina", true, ""},
        {"the hunger bar feeds nothing", "HeadFrame/OnlineTime", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        quenby::BagItems().items.erase({2, 0});
        quenby::BagItems().items.erase({2, 2});
        quenby::BagItems().pending.clear();
        if (c.medicine) {
            quenby::SimBagItem hp;
            hp.typeId = 1002001;
            hp.useKind = 2;
            quenby::BagItems().items[{2, 2}] = hp;
        }
        tb.Sim().ClearRequests();
        tb.Mgr().GetHintMgr()->ClearShown();
        tb.RightClick(c.bar);
        if (c.request.empty()) {
            EXPECT_TRUE(tb.Requests().empty()) << ::testing::PrintToString(tb.Requests());
        } else {
            EXPECT_TRUE(Requested(c.request)) << ::testing::PrintToString(tb.Requests());
            EXPECT_EQ(tb.Requests().size(), 1u);
        }
        const bool barUses = std::string(c.bar) == "HeadFrame/HP" || std::string(c.bar) == "HeadFrame/MP";
        EXPECT_EQ(Hinted(L"没有可用的药品"), barUses && c.request.empty());
    }
}

}  // namespace
